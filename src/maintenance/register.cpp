/*
 * Binds each maintenance window name to a factory that captures the context by reference. The
 * registry builds a window only when that name is opened, and builds it afresh after an unload.
 * The archive windows register through their own function, after the five named here.
 */
#include "maintenance/register.h"

#include "maintenance/Frmfamd.h"
#include "maintenance/Frmnum.h"
#include "maintenance/Frmrepar.h"
#include "maintenance/Frmsauve.h"
#include "maintenance/T_utilit.h"
#include "maintenance/archive_window.h"
#include "shell/menu_table.h"

namespace borvex::maintenance {

void registerWindows(shell::AppContext& ctx) {
    ctx.windows.registerWindow(shell::frames::kBackup, [&ctx] { return new Frmsauve(ctx); });
    ctx.windows.registerWindow(shell::frames::kRepair, [&ctx] { return new Frmrepar(ctx); });
    ctx.windows.registerWindow(shell::frames::kRenumber, [&ctx] { return new Frmnum(ctx); });
    ctx.windows.registerWindow(shell::frames::kDepotFamily, [&ctx] { return new Frmfamd(ctx); });
    ctx.windows.registerWindow("T_utilit", [&ctx] { return new T_utilit(ctx); });
    registerArchiveWindows(ctx);
}

}  // namespace borvex::maintenance
