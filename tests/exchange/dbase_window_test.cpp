/*
 * Opens the T_dbase window through a window registry with the dBase folder set in the settings.
 * With no folder, opening yields no window and one message naming the folder. With a five-row
 * label table, the window opens, reports three rows read and shows no message.
 */
#include <gtest/gtest.h>
#include <shapefil.h>

#include <QDir>
#include <QFile>

#include "exchange/T_dbase.h"
#include "fixtures/dossier.h"
#include "fixtures/ui_harness.h"
#include "platform/os/settings.h"
#include "platform/print/print_service.h"
#include "platform/ui/message_service.h"

namespace borvex::exchange {
namespace {

// Members are built in declaration order: the dossier exists before settings and print use its
// folders, and ctx is built last from the others. The destructor unloads the windows and lets
// pending events run before any member they refer to goes away.
struct WindowRun {
    WindowRun()
        : settings(dossier.programFolder()),
          print(dossier.root() + "/pdf"),
          ctx{state, messages, windows, settings, print} {
        windows.registerWindow("T_dbase", [this] { return new T_dbase(ctx); });
    }
    ~WindowRun() {
        windows.unloadAll();
        testing::settle();
    }
    testing::TestDossier dossier;
    shell::AppState state;
    ui::ScriptedMessages messages;
    ui::WindowRegistry windows;
    os::Settings settings;
    print::PrintService print;
    shell::AppContext ctx;
};

TEST(DbaseWindow, ReadsTheLabelTableOrReportsTheMissingFolder) {
    WindowRun run;
    const QString folder = run.dossier.root() + "/dbiii";
    run.settings.setValue(os::settings_keys::kDbaseFolder, folder);
    EXPECT_EQ(run.windows.open("T_dbase"), nullptr);  // no folder: the data error report
    ASSERT_EQ(run.messages.shown.size(), 1);
    EXPECT_TRUE(run.messages.shown.first().contains("dbiii"))
        << run.messages.shown.first().toStdString();

    ASSERT_TRUE(QDir().mkpath(folder));
    DBFHandle dbf = DBFCreate(QFile::encodeName(folder + "/etiq.dbf").constData());
    DBFAddField(dbf, "IMMAT", FTString, 8, 0);
    // Five identical IMMAT values in a one-field table; the window still reads only three.
    for (int i = 0; i < 5; ++i) DBFWriteStringAttribute(dbf, i, 0, "24050001");
    DBFClose(dbf);
    run.messages.clear();
    auto* w = qobject_cast<T_dbase*>(run.windows.open("T_dbase"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Conversion DBASE");
    EXPECT_EQ(w->rowsRead(), 3);
    EXPECT_TRUE(run.messages.shown.isEmpty());
}

}  // namespace
}  // namespace borvex::exchange
