#include "platform/text/format_patterns.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QVariant>

using borvex::text::format;
using borvex::text::formatDate;
using borvex::text::formatTime;
using borvex::text::ScopedNumberSymbols;

namespace {

struct NumberCase {
    double value;
    const char* pattern;
    const char* expected;  // with "," as decimal separator and " " as grouping
};

void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << c.value << " \"" << c.pattern << "\"";
}

class FormatNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(FormatNumber, GivesThePatternsText) {
    const ScopedNumberSymbols french(QLatin1Char(','), QLatin1Char(' '));
    const NumberCase& c = GetParam();
    EXPECT_EQ(format(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, FormatNumber,
    ::testing::Values(
        // codes
        NumberCase{12, "000000", "000012"}, NumberCase{1234567, "000000", "1234567"},
        NumberCase{7, "000", "007"}, NumberCase{0, "00000000", "00000000"},
        // half away from zero, on the decimal digits the user sees
        NumberCase{2.5, "0", "3"}, NumberCase{-2.5, "0", "-3"}, NumberCase{3.5, "0", "4"},
        NumberCase{0.125, "0.00", "0,13"}, NumberCase{1.005, "0.00", "1,01"},
        NumberCase{2.675, "#####0.00", "2,68"}, NumberCase{-0.125, "#0.00", "-0,13"},
        NumberCase{0.1 + 0.2, "0.00", "0,30"}, NumberCase{1.15 * 3, "#0.00", "3,45"},
        NumberCase{9.995, "#0.00", "10,00"}, NumberCase{99999.995, "####0.00", "100000,00"},
        // optional and mandatory places
        NumberCase{1234.5, "#####0.00", "1234,50"}, NumberCase{0, "##0", "0"},
        NumberCase{0, "#", ""}, NumberCase{42, "##0", "42"}, NumberCase{0.5, "#######.00", ",50"},
        NumberCase{0, "#######.00", ",00"}, NumberCase{12.5, "#######.00", "12,50"},
        NumberCase{5, "#0.00", "5,00"}, NumberCase{5, "00.00", "05,00"},
        NumberCase{1.5, "0.0##", "1,5"}, NumberCase{1.23456, "0.0##", "1,235"},
        NumberCase{12.3456, "#####0.000", "12,346"},
        // a negative value that rounds to zero has no sign
        NumberCase{-0.001, "0.00", "0,00"}, NumberCase{-0.4, "##0", "0"},
        // literal blanks stand where the pattern puts them
        NumberCase{1234.5, "### ##0.00", "1 234,50"}, NumberCase{34.5, "# ##0.00", " 34,50"},
        NumberCase{1234567.891, "## ##0.000", "1234 567,891"},
        NumberCase{-1234.5, "# ##0.00", "-1 234,50"},
        // grouping and per cent
        NumberCase{1234567.5, "#,##0.00", "1 234 567,50"}, NumberCase{999, "#,##0", "999"},
        NumberCase{0.055, "0.0%", "5,5%"},
        // named patterns
        NumberCase{120.5, "General Number", "120,5"}, NumberCase{0.1 + 0.2, "", "0,3"},
        NumberCase{5, "Fixed", "5,00"}, NumberCase{1234.5, "Standard", "1 234,50"}));

TEST(FormatSeparator, FollowsTheSymbolsInForce) {
    {
        const ScopedNumberSymbols english(QLatin1Char('.'), QLatin1Char(','));
        EXPECT_EQ(format(1234.5, "#####0.00"), "1234.50");
        EXPECT_EQ(format(1234.5, "#,##0.00"), "1,234.50");
    }
    const ScopedNumberSymbols french(QLatin1Char(','));
    EXPECT_EQ(format(1234.5, "#####0.00"), "1234,50");
}

TEST(FormatText, NumbersInTextAreFormattedOtherTextIsUnchanged) {
    const ScopedNumberSymbols french(QLatin1Char(','), QLatin1Char(' '));
    EXPECT_EQ(format("X01", "000000"), "X01");
    EXPECT_EQ(format("", "000000"), "");
    EXPECT_EQ(format("12", "000000"), "000012");
    EXPECT_EQ(format(" 12 ", "000000"), "000012");
    EXPECT_EQ(format("12,5", "####0.00"), "12,50");
    EXPECT_EQ(format("12.5", "####0.00"), "12,50");
    EXPECT_EQ(format("abc", "####0.00"), "abc");
    EXPECT_EQ(format("12abc", "####0.00"), "12abc");
}

TEST(FormatVariant, DispatchesOnTheValueType) {
    const ScopedNumberSymbols french(QLatin1Char(','));
    EXPECT_EQ(format(QVariant(), "000000"), "");
    EXPECT_EQ(format(QVariant(12), "000000"), "000012");
    EXPECT_EQ(format(QVariant(2.5), "#0.00"), "2,50");
    EXPECT_EQ(format(QVariant(QString("X01")), "000000"), "X01");
    EXPECT_EQ(format(QVariant(QDate(2004, 3, 5)), "yyyymmdd"), "20040305");
}

struct DateCase {
    QDate date;
    const char* pattern;
    const char* expected;
};

class FormatDate : public ::testing::TestWithParam<DateCase> {};

TEST_P(FormatDate, GivesTheFrenchText) {
    const DateCase& c = GetParam();
    EXPECT_EQ(formatDate(c.date, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, FormatDate,
    ::testing::Values(DateCase{QDate(2004, 3, 5), "dd/mm/yyyy", "05/03/2004"},
                      DateCase{QDate(2004, 3, 5), "yyyymmdd", "20040305"},
                      DateCase{QDate(2004, 3, 5), "mm/yyyy", "03/2004"},
                      DateCase{QDate(2004, 3, 5), "yyyymm", "200403"},
                      DateCase{QDate(2004, 2, 29), "dd-mmm-yyyy", "29-févr.-2004"},
                      DateCase{QDate(2004, 8, 1), "dd-mmm-yyyy", "01-août-2004"},
                      DateCase{QDate(2004, 12, 31), "dd-mmm-yyyy", "31-déc.-2004"},
                      DateCase{QDate(2004, 1, 9), "d/m/yy", "9/1/04"},
                      DateCase{QDate(2004, 3, 5), "dddd d mmmm yyyy", "vendredi 5 mars 2004"},
                      DateCase{QDate(), "dd/mm/yyyy", ""}));

TEST(FormatDateText, ReadsDayMonthYearTexts) {
    EXPECT_EQ(format("05/03/2004", "yyyymmdd"), "20040305");
    EXPECT_EQ(format("5/3/2004", "dd-mmm-yyyy"), "05-mars-2004");
    EXPECT_EQ(format("__/__/____", "dd/mm/yyyy"), "__/__/____");
    EXPECT_EQ(format("31/02/2004", "dd/mm/yyyy"), "31/02/2004");
}

TEST(FormatTimeText, MinutesAfterHours) {
    EXPECT_EQ(formatTime(QTime(9, 5, 7), "hh:mm"), "09:05");
    EXPECT_EQ(formatTime(QTime(14, 30), "hh:nn:ss"), "14:30:00");
}

}  // namespace
