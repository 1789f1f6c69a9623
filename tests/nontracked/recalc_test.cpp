/*
 * Tests the non-tracked stock recalculation on its own, without a window. periodKey turns a masked
 * dd/mm/yyyy box into a yyyymmdd key: kNoDateKey for a blank mask, and no key for an invalid or
 * partial date. Scenario builds articles of several genres, movements inside and outside the first
 * half of 2024, and documents in the three sales folders. recalculateNonTrackedStock runs over it,
 * and the tests check the resulting stocks, the counts it returns and the work table strtristk in
 * tristk.mdb. The failure cases each break one input and expect stocks and work table unchanged
 * and no extra database left attached.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <functional>

#include "fixtures/qt_printers.h"
#include "nontracked/nontracked_recalc.h"
#include "recalc_fixture.h"

namespace borvex::stock::recalc {
namespace {

using testing::RecalcFixture;

// 29/02/2024 is valid because 2024 is a leap year. 30/02, a half-filled mask and an empty string
// give no key.
TEST(NonTrackedRecalc, PeriodKeyOfADateBox) {
    const struct {
        const char* typed;
        std::optional<QString> key;
    } cases[] = {
        {"__/__/____", kNoDateKey},
        {"05/03/2024", QStringLiteral("20240305")},
        {"29/02/2024", QStringLiteral("20240229")},
        {"30/02/2024", std::nullopt},
        {"05/03/____", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(periodKey(c.typed), c.key) << c.typed;
}

// Articles and documents covering every rule, over the first half of 2024.
struct Scenario : RecalcFixture {
    // Every base article starts at 9, and so do six added ones whose art_aig is K for three of
    // them, then N, lowercase k, or absent.
    Scenario() {
        db.exec("UPDATE strarticle SET art_stk = 9");
        addArticle("VISK2", {{"art_aig", "K"}, {"art_stk", 9.0}});
        addArticle("VISR", {{"art_aig", "K"}, {"art_stk", 9.0}});
        addArticle("TX", {{"art_aig", "K"}, {"art_stk", 9.0}});
        addArticle("GANT", {{"art_aig", "N"}, {"art_stk", 9.0}});
        addArticle("LOWK", {{"art_aig", "k"}, {"art_stk", 9.0}});
        addArticle("NOGENRE", {{"art_stk", 9.0}});

        addMovement("VISK", "05/01/2024", "I", 10);
        addMovement("VISK", "10/02/2024", "I", 4);
        addMovement("VISK", "15/03/2024", "S", 3);
        addMovement("visk", "01/01/2024", "E", 1);  // both ends of the period are in it
        addMovement("VISK", "30/06/2024", "S", 1);
        addMovement("VISK", "31/12/2023", "E", 50);  // outside
        addMovement("VISK", "01/07/2024", "E", 50);
        addMovement("VISK", "16/03/2024", "i", 50);  // kinds compared exactly
        addMovement("VISK", "17/03/2024", "X", 50);
        addMovement("VISK", "18/03/2024", "E", QVariant());
        addMovement("VISR", "18/03/2024", "E", 2.125);  // stored rounded: 2.13
        addMovement("TX", "18/03/2024", "E", 5);
        for (const char* ref : {"GANT", "NOGENRE", "PROTH-F", "LOWK"})
            addMovement(ref, "18/03/2024", "E", 5);

        addDocument("KV", 'F', "000001", "10/03/2024",
                    {{"VISK", 2},
                     {"TX", 3},
                     {"PROTH-F", 1},
                     {"NOPE", 2},
                     {QVariant(), 7},
                     {"GANT", 1},
                     {"NOGENRE", 1},
                     {"VISK2", 3},
                     {"VISR", 0.125},
                     {"LOWK", 1}});
        addDocument("KW", 'F', "000002", "12/03/2024", {{"VISK", -1}});  // credit note
        addDocument("KX", 'L', "000003", "01/04/2024", {{"VISK", 1}});   // not invoiced
        // A delivery note invoiced by 000005, whose header row "F01" records it.
        addDocument("KV", 'L', "000004", "01/02/2024", {{"VISK", 4}}, "T");
        addDocument("KV", 'F', "000005", "20/02/2024", {{"VISK", 4}});
        addDocument("KV", 'F', "000005", "01/02/2024", {}, "N", "F01");
        addDocument("KV", 'F', "000006", "01/07/2024", {{"VISK", 100}});  // outside
        addDocument("KW", 'L', "000007", "31/12/2023", {{"VISK", 100}});
        addDocument("KW", 'F', "000008", "30/06/2024", {{"VISK2", 1}});  // lines of two folders
    }
};

// VISK gets 11 from its movements, then loses 2 sold in 000001, gains back the −1 credit note, and
// loses 1 on the KX delivery and 4 on invoice 000005: 11 − 2 + 1 − 1 − 4 = 5.
TEST(NonTrackedRecalc, MovementsLessSalesForGenreK) {
    Scenario t;
    const struct {
        const char* ref;
        QVariant stock;
    } expected[] = {
        {"VISK", 11.0 - 2 + 1 - 1 - 4},  // I 10 + I 4 - S 3, then the sales
        {"VISK2", -4.0},                 // no movement: its sales make it negative
        {"VISR", 2.13 - 0.125},          // movements rounded, sales not
        {"TX", 5.0},                     // free-text lines are no sales of it
        {"PROTH-F", 9.0},                // tracked: neither reset nor lowered
        {"GREF-G", 9.0},
        {"GANT", 0.0},  // other genres end at 0
        {"LOWK", 0.0},
        {"NOGENRE", 9.0},  // no genre at all: left alone
    };
    // Each run compares the strtristk row count with salesLines, so the work table is rebuilt
    // rather than added to.
    for (int run = 0; run < 2; ++run) {  // a second run rebuilds the same
        const RecalcResult r =
            recalculateNonTrackedStock(t.db, t.dossier.dataFolder(), "20240101", "20240630");
        for (const auto& c : expected) {
            const QVariant got = t.stock(c.ref);
            EXPECT_FALSE(got.isNull()) << c.ref;
            EXPECT_DOUBLE_EQ(got.toDouble(), c.stock.toDouble()) << c.ref;
        }
        EXPECT_EQ(r.fromMovements, 3);  // VISK, VISR, TX
        EXPECT_EQ(r.soldArticles, 3);   // VISK, VISK2, VISR
        db::Database work = t.dossier.open("tristk.mdb");
        EXPECT_EQ(work.scalar("SELECT COUNT(*) FROM strtristk").toInt(), r.salesLines);
        // That makes 14 lines: the ten of 000001, whether or not they name a known article, plus
        // one each from four more documents. 000005 contributes a single row.
        EXPECT_EQ(r.salesLines, 10 + 1 + 1 + 1 + 1);
        EXPECT_EQ(work.scalar("SELECT COUNT(*) FROM strtristk WHERE fac_no = '000005'").toInt(), 1);
        // The credit note's work row keeps its negative quantity, its client, its date and that
        // date's sort key.
        const db::Record credit = *work.selectOne(
            "SELECT fac_ref, fac_qte, fac_clt, fac_date, fac_tri FROM strtristk "
            "WHERE fac_no = '000002'");
        EXPECT_EQ(credit.values(),
                  (QVariantList{"VISK", -1.0, "000123", "12/03/2024", "20240312"}));
    }
    // After both runs, every article with a genre holds a value of SQLite type real.
    EXPECT_EQ(t.count("SELECT COUNT(*) FROM strarticle WHERE typeof(art_stk) <> 'real' "
                      "AND art_aig IS NOT NULL"),
              0);
}

// With the start after the end, no movement or sale is selected. Only the six listed articles end
// at 0 and are counted in reset, and PROTH-F keeps 9.
TEST(NonTrackedRecalc, AStartAfterTheEndLeavesEveryStockedGenreAtZero) {
    Scenario t;
    const RecalcResult r =
        recalculateNonTrackedStock(t.db, t.dossier.dataFolder(), "20240630", "20240101");
    EXPECT_EQ(r.salesLines, 0);
    EXPECT_EQ(t.count("SELECT COUNT(*) FROM strarticle WHERE art_stk = 0"), r.reset);
    EXPECT_EQ(r.reset, 6);  // VISK, VISK2, VISR, TX, GANT, LOWK
    EXPECT_DOUBLE_EQ(t.stock("PROTH-F").toDouble(), 9.0);
}

// Each case starts a fresh Scenario with an OLD row in strtristk and expects a DbError naming the
// cause. Afterwards all ten articles must still be at 9 and the work table must still hold only
// OLD.
TEST(NonTrackedRecalc, AFailureChangesNothing) {
    const struct {
        const char* what;
        std::function<void(RecalcFixture&)> breakIt;
        const char* named;  // in the error text
    } cases[] = {
        {"a missing sales folder", [](RecalcFixture& t) { QFile::remove(t.salesPath("KX")); },
         "KX/vente.mdb"},
        {"a missing work database",
         [](RecalcFixture& t) { QFile::remove(t.dossier.dataFolder() + "tristk.mdb"); },
         "tristk.mdb"},
        {"a failure while subtracting the sales",
         [](RecalcFixture& t) {
             // The trigger aborts as soon as a stock of 11 is lowered. Only VISK reaches 11, after
             // its movements, so the failure strikes midway through subtracting the sales.
             t.db.exec(
                 "CREATE TEMP TRIGGER stop BEFORE UPDATE ON strarticle WHEN NEW.art_stk < 11 "
                 "AND OLD.art_stk = 11 BEGIN SELECT RAISE(ABORT, 'verrou'); END");
         },
         "verrou"},
    };
    for (const auto& c : cases) {
        Scenario t;
        {
            // The block closes the work connection before the case breaks anything.
            db::Database work = t.dossier.open("tristk.mdb");
            work.exec(
                "INSERT INTO strtristk (fac_no, fac_ref, fac_qte) VALUES ('000099', 'OLD', 1)");
        }
        c.breakIt(t);
        try {
            recalculateNonTrackedStock(t.db, t.dossier.dataFolder(), "20240101", "20240630");
            ADD_FAILURE() << c.what << ": no error";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.text().contains(c.named)) << c.what << ": " << e.text().toStdString();
        }
        EXPECT_EQ(t.count("SELECT COUNT(*) FROM strarticle WHERE art_stk = 9"), 10) << c.what;
        // The missing-work-database case deletes the file, so the table is checked only when the
        // file still exists.
        if (QFile::exists(t.dossier.dataFolder() + "tristk.mdb")) {
            db::Database work = t.dossier.open("tristk.mdb");
            EXPECT_EQ(work.scalar("SELECT group_concat(fac_ref) FROM strtristk").toString(), "OLD")
                << c.what;
        }
        // Nothing stays attached: the connection goes on working alone.
        EXPECT_EQ(t.count("SELECT COUNT(*) FROM pragma_database_list WHERE name NOT IN "
                          "('main', 'temp')"),
                  0)
            << c.what;
    }
}

}  // namespace
}  // namespace borvex::stock::recalc
