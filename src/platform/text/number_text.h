#pragma once
// Reading numbers from texts.

#include <QString>
#include <optional>

namespace borvex::text {

// The lenient reading of a number: blanks, tabs and line feeds are ignored wherever they stand, an
// optional sign, digits with "." as the only decimal point and an optional exponent ("1e3");
// reading stops at the first character that cannot continue the number. A text without a number
// gives 0: val("  12.5 kg") = 12.5, val("1 234.5") = 1234.5, val("12,5") = 12, val("abc") = 0. A
// number beyond what a double holds ("1e309") gives 0 too, never an infinity.
double val(const QString& text);

// The largest magnitudes the system takes. Amounts (prices, totals, discounts, rates): a double
// keeps 15 significant digits (decimal_text.h), so cents stay exact up to 10^13; 10^12 leaves a
// digit for the totals of many lines. Quantities (articles, boxes, units in stock) never come
// near a billion, and 10^9 keeps a quantity times a price of a thousand within the amounts.
// Beyond them a typed number is a slip of the keyboard ("1e308"), and an infinity or a NaN is
// never a number: SQLite stores a NaN as Null and cent rounding turns an infinity into 0.
inline constexpr double kAmountLimit = 1e12;
inline constexpr double kQuantityLimit = 1e9;
// Finite and below the limit in magnitude.
bool isAmount(double value);
bool isQuantity(double value);

// A number typed by the user: blanks around it, an optional sign, digits that may be grouped by
// blanks ("1 234,50"), one decimal separator "," or ".". Anything else gives nullopt, the empty
// text included, and so does a number that is not an amount (isAmount).
std::optional<double> parseNumber(const QString& text);

}  // namespace borvex::text
