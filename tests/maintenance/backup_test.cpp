// The backup: which files go, consistent copies while another connection writes, every failure
// named, and the frame driven as the user does.
#include "platform/db/backup.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "maintenance/Frmsauve.h"
#include "maintenance/backup_files.h"
#include "maintenance_fixture.h"
#include "platform/os/settings.h"
#include "platform/ui/busy_cursor.h"
#include "shell/menu_table.h"

namespace borvex::maintenance {
namespace {

using testing::child;

// Writes the one-byte content "x" into each named file and hands the names back unchanged, so a
// caller can build and compare the list in one place. The folder must end with a separator because
// the names are appended to it directly.
QStringList touch(const QString& folder, const QStringList& names) {
    for (const QString& n : names) testing::writeFile(folder + n, "x");
    return names;
}

// Only names ending in .mdb in any letter case are expected, without tristk.mdb and TRIPRO.MDB.
// The .bak file, the bare "mdb" and the folder named archives.mdb are left out. The expected order
// is byte order, so capitals sort first: "Historic" and "Tri" come before "borvex", and "tRI"
// comes before "trI" because 'R' is 82 and 'r' is 114. A folder that does not exist gives an empty
// list rather than an error.
TEST(BackupFiles, NamesOfTheDataFolder) {
    QTemporaryDir dir;
    const QString f = dir.path() + '/';
    touch(f, {"borvex.mdb", "vente.MDB", "Historic.Mdb", "tristk.mdb", "TRIPRO.MDB", "Tri.mdb",
              "tRI.mdb", "trI.mdb", "notes.txt", "borvex.mdb.bak", "mdb"});
    QDir(f).mkdir("archives.mdb");  // a folder is no file
    EXPECT_EQ(backupNames(f), (QStringList{"Historic.Mdb", "Tri.mdb", "borvex.mdb", "tRI.mdb",
                                           "trI.mdb", "vente.MDB"}));
    EXPECT_TRUE(backupNames(f + "absent/").isEmpty());
}

TEST(BackupFiles, WhoBacksUpWhat) {
    // Read from the table: only KF with user P1 is refused. Only KF with user KU gets the four
    // user folders KU, P1, P2 and P3. Every other pairing, including an empty user or KU on KB,
    // gets neither a refusal nor folders.
    const struct {
        const char* inst;
        const char* user;
        bool refused;
        QStringList userFolders;
    } cases[] = {
        {"KF", "P1", true, {}},  {"KF", "KU", false, {"KU", "P1", "P2", "P3"}},
        {"KF", "", false, {}},   {"KA", "P1", false, {}},
        {"KB", "KU", false, {}},
    };
    for (const auto& c : cases) {
        // A fresh state for each case keeps one row's codes from leaking into the next. The
        // streamed codes name the failing row.
        shell::AppState s;
        s.cod_inst = c.inst;
        s.cod_uti = c.user;
        EXPECT_EQ(backupRefused(s), c.refused) << c.inst << c.user;
        EXPECT_EQ(backupUserFolders(s), c.userFolders) << c.inst << c.user;
    }
}

class Backup : public ::testing::Test {
protected:
    // Each test starts from a KF installation holding the single article A1, so a full copy of
    // borvex.mdb counts exactly 1 article.
    void SetUp() override {
        destination = target.path() + '/';
        t.addArticle("A1", {{"art_li1", "Vis"}});
    }
    // Opens the copy on its own, records an integrity failure without stopping, and returns the
    // article count. A torn copy therefore fails even when the count happens to match.
    qint64 articlesIn(const QString& path) {
        db::Database copy = db::Database::openPath(path);
        EXPECT_EQ(copy.scalar("PRAGMA integrity_check").toString(), "ok");
        return copy.scalar("SELECT COUNT(*) FROM strarticle").toLongLong();
    }

