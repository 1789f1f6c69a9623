#include "platform/db/prefix_match.h"

#include "platform/db/database.h"

namespace borvex::db {

QString beginsWithClause(const QString& column) {
    const QString c = Database::quoted(column);
    return QStringLiteral("%1 >= ? AND %1 < ?").arg(c);
}

QString afterPrefix(const QString& prefix) {
    // U+10FFFF is the last code point: its UTF-8 form sorts after every character.
    static const QString kLast = QString::fromUcs4(U"\U0010FFFF");
    return prefix + kLast;
}

QVariantList beginsWithBounds(const QString& prefix) {
    return {prefix, afterPrefix(prefix)};
}

}  // namespace borvex::db
