#include "accounting/cents.h"

#include <gtest/gtest.h>

#include "accounting/export_formats.h"
#include "platform/text/codes.h"
#include "platform/text/decimal_text.h"

namespace borvex::accounting {
namespace {

// The shortcut for amounts at the cent must give what the decimal-text rounding gives, ties and
// float noise included.
TEST(Cents, SameAsTheDecimalTextRounding) {
    const double amounts[] = {0,      -0.0000001, 0.1 + 0.2, 1.005,  2.675,    0.125,
                              -0.005, -0.5,       33.333,    -12.34, 99999.99, 1e11 + 0.01,
                              5e12,   1234.5651,  -0.045,    120,    1e-9,     -1e-9};
    for (double a : amounts) {
        EXPECT_EQ(roundCents(a), text::roundCents(a)) << a;
        const text::DecimalDigits d = text::toDecimalDigits(a, 2, text::Rounding::HalfAwayFromZero);
        const QString expected = (d.negative ? QStringLiteral("-") : QString()) +
                                 d.integerDigits.rightJustified(10, u'0') + u'.' + d.fractionDigits;
        EXPECT_EQ(paddedAmount(a, 10), expected) << a;
    }
}

}  // namespace
}  // namespace borvex::accounting
