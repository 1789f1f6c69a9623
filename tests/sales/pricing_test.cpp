#include "sales/pricing.h"

#include <gtest/gtest.h>

#include "sales_fixture.h"

namespace borvex::sales {
namespace {

class Pricing : public ::testing::Test {
protected:
    void SetUp() override {
        t.addArticle("HT1", "K", {{"art_rem", "5"}});
        t.addArticle("TTC1", "K", {{"art_tar", "T"}, {"art_tva", "2"}, {"art_ttc", 120.0}});
        t.addArticle("MUL", "O", {{"art_lpp", "MULTI"}, {"art_tip", QVariant()}});
        t.addArticle("MUL0", "O", {{"art_lpp", "MULTI"}});
        t.addArticle("NS", "K", {{"art_nho", "NON SOUMIS"}, {"art_lib3", "troisième"}});
        t.addArticle("NUL", "K",
                     {{"art_li2", QVariant()},
                      {"art_pv1", QVariant()},
                      {"art_tip", QVariant()},
                      {"art_lpp", QVariant()}});
        t.db().exec(
            "INSERT INTO strartlpp (lpp_ref, lpp_1, lpp_2, lpp_3) VALUES "
            "('MUL', '1234567', NULL, '7654321'), ('MUL0', '', '', NULL)");
        t.db().exec(
            "INSERT INTO strparrem (rem_art, rem_clt, rem_rem) VALUES ('5', '2', 10), "
            "('5', '', 50)");
    }
    LinePrice price(const QString& ref, PricingContext ctx) {
        return *priceArticle(t.db(), ref, ctx);
    }
    testing::SalesFixture t;
};

TEST_F(Pricing, TariffDiscountSpecialPriceAndCodes) {
    PricingContext ctx = t.pricing();
    LinePrice p = price("HT1", ctx);
    EXPECT_EQ(p.li1, "Libellé HT1");
    EXPECT_EQ(p.tar, "H");
    EXPECT_DOUBLE_EQ(p.px, 100.0);  // art_pv1 on the "H" basis
    EXPECT_DOUBLE_EQ(p.pa, 40.0);
    EXPECT_DOUBLE_EQ(p.remx, 10.0);  // client class 2 x article class 5
    EXPECT_EQ(p.tva, "1");
    EXPECT_EQ(p.tip, "1111111");  // LPP from March 2004
    EXPECT_EQ(p.nho, "CE0123");
    EXPECT_TRUE(p.li3.isEmpty());

    EXPECT_DOUBLE_EQ(price("TTC1", ctx).px, 120.0);  // art_ttc otherwise

    t.db().exec("INSERT INTO strtarifclt (tar_clt, tar_ref, tar_pvt) VALUES ('000123', 'HT1', 80)");
    p = price("HT1", ctx);
    EXPECT_DOUBLE_EQ(p.px, 80.0);   // the special price replaces the tariff...
    EXPECT_DOUBLE_EQ(p.remx, 0.0);  // ...and cancels the discount
    EXPECT_TRUE(p.specialPrice);

    ctx.client = "000456";  // no special price, and no class: no discount
    ctx.clientClass = "";
    p = price("HT1", ctx);
    EXPECT_DOUBLE_EQ(p.px, 100.0);
    EXPECT_DOUBLE_EQ(p.remx, 0.0);

    ctx.vatRegime = "O";  // export: VAT code 0
    EXPECT_EQ(price("HT1", ctx).tva, "0");
    ctx.vatRegime = "I";  // intra-community keeps the code (the rate is 0)
    EXPECT_EQ(price("HT1", ctx).tva, "1");

    ctx.dateKey = "20040229";  // before March 2004: TIPS
    EXPECT_EQ(price("HT1", ctx).tip, "T-OLD");
    ctx.dateKey = "20040301";
    EXPECT_EQ(price("HT1", ctx).tip, "1111111");

    EXPECT_EQ(price("MUL", ctx).tip, "12345677654321");  // the article's codes, one after another
    EXPECT_EQ(price("MUL0", ctx).tip, "MULTI");          // no code: kept as it is
    ctx.expandMulti = false;                             // proformas keep "MULTI"
    EXPECT_EQ(price("MUL", ctx).tip, "MULTI");

    ctx.thirdLabel = true;
    p = price("NS", ctx);
    EXPECT_TRUE(p.nho.isEmpty());  // "NON SOUMIS" is not shown
    EXPECT_EQ(p.li3, "troisième");

    p = price("NUL", ctx);  // Null fields: empty and 0
    EXPECT_TRUE(p.li2.isEmpty());
    EXPECT_TRUE(p.tip.isEmpty());
    EXPECT_DOUBLE_EQ(p.px, 0.0);

    EXPECT_FALSE(priceArticle(t.db(), "NOPE", ctx));
}

TEST_F(Pricing, VatRateOfALine) {
    EXPECT_DOUBLE_EQ(lineVatRate(t.db(), "1", "N", 2024), 5.5);
    EXPECT_DOUBLE_EQ(lineVatRate(t.db(), "1", "O", 2024), 0.0);  // no VAT charged
    EXPECT_DOUBLE_EQ(lineVatRate(t.db(), "1", "I", 2024), 0.0);
    EXPECT_DOUBLE_EQ(lineVatRate(t.db(), "9", "N", 2013), 19.6);  // unknown code, by year
    EXPECT_DOUBLE_EQ(lineVatRate(t.db(), "9", "N", 2014), 20.0);
    EXPECT_DOUBLE_EQ(lineVatRate(t.db(), "9", "N", 2024, VatDefault::Always196), 19.6);
}

struct AmountCase {
    double px, remx, qte;
    const char* tar;
    double rate;
    bool vat;
    double pv, ht, ttc;
};

TEST(LineAmounts, RoundedStepByStep) {
    const AmountCase cases[] = {
        {100, 10, 3, "H", 20, true, 90, 270, 324},
        {100, 10, 2, "H", 5.5, true, 90, 180, 189.9},
        {120, 0, 2, "T", 20, true, 100, 200, 240},
        {120, 0, 1, "T", 20, true, 100, 100, 120},
        {9.99, 0, 3, "T", 5.5, true, 9.47, 28.41, 29.97},
        {19.99, 10, 1, "H", 0, true, 17.99, 17.99, 17.99},  // 19.99 - 1.999 = 17.991
        {120, 0, 2, "T", 20, false, 120, 240, 240},         // export: no VAT either way
        {100, 10, 3, "H", 20, false, 90, 270, 270},
        {100, 100, 3, "H", 20, true, 0, 0, 0},          // discount 100
        {120, 0, -1, "T", 20, true, 100, -100, -120},   // credit note
        {105.5, 0, 1, "", 5.5, true, 100, 100, 105.5},  // a basis other than "H" includes VAT
        {0.125, 0, 1, "H", 0, true, 0.13, 0.13, 0.13},  // half a cent rounds up
    };
    for (const AmountCase& c : cases) {
        const LineAmounts a = lineAmounts(c.px, c.remx, c.qte, c.tar, c.rate, c.vat);
        EXPECT_DOUBLE_EQ(a.pv, c.pv) << c.px << " " << c.tar << " " << c.qte;
        EXPECT_DOUBLE_EQ(a.ht, c.ht) << c.px << " " << c.tar << " " << c.qte;
        EXPECT_DOUBLE_EQ(a.ttc, c.ttc) << c.px << " " << c.tar << " " << c.qte;
    }
    EXPECT_DOUBLE_EQ(netPrice(80, 25), 60.0);
}

}  // namespace
}  // namespace borvex::sales
