#include "platform/text/number_text.h"

#include <gtest/gtest.h>

#include <limits>

using borvex::text::parseNumber;
using borvex::text::val;

namespace {

struct ValCase {
    const char* text;
    double expected;
};

class Val : public ::testing::TestWithParam<ValCase> {};

TEST_P(Val, ReadsTheLeadingNumber) {
    EXPECT_DOUBLE_EQ(val(QString::fromUtf8(GetParam().text)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, Val,
                         ::testing::Values(ValCase{"", 0}, ValCase{"abc", 0}, ValCase{"12", 12},
                                           ValCase{"  12.5 kg", 12.5}, ValCase{"12,5", 12},
                                           ValCase{"1 234.5", 1234.5}, ValCase{"-3.25", -3.25},
                                           ValCase{"+7", 7}, ValCase{".5", 0.5}, ValCase{"5.", 5},
                                           ValCase{"1.2.3", 1.2}, ValCase{"1e3", 1000},
                                           ValCase{"2E-2x", 0.02}, ValCase{"3e", 3},
                                           ValCase{"-", 0}, ValCase{"\t42\n", 42},
                                           ValCase{"000123", 123}, ValCase{"0.1", 0.1},
                                           ValCase{"1e309", 0}, ValCase{"-1e400", 0}));

struct ParseCase {
    const char* text;
    std::optional<double> expected;
};

class ParseNumber : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseNumber, AcceptsCommaOrPointOnly) {
    EXPECT_EQ(parseNumber(QString::fromUtf8(GetParam().text)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseNumber,
    ::testing::Values(ParseCase{"12,5", 12.5}, ParseCase{"12.5", 12.5}, ParseCase{" -3 ", -3.0},
                      ParseCase{"1 234,50", 1234.5}, ParseCase{"1\u00a0234,50", 1234.5},
                      ParseCase{",5", 0.5}, ParseCase{"7,", 7.0}, ParseCase{"0.1", 0.1},
                      ParseCase{"", std::nullopt}, ParseCase{"  ", std::nullopt},
                      ParseCase{"abc", std::nullopt}, ParseCase{"12a", std::nullopt},
                      ParseCase{"1.234,5", std::nullopt}, ParseCase{"-", std::nullopt},
                      ParseCase{",", std::nullopt}, ParseCase{"1 2", 12.0},
                      ParseCase{"X01", std::nullopt},
                      // Amounts stop below 10^12: beyond is a slip of the keyboard.
                      ParseCase{"999 999 999 999,99", 999999999999.99},
                      ParseCase{"1000000000000", std::nullopt},
                      ParseCase{"-1000000000000", std::nullopt}));

TEST(NumberLimits, AmountsAndQuantitiesAreFiniteAndBounded) {
    using borvex::text::isAmount;
    using borvex::text::isQuantity;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (double v : {0.0, -5.5, 999999999999.99, -999999999999.99}) EXPECT_TRUE(isAmount(v)) << v;
    for (double v : {1e12, -1e12, 1e308, nan, inf, -inf}) EXPECT_FALSE(isAmount(v)) << v;
    for (double v : {0.0, 999999999.0, -999999999.0}) EXPECT_TRUE(isQuantity(v)) << v;
    for (double v : {1e9, -1e9, 1e308, nan, inf}) EXPECT_FALSE(isQuantity(v)) << v;
    EXPECT_FALSE(parseNumber(QString(400, '9')));  // beyond a double: no infinity comes out
}

}  // namespace
