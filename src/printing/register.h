#pragma once
// The document print windows of the standard layouts, registered by name: T_docedt2 and
// T_docedt. They load and show themselves (the menu and the entry windows only load them).

#include "shell/app_context.h"

namespace borvex::printing {

void registerWindows(shell::AppContext& ctx);

}  // namespace borvex::printing
