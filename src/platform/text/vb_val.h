#pragma once
// Reading numbers from texts.

#include <QString>
#include <optional>

namespace borvex::text {

// The run time's Val: blanks, tabs and line feeds are ignored wherever they stand, an optional
// sign, digits with "." as the only decimal point and an optional exponent ("1e3"); reading stops
// at the first character that cannot continue the number. A text without a number gives 0:
// val("  12.5 kg") = 12.5, val("1 234.5") = 1234.5, val("12,5") = 12, val("abc") = 0.
double val(const QString& text);

// A number typed by the user: blanks around it, an optional sign, digits that may be grouped by
// blanks ("1 234,50"), one decimal separator "," or ".". Anything else gives nullopt, the empty
// text included.
std::optional<double> parseNumber(const QString& text);

}  // namespace borvex::text
