// T_docedt5 and T_docedt6: the layouts of non-tracked documents.
#include "printing/nontracked_layouts.h"

#include <algorithm>

#include "platform/os/settings.h"
#include "platform/text/format_patterns.h"
#include "shell/app_state.h"

namespace borvex::printing {

namespace {

// heads() sets this colour after printing the head texts, so the frame drawn next is in this
// colour.
const QColor kDarkBlue(0, 0, 128);
constexpr int kFramePen = 3;
// Fixed positions of the drawn table. columnHeadings moves all of them except kTableBottom down by
// the same shift.
constexpr double kTableTop = 5500;
constexpr double kTableBottom = 13000;
constexpr double kHeadsY = 5600;
constexpr double kHeadsRule = 5900;
constexpr double kFirstLineY = 6000;
constexpr double kFootY = 13200;
constexpr double kOrderLineClear = 200;  // a row of size 9: from the order line's top to the frame
// The totals frame spans kBoxTop to at least kBoxBottom. totalsBlock lowers the bottom when the
// box has more rows.
constexpr double kBoxTop = 13300;
constexpr double kBoxBottom = 14550;

// Digits of `number` in groups of the sizes given, a blank between groups; what is left over
// follows the last group.
QString grouped(const QString& number, std::initializer_list<int> sizes) {
    QString digits;
    for (const QChar c : number)
        if (c.isDigit()) digits += c;
    QStringList parts;
    int at = 0;
    // Non-digits are dropped before grouping. Fourteen digits with {3, 3, 3, 5} give groups of 3,
    // 3, 3 and 5, and four digits with five 2s give just two groups.
    for (const int n : sizes) {
        if (at >= digits.size()) break;
        parts << digits.mid(at, n);
        at += n;
    }
    // Leftover digits join the last group: eleven digits with five 2s end in a group of three. A
    // number without digits gives an empty string, because no group is formed and parts.last() is
    // never reached.
    if (at < digits.size()) parts.last() += digits.mid(at);
    return parts.join(QLatin1Char(' '));
}

// Drops empty parts, so a missing value leaves no doubled or trailing separator.
QString joined(const QStringList& parts, const QString& separator) {
    QStringList filled;
    for (const QString& p : parts)
        if (!p.isEmpty()) filled << p;
    return filled.join(separator);
}

}  // namespace

// The second line's labels print even when their values are empty; only the first line drops
// missing parts.
QStringList issuerLines(const os::Settings& settings) {
    const QString dash = QStringLiteral(" - ");
    return {
        joined({settings.issuerName(), settings.issuerAddress(), settings.issuerTown()}, dash),
        QStringLiteral("Tel : ") + grouped(settings.issuerPhone(), {2, 2, 2, 2, 2}) +
            QStringLiteral(" - Fax : ") + grouped(settings.issuerFax(), {2, 2, 2, 2, 2}) +
            QStringLiteral(" - SIRET : ") + grouped(settings.issuerSiret(), {3, 3, 3, 5}),
    };
}

// Six entries in the same order as factoringClauseLines. Here the phone label is always present,
// and the name and address are joined by a blank.
QStringList nonTrackedFactoringLines(const os::Settings& settings) {
    const QString name = settings.factorName();
    return {
        QStringLiteral("Pour être libératoire, le règlement de cette facture doit être effectué "
                       "directement à"),
        joined({name, settings.factorAddress()}, QStringLiteral(" ")),
        QStringLiteral("Tél : ") + settings.factorPhone(),
        QStringLiteral("qui a acquis notre créance par voie de subrogation dans le cadre d'un "
                       "contrat"),
        QStringLiteral("d'affacturage. ") + name +
            QStringLiteral(" devra être avisée de toute réclamation."),
        settings.factorBank(),
    };
}

// ---- T_docedt5 ----

Layout5::Layout5(DocumentSource& source, print::Printer& printer, PrintEnvironment& env)
    : Layout2(source, printer, env, layoutSpec()) {}

// Unlike Layout2's spec, it ignores the application state and chooses no column set; frameRules
// sets the cell rules when the frame is drawn.
LayoutSpec Layout5::layoutSpec() {
    LayoutSpec s;
    s.designationLimit = kTableBottom;
    s.surgeonInNoteHeader = true;
    s.patientLabelByUserFolder = true;
    s.drawnFrame = true;
    s.tableRight = 11100;
    s.sumBlockLines = true;
    s.unitQuantityX = 10700;
    s.recapQuantityX = 10800;
    return s;
}

TotalsBoxSpec Layout5::totalsBox() {
    return TotalsBoxSpec::at(13200);
}

void Layout5::closePage() {
    // The page number and carried total go at kFootY. The flag is true only for a delivery note
    // whose valued option is not kNotValued.
    pageNumberAndCarried(kFootY, isType({"LIV"}) && valued() != kNotValued, currentNote());
    footerText();
    footerPicture();
    printer().newPage();
}

void Layout5::heads() {
    frame_.text(100, QStringLiteral("Référence"));
    frame_.text(2000, QStringLiteral("Désignation"));
    frame_.text(6000, QStringLiteral("Identification"));
    frame_.text(8000, QStringLiteral("Quantité"));
    frame_.text(8650, QStringLiteral("Prix Unit."));
    frame_.text(9350, QStringLiteral("Prix TTC"));
    frame_.text(10050, QStringLiteral("Prix HT"));
    frame_.text(10750, QStringLiteral("TVA"));
    // Only KA switches to dark blue, after the heads, so its frame and rules come out in that
    // colour.
    if (inst({"KA"})) printer().setForeColor(kDarkBlue);
}

void Layout5::frameRules() {
    const RuleColumns rules{1100, 4700, 7900, 8600, 9300, 10000, 10700};
    // Each rule runs from tableTop_, which columnHeadings sets first, down to the fixed bottom.
    for (const double x : rules) printer().line(x, tableTop_, x, kTableBottom);
    // The cell rules add X 0 and the table's right edge, so the first and last cells are bounded
    // too.
    frame_.setCellRules(RuleColumns{0} + rules + RuleColumns{spec_.tableRight});
}

void Layout5::columnHeadings() {
    print::Printer& p = printer();
    // The order line stands at the position: the frame starts clear of it.
    const double shift = std::max(0.0, frame_.y + kOrderLineClear - kTableTop);
    tableTop_ = kTableTop + shift;
    p.setFontSize(8);
    p.setFontBold(false);
    frame_.y = kHeadsY + shift;
    heads();
    p.setDrawWidth(kFramePen);
    // The frame is drawn with pen width 3; the heads were already printed at the shifted Y.
    p.box(0, tableTop_, spec_.tableRight, kTableBottom);
    p.line(0, kHeadsRule + shift, spec_.tableRight, kHeadsRule + shift);
    frameRules();
    frame_.y = kFirstLineY + shift;
}

void Layout5::noteSubHeader(const db::Record& note) {
    const QStringList texts = noteHeaderTexts(note);
    frame_.y += 150;
    // texts must not be empty, since the first entry is printed without a check. Later empty
    // entries are skipped and take no space.
    frame_.text(100, texts[0]);
    frame_.y += 50;
    for (int i = 1; i < texts.size(); ++i) {
        if (texts[i].isEmpty()) continue;
        frame_.y += 200;
        frame_.text(100, texts[i]);
        frame_.y += 50;
    }
    noteSubHeaderEnd();
}

void Layout5::noteSubHeaderEnd() {
    frame_.y += 250;
}

void Layout5::articleLine() {
    openItem();
    const db::Record& l = line();
    articleFirstRow(8100, kaKr());
    if (priced()) {
        // TTC goes at 9600 under "Prix TTC" and HT at 10300 under "Prix HT". The VAT code is plain
        // text, at 11200 for KA/KR.
        frame_.cell(8800, formatted(l, "fac_px", "####0.00"));
        frame_.cell(10300, formatted(l, "fac_ht", "####0.00"));
        frame_.text(vatX(10900), text(l, "fac_tva"));
        frame_.cell(9600, formatted(l, "fac_ttc", "####0.00"));
    }
    // Summed even when prices are hidden, as in Layout2.
    frame_.carried += asPrinted(amount(l, "fac_ht"));
    articleSecondRow();
    thirdLabelRow();
    discountRow();
    closeItem();
}

void Layout5::discountRow() {
    const db::Record& l = line();
    // No row is printed for an unpriced document, a zero quantity or a zero rate.
    if (!priced() || amount(l, "fac_qte") == 0 || amount(l, "fac_remx") == 0) return;
    frame_.y += 200;
    frame_.text(4800, QStringLiteral("Remise : ") + text::format(amount(l, "fac_remx"), "#0.00") +
                          QStringLiteral(" %"));
}

// Price columns of a unit line and of a recap line.
void Layout5::unitPrices(double px, double remx, double ht, const QString& tva,
                         const QString& ttc) {
    if (!priced()) return;
    frame_.cell(8800, text::format(px, "####0.00"));
    // The rate cell prints only when the rate is non-zero; a recap passes its own rate.
    if (remx != 0) frame_.cell(9450, text::format(remx, "#0.00"));
    frame_.cell(10100, text::format(ht, "####0.00"));
    frame_.text(vatX(11000), tva);
    if (inst({"KL"})) {
        // KL's TTC, already text here, prints at size 6 at the table's right edge, and the size
        // returns to 8.
        printer().setFontSize(6);
        frame_.cell(11100, ttc);
        printer().setFontSize(8);
    }
}

void Layout5::linePriceColumns() {
    const db::Record& l = line();
    unitPrices(amount(l, "fac_px"), amount(l, "fac_remx"), amount(l, "fac_ht"), text(l, "fac_tva"),
               text(l, "fac_ttc"));
}

void Layout5::recapPrices() {
    // The recap TTC is turned into text with QString::number, not with the "####0.00" pattern.
    unitPrices(recap_.px, recap_.remx, recap_.ht, recap_.tva, QString::number(recap_.ttc));
}

// ---- totals ----

void Layout5::issuerFoot() {
    if (!inst({"KE"})) return;
    print::Printer& p = printer();
    p.setFontBold(true);
    p.setFontSize(12);
    // The second line's X comes from issuerSecondLineX: 3000 here and 2800 in Layout6. value()
    // yields blanks when issuerLines is short.
    frame_.textAt(3000, 15500, env_.issuerLines.value(0));
    frame_.textAt(issuerSecondLineX(), 15800, env_.issuerLines.value(1));
    p.setFontBold(false);
    p.setFontSize(8);
}

void Layout5::totalsBlock() {
    issuerFoot();
    // Goes up one row, then down in steps of 100 until the position reaches at least 12300, then
    // adds last. From y 11050, 10950 becomes 12350, and with last 500 it ends at 12850. That is
    // under 12900, so the box stays on this page.
    const auto footPosition = [this](double last) {
        frame_.y -= 100;
        while (frame_.y < 12300) frame_.y += 100;
        frame_.y += last;
    };
    if (unpriced()) {
        footPosition(400);
        const QString shipping = shippingText(header());
        // For an unpriced document, the shipping line goes 450 below that position, followed by
        // the page foot. There is no box and no stored totals.
        frame_.y += 450;
        if (!shipping.isEmpty()) frame_.text(1200, shipping);
        pageNumberAndCarried(kFootY, false, header());
        footerText();
        documentEnd();
        return;
    }
    const Totals t = totalsUnderLines();
    footPosition(500);
    // The foot is printed on the current page before the room check below, so a new page for the
    // box comes after this foot.
    pageNumberAndCarried(kFootY, false, header());
    footerText();
    // No room left for the box: it goes at the foot of a new page.
    if (frame_.y > 12900) pageHeader();

    TotalsBoxSpec box = totalsBox();
    // The frame closes under its last row (three VAT codes and carriage take four), the payment
    // and shipping lines under the frame.
    const double bottom = std::max(kBoxBottom, box.baseY + 200.0 * totalsRowCount(t) + 200);
    box.linesY = std::max(box.linesY, bottom + 100);
    drawnTotalsFrame(kBoxTop, 13700, 8700, bottom, {1000, 2000, 3200, 4500, 5800, 7400},
                     printer().foreColor());
    totalsBoxHeadings(box);
    printTotalsBoxContent(box, t);
    storeTotals(t);
    documentEnd();
}

// ---- T_docedt6 ----

Layout6::Layout6(DocumentSource& source, print::Printer& printer, PrintEnvironment& env)
    : Layout5(source, printer, env) {}

// hasLineDiscount sets the flag for each document that has lines, and heads() reads it on every
// page.
void Layout6::documentLoaded(const PrintDocument& doc) {
    // A document without lines keeps the flag of the one before.
    if (!doc.lines.isEmpty()) discountFlag_ = hasLineDiscount(doc);
}

void Layout6::heads() {
    // The discount head shows only when the flag holds and prices are printed.
    headingTexts(discountTableHeadings(discountFlag_ && priced(), false, vatX(11000)));
    printer().setForeColor(kDarkBlue);
}

void Layout6::articleLine() {
    openItem();
    const db::Record& l = line();
    articleFirstRow(10650, kaKr());
    if (priced()) {
        frame_.cell(8800, formatted(l, "fac_px", "####0.00"));
        // Same condition as Layout5's discountRow, but the rate goes in its own cell at 9450
        // instead of on a row below.
        if (amount(l, "fac_qte") != 0 && amount(l, "fac_remx") != 0)
            frame_.cell(9450, formatted(l, "fac_remx", "#0.00"));
        frame_.cell(10100, formatted(l, "fac_ht", "####0.00"));
        frame_.cell(vatX(11000), text(l, "fac_tva"));
    }
    frame_.carried += asPrinted(amount(l, "fac_ht"));
    articleSecondRow();
    thirdLabelRow();
    closeItem();
}

void Layout6::frameRules() {
    // Eight rules, against seven in Layout5; the cell rules are built the same way.
    const RuleColumns rules{1100, 4700, 7900, 8600, 9400, 9900, 10600, 10900};
    for (const double x : rules) printer().line(x, tableTop_, x, kTableBottom);
    frame_.setCellRules(RuleColumns{0} + rules + RuleColumns{spec_.tableRight});
}

void Layout6::noteSubHeaderEnd() {
    frame_.y += 200;
    // A rule across the table 200 below the sub-header text, then 50 more before the next line.
    printer().line(0, frame_.y, spec_.tableRight, frame_.y);
    frame_.y += 50;
}

}  // namespace borvex::printing
