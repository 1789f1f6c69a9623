// Every window the program registers, opened as the program opens them and then clicked
// through: on a dossier whose database files are missing (a network share that dropped) and on
// an empty one, every enabled button of the window pressed, Yes or No to every question. No
// crash, no exception out of a handler, and a window that fails to load is never shown. New
// windows are taken in as soon as their area registers them (src/app/all_windows.cpp).
#include <gtest/gtest.h>

#include <QDir>
#include <QHash>
#include <QPointer>
#include <QPushButton>
#include <set>

#include "app/all_windows.h"
#include "fixtures/dossier.h"
#include "fixtures/ui_harness.h"
#include "platform/os/settings.h"
#include "platform/print/print_service.h"
#include "platform/ui/message_service.h"
#include "platform/ui/window_registry.h"
#include "shell/app_context.h"
#include "shell/application.h"
#include "shell/menu_table.h"

namespace borvex {
namespace {

// The services of a run on a test dossier, with the windows registered as runApplication()
// registers them: the shell's own, then every area's.
struct ProgramRun {
    explicit ProgramRun(const QString& installation)
        : dossier(installation),
          settings(dossier.programFolder()),
          print(dossier.root() + "/pdf"),
          ctx{state, messages, windows, settings, print} {
        print.setRecording(true);
        base.rep_prg = dossier.programFolder();
        base.rep_don = dossier.dataFolder();
        base.rep_tri = dossier.workFolder();
        base.rep_uti = dossier.dataFolder();
        base.cod_inst = installation;
        base.nom_soc = QStringLiteral("SOCIETE TEST");
        shell::registerShellWindows(ctx, dossier.programFolder());
        app::registerAllWindows(ctx);
    }
    ~ProgramRun() {
        windows.unloadAll();
        testing::settle();
    }
    // Removes every database file of the data and work folders.
    void dropDatabases() {
        for (const QString& folder : {dossier.dataFolder(), dossier.workFolder()}) {
            QDir dir(folder);
            for (const QString& file : dir.entryList({"*.mdb"}, QDir::Files))
                ASSERT_TRUE(dir.remove(file)) << file.toStdString();
        }
    }

    testing::TestDossier dossier;
    shell::AppState state;
    shell::AppState base;  // the state each window is opened with
    ui::ScriptedMessages messages;
    ui::WindowRegistry windows;
    os::Settings settings;
    print::PrintService print;
    shell::AppContext ctx;
};

// A window and the menu selectors it is opened with.
struct Target {
    QString window;
    std::vector<shell::Selector> selectors;
    QString label() const {
        QString text = window;
        for (const auto& s : selectors) text += " " + s.second;
        return text;
    }
};

// Every registered window: once for each menu entry that opens it (with the entry's
// selectors), and once plain when no entry opens it.
std::vector<Target> targets(const ui::WindowRegistry& windows) {
    std::vector<Target> out;
    std::set<QString> seen;
    for (const shell::MenuEntry& e : shell::menuTable()) {
        if (e.kind != shell::EntryKind::Open || !windows.isRegistered(e.window)) continue;
        Target t{e.window, e.selectors};
        if (seen.insert(t.label()).second) out.push_back(t);
    }
    for (const QString& name : windows.registeredNames()) {
        bool opened = false;
        for (const Target& t : out) opened = opened || t.window == name;
        if (!opened) out.push_back({name, {}});
    }
    return out;
}

QWidget* openTarget(ProgramRun& run, const Target& target) {
    run.state = run.base;
    for (const auto& [field, value] : target.selectors) run.state.*field = value;
    return run.windows.open(target.window);
}

// Opens the window and presses its buttons, one at a time: each step presses, among the
// buttons enabled and shown at that moment, the one pressed the fewest times so far, until every
// button met has been pressed twice or the steps run out. A window closed by a button is opened
// again.
void exercise(ProgramRun& run, const Target& target, bool yes) {
    SCOPED_TRACE(target.label().toStdString() + (yes ? " (Oui)" : " (Non)"));
    run.messages.clear();
    run.messages.otherwise = yes;
    try {
        QWidget* opened = openTarget(run, target);
        if (!opened) {
            EXPECT_FALSE(run.messages.shown.isEmpty()) << "a window that does not open says why";
            run.windows.unloadAll();
            testing::settle();
            return;
        }
        if (const auto* outcome = dynamic_cast<const ui::LoadOutcome*>(opened)) {
            EXPECT_FALSE(outcome->loadFailed());
        }
        // It may close itself at once (a step it has nothing to ask for).
        QPointer<QWidget> window = opened;
        testing::settle();
        QHash<QString, int> pressed;
        for (int step = 0; step < 60; ++step) {
            if (!window) {
                window = openTarget(run, target);
                testing::settle();
            }
            if (!window) break;
            QPushButton* next = nullptr;
            for (QPushButton* b : window->findChildren<QPushButton*>()) {
                if (!b->isVisible() || !b->isEnabled()) continue;
                if (!next || pressed.value(b->objectName()) < pressed.value(next->objectName()))
                    next = b;
            }
            if (!next || pressed.value(next->objectName()) >= 2) break;
            ++pressed[next->objectName()];
            SCOPED_TRACE(next->objectName().toStdString());
            next->click();
            testing::settle();
        }
    } catch (const std::exception& e) {
        ADD_FAILURE() << "exception out of a handler: " << e.what();
    } catch (...) {
        ADD_FAILURE() << "exception out of a handler";
    }
    run.windows.unloadAll();
    testing::settle();
}

class EveryWindow : public ::testing::TestWithParam<const char*> {};

TEST_P(EveryWindow, OpensAndTakesEveryClickWithoutItsDatabases) {
    ProgramRun run(GetParam());
    run.dropDatabases();
    const std::vector<Target> all = targets(run.windows);
    ASSERT_FALSE(all.empty());
    for (const Target& t : all) {
        for (const bool yes : {false, true}) exercise(run, t, yes);
        // A record window needs borvex.mdb: without it, it is not shown at all.
        run.messages.clear();
        if (QWidget* w = openTarget(run, t); w && w->inherits("borvex::shell::RecordWindow"))
            ADD_FAILURE() << t.label().toStdString() << " shown without its database";
        run.windows.unloadAll();
        testing::settle();
    }
}

TEST_P(EveryWindow, OpensAndTakesEveryClickOnAnEmptyDossier) {
    ProgramRun run(GetParam());
    const std::vector<Target> all = targets(run.windows);
    for (const Target& t : all)
        for (const bool yes : {false, true}) exercise(run, t, yes);
}

// Every window fits a 1280 x 800 laptop screen with its title bar and a task bar: a taller one
// hides its bottom buttons (Quitter, Valider) below the screen.
TEST_P(EveryWindow, FitsALaptopScreen) {
    const QSize usable(1280, 800 - 60);
    ProgramRun run(GetParam());
    for (const Target& t : targets(run.windows)) {
        QPointer<QWidget> w = openTarget(run, t);
        testing::settle();
        if (w) {
            const QSize least = w->minimumSizeHint().expandedTo(w->minimumSize());
            EXPECT_LE(least.width(), usable.width()) << t.label().toStdString();
            EXPECT_LE(least.height(), usable.height()) << t.label().toStdString();
        }
        run.windows.unloadAll();
        testing::settle();
    }
}

INSTANTIATE_TEST_SUITE_P(Installations, EveryWindow, ::testing::Values("KA", "KD", "KB"));

}  // namespace
}  // namespace borvex
