#include "platform/os/write_failure.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <cerrno>

namespace borvex::os {

WriteCause causeOfErrno(int systemError) {
    switch (systemError) {
        case EROFS:
            return WriteCause::ReadOnly;
        case ENOSPC:
#ifdef EDQUOT
        case EDQUOT:
#endif
            return WriteCause::DiskFull;
        case EFBIG:
            return WriteCause::TooLarge;
        case EACCES:
        case EPERM:
            return WriteCause::Denied;
        case ENOENT:
        case ENOTDIR:
            return WriteCause::MissingFolder;
        case ELOOP:
            return WriteCause::Link;
        case EBUSY:
#ifdef ETXTBSY
        case ETXTBSY:
#endif
            return WriteCause::InUse;
        default:
            return WriteCause::Other;
    }
}

QString causeText(WriteCause cause, int systemError) {
    switch (cause) {
        case WriteCause::ReadOnly:
            return QStringLiteral("dossier en lecture seule");
        case WriteCause::DiskFull:
            return QStringLiteral("disque plein");
        case WriteCause::TooLarge:
            return QStringLiteral("fichier trop volumineux pour le système");
        case WriteCause::Denied:
            return QStringLiteral("accès refusé");
        case WriteCause::MissingFolder:
            return QStringLiteral("dossier introuvable");
        case WriteCause::Link:
            return QStringLiteral("le nom est un lien symbolique, refusé");
        case WriteCause::InUse:
            return QStringLiteral("fichier utilisé par un autre programme");
        case WriteCause::Other:
            break;
    }
    return systemError ? QStringLiteral("erreur système n° %1").arg(systemError)
                       : QStringLiteral("erreur d'écriture");
}

QString fileFailureCause(const QString& path, QFileDevice::FileError error, int systemError) {
    WriteCause cause = causeOfErrno(systemError);
    if (cause == WriteCause::Other && error == QFileDevice::ResourceError)
        cause = WriteCause::DiskFull;
    if (cause == WriteCause::Other) {
        // The error number may be lost on the way: the place says what it can.
        const QFileInfo file(path);
        if (file.isSymLink())
            cause = WriteCause::Link;
        else if (!file.absoluteDir().exists())
            cause = WriteCause::MissingFolder;
        else if (QStorageInfo(file.absolutePath()).isReadOnly())
            cause = WriteCause::ReadOnly;
    }
    return causeText(cause, systemError);
}

}  // namespace borvex::os
