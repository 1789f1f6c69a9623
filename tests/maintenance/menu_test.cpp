// The menu's maintenance entries: enabled once the windows are registered, and each opening its
// window with its selector.
#include <gtest/gtest.h>

#include "maintenance/renumbering.h"
#include "maintenance_fixture.h"
#include "shell/menu_dispatch.h"

namespace borvex::maintenance {
namespace {

TEST(MaintenanceMenu, EntriesAreEnabledAndOpenTheirWindows) {
    testing::MaintenanceContext t("KA");
    shell::MenuDispatcher menu(t.ctx, {});
    for (const char* entry :
         {"sauve_garde", "mnu_util_reindex", "mnu_util_num_btr", "mnu_util_num_liv",
          "mnu_util_num_fac", "mnu_util_num_csg", "mnu_util_num_pro", "mnu_util_pro_famd",
          "mnu_util_pro", "mnu_util_stk", "mnu_util_pro_fam_art", "mnu1_fic_art_ang"})
        EXPECT_TRUE(menu.isEnabled(QString(entry))) << entry;

    menu.choose("mnu1_fic_art_ang");  // installation KB only
    EXPECT_EQ(t.messages.shown, QStringList{"Choix impossible pour vous"});
    EXPECT_FALSE(t.windows.isLoaded("T_utilit"));

    t.messages.clear();
    menu.choose("mnu_util_pro");
    EXPECT_EQ(t.state.sel_param, "PRO");
    ASSERT_TRUE(t.windows.isLoaded("T_utilit"));
    EXPECT_TRUE(t.windows.find("T_utilit")->isVisible());
    menu.choose("mnu_util_stk");  // a loaded window keeps its mode
    EXPECT_TRUE(t.messages.shown.isEmpty());

    t.messages.answer(true);
    menu.choose("mnu_util_num_pro");
    EXPECT_EQ(t.messages.shown, QStringList{"Changement Numéro des Proformas ?"});
    EXPECT_TRUE(t.windows.find("Frmnum")->isVisible());
    t.messages.clear();
    menu.choose("mnu_util_num_btr");  // the open frame keeps its series
    EXPECT_TRUE(t.messages.shown.isEmpty());
}

}  // namespace
}  // namespace borvex::maintenance
