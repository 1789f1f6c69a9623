/*
 * Runs the depot-family update as soon as the menu entry is chosen. The frame unloads itself
 * first, then updateDepotFamilies works on borvex.mdb and on the archive's historic.mdb under a
 * busy cursor.
 */
#include "maintenance/Frmfamd.h"

#include "maintenance/depot_family.h"
#include "platform/ui/busy_cursor.h"
#include "shell/menu_table.h"

namespace borvex::maintenance {

Frmfamd::Frmfamd(shell::AppContext& ctx, QWidget* parent)
    : MenuFrame(ctx, shell::frames::kDepotFamily, parent) {
    setWindowTitle(QStringLiteral("Modif des produits / famille depot"));
}

bool Frmfamd::menuChosen() {
    unloadSelf();
    {
        ui::BusyCursor busy;
        db::Database main = db::Database::open(ctx_.state.rep_don, QStringLiteral("borvex.mdb"));
        updateDepotFamilies(main,
                            depotFamilyArchiveFolder(ctx_.state) + QStringLiteral("historic.mdb"));
    }
    // The busy cursor and main have already gone out of scope here.
    ui::restoreNormalCursor();
    return false;
}

}  // namespace borvex::maintenance
