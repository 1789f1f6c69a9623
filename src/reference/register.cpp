#include "reference/register.h"

#include "reference/T_param.h"
#include "reference/T_parrem.h"
#include "reference/T_partarif.h"
#include "reference/T_partxrep.h"
#include "reference/T_tipslpp.h"
#include "reference/code_price_window.h"
#include "reference/grid_windows.h"

namespace borvex::reference {

void registerWindows(shell::AppContext& ctx) {
    ctx.windows.registerWindow("T_param", [&ctx] { return new T_param(ctx); });
    ctx.windows.registerWindow("T_parlpp", [&ctx] { return new T_parlpp(ctx); });
    ctx.windows.registerWindow("T_partips", [&ctx] { return new T_partips(ctx); });
    ctx.windows.registerWindow("T_parrem", [&ctx] { return new T_parrem(ctx); });
    ctx.windows.registerWindow("T_partarif", [&ctx] { return new T_partarif(ctx); });
    ctx.windows.registerWindow("T_parfac", [&ctx] { return new T_parfac(ctx); });
    ctx.windows.registerWindow("T_parrgt", [&ctx] { return new T_parrgt(ctx); });
    ctx.windows.registerWindow("T_partxrep", [&ctx] { return new T_partxrep(ctx); });
    ctx.windows.registerWindow("T_tipslpp", [&ctx] { return new T_tipslpp(ctx); });
}

}  // namespace borvex::reference
