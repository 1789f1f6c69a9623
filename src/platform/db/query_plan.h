#pragma once
// SQLite's plan of a query, for the bench programs and the tests that check an index is used.

#include <QString>
#include <QVariantList>

namespace borvex::db {

class Database;

// The lines of EXPLAIN QUERY PLAN, joined by "\n" ("SEARCH strproduit USING INDEX ...").
QString queryPlan(Database& db, const QString& sql, const QVariantList& params = {});

}  // namespace borvex::db
