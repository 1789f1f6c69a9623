// T_docedt2: the standard layout of most installations.
#include <algorithm>
#include <cmath>

#include "platform/os/settings.h"
#include "platform/text/vb_format.h"
#include "printing/standard_layouts.h"
#include "shell/app_state.h"

namespace borvex::printing {

namespace {

const RuleColumns kColumns{0, 1100, 4700, 7900, 8600, 9400, 10100, 10500, 10700};
// KA with access code KR: the VAT code stands at 11200, beyond the quantity column.
const RuleColumns kColumnsKaKr{0, 1100, 4700, 7900, 8600, 9400, 10100, 10600, 11100};
constexpr double kLineFillLimit = 12300;

}  // namespace

QStringList factoringClauseLines(const os::Settings& settings) {
    const QString name = settings.factorName();
    QString firm = name;
    if (!settings.factorAddress().isEmpty())
        firm += (firm.isEmpty() ? QString() : QStringLiteral(" - ")) + settings.factorAddress();
    return {
        QStringLiteral("Pour être libératoire, le règlement de cette facture doit être fait à :"),
        firm,
        settings.factorPhone().isEmpty() ? QString()
                                         : QStringLiteral("Tél. : ") + settings.factorPhone(),
        QStringLiteral("qui a acquis notre créance par subrogation dans le cadre d'un contrat"),
        QStringLiteral("d'affacturage. Toute réclamation doit lui être notifiée : ") + name,
        settings.factorBank(),
    };
}

Layout2::Layout2(DocumentSource& source, print::Printer& printer, PrintEnvironment& env)
    : DocumentPrinter(source, printer, env, layoutSpec(env.state)) {}

Layout2::Layout2(DocumentSource& source, print::Printer& printer, PrintEnvironment& env,
                 LayoutSpec spec)
    : DocumentPrinter(source, printer, env, std::move(spec)) {}

RuleColumns Layout2::columnsFor(const shell::AppState& s) {
    const bool kaKr = s.cod_inst == QLatin1String("KA") && s.cod_acc == QLatin1String("KR");
    if (kaKr) return kColumnsKaKr;
    // The amount including VAT of installation KL has a column of its own inside the table.
    if (s.cod_inst == QLatin1String("KL")) return kColumns + RuleColumns{11450};
    return kColumns;
}

LayoutSpec Layout2::layoutSpec(const shell::AppState& state) {
    LayoutSpec s;
    s.columns = columnsFor(state);
    // A sub-header row spans the table: only its outer rules, none through its text.
    s.noteColumns = {s.columns.first(), s.columns.last()};
    s.pageLimit = 12500;
    s.breakInCloseItem = false;
    s.designationLimit = 13000;
    s.recapOrder = LineOrder::RecapByLot;
    s.recapKeyWithLot = true;
    s.noteFlushesRecap = false;
    s.vat196Before2014 = true;
    s.surgeonInNoteHeader = true;
    s.patientLabelByUserFolder = true;
    return s;
}

TotalsBoxSpec Layout2::totalsBox() {
    TotalsBoxSpec b;
    b.top = 13200;
    b.headingsY = 13500;
    b.baseY = 13700;
    b.bottomY = 14550;
    b.marksUntil = 14400;
    b.blankHeading = true;
    b.exoY = 13700;
    b.advanceY = 13900;
    b.netY = 14100;
    b.linesY = 14700;
    return b;
}

double Layout2::vatCodeX() const {
    return kaKr() ? 11200 : 10600;
}

// ---- page header ----

void Layout2::pageHeader() {
    print::Printer& p = printer();
    startPage();
    letterhead();

    const db::Record& h = header();
    // The factoring choice of a KM invoice is kept on the invoice ("Z" and "T" stay).
    if (isType({"FAC"}) && inst({"KM"}) && !isNull(h, "fac_clm")) {
        const QString mark = text(h, "fac_clm");
        const QString choice = options().factoring;
        if (mark != QLatin1String("Z") && mark != QLatin1String("T") &&
            (choice == kValued || choice == kNotValued)) {
            db::Record values;
            values.set("fac_clm", choice);
            source_.writeHeader(doc().key, values);
        }
    }
    if (isType({"FAC", "AVO"}) && inst({"KM"}) && options().factoring == kValued) factoringClause();

    addressBlock();
    clientAndTitle(200, inst({"KA"}) ? 800 : 0);

    p.setFontSize(9);
    p.setFontBold(false);
    frame_.y += 250;
    QString order;
    if (filled(h, "fac_refc")) order = QStringLiteral("Commande : ") + text(h, "fac_refc");
    if (filled(h, "fac_datc") && text(h, "fac_datc") != kEmptyOrderDate)
        order += QStringLiteral(" du ") + text(h, "fac_datc");
    frame_.text(200, order);
    if (filled(h, "fac_pat"))
        patient(userFolderKR() ? QStringLiteral("Dossier suivi par : ")
                               : QStringLiteral("Patient : "));
    if (inst({"KN"}) && filled(h, "fac_chr")) frame_.text(9000, text(h, "fac_chr"));

    columnHeadings();
}

void Layout2::closePage() {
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
                          QLatin1Char(' ') + text(currentNote(), "fac_mon"));
    footerText();
    footerPicture();
    frame_.y = start + 1000;
    p.newPage();
}

