#include "reference/price_push.h"

#include "platform/text/codes.h"

namespace borvex::reference {

int pushCodePrice(db::Database& db, const QString& codeColumn, const QString& code,
                  double priceIncludingTax) {
    const QString column = codeColumn == QLatin1String("art_tip") ? "art_tip" : "art_lpp";
    db::Transaction tx(db);
    const QVector<db::Record> articles = db.select(
        QStringLiteral("SELECT rowid, art_tva FROM strarticle WHERE %1 = ? ORDER BY rowid")
            .arg(column),
        {code});
    const double ttc = text::roundCents(priceIncludingTax);
    for (const db::Record& a : articles) {
        db::Record v;
        v.set("art_pv1", priceExcludingTax(ttc, vatRate(db, a.text("art_tva"))));
        v.set("art_ttc", ttc);
        v.set("art_res", ttc);
        db.updateRowid("strarticle", a.value("rowid").toLongLong(), v);
    }
    tx.commit();
    return articles.size();
}

}  // namespace borvex::reference
