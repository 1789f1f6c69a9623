#pragma once
// The client and supplier windows, registered by name for the menu.

#include "shell/app_context.h"

namespace borvex::partners {

void registerWindows(shell::AppContext& ctx);

}  // namespace borvex::partners
