// The real menu opening the real reference windows: the table's selectors reach the window.
#include <gtest/gtest.h>

#include <QApplication>

#include "fixtures/dossier.h"
#include "platform/os/settings.h"
#include "platform/print/print_service.h"
#include "platform/ui/message_service.h"
#include "platform/ui/window_registry.h"
#include "reference/register.h"
#include "shell/T_menu.h"
#include "shell/app_context.h"
#include "shell/application.h"

using namespace borvex;

namespace {

struct Application {
    explicit Application(const QString& installation)
        : dossier(installation),
          settings(dossier.programFolder()),
          print(dossier.programFolder() + "/pdf/") {
        print.setRecording(true);
        shell::registerShellWindows(ctx, dossier.programFolder());
        reference::registerWindows(ctx);
        menu = static_cast<shell::Tmenu*>(windows.load("Tmenu"));
    }
    ~Application() {
        windows.unloadAll();
        QApplication::processEvents();
    }

    borvex::testing::TestDossier dossier;
    shell::AppState state;
    ui::ScriptedMessages messages;
    ui::WindowRegistry windows;
    os::Settings settings;
    print::PrintService print;
    shell::AppContext ctx{state, messages, windows, settings, print};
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
