/*
 * Sets every tracked article's stock to zero, then writes each one's count of units not invoiced,
 * all in one transaction that is committed only after every update has run.
 */
#include "stock/stock_recount.h"

namespace borvex::stock {

QString groupedCountSql() {
    return QStringLiteral(
        "SELECT ref_art, COUNT(*) AS n FROM strproduit WHERE tes_vte <> 'O' GROUP BY ref_art");
}

RecountResult recountTrackedStock(db::Database& db) {
    RecountResult r;
    db::Transaction transaction(db);
    r.articles = db.exec(QStringLiteral("UPDATE strarticle SET art_stk = 0 WHERE art_aig = 'O'"));
    db::Statement set = db.prepare(
        QStringLiteral("UPDATE strarticle SET art_stk = ? WHERE art_ref = ? AND art_aig = 'O'"));
    for (const db::Record& count : db.select(groupedCountSql()))
        if (set.exec({count.value("n").toDouble(), count.value("ref_art")}) > 0) ++r.withUnits;
    transaction.commit();
    return r;
}

}  // namespace borvex::stock
