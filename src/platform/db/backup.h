#pragma once
// Backup copy of a database file with SQLite's online backup: the copy is one consistent state
// of the file even while another workstation writes to it. The copy is written beside the
// destination under a temporary name and checked before it takes the destination's place, so
// an older copy already there is only replaced by a sound one.

#include <QString>

namespace borvex::db {

struct BackupResult {
    bool ok = false;
    QString message;  // French, for the user; empty when ok
};

inline const QString kSourceIsLink =
    QStringLiteral("lien symbolique vers un autre fichier : il n'est pas copié");

// Refused when the source or the destination is a symbolic link.
BackupResult backupDatabase(const QString& sourcePath, const QString& destinationPath);

}  // namespace borvex::db
