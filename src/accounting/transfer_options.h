#pragma once
// What the transfer window does in an installation: the export package and its redo button,
// the period's mode, whether a transfer may complete the last one, the catalogue prefixes.

#include <QString>
#include <optional>

#include "accounting/export_formats.h"
#include "accounting/transfer_run.h"
#include "shell/app_state.h"

namespace borvex::os {
class Settings;
}

namespace borvex::accounting {

struct TransferOptions {
    TransferSettings settings;
    std::optional<Package> package;  // none: the transfer writes no file
    QString redoButton;              // cmdccmx, cmdsage, cmdkor; "" without a package
    bool asksToComplete = false;     // "Voulez-vous compléter le dernier transfert? "
};

TransferOptions transferOptions(const shell::AppState& state, const os::Settings& settings);

}  // namespace borvex::accounting
