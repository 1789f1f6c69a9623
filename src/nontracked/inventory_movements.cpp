/*
 * Checks the inventory date, then, once the user confirms, writes one inventory movement per
 * article with a single INSERT … SELECT from the attached read-only article table, inside one
 * transaction. The result tells whether the article table was empty, the question was declined, or
 * how many rows were written.
 */
#include "nontracked/inventory_movements.h"

#include "platform/db/attachment.h"
#include "platform/text/dates.h"

namespace borvex::stock::inventory {

namespace {

const QString kArticlesAlias = QStringLiteral("borvex");

// In table order; ?1 is 1 in installation KP. A Null among the three quantities makes the count
// Null: no movement.
const QString kGenerateSql = QStringLiteral(
    "INSERT INTO main.strmvtstk (ref_stk, col_stk, eta_stk, qte_stk, pri_stk, com_stk, memo_stk,"
    " dat_stk, tri_stk)"
    " SELECT ref_art, col_art, 'I', stk1_art + stk2_art - stk3_art,"
    "  CASE WHEN ?1 AND ta17_art IS NOT NULL THEN round(ta17_art, 4) ELSE 0 END,"
    "  ?2, '', ?3, ?4"
    " FROM borvex.strarticle"
    " WHERE stk1_art + stk2_art - stk3_art <> 0"
    "  AND (NOT ?1 OR stk_art IS NULL OR stk_art <> 'N' COLLATE BINARY)"
    " ORDER BY rowid");

}  // namespace

std::optional<Refusal> checkInventoryDate(const QString& datInv) {
    // The empty mask and a blank text both count as no date. They are tested before validity, so
    // an empty box gets kNoDate rather than kBadDate.
    if (datInv == text::kEmptyDateMask || datInv.trimmed().isEmpty())
        return Refusal(msg::kNoDate, QStringLiteral("mskdatinv"));
    if (!text::isValidDate(datInv)) return Refusal(msg::kBadDate, QStringLiteral("mskdatinv"));
    return std::nullopt;
}

InventoryResult generateInventoryMovements(const QString& dataFolder, const QString& codInst,
                                           const QString& datInv,
                                           const std::function<bool(const QString&)>& confirm) {
    db::Database stocks = db::Database::open(dataFolder, QStringLiteral("stocks.mdb"));
    db::Attachment articles(stocks, dataFolder + QStringLiteral("borvex.mdb"), kArticlesAlias, true,
                            db::Access::ReadOnly);
    InventoryResult r;
    // An empty article table returns the default result, NoArticle with 0 movements, before any
    // question is asked.
    if (!stocks.selectOne(QStringLiteral("SELECT 1 FROM borvex.strarticle LIMIT 1"))) return r;
    if (!confirm(msg::kAskPrefix + datInv + msg::kAskSuffix)) {
        r.outcome = Outcome::Declined;
        return r;
    }
    // Bound as ?1: 1 turns on both the ta17_art price and the exclusion of stk_art 'N'.
    const int kp = codInst == QLatin1String("KP") ? 1 : 0;
    db::Transaction tx(stocks);
    // The value exec returns is kept as the movement count. The parameters are ?2 the comment
    // "INVENTAIRE AU " plus the date, ?3 the date as typed and ?4 its sort key.
    r.movements = stocks.exec(kGenerateSql,
                              {kp, msg::kCommentPrefix + datInv, datInv, text::toSortKey(datInv)});
    // The outcome becomes Generated only after the commit has run.
    tx.commit();
    r.outcome = Outcome::Generated;
    return r;
}

}  // namespace borvex::stock::inventory
