#pragma once
// Zero-padded codes and amounts to the cent.

#include <QString>

namespace borvex::text {

// A code in `width` digits, as Format(code, "000000") gives it: "12" -> "000012"; a wider number
// keeps its digits ("1234567" -> "1234567"); a text that is not a number comes back unchanged
// ("X01" -> "X01", "" -> "").
QString padCode(const QString& code, int width);
QString padCode(long long code, int width);

// To the cent, half away from zero: 0.125 -> 0.13, -0.125 -> -0.13, 1.005 -> 1.01.
double roundCents(double amount);

// Cut to the cent towards minus infinity, as Int(x * 100) / 100: 1.999 -> 1.99,
// -1.83315 -> -1.84; 0.29 stays 0.29 and 0.1 + 0.2 gives 0.3 (no binary slip).
double cutCents(double amount);

}  // namespace borvex::text
