/*
 * Tests how memos are cut into 40-character rows, how line numbers are reserved, and what article,
 * free-text and text-article lines write. Line numbers go in steps of three and must stay within
 * 999. Article lines are checked for their prices, memo rows, stock moves and refusals. The
 * LineLimits fixture rebuilds one invoice's lines before each case and asks reserveSingleLine for
 * a slot. The article tests write through SalesFixture's store and read the rows back to check
 * every field.
 */
#include <gtest/gtest.h>

#include "sales/document_rows.h"
#include "sales/numbering.h"
#include "sales_fixture.h"

namespace borvex::sales {
namespace {

using testing::SalesFixture;

// Text lines are split on CRLF, LF or CR, then wrapped at kMemoRowWidth. A row ends after the last
// blank that fits, and that blank stays at the end of the row. A word longer than a row is cut at
// the width. For example, "Matériel prêté à retourner au dépôt en " is 39 characters, and adding
// "retour" would pass 40.
TEST(MemoRows, FortyCharactersARow) {
    const QString forty(40, 'a');
    const struct {
        QString memo;
        QStringList rows;
    } cases[] = {
        {"", {}},
        {"AB", {"AB"}},
        {"AB\r\nCD", {"AB", "CD"}},
        {"AB\r\n\r\nCD", {"AB", "", "CD"}},  // an empty text line is an empty row
        {"AB\r\n", {"AB"}},                  // a final line break gives no row
        {"AB\nCD\rEF", {"AB", "CD", "EF"}},
        {forty, {forty}},
        {forty + "b", {forty, "b"}},                   // a longer text line goes on one more row
        {forty + forty + "cc", {forty, forty, "cc"}},  // and on as far as it needs
        // A row ends after the last blank that fits: no word is cut.
        {"Matériel prêté à retourner au dépôt en retour de bloc",
         {"Matériel prêté à retourner au dépôt en ", "retour de bloc"}},
        {"Livraison directe au service de l'établissement demandeur",
         {"Livraison directe au service de ", "l'établissement demandeur"}},
        {"abc " + forty, {"abc ", forty}},
        {QString(39, 'a') + " b", {QString(39, 'a') + " ", "b"}},  // a blank at the limit
        {forty + " b", {forty, " b"}},                             // the blank just after it
        {"x " + forty + forty, {"x ", forty, forty}},              // a word longer than a row
    };
    for (const auto& c : cases) {
        const QStringList rows = memoRows(c.memo);
        EXPECT_EQ(rows, c.rows) << c.memo.toStdString();
        // Whatever the wrapping, no row may exceed the width.
        for (const QString& row : rows) EXPECT_LE(row.size(), kMemoRowWidth);
    }
}

// Line numbers of a document with lines at `existing`.
class LineLimits : public ::testing::Test {
protected:
    // Clears every invoice line, then writes the "000" row of document 2024/000001 and one row per
    // requested number.
    void lines(const QList<int>& existing) {
        t.db().exec("DELETE FROM strfacl");
        t.addRow("strfacl", {{"fac_aa", "2024"}, {"fac_no", "000001"}, {"fac_lg", "000"}});
        for (int n : existing)
            t.addRow("strfacl",
                     {{"fac_aa", "2024"}, {"fac_no", "000001"}, {"fac_lg", lineCode(n)}});
    }
    // The rows count the line plus its memo rows. An `at` of 0 appends after the last line; any
    // other value asks for that exact number.
    LineSlot place(int rows, int at = 0) {
        return reserveSingleLine(t.db(), "strfacl", {"2024", "000001"}, rows, at);
    }
    SalesFixture t;
};

TEST_F(LineLimits, StepsOfThreeUpTo999) {
    const struct {
        QList<int> existing;
        int rows, at;
        int first;
        const char* refusal;
    } cases[] = {
        {{}, 1, 0, 1, ""},
        {{1}, 1, 0, 4, ""},
        {{1, 4, 7}, 1, 0, 10, ""},
        {{1, 5}, 1, 0, 8, ""},  // after the last line, whatever its number
        {{994}, 1, 0, 997, ""},
        {{996}, 1, 0, 999, ""},
        {{997}, 1, 0, 0, "Document plein - ligne non crée"},
        {{996}, 2, 0, 0, "Document plein - ligne non crée"},  // its memo row would pass 999
        {{990}, 3, 0, 993, ""},
        {{4, 7}, 1, 5, 5, ""},  // insertion at a free number
        {{4, 7}, 1, 4, 0, "Cette ligne existe déjà"},
        {{4, 7}, 3, 5, 0, "Cette ligne existe déjà"},  // its rows would meet line 7
        {{4, 7}, 2, 5, 5, ""},
        {{997}, 1, 999, 999, ""},
        {{}, 1, 1000, 0, "Document plein - ligne non crée"},
    };
    for (const auto& c : cases) {
        lines(c.existing);
        const LineSlot s = place(c.rows, c.at);
        // A refused slot reports 0 as its first number, and an accepted one an empty refusal.
        EXPECT_EQ(s.first, c.first) << c.existing.size() << " at " << c.at;
        EXPECT_EQ(s.refusal, QString::fromUtf8(c.refusal)) << c.existing.size() << " at " << c.at;
    }
    lines({1});
    t.addRow("strfacl", {{"fac_aa", "2023"}, {"fac_no", "000001"}, {"fac_lg", "500"}});
    EXPECT_EQ(lastLineNumber(t.db(), "strfacl", {"2024", "000001"}), 1);  // another year's doc
}

// VIS is priced at 100 with a 10 % discount for its discount class, giving 90. Two of them make
// 180 HT, and 180 × 1.055 = 189.9 TTC. The stock falls from 10 to 8. The memo gives three rows:
// "Taille 4", 40 x, then 5 x.
TEST(ArticleLines, LineMemoRowsAndStock) {
    SalesFixture t;
    t.addArticle("VIS", "K", {{"art_rem", "5"}});
    t.addArticle("GANT", "N");
    t.db().exec("INSERT INTO strparrem (rem_art, rem_clt, rem_rem) VALUES ('5', '2', 10)");
    const DocumentKey key = t.create(DocKind::Invoice);

    LineRequest line;
    line.price = *priceArticle(t.db(), "VIS", t.pricing());
    line.qte = 2;
    line.depot = "123";
    line.memo = "Taille 4\r\n" + QString(45, 'x');
    const LinesWritten w = writeArticleLine(t.store, DocKind::Invoice, key, line);
    ASSERT_TRUE(w.ok()) << w.refusal.toStdString();
    EXPECT_EQ(w.first, 1);
    // Memo rows take the numbers right after their line (002–004), not steps of three.
    EXPECT_EQ(w.last, 4);  // the line and three memo rows
    EXPECT_DOUBLE_EQ(w.ht, 180.0);
    EXPECT_DOUBLE_EQ(t.stock("VIS"), 8.0);

    const QVector<db::Record> rows = t.lines(DocKind::Invoice, key);
    ASSERT_EQ(rows.size(), 4);
    const db::Record& a = rows[0];
    EXPECT_EQ(a.text("fac_lg"), "001");
    EXPECT_EQ(a.text("fac_ref"), "VIS");
    EXPECT_EQ(a.text("fac_imm"), "");
    EXPECT_DOUBLE_EQ(a.number("fac_qte"), 2);
    EXPECT_DOUBLE_EQ(a.number("fac_px"), 100);
    EXPECT_DOUBLE_EQ(a.number("fac_remx"), 10);
    EXPECT_DOUBLE_EQ(a.number("fac_pv"), 90);
    EXPECT_DOUBLE_EQ(a.number("fac_ht"), 180);
    EXPECT_DOUBLE_EQ(a.number("fac_ttc"), 189.9);
    EXPECT_DOUBLE_EQ(a.number("fac_pa"), 40);
    EXPECT_EQ(a.text("fac_tva"), "1");
    EXPECT_EQ(a.text("fac_clt"), "000123");
    EXPECT_EQ(a.text("fac_dep"), "123");
    EXPECT_EQ(a.text("fac_tar"), "H");
    EXPECT_EQ(a.text("fac_tip"), "1111111");
    EXPECT_EQ(a.text("fac_nbl"), "000000");
    EXPECT_TRUE(a.value("fac_li3").isNull());  // only for the KA/KR variant
    const QStringList memo{"Taille 4", QString(40, 'x'), "xxxxx"};
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(rows[i].text("fac_lg"), lineCode(1 + i));
        EXPECT_EQ(rows[i].text("fac_ref"), "VIS");
        EXPECT_EQ(rows[i].text("fac_li1"), memo[i - 1]);
        EXPECT_DOUBLE_EQ(rows[i].number("fac_qte"), 0);
        EXPECT_DOUBLE_EQ(rows[i].number("fac_ht"), 0);
    }
    // Only the first memo row records the block's row count. The rows after it leave the field
    // null.
    EXPECT_DOUBLE_EQ(rows[1].number("fac_remx"), 3);  // the block's row count
    EXPECT_TRUE(rows[2].value("fac_remx").isNull());
    // Writing lines never adds a second "000" row.
    EXPECT_EQ(t.db().scalar("SELECT COUNT(*) FROM strfacl WHERE fac_lg = '000'").toInt(), 1);

