#pragma once
// The windows of the non-tracked articles: invoices and credit notes (T_veldanor), stock
// movements (T_nsvges), their reports (T_nsvedt) and the stock recalculation (T_procalns).

#include "shell/app_context.h"

namespace borvex::stock {

void registerNonTrackedWindows(shell::AppContext& ctx);

}  // namespace borvex::stock