void Layout2::letterhead() {
    const QImage& picture = env_.pictures.header;
    if (picture.isNull()) return;
    if (inst({"KA"})) {
        const QSizeF size = print::Printer::pictureSizeTwips(picture);
        const double scale = env_.state.cod_acc == QLatin1String("KR") ? 1.0 : 0.5;
        printer().paintPicture(picture, 200, 200, size.width() * scale, size.height() * scale);
    } else {
        printer().paintPicture(picture, 0, 0);
    }
}

void Layout2::factoringClause() {
    print::Printer& p = printer();
    p.setFontName(QStringLiteral("Arial Narrow"));
    p.setFontSize(9);
    const QStringList& lines = env_.factoringClause;
    // The clause's rules stop at the page's edge.
    const int fit = static_cast<int>((p.scaleWidth() - 5500) / p.textWidth(QStringLiteral("_")));
    frame_.underscores(5500, 1000, std::min(80, fit));
    const double xs[] = {5500, 5500, 7500, 5500, 5500, 5500};
    for (int i = 0; i < 6; ++i) frame_.textAt(xs[i], 1200 + 200 * i, lines.value(i));
    frame_.underscores(5500, 2400, std::min(75, fit));
    frame_.y = 2400;
}

void Layout2::addressBlock() {
    print::Printer& p = printer();
    const db::Record& h = header();
    p.setFontName(QStringLiteral("Arial Narrow"));
    p.setFontSize(12);
    p.setFontBold(true);
    frame_.y = inst({"KA"}) ? 2300 : 2900;
    std::optional<db::Record> address;
    bool delivery = false;
    if (kaKr() && isType({"LIV"}) && env_.deliveryAddresses) {
        address = env_.deliveryAddresses->selectOne(
            QStringLiteral("SELECT * FROM strbl WHERE bl_cod = ? ORDER BY rowid LIMIT 1"),
            {text(h, "fac_no")});
        if (address) {
            for (int n = 1; n <= 5; ++n)
                delivery = delivery ||
                           !text(*address, QStringLiteral("bl_l%1").arg(n)).trimmed().isEmpty();
        }
    }
    frame_.text(6500, delivery ? QStringLiteral("Adresse de Livraison") : text(h, "fac_nom"));
    for (int n = 1; n <= 5; ++n) {
        frame_.y += 250;
        frame_.text(6500, delivery ? text(*address, QStringLiteral("bl_l%1").arg(n))
                                   : text(h, QStringLiteral("fac_l%1").arg(n)));
    }
}

void Layout2::columnHeadings() {
    print::Printer& p = printer();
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
    frame_.text(9500, QStringLiteral("Prix HT"));
    frame_.text(10200, QStringLiteral("Qté"));
    frame_.cell(vatCodeX(), QStringLiteral("T"));
    if (inst({"KL"})) frame_.cell(10800, QStringLiteral("TTC"));
    p.setFontSize(8);
    frame_.y += 200;
    frame_.underscores(0, frame_.y, kItemRuleLength);
    p.setFontSize(9);
    frame_.y -= 350;
    headingMarks();
}

// ---- lines ----

void Layout2::printItem() {
    if (frame_.y > spec_.pageLimit) pageHeader();
    printer().setFontSize(8);
    checkNoteHeader();
    printer().setFontSize(8);
    printLineByKind();
}

void Layout2::freeTextLine() {
    openItem();
    frame_.text(1200, text(line(), "fac_li1"));
    closeItem();
}

void Layout2::priceColumns(double px, double ht, const QString& tva, double ttc) {
    frame_.cell(8800, text::format(px, "####0.00"));
    frame_.cell(9600, text::format(ht, "####0.00"));
    frame_.cell(vatCodeX(), tva);
    if (inst({"KL"})) {
        frame_.cell(10900, text::format(ttc, "####0.00"));
        printer().setFontSize(8);
    }
}

void Layout2::articleLine() {
    openItem();
    const db::Record& l = line();
    articleFirstRow(10200, kaKr());
    if (priced())
        priceColumns(amount(l, "fac_px"), amount(l, "fac_ht"), text(l, "fac_tva"),
                     amount(l, "fac_ttc"));
    frame_.carried += asPrinted(amount(l, "fac_ht"));
    articleSecondRow();
    if (userFolderKR() && filled(l, "fac_li3")) {
        frame_.newRow();
        frame_.text(1200, text(l, "fac_li3"));
    }
    closeItem();
}

