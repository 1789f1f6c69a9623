// T_docedt3: the export layout of installation KD.
#include "printing/export_layout.h"

#include <cmath>

#include "platform/text/vb_format.h"
#include "shell/app_state.h"

namespace borvex::printing {

namespace {

const RuleColumns kColumns{0, 1100, 4700, 7900, 8600, 9400, 9800, 10500, 10900, 11100};
// The sub-header of a delivery note runs across the first three columns.
const RuleColumns kNoteColumns{0, 7900, 8600, 9400, 9800, 10500, 10900, 11100};
constexpr double kLineFillLimit = 12300;
constexpr double kBoxTop = 13200;
constexpr double kPictureScale = 3.1;

}  // namespace

QStringList exportDeclaration(const ExportChoices& c) {
    QString origin = QStringLiteral("CES PRODUITS ONT L'ORIGINE");
    origin += c.originUsa ? QStringLiteral(" USA. ") : QStringLiteral(" FRANCE. ");
    if (!c.vum)
        origin += c.instrumental ? QStringLiteral(" MATERIEL INSTRUMENTAL")
                                 : QStringLiteral(" MATERIEL IMPLANTABLE");
    return {QStringLiteral("L'EXPORTATEUR DES PRODUITS COUVERTS PAR LE PRESENT DOCUMENT,"
                           " DECLARE QUE SAUF INDICATION CLAIRE DU CONTRAIRE,"),
            origin};
}

LayoutSpec ExportLayout::layoutSpec() {
    LayoutSpec s;
    s.columns = kColumns;
    s.noteColumns = kNoteColumns;
    s.pageLimit = 12500;
    s.breakInCloseItem = false;
    s.designationLimit = 13000;
    s.recapOrder = LineOrder::RecapByPrice;
    s.recapKeyWithLot = false;
    s.noteFlushesRecap = true;
    s.vat196Before2014 = false;
    s.surgeonInNoteHeader = false;
    s.patientLabelByUserFolder = false;
    return s;
}

ExportLayout::ExportLayout(DocumentSource& source, print::Printer& printer, PrintEnvironment& env,
                           ExportChoices choices)
    : Layout2(source, printer, env, layoutSpec()), choices_(choices) {}

void ExportLayout::documentLoaded(const PrintDocument& doc) {
    if (!doc.lines.isEmpty()) discountColumn_ = hasLineDiscount(doc);
}

QString ExportLayout::title() const {
    const db::Record& h = header();
    QString t;
    if (isType({"LIV"})) {
        if (valued() == kNotValued)
            t = QStringLiteral("BON DE LIVRAISON N° ");
        else
            t = amount(h, "fac_ht") < 0 ? QStringLiteral("AVOIR PRO FORMA N° ")
                                        : QStringLiteral("FACTURE PRO FORMA N° ");
    } else if (isType({"AVO"})) {
        t = QStringLiteral("AVOIR N° ");
    } else if (isType({"FAC"})) {
        t = QStringLiteral("FACTURE N° ");
    } else if (isType({"CSG"})) {
        t = QStringLiteral("BON DE CONSIGNATION N° ");
    } else if (isType({"AVG"})) {
        t = QStringLiteral("AVOIR/BON CONSIGNATION N° ");
    } else {
        return {};
    }
    return t + text(h, "fac_no") + QStringLiteral(" du ") + text(h, "fac_datf");
}

// ---- page ----

void ExportLayout::pageHeader() {
    print::Printer& p = printer();
    startPage();
    for (const auto& [picture, y] : {std::pair{&env_.pictures.header, 200.0},
                                     std::pair{&env_.pictures.footer, 14800.0}}) {
        if (picture->isNull()) continue;
        const QSizeF size = print::Printer::pictureSizeTwips(*picture);
        p.paintPicture(*picture, 600, y, size.width() / kPictureScale,
                       size.height() / kPictureScale);
    }
    addressBlock();

    const db::Record& h = header();
    p.setFontSize(11);
    frame_.y += 400;
    frame_.text(200, QStringLiteral("CLIENT N° : ") + text(h, "fac_clt"));
    frame_.y += 500;
    frame_.text(200, title());
    p.setFontSize(9);
    p.setFontBold(false);
    if (isType({"LIV"}) && valued() == kNotValued) {
        frame_.y += 250;
        frame_.text(200, QStringLiteral("Les produits sortent du dépôt principal"));
    }
    frame_.y += 250;
    QString order = QStringLiteral("Commande : ");
    if (filled(h, "fac_refc")) order += text(h, "fac_refc");
    if (filled(h, "fac_datc") && text(h, "fac_datc") != kEmptyOrderDate)
        order += QStringLiteral(" du ") + text(h, "fac_datc");
    frame_.text(200, order);
    if (filled(h, "fac_pat")) patient(QStringLiteral("Patient : "));

    p.setFontSize(8);
    frame_.y += 200;
    frame_.underscores(0, frame_.y, kItemRuleLength);
    p.setFontSize(9);
    frame_.y += 300;
    frame_.text(100, QStringLiteral("Immat/Référ."));
    frame_.text(2000, QStringLiteral("Désignation"));
    frame_.text(6000, QStringLiteral("Identification"));
    frame_.text(8000, QStringLiteral("Pérempt"));
    frame_.text(8800, QStringLiteral("P.unit."));
    if (discountColumn_ && priced()) frame_.cell(9600, QStringLiteral("%"));
    frame_.cell(10100, QStringLiteral("Prix HT"));
    frame_.cell(10650, QStringLiteral("Qté"));
    frame_.cell(11000, QStringLiteral("T"));
    p.setFontSize(8);
    frame_.y += 200;
    frame_.underscores(0, frame_.y, kItemRuleLength);
    p.setFontSize(9);
    frame_.y -= 350;
    headingMarks();  // the table starts 100 below the last row of marks
}

void ExportLayout::closePage() {
    print::Printer& p = printer();
    const double start = frame_.y;
    frame_.markRow(start - 100);
    frame_.markRow(start);
    p.setFontSize(8);
    frame_.underscores(0, start + 200, kItemRuleLength);
    p.setFontSize(9);
    frame_.textAt(10000, start + 400, QStringLiteral("Page : ") + QString::number(frame_.page));
    if (isType({"LIV"}) && valued() != kNotValued)
        frame_.textAt(9500, start + 1000,
                      QStringLiteral("Report : ") + text::format(frame_.carried, "######0.00") +
                          QLatin1Char(' ') + text(header(), "fac_mon"));
    p.newPage();
}

// ---- lines ----

void ExportLayout::openItem() {
    // The pending group is printed first in recap mode; the item always takes a new row.
    if (recapMode()) recapLine();
    recap_.qte = 0;
    recap_.ttc = 0;
    frame_.newRow();
}

void ExportLayout::priceColumns(double px, double remx, double ht, const QString& tva) {
    frame_.cell(8800, text::format(px, "####0.00"));
    if (remx != 0) frame_.cell(9350, text::format(remx, "#0.00"));
    frame_.cell(9900, text::format(ht, "####0.00"));
    frame_.cell(11000, tva);
}

void ExportLayout::articleLine() {
    openItem();
    const db::Record& l = line();
    frame_.text(100, text(l, "fac_ref"));
    frame_.text(1200, text(l, "fac_li1"));
    const double qte = amount(l, "fac_qte");
    const bool whole = qte == std::floor(qte);
    if (filled(l, "fac_tip") && whole) {
        frame_.text(4800, codeText(text(l, "fac_tip"), false).value_or(QString()));
        const QString lot = text(l, "fac_id1") + text(l, "fac_id2");
        if (!lot.isEmpty()) {
            frame_.newRow();
            frame_.text(4800, QStringLiteral("N° Lot : ") + lot);
        }
    }
    if (whole)
        frame_.cell(10600, text::format(qte, "##0"));
    else
        frame_.text(4800, QStringLiteral("Quantité : ") + text::format(qte, "####0.00"));
    if (priced())
        priceColumns(amount(l, "fac_px"), amount(l, "fac_remx"), amount(l, "fac_ht"),
                     text(l, "fac_tva"));
    frame_.carried += asPrinted(amount(l, "fac_ht"));
    articleSecondRow();
    closeItem();
}

void ExportLayout::unitLine() {
    if (recapMode()) {
        recapUnit();
        return;
    }
    frame_.newRow();
    const db::Record& l = line();
    if (!isNull(l, "fac_fimm"))
        frame_.text(100, filled(l, "fac_fimm") ? text(l, "fac_fimm") : text(l, "fac_imm"));
    frame_.text(1200, text(l, "fac_li1"));
    const QString type = text(l, "fac_typ");
    if (type == QLatin1String("G")) {
        frame_.text(4800, QStringLiteral("Donneur ") + text(l, "fac_id1") +
                              QStringLiteral(" Tissu ") + text(l, "fac_id2"));
    } else if (type == QLatin1String("N")) {
        frame_.text(4800, QStringLiteral("Lot N° : ") + text(l, "fac_id1") + text(l, "fac_id2"));
    } else {
        frame_.text(4800, QStringLiteral("Lot N° : ") + text(l, "fac_id1"));
        if (filled(l, "fac_id2")) frame_.text(6800, QStringLiteral("Pièce : ") + text(l, "fac_id2"));
    }
    if (!isNull(l, "fac_dpr")) frame_.text(8000, text(l, "fac_dpr"));
    frame_.cell(10600, formatted(l, "fac_qte", "##0"));
    if (priced())
        priceColumns(amount(l, "fac_px"), amount(l, "fac_remx"), amount(l, "fac_ht"),
                     text(l, "fac_tva"));
    frame_.carried += asPrinted(amount(l, "fac_ht"));
    unitRows(false, false);
    closeItem();
}

void ExportLayout::printRecapGroup() {
    frame_.newRow();
    printer().setFontSize(8);
    frame_.text(100, recap_.ref);
    frame_.text(1200, recap_.li1);
    frame_.cell(10600, text::format(recap_.qte, "###0"));
    if (priced()) priceColumns(recap_.px, recap_.remx, recap_.ht, recap_.tva);
    frame_.carried += asPrinted(recapAmount());
    if (!recap_.li2.isEmpty()) {
        frame_.newRow();
        frame_.text(1200, recap_.li2);
    }
    closeItem();
}

// ---- foot ----

void ExportLayout::declaration(double y) {
    const QStringList lines = exportDeclaration(choices_);
    frame_.textAt(100, y, lines.value(0));
    frame_.textAt(100, y + 200, lines.value(1));
}

void ExportLayout::totalsBlock() {
    print::Printer& p = printer();
    const db::Record& h = header();
    if (valued() == kNotValued) {
        frame_.fillColumns(kLineFillLimit);
        frame_.y += 200;
        frame_.ruleMarks();
        frame_.underscores(0, frame_.y, kItemRuleLength);
        frame_.y += 200;
        const QString shipping = shippingText(h);
        frame_.y += 450;
        if (!shipping.isEmpty()) frame_.text(1200, shipping);
        pageNumber();
        p.setFontBold(true);
        frame_.y += 200;
        declaration(frame_.y);
        frame_.y += 200;
        p.setFontBold(false);
        return;
    }

    const Totals t = documentTotals();
    if (frame_.y > 12500) frame_.y += 100;
    // No room under the lines for the discounts, the foot of the table and the VAT table at its
    // place: the footer goes to a new page with its header.
    const int discountLines = (amount(h, "fac_rem") != 0) + (amount(h, "fac_esc") != 0);
    if (std::max(frame_.y + 250 * discountLines - 100, kLineFillLimit) + 450 >= 12900) {
        pageHeader();
        if (frame_.y > 12500) frame_.y += 100;
    }
    printDiscountLines(t);
    frame_.fillColumns(kLineFillLimit);
    frame_.y += 200;
    frame_.underscores(0, frame_.y, kItemRuleLength);
    frame_.ruleMarks();
    frame_.y += 200;
    pageNumber();
    declaration(frame_.y);

    TotalsBoxSpec box;
    box.top = frame_.y < 12900 ? kBoxTop : frame_.y + 400;
    box.headingsY = box.top + 300;
    box.baseY = box.top + 500;
    box.bottomY = box.top + 1350;
    box.marksUntil = box.top + 1200;
    box.blankHeading = false;
    box.exoY = box.baseY;
    box.advanceY = box.baseY + 200;
    box.netY = box.baseY + 400;
    box.linesY = box.top + 1500;
    // This layout shows no euro equivalent.
    Totals shown = t;
    shown.euro.reset();
    printTotalsBox(box, shown);
    storeTotals(t);
}

}  // namespace borvex::printing
