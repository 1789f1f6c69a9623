// T_docedt: the standard layout of installations KF, KB and KJ.
#include <cmath>

#include "platform/text/format_patterns.h"
#include "printing/standard_layouts.h"
#include "shell/app_state.h"

namespace borvex::printing {

namespace {

// Rule positions handed to DocumentPrinter through layoutSpec(); kNoteColumns keeps the same
// positions from 7900 on.
const RuleColumns kColumns{0, 1100, 4700, 7900, 8600, 9400, 9900, 10600, 10900, 11100};
const RuleColumns kNoteColumns{0, 7900, 8600, 9400, 9900, 10600, 10900, 11100};
// The floor of the line table for unpricedFoot, for the closing computation in totalsBlock and for
// closeRuledTable.
constexpr double kLineFillLimit = 11300;

}  // namespace

Layout1::Layout1(DocumentSource& source, print::Printer& printer, PrintEnvironment& env)
    : DocumentPrinter(source, printer, env, layoutSpec()) {}

// Lets the caller supply a LayoutSpec other than the one from layoutSpec().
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
    s.recapQuantityX = 10650;
    s.recapLotShown = false;
    return s;
}

// totalsBlock compares its closing rule with top - 200, that is 11800.
TotalsBoxSpec Layout1::totalsBox() {
    TotalsBoxSpec b = TotalsBoxSpec::at(12000);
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
    startPage();
    // Only KB prints the header picture; the other installations start with the address lines.
    if (inst({"KB"})) pictureAt(env_.pictures.header, 0, 0, 2);
    addressLines(2900, headerAddress());
    clientAndTitle(0, 0);
    orderRow(0, QStringLiteral("Commande : "), true);
    if (filled(header(), "fac_pat")) patient(QStringLiteral("Patient : "));

    columnHeadingRow(discountTableHeadings(discountColumn_ && priced(), false));
}

void Layout1::closePage() {
    // Footer text and picture are printed on the current page before newPage.
    closeRuledPage(priced(), currentNote());
    footerText();
    footerPicture();
    printer().newPage();
}

void Layout1::footerPicture() {
    if (inst({"KB"})) pictureAt(env_.pictures.footer, 1500, 14200, 1.3);
}

// ---- lines ----

void Layout1::printItem() {
    // The lines' font size is set before checkNoteHeader, so any note header printed there uses
    // it.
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
    // A zero remx leaves the discount cell blank.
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
    if (unitInRecap()) return;
    const db::Record& l = line();
    // Only KF and KJ use fac_fimm, and only when it is filled; KB always prints fac_imm.
    const bool supplierSerial = inst({"KF", "KJ"}) && filled(l, "fac_fimm");
    unitFirstRow(text(l, supplierSerial ? "fac_fimm" : "fac_imm"));
    identificationCells();
    if (!isNull(l, "fac_dpr")) frame_.text(8000, text(l, "fac_dpr"));
    // Quantity and VAT cells appear only on priced documents.
    if (priced()) {
        priceColumns();
        frame_.cell(10800, formatted(l, "fac_qte", "##0"));
        frame_.cell(11000, text(l, "fac_tva"));
    }
    unitLineEnd(false, false);
}

void Layout1::recapPrices() {
    frame_.cell(8800, text::format(recap_.px, "####0.00"));
    if (recap_.remx != 0) frame_.cell(9450, text::format(recap_.remx, "#0.00"));
    // KF shows recap_.ht; the other installations show recapAmount().
    frame_.cell(9950, text::format(inst({"KF"}) ? recap_.ht : recapAmount(), "####0.00"));
    frame_.cell(11000, recap_.tva);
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
    // Rises to at least the limit in steps of 100: 11150 becomes 11350, then 11550 after the added
    // 200, below 11800, so no break. With y = 11650 and one discount row, 11750 + 200 = 11950
    // exceeds 11800 and pageHeader runs.
    double closing = frame_.y + 200.0 * discountRows - 100;
    if (closing < kLineFillLimit) closing += std::ceil((kLineFillLimit - closing) / 100) * 100;
    closing += 200;
    if (closing > totalsBox().top - 200) pageHeader();
    printer().setFontSize(8);  // the lines' size, also on a page the headings alone opened
    printDiscountLines(t);
    closeRuledTable(kLineFillLimit, 200);
    footerText();
    footerPicture();
    // The footers are printed before the box, and storeTotals runs after it with the same totals.
    printTotalsBox(totalsBox(), t);
    storeTotals(t);
}

}  // namespace borvex::printing
