#pragma once
// The sales windows, registered by name for the menu: the transfer slips (T_btrges, T_btredt).

#include "shell/app_context.h"

namespace borvex::sales {

void registerWindows(shell::AppContext& ctx);

}  // namespace borvex::sales
