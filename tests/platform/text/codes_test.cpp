#include "platform/text/codes.h"

#include <gtest/gtest.h>

#include "platform/text/cp1252.h"
#include "platform/text/decimal_text.h"

using namespace borvex::text;

namespace {

TEST(PadCode, ZeroPadsNumbersAndLeavesOtherTextAlone) {
    EXPECT_EQ(padCode(QStringLiteral("12"), 6), "000012");
    EXPECT_EQ(padCode(QStringLiteral("000012"), 6), "000012");
    EXPECT_EQ(padCode(QStringLiteral("1234567"), 6), "1234567");
    EXPECT_EQ(padCode(QStringLiteral("5"), 3), "005");
    EXPECT_EQ(padCode(QStringLiteral("X01"), 6), "X01");
    EXPECT_EQ(padCode(QString(), 6), "");
    EXPECT_EQ(padCode(42LL, 8), "00000042");
    EXPECT_EQ(padCode(123456789LL, 8), "123456789");
}

struct CentsCase {
    double value;
    double rounded;
    double cut;
};

class Cents : public ::testing::TestWithParam<CentsCase> {};

// Exact equality on purpose: the results must be the doubles nearest to the decimal cents.
TEST_P(Cents, RoundAndCutOnDecimalDigits) {
    const CentsCase& c = GetParam();
    EXPECT_EQ(roundCents(c.value), c.rounded) << c.value;
    EXPECT_EQ(cutCents(c.value), c.cut) << c.value;
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, Cents,
    ::testing::Values(
        CentsCase{0.125, 0.13, 0.12}, CentsCase{-0.125, -0.13, -0.13}, CentsCase{1.005, 1.01, 1.0},
        CentsCase{1.999, 2.0, 1.99}, CentsCase{0.29, 0.29, 0.29}, CentsCase{-0.29, -0.29, -0.29},
        CentsCase{0.1 + 0.2, 0.3, 0.3}, CentsCase{0.29 * 3, 0.87, 0.87},
        CentsCase{12.34 * 5.5 / 100, 0.68, 0.67}, CentsCase{-33.33 * 5.5 / 100, -1.83, -1.84},
        CentsCase{33.33 * 5.5 / 100, 1.83, 1.83}, CentsCase{4.35 * 100 / 100, 4.35, 4.35},
        CentsCase{1234567.895, 1234567.9, 1234567.89}, CentsCase{0, 0, 0},
        CentsCase{-0.001, 0, -0.01}, CentsCase{0.004, 0, 0}));

TEST(PlainDecimal, PointAndAtLeastOneDigit) {
    EXPECT_EQ(toPlainDecimal(0.5, 2), "0.50");
    EXPECT_EQ(toPlainDecimal(-1234.565, 2), "-1234.57");
    EXPECT_EQ(toPlainDecimal(-0.004, 2), "0.00");
    EXPECT_EQ(toPlainDecimal(1e-20, 2), "0.00");
    EXPECT_EQ(toPlainDecimal(123456789012.0, 0), "123456789012");
    EXPECT_EQ(toPlainDecimal(0.0049999, 2, Rounding::HalfAwayFromZero), "0.00");
    EXPECT_EQ(toPlainDecimal(-1.839, 2, Rounding::TowardZero), "-1.83");
}

TEST(Cp1252, RoundTripAndUnknownCharacters) {
    const QString text = QString::fromUtf8("€ œ é à ç «»");
    const QByteArray bytes = toCp1252(text);
    EXPECT_EQ(bytes, QByteArray("\x80 \x9c \xe9 \xe0 \xe7 \xab\xbb"));
    EXPECT_EQ(fromCp1252(bytes), text);
    EXPECT_EQ(toCp1252(QString::fromUtf8("a中b😀c")), QByteArray("a?b?c"));
}

}  // namespace
