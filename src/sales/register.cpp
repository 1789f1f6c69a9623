/*
 * Registers the T_btrges, T_btredt and AN_base windows under their names. Each factory captures
 * `ctx` by reference, so `ctx` must outlive every use of these factories.
 */
#include "sales/register.h"

#include "sales/AN_base.h"
#include "sales/T_btredt.h"
#include "sales/T_btrges.h"

namespace borvex::sales {

void registerWindows(shell::AppContext& ctx) {
    ctx.windows.registerWindow("T_btrges", [&ctx] { return new T_btrges(ctx); });
    ctx.windows.registerWindow("T_btredt", [&ctx] { return new T_btredt(ctx); });
    ctx.windows.registerWindow("AN_base", [&ctx] { return new AN_base(ctx); });
}

}  // namespace borvex::sales
