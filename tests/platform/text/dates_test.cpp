#include "platform/text/dates.h"

#include <gtest/gtest.h>

using namespace borvex::text;

namespace {

struct DateTextCase {
    const char* text;
    bool valid;
};

class ValidDate : public ::testing::TestWithParam<DateTextCase> {};

TEST_P(ValidDate, OnlyExactDayMonthYearOfARealDay) {
    EXPECT_EQ(isValidDate(QString::fromUtf8(GetParam().text)), GetParam().valid);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ValidDate,
    ::testing::Values(DateTextCase{"29/02/2004", true}, DateTextCase{"31/12/1999", true},
                      DateTextCase{"29/02/2000", true}, DateTextCase{"31/02/2004", false},
                      DateTextCase{"29/02/2100", false}, DateTextCase{"29/02/2003", false},
                      DateTextCase{"31/04/2004", false}, DateTextCase{"00/01/2004", false},
                      DateTextCase{"01/13/2004", false}, DateTextCase{"1/2/2004", false},
                      DateTextCase{"01/02/04", false}, DateTextCase{"01-02-2004", false},
                      DateTextCase{"01/02/2004 ", false}, DateTextCase{"", false},
                      DateTextCase{"__/__/____", false}, DateTextCase{"0a/02/2004", false}));

TEST(MonthYear, ExactMonthAndYear) {
    EXPECT_TRUE(isValidMonthYear("01/2004"));
    EXPECT_TRUE(isValidMonthYear("12/2030"));
    EXPECT_FALSE(isValidMonthYear("13/2004"));
    EXPECT_FALSE(isValidMonthYear("00/2004"));
    EXPECT_FALSE(isValidMonthYear("1/2004"));
    EXPECT_FALSE(isValidMonthYear("__/____"));
}

TEST(SortKey, RearrangesBothWays) {
    EXPECT_EQ(toSortKey(QStringLiteral("05/03/2004")), "20040305");
    EXPECT_EQ(fromSortKey("20040305"), "05/03/2004");
    EXPECT_EQ(toSortKey(QDate(2004, 3, 5)), "20040305");
    EXPECT_EQ(toDateText(QDate(2004, 3, 5)), "05/03/2004");
    EXPECT_EQ(parseDate("05/03/2004"), QDate(2004, 3, 5));
    EXPECT_FALSE(parseDate("31/02/2004").isValid());
    // Keys order dates as the calendar does.
    EXPECT_LT(toSortKey(QStringLiteral("31/12/2003")), toSortKey(QStringLiteral("01/01/2004")));
}

TEST(Today, CanBeFixed) {
    {
        const ScopedToday fixed(QDate(2004, 2, 29));
        EXPECT_EQ(todayText(), "29/02/2004");
        EXPECT_EQ(todaySortKey(), "20040229");
    }
    EXPECT_EQ(currentDate(), QDate::currentDate());
}

}  // namespace
