#pragma once
// Amounts at the cent, as the decimal-text rounding gives them, without its text for the
// amounts already within a millionth of a cent (nearly all): a transfer rounds every entry.

#include <QString>
#include <cmath>
#include <optional>

namespace borvex::accounting {

// The whole number of hundredths of `amount` when it lies within a millionth of one.
inline std::optional<qint64> exactHundredths(double amount) {
    if (!(std::abs(amount) < 1e12)) return std::nullopt;
    const double hundredths = amount * 100;
    const double nearest = std::round(hundredths);
    if (std::abs(hundredths - nearest) >= 1e-6) return std::nullopt;
    return static_cast<qint64>(nearest);
}

// text::roundCents(), the same value.
double roundCents(double amount);

}  // namespace borvex::accounting
