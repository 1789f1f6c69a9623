/*
 * Turns a selection of units into SQL on strproduit and runs it as a count, a row list, a rowid
 * list or a fetch of given rowids. UnitQuery::of joins the conditions with AND and appends their
 * values in the same order, so each "?" keeps its value.
 */
#include "reports/unit_query.h"

#include <QHash>

namespace borvex::reports {

QString UnitQuery::sql(const QString& columns) const {
    QString text = QStringLiteral("SELECT %1 FROM strproduit").arg(columns);
    if (!where.isEmpty()) text += QStringLiteral(" WHERE ") + where;
    // rowid always ends the order, so rows with equal sort keys come back in the same order on
    // every call.
    text += QStringLiteral(" ORDER BY ");
    if (!orderBy.isEmpty()) text += orderBy + QStringLiteral(", ");
    return text + QStringLiteral("rowid");
}

UnitQuery UnitQuery::of(const QVector<Condition>& conditions, const QString& orderBy) {
    UnitQuery q;
    QStringList parts;
    for (const Condition& c : conditions) {
        parts << c.sql;
        q.params << c.params;
    }
    q.where = parts.join(QStringLiteral(" AND "));
    q.orderBy = orderBy;
    return q;
}

int countUnits(db::Database& units, const UnitQuery& query) {
    // Same condition and values as the selection, with no ORDER BY.
    QString sql = QStringLiteral("SELECT COUNT(*) FROM strproduit");
    if (!query.where.isEmpty()) sql += QStringLiteral(" WHERE ") + query.where;
    return units.scalar(sql, query.params).toInt();
}

QVector<db::Record> selectUnits(db::Database& units, const UnitQuery& query,
                                const QString& columns) {
    return units.select(query.sql(columns), query.params);
}

QVector<qint64> unitKeys(db::Database& units, const UnitQuery& query) {
    QVector<qint64> keys;
    db::Statement st = units.prepare(query.sql(QStringLiteral("rowid")));
    const QVector<db::Record> rows = st.select(query.params);
    keys.reserve(rows.size());
    for (const db::Record& r : rows) keys.append(r.value(0).toLongLong());
    return keys;
}

QVector<db::Record> unitsByKeys(db::Database& units, const QVector<qint64>& keys,
                                const QString& columns) {
    // Rowids are bound 500 marks at a time, so no statement holds more than 500 parameters: 1200
    // keys take three selects of 500, 500 and 200.
    constexpr int kBlock = 500;
    QVector<db::Record> out;
    out.reserve(keys.size());
    for (int start = 0; start < keys.size(); start += kBlock) {
        const int n = std::min(kBlock, int(keys.size()) - start);
        QVariantList params;
        params.reserve(n);
        QStringList marks;
        for (int i = 0; i < n; ++i) {
            params << keys[start + i];
            marks << QStringLiteral("?");
        }
        const QVector<db::Record> rows =
            units.select(QStringLiteral("SELECT rowid, %1 FROM strproduit WHERE rowid IN (%2)")
                             .arg(columns, marks.join(QLatin1Char(','))),
                         params);
        // IN returns rows in no given order, so each block's rows are indexed by rowid and emitted
        // in the order of `keys`. A key given twice yields its row twice; a deleted one yields
        // none.
        QHash<qint64, int> at;
        for (int i = 0; i < rows.size(); ++i) at.insert(rows[i].value(0).toLongLong(), i);
        for (int i = 0; i < n; ++i) {
            const auto it = at.constFind(keys[start + i]);
            if (it != at.constEnd()) out.append(rows[*it]);
        }
    }
    return out;
}

}  // namespace borvex::reports
