/*
 * Tests the helpers the article window calls as boxes are left. computePrices derives one price
 * from the other at the screen's taux_tva. checkVatCode and applyVatCheck check a VAT code against
 * strparfac and recompute, and followVatCode keeps taux_tva and label10 in line with the code
 * shown. The TIPS, LPP, account, family and supplier lookups fill labels, codes and prices from
 * the data folder. Price tests set a comma as the decimal separator for their scope, and code
 * lists are checked through ui::RecordStore with the specs from codeListSpec.
 */
#include <gtest/gtest.h>

#include "articles/article_codes.h"
#include "articles/article_store.h"
#include "articles/articles_fixture.h"
#include "platform/text/format_patterns.h"

namespace borvex::articles {
namespace {

using testing::ArticleData;

TEST(ArticlePrices, ComputedFromTheBasisAtTheRate) {
    // The number symbols are swapped only while comma lives, and every expected string such as
    // "105,50" depends on that.
    text::ScopedNumberSymbols comma(',');
    struct Case {
        PriceBasis basis;
        double rate;
        const char* pv1;
        const char* ttc;
        // When creating, txtres is set to the resulting TTC. Otherwise txtres is only reformatted,
        // and an empty one stays empty.
        bool creating;
        const char* res;
        const char* pv1After;
        const char* ttcAfter;
        const char* resAfter;
    };
    // HT 100 at 5.5 gives 100 × 1.055 = 105,50, and TTC 100 at 20 gives 100 / 1.2 = 83,33. HT
    // "83.33" at 20 gives 99.996, shown as 100,00, and the dot is read even under comma symbols.
    // With basis None the HT comes from the TTC: 120 / 1.2 = 100,00.
    const Case cases[] = {
        {PriceBasis::HT, 5.5, "100", "0", false, "7", "100,00", "105,50", "7,00"},
        {PriceBasis::TTC, 5.5, "0", "105,50", false, "7", "100,00", "105,50", "7,00"},
        {PriceBasis::TTC, 20, "0", "100", false, "", "83,33", "100,00", ""},
        {PriceBasis::HT, 20, "83.33", "1", true, "0", "83,33", "100,00", "100,00"},
        {PriceBasis::None, 20, "5", "120", false, "1", "100,00", "120,00", "1,00"},
        // A driving price of zero computes nothing: both are only reformatted.
        {PriceBasis::HT, 20, "0", "12,5", true, "3", "0,00", "12,50", "12,50"},
        // Text that is no number computes nothing and stays for Valider to refuse.
        {PriceBasis::HT, 20, "abc", "12", false, "3", "abc", "12,00", "3,00"},
    };
    for (const Case& c : cases) {
        ArticleScreen s;
        s.taux_tva = c.rate;
        s.fields.basis = c.basis;
        s.fields.txtpv1 = c.pv1;
        s.fields.txtttc = c.ttc;
        s.fields.txtres = c.res;
        computePrices(s, c.creating);
        // For failures, each case is labelled by its two input prices.
        const std::string at = std::string(c.pv1) + " / " + c.ttc;
        EXPECT_EQ(s.fields.txtpv1, c.pv1After) << at;
        EXPECT_EQ(s.fields.txtttc, c.ttcAfter) << at;
        EXPECT_EQ(s.fields.txtres, c.resAfter) << at;
    }
}

TEST(ArticlePrices, VatCodeCheckAndTheFallbackRate) {
    text::ScopedNumberSymbols comma(',');
    ArticleData d;
    // Only codes "1" and "2" have rows.
    d.addVat("1", 5.5);
    d.addVat("2", 20);
    struct Case {
        const char* typed;
        bool refusedAtOnce;
        const char* code;
        const char* label;
        double rate;
    };
    // Compared as text, codes up to "3" pass the range test, so "25" does while "4" and "A" do
    // not, and the empty code is refused too. Every code that fails either way ends as code "1"
    // with rate 5.5.
    const Case cases[] = {
        {"2", false, "2", "20,00", 20},
        {"1", false, "1", "5,50", 5.5},
        {"3", false, "1", "Ce code n'existe pas", 5.5},   // in range, no row
        {"25", false, "1", "Ce code n'existe pas", 5.5},  // sorts before "3"
        {"4", true, "1", "Ce code n'existe pas", 5.5},
        {"A", true, "1", "Ce code n'existe pas", 5.5},
        {"", true, "1", "Ce code n'existe pas", 5.5},
    };
    for (const Case& c : cases) {
        const VatCheck v = checkVatCode(d.main, c.typed);
        EXPECT_EQ(v.refusedAtOnce, c.refusedAtOnce) << c.typed;
        EXPECT_EQ(v.code, c.code) << c.typed;
        EXPECT_EQ(v.label, c.label) << c.typed;
        EXPECT_DOUBLE_EQ(v.rate, c.rate) << c.typed;
    }
    // A code in range without a row: recomputed at 5.5 %. Refused at once: prices untouched.
    ArticleScreen s;
    s.fields.basis = PriceBasis::HT;
    s.fields.txtpv1 = "100";
    s.fields.txtttc = "999";
    applyVatCheck(s, checkVatCode(d.main, "4"), false);
    EXPECT_EQ(s.fields.txtttc, "999");
    // The fallback still recomputes from the HT basis: 100 × 1.055 = 105,50.
    applyVatCheck(s, checkVatCode(d.main, "3"), false);
    EXPECT_EQ(s.fields.txtttc, "105,50");
    // Here 100 × 1.2 = 120,00, and the accepted code is written to txttva.
    applyVatCheck(s, checkVatCode(d.main, "2"), false);
    EXPECT_EQ(s.fields.txtttc, "120,00");
    EXPECT_EQ(s.fields.txttva, "2");

    // Choosing the basis: the letter always, the computation while editing only.
    choosePriceBasis(s, PriceBasis::TTC, false, false);
    EXPECT_EQ(s.fields.txttar, "T");
    s.fields.txtttc = "60";
    // While editing, TTC 60 at the 20 rate left by code "2" gives 60 / 1.2 = 50,00.
    choosePriceBasis(s, PriceBasis::TTC, true, false);
    EXPECT_EQ(s.fields.txtpv1, "50,00");
}

TEST(ArticlePrices, TheRateIsThatOfTheCodeShown) {
    text::ScopedNumberSymbols comma(',');
    ArticleData d;
    d.addVat("1", 20);
    // The rates are swapped from the previous test, so a stale rate would show in the results.
    d.addVat("2", 5.5);
    ArticleScreen s;
    s.fields.basis = PriceBasis::HT;
    s.fields.txtpv1 = "1500";
    // A display at code "2", then a new article's preset code "1": its rate, not the one left.
    d.addArticle("A0", {{"art_tva", "2"},
                        {"art_pv1", 10.0},
                        {"art_ttc", 10.55},
                        {"art_res", 0.0},
                        {"art_pam", 0.0},
                        {"art_rem", "0"}});
    // showArticle reads art_tva "2" and takes its rate of 5.5.
    showArticle(d.main, *findArticle(d.main, "A0"), articleInstallation("KG"), s);
    EXPECT_DOUBLE_EQ(s.taux_tva, 5.5);
    // Clearing for a creation presets code "1", and followVatCode then reads that code's row, so
    // the label and the rate come from "1".
    clearArticle(s, articleInstallation("KG"), true);
    s.fields.basis = PriceBasis::HT;
    s.fields.txtpv1 = "1500";
    followVatCode(d.main, s);
    EXPECT_EQ(s.label10, "20,00");
    computePrices(s, true);
    // 1500 × 1.2 = 1800,00, which proves that the 20 of code "1" was used.
    EXPECT_EQ(s.fields.txtttc, "1800,00");
    // A code typed and not left yet; one without a row reads as a display reads it.
    s.fields.txttva = "2";
    followVatCode(d.main, s);
    EXPECT_DOUBLE_EQ(s.taux_tva, 5.5);
    // Code "3" has no row, so label10 reads "Inconnu" and taux_tva keeps the 5.5 it already held.
    s.fields.txttva = "3";
    followVatCode(d.main, s);
    EXPECT_EQ(s.label10, "Inconnu");
    EXPECT_DOUBLE_EQ(s.taux_tva, 5.5);
    // A refused code becomes "1" at the rate of "1"; the label keeps saying why.
    for (const char* refused : {"3", "7"}) {
        applyVatCheck(s, checkVatCode(d.main, refused), true);
        followVatCode(d.main, s);
        EXPECT_EQ(s.fields.txttva, "1") << refused;
        EXPECT_DOUBLE_EQ(s.taux_tva, 20) << refused;
        EXPECT_EQ(s.label10, "Ce code n'existe pas") << refused;
    }
}

TEST(ArticleCodes, TipsAndLppBringTheirPricesPerInstallation) {
    text::ScopedNumberSymbols comma(',');
    ArticleData d;
    d.addTips("1234567", "TIPS hanche", 150.5);
    d.addTips("7654321", QVariant(), QVariant());
    d.addLpp("3102204", "LPP hanche", 120.0, "1234567");
    d.addLpp("3102205", "LPP sans TIPS", QVariant(), QVariant());
    // The three LPP rows cover a price with a known TIPS code, neither of the two, and a TIPS code
    // that strpartips lacks.
    d.addLpp("3102206", "LPP TIPS inconnu", 80.0, "0000000");

    struct Case {
        const char* inst;
        bool price;
    };
    // Installations KA, KB and KL take the TIPS price, while KD and KJ get only the label.
    for (const Case& c : {Case{"KA", true}, Case{"KB", true}, Case{"KL", true}, Case{"KD", false},
                          Case{"KJ", false}}) {
        ArticleScreen s;
        s.taux_tva = 5.5;
        s.fields.basis = PriceBasis::HT;
        s.fields.category = Category::Tips;
        s.fields.txttip = "1234567";
        s.fields.txtttc = "10";
        // A price that is taken becomes both the TTC and txtres, the basis turns TTC, and the HT
        // is derived at 5.5: 150.50 / 1.055 = 142,65.
        EXPECT_EQ(leaveTipsCode(d.main, s, articleInstallation(c.inst), true), CodeLeave::Found);
        EXPECT_EQ(s.label2, "TIPS hanche") << c.inst;
        EXPECT_EQ(s.fields.txtttc, c.price ? "150,50" : "10") << c.inst;
        EXPECT_EQ(s.fields.basis, c.price ? PriceBasis::TTC : PriceBasis::HT) << c.inst;
        if (c.price) EXPECT_EQ(s.fields.txtres, "150,50") << c.inst;
        if (c.price) EXPECT_EQ(s.fields.txtpv1, "142,65") << c.inst;
    }

    ArticleScreen s;
    s.fields.category = Category::Tips;
    s.fields.txttip = "9999999";
    s.label2 = "old";
    // An unknown code under the Tips category returns NotFound and overwrites the old label.
    EXPECT_EQ(leaveTipsCode(d.main, s, articleInstallation("KA"), false), CodeLeave::NotFound);
    EXPECT_EQ(s.label2, "Ce code n'existe pas");
    // Under another category the code is not looked up at all, and the label is emptied.
    s.fields.category = Category::Lpp;
    EXPECT_EQ(leaveTipsCode(d.main, s, articleInstallation("KA"), false), CodeLeave::OtherCategory);
    EXPECT_EQ(s.label2, "");

    // LPP: the price in every installation, its TIPS code brought and named.
    s = ArticleScreen{};
    s.fields.category = Category::Lpp;
    s.fields.txtlpp = "3102204";
    EXPECT_EQ(leaveLppCode(d.main, s, false), CodeLeave::Found);
    EXPECT_EQ(QStringList({s.label41, s.fields.txtttc, s.fields.txtres, s.fields.txttip, s.label2}),
              QStringList({"LPP hanche", "120,00", "120,00", "1234567", "TIPS hanche"}));
    // Taking the LPP price sets the basis letter to "T".
    EXPECT_EQ(s.fields.txttar, "T");
    s.fields.txtlpp = "3102205";  // no price, no TIPS code: both stay, the basis turns TTC
    s.fields.txtttc = "99";
    EXPECT_EQ(leaveLppCode(d.main, s, false), CodeLeave::Found);
    // An LPP row without a price leaves 99 in place, only reformatted.
    EXPECT_EQ(s.fields.txtttc, "99,00");
    EXPECT_EQ(s.fields.txttip, "1234567");
    s.fields.txtlpp = "3102206";  // a TIPS code that strpartips lacks empties the TIPS label
    leaveLppCode(d.main, s, false);
    EXPECT_EQ(s.fields.txttip, "0000000");
    EXPECT_EQ(s.label2, "");
    s.fields.txtlpp = "0'1";  // a quote is only a character of the code
    EXPECT_EQ(leaveLppCode(d.main, s, false), CodeLeave::NotFound);
    EXPECT_EQ(s.label41, "Ce code n'existe pas");

    // Categories.
    chooseCategory(s, Category::Tips);
    EXPECT_EQ(s.fields.txtlpp, "");
    EXPECT_EQ(s.fields.txttip, "0000000");
    chooseCategory(s, Category::Multi);
    EXPECT_EQ(QStringList({s.fields.txtlpp, s.fields.txttip, s.label41}),
              QStringList({"MULTI", "", " Plusieurs LPP"}));
    EXPECT_EQ(leaveLppCode(d.main, s, false), CodeLeave::OtherCategory);
}

TEST(ArticleCodes, SeveralLppCodesOfAnArticle) {
    ArticleData d;
    d.addLpp("3102204", "LPP hanche");
    d.addLpp("3102205", QVariant());
    // First opening: an empty row at once; opened again, its empty codes read "Code Inconnu".
    MultiLpp m = openMultiLpp(d.main, "A1");
    EXPECT_EQ(m.codes, (std::array<QString, 3>{"", "", ""}));
    EXPECT_EQ(d.main.scalar("SELECT count(*) FROM strartlpp WHERE lpp_ref = 'A1'").toInt(), 1);
    m = openMultiLpp(d.main, "A1");
    EXPECT_EQ(m.labels, (std::array<QString, 3>{"Code Inconnu", "Code Inconnu", "Code Inconnu"}));

    EXPECT_TRUE(saveMultiLpp(d.main, "A1", {"3102204", "3102205", "9999999"}));
    // Each reference has a single strartlpp row, so saving twice updates that row rather than
    // adding one.
    EXPECT_TRUE(saveMultiLpp(d.main, "A1", {"3102204", "3102205", "9999999"}));
    EXPECT_EQ(d.main.scalar("SELECT count(*) FROM strartlpp").toInt(), 1);  // never a second row
    m = openMultiLpp(d.main, "A1");
    // A known code gives its lpp_lib, a null lpp_lib gives an empty label, and a code with no row
    // gives "Code Inconnu".
    EXPECT_EQ(m.labels, (std::array<QString, 3>{"LPP hanche", "", "Code Inconnu"}));
    // multiLppName returns an empty string for a null lpp_lib and no value for a code without a
    // row.
    EXPECT_EQ(multiLppName(d.main, "3102204"), QString("LPP hanche"));
    EXPECT_EQ(multiLppName(d.main, "3102205"), QString(""));
    EXPECT_FALSE(multiLppName(d.main, "1111111"));

    // A blank reference writes nothing.
    EXPECT_FALSE(saveMultiLpp(d.main, "  ", {"3102204", "", ""}));
    // An empty reference does not get the empty row that opening creates for a new reference.
    openMultiLpp(d.main, "");
    EXPECT_EQ(d.main.scalar("SELECT count(*) FROM strartlpp").toInt(), 1);
}

TEST(ArticleCodes, AccountsByClassAndChart) {
    ArticleData d;
    // Accounts beginning with 7, 6 and 3 are stored in compta.mdb.
    for (const char* a : {"706000000", "707100000", "607000000", "601000000", "370000000"})
        d.addAccount(a);
    struct Case {
        AccountKind kind;
        const char* account;
        const char* refusal;  // "" accepted
    };
    // An account is accepted only when strplan has it and its first digit fits the kind: 7 for
    // Sales and Export, 6 for Purchase and 3 for Fourth. "700000000" fits but has no row.
    const Case cases[] = {
        {AccountKind::Sales, "706000000", ""},
        {AccountKind::Sales, "607000000", "Cette imputation comptable VENTE n'existe pas"},
        {AccountKind::Sales, "700000000", "Cette imputation comptable VENTE n'existe pas"},
        {AccountKind::Sales, "", "Cette imputation comptable VENTE n'existe pas"},
        {AccountKind::Export, "707100000", ""},
        {AccountKind::Export, "370000000", "Cette imputation comptable VENTE EXPORT n'existe pas"},
        {AccountKind::Purchase, "601000000", ""},  // any class 6 typed, though the list offers 607
        {AccountKind::Purchase, "706000000", "Cette imputation comptable ACHAT n'existe pas"},
        {AccountKind::Fourth, "370000000", ""},
        {AccountKind::Fourth, "707100000", "Cette imputation comptable STOCK n'existe pas"},
        {AccountKind::Fourth, "3'", "Cette imputation comptable STOCK n'existe pas"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(checkAccount(d.compta, c.kind, c.account), QString::fromUtf8(c.refusal))
            << c.account;

    // Runs the list query that an installation gets for a kind against compta.mdb and returns the
    // cpt_aff values in order.
    auto listed = [&](AccountKind k, const char* inst) {
        const ArticleQuery q = accountListQuery(k, articleInstallation(inst));
        QStringList out;
        for (const db::Record& r : d.compta.select(q.sql, q.params)) out << r.text("cpt_aff");
        return out;
    };
    // Sales lists both accounts beginning with 7. Purchase offers only 607000000, yet 601000000 is
    // accepted when typed. Fourth lists the 3 account under KJ and the 7 accounts under KA.
    EXPECT_EQ(listed(AccountKind::Sales, "KA"), QStringList({"706000000", "707100000"}));
    EXPECT_EQ(listed(AccountKind::Purchase, "KA"), QStringList({"607000000"}));
    EXPECT_EQ(listed(AccountKind::Fourth, "KJ"), QStringList({"370000000"}));
    EXPECT_EQ(listed(AccountKind::Fourth, "KA"), QStringList({"706000000", "707100000"}));
    // accountRule names the box that gets the focus when an account of that kind is refused.
    EXPECT_EQ(accountRule(AccountKind::Fourth).box, "Txtcpts");
}

TEST(ArticleCodes, FamiliesSubFamiliesAndSuppliers) {
    ArticleData d;
    d.addParam("A", "001", "Hanches", "706000000");
    d.addParam("A", "002", "Genoux", "");
    d.addParam("W", "003", "Ancillaires");
    d.addParam("S", "010", "Cotyles", "001");
    d.addSupplier("000012", "Implants du Nord");
    // supplierCode pads "12" to the six characters "000012" stored in fou_cod.
    EXPECT_EQ(supplierCode("12"), "000012");
    EXPECT_EQ(lookupSupplier(d.main, supplierCode("12")).name, QString("Implants du Nord"));
    // A quote is just a character of the code, so no row matches and found is false.
    EXPECT_FALSE(lookupSupplier(d.main, "0'12").found);

    ArticleScreen s;
    s.fields.txtop1 = "A";
    s.fields.txtcpt = "700000000";
    s.fields.txtfam = "001";
    // The family's account replaces txtcpt only when creating, only under KA, and only when that
    // account is not empty.
    EXPECT_TRUE(leaveFamily(d.main, s, articleInstallation("KA"), false));
    EXPECT_EQ(s.fields.txtcpt, "700000000");  // a modification keeps its account
    EXPECT_TRUE(leaveFamily(d.main, s, articleInstallation("KA"), true));
    EXPECT_EQ(s.fields.txtcpt, "706000000");  // KA creation: the family's account
    s.fields.txtfam = "002";
    EXPECT_TRUE(leaveFamily(d.main, s, articleInstallation("KA"), true));
    EXPECT_EQ(s.fields.txtcpt, "706000000");  // an empty account changes nothing
    s.fields.txtfam = "001";
    s.fields.txtcpt = "700000000";
    EXPECT_TRUE(leaveFamily(d.main, s, articleInstallation("KB"), true));
    EXPECT_EQ(s.fields.txtcpt, "700000000");
    // With "X" in the first box, family "001" is no longer found, so the box is cleared and label8
    // says why.
    s.fields.txtop1 = "X";  // the ancillary families
    EXPECT_FALSE(leaveFamily(d.main, s, articleInstallation("KB"), true));
    EXPECT_EQ(s.fields.txtfam, "");
    EXPECT_EQ(s.label8, "Ce code n'existe pas");

    s.fields.txtsfam = "010";
    // Sub-family "010" is found, and its lib_par becomes label43.
    EXPECT_TRUE(leaveSubFamily(d.main, s));
    EXPECT_EQ(s.label43, "Cotyles");
    // Family "002" has no sub-family rows, so its list is empty.
    const ArticleQuery subs = subFamilyListQuery("002");
    EXPECT_TRUE(d.main.select(subs.sql, subs.params).isEmpty());  // "Aucune s/famille ..."
    // The list for "A" holds the two rows added with letter "A" and leaves out the "W" row.
    const ArticleQuery fams = familyListQuery(familyLetter("A"));
    EXPECT_EQ(d.main.select(fams.sql, fams.params).size(), 2);
}

TEST(ArticleCodes, CodeListsRefuseEmptyAndDuplicateCodes) {
    ArticleData d;
    d.addLpp("3102204", "LPP hanche");
    d.addParam("A", "001", "Hanches");
    d.addParam("W", "001", "Ancillaires");
    // checkCell with row -1 checks a new row, here with an existing code, a blank code and a free
    // code in turn.
    ui::RecordStore lpp(d.main, codeListSpec(CodeList::Lpp));
    db::Record row;
    row.set("lpp_code", "3102204");
    EXPECT_EQ(lpp.checkCell(-1, row), "Ce code existe déjà");
    row.set("lpp_code", " ");
    // A single space counts as no code here, unlike the required boxes in checkArticle.
    EXPECT_EQ(lpp.checkCell(-1, row), " Code obligatoire");
    row.set("lpp_code", "3102299");
    EXPECT_EQ(lpp.checkCell(-1, row), "");
    ui::RecordStore fam(d.main, codeListSpec(CodeList::Families));
    db::Record f;
    f.set("num_par", "001");
    EXPECT_EQ(fam.checkCell(-1, f), "Ce code existe déjà");
    ui::RecordStore anc(d.main, codeListSpec(CodeList::SubFamilies));
    // The sub-family list does not see the "A" family "001", so that code is free there.
    EXPECT_EQ(anc.checkCell(-1, f), "");  // another list
}

}  // namespace
}  // namespace borvex::articles