QString Layout2::lotText() const {
    const db::Record& l = line();
    const QString type = text(l, "fac_typ");
    if (!isNull(l, "fac_typ") && type == QLatin1String("G"))
        return QStringLiteral("Donneur ") + text(l, "fac_id1") + QStringLiteral(" Tissu ") +
               text(l, "fac_id2");
    QString lot;
    if (!isNull(l, "fac_typ") && type == QLatin1String("N")) {
        lot = QStringLiteral("Lot N° : ") + text(l, "fac_id1") + text(l, "fac_id2");
    } else {
        lot = QStringLiteral("Lot : ") + text(l, "fac_id1");
        if (filled(l, "fac_id2")) lot += QStringLiteral(" -- Pièce : ") + text(l, "fac_id2");
    }
    if (inst({"KA"}) && filled(l, "fac_fref"))
        lot += QStringLiteral(" -- Imm : ") + text(l, "fac_fref");
    return lot;
}

void Layout2::unitLine() {
    if (recapMode()) {
        recapUnit();
        return;
    }
    frame_.newRow();
    const db::Record& l = line();
    if (!isNull(l, "fac_cpt") && text(l, "fac_cpt") != QLatin1String("P"))
        frame_.text(100, text(l, "fac_imm"));
    else if (!isNull(l, "fac_fimm"))
        frame_.text(100, text(l, "fac_fimm"));
    frame_.text(1200, text(l, "fac_li1"));
    frame_.text(4800, lotText());
    if (!isNull(l, "fac_dpr")) frame_.text(8000, text(l, "fac_dpr"));
    frame_.cell(10200, formatted(l, "fac_qte", "##0"));
    if (priced())
        priceColumns(amount(l, "fac_px"), amount(l, "fac_ht"), text(l, "fac_tva"),
                     amount(l, "fac_ttc"));
    frame_.carried += asPrinted(amount(l, "fac_ht"));
    unitRows(userFolderKR(), kaKr());
    closeItem();
}

void Layout2::printRecapGroup() {
    frame_.newRow();
    printer().setFontSize(8);
    frame_.text(100, recap_.ref);
    frame_.text(1200, recap_.li1);
    frame_.text(4800, QStringLiteral("Lot N° : ") + recap_.id1 + recap_.id2);
    frame_.cell(10200, text::format(recap_.qte, "###0"));
    if (priced()) priceColumns(recap_.px, recap_.ht, recap_.tva, recap_.ttc);
    frame_.carried += asPrinted(recapAmount());
    if (!recap_.li2.isEmpty()) {
        frame_.newRow();
        frame_.text(1200, recap_.li2);
    }
    closeItem();
}

// ---- totals ----

void Layout2::footerPicture() {
    const QImage& picture = env_.pictures.footer;
    if (picture.isNull()) return;
    if (inst({"KB", "KJ"})) printer().paintPicture(picture, 0, 14200);
    if (inst({"KA"})) {
        printer().line(100, 15000, 11500, 15000, Qt::black);
        const QSizeF size = print::Printer::pictureSizeTwips(picture);
        printer().paintPicture(picture, env_.state.cod_acc == QLatin1String("KR") ? 500 : 2000,
                               15100, size.width() / 2, size.height() / 2);
    }
}

void Layout2::backPage() {
    if (isType({"LIV"}) && !env_.pictures.deliveryBack.isNull()) {
        printer().newPage();
        printer().paintPicture(env_.pictures.deliveryBack, 0, 0);
    }
    if (isType({"AVO", "FAC"}) && !env_.pictures.terms.isNull()) {
        printer().newPage();
        printer().paintPicture(env_.pictures.terms, 0, 0);
    }
}

void Layout2::totalsBlock() {
    if (unpriced()) {
        unpricedFoot(kLineFillLimit);
        footerPicture();
        backPage();
        return;
    }
    const Totals t = documentTotals();
    if (frame_.y > 12500) frame_.y += 100;
    printDiscountLines(t);
    // Where the table's closing rows would leave the position: filled down to the limit, the
    // closing rule, its marks, one row.
    double closed = frame_.y - 100;
    if (closed < kLineFillLimit) closed += std::ceil((kLineFillLimit - closed) / 100) * 100;
    closed += 350;
    // No room left for the box: the page is left as any other (its rules, number and footer)
    // and the box goes at the foot of a new page, which gets its own number and footer.
    if (closed > 12900) {
        pageHeader();
        printer().setFontSize(8);  // the foot and the box in the size of any other page's
    }
    frame_.fillColumns(kLineFillLimit);
    frame_.y += 100;
    frame_.underscores(0, frame_.y, kItemRuleLength);
    frame_.ruleMarks();
    frame_.y += 200;
    pageNumber();
    footerText();
    printTotalsBox(totalsBox(), t);
    footerPicture();
    storeTotals(t);
    backPage();
}

}  // namespace borvex::printing
