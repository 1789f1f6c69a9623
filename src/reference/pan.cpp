#include "reference/pan.h"

namespace borvex::reference {

PanReport generatePan(db::Database& db) {
    PanReport report;
    db::Transaction tx(db);
    const QVector<db::Record> articles =
        db.select("SELECT art_ref, art_li1, art_dpa FROM strarticle ORDER BY rowid");
    for (const db::Record& a : articles) {
        const QVariant ref = a.value("art_ref");
        const std::optional<db::Record> pan = db.selectOne(
            "SELECT rowid FROM strpan WHERE pan_ref = ? ORDER BY rowid LIMIT 1", {ref});
        if (pan) {
            db::Record v;
            v.set("pan_pa", a.value("art_dpa"));
            db.updateRowid("strpan", pan->value("rowid").toLongLong(), v);
            ++report.updated;
        } else {
            db::Record row;
            row.set("pan_ref", ref);
            row.set("pan_lib", a.value("art_li1"));
            row.set("pan_pa", a.value("art_dpa"));
            row.set("pan_pan", 0);
            db.insert("strpan", row);
            ++report.added;
        }
    }
    tx.commit();
    return report;
}

int copyPaToPan(db::Database& db) {
    db::Transaction tx(db);
    const int n = db.exec(
        "UPDATE strpan SET pan_pan = pan_pa WHERE pan_pa IS NOT NULL AND pan_pa <> '' "
        "AND pan_pa <> 0");
    tx.commit();
    return n;
}

}  // namespace borvex::reference
