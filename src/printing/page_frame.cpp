#include "printing/page_frame.h"

#include <algorithm>
#include <cmath>

namespace borvex::printing {

namespace {
const QString kMark = QStringLiteral("|");
// Clear space kept between a text and a rule: a mark's ink stands about 20 twips right of its X.
constexpr double kLeftClear = 40;
constexpr double kRightClear = 15;
}  // namespace

double PageFrame::cellX(double x, const QString& t) const {
    const RuleColumns& rules = cellRules_.isEmpty() ? columns_ : cellRules_;
    if (rules.isEmpty()) return x;
    const double width = printer_.textWidth(t);
    const double first = *std::min_element(rules.begin(), rules.end());
    const double last = *std::max_element(rules.begin(), rules.end());
    // A text of the table stays inside it (one placed past its last rule comes back in).
    const bool inside = x >= first;
    auto fits = [&](double at) {
        if (inside && (at < first + kLeftClear || at + width > last - kRightClear)) return false;
        for (const double r : rules)
            if (r + kLeftClear > at && r - kRightClear < at + width) return false;
        return true;
    };
    if (fits(x)) return x;
    // Candidates: against the left or the right rule of each cell.
    double best = x;
    double bestMove = -1;
    for (const double r : rules)
        for (const double at : {r + kLeftClear, r - kRightClear - width}) {
            if (at < 0 || !fits(at)) continue;
            const double move = std::abs(at - x);
            if (bestMove < 0 || move < bestMove) {
                best = at;
                bestMove = move;
            }
        }
    return best;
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
    y -= 100;
    while (y < limit) {
        markRow(y);
        y += 100;
    }
}

}  // namespace borvex::printing
