#pragma once
// The article windows, registered by name for the menu.

#include "shell/app_context.h"

namespace borvex::articles {

void registerWindows(shell::AppContext& ctx);

}  // namespace borvex::articles
