#include "platform/print/rule_clearance.h"

#include <algorithm>
#include <cmath>

namespace borvex::print {

double clearOfRules(double x, double width, const QVector<double>& rules, RuleClearance clear) {
    if (rules.isEmpty()) return x;
    const double first = *std::min_element(rules.begin(), rules.end());
    const double last = *std::max_element(rules.begin(), rules.end());
    // A text of the table stays inside it (one placed past its last rule comes back in).
    const bool inside = x >= first;
    auto fits = [&](double at) {
        if (inside && (at < first + clear.left || at + width > last - clear.right)) return false;
        for (const double r : rules)
            if (r + clear.left > at && r - clear.right < at + width) return false;
        return true;
    };
    if (fits(x)) return x;
    // Candidates: against the left or the right rule of each cell.
    double best = x;
    double bestMove = -1;
    for (const double r : rules)
        for (const double at : {r + clear.left, r - clear.right - width}) {
            if (at < 0 || !fits(at)) continue;
            const double move = std::abs(at - x);
            if (bestMove < 0 || move < bestMove) {
                best = at;
                bestMove = move;
            }
        }
    return best;
}

}  // namespace borvex::print
