#include <gtest/gtest.h>

#include "platform/text/dates.h"
#include "sales/footer.h"
#include "sales_fixture.h"

namespace borvex::sales {
namespace {

struct DueCase {
    const char* date;
    double a, b, c;
    const char* expected;
};

TEST(DueDate, RealDatesForEveryTerm) {
    const DueCase cases[] = {
        {"15/01/2024", 0, 0, 0, "15/01/2024"},  // no terms: the document date
        {"15/01/2024", 0, 1, 0, "15/02/2024"},  // one month
        {"15/01/2024", 1, 1, 0, "29/02/2024"},  // end of month, leap year
        {"20/01/2025", 1, 1, 0, "28/02/2025"},
        {"20/01/2100", 1, 1, 0, "28/02/2100"},  // 2100 is not a leap year
        {"15/03/2024", 1, 1, 0, "30/04/2024"},
        {"15/03/2024", 1, 0, 0, "31/03/2024"},
        {"20/11/2024", 0, 2, 0, "20/01/2025"},  // months carry into the next year
        {"31/01/2024", 0, 1, 0, "29/02/2024"},  // the day stays in its month
        {"31/01/2025", 0, 1, 0, "28/02/2025"},
        {"31/03/2024", 0, 1, 0, "30/04/2024"},
        {"31/08/2024", 0, 6, 0, "28/02/2025"},
        {"15/06/2024", 0, 12, 0, "15/06/2025"},  // a year of terms
        {"25/01/2024", 0, 8, 0, "04/02/2024"},   // 8: ten days
        {"25/12/2024", 0, 8, 0, "04/01/2025"},
        {"20/12/2024", 0, 9, 0, "03/02/2025"},  // 9: forty-five days, over two month ends
        {"30/01/2024", 0, 9, 0, "15/03/2024"},  // over a leap February
        {"30/01/2023", 0, 9, 0, "16/03/2023"},
        {"14/12/2026", 0, 9, 0, "28/01/2027"},  // every document alike: 9 is never nine months
        {"20/01/2024", 0, 0.5, 0, "04/02/2024"},  // half month
        {"10/01/2024", 0, 0.5, 0, "25/01/2024"},
        {"20/12/2024", 0, 0.5, 0, "04/01/2025"},
        {"20/01/2024", 0, 1.5, 0, "06/03/2024"},
        {"20/11/2024", 0, 1.5, 0, "04/01/2025"},
        {"25/11/2024", 1, 1, 10, "10/01/2025"},  // end of month, then the 10th after
        {"05/11/2024", 0, 0, 10, "10/11/2024"},  // the 10th of the same month
        {"10/01/2024", 0, 1, 10, "10/02/2024"},  // the day is C: same month
        {"11/12/2024", 0, 0, 10, "10/01/2025"},  // past C in December: January
        {"20/01/2024", 1, 1, 10, "10/03/2024"},
        {"10/02/2023", 0, 0, 31, "28/02/2023"},  // C past the month's end
        {"31/01/2024", 0, 0, 30, "29/02/2024"},  // past C, next month shorter than C
    };
    for (const DueCase& c : cases) {
        const QDate due = dueDate(text::parseDate(c.date), {"X", "", c.a, c.b, c.c});
        EXPECT_EQ(text::toDateText(due), c.expected)
            << c.date << " A" << c.a << " B" << c.b << " C" << c.c;
    }
    EXPECT_FALSE(dueDate(QDate(), {"X", "", 0, 1, 0}).isValid());
}

TEST(DueDate, PaymentModeLookUp) {
    testing::SalesFixture t;
    t.db().exec(
        "INSERT INTO strparrgt (cde_rglt, lib_rglt, A, B, C) VALUES "
        "('FM', 'Fin de mois le 10', 1, NULL, 10)");
    DueDate d = dueDateFor(t.db(), "FM", "25/11/2024");
    EXPECT_TRUE(d.refusal.isEmpty());
    EXPECT_EQ(d.label, "Fin de mois le 10");
    EXPECT_EQ(d.date, "10/12/2024");  // a Null term counts as 0

    for (const char* unknown : {"ZZ", ""}) {
        d = dueDateFor(t.db(), unknown, "25/11/2024");
        EXPECT_EQ(d.refusal, "mode reglement inconnu");
        EXPECT_TRUE(d.date.isEmpty());
    }
    d = dueDateFor(t.db(), "30", "__/__/____");
    EXPECT_EQ(d.refusal, "Date incorrecte");
    EXPECT_EQ(d.label, "30 jours");
}

}  // namespace
}  // namespace borvex::sales
