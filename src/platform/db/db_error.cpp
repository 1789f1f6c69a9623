#include "platform/db/db_error.h"

#include <sqlite3.h>

#include "platform/os/write_failure.h"

namespace borvex::db {

QString engineWriteCause(int code, int systemError) {
    os::WriteCause cause = os::causeOfErrno(systemError);
    switch (code & 0xff) {
        case SQLITE_FULL:
            if (cause != os::WriteCause::TooLarge) cause = os::WriteCause::DiskFull;
            break;
        case SQLITE_READONLY:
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
            return {};
    }
    return os::causeText(cause, systemError);
}

DbError engineError(int code, const QString& message, int systemError) {
    if (err::isBusyCode(code)) return DbError(code, kBusyText, true);
    const QString cause = engineWriteCause(code, systemError);
    if (cause.isEmpty()) return DbError(code, message, true);
    const QString what = (code & 0xff) == SQLITE_CANTOPEN
                             ? QStringLiteral("Ouverture impossible de la base de données : ")
                             : QStringLiteral("Écriture impossible dans la base de données : ");
    return DbError(code, what + cause, true);
}

}  // namespace borvex::db
