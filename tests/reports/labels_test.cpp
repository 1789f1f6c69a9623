// The label builder: prices in euros and francs, origins, types, the LPP code over the TIPS
// code, "MULTI" articles, the supplier serials of KL, and the rules of each caller; then the
// generation into etiq.
#include <gtest/gtest.h>

#include "reports/labels.h"
#include "reports_fixture.h"

namespace borvex::reports {
namespace {

// The fixture's currencies, TIPS and LPP codes and articles each reach one branch of labelsOfUnit.
class Labels : public ::testing::Test {
protected:
    void SetUp() override {
        t.addCurrency("EUR", 1.0);
        // With this rate, 100 euros gives 100 × 6.55957 = 655.957 francs, shown as "655,96".
        t.addCurrency("FRF", 6.55957);
        t.addCurrency("ZER", 0.0);
        // A zero rate and a null rate both leave the euro price empty.
        t.addCurrency("NUL", QVariant());
        t.addTips("T1", "Libellé TIPS");
        t.addLpp("1111111", "Libellé LPP 1");
        t.addLpp("3333333", "Libellé LPP 3");
        t.addLpp("MULTI", "Plusieurs codes");
        t.addArticle("REF-A", {{"art_li1", "Vis"}, {"art_li2", "corticale"}, {"art_pv1", 12.5},
                               {"art_res", 0.0}, {"art_ori", "A"}});
        t.addArticle("REF-H", {{"art_res", 12.5}, {"art_ori", "H"}});
        t.addArticle("REF-X", {{"art_ori", "X"}});
        t.addArticle("REF-N", {});
        t.addArticle("REF-M", {});
        t.addArticle("REF-E", {});
        // REF-M has two filled codes around a blank one, so a "MULTI" unit of it yields exactly
        // two labels.
        t.main.exec("INSERT INTO strartlpp (lpp_ref, lpp_1, lpp_2, lpp_3) VALUES ('REF-M', '1111111', '', '3333333')");
        // REF-E has no usable code: null, blank and null.
        t.main.exec("INSERT INTO strartlpp (lpp_ref, lpp_1, lpp_2, lpp_3) VALUES ('REF-E', NULL, '', NULL)");
    }
    // Any column named by labelUnitColumns that the test map lacks is set to null, so labelsOfUnit
    // gets a row shaped like a selected unit. The lookups read the main database.
    std::vector<db::Record> labels(const QVariantMap& unit, LabelRules rules = {}) {
        db::Record u = testing::row(unit);
        for (const QString& c : labelUnitColumns().split(", "))
            if (!u.contains(c)) u.set(c, QVariant());
        LabelLookups lookups(t.main);
        return labelsOfUnit(u, rules, lookups, "EUR");
    }
    // Expects exactly one label, and returns an empty record otherwise so that later checks fail
    // instead of indexing an empty vector.
    db::Record one(const QVariantMap& unit, LabelRules rules = {}) {
        const auto rows = labels(unit, rules);
        EXPECT_EQ(rows.size(), 1u);
        return rows.empty() ? db::Record() : rows.front();
    }
    testing::ReportsContext t;
    // The comma decimal separator makes the formatted prices read "12,50".
    text::ScopedNumberSymbols comma{QChar(',')};
};

TEST_F(Labels, PricesInEurosAndFrancs) {
    const struct {
        const char* currency;
        QVariant sale;
        QVariant ttc, euro;  // null: not written
    } cases[] = {
        {"EUR", 100.0, "655,96", "100,00"},  // a euro unit shows its franc price, whatever mon_euro
        {"FRF", 655.957, "655,96", "100,00"},
        {"ZER", 100.0, "100,00", ""},  // a rate of 0 leaves the euro price empty
        {"NUL", 100.0, "100,00", ""},
        {"EUR", QVariant(), "", ""},          // no sale price
        {"XXX", 100.0, QVariant(), QVariant()},  // unknown currency: neither written
        {nullptr, 100.0, QVariant(), QVariant()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.currency ? c.currency : "null");
        // A null currency pointer becomes a null pro_mon, which is the last case.
        const db::Record r = one({{"pro_mon", c.currency ? QVariant(c.currency) : QVariant()},
                                  {"pro_vte", c.sale}});
        EXPECT_EQ(r.value("e_ttc"), c.ttc);
        EXPECT_EQ(r.value("e_euro"), c.euro);
        // Nullness is checked on its own, so that "not written" (null) cannot pass for an empty
        // string.
        EXPECT_EQ(r.value("e_ttc").isNull(), c.ttc.isNull());
    }
}

TEST_F(Labels, ArticleColumnsAndOrigins) {
    db::Record r = one({{"ref_art", "REF-A"}});
    EXPECT_EQ(r.text("e_li1"), "Vis");
    EXPECT_EQ(r.text("e_li2"), "corticale");
    EXPECT_EQ(r.text("e_ht"), "12,50");
    // A tariff of 0 prints the fixed "equal to the sale price" text, and origin "A" prints the
    // animal origin.
    EXPECT_EQ(r.text("e_res"), "EGAL AU PRIX DE VENTE TTC");
    EXPECT_EQ(r.text("e_ori"), "ORIGINE ANIMALE");
    r = one({{"ref_art", "REF-H"}});
    // A non-zero tariff is printed with two decimals followed by "  EUR".
    EXPECT_EQ(r.text("e_res"), "12,50  EUR");
    EXPECT_EQ(r.text("e_ori"), "ORIGINE HUMAINE");
    EXPECT_EQ(r.text("e_ht"), "");
    EXPECT_EQ(one({{"ref_art", "REF-X"}}).text("e_ori"), "ORIGINE NI ANIMALE NI HUMAINE");
    r = one({{"ref_art", "REF-N"}});
    EXPECT_EQ(r.text("e_ori"), "ORIGINE NI ANIMALE NI HUMAINE");
    EXPECT_EQ(r.text("e_res"), "");  // a Null tariff leaves it empty
    // An unknown reference writes empty strings, not nulls, into every article column.
    r = one({{"ref_art", "NOWHERE"}});
    for (const char* c : {"e_li1", "e_li2", "e_ht", "e_res", "e_ori"}) {
        EXPECT_EQ(r.value(c), "") << c;
        EXPECT_FALSE(r.value(c).isNull()) << c;
    }
}

TEST_F(Labels, TypesCodesAndSerials) {
    // Type F pads pie_art 7 to "007" and fills only the f_ columns.
    db::Record r = one({{"pro_typ", "F"}, {"pie_art", 7.0}, {"ino_cer", "I"}, {"pee_cer", "P"}, {"reg_art", "R"}});
    EXPECT_EQ(r.text("f_pie"), "007");
    EXPECT_EQ(r.text("f_ino"), "I");
    EXPECT_EQ(r.text("g_tis"), "");
    // Type G moves ino_cer, pee_cer and reg_art into the graft columns and leaves the F columns
    // empty.
    r = one({{"pro_typ", "G"}, {"ino_cer", "DONNEUR"}, {"pee_cer", "TISSU"}, {"reg_art", "01/02/2024"}});
    EXPECT_EQ(r.text("g_tis"), "DONNEUR");
    EXPECT_EQ(r.text("g_don"), "TISSU");
    EXPECT_EQ(r.text("g_dpr"), "01/02/2024");
    EXPECT_EQ(r.text("f_ino"), "");
    r = one({{"pro_typ", "N"}, {"lot_art", "LOT"}, {"ino_cer", "I"}});
    EXPECT_EQ(r.text("n_lot"), "LOT");
    EXPECT_EQ(r.text("f_ino"), "");
    // An unknown type writes no lot, even when the unit has one.
    r = one({{"pro_typ", "Z"}, {"lot_art", "LOT"}});
    EXPECT_EQ(r.text("n_lot"), "");

    // TIPS alone; an LPP code replaces it; a Null TIPS code is not looked up.
    r = one({{"pro_tip", "T1"}});
    EXPECT_EQ(r.text("e_tip"), "T1");
    EXPECT_EQ(r.text("e_ltip"), "Libellé TIPS");
    EXPECT_EQ(r.text("e_lpp"), "");
    r = one({{"pro_tip", "T1"}, {"pro_lpp", "1111111"}});
    EXPECT_EQ(r.text("e_tip"), "");
    EXPECT_EQ(r.text("e_ltip"), "");
    EXPECT_EQ(r.text("e_lpp"), "1111111");
    EXPECT_EQ(r.text("e_llpp"), "Libellé LPP 1");
    EXPECT_EQ(one({{"pro_tip", QVariant()}}).value("e_tip"), "");

    // KL: the supplier's serial and reference when filled.
    LabelRules kl = labelRules(LabelCaller::Generation, "KL", false);
    // An empty fou_imm keeps the unit's own immatriculation, while a filled fou_ref replaces the
    // reference.
    r = one({{"imm_art", "00000001"}, {"ref_art", "REF-A"}, {"fou_imm", ""}, {"fou_ref", "SUP-REF"}}, kl);
    EXPECT_EQ(r.text("e_imm"), "00000001");
    EXPECT_EQ(r.text("e_ref"), "SUP-REF");
    EXPECT_EQ(r.text("e_li1"), "Vis");  // the article still by the unit's own reference
    r = one({{"imm_art", "00000001"}, {"fou_imm", "S123"}}, kl);
    EXPECT_EQ(r.text("e_imm"), "S123");
    // With the third argument true, the supplier serial is ignored even at KL.
    EXPECT_EQ(one({{"imm_art", "1"}, {"fou_imm", "S"}}, labelRules(LabelCaller::Generation, "KL", true))
                  .text("e_imm"),
              "1");
}

TEST_F(Labels, MultiArticlesGiveOneLabelPerCode) {
    // REF-M's blank middle code is skipped, so two labels come out, each carrying the unit's price
    // columns.
    auto rows = labels({{"ref_art", "REF-M"}, {"pro_lpp", "MULTI"}, {"pro_mon", "EUR"}, {"pro_vte", 10.0}});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].text("e_lpp"), "1111111");
    EXPECT_EQ(rows[0].text("e_llpp"), "Libellé LPP 1");
    EXPECT_EQ(rows[1].text("e_lpp"), "3333333");
    EXPECT_EQ(rows[1].text("e_euro"), "10,00");
    // No row of codes: one label "MULTI" with the label of the code "MULTI".
    rows = labels({{"ref_art", "REF-A"}, {"pro_lpp", "MULTI"}});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text("e_llpp"), "Plusieurs codes");
    // Three blank codes: no label at all.
    EXPECT_TRUE(labels({{"ref_art", "REF-E"}, {"pro_lpp", "MULTI"}}).empty());
    // The traceability report: one label a unit, the TIPS code kept, no LPP columns.
    const LabelRules trace = labelRules(LabelCaller::Traceability, "KL", false);
    const db::Record r = one({{"ref_art", "REF-M"}, {"pro_lpp", "MULTI"}, {"pro_tip", "T1"},
                              {"imm_art", "1"}, {"fou_imm", "S"}},
                             trace);
    EXPECT_EQ(r.text("e_tip"), "T1");
    // The traceability rules leave the LPP columns null, meaning not written, and print the unit's
    // own immatriculation despite KL.
    EXPECT_TRUE(r.value("e_lpp").isNull());
    EXPECT_TRUE(r.value("e_llpp").isNull());
    EXPECT_EQ(r.text("e_imm"), "1");
}

