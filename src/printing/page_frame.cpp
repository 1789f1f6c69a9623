/*
 * Draws the character rules of the line table on a Printer and places cell texts clear of vertical
 * rules. Most methods read or move the shared position y, so calls must follow the top-to-bottom
 * order of the page.
 */
#include "printing/page_frame.h"

#include "platform/print/rule_clearance.h"

namespace borvex::printing {

namespace {
const QString kMark = QStringLiteral("|");
}  // namespace

double PageFrame::cellX(double x, const QString& t) const {
    // An empty cell-rule list falls back to the mark columns, so ruled tables need no second list.
    return print::clearOfRules(x, printer_.textWidth(t),
                               cellRules_.isEmpty() ? columns_ : cellRules_);
}

void PageFrame::underscores(double x, double atY, int count) {
    printer_.printAt(x, atY, QString(count, QLatin1Char('_')));
}

void PageFrame::markRow(double atY) {
    markRow(atY, columns_);
}

void PageFrame::markRow(double atY, const RuleColumns& columns) {
    for (const double x : columns) printer_.printAt(x, atY, kMark);
}

void PageFrame::ruleMarks(const RuleColumns& columns) {
    if (drawn) return;
    // Example: from y = 1000 the marks go at 900 and 1000, and y ends at 1050.
    y -= 100;
    markRow(y, columns);
    y += 100;
    markRow(y, columns);
    y += 100;
    y -= 50;
}

void PageFrame::newRow() {
    y += 200;
    ruleMarks();
}

void PageFrame::fillColumns(double limit) {
    // This step happens even when the loop draws nothing, so y then ends 100 above where it
    // started.
    y -= 100;
    while (y < limit) {
        markRow(y);
        y += 100;
    }
}

}  // namespace borvex::printing
