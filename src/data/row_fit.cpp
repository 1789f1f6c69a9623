#include "data/row_fit.h"

#include <QHash>

#include "data/layouts.h"

namespace borvex::data {

namespace {

using Widths = QHash<QString, QHash<QString, int>>;  // table -> column -> width, lower case

// Built once: the catalogue is fixed for the program's life. A table found in several files
// (strface, strproduit) has one layout under one name.
const Widths& widths() {
    static const Widths all = [] {
        Widths w;
        for (const db::DatabaseDef& file : allDatabases())
            for (const db::TableDef& table : file.tables) {
                const QString name = table.name.toLower();
                if (w.contains(name)) continue;
                QHash<QString, int>& columns = w[name];
                for (const db::ColumnDef& c : table.columns)
                    if (c.type == db::ColumnType::Text && c.width > 0)
                        columns.insert(c.name.toLower(), c.width);
            }
        return w;
    }();
    return all;
}

}  // namespace

int layoutWidth(const QString& table, const QString& column) {
    return widths().value(table.toLower()).value(column.toLower(), 0);
}

void fitToLayout(db::Record& row, const QString& table) {
    const auto columns = widths().constFind(table.toLower());
    if (columns == widths().constEnd()) return;
    for (int i = 0; i < row.size(); ++i) {
        const QVariant v = row.value(i);
        if (v.isNull() || v.typeId() != QMetaType::QString) continue;
        const int width = columns->value(row.names()[i].toLower(), 0);
        if (width > 0 && v.toString().size() > width)
            row.set(row.names()[i], v.toString().left(width));
    }
}

db::Record fittedToLayout(db::Record row, const QString& table) {
    fitToLayout(row, table);
    return row;
}

}  // namespace borvex::data
