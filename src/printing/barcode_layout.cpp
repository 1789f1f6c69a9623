// T_docbarre: the barcode layout.
#include "printing/barcode_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/os/settings.h"
#include "platform/print/rule_clearance.h"
#include "platform/text/label_lines.h"
#include "platform/text/format_patterns.h"
#include "shell/app_state.h"

namespace borvex::printing {

namespace {

// These are the X positions, in twips, of the line table's inner vertical rules. drawColumnRules
// draws each one down the page, and tableRules adds the frame's sides.
const double kTableRules[] = {1100, 4700, 7900, 8600, 9400, 9900, 10600, 10900};
// These are the inner rules of the VAT table that totalsBlock frames between x 0 and 9000.
const RuleColumns kVatTableRules{1100, 2000, 3200, 4500, 5800, 7400};
constexpr double kFirstRowY = 6400;  // the position right under the column headings
constexpr double kCodeTextX = 4800;  // the code column's texts, left of its symbols
constexpr double kSymbolX = 5800;
constexpr double kSymbolPitch = 900;   // from one symbol to the next, its label between
constexpr double kSymbolHeight = 300;  // a symbol at size 12: a row and a half
// One text row. It is also the step from a symbol's second label row to the next symbol, so the
// pitch of 900 is 500 down to the label, plus 200 for its second row, plus this 200.
constexpr double kRowHeight = 200;

// The line table's vertical rules with the frame's sides.
RuleColumns tableRules() {
    // Ten positions in all: the eight inner rules plus 0 and 11200. The clearance of the cells and
    // of the Tva heading then also avoids the frame's sides.
    return RuleColumns(std::begin(kTableRules), std::end(kTableRules)) + RuleColumns{0, 11200};
}

// This is an exact comparison: 3.0 counts as whole and 2.5 does not. A whole quantity gets symbols
// and a quantity cell, while a fractional one gets a "Quantité" text instead.
bool wholeNumber(double v) {
    return v == std::floor(v);
}

}  // namespace

// The firm line joins the name and the address with a space only when both are non-empty; with an
// empty name it is the address alone. The name is used twice, as the firm line and inside the
// sentence about complaints.
QStringList barcodeFactoringClause(const os::Settings& settings) {
    const QString name = settings.factorName();
    QString firm = name;
    if (!settings.factorAddress().isEmpty())
        firm += (firm.isEmpty() ? QString() : QStringLiteral(" ")) + settings.factorAddress();
    return {
        QStringLiteral("Pour être libératoire, le règlement de cette facture doit être effectué "
                       "directement à"),
        firm,
        QStringLiteral("Tél : ") + settings.factorPhone(),
        QStringLiteral("qui a acquis notre créance par voie de subrogation dans le cadre d'un "
                       "contrat"),
        QStringLiteral("d'affacturage. ") + name +
            QStringLiteral(" devra être avisée de toute réclamation."),
        QStringLiteral("RIB : ") + settings.factorBank(),
    };
}

// Any character outside 0-9 yields an empty list, and callers then print the code as text. For 20
// digits the segments are digits 1-7, 8-14 and 14-20. A 10-digit code gives its first seven
// digits, then the three left over.
QStringList lppSegments(const QString& code) {
    if (code.isEmpty()) return {};
    for (const QChar c : code)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return {};
    QStringList segments{code.left(7)};
    if (code.size() > 7) segments << code.mid(7, 7);
    if (code.size() > 14) segments << code.right(7);
    return segments;
}

// printItem and makeRoom use these fixed heights to decide on a page break before the line is
// drawn, so they have to cover what articleLine and unitLine draw for the same code. A 10-digit
// code gives two segments and so reserves 2000.
double barcodeColumnHeight(const db::Record& line, bool articleLine) {
    const QString tip = text(line, "fac_tip");
    if (tip.isEmpty() || tip == QLatin1String("0000000")) return 0;
    // articleLine draws no symbol for a fractional quantity, because it prints the quantity text
    // in the code column instead. A unit line skips this test and always draws its code.
    if (articleLine && !wholeNumber(amount(line, "fac_qte"))) return 0;
    const QString code = tip.trimmed();
    // A code that is not all digits takes a single "Code TIPS" text row.
    if (lppSegments(code).isEmpty()) return 400;
    if (code.size() <= 7) return 900;
    if (code.size() <= 14) return 2000;
    return 3100;
}

bool BarcodeLayout::highFoot(const shell::AppState& state) {
    return shell::oneOf(state.cod_inst, {"KB", "KJ", "KF"});
}

// pageLimit is the Y past which a line starts a new page. It is 11500 for the installations with
// the higher foot and 12500 for the others. designationLimit matches it, so designation blocks
// break at the same height.
LayoutSpec BarcodeLayout::layoutSpec(const shell::AppState& state) {
    LayoutSpec s;
    // Drawn rules, no character marks.
    s.columns = {};
    s.noteColumns = {};
    s.pageLimit = highFoot(state) ? 11500 : 12500;
    s.breakInCloseItem = false;
    s.designationLimit = s.pageLimit;
    s.recapOrder = LineOrder::Detail;
    s.recapKeyWithLot = false;
    s.noteFlushesRecap = false;
    s.vat196Before2014 = false;
    s.surgeonInNoteHeader = false;
    s.patientLabelByUserFolder = false;
    return s;
}

// setDuplex is called only when the document type has a back page: LIV with a delivery back
// picture, or FAC/AVO with the terms picture. In every other case the printer's duplex setting is
// left alone.
BarcodeLayout::BarcodeLayout(DocumentSource& source, print::Printer& printer,
                             PrintEnvironment& env)
    : Layout2(source, printer, env, layoutSpec(env.state)) {
    // Back pages print two-sided.
    const QString& type = env.state.type_doc;
    if ((type == QLatin1String("LIV") && !env.pictures.deliveryBack.isNull()) ||
        (shell::oneOf(type, {"FAC", "AVO"}) && !env.pictures.terms.isNull()))
        printer.setDuplex(true);
}

// hasLineDiscount is true when some line has both a nonzero quantity and a nonzero discount.
// pageHeader shows the % heading only then.
void BarcodeLayout::documentLoaded(const PrintDocument& doc) {
    if (doc.lines.isEmpty()) return;  // keeps the previous document's choice
    discountColumn_ = hasLineDiscount(doc);
}

// ---- page header ----

void BarcodeLayout::letterhead() {
    // KB replaces the shared letterhead with its header picture at the page corner, shrunk by 2,
    // which halves both sides.
    if (inst({"KB"}))
        pictureAt(env_.pictures.header, 0, 0, 2);
    else
        Layout2::letterhead();
}

// This runs for KM invoices only and on every page header. It stores the chosen factoring option
// in the header's fac_clm unless the loaded header already holds T or Z there. A choice other than
// the valued or not-valued constant writes nothing.
void BarcodeLayout::factoringMark() {
    if (!isType({"FAC"}) || !inst({"KM"})) return;
    const db::Record& h = header();
    const QString mark = text(h, "fac_clm");
    if (!isNull(h, "fac_clm") && (mark == QLatin1String("T") || mark == QLatin1String("Z")))
        return;
    const QString choice = options().factoring;
    if (choice != kValued && choice != kNotValued) return;
    db::Record values;
    values.set("fac_clm", choice);
    source_.writeHeader(doc().key, values);
}

// startPage closes the page being left (its rules, foot and newPage) before anything of the new
// page is drawn. The header then lays out the letterhead, the factoring clause, the addresses and
// the table headings, and leaves y at kFirstRowY.
void BarcodeLayout::pageHeader() {
    print::Printer& p = printer();
    startPage();
    letterhead();
    factoringMark();
    if (isType({"FAC", "AVO"}) && inst({"KM"}) && options().factoring == kValued)
        factoringClause();
    addressBlock();
    // On KA installations the client block starts 800 twips lower.
    clientAndTitle(0, inst({"KA"}) ? 800 : 0);

    orderRow(0, QStringLiteral("Commande : "), true);
    if (filled(header(), "fac_pat")) patient(QStringLiteral("Patient : "));

    // The table box runs from 6000 down to tableBottom, with the heading row above the 6500 rule.
    // The vertical rules wait for drawColumnRules so that they can skip the sub-header spans.
    p.box(0, 6000, 11200, tableBottom(), Qt::black, false);
    p.line(0, 6500, 11200, 6500, Qt::black);
    // The gaps belong to one page; clearing them here keeps spans recorded on the previous page
    // from breaking this page's rules.
    ruleGaps_.clear();
    frame_.setCellRules(tableRules());
    p.setFontSize(9);
    frame_.textAt(100, 6200, QStringLiteral("Immat/Référ."));
    frame_.textAt(2000, 6200, QStringLiteral("Désignation"));
    frame_.textAt(5500, 6200, QStringLiteral("Codification TIPS / LPP"));
    frame_.textAt(8000, 6200, QStringLiteral("Pérempt"));
    frame_.textAt(8800, 6200, QStringLiteral("P.unit."));
    // The % heading appears only when a line has a discount and the copy shows prices.
    if (discountColumn() && priced()) frame_.textAt(9600, 6200, QStringLiteral("%"));
    frame_.textAt(10000, 6200, QStringLiteral("Prix HT"));
    frame_.textAt(10650, 6200, QStringLiteral("Qté"));
    // At 10950 it would end on the frame's side. Its column is too narrow for the cells'
    // clearance, made for "|" marks (the cell would go two columns left): a drawn line's ink
    // stands on its X, so 15 twips either side keep it clear.
    const QString vat = QStringLiteral("Tva");
    frame_.textAt(print::clearOfRules(10950, p.textWidth(vat), tableRules(), {15, 15}), 6200, vat);
    p.setFontSize(8);
    frame_.y = kFirstRowY;
}

// Each rule runs from 6000 to tableBottom and stops over every recorded gap. With gaps (7000,7550)
// and (9000,9400) it draws 6000-7000, 7550-9000 and 9400 to the bottom. The max keeps `from` from
// moving back up over overlapping gaps, which noteSubHeader appends in page order.
void BarcodeLayout::drawColumnRules() {
    for (const double x : kTableRules) {
        double from = 6000;
        for (const auto& [top, bottom] : ruleGaps_) {
            if (top > from) printer().line(x, from, x, top, Qt::black);
            from = std::max(from, bottom);
        }
        if (from < tableBottom()) printer().line(x, from, x, tableBottom(), Qt::black);
    }
    ruleGaps_.clear();
}

// startPage calls this when a later page begins, so the rules and the foot belong to the page
// being left. totalsBlock ends the last page with the same rules and foot but without newPage.
void BarcodeLayout::closePage() {
    drawColumnRules();
    // The carried total is shown on every copy except unvalued ones.
    pageNumberAndCarried(pageLineY(), valued() != kNotValued, header());
    footerText(100, footerY());
    footerPicture();
    printer().newPage();
}

// The span from the row above the sub-header down to its closing rule becomes a gap, so the texts
// that cross the columns get no vertical rules over them. The height is 150, plus 200 per optional
// row, plus 200 for the rule; these are the 350 and 200 steps that printItem reserves for it.
void BarcodeLayout::noteSubHeader(const db::Record& note) {
    const double top = frame_.y;
    frame_.y += 150;
    frame_.text(100, noteFirstRow(note));
    if (filled(note, "fac_pat")) {
        frame_.y += 200;
        frame_.text(100, QStringLiteral("Patient : ") + text(note, "fac_pat"));
    }
    const QString shipping = noteShippingRow(note);
    if (!shipping.isEmpty()) {
        frame_.y += 200;
        frame_.text(100, shipping);
    }
    frame_.y += 200;
    printer().line(0, frame_.y, 11200, frame_.y, Qt::black);
    ruleGaps_.append({top, frame_.y});
}

// ---- lines ----

void BarcodeLayout::printItem() {
    // A previous item that ran past the limit makes this one start a new page.
    if (frame_.y > spec_.pageLimit) pageHeader();
    printer().setFontSize(8);
    // The first row under the headings needs no separator. Every other item is preceded by a
    // full-width rule 200 below the last row.
    if (frame_.y != kFirstRowY) {
        frame_.y += 200;
        printer().line(0, frame_.y, 11200, frame_.y, Qt::black);
    }
    if (isType({"FAC", "CSG"})) {
        // A sub-header goes with its first line: when the line would not fit under it, both
        // start the next page.
        if (const db::Record* note = dueNote()) {
            // Worked: a sub-header with a patient row but no shipping row, before an article with
            // a 7-digit code, needs 350 + 200 + 900 = 1450 twips below y.
            double height = 350;
            if (filled(*note, "fac_pat")) height += 200;
            if (!noteShippingRow(*note).isEmpty()) height += 200;
            const LineKind kind = lineKind(line());
            if (kind == LineKind::Article || kind == LineKind::Unit)
                height += barcodeColumnHeight(line(), kind == LineKind::Article);
            else
                height += 200;
            if (frame_.y + height > spec_.pageLimit) pageHeader();
        }
        // checkNoteHeader prints the sub-header when the line belongs to another delivery note.
        // That can push y past the limit, which the next line checks.
        checkNoteHeader();
        if (frame_.y > spec_.pageLimit) pageHeader();
    }
    printLineByKind();
}

void BarcodeLayout::freeTextLine() {
    frame_.y += 200;
    frame_.text(1200, text(line(), "fac_li1"));
}

// Unlike the shared version, this one multiplies the first line's fac_remx by 200-twip rows for
// the fit test, so 5 needs 1000 twips. takeDesignationBlock leaves index_ on the block's last line
// so that the printing pass continues from there.
void BarcodeLayout::designationBlock() {
    const db::Record& first = line();
    if (!isNull(first, "fac_remx") &&
        frame_.y + 200 * amount(first, "fac_remx") > spec_.pageLimit)
        pageHeader();
    for (const db::Record* row : takeDesignationBlock()) {
        frame_.y += 200;
        frame_.text(1200, text(*row, "fac_li1"));
    }
}

void BarcodeLayout::makeRoom(double height) {
    if (frame_.y + height > spec_.pageLimit) pageHeader();
}

// The discount cell prints only for a nonzero fac_remx. The quantity cell is left to the caller.
void BarcodeLayout::priceColumns() {
    const db::Record& l = line();
    frame_.cell(8800, formatted(l, "fac_px", "####0.00"));
    if (amount(l, "fac_remx") != 0) frame_.cell(9450, formatted(l, "fac_remx", "#0.00"));
    frame_.cell(10100, formatted(l, "fac_ht", "####0.00"));
    frame_.cell(11000, text(l, "fac_tva"));
}

// y1 is the line's first row, and later texts are placed relative to it. frame_.y ends on the
// lowest of three things: the text rows, the symbol column, and a Code Ce moved under the column.
void BarcodeLayout::articleLine() {
    const db::Record& l = line();
    makeRoom(barcodeColumnHeight(l, true));
    const double y1 = frame_.y + 200;
    frame_.y = y1;
    frame_.text(100, text(l, "fac_ref"));
    frame_.text(1200, text(l, "fac_li1"));
    const double qte = amount(l, "fac_qte");
    const bool whole = wholeNumber(qte);
    // A fractional quantity such as 2.5 prints "Quantité : 2.50" at kCodeTextX, in the place of
    // the symbols.
    if (whole)
        frame_.cell(10700, text::format(qte, "##0"));
    else
        frame_.text(4800, QStringLiteral("Quantité : ") + text::format(qte, "####0.00"));
    if (priced()) priceColumns();
    // Each article adds its amount to the running total that pageNumberAndCarried prints as
    // "Report" at the page foot.
    frame_.carried += asPrinted(amount(l, "fac_ht"));
    const bool homologation = env_.state.opt_cns == QLatin1String("O") && filled(l, "fac_nho");
    const bool symbols = filled(l, "fac_tip") && whole;
    const QString ce = QStringLiteral("Code Ce : ") + text(l, "fac_nho");
    // The Code Ce row, y1+200, always overlaps the first symbol's span from y1 to y1+300. So
    // whenever symbols are drawn and the text is wider than 1000 twips, it moves under the column.
    const bool ceUnder = homologation && symbols && underSymbol(y1, l, y1 + 200, ce);
    // The second row is printed when there is a second label or a Code Ce to show; an empty
    // fac_li2 then prints an empty text.
    if (filled(l, "fac_li2") || homologation) {
        frame_.y = y1 + 200;
        frame_.text(1200, text(l, "fac_li2"));
        if (homologation && !ceUnder) frame_.text(kCodeTextX, ce);
    }
    double reached = frame_.y;
    // barcodeColumn moves frame_.y itself; reached keeps the lower of the two ends.
    if (symbols) reached = std::max(reached, barcodeColumn(y1, text(l, "fac_tip")));
    if (ceUnder) reached = underColumn(reached, ce);
    frame_.y = reached;
}

// The rows are laid out as follows. At y1: the number, the designation, the expiry date, the
// quantity and the prices. At y1+200: the reference and the second label. At y1+400: the
// identification. Homologation, sterilisation and sampling date follow, each 200 lower and only
// when filled.
void BarcodeLayout::unitLine() {
    const db::Record& l = line();
    makeRoom(barcodeColumnHeight(l, false));
    const double y1 = frame_.y + 200;
    frame_.y = y1;
    QString first = text(l, "fac_imm");
    // fac_fimm replaces fac_imm in two cases: on KA when fac_cpt is "P", or on KL, KJ and KF
    // whenever fac_fimm is filled.
    if (inst({"KA"}) && text(l, "fac_cpt") == QLatin1String("P"))
        first = text(l, "fac_fimm");
    else if (inst({"KL", "KJ", "KF"}) && filled(l, "fac_fimm"))
        first = text(l, "fac_fimm");
    frame_.text(100, first);
    frame_.text(1200, text(l, "fac_li1"));
    if (!isNull(l, "fac_dpr")) frame_.text(8000, text(l, "fac_dpr"));
    frame_.cell(10700, formatted(l, "fac_qte", "##0"));
    if (priced()) priceColumns();
    frame_.textAt(100, y1 + 200, text(l, "fac_ref"));
    frame_.textAt(1200, y1 + 200, text(l, "fac_li2"));
    frame_.y = y1 + 400;
    frame_.text(1200, identificationText(QStringLiteral("Lot : ")));
    if (filled(l, "fac_nho")) {
        frame_.y += 200;
        frame_.text(1200, QStringLiteral("Homologation : ") + text(l, "fac_nho"));
    }
    if (filled(l, "fac_ste")) {
        frame_.y += 200;
        frame_.text(1200, QStringLiteral("N° Stérilisation : ") + text(l, "fac_ste"));
    }
    const QString date = QStringLiteral("Date Prélèvement : ") + text(l, "fac_pvt");
    // Worked: without homologation or sterilisation the date row lands at y1+600. That is below
    // the first symbol (y1 to y1+300) and clear of the second (from y1+900), so the date stays in
    // place.
    const bool dateUnder = filled(l, "fac_pvt") && underSymbol(y1, l, frame_.y + 200, date);
    if (filled(l, "fac_pvt") && !dateUnder) {
        frame_.y += 200;
        frame_.text(kCodeTextX, date);
    }
    frame_.carried += asPrinted(amount(l, "fac_ht"));
    double reached = frame_.y;
    // Unlike articleLine, a unit line draws its code whatever the quantity.
    if (filled(l, "fac_tip")) reached = std::max(reached, barcodeColumn(y1, text(l, "fac_tip")));
    if (dateUnder) reached = underColumn(reached, date);
    frame_.y = reached;
}

// A text of the code column on a row a symbol covers would not be read: it goes on the row
// under the column instead.
bool BarcodeLayout::underSymbol(double y1, const db::Record& line, double y,
                                const QString& codeText) {
    // A text that ends at or left of kSymbolX (at most 1000 twips wide at 4800) never collides.
    // Otherwise symbol i covers y1+900*i to 300 below, and the row from y to y+200 collides if it
    // overlaps any of them.
    if (kCodeTextX + printer().textWidth(codeText) <= kSymbolX) return false;
    const qsizetype symbols = lppSegments(text(line, "fac_tip").trimmed()).size();
    for (qsizetype i = 0; i < symbols; ++i) {
        const double top = y1 + i * kSymbolPitch;
        if (y + kRowHeight > top && y < top + kSymbolHeight) return true;
    }
    return false;
}

// The returned row is where the caller leaves frame_.y.
double BarcodeLayout::underColumn(double columnEnd, const QString& codeText) {
    printer().setFontSize(8);  // the labels left it at 7
    frame_.textAt(kCodeTextX, columnEnd + kRowHeight, codeText);
    return columnEnd + kRowHeight;
}

// Each symbol is drawn at frame_.y, then coupe_libelle moves y 700 lower under its label, and the
// next symbol starts 200 further down. Symbols therefore sit at y1, y1+900 and y1+1800. The
// returned Y is the last label's second row. A code that is not all digits prints one text and
// returns y1 unchanged.
double BarcodeLayout::barcodeColumn(double y1, const QString& storedCode) {
    const QStringList segments = lppSegments(storedCode.trimmed());
    if (segments.isEmpty()) {
        frame_.textAt(kCodeTextX, y1, QStringLiteral("Code TIPS : ") + storedCode);
        return y1;
    }
    frame_.y = y1;
    for (int i = 0; i < segments.size(); ++i) {
        if (i > 0) frame_.y += kRowHeight;
        printer().drawBarcode128(segments[i], kSymbolX, frame_.y);
        // A code with no label in the source gets empty label rows, which still take their height.
        coupe_libelle(source_.lppLabel(segments[i]).value_or(QString()));
    }
    return frame_.y;
}

// This leaves the printer at size 7 in the narrow font. Callers that print afterwards set size 8
// again, as underColumn does.
void BarcodeLayout::coupe_libelle(const QString& label) {
    print::Printer& p = printer();
    p.setFontSize(7);
    p.setFontName(QStringLiteral("Arial Narrow"));
    frame_.y += 500;
    // Centred under the symbol by the window's measure of the text.
    const auto centred = [&](const QString& t) {
        // Worked: a label 1200 twips wide starts at (4350 - 1200) / 3 + 4700 = 5750.
        frame_.text((4350 - windowTextWidth(t)) / 3 + 4700, t);
    };
    // y still moves on by 200 when the second part is empty, so every label takes two rows.
    const text::LabelLines lines = text::cutLabel(label);
    centred(lines.first);
    frame_.y += 200;
    if (!lines.second.isEmpty()) centred(lines.second);
}

// ---- foot ----

void BarcodeLayout::footerPicture() {
    const QImage& picture = env_.pictures.footer;
    if (picture.isNull()) return;
    if (inst({"KB"}))
        pictureAt(picture, 1500, 14200, 1.3);
    else if (inst({"KJ"}))
        pictureAt(picture, 0, 14200);
    else if (inst({"KA"}) && env_.state.cod_acc == QLatin1String("KR"))
        pictureAt(picture, 500, 15100);
    else if (inst({"KA"}))
        pictureAt(picture, 2000, 15100, 2);
}

// This ends the last page itself, drawing the rules and the foot without newPage. For valued
// copies it then draws the VAT table from tableBottom down and writes the totals back to the
// header.
void BarcodeLayout::totalsBlock() {
    print::Printer& p = printer();
    const db::Record& h = header();
    frame_.y += 200;
    p.line(0, frame_.y, 11200, frame_.y, Qt::black);
    const double top = tableBottom();
    const auto pageFoot = [&] {
        pageNumberAndCarried(pageLineY(), false, h);
        footerText(100, footerY());
    };

    // An unvalued copy gets no totals, only the shipping line and the foot.
    if (valued() == kNotValued) {
        frame_.y += 200;
        const QString shipping = shippingText(h);
        // The shipping line stays above the page number; else it goes to the next page.
        if (!shipping.isEmpty() && frame_.y + 650 > pageLineY() - 200) pageHeader();
        frame_.y += 450;
        if (!shipping.isEmpty()) frame_.text(1200, shipping);
        drawColumnRules();
        pageFoot();
        documentEnd();
        return;
    }

    const Totals t = documentTotals();
    // Each nonzero header rate counts as one line, so the result is 0, 1 or 2.
    const int discountLines = (amount(h, "fac_rem") != 0) + (amount(h, "fac_esc") != 0);
    // The discount lines stay above the VAT table; else they go to the next page.
    if (discountLines > 0 && frame_.y + 200 * discountLines + 200 > top) pageHeader();
    printDiscountLines(t, false);
    drawColumnRules();
    pageFoot();

    // The VAT table spans from tableBottom to 1200 below, 9000 twips wide, with its headings rule
    // at +300.
    drawnTotalsFrame(top, top + 300, 9000, top + 1200, kVatTableRules, Qt::black);
    TotalsBoxSpec box;
    box.headingsY = top + 100;
    box.rateHeadingX = 1200;
    box.netHeadingX = 7700;
    box.blankHeading = false;
    box.baseY = top + 200;
    // Under the headings' rule, not on it.
    box.exoY = box.baseY + 150;
    box.advanceY = box.baseY + 350;
    box.netY = box.baseY + 550;
    // The euro equivalent goes 850 below the top, one row under the net to pay.
    box.euroY = top + 850;
    box.linesY = top + 1200;
    box.shippingY = top + 1500;
    totalsBoxHeadings(box);
    printTotalsBoxContent(box, t);
    // storeTotals writes the computed totals into the document's header record through the source.
    storeTotals(t);
    documentEnd();
}

}  // namespace borvex::printing
