// T_docedt3: the export layout of installation KD.
#include "printing/export_layout.h"

#include <cmath>

#include "platform/text/format_patterns.h"
#include "shell/app_state.h"

namespace borvex::printing {

namespace {

// Handed to Layout2 through layoutSpec(); the positions from 7900 to 11100 are the same in
// kNoteColumns, so both tables share their right-hand rules.
const RuleColumns kColumns{0, 1100, 4700, 7900, 8600, 9400, 9800, 10500, 10900, 11100};
// The sub-header of a delivery note runs across the first three columns.
const RuleColumns kNoteColumns{0, 7900, 8600, 9400, 9800, 10500, 10900, 11100};
// Used as the fill limit of the line table and as a floor in the page-break test of totalsBlock:
// with frame_.y = 11000 and two discount lines, max(11000+500-100, 12300)+450 = 12750, below
// 12900, so the footer stays on the page.
constexpr double kLineFillLimit = 12300;
// The totals box starts here only while frame_.y is below 12900; otherwise it starts 400 under the
// current position.
constexpr double kBoxTop = 13200;
// One scale for both the header picture and the footer picture of every page.
constexpr double kPictureScale = 3.1;

}  // namespace

// Always returns exactly two lines, and only the second one varies. With vum false, originUsa true
// and instrumental false it ends in " USA. " followed by " MATERIEL IMPLANTABLE"; with vum true
// the material kind is left out.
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

// Static, so the constructor can build the spec before passing it to the Layout2 base; fields not
// set here keep their LayoutSpec defaults.
LayoutSpec ExportLayout::layoutSpec() {
    LayoutSpec s;
    s.columns = kColumns;
    s.noteColumns = kNoteColumns;
    s.recapOrder = LineOrder::RecapByPrice;
    s.recapKeyWithLot = false;
    s.noteFlushesRecap = true;
    s.unitQuantityX = 10600;
    s.recapQuantityX = 10600;
    s.recapLotShown = false;
    return s;
}

ExportLayout::ExportLayout(DocumentSource& source, print::Printer& printer, PrintEnvironment& env,
                           ExportChoices choices)
    : Layout2(source, printer, env, layoutSpec()), choices_(choices) {}

// An empty document leaves discountColumn_ as the previous document set it.
void ExportLayout::documentLoaded(const PrintDocument& doc) {
    if (!doc.lines.isEmpty()) discountColumn_ = hasLineDiscount(doc);
}

// Picks the prefix from the document type, then appends fac_no and fac_datf. A valued LIV with
// fac_ht = -12.5 gets "AVOIR PRO FORMA N° "; an unknown type returns an empty string, with no
// number or date.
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
    startPage();
    pictureAt(env_.pictures.header, 600, 200, kPictureScale);
    pictureAt(env_.pictures.footer, 600, 14800, kPictureScale);
    addressBlock();

    printer().setFontSize(11);
    frame_.y += 400;
    frame_.text(200, QStringLiteral("CLIENT N° : ") + text(header(), "fac_clt"));
    frame_.y += 500;
    frame_.text(200, title());
    // Same condition under which title() chooses "BON DE LIVRAISON", so the depot notice appears
    // only on unvalued delivery notes.
    if (isType({"LIV"}) && valued() == kNotValued) {
        printer().setFontSize(9);
        printer().setFontBold(false);
        frame_.y += 250;
        frame_.text(200, QStringLiteral("Les produits sortent du dépôt principal"));
    }
    orderRow(200, QStringLiteral("Commande : "), true);
    if (filled(header(), "fac_pat")) patient(QStringLiteral("Patient : "));

    // The discount heading appears only when documentLoaded found a line discount and the document
    // is priced.
    columnHeadingRow(discountTableHeadings(discountColumn_ && priced(), true));
}

void ExportLayout::closePage() {
    // The first argument is true only for a valued LIV; the page is ruled before newPage starts
    // the next one.
    closeRuledPage(isType({"LIV"}) && valued() != kNotValued, header());
    printer().newPage();
}

// ---- lines ----

void ExportLayout::openItem() {
    // The pending group is printed first in recap mode; the item always takes a new row.
    if (recapMode()) recapLine();
    // Only qte and ttc are reset after the pending group is flushed; the other recap_ fields are
    // left as they are.
    recap_.qte = 0;
    recap_.ttc = 0;
    frame_.newRow();
}

