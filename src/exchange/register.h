#pragma once
// The delivery-note exchange windows, registered by name.

#include "shell/app_context.h"

namespace borvex::exchange {

void registerWindows(shell::AppContext& ctx);

}  // namespace borvex::exchange
