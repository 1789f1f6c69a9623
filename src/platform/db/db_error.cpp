/*
 * Turns an SQLite failure into a French sentence for the user, and into a DbError marked as coming
 * from the engine. engineText tries the cases in a fixed order: a busy file, a damaged or
 * unopenable file, a write cause that engineWriteCause finds from the result code and the system
 * error number, a disk input/output error, and last a French name for the primary code. Except for
 * a busy file and a write cause, the engine's own message follows in parentheses, and the path
 * appears only when one is given.
 */
#include "platform/db/db_error.h"

#include <sqlite3.h>

#include <QDir>
#include <QFileInfo>

#include "platform/os/write_failure.h"

namespace borvex::db {

QString engineWriteCause(int code, int systemError) {
    os::WriteCause cause = os::causeOfErrno(systemError);
    // Extended codes keep their primary in the low byte: SQLITE_IOERR_WRITE, 778, gives 778 & 0xff
    // = 10, which is SQLITE_IOERR.
    switch (code & 0xff) {
        case SQLITE_FULL:
            // A full database keeps a too-large cause from the system, and any other system cause
            // gives way to a full disk.
            if (cause != os::WriteCause::TooLarge) cause = os::WriteCause::DiskFull;
            break;
        case SQLITE_READONLY:
            // A read-only refusal keeps a specific system cause and fills one in only when the
            // system named none.
            if (cause == os::WriteCause::Other) cause = os::WriteCause::ReadOnly;
            break;
        case SQLITE_PERM:
            cause = os::WriteCause::Denied;
            break;
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
            // Only what the system said: an input/output error alone names no remedy.
            if (cause == os::WriteCause::Other) return {};
            break;
        default:
            // Constraints, SQL errors and other codes are no write cause, and the empty result
            // lets engineText go on to its later cases.
            return {};
    }
    return os::causeText(cause, systemError);
}

namespace {

QString withEngineWords(const QString& french, const QString& message) {
    const QString words = message.trimmed();
    // A blank engine message adds nothing, so "X" with " disk I/O error " becomes "X (disk I/O
    // error)".
    return words.isEmpty() ? french : french + QStringLiteral(" (") + words + QLatin1Char(')');
}

QString shownPath(const QString& file) {
    return QDir::toNativeSeparators(file);
}

// Why a database file cannot be opened when the system did not say: what its place shows.
QString openCause(const QString& file, int systemError) {
    const os::WriteCause cause = os::causeOfErrno(systemError);
    // A cause the system named wins over what the file's place shows.
    if (cause != os::WriteCause::Other) return os::causeText(cause, systemError);
    if (!file.isEmpty()) {
        const QFileInfo info(file);
        // This is checked first because a missing folder also leaves the file itself missing.
        if (!info.absoluteDir().exists()) return os::causeText(os::WriteCause::MissingFolder);
        if (info.isDir()) return QStringLiteral("le nom est celui d'un dossier");
        if (info.exists() && !info.isReadable()) return os::causeText(os::WriteCause::Denied);
    }
    // With a nonzero system number, causeText still gets that number; with 0, a fixed text says
    // the file is inaccessible.
    return systemError ? os::causeText(cause, systemError) : QStringLiteral("fichier inaccessible");
}

// A French name for every other kind of failure, by the engine's primary code.
QString kindOf(int primary) {
    switch (primary) {
        case SQLITE_ERROR:
            return QStringLiteral("requête refusée");
        case SQLITE_INTERNAL:
            return QStringLiteral("erreur interne du moteur");
        case SQLITE_ABORT:
            return QStringLiteral("opération abandonnée");
        case SQLITE_LOCKED:
            return QStringLiteral("table verrouillée par une autre opération");
        case SQLITE_NOMEM:
            return QStringLiteral("mémoire insuffisante");
        case SQLITE_INTERRUPT:
            return QStringLiteral("opération interrompue");
        case SQLITE_PROTOCOL:
            return QStringLiteral("verrouillage du fichier impossible");
        case SQLITE_SCHEMA:
            return QStringLiteral("structure de la base modifiée pendant l'opération");
        case SQLITE_TOOBIG:
            return QStringLiteral("donnée trop volumineuse");
        case SQLITE_CONSTRAINT:
            return QStringLiteral("contrainte non respectée");
        case SQLITE_MISMATCH:
            return QStringLiteral("type de donnée incompatible");
        case SQLITE_MISUSE:
            return QStringLiteral("appel incorrect du moteur");
        case SQLITE_NOLFS:
            return QStringLiteral("fichier trop grand pour le système");
        case SQLITE_AUTH:
            return QStringLiteral("accès refusé");
        case SQLITE_RANGE:
            return QStringLiteral("paramètre hors limites");
        default:
            return QStringLiteral("erreur du moteur de base de données");
    }
}

}  // namespace

QString engineText(int code, const QString& message, int systemError, const QString& file) {
    const int primary = code & 0xff;
    // The busy test runs on the full code before any other case, so a busy file always reads
    // kBusyText, with no engine words and no path.
    if (err::isBusyCode(code)) return kBusyText;
    // The leading space lets %1 vanish cleanly: with no file, "La base de données%1 est" becomes
    // "La base de données est".
    const QString named = file.isEmpty() ? QString() : QLatin1Char(' ') + shownPath(file);
    switch (primary) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return withEngineWords(QStringLiteral("La base de données%1 est endommagée : "
                                                  "réparez-la par Boite à outils, "
                                                  "Réparation et compactage")
                                       .arg(named),
                                   message);
        case SQLITE_CANTOPEN:
            return withEngineWords(
                QStringLiteral("Ouverture impossible de la base de données%1 : ").arg(named) +
                    openCause(file, systemError),
                message);
        default:
            break;
    }
    const QString cause = engineWriteCause(code, systemError);
    // A known write cause is shown without the engine's message.
    if (!cause.isEmpty())
        return QStringLiteral("Écriture impossible dans la base de données : ") + cause;
    if (primary == SQLITE_IOERR)
        return withEngineWords(
            QStringLiteral("Accès impossible à la base de données%1 : erreur de lecture ou "
                           "d'écriture sur le disque")
                .arg(named),
            message);
    return withEngineWords(QStringLiteral("Erreur de la base de données : ") + kindOf(primary),
                           message);
}

// The engine's code stays as the error number and fromEngine is set, so DbError::isBusy can be
// true for this error.
DbError engineError(int code, const QString& message, int systemError, const QString& file) {
    return DbError(code, engineText(code, message, systemError, file), true);
}

}  // namespace borvex::db
