// Set definitions from the articles, the definition panel's prices and saves, bills of materials.
#include "sales/instrument_sets.h"

#include <gtest/gtest.h>

#include "platform/text/format_patterns.h"
#include "sets_fixture.h"

namespace borvex::sales {
namespace {

using testing::SetsFixture;

// Dereferences the lookup result without a check, so callers only pass codes that a refresh has
// already written.
db::Record definition(SetsFixture& t, const QString& code) {
    return *setDefinition(t.sets(), code);
}

// A refresh creates a definition only for articles that carry the set mark. A later refresh copies
// prices, VAT, accounts and basis from the article again, but keeps the label and counters edited
// on the definition. Definitions whose article lost its mark are left as they are.
TEST(SetDefinitions, RefreshFromTheArticles) {
    SetsFixture t;
    // Sixty characters, so the check below shows the stored label is cut to its first 50.
    const QString longLabel = QString(60, QChar('L'));
    t.addSetArticle("ANC1", longLabel);
    t.addSetArticle("ANC2", "BOITE RACHIS", {{"art_tar", "T"}, {"art_tva", QVariant()}});
    t.addArticle("PLAIN", "O");  // no mark: no set
    // The count returned is the number of definitions written, one per marked article.
    EXPECT_EQ(refreshSetDefinitions(t.sets()), 2);
    EXPECT_EQ(t.count("SELECT COUNT(*) FROM strancillaire"), 2);
    const db::Record a = definition(t, "ANC1");
    EXPECT_EQ(a.text("anc_lib"), longLabel.left(50));
    for (const char* counter : {"anc_stk", "anc_depot", "anc_util"})
        EXPECT_EQ(a.value(counter).toInt(), 0) << counter;
    // A fresh definition gets this stock account even though the article sets none.
    EXPECT_EQ(a.text("anc_cpts"), "370000000");
    EXPECT_TRUE(definition(t, "ANC2").value("anc_tva").isNull());  // a Null stays Null

    // The article changes; the definition's label and counters were changed meanwhile.
    t.sets().exec("UPDATE strancillaire SET anc_lib = 'BOITE RENOMMEE', anc_stk = 4, anc_ht = 1 "
                  "WHERE anc_code = 'ANC1'");
    t.db().exec("UPDATE strarticle SET art_pv1 = 250, art_ttc = 299, art_tva = '1', art_li1 = "
                "'AUTRE', art_cpt = '706100000', art_tar = 'T' WHERE art_ref = 'ANC1'");
    t.db().exec("UPDATE strarticle SET art_anc = 'A', art_pv1 = 1 WHERE art_ref = 'ANC2'");
    t.addSetArticle("ANC3", "BOITE NEUVE");
    // Only ANC3 is new, so the count is 1. The changed ANC1 is updated but not counted.
    EXPECT_EQ(refreshSetDefinitions(t.sets()), 1);
    struct Case {
        const char* code;
        const char* field;
        QVariant expected;
    };
    // For ANC1, the price, VAT, account and basis follow the article, while the hand-set label and
    // stock counter of 4 survive. ANC2 lost its mark, so its price stays 100 rather than the
    // article's 1.
    const Case cases[] = {
        {"ANC1", "anc_ht", 250.0},          {"ANC1", "anc_ttc", 299.0},
        {"ANC1", "anc_tva", "1"},           {"ANC1", "anc_cpt", "706100000"},
        {"ANC1", "anc_tar", "T"},           {"ANC1", "anc_lib", "BOITE RENOMMEE"},
        {"ANC1", "anc_stk", 4},             {"ANC2", "anc_ht", 100.0},  // no longer a set: kept
        {"ANC3", "anc_lib", "BOITE NEUVE"},
    };
    // Both sides are compared as text, so 250.0 matches the stored price whatever type the record
    // returns.
    for (const Case& c : cases)
        EXPECT_EQ(definition(t, c.code).value(c.field).toString(), c.expected.toString())
            << c.code << " " << c.field;
}

// One price is derived from the other: from HT when excludingTax is set, otherwise from TTC. All
// three prices are written back with two decimals. For example, 100 at 19.6 gives 100 × 1.196 =
// 119.60, and 105.50 TTC at 5.5 gives 105.50 / 1.055 = 100.00.
TEST(SetDefinitions, PricesBetweenHtAndTtc) {
    // The decimal point and group symbol are pinned, so the expected strings do not depend on the
    // machine's locale.
    text::ScopedNumberSymbols symbols(QChar('.'), QChar(' '));
    struct Case {
        const char* what;
        double rate;
        bool excludingTax;
        QString ht, ttc, pa;
        QString wantHt, wantTtc, wantPa;
    };
    const Case cases[] = {
        {"HT at 19.6", 19.6, true, "100", "0", "12.5", "100.00", "119.60", "12.50"},
        {"TTC at 5.5", 5.5, false, "0", "105.50", "", "100.00", "105.50", "0.00"},
        {"comma typed", 5.5, false, "0", "105,50", "3", "100.00", "105.50", "3.00"},
        {"HT of 0 keeps the TTC", 19.6, true, "0", "77.1", "0", "0.00", "77.10", "0.00"},
        {"no number reads 0", 19.6, true, "abc", "x", "1.2.3", "0.00", "0.00", "0.00"},
        {"rounded half up", 20, true, "10.005", "0", "0", "10.01", "12.01", "0.00"},
    };
    for (const Case& c : cases) {
        DefinitionPanel p;
        p.excludingTax = c.excludingTax;
        p.ht = c.ht;
        p.ttc = c.ttc;
        p.pa = c.pa;
        computeSetPrices(p, c.rate);
        EXPECT_EQ(p.ht, c.wantHt) << c.what;
        EXPECT_EQ(p.ttc, c.wantTtc) << c.what;
        EXPECT_EQ(p.pa, c.wantPa) << c.what;
    }
}

// The panel's VAT and account lists are built from the VAT table and the accounting plan. Values
// that are not in a list are shown as stored.
TEST(SetDefinitions, PanelListsAndSave) {
    SetsFixture t;
    t.addSetArticle("ANC1", "BOITE ORTHO",
                    {{"art_tva", "5"}, {"art_cpta", "601999999"}, {"art_tar", "X"},
                     {"art_pv1", 0.0}, {"art_ttc", 105.5}});
    refreshSetDefinitions(t.sets());
    const DefinitionLists lists = definitionLists(t.db(), t.compta());
    EXPECT_EQ(lists.vat, (QStringList{"1 - Réduit", "2 - Intermédiaire", "3 - Normal"}));
    EXPECT_EQ(lists.sales, (QStringList{"706000000 - Ventes", "707000000 - Export"}));
    EXPECT_EQ(lists.purchase, QStringList{"607000000 - Achats"});
    // A cleared panel defaults its VAT to the third entry of the list.
    EXPECT_EQ(clearedPanel(lists).vat, "3 - Normal");  // the third entry

    DefinitionPanel p = panelOf(definition(t, "ANC1"), lists);
    EXPECT_FALSE(p.excludingTax);          // any basis but "H" is TTC
    EXPECT_EQ(p.vat, "5");                 // not in the list: kept as stored
    EXPECT_EQ(p.purchase, "601999999");
    EXPECT_EQ(p.sales, "706000000 - Ventes");
    // A VAT code with no row falls back to kDefaultSetVatRate.
    EXPECT_DOUBLE_EQ(setVatRate(t.db(), "5"), 2.1);
    EXPECT_DOUBLE_EQ(setVatRate(t.db(), "9"), kDefaultSetVatRate);

    // The code is typed in lower case. The save finds the definition anyway and writes the code
    // back to the panel in upper case.
    p.code = "anc1";
    ASSERT_TRUE(saveDefinition(t.sets(), p, setVatRate(t.db(), "5")).ok());
    const db::Record saved = definition(t, "ANC1");
    EXPECT_EQ(saved.text("anc_tva"), "5");
    EXPECT_EQ(saved.text("anc_cpta"), "601999999");
    // The panel says TTC, so the save writes "T" in place of the article's "X".
    EXPECT_EQ(saved.text("anc_tar"), "T");
    // 105.50 / 1.021 = 103.329…, which rounds to 103.33.
    EXPECT_DOUBLE_EQ(saved.number("anc_ht"), 103.33);  // 105.50 at the set's own 2.1
    EXPECT_EQ(p.code, "ANC1");

    // An empty label is refused. The unknown code that follows is refused as well, with backToList
    // set, and no row is added.
    p.label.clear();
    EXPECT_EQ(saveDefinition(t.sets(), p, 19.6).refusal, msg::kSetLabelRequired);
    p.label = "X";
    p.code = "INCONNU";
    const DefinitionSave missing = saveDefinition(t.sets(), p, 19.6);
    EXPECT_EQ(missing.refusal, "Ce code n'existe pas");
    EXPECT_TRUE(missing.backToList);
    EXPECT_EQ(t.count("SELECT COUNT(*) FROM strancillaire"), 1);
}

// Opening a bill creates its "000" set line once. Each new component takes the code one above the
// highest line, so a gap left by a deletion stays, while a freed highest code is reused. A
// deletion returns the number of rows removed and never touches "000".
TEST(BillOfMaterials, LineCodesAndTotal) {
    SetsFixture t;
    t.addSetArticle("ANC1", "BOITE");
    refreshSetDefinitions(t.sets());
    EXPECT_EQ(componentTotal(t.sets(), "ANC1"), 0);
    EXPECT_EQ(openNomenclature(t.sets(), "ANC1", "BOITE"), 0);
    EXPECT_EQ(openNomenclature(t.sets(), "ANC1", "BOITE"), 0);  // created once
    EXPECT_EQ(t.count("SELECT COUNT(*) FROM strnomenclature WHERE anc_lg = '000'"), 1);
    // The caption is built from the count passed in, not from the database, as the 12 below shows.
    EXPECT_EQ(nomenclatureCaption("ANC1", 0), "NOMENCLATURE : ANC1 -- 0 composants ");

    struct Step {
        const char* what;
        std::function<QString()> act;
        QString expected;
    };
    // Each step captures its article or line by value and runs only when the loop calls it, so the
    // steps act in the order of the table.
    auto add = [&](const char* article) {
        return [&t, article] { return addComponent(t.sets(), "ANC1", "BOITE", article, "Lib"); };
    };
    auto del = [&](const char* line) {
        return [&t, line] { return QString::number(deleteComponent(t.sets(), "ANC1", line)); };
    };
    const Step steps[] = {
        {"first", add("R1"), "001"},         {"second", add("R2"), "002"},
        {"same article again", add("R1"), "003"}, {"delete 002", del("002"), "1"},
        {"after a gap", add("R2"), "004"},   {"delete the highest", del("004"), "1"},
        {"its code again", add("R2"), "004"}, {"unknown line", del("009"), "0"},
        {"never the set line", del("000"), "0"},
    };
    for (const Step& s : steps) EXPECT_EQ(s.act(), s.expected) << s.what;

    // Adding changes nothing on "000"; the close stores the sum of the quantities.
    EXPECT_EQ(componentTotal(t.sets(), "ANC1"), 0);
    t.sets().exec("UPDATE strnomenclature SET anc_qte = 2 WHERE anc_lg = '004'");
    EXPECT_EQ(closeNomenclature(t.sets(), "ANC1"), 4);
    EXPECT_EQ(componentTotal(t.sets(), "ANC1"), 4);
    EXPECT_EQ(nomenclatureCaption("ANC1", 12), "NOMENCLATURE : ANC1 -- 12 composants ");

    // Passing true orders the newest line first, so 004 comes back first.
    const shell::GridQuery newest = componentsQuery("ANC1", true);
    EXPECT_EQ(t.sets().select(newest.sql, newest.params).first().text("anc_lg"), "004");
}

// Only whole positive numbers pass, whether stored as an int, a double or text.
TEST(BillOfMaterials, QuantityTypedInPlace) {
    struct Case {
        QVariant value;
        bool ok;
    };
    const Case cases[] = {{1, true},     {3.0, true},  {0, false},   {-2, false},
                          {1.5, false},  {QVariant(), false}, {"2", true}, {"abc", false}};
    for (const Case& c : cases)
        EXPECT_EQ(validComponentQuantity(c.value), c.ok) << c.value.toString().toStdString();
}

// The picker is not a filter. It lists every reference from the typed text onward, so "AC" also
// returns BZ and the four articles the fixture already holds.
TEST(BillOfMaterials, ArticlePickerStartsAtTheTypedBeginning) {
    SetsFixture t;
    for (const char* ref : {"AB10", "AC01", "BZ", "ab2"}) t.addArticle(ref, "O");
    const auto refs = [&](const QString& typed) {
        const shell::GridQuery q = componentArticlesQuery(typed);
        QStringList out;
        for (const db::Record& r : t.db().select(q.sql, q.params)) out << r.text("art_ref");
        return out;
    };
    EXPECT_EQ(refs("AC"), (QStringList{"AC01", "BZ", "NONSUIVI", "R1", "R2", "TXTART"}));
    // Compared without case, "ab10" sorts before "ab2", because '1' comes before '2'.
    EXPECT_EQ(refs(" ab ").first(), "AB10");  // without case, trimmed
    // The four articles added here plus the fixture's four.
    EXPECT_EQ(refs("").size(), 8);            // every article
}

}  // namespace
}  // namespace borvex::sales
