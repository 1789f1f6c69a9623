#pragma once
// The backup of a dossier's databases to a removable disk (or any folder chosen): which files
// go, where they go, and the copy of each one, consistent even while another workstation
// writes. Installation KF backs up from the workstation of user KU only, and from there also
// the user folders KU, P1, P2 and P3.

#include <QString>
#include <QStringList>
#include <QVector>

#include "shell/app_state.h"

namespace borvex::maintenance {

inline const QString kAucuneLettre = QStringLiteral("Aucune lettre");
inline const QString kAutresPostes =
    QStringLiteral("ATTENTION LES AUTRES POSTES DOIVENT ETRE FERMES -- inserer le disque amovible");
inline const QString kSauvegardeTerminee = QStringLiteral("sauvegarde terminée");
inline const QString kSauvegardeRefusee =
    QStringLiteral("La sauvegarde se fait sur le poste de l'utilisateur KU.");

// The names of `folder` that are backed up: "*.MDB" in any case, ordinary files only, except
// the names beginning with exactly "tri" or exactly "TRI" (the work databases). Trimmed.
// Symbolic links are left out: they would bring a file from elsewhere onto the backup disk.
QStringList backupNames(const QString& folder);
// The names backupNames leaves out because they are symbolic links (dangling ones too): the
// backup names them as not copied.
QStringList backupLinks(const QString& folder);

// Installation KF with a user other than KU: the backup is made at KU's workstation.
bool backupRefused(const shell::AppState& s);
// The user folders copied as well: KU, P1, P2, P3 for installation KF with user KU.
QStringList backupUserFolders(const shell::AppState& s);

struct BackupCopy {
    QString source;       // file of the dossier
    QString destination;  // file in the destination folder
    QString label;        // how the report names it: "borvex.mdb", "KU\vente.mdb"
    bool link = false;    // a symbolic link: not copied, named in the report
};

// Every copy of a backup to `destination`, in order: the data folder, then the user folders.
QVector<BackupCopy> backupPlan(const shell::AppState& s, const QString& destination);

struct BackupReport {
    int copied = 0;
    QStringList failures;  // "name : reason", one per file not copied
    // "sauvegarde terminée", or the files that could not be copied, each named.
    QString message() const;
};

// Copies every file of the plan; a failure is noted and the next file copied. A link is not
// copied and is named among the failures.
BackupReport runBackup(const QVector<BackupCopy>& plan);

}  // namespace borvex::maintenance
