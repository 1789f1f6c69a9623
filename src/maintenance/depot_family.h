#pragma once
// The depot family of every tracked unit (fam_dep of strproduit), rewritten from the family its
// depot has in the depot list (list "D" of strparam in borvex.mdb): first the units of the main
// database, then those of the archive. One set-based pass per depot, the two databases in one
// transaction.

#include <QString>

#include "platform/db/database.h"
#include "shell/app_state.h"

namespace borvex::maintenance {

// The folder of the archive historic.mdb for this batch: the alternate folder for KF with
// access code KS, the user folder for KA with access code KR and a user code, else the data one.
QString depotFamilyArchiveFolder(const shell::AppState& s);

struct DepotFamilyReport {
    qint64 mainUnits = 0;     // units of borvex.mdb given their depot's family
    qint64 archiveUnits = 0;  // units of historic.mdb
    bool archiveTreated = false;
};

// A unit takes the family of the first depot row (in table order) whose code is its depot code
// without regard to case, when that row's family is not Null (an empty family empties the
// unit's). A unit without depot, or whose depot has no row, keeps its family. When the main
// database holds no unit the archive is left alone. `archivePath` empty: main database only.
// Throws db::DbError; then nothing has changed in either database.
DepotFamilyReport updateDepotFamilies(db::Database& main, const QString& archivePath);

}  // namespace borvex::maintenance
