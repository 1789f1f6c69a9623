// Opening documents with their program, and starting the companion programs.
#include "platform/os/open_document.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include "platform/os/companions.h"

namespace borvex::os {
namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class OpenDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        handOver = dir.filePath("atraiter.txt");
        opener.open = [this](const QString& path) {
            opened << path;
            return associated;
        };
        opener.chooseProgram = [this](const QString& path) {
            chosen << path;
            return true;
        };
    }
    // Writes the document (unless it should be missing) and the hand-over file naming it.
    QString handOverFor(const QString& name, bool create = true) {
        const QString path = dir.filePath(name);
        if (create) {
            QDir().mkpath(QFileInfo(path).absolutePath());
            writeFile(path, "contenu");
        }
        // Written the Windows way, as the callers do.
        writeFile(handOver,
                  "  " + QString(path).replace('/', '\\').toLocal8Bit() + "  \r\nsuite\r\n");
        return path;
    }
    OpenResult run() {
        QString path = handOver;
        const OpenResult result = ouvre_document(path, messages, opener);
        documentPath = path;
        return result;
    }

    QTemporaryDir dir;
    QString handOver;
    QString documentPath;
    ui::ScriptedMessages messages;
    DocumentOpener opener;
    bool associated = true;
    QStringList opened;
    QStringList chosen;
};

TEST_F(OpenDocumentTest, ADocumentOpensWithoutQuestionAndThePathComesBack) {
    const QString path = handOverFor("contrat.pdf");
    EXPECT_EQ(run(), OpenResult::Opened);
    EXPECT_EQ(opened, QStringList{path});
    EXPECT_EQ(documentPath, QString(path).replace('/', '\\'));  // first line, trimmed
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(OpenDocumentTest, ProgramsAskFirstAndNoOpensNothing) {
    for (const char* name :
         {"prog.exe", "PROG.EXE", "Outil.Exe", "lance.bat", "install.msi", "script.sh"}) {
        messages.clear();
        opened.clear();
        handOverFor(name);
        EXPECT_EQ(run(), OpenResult::Declined) << name;
        EXPECT_EQ(messages.shown, QStringList{kProgramQuestion}) << name;
        EXPECT_EQ(messages.icons.front(), ui::Icon::Exclamation);
        EXPECT_TRUE(opened.isEmpty()) << name;
    }
    messages.clear();
    messages.answer(true);
    handOverFor("prog.exe");
    EXPECT_EQ(run(), OpenResult::Opened);
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(OpenDocumentTest, TheExecutableBitAlsoAsks) {
    const QString path = handOverFor("lisezmoi");
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
    EXPECT_EQ(run(), OpenResult::Declined);
    EXPECT_EQ(messages.questions, 1);
}

TEST_F(OpenDocumentTest, AMissingFileIsSilentAMissingFolderIsExplained) {
    handOverFor("absent.pdf", false);
    EXPECT_EQ(run(), OpenResult::NotOpened);
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_TRUE(opened.isEmpty());

    handOverFor("dossier_absent/contrat.pdf", false);
    EXPECT_EQ(run(), OpenResult::NotOpened);
    EXPECT_EQ(messages.shown, QStringList{kBadPathMessage});
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(OpenDocumentTest, AMissingOrEmptyHandOverFileDoesNothing) {
    EXPECT_EQ(run(), OpenResult::NotOpened);
    writeFile(handOver, "");
    EXPECT_EQ(run(), OpenResult::NotOpened);
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(OpenDocumentTest, NothingAssociatedOffersTheProgramChooser) {
    associated = false;
    const QString path = handOverFor("notes.xyz");
    EXPECT_EQ(run(), OpenResult::ProgramChosen);
    EXPECT_EQ(chosen, QStringList{path});
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST(ExtensionTest, TextAfterTheLastDotOfTheWholePath) {
    const struct {
        const char* path;
        const char* extension;
    } cases[] = {{"C:\\doc\\contrat.pdf", "pdf"},
                 {"C:\\outils\\PROG.EXE", "EXE"},
                 {"C:\\docs.2010\\lisezmoi", "2010\\lisezmoi"},
                 {"C:\\doc\\lisezmoi", "C:\\doc\\lisezmoi"},
                 {"C:\\doc\\fin.", ""}};
    for (const auto& c : cases) EXPECT_EQ(extension_fic(c.path), QString(c.extension)) << c.path;
    EXPECT_FALSE(isProgramFile("C:/docs.2010/lisezmoi"));
}

TEST(ExtensionTest, ProgramFilesAsWindowsWouldRunThem) {
    for (const char* path :
         {"C:/doc/a.exe.", "C:/doc/a.EXE . .", "C:/doc/a.bat ", "C:/doc/a.exe::$DATA",
          "C:/doc/site.url", "C:/doc/x.scf", "C:/doc/aide.CHM", "C:/doc/console.msc",
          "C:/doc/app.application", "C:/doc/r.settingcontent-ms", "C:/doc/s.vbs", "C:/doc/p.ps1",
          "C:/doc/c.cpl", "C:/doc/i.inf"})
        EXPECT_TRUE(isProgramFile(path)) << path;
    for (const char* path : {"C:/doc/contrat.pdf", "C:/doc/notes.txt.", "C:/doc/exe",
                             "C:/doc/scan.jpeg", "C:/doc/tarif.xlsx", "C:/doc/fin."})
        EXPECT_FALSE(isProgramFile(path)) << path;
}

// Companion programs.
class CompanionTest : public ::testing::Test {
protected:
    QString makeProgram(const QString& name, const QByteArray& script = "#!/bin/sh\n") {
        const QString path = dir.filePath(name);
        writeFile(path, script);
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
        return path;
    }
    QTemporaryDir dir;
    ui::ScriptedMessages messages;
};

TEST_F(CompanionTest, FoundWithoutRegardToCaseOrExtension) {
    const QString utilitaire = makeProgram("utilitaire.exe");
    const QString zolmek = makeProgram("zolmek");
    EXPECT_EQ(findCompanion(dir.path(), kUtilitaire), utilitaire);
    EXPECT_EQ(findCompanion(dir.path() + "  ", kZolmek), zolmek);
    EXPECT_EQ(findCompanion(dir.path(), kEtiq), "");
}

TEST_F(CompanionTest, AMissingProgramIsExplainedAndNothingStarts) {
    bool started = false;
    EXPECT_FALSE(startCompanion(dir.path(), kEtiq, messages,
                                [&](const QString&, const QString&) { return started = true; }));
    EXPECT_FALSE(started);
    EXPECT_EQ(messages.shown, QStringList{missingCompanionMessage(dir.path(), kEtiq)});
    EXPECT_TRUE(messages.last().startsWith("Le programme etiq.exe est introuvable"));
}

TEST_F(CompanionTest, StartsDetachedInTheProgramFolder) {
    makeProgram("Utilitaire.EXE", "#!/bin/sh\ntouch lance.txt\n");
    ASSERT_TRUE(startCompanion(dir.path(), kUtilitaire, messages));
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(dir.filePath("lance.txt")) && waited.elapsed() < 5000)
        QThread::msleep(20);
    EXPECT_TRUE(QFile::exists(dir.filePath("lance.txt")));
    EXPECT_TRUE(messages.shown.isEmpty());
}

}  // namespace
}  // namespace borvex::os
