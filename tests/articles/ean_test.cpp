/*
 * These tests cover EAN code allocation against the gencode table. Peeking and taking are checked
 * in code order, and two connections must never take the same code. On KB, creating a manufactured
 * article assigns a code, and the passes copy codes into articles and production units. The
 * fixture seeds five codes. Only "TAKEN" holds one. Codes with no holder, a blank holder, a null
 * holder or an empty holder all count as free. Each test then saves through `create` or
 * `saveArticle` and reads the result back with `marked` or the fixture's field helpers.
 */
#include "articles/ean.h"

#include <gtest/gtest.h>

#include <QSet>
#include <thread>

#include "articles/article_store.h"
#include "articles/articles_fixture.h"

namespace borvex::articles {
namespace {

using testing::ArticleData;
using testing::trackedArticle;
using ui::SaveOutcome;

// Shared KB installation, the only one whose new manufactured articles take a code in these tests.
const ArticleInstallation kKB = articleInstallation("KB");

class EanCodes : public ::testing::Test {
protected:
    // After this, the free codes in code order are 024 (blank), 031 (no holder), 048 (null) and
    // 055 (empty). 017 stays held because any non-blank text holds its code.
    void SetUp() override {
        d.addEan("3760000000031");
        d.addEan("3760000000017", "TAKEN");
        d.addEan("3760000000024", "   ");  // blank: free
        d.addEan("3760000000048", QVariant());
        d.addEan("3760000000055", "");
    }
    // The screen is taken by value, so whatever checkArticle fills in reaches the save through
    // `s.fields` without changing the caller's copy. The check is expected to report nothing
    // before the save runs in Creating mode.
    SaveResult create(ArticleScreen s, db::Database* gencode) {
        EXPECT_FALSE(checkArticle(s));
        return saveArticle(d.main, gencode, s.fields, kKB, {EditMode::Creating});
    }
    // Counts the strgencode rows marked under exactly this reference, so a save that marks twice
    // shows up as 2.
    int marked(const QString& ref) {
        return d.gencode.scalar("SELECT count(*) FROM strgencode WHERE ean_art = ?", {ref}).toInt();
    }
    ArticleData d;
};

TEST_F(EanCodes, FirstFreeInCodeOrderTakenOnce) {
    EXPECT_EQ(peekFreeEan(d.gencode), QString("3760000000024"));
    EXPECT_EQ(peekFreeEan(d.gencode), QString("3760000000024"));  // peeking takes nothing
    const QStringList expected{"3760000000024", "3760000000031", "3760000000048", "3760000000055"};
    // Each take returns the next free code in code order and marks it under "R" plus that code.
    // Four takes exhaust the four free codes.
    for (const QString& code : expected) EXPECT_EQ(takeFreeEan(d.gencode, "R" + code), code);
    EXPECT_FALSE(takeFreeEan(d.gencode, "R9"));
    EXPECT_FALSE(peekFreeEan(d.gencode));
    EXPECT_EQ(d.eanHolder("3760000000017"), "TAKEN");  // any text holds its code

    // A fresh data set with one free code shows that an empty or blank reference takes nothing and
    // leaves the code free.
    ArticleData e;
    e.addEan("1");
    EXPECT_FALSE(takeFreeEan(e.gencode, ""));
    EXPECT_FALSE(takeFreeEan(e.gencode, "   "));
    EXPECT_EQ(e.eanHolder("1"), "");  // nothing marked under an empty reference
}

// Two threads, each with its own connection to the same gencode.mdb, take 30 codes each from 60.
// The union must be 60 distinct codes, each held under the reference of the worker and the attempt
// that took it.
TEST_F(EanCodes, TwoConnectionsNeverGetTheSameCode) {
    ArticleData big;
    for (int i = 0; i < 60; ++i) big.addEan(QString::number(3760000001000LL + i));
    const QString folder = big.dossier.dataFolder();
    // Each worker appends only to its own list, so the two lists are never written by both
    // threads.
    QStringList taken[2];
    auto worker = [&](int w) {
        db::Database conn = db::Database::open(folder, "gencode.mdb");
        for (int i = 0; i < 30; ++i) {
            const std::optional<QString> code =
                takeFreeEan(conn, QStringLiteral("W%1-%2").arg(w).arg(i));
            if (code) taken[w] << *code;
        }
    };
    std::thread a(worker, 0), b(worker, 1);
    a.join();
    b.join();
    // Read only after both joins, so neither list is still being written.
    const QStringList all = taken[0] + taken[1];
    EXPECT_EQ(all.size(), 60);
    EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), 60);
    for (int w = 0; w < 2; ++w)
        for (int i = 0; i < taken[w].size(); ++i)
            EXPECT_EQ(big.eanHolder(taken[w][i]), QStringLiteral("W%1-%2").arg(w).arg(i));
}

