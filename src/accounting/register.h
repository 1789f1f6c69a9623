#pragma once
// The accounting windows, registered by name.

#include "shell/app_context.h"

namespace borvex::accounting {

void registerWindows(shell::AppContext& ctx);

}  // namespace borvex::accounting
