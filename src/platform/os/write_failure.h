#pragma once
// Why a file could not be written, said in French in words the user can act on (a read-only
// folder, a full disk, a name that is a link...), for every writer that reports a failure: the
// text files, the copies, the database files. The system's own texts are English and name no
// remedy; they never reach a message.

#include <QFileDevice>
#include <QString>

namespace borvex::os {

enum class WriteCause {
    Other,          // none of the causes below: the system's error number is given
    ReadOnly,       // the disk or folder takes no writing (EROFS)
    DiskFull,       // no space left (ENOSPC, EDQUOT)
    TooLarge,       // the file passes the size the system allows (EFBIG)
    Denied,         // no right to write there (EACCES, EPERM)
    MissingFolder,  // the folder does not exist (ENOENT, ENOTDIR)
    Link,           // the name is a symbolic link, refused (ELOOP)
    InUse,          // held by another program (EBUSY, ETXTBSY)
};

// The cause of a system error number (errno); Other for any number not listed above.
WriteCause causeOfErrno(int systemError);

// "dossier en lecture seule", "disque plein"...; Other gives "erreur système n° " and the
// number (or "erreur d'écriture" without one).
QString causeText(WriteCause cause, int systemError = 0);

// The cause of a failed open, write, flush or commit of a file device: the system error number
// the failing call left (`systemError`, read at once after it), else the device's error kind,
// else the place itself (a missing folder, a read-only volume). `path` is the file's name.
QString fileFailureCause(const QString& path, QFileDevice::FileError error, int systemError);

}  // namespace borvex::os