TEST_F(EanCodes, ANewManufacturedArticleMarksOneCodeUnderTheReferenceSaved) {
    const SaveResult r = create(trackedArticle("HIP1"), &d.gencode);
    EXPECT_EQ(r.outcome, SaveOutcome::Created);
    EXPECT_EQ(r.ean, "3760000000024");
    EXPECT_EQ(d.field("HIP1", "art_ean").toString(), "3760000000024");
    EXPECT_EQ(marked("HIP1"), 1);

    // "&Compl. Gamme" from HIP1: the reference box first still shows the model's, the user types
    // the new one; the code is marked under the reference saved, and only one.
    ArticleScreen s;
    // Showing HIP1 and starting from it as a model leaves the EAN box carrying the model's state,
    // and that box is copied into the next screen.
    showArticle(d.main, *findArticle(d.main, "HIP1"), kKB, s);
    startFromModel(s);
    ArticleScreen next = trackedArticle("HIP1");
    next.fields.txtart_ean = s.fields.txtart_ean;
    // Saving the same reference again is refused, and the refusal must not consume a code.
    EXPECT_EQ(create(next, &d.gencode).outcome, SaveOutcome::AlreadyExists);
    EXPECT_EQ(marked("HIP1"), 1);  // the refused save took no code
    next.fields.txtref = "HIP2";
    EXPECT_EQ(create(next, &d.gencode).ean, "3760000000031");
    EXPECT_EQ(marked("HIP2"), 1);
    EXPECT_EQ(marked("HIP1"), 1);

    // A code shown before Valider is only a preview: the save takes the first free one then.
    ArticleScreen preview = trackedArticle("HIP3");
    // Worked trace: 024 went to HIP1 and 031 to HIP2, so the preview shows 048. ELSEWHERE then
    // takes 048, and the save takes 055 instead of the stale preview.
    preview.fields.txtart_ean = *peekFreeEan(d.gencode);
    takeFreeEan(d.gencode, "ELSEWHERE");  // another workstation was quicker
    EXPECT_EQ(create(preview, &d.gencode).ean, "3760000000055");
    EXPECT_EQ(d.field("HIP3", "art_ean").toString(), "3760000000055");
}

TEST_F(EanCodes, OnlyNewManufacturedArticlesOfKbTakeACode) {
    // Type "N" takes no code and ignores a leftover preview, so 024 is still the first free code
    // afterwards.
    ArticleScreen trade = trackedArticle("TRADE");
    trade.fields.txttyp = "N";
    trade.fields.txtart_ean = "3760000000024";  // a preview left over from type "F"
    EXPECT_EQ(create(trade, &d.gencode).ean, "");
    EXPECT_EQ(d.field("TRADE", "art_ean").toString(), "");
    EXPECT_EQ(peekFreeEan(d.gencode), QString("3760000000024"));

    // A modification of a manufactured article without code assigns nothing.
    d.addArticle("OLD", {{"art_typ", "F"}, {"art_ean", ""}});
    ArticleScreen s = trackedArticle("OLD");
    checkArticle(s);
    EXPECT_EQ(saveArticle(d.main, &d.gencode, s.fields, kKB, {EditMode::Modifying, "OLD"}).ean, "");
    EXPECT_EQ(marked("OLD"), 0);

    // Other installations neither take nor write codes.
    ArticleScreen kd = trackedArticle("KD1");
    checkArticle(kd);
    saveArticle(d.main, &d.gencode, kd.fields, articleInstallation("KD"), {EditMode::Creating});
    // On KD the EAN column is not even written, so it stays null rather than empty.
    EXPECT_TRUE(d.field("KD1", "art_ean").isNull());
    EXPECT_EQ(marked("KD1"), 0);
}

