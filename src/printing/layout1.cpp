// T_docedt: the standard layout of installations KF, KB and KJ.
#include <cmath>

#include "platform/text/vb_format.h"
#include "printing/standard_layouts.h"
#include "shell/app_state.h"

namespace borvex::printing {

namespace {

const RuleColumns kColumns{0, 1100, 4700, 7900, 8600, 9400, 9900, 10600, 10900, 11100};
const RuleColumns kNoteColumns{0, 7900, 8600, 9400, 9900, 10600, 10900, 11100};
constexpr double kLineFillLimit = 11300;

}  // namespace

Layout1::Layout1(DocumentSource& source, print::Printer& printer, PrintEnvironment& env)
    : DocumentPrinter(source, printer, env, layoutSpec()) {}

Layout1::Layout1(DocumentSource& source, print::Printer& printer, PrintEnvironment& env,
                 LayoutSpec spec)
    : DocumentPrinter(source, printer, env, std::move(spec)) {}

LayoutSpec Layout1::layoutSpec() {
    LayoutSpec s;
    s.columns = kColumns;
    s.noteColumns = kNoteColumns;
    s.pageLimit = 11500;
    s.breakInCloseItem = true;
    s.designationLimit = 12000;
    s.recapOrder = LineOrder::RecapByPrice;
    s.recapKeyWithLot = false;
    s.noteFlushesRecap = true;
    s.vat196Before2014 = false;
    s.surgeonInNoteHeader = false;
    s.patientLabelByUserFolder = false;
    return s;
}

TotalsBoxSpec Layout1::totalsBox() {
    TotalsBoxSpec b;
    b.top = 12000;
    b.headingsY = 12300;
    b.baseY = 12500;
    b.bottomY = 13350;
    b.marksUntil = 13200;
    b.blankHeading = false;
    b.exoY = 12800;
    b.advanceY = 13000;
    b.netY = 13100;
    b.linesY = 13700;
    return b;
}

void Layout1::documentLoaded(const PrintDocument& doc) {
    if (doc.lines.isEmpty()) return;  // keeps the previous document's choice
    discountColumn_ = hasLineDiscount(doc);
}

// ---- page header ----

void Layout1::pageHeader() {
    print::Printer& p = printer();
    startPage();
    if (inst({"KB"}) && !env_.pictures.header.isNull()) {
        const QSizeF size = print::Printer::pictureSizeTwips(env_.pictures.header);
        p.paintPicture(env_.pictures.header, 0, 0, size.width() / 2, size.height() / 2);
    }

    const db::Record& h = header();
    p.setFontSize(12);
    p.setFontName(QStringLiteral("Arial Narrow"));
    p.setFontBold(true);
    frame_.y = 2900;
    frame_.text(6500, text(h, "fac_nom"));
    for (int n = 1; n <= 5; ++n) {
        frame_.y += 250;
        frame_.text(6500, text(h, QStringLiteral("fac_l%1").arg(n)));
    }

    clientAndTitle(0, 0);

    p.setFontSize(9);
    p.setFontBold(false);
    frame_.y += 250;
    QString order = QStringLiteral("Commande : ");
    if (filled(h, "fac_refc")) order += text(h, "fac_refc");
    if (filled(h, "fac_datc") && text(h, "fac_datc") != kEmptyOrderDate)
        order += QStringLiteral(" du ") + text(h, "fac_datc");
    frame_.text(0, order);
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
    if (discountColumn_ && priced()) frame_.text(9600, QStringLiteral("%"));
    frame_.text(10100, QStringLiteral("Prix HT"));
    frame_.text(10650, QStringLiteral("Qté"));
    frame_.text(11000, QStringLiteral("T"));
    p.setFontSize(8);
    frame_.y += 200;
    frame_.underscores(0, frame_.y, kItemRuleLength);
    p.setFontSize(9);
    frame_.y = frame_.y - 500 + 150;
    headingMarks();
}

void Layout1::closePage() {
    print::Printer& p = printer();
    const double start = frame_.y;
    frame_.markRow(start - 100);
    frame_.markRow(start);
    frame_.y = start + 200;
    p.setFontSize(8);
    frame_.underscores(0, frame_.y, kItemRuleLength);
    p.setFontSize(9);
    frame_.y += 200;
    pageNumber();
    frame_.y += 600;
    if (priced())
        frame_.text(9500, QStringLiteral("Report : ") + text::format(frame_.carried, "######0.00") +
                              QLatin1Char(' ') + text(currentNote(), "fac_mon"));
    footerText();
    footerPicture();
    p.newPage();
}

void Layout1::footerPicture() {
    if (!inst({"KB"}) || env_.pictures.footer.isNull()) return;
    const QSizeF size = print::Printer::pictureSizeTwips(env_.pictures.footer);
    printer().paintPicture(env_.pictures.footer, 1500, 14200, size.width() / 1.3,
                           size.height() / 1.3);
}

// ---- lines ----

void Layout1::printItem() {
    printer().setFontSize(8);
    checkNoteHeader();
    printLineByKind();
}

void Layout1::freeTextLine() {
    openItem();
    frame_.text(1200, text(line(), "fac_li1"));
    if (!isNull(line(), "fac_li2")) frame_.text(4800, text(line(), "fac_li2"));
    closeItem();
}

void Layout1::priceColumns() {
    const db::Record& l = line();
    frame_.cell(8800, text::format(amount(l, "fac_px"), "####0.00"));
    if (amount(l, "fac_remx") != 0) frame_.cell(9450, text::format(amount(l, "fac_remx"), "#0.00"));
    frame_.cell(10100, text::format(amount(l, "fac_ht"), "####0.00"));
}

void Layout1::articleLine() {
    openItem();
    const db::Record& l = line();
    articleFirstRow(10800, false);
    if (priced()) {
        priceColumns();
        frame_.cell(11000, text(l, "fac_tva"));
    }
    frame_.carried += asPrinted(amount(l, "fac_ht"));
    articleSecondRow();
    closeItem();
}

void Layout1::unitLine() {
    if (recapMode()) {
        recapUnit();
        return;
    }
    frame_.newRow();
    const db::Record& l = line();
    const bool supplierSerial = inst({"KF", "KJ"}) && filled(l, "fac_fimm");
    frame_.text(100, text(l, supplierSerial ? "fac_fimm" : "fac_imm"));
    frame_.text(1200, text(l, "fac_li1"));
    const QString type = isNull(l, "fac_typ") ? QString() : text(l, "fac_typ");
    if (type == QLatin1String("G")) {
        frame_.text(4800, QStringLiteral("Donneur ") + text(l, "fac_id1") +
                              QStringLiteral(" Tissu ") + text(l, "fac_id2"));
    } else if (type == QLatin1String("N")) {
        frame_.text(4800, QStringLiteral("Lot N° : ") + text(l, "fac_id1") + text(l, "fac_id2"));
    } else {
        frame_.text(4800, QStringLiteral("Lot N° : ") + text(l, "fac_id1"));
        if (filled(l, "fac_id2"))
            frame_.text(6800, QStringLiteral("Pièce : ") + text(l, "fac_id2"));
    }
    if (!isNull(l, "fac_dpr")) frame_.text(8000, text(l, "fac_dpr"));
    if (priced()) {
        priceColumns();
        frame_.cell(10800, formatted(l, "fac_qte", "##0"));
        frame_.cell(11000, text(l, "fac_tva"));
    }
    frame_.carried += asPrinted(amount(l, "fac_ht"));
    unitRows(false, false);
    closeItem();
}

void Layout1::printRecapGroup() {
    frame_.newRow();
    printer().setFontSize(8);
    const double groupAmount = recapAmount();
    frame_.text(100, recap_.ref);
    frame_.text(1200, recap_.li1);
    frame_.cell(10650, text::format(recap_.qte, "###0"));
    if (priced()) {
        frame_.cell(8800, text::format(recap_.px, "####0.00"));
        if (recap_.remx != 0) frame_.cell(9450, text::format(recap_.remx, "#0.00"));
        frame_.cell(9950, text::format(inst({"KF"}) ? recap_.ht : groupAmount, "####0.00"));
        frame_.cell(11000, recap_.tva);
    }
    frame_.carried += asPrinted(groupAmount);
    if (!recap_.li2.isEmpty()) {
        frame_.newRow();
        frame_.text(1200, recap_.li2);
    }
    closeItem();
}

// ---- totals ----

void Layout1::totalsBlock() {
    if (unpriced()) {
        unpricedFoot(kLineFillLimit);
        return;
    }
    const Totals t = documentTotals();
    // The table's closing rule must stay above the totals box: when the discount lines would
    // push it there, the page is left as any other and they start the next one.
    const int discountRows =
        (amount(header(), "fac_rem") != 0) + (amount(header(), "fac_esc") != 0);
    double closing = frame_.y + 200.0 * discountRows - 100;
    if (closing < kLineFillLimit) closing += std::ceil((kLineFillLimit - closing) / 100) * 100;
    closing += 200;
    if (closing > totalsBox().top - 200) pageHeader();
    printer().setFontSize(8);  // the lines' size, also on a page the headings alone opened
    printDiscountLines(t);
    frame_.fillColumns(kLineFillLimit);
    frame_.y += 200;
    frame_.underscores(0, frame_.y, kItemRuleLength);
    frame_.ruleMarks();
    frame_.y += 200;
    pageNumber();
    footerText();
    footerPicture();
    printTotalsBox(totalsBox(), t);
    storeTotals(t);
}

}  // namespace borvex::printing
