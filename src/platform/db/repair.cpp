#include "platform/db/repair.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryFile>
#include <cerrno>

#include "platform/db/database.h"
#include "platform/db/native_statement.h"
#include "platform/os/write_failure.h"

namespace borvex::db {

namespace {

constexpr int kSqliteBusy = 5;
constexpr int kSqliteLocked = 6;
constexpr int kLockWaitMs = 500;

// Empty when the file is sound, else the problems SQLite lists.
QStringList integrityProblems(Database& db) {
    QStringList problems;
    try {
        for (const Record& r : db.select(QStringLiteral("PRAGMA integrity_check")))
            problems << r.value(0).toString();
    } catch (const DbError& e) {
        return {e.text()};
    }
    if (problems == QStringList{QStringLiteral("ok")}) problems.clear();
    return problems;
}

QMap<QString, qint64> rowCounts(Database& db) {
    QMap<QString, qint64> counts;
    for (const Record& r :
         db.select(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                  "AND name NOT LIKE 'sqlite%' ORDER BY name"))) {
        const QString t = r.value(0).toString();
        counts[t] = db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(Database::quoted(t)))
                        .toLongLong();
    }
    return counts;
}

// True when no other connection reads or writes the file right now. In exclusive locking mode
// the lock taken here stays with the connection until it closes.
bool takeExclusiveLock(Database& db) {
    try {
        db.exec(QStringLiteral("BEGIN EXCLUSIVE"));
    } catch (const DbError& e) {
        const int primary = e.number() & 0xff;  // the driver reports extended codes
        if (primary == kSqliteBusy || primary == kSqliteLocked) return false;
        throw;
    }
    db.exec(QStringLiteral("COMMIT"));
    return true;
}

// Writes every page of `from` over `to`, as one transaction of `to`.
void copyPages(Database& from, Database& to) {
    sqlite3* source = detail::nativeHandle(from.handle());
    sqlite3* target = detail::nativeHandle(to.handle());
    if (!source || !target)
        throw DbError(err::kGeneric, QStringLiteral("pilote SQLite indisponible"));
    sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
    if (!backup) throw detail::lastError(target);
    const int stepped = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE || finished != SQLITE_OK) throw detail::lastError(target);
}

// A link, even dangling, is a name taken: the kept file is never written through it.
bool nameTaken(const QString& name) {
    const QFileInfo info(name);
    return info.exists() || info.isSymLink();
}

QString freeBackupName(const QString& path) {
    QString name = path + QStringLiteral(".bak");
    for (int i = 1; nameTaken(name); ++i) name = path + QStringLiteral(".bak%1").arg(i);
    return name;
}

// An empty file of our own beside the database, created exclusively under an unpredictable
// name: nobody sharing the folder can have a link waiting there for the copy. "" on failure.
QString reserveCopyFile(const QString& path, QString& error) {
    QTemporaryFile reserved(path + QStringLiteral(".compact-XXXXXX.tmp"));
    reserved.setAutoRemove(false);
    if (!reserved.open()) {
        const int systemError = errno;
        error = os::fileFailureCause(path, reserved.error(), systemError);
        return {};
    }
    const QString name = reserved.fileName();
    reserved.close();
    if (QFileInfo(name).isSymLink()) {  // replaced since: never written through
        error = QStringLiteral("%1 est un lien symbolique").arg(name);
        return {};
    }
    return name;
}

// What was found so far (a damaged original) goes back with the refusal.
RepairResult failure(RepairResult r, const QString& text) {
    r.ok = false;
    r.message = text;
    return r;
}

}  // namespace

RepairResult repairAndCompact(const QString& rawPath) {
    const QString path = QString(rawPath).replace('\\', '/');
    QString copyPath;  // set once the copy's file exists
    const QString kept = QStringLiteral(" Le fichier d'origine est conservé.");
    if (!QFileInfo(path).isFile())
        return failure({}, QStringLiteral("Fichier introuvable : %1").arg(path));

    RepairResult result;
    result.sizeBefore = QFileInfo(path).size();
    QString backup;
    bool replaced = false;
    try {
        Database db = Database::openPath(path);
        db.exec(QStringLiteral("PRAGMA busy_timeout=%1").arg(kLockWaitMs));
        // From here to the close, nobody else reads or writes the file: no commit can fall
        // between the copy and its return, and connections left open find the compacted file
        // (SQLite sees the change) when they next read.
        db.exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
        if (!takeExclusiveLock(db)) {
            result.inUse = true;
            result.message = QStringLiteral("Le fichier est en cours d'utilisation : %1").arg(path);
            return result;
        }

        const QStringList problems = integrityProblems(db);
        result.originalDamaged = !problems.isEmpty();
        const QMap<QString, qint64> counts =
            result.originalDamaged ? QMap<QString, qint64>() : rowCounts(db);

        QString reserveError;
        copyPath = reserveCopyFile(path, reserveError);
        if (copyPath.isEmpty())
            return failure(
                result,
                QStringLiteral("La copie n'a pas pu être créée : %1.").arg(reserveError) + kept);
        try {
            db.exec(QStringLiteral("VACUUM INTO ?"), {copyPath});
        } catch (const DbError& e) {
            QFile::remove(copyPath);
            return failure(
                result,
                QStringLiteral("La copie n'a pas pu être créée : %1.").arg(e.text()) + kept);
        }

        Database copy = Database::openPath(copyPath);
        // The copy takes the indexes over as they are: rebuilt from the rows, damaged ones are
        // mended.
        if (result.originalDamaged) copy.exec(QStringLiteral("REINDEX"));
        const QStringList copyProblems = integrityProblems(copy);
        if (!copyProblems.isEmpty() || (!result.originalDamaged && rowCounts(copy) != counts)) {
            copy.close();
            QFile::remove(copyPath);
            return failure(result,
                           QStringLiteral("La copie est incomplète ou endommagée (%1).")
                                   .arg(copyProblems.isEmpty() ? QStringLiteral("lignes manquantes")
                                                               : copyProblems.first()) +
                               kept);
        }
        if (result.originalDamaged) {
            backup = freeBackupName(path);
            QFile original(path);
            if (!original.copy(backup)) {
                const QString cause = os::fileFailureCause(backup, original.error(), errno);
                copy.close();
                QFile::remove(copyPath);
                return failure(
                    result,
                    QStringLiteral("Le fichier endommagé n'a pas pu être gardé sous %1 : %2.")
                            .arg(backup, cause) +
                        kept);
            }
        }
        // One transaction of the original: it is replaced whole or, on failure, left as it was.
        copyPages(copy, db);
        replaced = true;
        copy.close();
        db.close();
    } catch (const DbError& e) {
        if (!copyPath.isEmpty()) QFile::remove(copyPath);
        if (!replaced && !backup.isEmpty()) QFile::remove(backup);
        return failure(result, QStringLiteral("Réparation impossible : %1.").arg(e.text()) +
                                   (replaced ? QString() : kept));
    }
    QFile::remove(copyPath);

    if (result.originalDamaged) {
        result.keptBackup = backup;
        result.message = QStringLiteral(
                             "Le fichier %1 était endommagé : il est réparé et compacté, "
                             "l'ancien fichier est gardé sous %2.")
                             .arg(path, backup);
    } else {
        result.message = QStringLiteral("Base réparée et compactée : %1").arg(path);
    }
    result.sizeAfter = QFileInfo(path).size();
    result.ok = true;
    return result;
}

}  // namespace borvex::db
