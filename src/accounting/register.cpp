/*
 * Adds the two accounting windows to the window registry by name; each is built on demand with the
 * shared application context.
 */
#include "accounting/register.h"

#include "accounting/T_plan.h"
#include "accounting/T_trsfac.h"

namespace borvex::accounting {

void registerWindows(shell::AppContext& ctx) {
    ctx.windows.registerWindow("T_plan", [&ctx] { return new T_plan(ctx); });
    ctx.windows.registerWindow("T_trsfac", [&ctx] { return new T_trsfac(ctx); });
}

}  // namespace borvex::accounting