TEST_F(Labels, SecondBarcodeInTheProductListingOnly) {
    const QVariantMap unit{{"pro_nho", "HOMOL"}, {"pro_ang", "ANG"}};
    // In the product listing at KB with false, pro_ang replaces pro_nho. With true, or from any
    // other caller, pro_nho is kept.
    EXPECT_EQ(one(unit, labelRules(LabelCaller::ProductListing, "KB", false)).text("e_nho"), "ANG");
    EXPECT_EQ(one(unit, labelRules(LabelCaller::ProductListing, "KB", true)).text("e_nho"), "HOMOL");
    EXPECT_EQ(one(unit, labelRules(LabelCaller::Generation, "KB", false)).text("e_nho"), "HOMOL");
    EXPECT_EQ(one({{"pro_nho", QVariant()}}).text("e_nho"), "");
}

TEST_F(Labels, GenerationEmptiesOrAddsInTheSelectionsOrder) {
    t.addUnit("00000002", {{"ref_art", "REF-M"}, {"pro_lpp", "MULTI"}});
    t.addUnit("00000001", {{"ref_art", "REF-A"}});
    testing::ReportsContext::addUnit(t.virt, "00000009", {{"ref_art", "REF-A"}});
    t.tri.exec("INSERT INTO etiq (e_imm) VALUES ('OLD')");
    // No criteria, ordered by imm_art.
    const UnitQuery all = UnitQuery::of({}, "imm_art");
    const std::vector<LabelSource> sources{
        {&t.main, all, labelRules(LabelCaller::Generation, "KA", false)},
        {&t.virt, all, labelRules(LabelCaller::Generation, "KA", true)}};
    // Four labels are written: 00000001, two for the MULTI unit 00000002 and the virtual 00000009.
    // They follow the source order, then imm_art within each source, after the kept "OLD" row.
    EXPECT_EQ(writeLabels(t.tri, t.main, false, sources, "EUR"), 4);
    EXPECT_EQ(t.column(t.tri, "SELECT e_imm FROM etiq ORDER BY rowid"),
              (QStringList{"OLD", "00000001", "00000002", "00000002", "00000009"}));
    // With true, etiq is emptied first, so only the virtual unit's label remains.
    EXPECT_EQ(writeLabels(t.tri, t.main, true, {sources[1]}, "EUR"), 1);
    EXPECT_EQ(t.column(t.tri, "SELECT e_imm FROM etiq"), QStringList{"00000009"});
}

TEST(LabelRange, DocumentNumberRanges) {
    RangeCheck r = checkNumberRange("", "");
    EXPECT_EQ(r.refusal, kMakeASelection);
    // A missing end becomes 999999 and a missing start 000000, so one bound alone is enough.
    r = checkNumberRange("000012", "");
    EXPECT_FALSE(r.refusal);
    EXPECT_EQ(r.fin, "999999");
    r = checkNumberRange("", "000040");
    EXPECT_EQ(r.deb, "000000");
    r = checkNumberRange("000050", "000040");
    EXPECT_EQ(r.refusal, kEndBeforeStartNumber);
    EXPECT_TRUE(r.clearBoxes);
    EXPECT_EQ(labelCountText(3), "Il y a 3 Produits");
}

}  // namespace
}  // namespace borvex::reports
