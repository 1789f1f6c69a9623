#include "platform/db/backup.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>

#include "platform/db/database.h"
#include "platform/db/native_statement.h"
#include "platform/os/write_failure.h"

namespace borvex::db {

namespace {

// How long a copy waits for a writer of the source to finish its commit.
constexpr int kRetryPauseMs = 100;
constexpr int kRetries = 100;

BackupResult failure(const QString& text) {
    BackupResult r;
    r.message = text;
    return r;
}

// The engine's failure as the user reads it: a cause they can act on in French (a full disk,
// a read-only folder), else the engine's own words.
QString engineText(sqlite3* handle, int rc) {
    const char* text = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc);
    return engineError(rc, QString::fromUtf8(text ? text : sqlite3_errstr(rc)),
                       handle ? sqlite3_system_errno(handle) : 0)
        .text();
}

// Copies every page of `source` into `destination` in one step, so that the copy is the state
// of one read transaction of the source.
QString copyPages(Database& source, Database& destination) {
    sqlite3* from = detail::nativeHandle(source.handle());
    sqlite3* to = detail::nativeHandle(destination.handle());
    if (!from || !to) return QStringLiteral("pilote SQLite indisponible");
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup) return engineText(to, sqlite3_errcode(to));
    int rc = SQLITE_OK;
    for (int attempt = 0; attempt <= kRetries; ++attempt) {
        rc = sqlite3_backup_step(backup, -1);
        if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED) break;
        sqlite3_sleep(kRetryPauseMs);
    }
    const int finished = sqlite3_backup_finish(backup);
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
        return QStringLiteral("le fichier est resté verrouillé par un autre poste");
    if (rc != SQLITE_DONE) return engineText(to, rc);
    if (finished != SQLITE_OK) return engineText(to, finished);
    return {};
}

QString integrityOf(Database& db) {
    try {
        const QVector<Record> rows = db.select(QStringLiteral("PRAGMA integrity_check"));
        if (rows.size() == 1 && rows.first().value(0).toString() == QLatin1String("ok")) return {};
        return rows.isEmpty() ? QStringLiteral("contrôle impossible")
                              : rows.first().value(0).toString();
    } catch (const DbError& e) {
        return e.text();
    }
}

// The checked copy takes the destination's place; an older copy goes only once it has.
QString putInPlace(const QString& copy, const QString& destination) {
    const QString previous = destination + QStringLiteral(".ancien");
    const bool hadPrevious = QFileInfo::exists(destination);
    if (hadPrevious) {
        QFile::remove(previous);
        QFile old(destination);
        if (!old.rename(previous))
            return QStringLiteral("la copie précédente ne peut pas être remplacée : %1")
                .arg(os::fileFailureCause(destination, old.error(), errno));
    }
    QFile made(copy);
    if (!made.rename(destination)) {
        const QString cause = os::fileFailureCause(destination, made.error(), errno);
        if (hadPrevious) QFile::rename(previous, destination);
        return QStringLiteral("la copie ne peut pas être écrite à sa place : %1").arg(cause);
    }
    if (hadPrevious) QFile::remove(previous);
    return {};
}

}  // namespace

BackupResult backupDatabase(const QString& rawSource, const QString& rawDestination) {
    const QString sourcePath = QDir::cleanPath(QString(rawSource).replace('\\', '/'));
    const QString destinationPath = QDir::cleanPath(QString(rawDestination).replace('\\', '/'));
    // A link would copy another user's file from wherever it points onto the backup disk, or
    // write the copy there: neither end is ever a link.
    if (QFileInfo(sourcePath).isSymLink()) return failure(kSourceIsLink);
    if (!QFileInfo(sourcePath).isFile()) return failure(QStringLiteral("fichier introuvable"));
    const QFileInfo destinationInfo(destinationPath);
    if (destinationInfo.isSymLink())
        return failure(QStringLiteral("la destination est un lien symbolique : %1")
                           .arg(QDir::toNativeSeparators(destinationPath)));
    if (!destinationInfo.absoluteDir().exists())
        return failure(QStringLiteral("dossier de destination introuvable : %1")
                           .arg(QDir::toNativeSeparators(destinationInfo.absolutePath())));
    if (destinationInfo.exists() &&
        destinationInfo.canonicalFilePath() == QFileInfo(sourcePath).canonicalFilePath())
        return failure(QStringLiteral("la destination est le fichier lui-même"));

    // The copy goes to a file of our own, created exclusively under an unpredictable name
    // beside the destination: no link can be waiting there.
    QTemporaryFile reserved(destinationPath + QStringLiteral(".XXXXXX.partiel"));
    reserved.setAutoRemove(false);
    if (!reserved.open()) {
        const int systemError = errno;
        return failure(
            QStringLiteral("la copie ne peut pas être créée : %1")
                .arg(os::fileFailureCause(destinationPath, reserved.error(), systemError)));
    }
    const QString copyPath = reserved.fileName();
    reserved.close();
    // Created private; the copy gets the rights the original has, as before.
    QFile::setPermissions(copyPath, QFileInfo(sourcePath).permissions() | QFile::WriteOwner);
    QString problem;
    try {
        Database source = Database::openPath(sourcePath);
        Database copy = Database::openOrCreate(copyPath);
        problem = copyPages(source, copy);
        source.close();
        if (problem.isEmpty()) {
            const QString damage = integrityOf(copy);
            if (!damage.isEmpty())
                problem = QStringLiteral("la copie est endommagée (%1)").arg(damage);
        }
        copy.close();
    } catch (const DbError& e) {
        problem = QStringLiteral("copie impossible (%1)").arg(e.text());
    }
    if (problem.isEmpty()) problem = putInPlace(copyPath, destinationPath);
    if (!problem.isEmpty()) {
        QFile::remove(copyPath);
        return failure(problem);
    }
    BackupResult ok;
    ok.ok = true;
    return ok;
}

}  // namespace borvex::db
