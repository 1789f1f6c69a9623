#pragma once
// Table layouts as data, and the upgrade that makes a database file match them:
// missing tables, columns and indexes are added; nothing is dropped or overwritten.

#include <QString>
#include <QStringList>
#include <vector>

namespace borvex::db {

class Database;

enum class ColumnType { Text, Number };

struct ColumnDef {
    QString name;
    ColumnType type = ColumnType::Text;
    int width = 0;  // text width where the layout gives one (documentation; SQLite does not enforce)
};

struct IndexDef {
    QString name;
    QStringList columns;
    bool unique = false;
};

struct TableDef {
    QString name;
    std::vector<ColumnDef> columns;
    std::vector<IndexDef> indexes;
};

// Which folder a database file lies in.
enum class Folder { Program, Data, Work, Sales, User };

struct DatabaseDef {
    QString fileName;  // e.g. "borvex.mdb"
    Folder folder;
    std::vector<TableDef> tables;
};

struct UpgradeReport {
    QStringList tablesCreated;
    QStringList columnsAdded;  // "table.column"
    QStringList indexesCreated;
};

// Creates what is missing of `tables` in `db`, in one transaction.
UpgradeReport upgrade(Database& db, const std::vector<TableDef>& tables);

// Helpers for writing layouts compactly.
inline ColumnDef text(const char* name, int width = 0) { return {name, ColumnType::Text, width}; }
inline ColumnDef number(const char* name) { return {name, ColumnType::Number, 0}; }

}  // namespace borvex::db
