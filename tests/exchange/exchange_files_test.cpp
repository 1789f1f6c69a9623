/*
 * Checks the copies of the tripro work file made for exchange. writeExchangeFile names its copy
 * EXBL plus the note number, or EXBL.mdb with no number, in the given folder, and readReceivedFile
 * reads the row back; copyToRemovableDrive keeps the name tripro.mdb. A copy into a missing folder
 * fails with a message naming the folder, and the same call succeeds once the folder exists.
 */
#include "exchange/exchange_files.h"

#include <gtest/gtest.h>

#include <QDir>

#include "exchange/received_file.h"
#include "fixtures/dossier.h"

namespace borvex::exchange {
namespace {

TEST(ExchangeFiles, TheWorkFileCopiedUnderItsNoteNumber) {
    testing::TestDossier dossier;
    {
        db::Database work = dossier.openWork("tripro.mdb");
        work.exec("INSERT INTO tripro (pro_ann, imm_art) VALUES ('20', '24050001')");
    }
    const QString workFile = dossier.workFolder() + "tripro.mdb";
    const QString folder = dossier.root() + "/echange/";
    ASSERT_TRUE(QDir().mkpath(folder));

    const FileCopy named = writeExchangeFile(workFile, folder, "000012");
    ASSERT_TRUE(named.ok()) << named.message.toStdString();
    EXPECT_EQ(named.path, folder + "EXBL000012.mdb");
    EXPECT_EQ(savingMessage(named.path), "Enregistrement sur : " + folder + "EXBL000012.mdb");
    // The copy is read as a receiving dossier would read it, so the inserted unit must come back.
    const ReceivedFile back = readReceivedFile(named.path);  // what the receiver reads
    ASSERT_TRUE(back.ok()) << back.error.toStdString();
    ASSERT_EQ(back.rows.size(), 1);
    EXPECT_EQ(back.rows[0].text("imm_art"), "24050001");

    EXPECT_EQ(writeExchangeFile(workFile, folder, "").path, folder + "EXBL.mdb");
    EXPECT_TRUE(QFileInfo::exists(folder + "EXBL.mdb"));

    const FileCopy drive = copyToRemovableDrive(workFile, folder);
    EXPECT_TRUE(drive.ok());
    EXPECT_EQ(drive.path, folder + "tripro.mdb");
}

// A missing folder says so and can be tried again once it exists.
TEST(ExchangeFiles, AFailedCopyIsReportedAndCanBeRetried) {
    testing::TestDossier dossier;
    const QString workFile = dossier.workFolder() + "tripro.mdb";
    const QString folder = dossier.root() + "/absent/";
    const FileCopy failed = writeExchangeFile(workFile, folder, "000012");
    ASSERT_FALSE(failed.ok());
    EXPECT_TRUE(failed.message.startsWith("Copie impossible sur " + folder))
        << failed.message.toStdString();
    EXPECT_FALSE(copyToRemovableDrive(workFile, folder).ok());
    // Nothing from the failure is kept: making the folder is enough for the retry to succeed.
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(writeExchangeFile(workFile, folder, "000012").ok());
}

}  // namespace
}  // namespace borvex::exchange
