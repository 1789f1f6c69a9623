#include "reference/register.h"

#include "reference/T_param.h"

namespace borvex::reference {

void registerWindows(shell::AppContext& ctx) {
    ctx.windows.registerWindow("T_param", [&ctx] { return new T_param(ctx); });
}

}  // namespace borvex::reference
