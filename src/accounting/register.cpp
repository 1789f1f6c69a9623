#include "accounting/register.h"

#include "accounting/T_plan.h"

namespace borvex::accounting {

void registerWindows(shell::AppContext& ctx) {
    ctx.windows.registerWindow("T_plan", [&ctx] { return new T_plan(ctx); });
}

}  // namespace borvex::accounting