TEST_F(EanCodes, NoFreeCodeStillSavesTheArticle) {
    // Only code "1" exists and it is held, so there is no free code. The article is still created,
    // with eanMissing set and an empty EAN.
    ArticleData full;
    full.addEan("1", "X");
    ArticleScreen s = trackedArticle("HIP9");
    checkArticle(s);
    const SaveResult r = saveArticle(full.main, &full.gencode, s.fields, kKB, {EditMode::Creating});
    EXPECT_EQ(r.outcome, SaveOutcome::Created);
    EXPECT_TRUE(r.eanMissing);  // "probleme Gencode"
    EXPECT_EQ(full.field("HIP9", "art_ean").toString(), "");
}

TEST_F(EanCodes, PassesCopyTheCodesIntoArticlesAndUnits) {
    // Marking 031 under lowercase "hip1" shows the article pass matches references regardless of
    // case. The later second HIP1 row (062) loses to this first one.
    d.gencode.exec("UPDATE strgencode SET ean_art = 'hip1' WHERE ean_code = '3760000000031'");
    d.addEan("3760000000062", "HIP1");  // a second row naming HIP1: the first one counts
    d.addArticle("HIP1", {{"art_ean", "old"}});
    d.addArticle("GONE", {{"art_ean", "3760000000099"}});
    d.addArticle("", {{"art_ean", QVariant()}});  // a blank reference holds no code
    d.addArticle("TAKEN", {{"art_ean", "3760000000017"}});
    // The three changes are HIP1 (old to 031), GONE (unmarked code emptied) and the blank
    // reference (null to empty). TAKEN already holds 017.
    EXPECT_EQ(runEanPass(d.main, d.gencode, EanPass::Articles), 3);
    EXPECT_EQ(d.field("HIP1", "art_ean").toString(), "3760000000031");
    EXPECT_EQ(d.field("GONE", "art_ean").toString(), "");
    EXPECT_EQ(d.field("", "art_ean").toString(), "");
    EXPECT_EQ(runEanPass(d.main, d.gencode, EanPass::Articles), 0);  // nothing left to change

    db::Database archive = d.dossier.open("historic.mdb");
    // The unit pass runs the same way on the main and the historic database. Units get their
    // article's code, or kNoUnitEan when the article has none or the reference is null.
    for (db::Database* db : {&d.main, &archive}) {
        db->exec(
            "INSERT INTO strproduit (imm_art, ref_art, pro_ean) VALUES "
            "('1', 'HIP1', NULL), ('2', 'GONE', '3760000000099'), ('3', NULL, NULL), "
            "('4', 'TAKEN', '3760000000017')");
        EXPECT_EQ(runEanPass(*db, d.gencode, EanPass::Units), 3);
        QStringList eans;
        for (const db::Record& r : db->select("SELECT pro_ean FROM strproduit ORDER BY imm_art"))
            eans << r.text("pro_ean");
        EXPECT_EQ(eans, QStringList({"3760000000031", kNoUnitEan, kNoUnitEan, "3760000000017"}));
    }

    // Row -1 stands for a new row: checkCell refuses a code already listed and an empty code.
    // Query 1 lists by article, so a free code (empty ean_art) comes first.
    ui::RecordStore list(d.gencode, gencodeSpec());
    db::Record cell;
    cell.set("ean_code", "3760000000031");
    EXPECT_EQ(list.checkCell(-1, cell), "Ce code existe déjà");
    cell.set("ean_code", "");
    EXPECT_EQ(list.checkCell(-1, cell), " Code obligatoire");
    const ArticleQuery byArticle = gencodeListQuery(1);
    EXPECT_EQ(d.gencode.select(byArticle.sql).first().text("ean_art"), "");
}

}  // namespace
}  // namespace borvex::articles
