#include "platform/db/schema.h"

#include "platform/db/database.h"

namespace borvex::db {

namespace {

QString columnSql(const ColumnDef& c) {
    return Database::quoted(c.name) + (c.type == ColumnType::Text
                                           ? QStringLiteral(" TEXT COLLATE NOCASE")
                                           : QStringLiteral(" REAL"));
}

QString tableOfIndex(Database& db, const QString& index) {
    return db
        .scalar(QStringLiteral("SELECT tbl_name FROM sqlite_master WHERE type = 'index' "
                               "AND name = ? COLLATE NOCASE"),
                {index})
        .toString();
}

// Index names are global to a file while layouts name them per table: a name already taken by
// another table gets the table's name in front, so that no index is silently skipped.
QString indexName(Database& db, const TableDef& t, const IndexDef& ix) {
    const QString base = ix.name.isEmpty() ? t.name + '_' + ix.columns.join('_') : ix.name;
    const QString owner = tableOfIndex(db, base);
    if (owner.isEmpty() || owner.compare(t.name, Qt::CaseInsensitive) == 0) return base;
    return t.name + '_' + base;
}

void upgradeTable(Database& db, const TableDef& t, UpgradeReport& report) {
    if (!db.tableExists(t.name)) {
        QStringList cols;
        for (const ColumnDef& c : t.columns) cols << columnSql(c);
        db.exec(
            QStringLiteral("CREATE TABLE %1 (%2)").arg(Database::quoted(t.name), cols.join(", ")));
        report.tablesCreated << t.name;
    } else {
        const QStringList existing = db.columns(t.name);
        for (const ColumnDef& c : t.columns) {
            if (existing.contains(c.name, Qt::CaseInsensitive)) continue;
            db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                        .arg(Database::quoted(t.name), columnSql(c)));
            report.columnsAdded << t.name + '.' + c.name;
        }
    }
    for (const IndexDef& ix : t.indexes) {
        const QString name = indexName(db, t, ix);
        if (!tableOfIndex(db, name).isEmpty()) continue;
        QStringList cols;
        for (const QString& c : ix.columns) cols << Database::quoted(c);
        db.exec(QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3 (%4)")
                    .arg(ix.unique ? QStringLiteral("UNIQUE ") : QString(), Database::quoted(name),
                         Database::quoted(t.name), cols.join(", ")));
        report.indexesCreated << t.name + '.' + name;
    }
}

}  // namespace

UpgradeReport upgrade(Database& db, const std::vector<TableDef>& tables) {
    UpgradeReport report;
    Transaction tx(db, Transaction::Mode::Immediate);
    for (const TableDef& t : tables) upgradeTable(db, t, report);
    tx.commit();
    return report;
}

}  // namespace borvex::db
