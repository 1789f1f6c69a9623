#pragma once
// Repair and compaction of the working databases of the log-in, one file after the other.
// Each file goes through db::repairAndCompact, which never lets a file go before its compacted
// copy is verified; every file that could not be treated is named in the closing message.

#include <QString>
#include <QStringList>
#include <QVector>

#include "platform/db/planted_objects.h"
#include "shell/app_state.h"

namespace borvex::maintenance {

inline const QString kConseilSauvegarde = QStringLiteral(
    "Il est conseillé de faire une sauvegarde avant un recompactage. Voulez-vous continuer ? ");
inline const QString kDebutRecompactage = QStringLiteral("Début Recompactage");
inline const QString kRecompactageTermine = QStringLiteral("Recompactage terminé");
inline const QString kEnCours = QStringLiteral("Réparation et compactage en cours");

struct DatabaseFile {
    QString folder;  // a prefix, as the program-wide folders are
    QString name;
    QString path() const;  // folder and name, with "/" separators
};

// The databases treated for the codes of the log-in, in order:
// - KF with access code KS: tri.mdb (work folder), historic.mdb and vente.mdb (alternate folder);
// - KF with a user code, or KA with access code KR and a user code: the same from the user folder;
// - otherwise borvex.mdb, tri.mdb, historic.mdb and vente.mdb (data folder, tri in the work one).
QVector<DatabaseFile> repairList(const shell::AppState& s);

struct CompactionReport {
    QStringList treated;   // paths
    QStringList failures;  // "path : reason", one per file not treated
    // "Recompactage terminé", followed by every file that could not be treated.
    QString message() const;
};

// Repairs and compacts each file in turn; a failure is noted and the run goes on.
CompactionReport repairAll(const QVector<DatabaseFile>& files);

// Triggers and views that another program left in the files (db/planted_objects.h): they never
// run, and the repair offers to remove them.
struct PlantedInFile {
    QString path;
    QVector<db::PlantedObject> objects;
};
// Files that cannot be opened now are passed over (the repair names them).
QVector<PlantedInFile> plantedObjectsIn(const QVector<DatabaseFile>& files);
// The question put before removing them: every object under its file's path.
QString plantedObjectsQuestion(const QVector<PlantedInFile>& found);
// Removes them, file by file; returns "path : reason" for each file where it failed.
QStringList removePlantedObjects(const QVector<PlantedInFile>& found);

}  // namespace borvex::maintenance
