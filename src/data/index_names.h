#pragma once
// Index names are global in a database file, and one file may hold several tables sharing
// column names (vente.mdb holds four header and four line tables): names carry the table.

#include <QStringList>

#include "platform/db/schema.h"

namespace borvex::data {

inline db::IndexDef index(const QString& table, const QString& suffix, const QStringList& columns) {
    return {table + "_" + suffix, columns, false};
}

}  // namespace borvex::data
