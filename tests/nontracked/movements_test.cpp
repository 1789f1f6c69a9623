/*
 * Tests how stock movements are posted and validated. posted() is the pure rule for stock and
 * average price. createMovement, modifyMovement and deleteMovement keep the strmvtstk rows and the
 * article's art_stk, art_pam and art_dpa in step. Further tests cover field and form checks, the
 * history and list queries, and article lookup. The movement() helper builds an input with a fixed
 * comment and a two-line memo, and article() reads the three figures back, so each database test
 * posts through the public functions and then checks what was stored.
 */
#include <gtest/gtest.h>

#include "nontracked/movements_posting.h"
#include "nontracked_fixture.h"
#include "platform/text/format_patterns.h"

namespace borvex::stock::movements {
namespace {

using testing::NonTrackedFixture;

// Average price is stock value over quantity, rounded to three decimals. Entry: (10 × 2.5 + 10 ×
// 3) / 20 = 2.75. Exit at another price: (10 × 3 − 4 × 2.5) / 6 = 3.333. Exit beyond stock: (2 × 3
// − 4 × 3.5) / −2 = 4. Taking out reverses the posting: (6 × 3.333 + 4 × 2.5) / 10 = 2.9998,
// rounded to 3. An inventory leaves stock unchanged and only rounds the average, except on zero
// stock. A null average counts as no prior value: (0 + 5 × 2) / 10 = 1. An unknown kind changes
// nothing.
TEST(MovementPosting, StockAndAveragePrice) {
    const std::optional<double> none;
    const struct {
        const char* what;
        double stk;
        std::optional<double> pam;
        const char* kind;
        double q, p;
        bool takeOut;
        double newStk;
        std::optional<double> newPam;
    } cases[] = {
        {"first entry", 0, 0.0, "E", 10, 2.5, false, 10, 2.5},
        {"second entry", 10, 2.5, "E", 10, 3, false, 20, 2.75},
        {"exit at another price", 10, 3.0, "S", 4, 2.5, false, 6, 3.333},
        {"exit to nothing", 10, 3.0, "S", 10, 2.5, false, 0, 0.0},
        {"exit at the average: no value left", 10, 2.5, "S", 10, 2.5, false, 0, 2.5},
        {"exit beyond the stock", 2, 3.0, "S", 4, 3.5, false, -2, 4.0},
        {"inventory rounds only", 3, 1.23456, "I", 99, 9, false, 3, 1.235},
        {"inventory of nothing", 0, 1.23456, "I", 5, 9, false, 0, 1.23456},
        {"Null average: no value before", 5, none, "E", 5, 2, false, 10, 1.0},
        {"Null average, inventory", 5, none, "I", 5, 2, false, 5, none},
        {"entry taken out", 20, 2.75, "E", 10, 3, true, 10, 2.5},
        {"exit taken out", 6, 3.333, "S", 4, 2.5, true, 10, 3.0},
        {"inventory taken out", 3, 1.23456, "I", 1, 1, true, 3, 1.235},
        {"taken out to nothing", 10, 2.5, "E", 10, 2.5, true, 0, 0.0},
        {"unknown kind", 4, 2.0, "X", 1, 1, false, 4, 2.0},
    };
    for (const auto& c : cases) {
        const ArticleStock a = posted({c.stk, c.pam}, c.kind, c.q, c.p, c.takeOut);
        EXPECT_DOUBLE_EQ(a.stk, c.newStk) << c.what;
        // ASSERT ends the case on a mismatch, so the dereference below only runs when both
        // averages are present.
        ASSERT_EQ(a.pam.has_value(), c.newPam.has_value()) << c.what;
        if (a.pam) {
            EXPECT_DOUBLE_EQ(*a.pam, *c.newPam) << c.what;
        }
    }
}

// The memo holds CRLF so the row test can check it is stored unchanged.
MovementInput movement(const QString& ref, const QString& kind, const QString& qte,
                       const QString& price, const QString& date = "10/06/2024") {
    return {ref, kind, qte, price, "comment", "memo\r\nlong", date};
}

struct Article {
    double stk, pam, dpa;
};
// Dereferences the selectOne result directly, so it is only called for references that exist in
// strarticle.
Article article(NonTrackedFixture& t, const QString& ref) {
    const db::Record r = *t.db().selectOne(
        "SELECT art_stk, art_pam, art_dpa FROM strarticle WHERE art_ref = ?", {ref});
    return {r.number("art_stk"), r.number("art_pam"), r.number("art_dpa")};
}

// VISK starts at 0 stock, 0 average and 1 as last purchase price. The lowercase reference is
// stored upper-cased, and the comma price "2,5" is read as 2.5. An entry also sets art_dpa to its
// price. The exit gives 45 / 16 = 2.8125, stored rounded to three decimals.
TEST(MovementPosting, RowsAndArticleInOneGo) {
    NonTrackedFixture t;
    t.db().exec(
        "UPDATE strarticle SET art_stk = 0, art_pam = 0, art_dpa = 1 WHERE art_ref = 'VISK'");
    const QString today = text::todaySortKey();

    MovementSaved e1 = createMovement(t.db(), movement("visk", "E", "10", "2,5"), today);
    ASSERT_FALSE(e1.refusal);
    EXPECT_TRUE(e1.articleUpdated);
    Article a = article(t, "VISK");
    EXPECT_DOUBLE_EQ(a.stk, 10);
    EXPECT_DOUBLE_EQ(a.pam, 2.5);
    EXPECT_DOUBLE_EQ(a.dpa, 2.5);
    const MovementSaved e2 = createMovement(t.db(), movement("VISK", "E", "10", "3"), today);
    EXPECT_DOUBLE_EQ(article(t, "VISK").pam, 2.75);
    const MovementSaved s1 = createMovement(t.db(), movement("VISK", "S", "4", "2.5"), today);
    a = article(t, "VISK");
    EXPECT_DOUBLE_EQ(a.stk, 16);
    EXPECT_DOUBLE_EQ(a.pam, 2.813);  // (55 - 10) / 16
    EXPECT_DOUBLE_EQ(a.dpa, 3);      // an exit keeps the last purchase price

    // tri_stk is the year-month-day key of dat_stk, as the date filters and sorts elsewhere rely
    // on.
    const db::Record row = *t.db().selectOne("SELECT * FROM strmvtstk WHERE rowid = ?", {e1.rowid});
    EXPECT_EQ(row.text("ref_stk"), "VISK");
    EXPECT_EQ(row.text("eta_stk"), "E");
    EXPECT_EQ(row.text("dat_stk"), "10/06/2024");
    EXPECT_EQ(row.text("tri_stk"), "20240610");
    EXPECT_DOUBLE_EQ(row.number("pri_stk"), 2.5);
    EXPECT_EQ(row.text("memo_stk"), "memo\r\nlong");

    // Deleting takes out what was stored, whatever the screen shows.
    ASSERT_FALSE(deleteMovement(t.db(), s1.rowid).refusal);
    a = article(t, "VISK");
    EXPECT_DOUBLE_EQ(a.stk, 20);
    EXPECT_DOUBLE_EQ(a.pam, 2.75);
    // The row is gone, so a second delete is refused instead of reversing the stock again.
    EXPECT_EQ(deleteMovement(t.db(), s1.rowid).refusal->message, "Ce mouvement n'existe plus");

    // A modification takes the stored movement out and posts the new one.
    ASSERT_FALSE(modifyMovement(t.db(), e2.rowid, movement("VISK", "E", "30", "3"), today).refusal);
    a = article(t, "VISK");
    EXPECT_DOUBLE_EQ(a.stk, 40);
    EXPECT_DOUBLE_EQ(a.pam, 2.875);  // (25 + 90) / 40
    // ... also onto another article.
    ASSERT_FALSE(modifyMovement(t.db(), e2.rowid, movement("GANT", "E", "30", "3"), today).refusal);
    EXPECT_DOUBLE_EQ(article(t, "VISK").stk, 10);
    EXPECT_DOUBLE_EQ(article(t, "VISK").pam, 2.5);
    EXPECT_DOUBLE_EQ(article(t, "GANT").stk, 40);
    EXPECT_DOUBLE_EQ(article(t, "GANT").pam, 12.25);  // (10 x 40 + 30 x 3) / 40
    // Modifications rewrite the same row, so only e1 and e2 remain after s1's deletion.
    EXPECT_EQ(t.db().scalar("SELECT COUNT(*) FROM strmvtstk").toInt(), 2);

    // A reference without article is stored and changes nothing.
    const MovementSaved orphan = createMovement(t.db(), movement("NOPE", "E", "1", "1"), today);
    EXPECT_FALSE(orphan.refusal);
    EXPECT_FALSE(orphan.articleUpdated);
    EXPECT_FALSE(deleteMovement(t.db(), orphan.rowid).articleUpdated);
}

// NULL stock and average are read as zero, so one entry of 4 at 2 sets both directly.
TEST(MovementPosting, NullStockAndAverage) {
    NonTrackedFixture t;
    t.db().exec("UPDATE strarticle SET art_stk = NULL, art_pam = NULL WHERE art_ref = 'VISK'");
    createMovement(t.db(), movement("VISK", "E", "4", "2"), text::todaySortKey());
    const Article a = article(t, "VISK");
    EXPECT_DOUBLE_EQ(a.stk, 4);
    EXPECT_DOUBLE_EQ(a.pam, 2);
}

// The form check runs in a fixed order: reference, quantity, kind, price, date. A date after
// today's sort key is refused. The thirteen zeros are what lookupArticle puts back when no article
// is found, so they count as no reference. The form refuses a lowercase kind, while checkKind
// upper-cases what is typed.
TEST(MovementChecks, FieldsAndSave) {
    text::ScopedNumberSymbols comma(',');
    const QString today = "20240615";
    const struct {
        const char* what;
        MovementInput in;
        const char* message;
        const char* focus;
    } cases[] = {
        {"complete", movement("VISK", "E", "1", "2"), "", ""},
        {"no reference", movement("", "E", "1", "2"), " Référence obligatoire", "txtref"},
        {"search mark", movement("0000000000000", "E", "1", "2"), " Référence obligatoire",
         "txtref"},
        {"no quantity", movement("VISK", "E", "", "2"), " quantité obligatoire", "txtqte"},
        {"zero", movement("VISK", "E", "0", "2"), " quantité obligatoire", "txtqte"},
        {"not a number", movement("VISK", "E", "dix", "2"), " quantité obligatoire", "txtqte"},
        {"kind", movement("VISK", "e", "1", "2"), " Etat du mouvement incorrecte", "txteta"},
        {"price", movement("VISK", "E", "1", "2 euros"), "Prix incorrect", "txtpri"},
        {"empty price", movement("VISK", "E", "1", ""), "", ""},
        {"tomorrow", movement("VISK", "E", "1", "2", "16/06/2024"), "date invalide", "mskdatstk"},
        {"today", movement("VISK", "E", "1", "2", "15/06/2024"), "", ""},
    };
    for (const auto& c : cases) {
        const std::optional<Refusal> r = checkMovement(c.in, today);
        EXPECT_EQ(r ? r->message : QString(), QString::fromUtf8(c.message)) << c.what;
        EXPECT_EQ(r ? r->focus : QString(), QString(c.focus)) << c.what;
    }

    // Each field check returns the text to put back in the control. A refused quantity clears it,
    // a refused price keeps what was typed, and an accepted price is formatted with three decimals
    // using the scoped comma.
    const struct {
        const char* typed;
        FieldCheck (*check)(const QString&);
        const char* text;
        const char* message;
    } fields[] = {
        {"e", &checkKind, "E", ""},
        {"x", &checkKind, "X", "Taper E ou S ou I!!"},
        {"3", &checkQuantity, "3", ""},
        {"0", &checkQuantity, "", "Taper une valeur positive !!"},
        {"-1", &checkQuantity, "", "Taper une valeur positive !!"},
        {"abc", &checkQuantity, "", "Taper une valeur positive !!"},
        {"2.5", &checkPrice, "2,500", ""},
        {"", &checkPrice, "0,000", ""},
        {"2 euros", &checkPrice, "2 euros", "Prix incorrect"},
    };
    for (const auto& f : fields) {
        const FieldCheck c = f.check(f.typed);
        EXPECT_EQ(c.text, f.text) << f.typed;
        EXPECT_EQ(c.refusal ? c.refusal->message : QString(), QString::fromUtf8(f.message))
            << f.typed;
    }
    // Every refused date resets the control to the empty mask: a future day, a day that does not
    // exist, an empty mask and unpadded digits alike.
    for (const char* bad : {"16/06/2024", "31/06/2024", "__/__/____", "1/6/2024"}) {
        const FieldCheck d = checkDate(bad, today);
        ASSERT_TRUE(d.refusal) << bad;
        EXPECT_EQ(d.refusal->message, "date invalide");
        EXPECT_EQ(d.text, "__/__/____");
    }
    EXPECT_FALSE(checkDate("15/06/2024", today).refusal);
}

// The VISK article starts at stock 10, so after −1 and +5 the view shows 14. History orders by
// movement date, not by creation: late was created first but comes second.
TEST(MovementHistory, AfterASaveAndByIdentity) {
    NonTrackedFixture t;
    text::ScopedNumberSymbols comma(',');
    const QString today = text::todaySortKey();
    const qint64 late =
        createMovement(t.db(), movement("VISK", "S", "1", "2", "12/06/2024"), today).rowid;
    const qint64 early =
        createMovement(t.db(), movement("VISK", "E", "5", "2", "01/06/2024"), today).rowid;
    createMovement(t.db(), movement("GANT", "E", "5", "2", "05/06/2024"), today);
    const ListQuery h = history("VISK");
    const QVector<db::Record> rows = t.db().select(h.sql, h.params);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].value("rowid").toLongLong(), early);  // by date
    EXPECT_EQ(rows[1].value("rowid").toLongLong(), late);
    EXPECT_TRUE(hasMovements(t.db(), "VISK"));
    EXPECT_FALSE(hasMovements(t.db(), "NOTICE"));

