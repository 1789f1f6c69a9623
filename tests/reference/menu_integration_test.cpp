// The real menu opening the real reference windows: the table's selectors reach the window.
#include <gtest/gtest.h>

#include <QApplication>

#include "reference/register.h"
#include "reference_fixture.h"
#include "shell/T_menu.h"
#include "shell/application.h"

using namespace borvex;

namespace {

// The services of a test dossier, the shell's and reference windows registered, and the main
// window loaded (its start-up reads the folders and profile itself).
struct Application : borvex::testing::ReferenceContext {
    explicit Application(const QString& installation) : ReferenceContext(installation) {
        shell::registerShellWindows(ctx, dossier.programFolder());
        reference::registerWindows(ctx);
        menu = static_cast<shell::Tmenu*>(windows.load("Tmenu"));
    }
    ~Application() {
        windows.unloadAll();
        QApplication::processEvents();
    }

    shell::Tmenu* menu = nullptr;
};

TEST(MenuOpensReferenceWindows, EachEntryOpensItsWindowWithItsSelector) {
    Application app("KA");
    ASSERT_NE(app.menu, nullptr);
    ASSERT_TRUE(app.menu->start()) << app.messages.shown.join(" | ").toStdString();

    struct Case {
        const char* entry;
        const char* window;
        const char* selector;  // sel_param, or "" when the window takes none
    };
    const Case cases[] = {
        {"mnu1_fic_par_rep", "T_param", "REP"},
        {"mnu1_fic_par_lpp", "T_parlpp", ""},
        {"mnu1_fic_par_tar", "T_partarif", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_TRUE(app.menu->dispatcher().isEnabled(QString(c.entry)));
        app.menu->choose(c.entry);
        QWidget* w = app.windows.find(c.window);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        if (*c.selector) EXPECT_EQ(app.state.sel_param, QString(c.selector));
        app.windows.unload(c.window);
        QApplication::processEvents();
    }
    EXPECT_TRUE(app.messages.shown.isEmpty()) << app.messages.shown.join(" | ").toStdString();
}

}  // namespace
