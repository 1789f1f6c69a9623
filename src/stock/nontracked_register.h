#pragma once
// The windows of the non-tracked articles: invoices and credit notes (T_veldanor), stock
// movements (T_nsvges) and their reports (T_nsvedt).

#include "shell/app_context.h"

namespace borvex::stock {

void registerNonTrackedWindows(shell::AppContext& ctx);

}  // namespace borvex::stock
