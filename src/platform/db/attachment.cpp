#include "platform/db/attachment.h"

#include <sqlite3.h>

#include <QFileInfo>
#include <QUrl>

#include "platform/db/lock_order.h"
#include "platform/db/native_statement.h"

namespace borvex::db {

namespace {

QString filePath(const QString& path) {
    return QString(path).replace('\\', '/');
}

struct Attached {
    QString alias;
    QString path;
    Access access;
};

// The files attached to the connection, in the order they were attached.
QVector<Attached> attachedFiles(Database& db) {
    sqlite3* handle = detail::nativeHandle(db.handle());
    QVector<Attached> files;
    for (const Record& r :
         db.select(QStringLiteral("SELECT name, file FROM pragma_database_list ORDER BY seq"))) {
        const QString name = r.text(QStringLiteral("name"));
        if (name == QLatin1String("main") || name == QLatin1String("temp")) continue;
        const bool readOnly = handle && sqlite3_db_readonly(handle, name.toUtf8().constData()) == 1;
        files << Attached{name, r.text(QStringLiteral("file")),
                          readOnly ? Access::ReadOnly : Access::ReadWrite};
    }
    return files;
}

// The file as an URI opened read-only ("file:///C:/x.mdb", "file:////server/share/x.mdb").
QString readOnlyUri(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const QString prefix =
        absolute.startsWith('/') ? QStringLiteral("file://") : QStringLiteral("file:///");
    return prefix + QString::fromLatin1(QUrl::toPercentEncoding(absolute, "/:")) +
           QStringLiteral("?mode=ro");
}

void detachNow(Database& db, const QString& alias) {
    db.exec(QStringLiteral("DETACH DATABASE %1").arg(Database::quoted(alias)));
}

void attachReadOnly(Database& db, const QString& path, const QString& alias) {
    const QString name = Database::quoted(alias);
    const auto attachAndRead = [&] {
        db.exec(QStringLiteral("ATTACH DATABASE ? AS %1").arg(name), {readOnlyUri(path)});
        try {
            db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1.sqlite_master").arg(name));
        } catch (const DbError&) {
            detach(db, alias);
            throw;
        }
    };
    try {
        attachAndRead();
    } catch (const DbError& e) {
        // A hot journal: only a connection that may write rolls the interrupted commit back.
        if (e.number() != SQLITE_READONLY_ROLLBACK) throw;
        {
            Database writer = Database::openPath(path);
            writer.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
        }
        attachAndRead();
    }
}

void attachOne(Database& db, const QString& path, const QString& alias, Access access) {
    if (access == Access::ReadOnly) {
        attachReadOnly(db, path, alias);
        return;
    }
    db.exec(QStringLiteral("ATTACH DATABASE ? AS %1").arg(Database::quoted(alias)), {path});
    // A rollback journal on every file, as on the connection's own (a commit spanning files is
    // atomic only so).
    db.exec(QStringLiteral("PRAGMA %1.journal_mode=DELETE").arg(Database::quoted(alias)));
}

}  // namespace

void attach(Database& db, const QString& path, const QString& alias, Access access) {
    const QString p = filePath(path);
    if (!QFileInfo(p).isFile())
        throw DbError(err::kFileNotFound, QStringLiteral("Fichier introuvable : %1").arg(p));
    const int rank = lockRank(p);
    if (access == Access::ReadWrite && rank < lockRank(db.path()))
        throw DbError(err::kGeneric,
                      QStringLiteral("Ordre des fichiers : %1 se verrouille avant %2 et ne peut "
                                     "lui être attaché.")
                          .arg(p, db.path()));
    // The files that come after the new one are attached again after it.
    QVector<Attached> later;
    for (const Attached& a : attachedFiles(db))
        if (lockRank(a.path) > rank) later << a;
    for (auto it = later.crbegin(); it != later.crend(); ++it) detachNow(db, it->alias);
    try {
        attachOne(db, p, alias, access);
    } catch (const DbError&) {
        for (const Attached& a : later) attachOne(db, a.path, a.alias, a.access);
        throw;
    }
    for (const Attached& a : later) attachOne(db, a.path, a.alias, a.access);
}

void detach(Database& db, const QString& alias) noexcept {
    try {
        if (db.isOpen()) detachNow(db, alias);
    } catch (const DbError&) {
    }
}

Attachment::Attachment(Database& db, const QString& path, const QString& alias, bool required,
                       Access access)
    : db_(db) {
    if (!required && !QFileInfo(filePath(path)).isFile()) return;
    attach(db_, path, alias, access);
    alias_ = alias;
}

Attachment::~Attachment() {
    if (attached()) detach(db_, alias_);
}

}  // namespace borvex::db
