#pragma once
// The sales windows, registered by name for the menu: the transfer slips (T_btrges, T_btredt),
// the sales document entry (T_gestion) and the instrument sets (AN_base).

#include "shell/app_context.h"

namespace borvex::sales {

void registerWindows(shell::AppContext& ctx);

}  // namespace borvex::sales