    testing::MaintenanceContext t{"KF"};
    QTemporaryDir target;
    QString destination;
};

TEST_F(Backup, CopiesEveryDatabaseButTheWorkOnesAndKeepsRepUti) {
    // A trailing backslash value that must come back unchanged after planning and running.
    t.state.rep_uti = "untouched\\";
    const QVector<BackupCopy> plan = backupPlan(t.state, destination);
    QStringList labels;
    for (const BackupCopy& c : plan) labels << c.label;
    EXPECT_TRUE(labels.contains("borvex.mdb"));
    EXPECT_TRUE(labels.contains("vente.mdb"));
    EXPECT_FALSE(labels.contains("tristk.mdb"));
    const BackupReport report = runBackup(plan);
    EXPECT_EQ(report.message(), kSauvegardeTerminee);
    EXPECT_EQ(report.copied, plan.size());
    EXPECT_EQ(articlesIn(destination + "borvex.mdb"), 1);
    EXPECT_FALSE(QFile::exists(destination + "tristk.mdb"));
    // No file ending in .partiel or .ancien may remain in the destination after a successful run.
    EXPECT_TRUE(QDir(destination).entryList({"*.partiel", "*.ancien"}).isEmpty());
    EXPECT_EQ(t.state.rep_uti, "untouched\\");
}

TEST_F(Backup, TheCopyIsOneCommittedStateWhileAnotherConnectionWrites) {
    // The transaction on a second connection stays open across the first backup; row A2 exists
    // only inside it until commit().
    db::Database other = t.dossier.open("borvex.mdb");
    db::Transaction writing(other);
    other.exec("INSERT INTO strarticle (art_ref) VALUES ('A2')");
    const BackupReport report = runBackup(
        {{t.dossier.dataFolder() + "borvex.mdb", destination + "borvex.mdb", "borvex.mdb"}});
    EXPECT_EQ(report.message(), kSauvegardeTerminee);
    EXPECT_EQ(articlesIn(destination + "borvex.mdb"), 1);  // the uncommitted row is not in it
    writing.commit();
    // Running again onto the same destination replaces the first copy, which is why the count goes
    // from 1 to 2.
    runBackup({{t.dossier.dataFolder() + "borvex.mdb", destination + "borvex.mdb", "borvex.mdb"}});
    EXPECT_EQ(articlesIn(destination + "borvex.mdb"), 2);  // the older copy replaced
}

TEST_F(Backup, EveryFileNotCopiedIsNamedAndAnOlderCopyStays) {
    // User KU brings in the four user folders. Each gets its own vente.mdb, but the destination
    // has no P3 subfolder.
    t.state.cod_uti = "KU";
    for (const QString& user : {"KU", "P1", "P2", "P3"}) {
        QDir(t.dossier.dataFolder()).mkdir(user);
        QFile::copy(t.dossier.dataFolder() + "vente.mdb",
                    t.dossier.dataFolder() + user + "/vente.mdb");
    }
    for (const QString& user : {"KU", "P1", "P2"}) QDir(destination).mkdir(user);  // no P3
    // 4096 bytes of 'z' cannot be read as a database, so this source fails while its older copy in
    // the destination must survive.
    testing::writeFile(t.dossier.dataFolder() + "abime.mdb", QByteArray(4096, 'z'));
    testing::writeFile(destination + "abime.mdb", "an older copy");

    const BackupReport report = runBackup(backupPlan(t.state, destination));
    // ASSERT rather than EXPECT, so the two indexed checks below never read past the list. The
    // failures come in plan order: the data-folder file first, then the user folder.
    ASSERT_EQ(report.failures.size(), 2) << report.failures.join('\n').toStdString();
    EXPECT_TRUE(report.failures[0].startsWith("abime.mdb : ")) << report.message().toStdString();
    // User-folder files are labelled with a backslash separator whatever the platform.
    EXPECT_TRUE(report.failures[1].startsWith("P3\\vente.mdb : dossier de destination introuvable"))
        << report.failures[1].toStdString();
    EXPECT_TRUE(report.message().startsWith("Sauvegarde incomplète"));
    EXPECT_TRUE(report.message().contains("P3\\vente.mdb"));
    EXPECT_EQ(testing::readFile(destination + "abime.mdb"), "an older copy");
    // One failing file does not stop the rest: the other user folders and borvex.mdb are still
    // copied.
    EXPECT_TRUE(QFile::exists(destination + "KU/vente.mdb"));
    EXPECT_TRUE(QFile::exists(destination + "P2/vente.mdb"));
    EXPECT_TRUE(QFile::exists(destination + "borvex.mdb"));
}

// Links planted in the data folder or on the backup disk by another user: a linked database is
// not brought onto the disk but named, and no copy is written through a link.
TEST_F(Backup, LinksAreNamedAndNeverFollowed) {
    QTemporaryDir elsewhere;
    const QString foreign = elsewhere.filePath("foreign.mdb");
    ASSERT_TRUE(QFile::copy(t.dossier.dataFolder() + "borvex.mdb", foreign));
    const QString data = t.dossier.dataFolder();
    // A link to a sound database, a dangling link and a link under a work-file name. Only the
    // first two are expected in backupLinks and among the failures.
    ASSERT_TRUE(QFile::link(foreign, data + "autre.mdb"));
    ASSERT_TRUE(QFile::link(elsewhere.filePath("absent.mdb"), data + "perdu.mdb"));
    ASSERT_TRUE(QFile::link(elsewhere.filePath("tri.mdb"), data + "tri_lien.mdb"));  // work one
    // Where the copy of borvex.mdb used to be written first, and a linked older copy.
    const QString through = elsewhere.filePath("through.mdb");
    // A link at the name borvex.mdb.partiel whose target does not exist yet. The target must never
    // be created, and the link stays where it was.
    ASSERT_TRUE(QFile::link(through, destination + "borvex.mdb.partiel"));
    const QString victim = elsewhere.filePath("victim.mdb");
    testing::writeFile(victim, "not a backup");
    // The destination vente.mdb is itself a link to an unrelated file. That file's content must
    // stay "not a backup", and the file is reported as the third failure.
    ASSERT_TRUE(QFile::link(victim, destination + "vente.mdb"));

    EXPECT_FALSE(backupNames(data).contains("autre.mdb"));
    EXPECT_EQ(backupLinks(data), (QStringList{"autre.mdb", "perdu.mdb"}));
    const BackupReport report = runBackup(backupPlan(t.state, destination));
    EXPECT_TRUE(report.failures.contains("autre.mdb : " + db::kSourceIsLink))
        << report.message().toStdString();
    EXPECT_TRUE(report.failures.contains("perdu.mdb : " + db::kSourceIsLink));
    ASSERT_EQ(report.failures.size(), 3) << report.message().toStdString();
    EXPECT_TRUE(report.message().contains("vente.mdb : la destination est un lien symbolique"))
        << report.message().toStdString();
    EXPECT_FALSE(QFileInfo::exists(destination + "autre.mdb"));
    EXPECT_FALSE(QFileInfo::exists(through));
    EXPECT_EQ(testing::readFile(victim), "not a backup");
    EXPECT_EQ(articlesIn(destination + "borvex.mdb"), 1);
    // The copy has the rights of the original, not those of a private temporary file.
    EXPECT_EQ(QFileInfo(destination + "borvex.mdb").permissions(),
              QFileInfo(data + "borvex.mdb").permissions());
    EXPECT_TRUE(QFileInfo(destination + "borvex.mdb.partiel").isSymLink());  // left alone
}

TEST_F(Backup, TheDataFolderIsNoDestination) {
    // Using the data folder as the destination copies nothing and reports at least one failure,
    // while the original still holds its 1 article.
    const BackupReport report = runBackup(backupPlan(t.state, t.dossier.dataFolder()));
    EXPECT_EQ(report.copied, 0);
    EXPECT_FALSE(report.failures.isEmpty());
    EXPECT_EQ(articlesIn(t.dossier.dataFolder() + "borvex.mdb"), 1);
}

TEST_F(Backup, TheFrame) {
    // The removable-drive setting is what fills txtdisk when the frame opens.
    t.settings.setValue(os::settings_keys::kRemovableDrive, destination);
    t.state.cod_uti = "P1";
    QWidget* w = t.windows.open(shell::frames::kBackup);
    ASSERT_NE(w, nullptr);
    // KF with user P1 is refused: the frame stays hidden and only the refusal message appears.
    EXPECT_FALSE(w->isVisible());  // KF, user P1: refused
    EXPECT_EQ(t.messages.shown, QStringList{kSauvegardeRefusee});

    t.messages.clear();
    t.state.cod_uti = "";
    // The same w from the first open is used again, so this relies on the reopen returning that
    // frame object.
    t.windows.open(shell::frames::kBackup);
    testing::showWindow(w);
    ASSERT_TRUE(w->isVisible());
    EXPECT_EQ(testing::textOf(w, "txtdisk"), QDir::toNativeSeparators(destination));

    // An emptied drive field hides the frame on OK with kAucuneLettre and writes nothing.
    testing::type(w, "txtdisk", "");
    testing::click(w, "cmdoksauv");
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(t.messages.shown, QStringList{kAucuneLettre});
    EXPECT_TRUE(QDir(destination).isEmpty());

    t.messages.clear();
    t.windows.open(shell::frames::kBackup);
    testing::showWindow(w);
    testing::type(w, "txtdisk", "");
    testing::click(w, "cmdchoix");  // the chooser blocks nothing
    QFileDialog* chooser = static_cast<Frmsauve*>(w)->chooser();
    ASSERT_TRUE(chooser && chooser->isVisible());
    EXPECT_FALSE(chooser->isModal());
    // Picking a folder in the chooser fills txtdisk with its absolute path in native separators.
    emit chooser->fileSelected(QDir(destination).absolutePath());
    chooser->close();
    testing::showWindow(w);  // back in the frame
    EXPECT_EQ(testing::textOf(w, "txtdisk"),
              QDir::toNativeSeparators(QDir(destination).absolutePath()));
    testing::click(w, "cmdoksauv");
    // Both messages are expected, kAutresPostes before kSauvegardeTerminee, and the busy cursor
    // must be gone afterwards.
    EXPECT_EQ(t.messages.shown, (QStringList{kAutresPostes, kSauvegardeTerminee}));
    EXPECT_TRUE(QFile::exists(destination + "borvex.mdb"));
    EXPECT_FALSE(ui::isBusyCursorShown());
}

}  // namespace
}  // namespace borvex::maintenance
