#pragma once
// Exact decimal rounding of doubles.
//
// A double such as 1.005 or 0.1 + 0.2 is not the decimal number the user typed or expects. We
// first take its 15 significant decimal digits (the precision a double always holds, and the
// digits a number shows) and then round or cut on those decimal digits, so
// that 1.005 rounds to 1.01, 2.5 to 3 and 0.29 cut to the cent stays 0.29. Values beyond 15
// integer digits lose their last digits, which no amount, quantity or code of this system has.

#include <QString>

namespace borvex::text {

enum class Rounding {
    HalfAwayFromZero,  // 2.5 -> 3, -2.5 -> -3
    Floor,             // towards minus infinity: -1.831 -> -1.84
    TowardZero,        // -1.839 -> -1.83
};

// A number brought to a fixed count of decimals, kept as digits.
struct DecimalDigits {
    bool negative = false;   // false when the result is zero (never "-0.00")
    QString integerDigits;   // without leading zeros; empty when the integer part is 0
    QString fractionDigits;  // exactly `decimals` digits
};

DecimalDigits toDecimalDigits(double value, int decimals, Rounding rounding);

// "-1234.50": "." as decimal point, at least one integer digit, no grouping. Useful for files
// that must not depend on the workstation's settings.
QString toPlainDecimal(double value, int decimals, Rounding rounding = Rounding::HalfAwayFromZero);

// The double nearest to the rounded decimal value.
double roundTo(double value, int decimals, Rounding rounding = Rounding::HalfAwayFromZero);

}  // namespace borvex::text
