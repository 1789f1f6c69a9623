#pragma once
// The maintenance windows, registered by name for the menu: the main window's frames (backup,
// repair and compaction, renumbering, depot-family update), the batch-utility window and the
// six archive and reactivation windows.

#include "shell/app_context.h"

namespace borvex::maintenance {

void registerWindows(shell::AppContext& ctx);

}  // namespace borvex::maintenance
