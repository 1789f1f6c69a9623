// The batches of the utility window, on the data: family change, unit fields from articles,
// second labels, and the recount of the tracked stock and purchase prices.
#include "maintenance/batch_updates.h"

#include <gtest/gtest.h>

#include "maintenance_fixture.h"

namespace borvex::maintenance {
namespace {

// Uses the default context with no installation code; each test seeds its own articles and units.
class Batches : public ::testing::Test {
protected:
    testing::MaintenanceContext t;
};

// Two of the three articles move from 01 to 03 and the count returned is 2. The family's own
// strparam row keeps 01. A source family with no articles, 09 here, returns 0.
TEST_F(Batches, FamilyChangeTouchesOnlyTheArticlesOfThatFamily) {
    t.addParam("A", "01", "Vis");
    t.addArticle("A1", {{"art_fam", "01"}});
    t.addArticle("A2", {{"art_fam", "01"}});
    t.addArticle("A3", {{"art_fam", "02"}});
    t.addUnit("20000001", {{"ref_art", "A1"}, {"tes_vte", "N"}});
    EXPECT_EQ(changeArticleFamily(t.db, "01", "03"), 2);
    EXPECT_EQ(t.articleValue("A1", "art_fam"), "03");
    EXPECT_EQ(t.articleValue("A2", "art_fam"), "03");
    EXPECT_EQ(t.articleValue("A3", "art_fam"), "02");
    EXPECT_EQ(t.db.scalar("SELECT num_par FROM strparam WHERE cod_par = 'A'"), "01");
    EXPECT_EQ(changeArticleFamily(t.db, "09", "01"), 0);
}

// A leading 9 gives the prefix "19" and a leading 0 gives "20", so 91234567 sorts before 00000000.
// An empty input still gets "20".
TEST(UnitRangeKey, CenturyFromTheFirstDigit) {
    EXPECT_EQ(unitRangeKey("00000000"), "2000000000");
    EXPECT_EQ(unitRangeKey("09999999"), "2009999999");
    EXPECT_EQ(unitRangeKey("91234567"), "1991234567");
    EXPECT_EQ(unitRangeKey(""), "20");
}

// Article H has price basis "H" and T has an empty one. Units in states N, L and A are updated; a
// sold unit (O), a unit with no state and a unit whose article is missing are not. That gives 4:
// 20000001, 2, 3 and 6.
TEST_F(Batches, UnsoldUnitsTakeTheChosenFieldsOfTheirArticle) {
    t.addArticle("H", {{"art_li1", "Vis HT"},
                       {"art_tip", "T1"},
                       {"art_lpp", "L1"},
                       {"art_fou", "000007"},
                       {"art_tar", "H"},
                       {"art_pv1", 10.0},
                       {"art_ttc", 12.0},
                       {"art_nho", "CE1"},
                       {"art_ang", "Screw"}});
    t.addArticle("T",
                 {{"art_li1", "Plaque"}, {"art_tar", ""}, {"art_pv1", 20.0}, {"art_ttc", 24.0}});
    const struct {
        const char* imm;
        QVariant state;
        const char* ref;
        bool changed;
    } units[] = {
        {"20000001", "N", "H", true},         {"20000002", "L", "H", true},
        {"20000003", "A", "H", true},         {"20000004", "O", "H", false},     // sold
        {"20000005", QVariant(), "H", false},                                    // no state
        {"20000006", "N", "T", true},         {"20000007", "N", "NONE", false},  // no article
    };
    for (const auto& u : units)
        t.addUnit(u.imm, {{"ref_art", u.ref},
                          {"tes_vte", u.state},
                          {"pro_li1", "old"},
                          {"pro_vte", 1.0},
                          {"pro_ang", "old"}});

    UnitFieldChoice c;
    // Every copy flag is set except the purchase price and the second label.
    c.label = c.tips = c.lpp = c.supplier = c.salePrice = c.homologation = c.english = true;
    EXPECT_EQ(updateUnitsFromArticles(t.db, c, "KA").units, 4);
    for (const auto& u : units) {
        SCOPED_TRACE(u.imm);
        EXPECT_EQ(t.unitValue(u.imm, "pro_li1") != "old", u.changed);
        EXPECT_EQ(t.unitValue(u.imm, "pro_ang"), "old");  // English labels: installation KB only
    }
    // Basis "H" copies art_pv1, so 10.0 rather than 12.0. T's empty basis copies art_ttc instead,
    // so 24.0.
    EXPECT_EQ(t.unitValue("20000001", "pro_vte"), 10.0);  // prices excluding tax
    EXPECT_EQ(t.unitValue("20000006", "pro_vte"), 24.0);  // any other basis, empty included
    EXPECT_EQ(t.unitValue("20000006", "pro_tar"), "");
    EXPECT_EQ(t.unitValue("20000001", "fou_cde"), "000007");
    EXPECT_EQ(t.unitValue("20000001", "pro_nho"), "CE1");
    EXPECT_EQ(t.unitValue("20000006", "pro_tip"), QVariant());  // empty values copied as they are

    // The same choice run as KB is what finally copies the English label.
    updateUnitsFromArticles(t.db, c, "KB");
    EXPECT_EQ(t.unitValue("20000001", "pro_ang"), "Screw");
}

TEST_F(Batches, PurchasePricesInsideTheRangeThenTheRecount) {
    // A tracked article whose last purchase price is 50 and whose stock field starts at 9, so the
    // recount has something to change.
    t.addArticle("P", {{"art_aig", "O"}, {"art_dpa", 50.0}, {"art_stk", 9.0}});
    const struct {
        const char* imm;
        QVariant price;
        QVariant zeroOnly;  // "Ceux = 0" over 00000000-09999999
        QVariant every;     // "Tous" over the same range
    } units[] = {
        {"00000001", 0.0, 50.0, 50.0},
        {"00000002", 30.0, 30.0, 50.0},
        {"00000003", QVariant(), QVariant(), 50.0},  // no price: kept by "Ceux = 0"
        {"10000001", 0.0, 0.0, 0.0},                 // outside the range
        {"90000001", 0.0, 0.0, 0.0},                 // the 1900s: below the range
    };
    UnitFieldChoice c;
    c.purchasePrice = true;
    for (bool every : {false, true}) {
        SCOPED_TRACE(every ? "Tous" : "Ceux = 0");
        // Units are rebuilt for each mode so the second mode does not start from prices the first
        // one filled.
        t.db.exec("DELETE FROM strproduit");
        for (const auto& u : units)
            t.addUnit(u.imm, {{"ref_art", "P"}, {"tes_vte", "N"}, {"pro_pac", u.price}});
        c.everyPrice = every;
        c.range.reset();  // the end bound never left: no price changes, the recount runs
        const UnitRunReport none = updateUnitsFromArticles(t.db, c, "KA");
        EXPECT_EQ(none.units, 0);
        ASSERT_TRUE(none.recount);
        // All five units are unsold, so the recount sets the stock from 9 to 5 even though no
        // price changed.
        EXPECT_EQ(t.articleValue("P", "art_stk"), 5.0);
        c.range = std::make_pair(unitRangeKey("00000000"), unitRangeKey("09999999"));
        updateUnitsFromArticles(t.db, c, "KA");
        for (const auto& u : units)
            EXPECT_EQ(t.unitValue(u.imm, "pro_pac"), every ? u.every : u.zeroOnly) << u.imm;
    }
    // A begin bound of the 1900s takes those units in as well.
    c.range = std::make_pair(unitRangeKey("90000000"), unitRangeKey("09999999"));
    // With every price at 0, only the range decides which units take 50.
    t.db.exec("UPDATE strproduit SET pro_pac = 0");
    t.db.exec("UPDATE strarticle SET art_dpa = 50");  // the recount took the last unit's price
    updateUnitsFromArticles(t.db, c, "KA");
    // The begin key 1990000000 now takes in 1990000001. 10000001, at key 2010000001, is still past
    // the end key 2009999999.
    EXPECT_EQ(t.unitValue("90000001", "pro_pac"), 50.0);
    EXPECT_EQ(t.unitValue("10000001", "pro_pac"), 0.0);
}

// The supplier name is trimmed and appended after "/" to the trimmed second label. S, L and E
// change, N's supplier does not exist, so the count is 3.
TEST_F(Batches, SecondLabelsTakeTheSuppliersNameEachRun) {
    t.db.exec("INSERT INTO strfournis (fou_cod, fou_nom) VALUES ('000001', ' MEDICAL SA ')");
    t.addArticle("S", {{"art_li2", " Titane "}, {"art_fou", "000001"}});
    t.addArticle("L", {{"art_li2", QString(38, 'x')}, {"art_fou", "000001"}});
    t.addArticle("N", {{"art_li2", "Seul"}, {"art_fou", "000999"}});  // no such supplier
    t.addArticle("E", {{"art_fou", "000001"}});
    UnitFieldChoice c;
    c.secondLabel = true;
    EXPECT_EQ(updateUnitsFromArticles(t.db, c, "KA").secondLabels, 3);
    EXPECT_EQ(t.articleValue("S", "art_li2"), "Titane/MEDICAL SA");
    // 38 characters plus "/M" makes 40: the appended name is cut where the label reaches 40
    // characters.
    EXPECT_EQ(t.articleValue("L", "art_li2"), QString(38, 'x') + "/M");
    EXPECT_EQ(t.articleValue("N", "art_li2"), "Seul");
    EXPECT_EQ(t.articleValue("E", "art_li2"), "/MEDICAL SA");
    updateUnitsFromArticles(t.db, c, "KA");
    // Each run appends again; nothing stops the name from being added twice.
    EXPECT_EQ(t.articleValue("S", "art_li2"), "Titane/MEDICAL SA/MEDICAL SA");
}

// With strfournis dropped, the second-label pass throws after the unit pass. The unit's label must
// still read "old", so both passes stand or fall together.
TEST_F(Batches, ARunThatFailsChangesNothing) {
    t.addArticle("A", {{"art_li1", "Nouveau"}, {"art_fou", "000001"}});
    t.addUnit("20000001", {{"ref_art", "A"}, {"tes_vte", "N"}, {"pro_li1", "old"}});
    t.db.exec("DROP TABLE strfournis");  // the second labels fail after the unit pass
    UnitFieldChoice c;
    c.label = c.secondLabel = true;
    EXPECT_THROW(updateUnitsFromArticles(t.db, c, "KA"), db::DbError);
    EXPECT_EQ(t.unitValue("20000001", "pro_li1"), "old");
}

// R3 has three unsold units: stock 3, average (100 + 110 + 130) / 3 = 340 / 3, last 130. All-sold
// and unit-less articles fall to stock 0 and keep their prices. A zero total or one missing price
// still counts the stock but keeps both prices. Tracking "K" leaves the stock at 9.
TEST_F(Batches, RecountOfStockAndPurchasePrices) {
    const struct {
        const char* ref;
        const char* tracking;
        QList<std::pair<const char*, QVariant>> units;  // state and price, in key order
        QVariant stock, average, last;                  // afterwards; before: 9, 1, 2
    } cases[] = {
        {"R3", "O", {{"N", 100.0}, {"L", 110.0}, {"A", 130.0}}, 3.0, 340.0 / 3, 130.0},
        {"SOLD", "O", {{"O", 100.0}, {"O", 100.0}}, 0.0, 1.0, 2.0},  // all sold: stock 0
        {"NONE", "O", {}, 0.0, 1.0, 2.0},
        {"ZERO", "O", {{"N", 0.0}}, 1.0, 1.0, 2.0},  // prices add up to 0: unknown
        {"NULL", "O", {{"N", 10.0}, {"N", QVariant()}}, 2.0, 1.0, 2.0},  // a price missing
        {"K", "K", {{"N", 100.0}}, 9.0, 1.0, 2.0},                       // not tracked unit by unit
    };
    int n = 0;
    for (const auto& c : cases) {
        t.addArticle(
            c.ref, {{"art_aig", c.tracking}, {"art_stk", 9.0}, {"art_pam", 1.0}, {"art_dpa", 2.0}});
        // Keys are numbered 00000001 upward, zero-padded to 8 digits, so the cases keep their
        // listed order.
        for (const auto& [state, price] : c.units)
            t.addUnit(QStringLiteral("%1").arg(++n, 8, 10, QChar('0')),
                      {{"ref_art", c.ref}, {"tes_vte", state}, {"pro_pac", price}});
    }
    // The 1900s come first whatever the immatriculation: the last price is the 2000s unit's.
    t.addArticle("CENT", {{"art_aig", "O"}});
    // 99999999 becomes 1999999999 and sorts before 2000000100. The last price is therefore 7, and
    // the average is (7 + 3) / 2 = 5.
    t.addUnit("00000100", {{"ref_art", "CENT"}, {"tes_vte", "N"}, {"pro_pac", 7.0}});
    t.addUnit("99999999", {{"ref_art", "CENT"}, {"tes_vte", "N"}, {"pro_pac", 3.0}});

    const RecountReport r = recountTrackedStock(t.db);
    // Six articles are counted: the five with tracking "O" in the table plus CENT; K is not among
    // them.
    EXPECT_EQ(r.trackedArticles, 6);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ref);
        EXPECT_EQ(t.articleValue(c.ref, "art_stk"), c.stock);
        EXPECT_EQ(t.articleValue(c.ref, "art_pam"), c.average);
        EXPECT_EQ(t.articleValue(c.ref, "art_dpa"), c.last);
    }
    EXPECT_EQ(t.articleValue("CENT", "art_dpa"), 7.0);
    EXPECT_EQ(t.articleValue("CENT", "art_pam"), 5.0);
}

}  // namespace
}  // namespace borvex::maintenance
