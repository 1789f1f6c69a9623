#include "platform/db/sql_rounding.h"

#include <QRandomGenerator>

#include "db_fixture.h"
#include "platform/text/decimal_text.h"

namespace borvex::db::testing {
namespace {

class SqlRounding : public DbTest {
protected:
    QVariant roundInSql(const QVariant& value, int decimals) {
        return db_.scalar("SELECT ROUNDTO(?, ?)", {value, decimals});
    }
};

// Halves on both sides of zero, binary values just under a half (1.005, 2.675), and values
// whose binary product by the power of ten lands just off the half.
TEST_F(SqlRounding, EqualsTheApplicationRoundingOnHalvesAndNegatives) {
    const struct {
        double value;
        int decimals;
        double expected;
    } cases[] = {
        {0.125, 2, 0.13},
        {-0.125, 2, -0.13},
        {1.005, 2, 1.01},
        {-1.005, 2, -1.01},
        {2.675, 2, 2.68},
        {-2.675, 2, -2.68},
        {2.5, 0, 3},
        {-2.5, 0, -3},
        {0.5, 0, 1},
        {-0.5, 0, -1},
        {2.3456, 3, 2.346},
        {7.0385, 3, 7.039},
        {-7.0385, 3, -7.039},
        {9.4786, 2, 9.48},
        {28.435, 2, 28.44},
        {-0.004, 2, 0},
        {1234567.895, 2, 1234567.9},
        {-40, 2, -40},
        {0, 2, 0},
        {123456789.125, 2, 123456789.13},
        {100.0 / 119.6 * 119.6, 2, 100},
        {0.1 + 0.2, 2, 0.3},
        {-1.4999999, 0, -1},
        {1.45, 1, 1.5},
        {3.14159, -1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::number(c.value, 'g', 17).toStdString() + " to " +
                     std::to_string(c.decimals));
        EXPECT_EQ(text::roundTo(c.value, c.decimals), c.expected);
        EXPECT_EQ(roundInSql(c.value, c.decimals).toDouble(), c.expected);
    }
}

// The short cut must never part from the text rule: amounts with up to four decimals (where
// halves of the cent and of the mill lie) and their negatives, many of them exact halves.
TEST_F(SqlRounding, ShortCutAgreesWithTextOnManyAmounts) {
    QRandomGenerator random(2812);
    int differences = 0;
    for (int i = 0; i < 60000; ++i) {
        const qint64 tenThousandths = random.bounded(-200000000, 200000000);
        const double value =
            static_cast<double>(i % 2 ? tenThousandths - tenThousandths % 50 : tenThousandths) /
            10000.0;
        const double product = value * (1 + random.bounded(7));  // amounts times quantities
        for (int decimals : {0, 2, 3}) {
            for (double v : {value, product}) {
                if (roundHalfAway(v, decimals) != text::roundTo(v, decimals)) {
                    if (++differences < 5)
                        ADD_FAILURE()
                            << QString::number(v, 'g', 17).toStdString() << " to " << decimals;
                }
            }
        }
    }
    EXPECT_EQ(differences, 0);
}

TEST_F(SqlRounding, NullStaysNullAndOneArgumentRoundsToTheCent) {
    EXPECT_TRUE(roundInSql(QVariant(), 2).isNull());
    EXPECT_EQ(db_.scalar("SELECT ROUNDTO(?)", {-0.125}).toDouble(), -0.13);
    EXPECT_EQ(db_.scalar("SELECT ROUNDTO('1.005', 2)").toDouble(), 1.01);
}

// Every connection has it, the ones a file is attached to as well.
TEST_F(SqlRounding, EveryConnectionHasIt) {
    Database other = Database::openOrCreate(folder() + "autre.mdb");
    EXPECT_EQ(other.scalar("SELECT ROUNDTO(2.5, 0)").toDouble(), 3.0);
}

}  // namespace
}  // namespace borvex::db::testing
