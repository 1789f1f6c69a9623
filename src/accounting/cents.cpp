#include "accounting/cents.h"

#include "platform/text/codes.h"

namespace borvex::accounting {

double roundCents(double amount) {
    if (const std::optional<qint64> n = exactHundredths(amount))
        return *n == 0 ? 0.0 : double(*n) / 100;  // the nearest double to n/100, as the text gives
    return text::roundCents(amount);
}

}  // namespace borvex::accounting