    const MovementView v = *showMovement(t.db(), late);
    EXPECT_EQ(v.rowid, late);
    EXPECT_EQ(v.txtref, "VISK");
    EXPECT_EQ(v.txtlib, "Libellé VISK");
    EXPECT_EQ(v.txteta, "S");
    EXPECT_EQ(v.txtqte, "1");
    EXPECT_EQ(v.txtpri, "2,000");
    EXPECT_EQ(v.mskdatstk, "12/06/2024");
    EXPECT_EQ(v.Label6, "Stock actuel : 14");
    EXPECT_EQ(v.txtcom, "comment");

    // The movement list: date, reference, kind.
    db::Cursor list(t.db(), movementList());
    // The list's last row is the latest-dated movement, which is also the first one created.
    list.moveLast();
    EXPECT_EQ(list.key(), late);

    // Deleting the row of the history removes that very movement.
    ASSERT_FALSE(deleteMovement(t.db(), early).refusal);
    EXPECT_FALSE(showMovement(t.db(), early));
    // Deleting the entry of 5 takes 14 down to 9.
    EXPECT_EQ(article(t, "VISK").stk, 9);

    t.db().exec("DELETE FROM strarticle WHERE art_ref = 'VISK'");
    // Once the article is gone, the view falls back to the unknown-reference label instead of
    // failing.
    EXPECT_EQ(showMovement(t.db(), late)->txtlib, "Référence Inconnue");
}

