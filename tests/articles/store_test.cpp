/*
 * Tests the article file: lookups by reference and by designation, positioning after a cancel,
 * saving in creation and modification modes, deletion rules, and the query of units not yet
 * invoiced. Query builders return an ArticleQuery holding SQL and its parameters, which these
 * tests run through db.select. saveArticle returns a SaveResult whose outcome says whether a row
 * was created, updated or refused. References and designations with trailing blanks, quotes, % and
 * _ check that typed text is matched literally.
 */
#include <gtest/gtest.h>

#include "articles/article_store.h"
#include "articles/articles_fixture.h"
#include "platform/text/format_patterns.h"

namespace borvex::articles {
namespace {

using testing::ArticleData;
using testing::trackedArticle;
using ui::SaveOutcome;

// Runs a built query and collects each row's art_ref in the order the query returns them.
QStringList refs(db::Database& db, const ArticleQuery& q) {
    QStringList out;
    for (const db::Record& r : db.select(q.sql, q.params)) out << r.text("art_ref");
    return out;
}

// Six articles are added. One has trailing blanks, one has a quote in its reference and
// designation, and one has % and _.
class ArticleFile : public ::testing::Test {
protected:
    void SetUp() override {
        d.addArticle("AB100", {{"art_li1", "PROTHESE HANCHE"}});
        d.addArticle("AB200", {{"art_li1", "PROTHESE GENOU"}});
        d.addArticle("ABC", {{"art_li1", "VIS CORTICALE"}});
        d.addArticle("XY1  ", {{"art_li1", "PLAQUE"}});  // stored with blanks
        d.addArticle("O'NEIL", {{"art_li1", "L'ANCRE"}});
        d.addArticle("B%_1", {{"art_li1", "50% VIS"}});
    }
    ArticleData d;
};

// While browsing, the typed reference matches as a prefix; while editing, it must match exactly.
// Case and blanks at either end are ignored. count stays at 2 for three matches, and reference is
// filled only when exactly one row matches.
TEST_F(ArticleFile, ReferenceLookUpByPrefixWhileBrowsingExactWhileEditing) {
    struct Case {
        const char* typed;
        bool editing;
        int count;
        const char* one;
    };
    const Case cases[] = {
        {"AB", false, 2, ""},         // AB100, AB200, ABC: two or more
        {"ab1", false, 1, "AB100"},   // case ignored; the full reference comes back
        {"  ABC ", false, 1, "ABC"},  // blanks around the typed text ignored
        {"ZZ", false, 0, ""},
        {"AB", true, 0, ""},  // editing: exact only
        {"ABC", true, 1, "ABC"},
        {"XY1", true, 1, "XY1  "},  // the stored blanks are ignored too
        {"abc", true, 1, "ABC"},
        {"O'NEIL", true, 1, "O'NEIL"},  // quotes are plain characters
        {"O'", false, 1, "O'NEIL"},
        {"B%", false, 1, "B%_1"},  // no wildcard either
        {"B_", false, 0, ""},
    };
    for (const Case& c : cases) {
        const ReferenceMatch m = lookUpReference(d.main, c.typed, c.editing);
        EXPECT_EQ(m.count, c.count) << c.typed << (c.editing ? " editing" : "");
        EXPECT_EQ(m.reference, QString::fromUtf8(c.one)) << c.typed;
    }
    // The list query of a prefix lookup returns the matches in reference order. An empty prefix
    // lists all six articles, like allArticlesByReference.
    EXPECT_EQ(refs(d.main, lookUpReference(d.main, "AB", false).list),
              QStringList({"AB100", "AB200", "ABC"}));
    EXPECT_EQ(refs(d.main, allArticlesByReference()).size(), 6);
    EXPECT_EQ(refs(d.main, lookUpReference(d.main, "", false).list).size(), 6);
}

// designationQuery matches a prefix of art_li1, ignoring case and leading blanks. It orders by
// designation, so GENOU comes before HANCHE. firstRows stops after the given number of rows.
TEST_F(ArticleFile, DesignationSearchByPrefixInDesignationOrder) {
    struct Case {
        const char* typed;
        QStringList found;
    };
    const Case cases[] = {
        {"PROTHESE", {"AB200", "AB100"}},  // GENOU before HANCHE
        {"prothese h", {"AB100"}},
        {"  VIS", {"ABC"}},
        {"L'AN", {"O'NEIL"}},
        {"50%", {"B%_1"}},
        {"INCONNU", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(refs(d.main, designationQuery(c.typed)), c.found) << c.typed;
    EXPECT_EQ(refs(d.main, designationQuery("")).size(), 6);  // every article
    EXPECT_EQ(firstRows(d.main, designationQuery(""), 2).size(), 2);
}

// articleAtOrAfter gives the first reference at or after the one given, e.g. "AB150" gives
// "AB200". When none follows it gives the last article ("ZZZ" gives "XY1  "), and on an empty file
// it gives nothing. findArticle ignores case.
TEST_F(ArticleFile, CancelStepPositionsInReferenceOrder) {
    EXPECT_EQ(articleAtOrAfter(d.main, "AB150")->text("art_ref"), "AB200");
    EXPECT_EQ(articleAtOrAfter(d.main, "ABC")->text("art_ref"), "ABC");
    EXPECT_EQ(articleAtOrAfter(d.main, "")->text("art_ref"), "AB100");
    EXPECT_EQ(articleAtOrAfter(d.main, "ZZZ")->text("art_ref"), "XY1  ");  // the last one
    ArticleData empty;
    EXPECT_FALSE(articleAtOrAfter(empty.main, "A"));
    EXPECT_EQ(findArticle(d.main, "abc")->text("art_li1"), "VIS CORTICALE");
}

// Creation upper-cases the designation lines (accents included) and writes every field of the
// tracked article. Stock, mean price and order columns are written as zero, not null, so later
// arithmetic on them gets numbers.
TEST(ArticleSave, CreationWritesEveryFieldAndZeroStock) {
    ArticleData d("KD");
    ArticleScreen s = trackedArticle("NEW1");
    s.fields.txtli1 = "prothèse de hanche";
    s.fields.txtli2 = "taille 3";
    s.fields.txtli3 = "ignored here";
    s.fields.txtrfou.clear();  // an empty box is written as empty text
    s.fields.basis = PriceBasis::HT;
    // The article is only saved once checkArticle reports nothing.
    ASSERT_FALSE(checkArticle(s));
    const ArticleInstallation kd = articleInstallation("KD");
    EXPECT_EQ(saveArticle(d.main, nullptr, s.fields, kd, {EditMode::Creating}).outcome,
              SaveOutcome::Created);
    const db::Record row = *findArticle(d.main, "NEW1");
    EXPECT_EQ(row.text("art_li1"), "PROTHÈSE DE HANCHE");
    EXPECT_EQ(row.text("art_li2"), "TAILLE 3");
    EXPECT_EQ(row.text("art_tar"), "H");
    EXPECT_EQ(row.text("art_cat"), "L");
    EXPECT_EQ(row.text("art_aig"), "O");
    EXPECT_DOUBLE_EQ(row.number("art_pv1"), 100);
    EXPECT_DOUBLE_EQ(row.number("art_ttc"), 105.5);
    EXPECT_DOUBLE_EQ(row.number("art_min"), 2);
    for (const char* column : {"art_stk", "art_pam", "art_dpa", "art_cdec", "art_cdef"}) {
        EXPECT_FALSE(row.value(column).isNull()) << column;
        EXPECT_DOUBLE_EQ(row.number(column), 0) << column;
    }
    EXPECT_FALSE(row.value("art_rfou").isNull());
    // Fields another installation keeps are left without a value.
    for (const char* column : {"art_lib3", "art_sfam", "art_ean", "art_ang", "art_anc"})
        EXPECT_TRUE(row.value(column).isNull()) << column;
}

// articleRowToWrite adds installation-specific columns only where they are kept. KA/KR gets the
// third line and sub-family, KB gets EAN, English line and ancillary kind, and KJ gets the
// ancillary kind alone. The KA/KR third line is upper-cased, but the English line is not.
TEST(ArticleSave, InstallationFieldsAreWrittenWhereKept) {
    struct Case {
        ArticleInstallation inst;
        QStringList written;
        QStringList notWritten;
    };
    const Case cases[] = {
        {articleInstallation("KA", true),
         {"art_lib3", "art_sfam"},
         {"art_ean", "art_ang", "art_anc"}},
        {articleInstallation("KB"), {"art_ean", "art_ang", "art_anc"}, {"art_lib3", "art_sfam"}},
        {articleInstallation("KJ"), {"art_anc"}, {"art_lib3", "art_sfam", "art_ean", "art_ang"}},
    };
    for (const Case& c : cases) {
        ArticleFields f = trackedArticle("R").fields;
        f.txtli3 = "English line";
        const db::Record r = articleRowToWrite(f, c.inst, true);
        for (const QString& col : c.written) EXPECT_TRUE(r.contains(col)) << col.toStdString();
        for (const QString& col : c.notWritten) EXPECT_FALSE(r.contains(col)) << col.toStdString();
        if (c.inst.kaKr) EXPECT_EQ(r.text("art_lib3"), "ENGLISH LINE");
        if (c.inst.ean()) EXPECT_EQ(r.text("art_ang"), "English line");  // kept as typed
    }
    // A None category leaves art_cat out of the row. A TTC box that is not a number makes building
    // the row throw DbError.
    ArticleFields f = trackedArticle("R").fields;
    f.category = Category::None;
    EXPECT_FALSE(articleRowToWrite(f, articleInstallation("KD"), true).contains("art_cat"));
    f.txtttc = "x";
    EXPECT_THROW(articleRowToWrite(f, articleInstallation("KD"), true), db::DbError);
}

// Every refused save leaves the two rows and OTHER's designation as they were. The refusals are:
// creating an existing reference, modifying a missing one, renaming onto another article, and
// browsing onto a missing reference.
TEST(ArticleSave, ExistenceRefusalsWriteNothing) {
    ArticleData d("KD");
    const ArticleInstallation kd = articleInstallation("KD");
    d.addArticle("EXIST  ", {{"art_li1", "STORED"}});
    d.addArticle("OTHER", {{"art_li1", "OTHER ONE"}});
    struct Case {
        const char* typed;
        EditMode mode;
        const char* original;
        SaveOutcome outcome;
    };
    const Case cases[] = {
        {"EXIST", EditMode::Creating, "", SaveOutcome::AlreadyExists},  // stored blanks ignored
        {"exist", EditMode::Creating, "", SaveOutcome::AlreadyExists},
        {"GONE", EditMode::Modifying, "GONE", SaveOutcome::DoesNotExist},
        {"OTHER", EditMode::Modifying, "EXIST", SaveOutcome::AlreadyExists},  // not overwritten
        {"GONE", EditMode::Browsing, "EXIST", SaveOutcome::DoesNotExist},
    };
    for (const Case& c : cases) {
        ArticleScreen s = trackedArticle(c.typed);
        checkArticle(s);
        const SaveResult r = saveArticle(d.main, nullptr, s.fields, kd, {c.mode, c.original});
        EXPECT_EQ(r.outcome, c.outcome) << c.typed;
    }
    EXPECT_EQ(d.main.scalar("SELECT count(*) FROM strarticle").toInt(), 2);
    EXPECT_EQ(d.field("OTHER", "art_li1").toString(), "OTHER ONE");

    // A modification of the article itself, its reference typed in lower case.
    ArticleScreen s = trackedArticle("exist");
    s.fields.txtli1 = "changed";
    checkArticle(s);
    EXPECT_EQ(saveArticle(d.main, nullptr, s.fields, kd, {EditMode::Modifying, "EXIST  "}).outcome,
              SaveOutcome::Updated);
    EXPECT_EQ(d.main.scalar("SELECT art_li1 FROM strarticle WHERE rowid = 1").toString(),
              "CHANGED");
}

// A modification rewrites the descriptive fields but takes stock, mean price, last price and order
// figures from the database as they stand at save time. The figures read when the screen was
// opened are not used.
TEST(ArticleSave, ModificationKeepsStockEnteredMeanwhile) {
    ArticleData d("KD");
    const ArticleInstallation kd = articleInstallation("KD");
    d.addArticle("STK1", {{"art_li1", "VIS"},
                          {"art_aig", "O"},
                          {"art_stk", 2.0},
                          {"art_pam", 10.0},
                          {"art_dpa", 10.0},
                          {"art_cdec", 1.0},
                          {"art_cdef", 3.0}});
    ArticleScreen s;
    showArticle(d.main, *findArticle(d.main, "STK1"), kd, s);  // the window opens the article

    // Another workstation enters 5 units at 16.00 while the article is being modified.
    db::Database other = d.dossier.open("borvex.mdb");
    other.exec(
        "UPDATE strarticle SET art_stk = 7, art_pam = 14, art_dpa = 16, art_cdef = 0 "
        "WHERE art_ref = 'STK1'");

    // edited keeps the screen state from showArticle but takes its fields from a fresh tracked
    // article, so any stock figures the save used would come from those fields.
    ArticleScreen edited = s;
    const ArticleScreen filled = trackedArticle("STK1");
    edited.fields = filled.fields;
    edited.fields.txtli1 = "VIS CORTICALE";
    ASSERT_FALSE(checkArticle(edited));
    EXPECT_EQ(
        saveArticle(d.main, nullptr, edited.fields, kd, {EditMode::Modifying, "STK1"}).outcome,
        SaveOutcome::Updated);
    const db::Record row = *findArticle(other, "STK1");
    EXPECT_EQ(row.text("art_li1"), "VIS CORTICALE");
    EXPECT_DOUBLE_EQ(row.number("art_stk"), 7);
    EXPECT_DOUBLE_EQ(row.number("art_pam"), 14);
    EXPECT_DOUBLE_EQ(row.number("art_dpa"), 16);
    EXPECT_DOUBLE_EQ(row.number("art_cdec"), 1);
    EXPECT_DOUBLE_EQ(row.number("art_cdef"), 0);
}

// For a Multi article, art_lpp stores "MULTI", art_cat stores "M" and art_tip is empty, while the
// three codes go to strartlpp under the reference. A second creation with the same reference is
// refused and adds no strartlpp row.
TEST(ArticleSave, SeveralLppCodesGoWithTheArticleUnderItsReference) {
    ArticleData d("KD");
    ArticleScreen s = trackedArticle("MULTI1");
    s.fields.category = Category::Multi;
    checkArticle(s);
    SaveRequest req{EditMode::Creating};
    req.multiLpp = std::array<QString, 3>{"3102204", "3102205", ""};
    saveArticle(d.main, nullptr, s.fields, articleInstallation("KD"), req);
    EXPECT_EQ(d.field("MULTI1", "art_lpp").toString(), "MULTI");
    EXPECT_EQ(d.field("MULTI1", "art_cat").toString(), "M");
    EXPECT_EQ(d.field("MULTI1", "art_tip").toString(), "");
    EXPECT_EQ(readMultiLpp(d.main, "MULTI1")->codes,
              (std::array<QString, 3>{"3102204", "3102205", ""}));
    // Refused: nothing of it is written.
    saveArticle(d.main, nullptr, s.fields, articleInstallation("KD"), req);
    EXPECT_EQ(d.main.scalar("SELECT count(*) FROM strartlpp").toInt(), 1);
}

// Deletion is refused while art_stk, art_cdec or art_cdef is non-zero, negatives included. Null,
// empty text and "0" count as zero. Deleting the same reference again gives NotFound.
TEST(ArticleDelete, RefusedWhileStockOrOrders) {
    ArticleData d("KD");
    struct Case {
        const char* ref;
        QVariant stk, cdec, cdef;
        DeleteOutcome outcome;
    };
    const Case cases[] = {
        {"S1", 1.0, 0.0, 0.0, DeleteOutcome::HasStockOrOrders},
        {"S2", 0.0, 2.0, 0.0, DeleteOutcome::HasStockOrOrders},
        {"S3", 0.0, 0.0, -1.0, DeleteOutcome::HasStockOrOrders},
        {"S4", 0.0, 0.0, 0.0, DeleteOutcome::Deleted},
        {"S5", 0.0, QVariant(), QString(""), DeleteOutcome::Deleted},  // empty counts as none
        {"S6", QString("0"), 0.0, 0.0, DeleteOutcome::Deleted},
    };
    for (const Case& c : cases) {
        d.addArticle(c.ref, {{"art_stk", c.stk}, {"art_cdec", c.cdec}, {"art_cdef", c.cdef}});
        // Each article also gets one strartlpp row, to check that deleting the article leaves
        // these rows in place.
        d.main.exec("INSERT INTO strartlpp (lpp_ref, lpp_1) VALUES (?, '3102204')", {c.ref});
    }
    for (const Case& c : cases) {
        EXPECT_EQ(deleteArticle(d.main, c.ref), c.outcome) << c.ref;
        EXPECT_EQ(findArticle(d.main, c.ref).has_value(), c.outcome != DeleteOutcome::Deleted)
            << c.ref;
    }
    EXPECT_EQ(deleteArticle(d.main, "S4"), DeleteOutcome::NotFound);
    // The multi-LPP rows stay.
    EXPECT_EQ(d.main.scalar("SELECT count(*) FROM strartlpp").toInt(), 6);
}

// The query returns the units of the reference whose tes_vte is not "O". The expected order,
// 19/99120001 before 20/24050001 and 20/24050002, follows year then unit number.
TEST(ArticleStock, UnitsNotInvoicedOfAnArticle) {
    ArticleData d("KD");
    const char* units[][3] = {{"20", "24050002", "N"},
                              {"20", "24050001", "L"},
                              {"19", "99120001", "A"},
                              {"20", "24050003", "O"}};
    // The reference is written as the SQL literal 'R''1', which stores R'1, so the query must
    // match a quote passed as a parameter.
    for (auto& u : units)
        d.main.exec(
            "INSERT INTO strproduit (pro_ann, imm_art, tes_vte, ref_art) "
            "VALUES (?, ?, ?, 'R''1')",
            {u[0], u[1], u[2]});
    const ArticleQuery q = unitsInStockQuery("R'1");
    QStringList imm;
    for (const db::Record& r : d.main.select(q.sql, q.params)) imm << r.text("imm_art");
    EXPECT_EQ(imm, QStringList({"99120001", "24050001", "24050002"}));
}

}  // namespace
}  // namespace borvex::articles
