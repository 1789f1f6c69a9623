#pragma once
// The windows of every area, registered from one list. The shell registers its own windows
// (main window, log-in, passwords) before these; a new area adds one line to the list in
// all_windows.cpp.

#include "shell/app_context.h"

namespace borvex::app {

void registerAllWindows(shell::AppContext& ctx);

}  // namespace borvex::app
