// The blocks the layouts share: letterhead rows, page ends, the recap group, table closings.
#include "platform/text/format_patterns.h"
#include "printing/document_printer.h"
#include "shell/app_state.h"

namespace borvex::printing {

// Places a totals box relative to its top. The headings sit at +300, the base rule and the first
// rate row at +500, and the bottom rule at +1350, with marks down to +1200 and the payment line at
// +1500. The exo amount shares the base row, while the advance and the net come 200 and 400 lower.
// BarcodeLayout fills its own spec instead.
TotalsBoxSpec TotalsBoxSpec::at(double top) {
    TotalsBoxSpec b;
    b.top = top;
    b.headingsY = top + 300;
    b.baseY = top + 500;
    b.bottomY = top + 1350;
    b.marksUntil = top + 1200;
    b.exoY = b.baseY;
    b.advanceY = b.baseY + 200;
    b.netY = b.baseY + 400;
    b.linesY = top + 1500;
    return b;
}

// ---- letterhead ----

void DocumentPrinter::pictureAt(const QImage& picture, double x, double y, double shrink) {
    if (picture.isNull()) return;
    const QSizeF size = print::Printer::pictureSizeTwips(picture);
    printer_.paintPicture(picture, x, y, size.width() / shrink, size.height() / shrink);
}

// The bold 12-point narrow font stays set after return. Lines start at 6500 with 250 between them,
// and y is left on the last one.
void DocumentPrinter::addressLines(double top, const QStringList& lines) {
    printer_.setFontName(QStringLiteral("Arial Narrow"));
    printer_.setFontSize(12);
    printer_.setFontBold(true);
    frame_.y = top;
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0) frame_.y += 250;
        frame_.text(6500, lines[i]);
    }
}

// There are always six entries, the name and then fac_l1 to fac_l5, empty ones included.
QStringList DocumentPrinter::headerAddress() const {
    QStringList lines{text(header(), "fac_nom")};
    for (int n = 1; n <= 5; ++n) lines << text(header(), QStringLiteral("fac_l%1").arg(n));
    return lines;
}

// Worked with the label "Commande : ", reference A12 and order date D: the result is "Commande :
// A12 du D". With no reference and labelAlways false it is " du D". With neither, and labelAlways
// false, it is empty. A date equal to kEmptyOrderDate counts as absent.
QString DocumentPrinter::orderText(const QString& label, bool labelAlways) const {
    const db::Record& h = header();
    QString order = labelAlways ? label : QString();
    if (filled(h, "fac_refc")) order = label + text(h, "fac_refc");
    if (filled(h, "fac_datc") && text(h, "fac_datc") != kEmptyOrderDate)
        order += QStringLiteral(" du ") + text(h, "fac_datc");
    return order;
}

void DocumentPrinter::orderRow(double x, const QString& label, bool labelAlways) {
    printer_.setFontSize(9);
    printer_.setFontBold(false);
    frame_.y += 250;
    frame_.text(x, orderText(label, labelAlways));
}

// The % heading is present only when discount is true. inCells puts the price, quantity and VAT
// headings through frame_.cell instead of frame_.text.
QVector<Heading> DocumentPrinter::discountTableHeadings(bool discount, bool inCells, double vatX) {
    QVector<Heading> headings{{100, QStringLiteral("Immat/Référ.")},
                              {2000, QStringLiteral("Désignation")},
                              {6000, QStringLiteral("Identification")},
                              {8000, QStringLiteral("Pérempt")},
                              {8800, QStringLiteral("P.unit.")}};
    if (discount) headings.push_back({9600, QStringLiteral("%"), inCells});
    headings += {{10100, QStringLiteral("Prix HT"), inCells},
                 {10650, QStringLiteral("Qté"), inCells},
                 {vatX, QStringLiteral("T"), inCells}};
    return headings;
}

void DocumentPrinter::headingTexts(const QVector<Heading>& headings) {
    for (const Heading& h : headings) {
        if (h.inCell)
            frame_.cell(h.x, h.text);
        else
            frame_.text(h.x, h.text);
    }
}

// Worked from a start Y0: the rules fall at Y0+200 and Y0+700, and the headings at Y0+500.
// headingMarks then marks Y0+350, Y0+500 and Y0+650, and y ends at Y0+800. The rules are drawn at
// size 8 and the headings at 9.
void DocumentPrinter::columnHeadingRow(const QVector<Heading>& headings) {
    printer_.setFontSize(8);
    frame_.y += 200;
    frame_.underscores(0, frame_.y, kItemRuleLength);
    printer_.setFontSize(9);
    frame_.y += 300;
    headingTexts(headings);
    printer_.setFontSize(8);
    frame_.y += 200;
    frame_.underscores(0, frame_.y, kItemRuleLength);
    printer_.setFontSize(9);
    frame_.y -= 350;
    headingMarks();  // the table starts 100 below the last row of marks
}

// ---- page ends ----

