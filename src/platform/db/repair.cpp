#include "platform/db/repair.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>

#include "platform/db/database.h"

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

// True when no other connection reads or writes the file right now.
bool takeExclusiveLock(Database& db) {
    try {
        db.exec(QStringLiteral("BEGIN EXCLUSIVE"));
    } catch (const DbError& e) {
        const int primary = e.number() & 0xff;  // the driver reports extended codes
        if (primary == kSqliteBusy || primary == kSqliteLocked) return false;
        throw;
    }
    return true;
}

qint64 dataVersion(Database& db) {
    return db.scalar(QStringLiteral("PRAGMA data_version")).toLongLong();
}

QString freeBackupName(const QString& path) {
    QString name = path + QStringLiteral(".bak");
    for (int i = 1; QFileInfo::exists(name); ++i) name = path + QStringLiteral(".bak%1").arg(i);
    return name;
}

RepairResult failure(const QString& text) {
    RepairResult r;
    r.message = text;
    return r;
}

}  // namespace

RepairResult repairAndCompact(const QString& rawPath) {
    const QString path = QString(rawPath).replace('\\', '/');
    const QString copyPath = path + QStringLiteral(".compact.tmp");
    const QString kept = QStringLiteral(" Le fichier d'origine est conservé.");
    if (!QFileInfo(path).isFile())
        return failure(QStringLiteral("Fichier introuvable : %1").arg(path));

    RepairResult result;
    result.sizeBefore = QFileInfo(path).size();
    try {
        Database db = Database::openPath(path);
        db.exec(QStringLiteral("PRAGMA busy_timeout=%1").arg(kLockWaitMs));
        if (!takeExclusiveLock(db)) {
            result.inUse = true;
            result.message = QStringLiteral("Le fichier est en cours d'utilisation : %1").arg(path);
            return result;
        }
        db.exec(QStringLiteral("ROLLBACK"));

        const QStringList problems = integrityProblems(db);
        result.originalDamaged = !problems.isEmpty();
        const QMap<QString, qint64> counts =
            result.originalDamaged ? QMap<QString, qint64>() : rowCounts(db);
        const qint64 version = dataVersion(db);

        // A copy left by an interrupted run is only a copy: the original was never touched.
        if (QFileInfo::exists(copyPath) && !QFile::remove(copyPath))
            return failure(
                QStringLiteral("La copie n'a pas pu être créée : %1 existe déjà.").arg(copyPath) +
                kept);
        try {
            db.exec(QStringLiteral("VACUUM INTO ?"), {copyPath});
        } catch (const DbError& e) {
            if (QFileInfo(copyPath).isFile()) QFile::remove(copyPath);
            return failure(QStringLiteral("La copie n'a pas pu être créée : %1.").arg(e.text()) +
                           kept);
        }

        {
            Database copy = Database::openPath(copyPath);
            const QStringList copyProblems = integrityProblems(copy);
            const bool sameRows = result.originalDamaged || rowCounts(copy) == counts;
            copy.close();
            if (!copyProblems.isEmpty() || !sameRows) {
                QFile::remove(copyPath);
                return failure(QStringLiteral("La copie est incomplète ou endommagée (%1).")
                                   .arg(copyProblems.isEmpty() ? QStringLiteral("lignes manquantes")
                                                               : copyProblems.first()) +
                               kept);
            }
        }

        // Nobody may have written since the copy was taken; the file must be free again.
        if (!takeExclusiveLock(db) || dataVersion(db) != version) {
            QFile::remove(copyPath);
            result.inUse = true;
            result.message =
                QStringLiteral("Le fichier a été utilisé pendant la copie : %1.").arg(path) + kept;
            return result;
        }
        db.exec(QStringLiteral("ROLLBACK"));
        db.close();
    } catch (const DbError& e) {
        if (QFileInfo(copyPath).isFile()) QFile::remove(copyPath);
        return failure(QStringLiteral("Réparation impossible : %1.").arg(e.text()) + kept);
    }

    // A journal beside the file would be played back onto the new file: leave everything.
    if (QFileInfo::exists(path + QStringLiteral("-journal"))) {
        QFile::remove(copyPath);
        return failure(QStringLiteral("Un journal inachevé accompagne %1.").arg(path) + kept);
    }

    const QString backup = freeBackupName(path);
    if (!QFile::rename(path, backup)) {
        QFile::remove(copyPath);
        return failure(QStringLiteral("Le fichier %1 n'a pas pu être renommé.").arg(path) + kept);
    }
    if (!QFile::rename(copyPath, path)) {
        QFile::rename(backup, path);
        QFile::remove(copyPath);
        return failure(QStringLiteral("La copie n'a pas pu remplacer %1.").arg(path) + kept);
    }
    if (result.originalDamaged) {
        result.keptBackup = backup;
        result.message = QStringLiteral(
                             "Le fichier %1 était endommagé : il est réparé et compacté, "
                             "l'ancien fichier est gardé sous %2.")
                             .arg(path, backup);
    } else {
        QFile::remove(backup);
        result.message = QStringLiteral("Base réparée et compactée : %1").arg(path);
    }
    result.sizeAfter = QFileInfo(path).size();
    result.ok = true;
    return result;
}

}  // namespace borvex::db