// lookupArticle upper-cases the typed reference and shows art_dpa as the price, with three
// decimals. On a miss it returns thirteen zeros, which checkMovement then refuses.
TEST(MovementArticles, LookUpAndPickers) {
    NonTrackedFixture t;
    text::ScopedNumberSymbols comma(',');
    t.db().exec("UPDATE strarticle SET art_dpa = 2.5 WHERE art_ref = 'VISK'");
    ArticleLookup l = lookupArticle(t.db(), "visk");
    EXPECT_TRUE(l.found);
    EXPECT_EQ(l.txtref, "VISK");
    EXPECT_EQ(l.txtpri, "2,500");
    EXPECT_EQ(l.Label6, "Stock actuel : 10");
    l = lookupArticle(t.db(), "nope");
    EXPECT_FALSE(l.found);
    EXPECT_EQ(l.txtref, "0000000000000");

    t.addArticle("VIS2", "K", {{"art_li1", "PROTECTION"}});
    t.addArticle("VIS3", "N", {{"art_li1", "PROFIL"}});
    auto refs = [&](const ListQuery& q) {
        QStringList out;
        for (const db::Record& r : t.db().select(q.sql, q.params)) out << r.text("art_ref");
        return out;
    };
    // VIS3 is left out of both pickers, although its designation also begins with "PRO".
    // Designation search trims the typed text and ignores case.
    EXPECT_EQ(refs(articlesByReference()), (QStringList{"VIS2", "VISK"}));
    EXPECT_EQ(refs(articlesByDesignation(" pro ")), QStringList{"VIS2"});
}

}  // namespace
}  // namespace borvex::stock::movements
