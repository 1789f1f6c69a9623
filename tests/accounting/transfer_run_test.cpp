/*
 * Runs the transfer of sales documents into the journal on a test dossier and checks the
 * selection, the posted entries, the document marks, the line accounts and the rollback after a
 * failure. The fixture inserts codes, clients and articles. document() adds a header row, a 000
 * row and numbered lines. journal(), marks() and lineAccounts() read the results back as short
 * strings.
 */
#include "accounting/transfer_run.h"

#include <gtest/gtest.h>

#include "fixtures/dossier.h"
#include "fixtures/refused_rows.h"
#include "platform/db/attachment.h"
#include "platform/db/db_error.h"
#include "sales/document_store.h"

namespace borvex::accounting {
namespace {

// A dossier with two clients, one article, the VAT and discount codes, and documents added by
// the tests; the transfer's connection is vente.mdb with borvex.mdb and compta.mdb attached.
class TransferRunTest : public ::testing::Test {
protected:
    TransferRunTest()
        : store_(dossier_.dataFolder() + "vente.mdb", dossier_.dataFolder() + "borvex.mdb") {
        db::attach(db(), dossier_.dataFolder() + "compta.mdb", "cpta");
        db().insert("strparfac", row({"par1_cde", "par1_cpt"}, {"1", "445711000"}));
        db().insert("strparfac", row({"par1_cde", "par1_cpt"}, {"D", "665000000"}));
        // C001 is an N client and C002 an O client; their accounts 0042 and 0043 post as 4110042
        // and 4110043.
        db().insert("strclient", row({"clt_cod", "clt_cpt", "clt_exp"}, {"C001", "0042", "N"}));
        db().insert("strclient", row({"clt_cod", "clt_cpt", "clt_exp"}, {"C002", "0043", "O"}));
        // PROTH-1 has a Null art_cpte, so C002's line falls back to 700000000. ABC-7 sits on
        // 700000000, the one account that a catalogue prefix rewrites.
        db().insert("strarticle", row({"art_ref", "art_cpt", "art_cpte", "art_fam"},
                                      {"PROTH-1", "706100000", QVariant(), "001"}));
        db().insert("strarticle",
                    row({"art_ref", "art_cpt", "art_fam"}, {"ABC-7", "700000000", "001"}));
    }

    static db::Record row(const QStringList& names, const QVariantList& values) {
        return db::Record(names, values);
    }

    db::Database& db() { return store_.db(); }

    // One printed document: 20 % VAT on its lines; `ttc` Null for a document never printed.
    void document(const QString& no, const QString& client, const QString& sortKey,
                  const QVector<QPair<QString, QVariant>>& lines, QVariant ttc = {},
                  const QString& mark = "N") {
        double ht = 0;
        for (const auto& l : lines) ht += l.second.toDouble();
        const double vat = ht * 0.2;
        // A default QVariant is invalid and gets ht + vat. A typed Null such as
        // QVariant(QMetaType(Double)) is valid, so it is stored Null and the document counts as
        // unprinted.
        if (!ttc.isValid()) ttc = ht + vat;
        // Turns the sort key 20260305 into 05/03/2026; its year also fills fac_aa.
        const QString date = sortKey.mid(6, 2) + "/" + sortKey.mid(4, 2) + "/" + sortKey.left(4);
        db().insert("strface",
                    row({"fac_aa", "fac_no", "fac_lg", "fac_clt", "fac_nom", "fac_datf", "fac_ech",
                         "tri_datf", "fac_mon", "fac_ht", "fac_tv1", "fac_ttc", "fac_cpt"},
                        {sortKey.left(4), no, "ENT", client, "CLIENT " + client, date, date,
                         sortKey, "EUR", ht, vat, ttc, mark}));
        db().insert("strfacl", row({"fac_aa", "fac_no", "fac_lg"}, {sortKey.left(4), no, "000"}));
        int n = 0;
        for (const auto& l : lines)
            db().insert("strfacl", row({"fac_aa", "fac_no", "fac_lg", "fac_ref", "fac_ht"},
                                       {sortKey.left(4), no, QString::asprintf("%03d", ++n),
                                        l.first, l.second}));
    }

    // Gives each entry as piece/entry account side amount, e.g. 1/1 4110042 D 132; a Null amount
    // reads 0 and an empty field leaves a double space.
    QStringList journal() {
        QStringList out;
        for (const auto& r : db().select("SELECT * FROM strecrit ORDER BY mvt_pie, mvt_mvt"))
            out << QStringLiteral("%1/%2 %3 %4 %5")
                       .arg(r.value("mvt_pie").toInt())
                       .arg(r.value("mvt_mvt").toInt())
                       .arg(r.value("mvt_cpt").toString(), r.value("mvt_cod").toString())
                       .arg(r.value("mvt_mon").toDouble());
        return out;
    }