    line.price = *priceArticle(t.db(), "GANT", t.pricing());
    line.memo.clear();
    // With the third label asked for, fac_li3 is written empty rather than left null.
    line.thirdLabel = true;
    const LinesWritten g = writeArticleLine(t.store, DocKind::Invoice, key, line);
    // The new line goes 3 above 004, the last memo row.
    EXPECT_EQ(g.first, 7);                    // 3 after the last memo row
    EXPECT_DOUBLE_EQ(t.stock("GANT"), 10.0);  // not stocked: unchanged
    EXPECT_EQ(t.lines(DocKind::Invoice, key).last().text("fac_li3"), "");

    // Free text lands at 10 under the reference "TX". The text article's two memo lines then take
    // 13 and 14, with the count 2 on its first row.
    EXPECT_EQ(writeFreeText(t.store, DocKind::Invoice, key, "Livraison urgente").first, 10);
    const LinesWritten txt =
        writeTextArticle(t.store, DocKind::Invoice, key, "NOTICE", "Ligne 1\r\nLigne 2");
    EXPECT_EQ(txt.first, 13);
    EXPECT_EQ(txt.last, 14);
    const QVector<db::Record> all = t.lines(DocKind::Invoice, key);
    // Rows 001–004, 007, 010 and 013, so index 5 is the free text and index 6 the text article.
    EXPECT_EQ(all[5].text("fac_ref"), "TX");
    EXPECT_EQ(all[5].text("fac_li1"), "Livraison urgente");
    EXPECT_EQ(all[6].text("fac_ref"), "NOTICE");
    EXPECT_DOUBLE_EQ(all[6].number("fac_remx"), 2);
    EXPECT_EQ(t.db().scalar("SELECT COUNT(*) FROM strfacl WHERE fac_lg = '000'").toInt(), 1);
}

// On a credit note, a quantity typed as positive is stored negative. HT becomes −300 and the stock
// rises from 10 to 13. A tracked article needs an immatriculation, and an unknown reference is
// refused.
TEST(ArticleLines, CreditNotesRefusalsAndTransferredDocuments) {
    SalesFixture t;
    t.addArticle("VIS", "K");
    t.addArticle("PROTH", "O");
    const DocumentKey credit = t.create(DocKind::Credit);
    LineRequest line;
    line.price = *priceArticle(t.db(), "VIS", t.pricing());
    line.qte = 3;  // typed as a count of returned articles
    ASSERT_TRUE(writeArticleLine(t.store, DocKind::Credit, credit, line).ok());
    EXPECT_DOUBLE_EQ(t.lines(DocKind::Credit, credit)[0].number("fac_qte"), -3);
    EXPECT_DOUBLE_EQ(t.lines(DocKind::Credit, credit)[0].number("fac_ht"), -300);
    EXPECT_DOUBLE_EQ(t.stock("VIS"), 13.0);  // the stock goes back up

    line.price = *priceArticle(t.db(), "PROTH", t.pricing());
    EXPECT_EQ(writeArticleLine(t.store, DocKind::Credit, credit, line).refusal,
              "Article suivi : saisissez son immatriculation");
    line.price.ref = "GONE";
    EXPECT_EQ(writeArticleLine(t.store, DocKind::Credit, credit, line).refusal,
              "Référence inconnue");

    // Marking the header 'T' makes the document transferred. Every later write is then refused,
    // and neither the lines nor the stock change.
    t.db().exec("UPDATE strface SET fac_cpt = 'T'");
    line.price = *priceArticle(t.db(), "VIS", t.pricing());
    EXPECT_EQ(writeArticleLine(t.store, DocKind::Credit, credit, line).refusal,
              "Document transféré : il ne peut plus être modifié");
    EXPECT_FALSE(writeFreeText(t.store, DocKind::Credit, credit, "x").ok());
    EXPECT_EQ(t.lines(DocKind::Credit, credit).size(), 1);
    EXPECT_DOUBLE_EQ(t.stock("VIS"), 13.0);
}

}  // namespace
}  // namespace borvex::sales
