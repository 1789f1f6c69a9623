#include "platform/db/attachment.h"

#include <QFileInfo>

namespace borvex::db {

namespace {

QString filePath(const QString& path) {
    return QString(path).replace('\\', '/');
}

}  // namespace

void attach(Database& db, const QString& path, const QString& alias) {
    const QString p = filePath(path);
    if (!QFileInfo(p).isFile())
        throw DbError(err::kFileNotFound, QStringLiteral("Fichier introuvable : %1").arg(p));
    db.exec(QStringLiteral("ATTACH DATABASE ? AS %1").arg(Database::quoted(alias)), {p});
    // A rollback journal on every file, as on the connection's own (a commit spanning files is
    // atomic only so).
    db.exec(QStringLiteral("PRAGMA %1.journal_mode=DELETE").arg(Database::quoted(alias)));
}

void detach(Database& db, const QString& alias) noexcept {
    try {
        if (db.isOpen()) db.exec(QStringLiteral("DETACH DATABASE %1").arg(Database::quoted(alias)));
    } catch (const DbError&) {
    }
}

Attachment::Attachment(Database& db, const QString& path, const QString& alias, bool required)
    : db_(db) {
    if (!required && !QFileInfo(filePath(path)).isFile()) return;
    attach(db_, path, alias);
    alias_ = alias;
}

Attachment::~Attachment() {
    if (attached()) detach(db_, alias_);
}

}  // namespace borvex::db
