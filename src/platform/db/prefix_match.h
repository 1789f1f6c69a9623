#pragma once
// "Begins with" as a range on the column, so that SQLite reads it from the column's index
// (a substr() or left() comparison reads the whole table). Columns are TEXT COLLATE NOCASE:
// the range folds case as the column does.

#include <QString>
#include <QVariantList>

namespace borvex::db {

// `column >= ? AND column < ?`; `column` comes from code, never from input.
QString beginsWithClause(const QString& column);
// The two bounds for that clause: the prefix itself and the prefix followed by the greatest
// character, which no stored text reaches. An empty prefix gives bounds that every non-null
// text lies between.
QVariantList beginsWithBounds(const QString& prefix);
// The prefix followed by the greatest character: the upper bound of that range alone.
QString afterPrefix(const QString& prefix);

}  // namespace borvex::db
