#pragma once
// The statement, due-date, invoice extract and commission windows.

#include "shell/app_context.h"

namespace borvex::reports {

void registerStatementWindows(shell::AppContext& ctx);

}  // namespace borvex::reports
