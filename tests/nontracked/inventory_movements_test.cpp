/*
 * These tests cover year-end inventory movements. They check the inventory date entry, then call
 * generateInventoryMovements on a dossier whose articles hold three stock quantities, a counted
 * flag and a price. Each generation asks one question through the given callback and returns an
 * outcome with a movement count. The movements written to strmvtstk in stocks.mdb are read back in
 * insertion order. The installation decides which articles count and whether prices are carried.
 */
#include "nontracked/inventory_movements.h"

#include <gtest/gtest.h>

#include "fixtures/qt_printers.h"
#include "fixtures/refused_rows.h"
#include "stock/stock_fixture.h"

namespace borvex::stock::inventory {
namespace {

using testing::StockContext;

// A masked but empty date counts as no date. A partly typed or impossible date, such as 31
// February, is refused as invalid.
TEST(InventoryMovements, DateChecked) {
    const struct {
        const char* typed;
        const char* message;  // "" accepted
    } cases[] = {{"31/12/2024", ""},
                 {"__/__/____", "saisir une date"},
                 {"", "saisir une date"},
                 {"31/02/2024", "date invalide"},
                 {"12/__/2024", "date invalide"}};
    for (const auto& c : cases) {
        const auto refusal = checkInventoryDate(c.typed);
        EXPECT_EQ(refusal ? refusal->message : QString(), QString(c.message)) << c.typed;
    }
}

// Counted articles: A 5 + 2 - 1, B Null in one quantity, C counted 0, D excluded in KP, E
// negative with no price, F lower-case "n" (not excluded).
struct Counted : StockContext {
    // Each article's quantity is stk1 + stk2 - stk3. That gives A 5 + 2 - 1 = 6, C 2 + 1 - 3 = 0,
    // E 0 + 0 - 4.5 = -4.5 and F 1. B has a null second quantity.
    explicit Counted(const QString& inst) : StockContext(inst) {
        const auto add = [&](const QString& ref, QVariant s1, QVariant s2, QVariant s3,
                             QVariant flag, QVariant price) {
            addArticle("ART-" + ref, {{"ref_art", ref},
                                      {"col_art", "C-" + ref},
                                      {"stk1_art", s1},
                                      {"stk2_art", s2},
                                      {"stk3_art", s3},
                                      {"stk_art", flag},
                                      {"ta17_art", price}});
        };
        add("A", 5.0, 2.0, 1.0, "O", 12.345678);
        add("B", 5.0, QVariant(), 1.0, "O", 1.0);
        add("C", 2.0, 1.0, 3.0, "O", 1.0);
        add("D", 1.0, 0.0, 0.0, "N", 1.0);
        add("E", 0.0, 0.0, 4.5, QVariant(), QVariant());
        add("F", 1.0, 0.0, 0.0, "n", 2.0);
    }
    QVector<db::Record> movements() {
        return dossier.open("stocks.mdb")
            .select(
                "SELECT ref_stk, col_stk, eta_stk, qte_stk, pri_stk, com_stk, memo_stk, dat_stk, "
                "tri_stk FROM strmvtstk ORDER BY rowid");
    }
};

// The expected row for A has quantity 6, type "I", the inventory comment, the typed date and its
// sortable form 20241231. Its price is A's 12.345678 kept to four decimals.
TEST(InventoryMovements, OneMovementPerCountedArticle) {
    const QVariantList a{"A", "C-A",        "I",       6.0, 12.3457, "INVENTAIRE AU 31/12/2024",
                         "",  "31/12/2024", "20241231"};
    const struct {
        const char* inst;
        QStringList refs;
        QVariantList prices;
    } cases[] = {
        {"KP", {"A", "E", "F"}, {12.3457, 0.0, 2.0}},
        {"KA", {"A", "D", "E", "F"}, {0.0, 0.0, 0.0, 0.0}},
    };
    for (const auto& c : cases) {
        Counted t(c.inst);
        QString asked;
        const InventoryResult r = generateInventoryMovements(t.dossier.dataFolder(), c.inst,
                                                             "31/12/2024", [&](const QString& q) {
                                                                 asked = q;
                                                                 return true;
                                                             });
        EXPECT_EQ(r.outcome, Outcome::Generated);
        EXPECT_EQ(asked, "Voulez-vous générer des écritures d'inventaire au 31/12/2024 ? ");
        const auto rows = t.movements();
        EXPECT_EQ(r.movements, rows.size());
        QStringList refs;
        QVariantList prices;
        for (const db::Record& row : rows) {
            refs << row.text("ref_stk");
            prices << row.value("pri_stk");
        }
        EXPECT_EQ(refs, c.refs) << c.inst;
        EXPECT_EQ(prices, c.prices) << c.inst;
        // The whole first row is compared, with only the price swapped in for the installation.
        QVariantList first = a;
        first[4] = c.prices.first();
        EXPECT_EQ(rows.value(0).values(), first) << c.inst;
        EXPECT_DOUBLE_EQ(rows.value(c.refs.indexOf("E")).number("qte_stk"), -4.5) << c.inst;
    }
}

// With no article, the outcome is NoArticle and the question is never asked. Answering no gives
// Declined and writes nothing. A refused row for F makes the call throw, and no movement remains,
// not even those of A and E, which come before it.
TEST(InventoryMovements, NothingWrittenWithoutArticlesOrOnNo) {
    {
        StockContext t;
        t.db.exec("DELETE FROM strarticle");
        bool asked = false;
        const InventoryResult r =
            generateInventoryMovements(t.dossier.dataFolder(), "KP", "31/12/2024", [&](auto&) {
                asked = true;
                return true;
            });
        EXPECT_EQ(r.outcome, Outcome::NoArticle);
        EXPECT_FALSE(asked);
    }
    Counted t("KP");
    EXPECT_EQ(generateInventoryMovements(t.dossier.dataFolder(), "KP", "31/12/2024",
                                         [](auto&) { return false; })
                  .outcome,
              Outcome::Declined);
    EXPECT_TRUE(t.movements().isEmpty());
    // A failure on one movement adds none.
    {
        db::Database stocks = t.dossier.open("stocks.mdb");
        testing::refuseRowsWhere(stocks, "stop", "strmvtstk", "ref_stk = 'F'");
    }
    EXPECT_THROW(generateInventoryMovements(t.dossier.dataFolder(), "KP", "31/12/2024",
                                            [](auto&) { return true; }),
                 db::DbError);
    EXPECT_TRUE(t.movements().isEmpty());
}

}  // namespace
}  // namespace borvex::stock::inventory
