#include "platform/db/query_plan.h"

#include <QStringList>

#include "platform/db/database.h"

namespace borvex::db {

QString queryPlan(Database& db, const QString& sql, const QVariantList& params) {
    QStringList lines;
    for (const Record& r : db.select(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, params))
        lines << r.text(QStringLiteral("detail"));
    return lines.join('\n');
}

}  // namespace borvex::db
