#include "sales/register.h"

#include "sales/T_btredt.h"
#include "sales/T_btrges.h"
#include "sales/T_docedt4.h"
#include "sales/T_gespro.h"

namespace borvex::sales {

void registerWindows(shell::AppContext& ctx) {
    ctx.windows.registerWindow("T_btrges", [&ctx] { return new T_btrges(ctx); });
    ctx.windows.registerWindow("T_btredt", [&ctx] { return new T_btredt(ctx); });
    ctx.windows.registerWindow("T_gespro", [&ctx] { return new T_gespro(ctx); });
    ctx.windows.registerWindow("T_docedt4", [&ctx] { return new T_docedt4(ctx); });
}

}  // namespace borvex::sales
