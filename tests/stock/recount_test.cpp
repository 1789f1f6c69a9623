/*
 * Checks that recountTrackedStock sets art_stk of each tracked article to the number of its units
 * not yet invoiced. It must leave untracked articles and other columns alone, and give the same
 * result when run twice. The grouped count must use an index, and one failing update must roll
 * back every article.
 */
#include <gtest/gtest.h>

#include "platform/db/query_plan.h"
#include "stock/stock_recount.h"
#include "stock_fixture.h"

namespace borvex::stock {
namespace {

using testing::StockContext;

TEST(StockRecount, EachTrackedArticleGetsItsUnitsNotInvoiced) {
    StockContext t;
    // EMPTY is tracked (art_aig "O") but gets no units, so its recount must drop from 7 to 0.
    t.addArticle("EMPTY", {{"art_aig", "O"}, {"art_stk", 7.0}});
    // Setting every article to 9 first makes skipped rows visible: VISK keeps 9 because it is not
    // tracked, and art_dpa and art_pam must survive.
    t.db.exec("UPDATE strarticle SET art_stk = 9, art_dpa = 4, art_pam = 5");
    int n = 0;
    // Numbers units 24050001, 24050002 and so on across all calls and alternates the depot, so the
    // depot must not change the counts.
    const auto units = [&](const QString& ref, const QVariantList& states) {
        for (const QVariant& s : states)
            t.addUnit(QStringLiteral("2405%1").arg(++n, 4, 10, QLatin1Char('0')),
                      {{"ref_art", ref}, {"tes_vte", s}, {"num_dep", n % 2 ? "001" : "D02"}});
    };
    // Only the "O" unit is left out, so PROTH-F expects 5 of 6; N, L and A all count.
    units("PROTH-F", {"N", "N", "N", "L", "A", "O"});
    // A lowercase ref still lands on GREF-G, and both units are "O", giving 0.
    units("gref-g", {"O", "O"});
    // The unit with a null tes_vte is not counted, so VIS-N expects 1 of 2.
    units("VIS-N", {"N", QVariant()});
    units("VISK", {"N", "N"});
    struct Case {
        const char* ref;
        double stock;
    } expected[] = {{"PROTH-F", 5}, {"GREF-G", 0}, {"VIS-N", 1}, {"EMPTY", 0}, {"VISK", 9}};
    for (int run = 0; run < 2; ++run) {  // running it again gives the same
        const RecountResult r = recountTrackedStock(t.db);
        // Four articles are tracked, and withUnits is 2 here, matching PROTH-F and VIS-N, the two
        // that end with a nonzero count.
        EXPECT_EQ(r.articles, 4);
        EXPECT_EQ(r.withUnits, 2);
        for (const Case& c : expected)
            EXPECT_DOUBLE_EQ(
                t.db.scalar("SELECT art_stk FROM strarticle WHERE art_ref = ?", {c.ref}).toDouble(),
                c.stock)
                << c.ref;
    }
    // All five rows keep art_dpa 4 and art_pam 5, so the recount writes only art_stk.
    EXPECT_EQ(t.count("SELECT COUNT(*) FROM strarticle WHERE art_dpa = 4 AND art_pam = 5"), 5);
    // The plan text for the grouped count must mention an index.
    const QString plan = db::queryPlan(t.db, groupedCountSql());
    EXPECT_TRUE(plan.contains("INDEX")) << plan.toStdString();
}

TEST(StockRecount, AFailureLeavesEveryArticleAsItWas) {
    StockContext t;
    t.db.exec("UPDATE strarticle SET art_stk = 9");
    t.addUnit("24050001", {{"ref_art", "VIS-N"}, {"tes_vte", "N"}});
    // The trigger aborts the recount as soon as VIS-N would be set to 1.
    t.db.exec(
        "CREATE TEMP TRIGGER stop BEFORE UPDATE ON strarticle WHEN NEW.art_stk = 1 "
        "BEGIN SELECT RAISE(ABORT, 'verrou'); END");
    EXPECT_THROW(recountTrackedStock(t.db), db::DbError);
    // All four fixture articles still hold 9, so updates made before the failing one were rolled
    // back with it.
    EXPECT_EQ(t.count("SELECT COUNT(*) FROM strarticle WHERE art_stk = 9"), 4);
}

}  // namespace
}  // namespace borvex::stock
