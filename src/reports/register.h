#pragma once
// The traceability and label windows, registered by name for the menu: the trace of one
// immatriculation and the implanted-unit selection (with their twins on the virtual units),
// the product listing, the label generation and the barcode label printing.

#include "shell/app_context.h"

namespace borvex::reports {

void registerWindows(shell::AppContext& ctx);

}  // namespace borvex::reports