    QStringList marks() {
        QStringList out;
        for (const auto& r : db().select("SELECT fac_no, fac_cpt FROM strface ORDER BY fac_no"))
            out << r.value("fac_no").toString() + r.value("fac_cpt").toString();
        return out;
    }

    QStringList lineAccounts(const QString& no) {
        QStringList out;
        for (const auto& r : db().select("SELECT fac_imp FROM strfacl WHERE fac_no = ? AND fac_lg "
                                         "<> '000' ORDER BY fac_lg",
                                         {no}))
            out << r.value("fac_imp").toString();
        return out;
    }

    static QStringList numbers(const QVector<db::Record>& rows) {
        QStringList out;
        for (const auto& r : rows) out << r.value("fac_no").toString();
        return out;
    }

    testing::TestDossier dossier_{"KB"};
    sales::DocumentStore store_;
    TransferSettings kb_{"KB", "EUR"};
};

TEST_F(TransferRunTest, SelectionByDateOrMonth) {
    document("000001", "C001", "20260210", {{"PROTH-1", 100}});
    document("000002", "C001", "20260305", {{"PROTH-1", 100}});
    document("000003", "C001", "20260305", {{"PROTH-1", 100}}, 0.0);  // zero total: never posted
    document("000004", "C001", "20260320", {{"PROTH-1", 100}}, {}, "T");
    document("000005", "C001", "20260401", {{"PROTH-1", 100}});

    // Date mode up to 31/03 takes the February and March documents but leaves out the zero total,
    // the one marked T and April.
    EXPECT_EQ(numbers(selectPeriod(db(), kb_, "20260331", false).toPost),
              QStringList({"000001", "000002"}));
    TransferSettings month = kb_;
    month.monthMode = true;
    // Month mode takes March only, including 000004, which is already marked T; the zero total
    // still stays out.
    EXPECT_EQ(numbers(selectPeriod(db(), month, "20260331", false).toPost),
              QStringList({"000002", "000004"}));
    // Completing the last transfer leaves out what it already posted.
    EXPECT_EQ(numbers(selectPeriod(db(), month, "20260331", true).toPost), QStringList({"000002"}));

    document("000006", "C001", "20260301", {{"PROTH-1", 100}},
             QVariant(QMetaType(QMetaType::Double)));
    EXPECT_EQ(numbers(selectPeriod(db(), kb_, "20260331", false).unprinted),
              QStringList({"000006"}));
}

TEST_F(TransferRunTest, PostsPiecesMarksDocumentsAndGivesLineAccounts) {
    db().insert("strecrit", row({"mvt_num", "mvt_pie", "mvt_mvt"}, {"02", 41, 1}));
    document("000001", "C001", "20260301",
             {{"PROTH-1", 100}, {"FREE TEXT", 10}, {"PROTH-1", QVariant()}, {"PROTH-1", 0.0}});
    document("000002", "C002", "20260302", {{"PROTH-1", -50}});  // export client, Null art_cpte
    document("000003", "GONE", "20260303", {{"PROTH-1", 20}});

    // With these arguments the old piece 41 is gone afterwards and the new pieces number from 1.
    const TransferResult result = runTransfer(db(), kb_, "20260331", true, false);

    // GONE's piece counts too: a client missing from strclient posts under its own code and is
    // reported.
    EXPECT_EQ(result.piecesKept, 3);
    EXPECT_EQ(result.missingClients, QStringList({"GONE"}));
    // The Null and zero lines get 999999999 but post no entry; FREE TEXT, which matches no
    // article, gets 707021000.
    EXPECT_EQ(lineAccounts("000001"),
              QStringList({"706100000", "707021000", "999999999", "999999999"}));
    EXPECT_EQ(lineAccounts("000002"), QStringList({"700000000"}));
    // C002's total of -60 reverses every side: the client is credited 60, while the VAT (10) and
    // the article (50) are debited.
    EXPECT_EQ(journal(),
              QStringList({"1/1 4110042 D 132", "1/2 445711000 C 22", "1/3 706100000 C 100",
                           "1/4 707021000 C 10", "2/1 4110043 C 60", "2/2 445711000 D 10",
                           "2/3 700000000 D 50", "3/1 GONE D 24", "3/2 445711000 C 4",
                           "3/3 700000000 C 20"}));
    EXPECT_EQ(marks(), QStringList({"000001T", "000002T", "000003T"}));
}

TEST_F(TransferRunTest, CompletingNumbersAfterTheKeptPieces) {
    db().insert("strecrit", row({"mvt_num", "mvt_pie", "mvt_mvt"}, {"02", 41, 1}));
    document("000001", "C001", "20260301", {{"PROTH-1", 100}});
    // Completing keeps the row of piece 41 and numbers the new piece after it, from 42.
    runTransfer(db(), kb_, "20260331", false, true);
    EXPECT_EQ(db().scalar("SELECT min(mvt_pie) FROM strecrit WHERE mvt_cpt <> ''").toInt(), 42);
    EXPECT_EQ(db().scalar("SELECT count(*) FROM strecrit WHERE mvt_pie = 41").toInt(), 1);
}

TEST_F(TransferRunTest, UnbalancedPieceListedNotPostedButMarked) {
    // ht 100 and VAT 20 credit 120 against a debit of 125, so the piece's three entries are listed
    // and none is posted.
    document("000001", "C001", "20260301", {{"PROTH-1", 100}}, 125.0);  // 5.00 apart
    const TransferResult result = runTransfer(db(), kb_, "20260331", true, false);
    EXPECT_EQ(result.piecesKept, 0);
    ASSERT_EQ(result.unbalanced.size(), 1);
    EXPECT_EQ(result.unbalanced[0].entries.size(), 3u);
    EXPECT_TRUE(journal().isEmpty());
    EXPECT_EQ(marks(), QStringList({"000001T"}));
}

TEST_F(TransferRunTest, CataloguePrefixRewritesTheArticle) {
    TransferSettings ka{"KA", "EUR"};
    // ABC-7 is on 700000000, so the prefix ABC rewrites it to 707012000, family 006, both on the
    // line and in strarticle.
    ka.catalogues = {"ABC", ""};
    document("000001", "C001", "20260301", {{"ABC-7", 10}});
    runTransfer(db(), ka, "20260331", true, false);
    EXPECT_EQ(lineAccounts("000001"), QStringList({"707012000"}));
    const auto article =
        db().selectOne("SELECT art_cpt, art_fam FROM strarticle WHERE art_ref = ?", {"ABC-7"});
    EXPECT_EQ(article->value("art_cpt").toString(), "707012000");
    EXPECT_EQ(article->value("art_fam").toString(), "006");
}

TEST_F(TransferRunTest, LeftOverDocumentsMarkedWithoutPiece) {
    // Month mode posts March; the February document still new is listed and marked.
    TransferSettings month = kb_;
    month.monthMode = true;
    document("000001", "C001", "20260210", {{"PROTH-1", 100}});
    document("000002", "C001", "20260310", {{"PROTH-1", 100}});
    // The February document lies outside the month; it is returned as untransferred and still
    // marked T.
    const TransferResult result = runTransfer(db(), month, "20260331", true, false);
    EXPECT_EQ(result.piecesKept, 1);
    EXPECT_EQ(result.untransferred, QStringList({"000001"}));
    EXPECT_EQ(marks(), QStringList({"000001T", "000002T"}));
}

TEST_F(TransferRunTest, AFailureLeavesEveryFileAsItWas) {
    // An old row under piece 1, the number that the run gives its first new piece.
    db().insert("strecrit", row({"mvt_num", "mvt_pie", "mvt_mvt", "mvt_cpt"}, {"02", 1, 1, "X"}));
    document("000001", "C001", "20260301", {{"PROTH-1", 100}});
    document("000002", "C001", "20260302", {{"ABC-7", 100}});
    TransferSettings ka{"KA", "EUR"};
    ka.catalogues = {"ABC", ""};
    {
        db::Database compta = dossier_.open("compta.mdb");
        testing::refuseRowsWhere(compta, "refuse_second", "strecrit", "mvt_pie = 2");
    }
    EXPECT_THROW(runTransfer(db(), ka, "20260331", true, false), db::DbError);

    // The old row survives as 1/1 X with an empty side and 0, the marks stay N, the line account
    // stays empty and the article keeps family 001.
    EXPECT_EQ(journal(), QStringList({"1/1 X  0"}));
    EXPECT_EQ(marks(), QStringList({"000001N", "000002N"}));
    EXPECT_EQ(lineAccounts("000001"), QStringList({""}));
    EXPECT_EQ(db().scalar("SELECT art_fam FROM strarticle WHERE art_ref = 'ABC-7'").toString(),
              "001");
}

}  // namespace
}  // namespace borvex::accounting