void DocumentPrinter::pageNumberAndCarried(double y, bool carried, const db::Record& currencyRow) {
    frame_.textAt(10000, y, QStringLiteral("Page : ") + QString::number(frame_.page));
    if (carried)
        frame_.textAt(9500, y + 600,
                      QStringLiteral("Report : ") + text::format(frame_.carried, "######0.00") +
                          QLatin1Char(' ') + text(currencyRow, "fac_mon"));
}

// Two mark rows carry the column marks down to the closing rule 200 below y. The page number goes
// at +400, and y is left 1000 below the start.
void DocumentPrinter::closeRuledPage(bool carried, const db::Record& currencyRow) {
    const double start = frame_.y;
    frame_.markRow(start - 100);
    frame_.markRow(start);
    printer_.setFontSize(8);
    frame_.underscores(0, start + 200, kItemRuleLength);
    printer_.setFontSize(9);
    pageNumberAndCarried(start + 400, carried, currencyRow);
    frame_.y = start + 1000;
}

// Columns are filled with marks down to fillLimit, and the closing rule goes ruleGap lower.
void DocumentPrinter::closeRuledTable(double fillLimit, double ruleGap) {
    frame_.fillColumns(fillLimit);
    frame_.y += ruleGap;
    frame_.underscores(0, frame_.y, kItemRuleLength);
    frame_.ruleMarks();
    frame_.y += 200;
    pageNumber();
}

// ---- lines ----

void DocumentPrinter::identificationCells() {
    const db::Record& l = line();
    const QString type = text(l, "fac_typ");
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
}

// numberedLot is used only for type N. The KA "Imm" suffix is added to lots but never to type G,
// which returns first.
QString DocumentPrinter::identificationText(const QString& numberedLot) const {
    const db::Record& l = line();
    const QString type = text(l, "fac_typ");
    if (type == QLatin1String("G"))
        return QStringLiteral("Donneur ") + text(l, "fac_id1") + QStringLiteral(" Tissu ") +
               text(l, "fac_id2");
    QString lot;
    if (type == QLatin1String("N")) {
        lot = numberedLot + text(l, "fac_id1") + text(l, "fac_id2");
    } else {
        lot = QStringLiteral("Lot : ") + text(l, "fac_id1");
        if (filled(l, "fac_id2")) lot += QStringLiteral(" -- Pièce : ") + text(l, "fac_id2");
    }
    if (inst({"KA"}) && filled(l, "fac_fref"))
        lot += QStringLiteral(" -- Imm : ") + text(l, "fac_fref");
    return lot;
}

// true means the line went into the pending recap group rather than being printed on its own.
bool DocumentPrinter::unitInRecap() {
    if (!recapMode()) return false;
    recapUnit();
    return true;
}

void DocumentPrinter::unitFirstRow(const QString& number) {
    frame_.newRow();
    frame_.text(100, number);
    frame_.text(1200, text(line(), "fac_li1"));
}

// The line's amount is added to the carried total before its rows, and closeItem then draws the
// item's closing rule.
void DocumentPrinter::unitLineEnd(bool thirdLabel, bool hideNotSubject) {
    frame_.carried += asPrinted(amount(line(), "fac_ht"));
    unitRows(thirdLabel, hideNotSubject);
    closeItem();
}

void DocumentPrinter::thirdLabelRow() {
    // The third label prints only for the KR user folder and when fac_li3 is filled.
    if (!userFolderKR() || !filled(line(), "fac_li3")) return;
    frame_.newRow();
    frame_.text(1200, text(line(), "fac_li3"));
}

// Prints the group recapUnit built up. The quantity is the group's summed fac_qte, and recapAmount
// goes into the carried total.
void DocumentPrinter::printRecapGroup() {
    frame_.newRow();
    printer_.setFontSize(8);
    frame_.text(100, recap_.ref);
    frame_.text(1200, recap_.li1);
    if (spec_.recapLotShown)
        frame_.text(4800, QStringLiteral("Lot N° : ") + recap_.id1 + recap_.id2);
    frame_.cell(spec_.recapQuantityX, text::format(recap_.qte, "###0"));
    if (priced()) recapPrices();
    frame_.carried += asPrinted(recapAmount());
    if (!recap_.li2.isEmpty()) {
        frame_.newRow();
        frame_.text(1200, recap_.li2);
    }
    closeItem();
}

// ---- totals ----

void DocumentPrinter::drawnTotalsFrame(double top, double headingsRuleY, double right,
                                       double bottom, const RuleColumns& rules,
                                       const QColor& colour) {
    // The box runs from x 0 to `right`. Each rule in `rules` spans its full height, and the
    // headings rule spans its full width.
    printer_.box(0, top, right, bottom, colour, false);
    printer_.line(0, headingsRuleY, right, headingsRuleY, colour);
    for (const double x : rules) printer_.line(x, top, x, bottom, colour);
}

}  // namespace borvex::printing
