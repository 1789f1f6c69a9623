// The report windows offscreen as the user sees them; with BORVEX_SCREENSHOT_DIR set, PNG
// files are written there for a look.
#include <gtest/gtest.h>

#include <QPixmap>
#include <functional>

#include "reports_fixture.h"

namespace borvex::reports {
namespace {

// grab shows the window, captures it, and checks it is at least its minimum size hint, so a
// squeezed layout fails. A PNG is written only when the variable is set and non-empty.
void grab(QWidget* w, const QString& name) {
    testing::showWindow(w);
    const QPixmap shot = w->grab();
    EXPECT_FALSE(shot.isNull());
    EXPECT_GE(w->width(), w->minimumSizeHint().width()) << name.toStdString();
    EXPECT_GE(w->height(), w->minimumSizeHint().height()) << name.toStdString();
    const QString dir = qEnvironmentVariable("BORVEX_SCREENSHOT_DIR");
    if (!dir.isEmpty()) shot.save(dir + "/" + name + ".png");
}

// One unit, 24050012, gets a line in three sales tables and one in the archive. All four share the
// same line map, so every document shows the same article and lot for the tracing window.
TEST(Screenshots, ReportWindows) {
    testing::ReportsContext t("KA");
    t.addUnit("24050012", {{"ref_art", "VIS-35-40"}, {"pro_li1", "Vis corticale 3,5 x 40 mm"},
                           {"lot_art", "L2405"}, {"fou_cde", "000017"}, {"num_dep", "001"},
                           {"tes_vte", "O"}, {"num_vte", "000214"}, {"dat_vte", "12/06/2024"},
                           {"dat_per", "2029/05"}});
    const QVariantMap line{{"fac_ref", "VIS-35-40"}, {"fac_li1", "Vis corticale 3,5 x 40 mm"},
                           {"fac_ste", "ST2405"}, {"fac_dst", "2024/05"}, {"fac_dpr", "2029/05"},
                           {"fac_typ", "N"}, {"fac_id1", "L2405"}, {"fac_qte", 1.0}, {"fac_pv", 48.5}};
    testing::ReportsContext::addLine(t.sales, "strbtrl", "000187", "24050012", line);
    testing::ReportsContext::addLine(t.sales, "strlivl", "000201", "24050012", line);
    testing::ReportsContext::addLine(t.sales, "strfacl", "000214", "24050012", line);
    testing::ReportsContext::addLine(t.archive, "strbtrl", "000098", "24050012", line);

    // The tracing window opens on its search stage. Validating a number switches it to the
    // follow-up stage, whose title joins the number and pro_li1.
    QWidget* w = t.open("T_traimm");
    ASSERT_TRUE(w && w->isVisible());
    grab(w, "T_traimm_recherche");
    testing::type(w, "txtimm", "24050012");
    testing::click(w, "Cmdvalide");
    EXPECT_EQ(w->windowTitle(), "Suivi immatriculation : 24050012  Vis corticale 3,5 x 40 mm");
    grab(w, "T_traimm_suivi");
    // Each window is unloaded and settled before the next opens, so every shot holds a single
    // window.
    t.windows.unloadAll();
    testing::settle();

    // These four are only opened and captured, with no input.
    for (const char* name : {"T_tracab", "T_proedt", "T_etiedt", "T_etibarre"}) {
        SCOPED_TRACE(name);
        QWidget* window = t.open(name);
        ASSERT_TRUE(window && window->isVisible());
        grab(window, name);
        t.windows.unloadAll();
        testing::settle();
    }

    // The inventory: its kind, its criteria, and a selection of units by depot and reference.
    t.addParam("D", "001", "DEPOT CENTRAL");
    t.addUnit("24050013", {{"ref_art", "VIS-35-40"}, {"pro_li1", "Vis corticale 3,5 x 40 mm"},
                           {"fou_cde", "000017"}, {"num_dep", "001"}, {"tes_vte", "N"},
                           {"dat_per", "2029/05"}, {"pro_pac", 21.5}});
    QWidget* inventory = t.open("T_stkedt");
    ASSERT_TRUE(inventory && inventory->isVisible());
    grab(inventory, "T_stkedt_choix");
    testing::child<QRadioButton>(inventory, "Option3_0")->click();
    testing::click(inventory, "Cmdok");
    grab(inventory, "T_stkedt_criteres");
    testing::child<QRadioButton>(inventory, "Option12_2")->click();
    testing::click(inventory, "cmdvalide");
    EXPECT_EQ(testing::textOf(inventory, "Label17"), "Nbre sélection : 1");
    grab(inventory, "T_stkedt_selection");
}

}  // namespace
}  // namespace borvex::reports
