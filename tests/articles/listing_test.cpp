/*
 * These tests cover the article listing. buildSelection turns ListingCriteria and an installation
 * into a parameterised query plus the "Sélection" text shown to the user. The count and page texts
 * are checked, and printListing renders the Liste, Tarif and Reappro layouts through a recording
 * backend. The fixture inserts six articles whose columns differ just enough for each criterion to
 * separate them. `select` runs the built query with its parameters and returns the references in
 * the query's order, so ordering criteria are checked too. Printed output is compared with golden
 * files, with today, time and decimal comma pinned.
 */
#include "articles/listing.h"

#include <gtest/gtest.h>

#include "articles/articles_fixture.h"
#include "fixtures/golden.h"
#include "platform/print/recording_backend.h"
#include "platform/text/dates.h"
#include "platform/text/format_patterns.h"

namespace borvex::articles {
namespace {

using testing::ArticleData;

class ArticleListing : public ::testing::Test {
protected:
    void SetUp() override {
        // ref, li1, fam, fou, crp, tip, lpp, typ, hom, ste, aig, ori, cat, ean, anc
        const QVariant rows[][15] = {
            {"A01", "VIS", "001", "000012", "001", "", "3102204", "F", "O", "O", "O", "", "L",
             "376001", "A"},
            {"A02", "PLAQUE", "001", "000012", "002", "1234567", "", "N", "N", "N", "K", "H", "T",
             "", "A"},
            {"A03", "GREFFON OS", "002", "000020", "001", "", "3102205", "G", "O", "O", "O", "A",
             "L", QVariant(), "A"},
            {"A04", "NOTICE", "", "", "", "", "", "", "", "", "T", "", "", "", "A"},
            {"B01", "BOITE ANCILLAIRE", "003", "000012", "", "", "MULTI", "F", "N", "N", "N", " ",
             "M", "", "X"},
            {"O'1", "L'AGRAFE", "001", "000012", "001", "", "3102204", "F", "O", "O", "O",
             QVariant(), "L", "376002", "A"},
        };
        // Must stay in the same order as the fifteen values of each row, since row[i] is stored
        // under columns[i].
        const char* columns[] = {"art_ref", "art_li1", "art_fam", "art_fou", "art_crp",
                                 "art_tip", "art_lpp", "art_typ", "art_hom", "art_ste",
                                 "art_aig", "art_ori", "art_cat", "art_ean", "art_anc"};
        for (const auto& row : rows) {
            db::Record r;
            for (int i = 0; i < 15; ++i) r.set(columns[i], row[i]);
            d.main.insert("strarticle", r);
        }
    }
    // Defaults to KD, where the article-type and EAN criteria have no effect.
    QStringList select(const ListingCriteria& c, const char* inst = "KD") {
        const Selection s = buildSelection(c, articleInstallation(inst));
        QStringList out;
        for (const db::Record& r : d.main.select(s.query.sql, s.query.params))
            out << r.text("art_ref");
        return out;
    }
    ArticleData d;
};

TEST_F(ArticleListing, SelectionsAndTheirText) {
    // One case pairs the criteria setter and installation with the expected references, in query
    // order, and the exact selection text.
    struct Case {
        const char* name;
        std::function<void(ListingCriteria&)> set;
        const char* inst;
        QStringList found;
        const char* lib;
    };
    const Case cases[] = {
        {"nothing",
         [](ListingCriteria&) {},
         "KD",
         {"A01", "A02", "A03", "A04", "B01", "O'1"},
         "Sélection :"},
        {"one reference excludes the rest",
         [](ListingCriteria& c) {
             // A single reference overrides every other criterion, so family and type drop out of
             // both the query and the text. The lowercase "a02" still finds A02.
             c.txtref = "a02";
             c.txtfam = "001";
             c.option3 = 0;
         },
         "KD",
         {"A02"},
         "Sélection : référence = 'a02' "},
        {"quote in a reference",
         [](ListingCriteria& c) { c.txtref = "O'1"; },
         "KD",
         {"O'1"},
         "Sélection : référence = 'O'1' "},
        {"family, manufactured, by designation",
         [](ListingCriteria& c) {
             // Ordering by designation puts "L'AGRAFE" (O'1) before "VIS" (A01). A02 in the same
             // family is excluded as type N.
             c.txtfam = "001";
             c.option3 = 0;
             c.option12 = 1;
         },
         "KD",
         {"O'1", "A01"},
         "Sélection : famille = '001' et Type Fabriqué "},
        {"range of references",
         [](ListingCriteria& c) {
             // Both bounds are inclusive: A02 through A04.
             c.txtrefdeb = "A02";
             c.txtreffin = "A04";
         },
         "KD",
         {"A02", "A03", "A04"},
         "Sélection : référence >= 'A02' et référence <= 'A04' "},
        {"tracked and human",
         [](ListingCriteria& c) {
             c.option6 = 0;
             c.option11 = 0;
         },
         "KD",
         {},
         "Sélection : Tenu en stock/Suivi etOrigine Huamine "},
        {"stocked untracked, human",
         [](ListingCriteria& c) {
             // A02 is the only article with origin H, and it passes the stocked-untracked filter,
             // so it is the only match.
             c.option6 = 1;
             c.option11 = 0;
         },
         "KD",
         {"A02"},
         "Sélection : Tenu en stock/Non Suivi et Origine Huamine "},
        {"text articles",
         [](ListingCriteria& c) { c.option6 = 3; },
         "KD",
         {"A04"},
         "Sélection : Texte "},
        {"without origin: empty, blank or null",
         [](ListingCriteria& c) { c.option11 = 2; },
         "KD",
         {"A01", "A04", "B01", "O'1"},
         "Sélection : Origine ni Humaine ni Animale "},
        {"homologation no, sterilisation no",
         [](ListingCriteria& c) {
             // A02 and B01 are the only articles with both homologation and sterilisation set to
             // "N".
             c.option4 = 1;
             c.option5 = 1;
         },
         "KD",
         {"A02", "B01"},
         "Sélection : Non soumis à homologation et Non Soumis à stérilisation "},
        {"supplier, commission, LPP code",
         [](ListingCriteria& c) {
             c.txtfou = "000012";
             c.txtcom = "001";
             c.txtlpp = "3102204";
         },
         "KD",
         {"A01", "O'1"},
         "Sélection : fournisseur = '000012' et commssion = '001' et code LPP = '3102204' "},
        {"TIPS code and category",
         [](ListingCriteria& c) {
             c.txttip = "1234567";
             c.option14 = 0;
         },
         "KD",
         {"A02"},
         "Sélection : code T.I.P.S. = '1234567' et Cat.TIPS "},
        {"several LPP",
         [](ListingCriteria& c) { c.option14 = 2; },
         "KD",
         {"B01"},
         "Sélection : LPP Multiple "},
        {"graft",
         [](ListingCriteria& c) { c.option3 = 2; },
         "KD",
         {"A03"},
         "Sélection : Type Greffon "},
        {"KB manufactured with a code",
         [](ListingCriteria& c) {
             // With a code: A01 and O'1 hold codes. B01 has an empty code, and A03, whose code is
             // null, is not manufactured.
             c.option3 = 0;
             c.option15 = 0;
         },
         "KB",
         {"A01", "O'1"},
         "Sélection : Type Fabriqué et Avec Gencode "},
        {"KB manufactured without a code",
         [](ListingCriteria& c) {
             // Without a code, restricted by option16 = 1 to ancillaries: B01 is the only
             // manufactured ancillary with an empty code.
             c.option3 = 0;
             c.option15 = 1;
             c.option16 = 1;
         },
         "KB",
         {"B01"},
         "Sélection : Type Fabriqué et Sans Gencode et Ancillaires"},
        {"KB code choice needs manufactured",
         [](ListingCriteria& c) {
             // On "Négoce" the EAN choice is dropped from both the query and the text.
             c.option3 = 1;
             c.option15 = 1;
         },
         "KB",
         {"A02"},
         "Sélection : Type Négoce "},
        {"KJ articles only",
         [](ListingCriteria& c) { c.option16 = 0; },
         "KJ",
         {"A01", "A02", "A03", "A04", "O'1"},
         "Sélection : Articles"},
        {"article type ignored elsewhere",
         [](ListingCriteria& c) { c.option16 = 1; },
         "KD",
         {"A01", "A02", "A03", "A04", "B01", "O'1"},
         "Sélection :"},
    };
    // Each case starts from default criteria, and its name is streamed into failure messages to
    // tell the cases apart.
    for (const Case& c : cases) {
        ListingCriteria crit;
        c.set(crit);
        const Selection s = buildSelection(crit, articleInstallation(c.inst));
        EXPECT_EQ(s.lib_sel, QString::fromUtf8(c.lib)) << c.name;
        EXPECT_EQ(select(crit, c.inst), c.found) << c.name;
    }
}

TEST(ArticleListingCounts, CountTextsAndPageTotals) {
    EXPECT_EQ(selectionCountText(7), "Nbre sélection : 7");
    struct Case {
        int count, pages;
    };
    // Pages hold 31 lines. For example, 32 gives 2 pages, 62 gives 2 and 63 gives 3, while 0 gives
    // 0 rather than one empty page.
    for (const Case& c :
         {Case{1, 1}, Case{31, 1}, Case{32, 2}, Case{33, 2}, Case{62, 2}, Case{63, 3}, Case{0, 0}})
        EXPECT_EQ(listPageCount(c.count), c.pages) << c.count;
    EXPECT_EQ(printCountText(32), "Nbre sélection : 32 / nbre de pages : 2");
}

// --- Printed layouts ---

QVector<db::Record> articles(int n) {
    // Rows vary by index: every third lacks a second line, TIPS and LPP alternate, every fifth is
    // of human origin, and every fourth has no price. Stock cycles 0 to 3 against a minimum of 2
    // (null every sixth), so roughly half fall below it.
    QVector<db::Record> rows;
    for (int i = 1; i <= n; ++i) {
        db::Record r;
        // References are zero-padded to three digits (REF001), so text order matches numeric
        // order.
        r.set("art_ref", QStringLiteral("REF%1").arg(i, 3, 10, QChar('0')));
        r.set("art_li1", QStringLiteral("PROTHESE %1").arg(i));
        r.set("art_li2",
              i % 3 == 0 ? QVariant() : QVariant(QStringLiteral("TAILLE %1").arg(i % 7)));
        r.set("art_tip", i % 2 ? QVariant() : QVariant("1234567"));
        r.set("art_lpp", i % 2 ? QVariant("3102204") : QVariant());
        r.set("art_nho", "CE0123");
        r.set("art_ste", "O");
        r.set("art_fam", "001");
        r.set("art_typ", "F");
        r.set("art_ori", i % 5 == 0 ? QVariant("H") : QVariant());
        r.set("art_aig", "O");
        r.set("art_pv1", i % 4 == 0 ? QVariant() : QVariant(100.0 * i + 0.5));
        r.set("art_ttc", 105.5 * i);
        r.set("art_stk", double(i % 4));
        r.set("art_min", i % 6 == 0 ? QVariant() : QVariant(2.0));
        rows << r;
    }
    return rows;
}

QString printed(ListLayout layout, const QVector<db::Record>& rows, const QString& lib) {
    // Date, time and decimal symbol are pinned for the whole call so that the output compares byte
    // for byte with the golden files.
    text::ScopedToday today(QDate(2024, 5, 6));
    text::ScopedTime now(QTime(14, 30));
    text::ScopedNumberSymbols comma(',');
    QString out;
    // The recording backend appends each finished document to `out`. The listing must print and
    // stay in portrait.
    print::Printer p(std::make_unique<print::RecordingBackend>(
                         [&](const QString& document) { out += document; }),
                     {}, QStringLiteral("Articles"));
    EXPECT_TRUE(printListing(p, layout, rows, lib, QStringLiteral("SOCIETE TEST")));
    EXPECT_EQ(p.orientation(), print::Orientation::Portrait);
    return out;
}

TEST(ArticleListPrint, ListPagesHold31ArticlesAndCountThem) {
    struct Case {
        int n;
        int pages;
        const char* golden;
    };
    for (const Case& c :
         {Case{31, 1, "liste_31"}, Case{32, 2, "liste_32"}, Case{33, 2, "liste_33"}}) {
        const QString doc = printed(ListLayout::Liste, articles(c.n), "Sélection : Type Fabriqué ");
        // Page count is checked twice: once by counting page markers, and once by the "Page : n/n"
        // footer total. A multi-page document must not carry a total one short.
        EXPECT_EQ(doc.count("\npage "), c.pages) << c.n;
        EXPECT_TRUE(doc.contains(QStringLiteral("Page : %1/%2\"").arg(c.pages).arg(c.pages)))
            << c.n;
        EXPECT_FALSE(doc.contains(QStringLiteral("/%1\"").arg(c.pages - 1)) && c.pages > 1) << c.n;
        testing::expectGoldenFile("articles/golden", c.golden, doc);
    }
}

TEST(ArticleListPrint, TariffShowsThePrices) {
    testing::expectGoldenFile("articles/golden", "tarif_5",
                              printed(ListLayout::Tarif, articles(5), "Sélection :"));
}

TEST(ArticleListPrint, RestockingListsArticlesBelowTheirMinimum) {
    // 300 articles: about half below their minimum, over several portrait pages.
    const QString doc = printed(ListLayout::Reappro, articles(300), "");
    testing::expectGoldenFile("articles/golden", "reappro_300", doc);
    EXPECT_TRUE(doc.contains("page 1 portrait"));
    EXPECT_FALSE(doc.contains("landscape"));

    // A full page followed only by articles that need no restocking makes no page with a
    // header alone; a further article to restock does start the next page.
    QVector<db::Record> rows;
    for (int i = 0; i < 76; ++i) {
        db::Record r = articles(1).first();
        // 66 lines fill the first restocking page. Stock 0 is below the minimum of 2, while stock
        // 9 is not, so those rows are skipped.
        r.set("art_stk", i < 66 ? 0.0 : 9.0);  // 66 lines fill the first page
        rows << r;
    }
    EXPECT_EQ(printed(ListLayout::Reappro, rows, "").count("\npage "), 1);
    rows.last().set("art_stk", 0.0);
    // Making the last row need restocking gives it a 67th line, which opens a second page.
    EXPECT_EQ(printed(ListLayout::Reappro, rows, "").count("\npage "), 2);

    print::Printer p(std::make_unique<print::RecordingBackend>());
    // Nothing to print returns false.
    EXPECT_FALSE(printListing(p, ListLayout::Liste, {}, "", ""));  // an empty selection
}

}  // namespace
}  // namespace borvex::articles
