// Repair and compaction: the files of each log-in, every file not treated named with its
// original kept, nothing left behind, and the application's own connections let go first.
#include "maintenance/compaction.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QDir>
#include <QPointer>

#include "maintenance/T_utilit.h"
#include "maintenance_fixture.h"
#include "shell/application.h"
#include "shell/menu_table.h"

namespace borvex::maintenance {
namespace {

TEST(RepairList, FilesAndFoldersByLogInCodes) {
    const struct {
        const char* inst;
        const char* acc;
        const char* user;
        QStringList files;  // folder letter (d data, t work, a alternate, u user) and name
    } cases[] = {
        {"KF", "KS", "", {"t tri.mdb", "a historic.mdb", "a vente.mdb"}},
        {"KF", "KS", "P1", {"t tri.mdb", "a historic.mdb", "a vente.mdb"}},
        {"KF", "", "P1", {"t tri.mdb", "u historic.mdb", "u vente.mdb"}},
        {"KA", "KR", "P1", {"t tri.mdb", "u historic.mdb", "u vente.mdb"}},
        {"KA", "KR", "", {"d borvex.mdb", "t tri.mdb", "d historic.mdb", "d vente.mdb"}},
        {"KF", "", "", {"d borvex.mdb", "t tri.mdb", "d historic.mdb", "d vente.mdb"}},
        {"KB", "", "P1", {"d borvex.mdb", "t tri.mdb", "d historic.mdb", "d vente.mdb"}},
    };
    for (const auto& c : cases) {
        const shell::AppState s = testing::logIn(c.inst, c.acc, c.user);
        QStringList got;
        for (const DatabaseFile& f : repairList(s)) got << f.folder.left(1) + ' ' + f.name;
        EXPECT_EQ(got, c.files) << c.inst << '/' << c.acc << '/' << c.user;
    }
}

class Compaction : public ::testing::Test {
protected:
    QStringList filesOf(const QString& folder) {
        return QDir(folder).entryList(QDir::Files, QDir::Name);
    }
    testing::MaintenanceContext t{"KA"};
};

TEST_F(Compaction, DamagedAndBusyFilesAreNamedAndKeptTheOthersCompacted) {
    {  // a sales database with much free space
        db::Database vente = t.dossier.open("vente.mdb");
        vente.exec("CREATE TABLE bulk (x TEXT)");
        db::Transaction tx(vente);
        for (int i = 0; i < 2000; ++i)
            vente.exec("INSERT INTO bulk VALUES (?)", {QString(300, 'x')});
        tx.commit();
        vente.exec("DELETE FROM bulk");
    }
    const QString vente = t.dossier.dataFolder() + "vente.mdb";
    const qint64 before = QFileInfo(vente).size();
    const QString historic = t.dossier.dataFolder() + "historic.mdb";
    testing::writeFile(historic, QByteArray(8192, '\x5a'));  // damaged beyond reading
    const QStringList dataFiles = filesOf(t.dossier.dataFolder());
    const QStringList workFiles = filesOf(t.dossier.workFolder());
    t.db.close();
    db::Database busy = t.dossier.openWork("tri.mdb");  // another workstation writing
    db::Transaction writing(busy);

    const CompactionReport report = repairAll(repairList(t.state));
    EXPECT_EQ(report.treated, (QStringList{t.dossier.dataFolder() + "borvex.mdb", vente}));
    ASSERT_EQ(report.failures.size(), 2);
    EXPECT_TRUE(report.failures[0].startsWith(t.dossier.workFolder() + "tri.mdb : "));
    EXPECT_TRUE(report.failures[1].startsWith(historic + " : "));
    EXPECT_TRUE(report.message().startsWith(kRecompactageTermine + "\n"));
    EXPECT_TRUE(report.message().contains(historic));
    EXPECT_EQ(testing::readFile(historic), QByteArray(8192, '\x5a'));
    EXPECT_LT(QFileInfo(vente).size(), before / 4);
    // Nothing left beside the databases: no copy, no journal, no backup of a sound file.
    EXPECT_EQ(filesOf(t.dossier.dataFolder()), dataFiles);
    EXPECT_EQ(filesOf(t.dossier.workFolder()), workFiles);
}

TEST_F(Compaction, AMissingFileIsNamed) {
    QFile::remove(t.dossier.dataFolder() + "historic.mdb");
    t.db.close();
    const CompactionReport report = repairAll(repairList(t.state));
    EXPECT_EQ(report.treated.size(), 3);
    ASSERT_EQ(report.failures.size(), 1);
    EXPECT_TRUE(report.failures[0].contains("historic.mdb"));
}

// Another program left a trigger in borvex.mdb and a view in vente.mdb: the repair names them
// under their files and removes them when the user agrees, and keeps them otherwise.
TEST_F(Compaction, PlantedTriggersAndViewsAreRemovedOnRequest) {
    const auto plant = [&] {
        t.dossier.open("borvex.mdb")
            .exec("CREATE TRIGGER rename AFTER UPDATE ON strarticle BEGIN "
                  "UPDATE strclient SET clt_nom = 'PIRATE'; END");
        t.dossier.open("vente.mdb").exec("CREATE VIEW ventes AS SELECT 1");
    };
    const auto left = [&](const char* file) {
        return t.dossier.open(file)
            .scalar("SELECT COUNT(*) FROM sqlite_master WHERE type IN ('trigger', 'view')")
            .toInt();
    };
    t.db.close();
    plant();
    for (const bool remove : {false, true}) {
        SCOPED_TRACE(remove);
        t.messages.clear();
        t.messages.answer(true);  // the advice to back up first
        t.messages.answer(remove);
        t.windows.open(shell::frames::kRepair);
        testing::settle();
        ASSERT_EQ(t.messages.shown.size(), 4);
        const QString question = t.messages.shown[1];
        EXPECT_TRUE(
            question.startsWith("Ces déclencheurs et vues ne font pas partie du programme"));
        EXPECT_TRUE(question.contains("\n" + t.dossier.dataFolder() +
                                      "borvex.mdb : déclencheur « rename » (table strarticle)"));
        EXPECT_TRUE(
            question.contains("\n" + t.dossier.dataFolder() + "vente.mdb : vue « ventes »"));
        EXPECT_EQ(t.messages.shown[3], kRecompactageTermine);
        EXPECT_EQ(left("borvex.mdb"), remove ? 0 : 1);
        EXPECT_EQ(left("vente.mdb"), remove ? 0 : 1);
    }
    EXPECT_TRUE(plantedObjectsIn(repairList(t.state)).isEmpty());
}

// A window that will not close (an edit it refuses to drop).
class Stubborn : public QWidget {
protected:
    void closeEvent(QCloseEvent* e) override { e->ignore(); }
};

TEST_F(Compaction, TheFrameLetsGoOfTheWindowsConnectionsFirst) {
    t.db.close();
    t.messages.answer(false);
    EXPECT_NE(t.windows.open(shell::frames::kRepair), nullptr);
    testing::settle();
    EXPECT_EQ(t.messages.shown, QStringList{kConseilSauvegarde});
    EXPECT_FALSE(t.windows.isLoaded(shell::frames::kRepair));

    shell::registerShellWindows(t.ctx, t.dossier.programFolder());
    t.windows.load("Tmenu");
    // The English-label grid holds borvex.mdb open while it is loaded.
    t.state.sel_param = "ANG";
    QPointer<QWidget> grid = t.windows.open("T_utilit");
    ASSERT_TRUE(grid);
    t.messages.clear();
    t.messages.answer(true);
    QWidget* frame = nullptr;
    t.messages.onShow = [&](const QString& text) {
        if (text == kDebutRecompactage) frame = t.windows.find(shell::frames::kRepair);
    };
    t.windows.open(shell::frames::kRepair);
    testing::settle();
    EXPECT_EQ(t.messages.shown,
              (QStringList{kConseilSauvegarde, kDebutRecompactage, kRecompactageTermine}));
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(grid);                        // closed before the first file
    EXPECT_TRUE(t.windows.isLoaded("Tmenu"));  // the main window stays
    EXPECT_FALSE(t.windows.isLoaded(shell::frames::kRepair));
}

TEST_F(Compaction, AWindowThatStaysOpenIsNamedAndNothingIsTouched) {
    t.db.close();
    t.windows.registerWindow("T_stubborn", [] { return new Stubborn; });
    t.windows.open("T_stubborn");
    const QByteArray main = testing::readFile(t.dossier.dataFolder() + "borvex.mdb");
    t.messages.answer(true);
    t.windows.open(shell::frames::kRepair);
    testing::settle();
    ASSERT_EQ(t.messages.shown.size(), 2);
    EXPECT_TRUE(t.messages.shown[1].endsWith("\nT_stubborn"));
    EXPECT_EQ(testing::readFile(t.dossier.dataFolder() + "borvex.mdb"), main);
}

}  // namespace
}  // namespace borvex::maintenance
