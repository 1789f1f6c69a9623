#pragma once
// Texts of a ruled table kept off its vertical rules: a figure drawn over a rule loses a sign or
// a digit to the reader.

#include <QVector>

namespace borvex::print {

// Clear space kept between a text's advance and a rule, twips, left and right of the rule's X.
struct RuleClearance {
    double left = 40;
    double right = 15;
};
// A "|" mark's ink stands about 20 twips right of its X: 15 left of it is clear enough.
inline constexpr RuleClearance kMarkClearance{40, 15};
// A drawn line's ink stands on its X.
inline constexpr RuleClearance kLineClearance{40, 40};

// Where a text `width` twips wide, wanted at `x`, stands clear of the vertical rules at `rules`
// (their X, in twips): at `x` when it crosses none, else moved the least that puts it between
// two rules. A text wanted inside the table (at or right of its first rule) stays inside it.
// `x` itself when no cell holds it.
double clearOfRules(double x, double width, const QVector<double>& rules,
                    RuleClearance clear = kMarkClearance);

}  // namespace borvex::print
