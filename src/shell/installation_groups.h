#pragma once
// Which installations keep which unit data. Read by the stock entry, the unit record and the
// documents that move units (transfer slips, sales), so it lives below all of them.

#include <QString>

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

}  // namespace borvex::shell
