#pragma once
// The windows of the tracked stock, registered by name for the menu.

#include "shell/app_context.h"

namespace borvex::stock {

void registerWindows(shell::AppContext& ctx);

}  // namespace borvex::stock