// A zero remx leaves the discount cell blank; the other three cells are always written.
void ExportLayout::priceColumns(double px, double remx, double ht, const QString& tva) {
    frame_.cell(8800, text::format(px, "####0.00"));
    if (remx != 0) frame_.cell(9350, text::format(remx, "#0.00"));
    frame_.cell(9900, text::format(ht, "####0.00"));
    frame_.cell(11000, tva);
}

void ExportLayout::articleLine() {
    openItem();
    const db::Record& l = line();
    // The lot of a coded article on a row of its own, the quantity on that row.
    if (articleCodeCells(false) && filled(l, "fac_tip")) {
        // The lot is fac_id1 followed by fac_id2; when both are empty, no extra row is opened.
        const QString lot = text(l, "fac_id1") + text(l, "fac_id2");
        if (!lot.isEmpty()) {
            frame_.newRow();
            frame_.text(4800, QStringLiteral("N° Lot : ") + lot);
        }
    }
    articleQuantity(spec_.unitQuantityX);
    linePriceColumns();
    // The carried total adds fac_ht after asPrinted, not the raw amount.
    frame_.carried += asPrinted(amount(l, "fac_ht"));
    articleSecondRow();
    closeItem();
}

void ExportLayout::unitLine() {
    if (unitInRecap()) return;
    const db::Record& l = line();
    // A unit without a supplier's number shows none.
    QString number;
    // A Null fac_fimm leaves the number empty; a present but unfilled fac_fimm falls back to
    // fac_imm.
    if (!isNull(l, "fac_fimm")) number = text(l, filled(l, "fac_fimm") ? "fac_fimm" : "fac_imm");
    unitFirstRow(number);
    identificationCells();
    if (!isNull(l, "fac_dpr")) frame_.text(8000, text(l, "fac_dpr"));
    frame_.cell(spec_.unitQuantityX, formatted(l, "fac_qte", "##0"));
    linePriceColumns();
    unitLineEnd(false, false);
}

// Article and unit lines both use this; an unpriced document prints no price cells.
void ExportLayout::linePriceColumns() {
    const db::Record& l = line();
    if (priced())
        priceColumns(amount(l, "fac_px"), amount(l, "fac_remx"), amount(l, "fac_ht"),
                     text(l, "fac_tva"));
}

// Same columns as a single line, filled from the values accumulated in recap_.
void ExportLayout::recapPrices() {
    priceColumns(recap_.px, recap_.remx, recap_.ht, recap_.tva);
}

// ---- foot ----

void ExportLayout::declaration(double y) {
    const QStringList lines = exportDeclaration(choices_);
    // value() yields an empty string for a missing entry, but exportDeclaration always supplies
    // two.
    frame_.textAt(100, y, lines.value(0));
    frame_.textAt(100, y + 200, lines.value(1));
}

void ExportLayout::totalsBlock() {
    print::Printer& p = printer();
    const db::Record& h = header();
    // The unvalued path closes the table, prints the declaration in bold and returns without a
    // totals box or storeTotals.
    if (valued() == kNotValued) {
        unpricedTableEnd(kLineFillLimit);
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
    // For example, frame_.y = 12600 with one discount line gives max(12750, 12300)+450 = 13200,
    // which is at least 12900, so pageHeader opens a new page before the discounts.
    if (std::max(frame_.y + 250 * discountLines - 100, kLineFillLimit) + 450 >= 12900) {
        pageHeader();
        if (frame_.y > 12500) frame_.y += 100;
    }
    printDiscountLines(t);
    closeRuledTable(kLineFillLimit, 200);
    declaration(frame_.y);

    // For example, y = 12400 puts the box top at 13200, and y = 13000 puts it at 13400.
    TotalsBoxSpec box = TotalsBoxSpec::at(frame_.y < 12900 ? kBoxTop : frame_.y + 400);
    box.blankHeading = false;
    // This layout shows no euro equivalent.
    Totals shown = t;
    // Only the displayed copy loses the euro part; storeTotals still receives the full t.
    shown.euro.reset();
    printTotalsBox(box, shown);
    storeTotals(t);
}

}  // namespace borvex::printing
