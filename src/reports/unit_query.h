#pragma once
// A selection of tracked units as the report windows keep it: the condition and the order of a
// query on strproduit, every typed value bound. The same selection runs on borvex.mdb and on
// virtuel.mdb (same layout), feeds a grid, a count, a print, a work copy or labels.

#include <QString>
#include <QVariantList>
#include <QVector>

#include "platform/db/database.h"

namespace borvex::reports {

// One condition of a selection: SQL on strproduit's columns with "?" marks, and their values.
struct Condition {
    QString sql;
    QVariantList params;
};

struct UnitQuery {
    QString where;         // "" for every unit
    QVariantList params;   // values of the marks of `where`
    QString orderBy;       // ORDER BY terms, "" for table order (rowid always breaks ties)

    // "SELECT <columns> FROM strproduit WHERE ... ORDER BY ..., rowid".
    QString sql(const QString& columns = QStringLiteral("rowid, *")) const;
    // The conditions joined with AND.
    static UnitQuery of(const QVector<Condition>& conditions, const QString& orderBy);
};

// How many units the selection holds.
int countUnits(db::Database& units, const UnitQuery& query);
// The rows of the selection with these columns (and "rowid"), in its order.
QVector<db::Record> selectUnits(db::Database& units, const UnitQuery& query,
                                const QString& columns = QStringLiteral("rowid, *"));
// The rowids of the selection, in its order (8 bytes a unit: a million units at once).
QVector<qint64> unitKeys(db::Database& units, const UnitQuery& query);
// The rows of these rowids (columns besides "rowid"), in the order given; a rowid that no
// longer exists is left out. Reads in blocks, so any number of rows may be asked for.
QVector<db::Record> unitsByKeys(db::Database& units, const QVector<qint64>& keys,
                                const QString& columns);

}  // namespace borvex::reports
