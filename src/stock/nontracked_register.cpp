/*
 * Registers three named window factories with the shell; each factory captures the context by
 * reference, so that context must outlive every window it creates.
 */
#include "stock/nontracked_register.h"

#include "stock/T_nsvedt.h"
#include "stock/T_nsvges.h"
#include "stock/T_veldanor.h"

namespace borvex::stock {

void registerNonTrackedWindows(shell::AppContext& ctx) {
    ctx.windows.registerWindow("T_veldanor", [&ctx] { return new T_veldanor(ctx); });
    ctx.windows.registerWindow("T_nsvges", [&ctx] { return new T_nsvges(ctx); });
    ctx.windows.registerWindow("T_nsvedt", [&ctx] { return new T_nsvedt(ctx); });
}

}  // namespace borvex::stock
