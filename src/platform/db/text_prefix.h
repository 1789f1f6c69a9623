#pragma once
// Searches on the beginning of a text column ("the names that begin with DU"), written as a
// range on the column so that an index on it serves them: the rows whose text begins with the
// prefix are those from the prefix itself up to the prefix followed by the highest character.
// Comparisons follow the column's collation (NOCASE: ASCII letters without regard to case).
// A Null text begins with nothing.

#include <QString>
#include <QVariantList>

namespace borvex::db {

// The prefix followed by the highest character: every text that begins with the prefix sorts
// below it, and every text above the prefix that does not begin with it sorts above it.
inline QString afterPrefix(const QString& prefix) {
    return prefix + QString::fromUcs4(U"\U0010FFFF");
}

// "column >= ? AND column < ?", with beginsWithParams(prefix). "" selects every text.
inline QString beginsWithCondition(const QString& column) {
    return column + " >= ? AND " + column + " < ?";
}
inline QVariantList beginsWithParams(const QString& prefix) {
    return {prefix, afterPrefix(prefix)};
}

}  // namespace borvex::db
