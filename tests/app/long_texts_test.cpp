// Texts far longer than their columns, left in the shared databases by another program: the
// windows open on them within the screen, their labels and boxes cut or elide them, and no
// control grows to the length of the data.
#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QScreen>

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

struct LongTextRun {
    explicit LongTextRun(const QString& installation)
        : dossier(installation),
          settings(dossier.programFolder()),
          print(dossier.root() + "/pdf"),
          ctx{state, messages, windows, settings, print} {
        print.setRecording(true);
        state.rep_prg = dossier.programFolder();
        state.rep_don = dossier.dataFolder();
        state.rep_tri = dossier.workFolder();
        state.rep_uti = dossier.dataFolder();
        state.cod_inst = installation;
        state.nom_soc = QStringLiteral("SOCIETE TEST");
        shell::registerShellWindows(ctx, dossier.programFolder());
        app::registerAllWindows(ctx);
    }
    ~LongTextRun() {
        windows.unloadAll();
        testing::settle();
    }
    // One row in every table of every database of the dossier, each text `length` characters
    // long (a code of the instrument sets `codeLength`).
    void fillWithLongTexts(int length, int codeLength) {
        for (const QString& folder : {dossier.dataFolder(), dossier.workFolder()}) {
            for (const QString& file : QDir(folder).entryList({"*.mdb"}, QDir::Files)) {
                db::Database db = db::Database::openPath(folder + file);
                for (const db::Record& t :
                     db.select("SELECT name FROM sqlite_master WHERE type = 'table' "
                               "AND name NOT LIKE 'sqlite%'")) {
                    const QString table = t.text("name");
                    db::Record row;
                    for (const db::Record& c :
                         db.select("SELECT name, type FROM pragma_table_info(?)", {table})) {
                        const QString name = c.text("name");
                        if (!c.text("type").startsWith("TEXT", Qt::CaseInsensitive)) continue;
                        const int n = name.compare("anc_code", Qt::CaseInsensitive) == 0
                                          ? codeLength
                                          : length;
                        row.set(name, QString(n, QLatin1Char('W')));
                    }
                    if (row.size() > 0) db.insert(table, row);
                }
            }
        }
    }

    testing::TestDossier dossier;
    shell::AppState state;
    ui::ScriptedMessages messages;
    ui::WindowRegistry windows;
    os::Settings settings;
    print::PrintService print;
    shell::AppContext ctx;
};

// The windows named with the selector they are opened with (the renumbering frame: the
// delivery notes').
const std::vector<std::pair<QString, QString>> kWindows{{"AN_base", ""},
                                                        {"T_fouges", ""},
                                                        {"T_gespro", ""},
                                                        {"T_artges", ""},
                                                        {"T_proges", ""},
                                                        {"t_cltges", ""},
                                                        {shell::frames::kRenumber, "LIV"}};

// The width each window asks for (its frame, or its layout's least width when larger), opened
// on a dossier whose texts are `length` characters long.
QHash<QString, int> widths(int length, int codeLength) {
    QHash<QString, int> out;
    LongTextRun run("KB");
    run.fillWithLongTexts(length, codeLength);
    run.messages.otherwise = true;
    for (const auto& [name, selector] : kWindows) {
        run.state.sel_param = selector;
        QPointer<QWidget> w = run.windows.open(name);
        testing::settle();
        EXPECT_TRUE(w) << name.toStdString();
        if (!w) continue;
        out[name] = std::max(w->frameGeometry().width(), w->minimumSizeHint().width());
        run.windows.unloadAll();
        testing::settle();
    }
    return out;
}

// A 300,000-character set code and 20,000-character texts: every window opens (the set window
// used to crash), no wider than the screen or than on ordinary data, which it shows as before.
TEST(LongTexts, WindowsOpenWithinTheScreen) {
    const int screen = QGuiApplication::primaryScreen()->availableGeometry().width();
    const QHash<QString, int> ordinary = widths(6, 6);
    const QHash<QString, int> hostile = widths(20000, 300000);
    for (const auto& [name, selector] : kWindows)
        EXPECT_LE(hostile.value(name), std::max(screen, ordinary.value(name)))
            << name.toStdString();
}

}  // namespace
}  // namespace borvex
