#pragma once
// The windows of the reference tables, registered by name for the menu.

#include "shell/app_context.h"

namespace borvex::reference {

void registerWindows(shell::AppContext& ctx);

}  // namespace borvex::reference
