#pragma once
// Which installations keep which unit data, and which folders. Read by the stock entry, the unit
// record, the documents that move units (transfer slips, sales), the backup and the statistics,
// so it lives below all of them.

#include <QString>
#include <QStringList>

#include "shell/app_state.h"

namespace borvex::shell {

// Supplier serial and reference of each unit (fou_imm, fou_ref).
inline bool keepsSupplierSerials(const QString& inst) {
    return oneOf(inst, {"KL", "KJ", "KF", "KD"});
}
// Sterilisation index and conformity number, in any year (ind_ste, num_conf).
inline bool keepsSterilisationIndex(const QString& inst) {
    return oneOf(inst, {"KJ", "KB", "KF", "KD"});
}
// The depot family of units moved to a depot (fam_dep).
inline bool keepsDepotFamily(const QString& inst) {
    return keepsSterilisationIndex(inst);
}

// The user sub-folders of the data folder of installation KF, one per workstation ("KU" the
// main one): read together by the backup, the statistics and the statements.
inline QStringList kfUserFolders() {
    return {"KU", "P1", "P2", "P3"};
}

}  // namespace borvex::shell
