// The maintenance windows offscreen as the user sees them; with BORVEX_SCREENSHOT_DIR set, PNG
// files are written there for a look.
#include <gtest/gtest.h>

#include <QPixmap>
#include <functional>

#include "maintenance/Frmnum.h"
#include "maintenance_fixture.h"
#include "shell/menu_table.h"

namespace borvex::maintenance {
namespace {

// The window is shown before the grab so that the pixmap holds its laid-out controls. A PNG is
// written only when BORVEX_SCREENSHOT_DIR is set, and the size checks run either way.
void grab(QWidget* w, const QString& name) {
    testing::showWindow(w);
    const QPixmap shot = w->grab();
    EXPECT_FALSE(shot.isNull());
    // Every control fits: the window is at least as large as its layout asks.
    EXPECT_GE(w->width(), w->minimumSizeHint().width()) << name.toStdString();
    EXPECT_GE(w->height(), w->minimumSizeHint().height()) << name.toStdString();
    const QString dir = qEnvironmentVariable("BORVEX_SCREENSHOT_DIR");
    if (!dir.isEmpty()) shot.save(dir + "/" + name + ".png");
}

// Installation KB allows the ANG mode. The families, the article with its English label and the
// delivery note 000123 give the windows rows to show, and the renumber frame gets a fixed date of
// 14/03/2025.
TEST(Screenshots, MaintenanceWindows) {
    testing::MaintenanceContext t("KB");
    for (const char* code : {"01", "02"}) t.addParam("A", code, QString("Famille ") + code);
    t.addArticle("REF-000001", {{"art_li1", "Vis corticale 3,5 mm"},
                                {"art_fam", "01"},
                                {"art_ang", "Cortical screw 3.5 mm"}});
    t.dossier.open("vente.mdb")
        .exec("INSERT INTO strlive (fac_aa, fac_no, fac_lg) VALUES ('2025', '000123', 'ENT')");
    t.windows.registerWindow(shell::frames::kRenumber, [&] {
        auto* f = new Frmnum(t.ctx);
        f->today = [] { return QDate(2025, 3, 14); };
        return f;
    });

    const struct {
        const char* window;
        const char* selector;
        const char* shot;
        std::function<void(QWidget*)> before;  // the state worth a look
    } windows[] = {
        {"T_utilit", "PRO", "T_utilit_PRO",
         [](QWidget* w) {
             testing::type(w, "txtlib", "O");
             testing::type(w, "txtpac", "O");
             testing::tab();
         }},
        {"T_utilit", "FAM", "T_utilit_FAM", {}},
        {"T_utilit", "ANG", "T_utilit_ANG", {}},
        {"Frmnum", "LIV", "Frmnum", {}},
        {"Frmsauve", "", "Frmsauve", {}},
        // Counted: the selection listed under the frozen bounds.
        {"T_arcdoc", "", "T_arcdoc",
         [](QWidget* w) {
             testing::type(w, "txtdeb", "1");
             testing::type(w, "Txtfin", "999");
             testing::type(w, "txtann", "2025");
             testing::click(w, "cmdvalide");
         }},
        {"T_arcpro", "", "T_arcpro", {}},
    };
    // The second delivery note, with a client name and a total, sits inside the 1 to 999 bounds in
    // 2025 that T_arcdoc is given below.
    t.state.type_doc = "LIV";
    t.dossier.open("vente.mdb")
        .exec("INSERT INTO strlive (fac_aa, fac_no, fac_lg, fac_cpt, fac_nom, fac_ttc) VALUES "
              "('2025', '000124', 'ENT', 'T', 'CLINIQUE DU PARC', 1250.5)");
    // For each window, the selector is set and the opening question is answered yes. The window is
    // opened, brought to the state worth a look, grabbed, then unloaded and settled before the
    // next one opens.
    for (const auto& c : windows) {
        SCOPED_TRACE(c.shot);
        t.state.sel_param = c.selector;
        t.messages.answer(true);
        QWidget* w = t.windows.open(c.window);
        ASSERT_TRUE(w && w->isVisible());
        testing::showWindow(w);
        if (c.before) c.before(w);
        grab(w, c.shot);
        t.windows.unload(c.window);
        testing::settle();
    }

    // The repair frame shows while the files are treated.
    t.db.close();
    t.messages.clear();
    t.messages.answer(true);
    // The grab happens inside the message hook, while the repair frame is still visible during its
    // work, at the moment "Début Recompactage" is shown.
    t.messages.onShow = [&](const QString& text) {
        if (text != QStringLiteral("Début Recompactage")) return;
        QWidget* frame = t.windows.find(shell::frames::kRepair);
        ASSERT_TRUE(frame && frame->isVisible());
        grab(frame, "Frmrepar");
    };
    t.windows.open(shell::frames::kRepair);
    testing::settle();
    // Three messages are expected over the whole repair run.
    EXPECT_EQ(t.messages.shown.size(), 3);
}

}  // namespace
}  // namespace borvex::maintenance
