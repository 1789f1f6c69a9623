/*
 * Tests copyExport. Kor goes to the folder named in CHEMIN.KF, at the settings root. The other
 * packages go to the removable-drive setting. French messages come back for a missing path file,
 * folder or source file, and for a full disk. The fixture makes work and target folders under a
 * temporary directory and puts kor.TXT and ECRIT.TXT in work.
 */
#include "accounting/export_copy.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "fixtures/small_volume.h"
#include "platform/os/settings.h"
#include "platform/os/text_file.h"

namespace borvex::accounting {
namespace {

class ExportCopyTest : public ::testing::Test {
protected:
    // Settings are rooted at the temporary directory, which is where CHEMIN.KF is written in the
    // Kor test.
    ExportCopyTest() : settings_(dir_.path()) {
        QDir(dir_.path()).mkpath("work");
        QDir(dir_.path()).mkpath("target");
        os::writeLines(work() + "/kor.TXT", {"line"});
        os::writeLines(work() + "/ECRIT.TXT", {"ecrit"});
    }
    QString work() const { return dir_.path() + "/work"; }
    QString target() const { return dir_.path() + "/target/"; }

    QTemporaryDir dir_;
    os::Settings settings_;
};

TEST_F(ExportCopyTest, KorGoesToTheFolderOfItsPathFile) {
    EXPECT_TRUE(copyExport(Package::Kor, work(), settings_).startsWith("Fichier CHEMIN.KF"));
    // The spaces around the path check that it is trimmed before use.
    os::writeLines(dir_.path() + "/CHEMIN.KF", {"  " + target() + "  "});
    EXPECT_EQ(copyExport(Package::Kor, work(), settings_), kCopyDone);
    EXPECT_EQ(os::readLines(target() + "kor.TXT"), QStringList({"line"}));
}

TEST_F(ExportCopyTest, OthersGoToTheRemovableDrive) {
    settings_.setValue(os::settings_keys::kRemovableDrive, dir_.path() + "/nodrive/");
    const QString missing = copyExport(Package::Ccmx, work(), settings_);
    EXPECT_TRUE(missing.startsWith("Dossier introuvable : ")) << missing.toStdString();
    EXPECT_TRUE(missing.contains("nodrive"));
    settings_.setValue(os::settings_keys::kRemovableDrive, target());
    EXPECT_EQ(copyExport(Package::Ccmx, work(), settings_), kCopyDone);
    EXPECT_EQ(os::readLines(target() + "ECRIT.TXT"), QStringList({"ecrit"}));
    // Sage fails because work holds only kor.TXT and ECRIT.TXT. Ciel has no confirmation question.
    EXPECT_TRUE(copyExport(Package::Sage, work(), settings_).startsWith("Fichier introuvable"));
    EXPECT_EQ(copyQuestion(Package::Ciel), "");
}

#ifdef BORVEX_HAS_SMALL_VOLUME
// A disk too small for the file: the copy says the disk is full, and the old file stays.
TEST_F(ExportCopyTest, AFullDiskIsSaidInFrench) {
    testing::SmallVolume drive(64);
    // The volume can only be used where mounting is allowed; otherwise the test is skipped.
    if (!drive.mounted()) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
    os::writeLines(drive.filePath("ECRIT.TXT"), {"previous"});
    // The new file is 2000 lines of 80 zeros, too large for the filled volume.
    os::writeLines(work() + "/ECRIT.TXT", QStringList(2000, QString(80, u'0')));
    drive.fill();
    settings_.setValue(os::settings_keys::kRemovableDrive, drive.path() + "/");
    const QString outcome = copyExport(Package::Ccmx, work(), settings_);
    EXPECT_TRUE(outcome.endsWith(" a échoué : disque plein")) << outcome.toStdString();
    // The failed copy must leave the earlier file's content intact.
    EXPECT_EQ(os::readLines(drive.filePath("ECRIT.TXT")), QStringList({"previous"}));
}
#endif

}  // namespace
}  // namespace borvex::accounting
