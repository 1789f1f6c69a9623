/*
 * Registers two named window factories with the shell; each factory captures the context by
 * reference, so the context must outlive them.
 */
#include "stock/register.h"

#include "stock/T_procal.h"
#include "stock/T_proges.h"

namespace borvex::stock {

void registerWindows(shell::AppContext& ctx) {
    ctx.windows.registerWindow("T_proges", [&ctx] { return new T_proges(ctx); });
    ctx.windows.registerWindow("T_procal", [&ctx] { return new T_procal(ctx); });
}

}  // namespace borvex::stock
