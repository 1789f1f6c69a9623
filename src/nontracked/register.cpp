/*
 * Registers the four non-tracked-article windows with the shell by name, each factory building a
 * new window on the shared context.
 */
#include "nontracked/register.h"

#include "nontracked/T_nsvedt.h"
#include "nontracked/T_nsvges.h"
#include "nontracked/T_procalns.h"
#include "nontracked/T_veldanor.h"

namespace borvex::stock {

void registerNonTrackedWindows(shell::AppContext& ctx) {
    // The factories capture ctx by reference, so the context must outlive the registry.
    ctx.windows.registerWindow("T_veldanor", [&ctx] { return new T_veldanor(ctx); });
    ctx.windows.registerWindow("T_nsvges", [&ctx] { return new T_nsvges(ctx); });
    ctx.windows.registerWindow("T_nsvedt", [&ctx] { return new T_nsvedt(ctx); });
    ctx.windows.registerWindow("T_procalns", [&ctx] { return new T_procalns(ctx); });
}

}  // namespace borvex::stock
