// T_docedt2: the standard layout of most installations.
#include <algorithm>
#include <cmath>

#include "platform/os/settings.h"
#include "platform/text/format_patterns.h"
#include "printing/standard_layouts.h"
#include "shell/app_state.h"

namespace borvex::printing {

namespace {

// Rule X positions of the line table. columnsFor returns this set, the KA/KR set, or this set with
// 11450 added for KL.
const RuleColumns kColumns{0, 1100, 4700, 7900, 8600, 9400, 10100, 10500, 10700};
// KA with access code KR: the VAT code stands at 11200, beyond the quantity column.
const RuleColumns kColumnsKaKr{0, 1100, 4700, 7900, 8600, 9400, 10100, 10600, 11100};
// The Y that the line table is filled down to before its closing rule, used both in totalsBlock's
// room check and in the unpriced foot.
constexpr double kLineFillLimit = 12300;

}  // namespace

// Returns six entries in a fixed order: intro, firm, phone, two lines of wording, bank.
// Layout2::factoringClause prints a clause list by index and puts the third entry at another X, so
// the order and the count matter. Name and address are joined by " - " only when both are set: an
// empty name with address "A" gives "A". The phone entry is an empty string when no phone is set.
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

// Builds its spec from the application state, so the table columns follow the installation and the
// access code.
Layout2::Layout2(DocumentSource& source, print::Printer& printer, PrintEnvironment& env)
    : DocumentPrinter(source, printer, env, layoutSpec(env.state)) {}

// Lets a derived layout such as Layout5 pass its own spec in place of layoutSpec(env.state).
Layout2::Layout2(DocumentSource& source, print::Printer& printer, PrintEnvironment& env,
                 LayoutSpec spec)
    : DocumentPrinter(source, printer, env, std::move(spec)) {}

RuleColumns Layout2::columnsFor(const shell::AppState& s) {
    // Checked first, so KA with access KR takes the KR columns. KA under any other access falls
    // through to kColumns.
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
    s.vat196Before2014 = true;
    s.surgeonInNoteHeader = true;
    s.patientLabelByUserFolder = true;
    return s;
}

TotalsBoxSpec Layout2::totalsBox() {
    return TotalsBoxSpec::at(13200);
}

double Layout2::vatCodeX() const {
    // Follows the column sets: 11200 matches the VAT column of the KA/KR set, 10600 the others.
    // Both the T heading and each line's VAT cell use it, so they stay aligned.
    return kaKr() ? 11200 : 10600;
}

// ---- page header ----

void Layout2::pageHeader() {
    // startPage comes first, so the letterhead and every block below it land on the fresh page.
    startPage();
    letterhead();

    const db::Record& h = header();
    // The factoring choice of a KM invoice is kept on the invoice ("Z" and "T" stay).
    if (isType({"FAC"}) && inst({"KM"}) && !isNull(h, "fac_clm")) {
        const QString mark = text(h, "fac_clm");
        const QString choice = options().factoring;
        // The choice is written back to the document header through source_ only when the mark is
        // neither Z nor T and the option is kValued or kNotValued. Any other option leaves the
        // record untouched.
        if (mark != QLatin1String("Z") && mark != QLatin1String("T") &&
            (choice == kValued || choice == kNotValued)) {
            db::Record values;
            values.set("fac_clm", choice);
            source_.writeHeader(doc().key, values);
        }
    }
    // The clause prints for KM invoices and credit notes only when the valued factoring option is
    // chosen, and it moves frame_.y to 2400.
    if (isType({"FAC", "AVO"}) && inst({"KM"}) && options().factoring == kValued) factoringClause();

    addressBlock();
    clientAndTitle(200, inst({"KA"}) ? 800 : 0);
    orderRow(200, QStringLiteral("Commande : "), false);
    if (filled(h, "fac_pat"))
        patient(userFolderKR() ? QStringLiteral("Dossier suivi par : ")
                               : QStringLiteral("Patient : "));
    // KN prints fac_chr at X 9000 on the current row, and only when the field is filled.
    if (inst({"KN"}) && filled(h, "fac_chr")) frame_.text(9000, text(h, "fac_chr"));

    // The headings come last, after every header block has moved the position.
    columnHeadings();
}

void Layout2::closePage() {
    // The flag is true only for a delivery note whose valued option is not kNotValued. Footer
    // text, footer picture and the new page follow, in that order.
    closeRuledPage(isType({"LIV"}) && valued() != kNotValued, currentNote());
    footerText();
    footerPicture();
    printer().newPage();
}

void Layout2::letterhead() {
    const QImage& picture = env_.pictures.header;
    // Only KA is placed at 200,200, with a fourth argument of 1 under access KR and 2 otherwise.
    // Every other installation gets the picture at the origin.
    if (!inst({"KA"}))
        pictureAt(picture, 0, 0);
    else
        pictureAt(picture, 200, 200, env_.state.cod_acc == QLatin1String("KR") ? 1 : 2);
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
    // Rows run from Y 1200 to 2200, 200 apart, and the third entry sits at X 7500. value(i) gives
    // an empty string when the list has fewer than six entries, so a short list prints blanks.
    for (int i = 0; i < 6; ++i) frame_.textAt(xs[i], 1200 + 200 * i, lines.value(i));
    frame_.underscores(5500, 2400, std::min(75, fit));
    // Leaves the position on the closing rule, so the blocks that follow start below the clause.
    frame_.y = 2400;
}

void Layout2::addressBlock() {
    const db::Record& h = header();
    std::optional<db::Record> address;
    // A separate delivery address is looked up only for KA delivery notes under access KR, and
    // only when the delivery-address source exists. The first row by rowid for the document number
    // is used.
    if (kaKr() && isType({"LIV"}) && env_.deliveryAddresses)
        address = env_.deliveryAddresses->selectOne(
            QStringLiteral("SELECT * FROM strbl WHERE bl_cod = ? ORDER BY rowid LIMIT 1"),
            {text(h, "fac_no")});
    QStringList delivery{QStringLiteral("Adresse de Livraison")};
    bool hasDelivery = false;
    // Collects bl_l1 to bl_l5 after the heading line. The loop does nothing when no row was found.
    for (int n = 1; address && n <= 5; ++n) {
        delivery << text(*address, QStringLiteral("bl_l%1").arg(n));
        hasDelivery = hasDelivery || !delivery.last().trimmed().isEmpty();
    }
    // The delivery lines replace the header address only when at least one of them is not blank.
    // KA uses 2300, the others 2900.
    addressLines(inst({"KA"}) ? 2300 : 2900, hasDelivery ? delivery : headerAddress());
}

void Layout2::columnHeadings() {
    QVector<Heading> headings{
        {100, QStringLiteral("Immat/Référ.")},    {2000, QStringLiteral("Désignation")},
        {6000, QStringLiteral("Identification")}, {8000, QStringLiteral("Pérempt")},
        {8800, QStringLiteral("P.unit.")},        {9500, QStringLiteral("Prix HT")},
        {10200, QStringLiteral("Qté")},           {vatCodeX(), QStringLiteral("T"), true}};
    // KL's extra TTC heading goes with the extra 11450 rule from columnsFor.
    if (inst({"KL"})) headings.push_back({10800, QStringLiteral("TTC"), true});
    columnHeadingRow(headings);
}

// ---- lines ----

void Layout2::printItem() {
    // A new page starts before the item once the position has passed the spec's page limit.
    if (frame_.y > spec_.pageLimit) pageHeader();
    printer().setFontSize(8);
    checkNoteHeader();
    // Set again after checkNoteHeader, so the item prints at size 8 whatever size a note header
    // left.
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
    // Only KL prints a TTC cell, at 10900, and the font size is put back to 8 afterwards.
    if (inst({"KL"})) {
        frame_.cell(10900, text::format(ttc, "####0.00"));
        printer().setFontSize(8);
    }
}

void Layout2::articleLine() {
    openItem();
    const db::Record& l = line();
    articleFirstRow(10200, kaKr());
    linePriceColumns();
    // Added whether or not prices are printed, so the carried total counts every article line,
    // using the value returned by asPrinted.
    frame_.carried += asPrinted(amount(l, "fac_ht"));
    articleSecondRow();
    thirdLabelRow();
    closeItem();
}

QString Layout2::lotText() const {
    return identificationText(QStringLiteral("Lot N° : "));
}

void Layout2::linePriceColumns() {
    const db::Record& l = line();
    if (priced())
        priceColumns(amount(l, "fac_px"), amount(l, "fac_ht"), text(l, "fac_tva"),
                     amount(l, "fac_ttc"));
}

void Layout2::unitLine() {
    if (unitInRecap()) return;
    const db::Record& l = line();
    // The immatriculation, or on a line marked "P" the supplier's number.
    QString number;
    // fac_imm is taken when fac_cpt is set and is not "P", even if fac_imm itself is empty. A null
    // fac_cpt or a "P" falls back to fac_fimm, and to an empty number when that is null too.
    if (!isNull(l, "fac_cpt") && text(l, "fac_cpt") != QLatin1String("P"))
        number = text(l, "fac_imm");
    else if (!isNull(l, "fac_fimm"))
        number = text(l, "fac_fimm");
    unitFirstRow(number);
    frame_.text(4800, lotText());
    if (!isNull(l, "fac_dpr")) frame_.text(8000, text(l, "fac_dpr"));
    // The quantity X comes from the spec, so a derived layout can move it (Layout5 uses 10700).
    frame_.cell(spec_.unitQuantityX, formatted(l, "fac_qte", "##0"));
    linePriceColumns();
    unitLineEnd(userFolderKR(), kaKr());
}

void Layout2::recapPrices() {
    // Same cells as a line's prices, fed from the recap values instead of the current line.
    priceColumns(recap_.px, recap_.ht, recap_.tva, recap_.ttc);
}

// ---- totals ----

void Layout2::footerPicture() {
    const QImage& picture = env_.pictures.footer;
    // With no footer picture nothing is drawn, not even KA's rule.
    if (picture.isNull()) return;
    if (inst({"KB", "KJ"})) pictureAt(picture, 0, 14200);
    // KA draws a rule at Y 15000 and the picture below it, at X 500 under access KR and 2000
    // otherwise. Installations other than KA, KB and KJ get no footer picture.
    if (inst({"KA"})) {
        printer().line(100, 15000, 11500, 15000, Qt::black);
        pictureAt(picture, env_.state.cod_acc == QLatin1String("KR") ? 500 : 2000, 15100, 2);
    }
}

void Layout2::backPage() {
    // Each back picture is painted on a page of its own after the document. A missing picture adds
    // no page.
    if (isType({"LIV"}) && !env_.pictures.deliveryBack.isNull()) {
        printer().newPage();
        printer().paintPicture(env_.pictures.deliveryBack, 0, 0);
    }
    if (isType({"AVO", "FAC"}) && !env_.pictures.terms.isNull()) {
        printer().newPage();
        printer().paintPicture(env_.pictures.terms, 0, 0);
    }
}

Totals Layout2::totalsUnderLines() {
    const Totals t = documentTotals();
    // Near the foot (past 12500), an extra 100 of space goes before the discount lines.
    if (frame_.y > 12500) frame_.y += 100;
    printDiscountLines(t);
    return t;
}

void Layout2::documentEnd() {
    footerPicture();
    backPage();
}

void Layout2::totalsBlock() {
    // An unpriced document gets its own foot, no totals box and no stored totals.
    if (unpriced()) {
        unpricedFoot(kLineFillLimit);
        documentEnd();
        return;
    }
    const Totals t = totalsUnderLines();
    // Where the table's closing rows would leave the position: filled down to the limit, the
    // closing rule, its marks, one row.
    double closed = frame_.y - 100;
    // The table is filled in steps of 100 up to the limit. From y 11000, closed starts at 10900
    // and becomes 10900 + ceil(1400/100)*100 = 12300, then 12650, which fits under 12900. From y
    // 12850, closed is 12750, no fill is added, and it reaches 13100, so the box goes to a new
    // page.
    if (closed < kLineFillLimit) closed += std::ceil((kLineFillLimit - closed) / 100) * 100;
    closed += 350;
    // No room left for the box: the page is left as any other (its rules, number and footer)
    // and the box goes at the foot of a new page, which gets its own number and footer.
    if (closed > 12900) {
        pageHeader();
        printer().setFontSize(8);  // the foot and the box in the size of any other page's
    }
    // Closes at the fill limit whether or not a new page was started. Footer text, the box and the
    // stored totals follow, in that order.
    closeRuledTable(kLineFillLimit, 100);
    footerText();
    printTotalsBox(totalsBox(), t);
    storeTotals(t);
    documentEnd();
}

}  // namespace borvex::printing
