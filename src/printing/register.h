#pragma once
// The document print windows, registered by name: the standard layouts T_docedt2 and T_docedt,
// the barcode layout T_docbarre and the export layout T_docedt3. They load and show themselves (the menu and the entry windows only load them).

#include "shell/app_context.h"

namespace borvex::printing {

void registerWindows(shell::AppContext& ctx);

}  // namespace borvex::printing
