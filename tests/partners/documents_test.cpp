// The documents folder of a client or a supplier: base folder, listing, hand-over and opening.
#include "partners/documents.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "partners/partners_fixture.h"

namespace borvex::partners {
namespace {

class Documents : public ::testing::Test {
protected:
    void SetUp() override {
        root = dir.path();
        for (const char* f :
             {"Docs/ABC/report.pdf", "Docs/ABC/a.txt", "Docs/ABC/B.doc", "Docs/ABC/.cache",
              "Docs/FAB/catalogue.pdf", "Docs/base.txt", "DocsABC/collé.txt", "Scans/scan1.png"})
            touch(f);
        QDir(root).mkpath("Docs/ABC/sub");
        opener.open = [this](const QString& path) {
            opened << path;
            return true;
        };
    }
    void touch(const QString& relative) {
        const QString path = root + "/" + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    void pathFile(const QByteArray& line) {
        QFile f(program.path() + "/chemin.kb");  // found without regard to case
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(line + "\r\nautre ligne\r\n");
    }

    QTemporaryDir dir;
    QTemporaryDir program;
    QString root;
    ui::ScriptedMessages messages;
    os::DocumentOpener opener;
    QStringList opened;
};

TEST_F(Documents, BaseFolderFromThePathFile) {
    EXPECT_EQ(DocumentsFolder::fromPathFile(program.path()).base(), "");
    pathFile("  " + root.toUtf8() + "/Docs/  ");
    const DocumentsFolder docs = DocumentsFolder::fromPathFile(program.path());
    EXPECT_EQ(docs.base(), root + "/Docs/");
    EXPECT_EQ(docs.labelText(), "Enregistrés sous :  " + root + "/Docs/");
}

TEST_F(Documents, ListsTheNormalFilesOfTheRecordsFolder) {
    const DocumentsFolder docs(root + "/Docs/");
    const DocumentsFolder noSeparator(root + "/Docs");  // the path file's text is a prefix
    const struct {
        const DocumentsFolder* folder;
        const char* sub;
        QStringList files;
    } cases[] = {
        {&docs, "ABC", {"a.txt", "B.doc", "report.pdf"}},  // no hidden file, no folder
        {&docs, "  abc ", {"a.txt", "B.doc", "report.pdf"}},
        {&docs, "", {"base.txt"}},
        {&docs, "NONE", {}},
        {&noSeparator, "ABC", {"collé.txt"}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.folder->list(c.sub), c.files) << c.sub;
}

TEST_F(Documents, PathsAreJoinedAsText) {
    const DocumentsFolder docs(QStringLiteral("D:\\Docs\\"));
    EXPECT_EQ(docs.folderOf(" ABC "), "D:\\Docs\\ABC");
    EXPECT_EQ(docs.documentPath("ABC", "report.pdf"), "D:\\Docs\\ABC\\report.pdf");
    EXPECT_EQ(DocumentsFolder(QStringLiteral("D:\\Docs")).folderOf("ABC"), "D:\\DocsABC");
    EXPECT_EQ(viewQuestion("report.pdf"), "Voulez-vous visualiser report.pdf ? ");
}

// The sub-folder comes from a shared database or is typed: it names one folder of the base
// folder, never a way out of it, and no listed name can open another file.
TEST_F(Documents, TheBaseFolderCannotBeLeft) {
    // Links to a folder elsewhere, where the sub-folder and the prefix lead.
    ASSERT_TRUE(QFile::link(program.path(), root + "/Docs/LIEN"));
    ASSERT_TRUE(QFile::link(program.path(), root + "/DocsLIEN"));
    touch("Docs/ABC/piège\nreport.pdf");
    for (const DocumentsFolder& docs :
         {DocumentsFolder(root + "/Docs/"), DocumentsFolder(root + "/Docs")}) {
        for (const QString& sub :
             {QString("../Scans"), QString(".."), QString("..\\Scans"), QString("ABC/../../Scans"),
              root + "/Scans", "/" + root + "/Scans", QString("C:\\Docs"), QString("C:Scans"),
              QString("ABC/sub"), QString("..."), QString(". ."), QString("A\nB"),
              QString("LIEN")}) {
            EXPECT_EQ(docs.folderOf(sub), std::nullopt) << sub.toStdString();
            EXPECT_TRUE(docs.list(sub).isEmpty()) << sub.toStdString();
            EXPECT_EQ(docs.documentPath(sub, "scan1.png"), std::nullopt) << sub.toStdString();
        }
    }
    const DocumentsFolder docs(root + "/Docs/");
    EXPECT_EQ(docs.list("ABC"), (QStringList{"a.txt", "B.doc", "report.pdf"}));
    for (const char* file : {"../../Scans/scan1.png", "..", "a\nb.pdf", "C:x.pdf"})
        EXPECT_EQ(docs.documentPath("ABC", file), std::nullopt) << file;
    // A path with a line break is never handed over.
    const QString handOver = root + "/atraiter.txt";
    EXPECT_EQ(showDocument(handOver, root + "/Docs/ABC/piège\nreport.pdf", messages, opener),
              os::OpenResult::NotOpened);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(QFile::exists(handOver));
    EXPECT_TRUE(messages.last().startsWith(kDocumentRefused));
}

TEST_F(Documents, PickedFolderBecomesTheBase) {
    DocumentsFolder docs(root + "/Docs/");
    docs.pick(root + "/Scans");
    EXPECT_TRUE(docs.picked());
    EXPECT_EQ(docs.labelText(), "Enregistrés sous :  " + root + "/Scans");
    EXPECT_EQ(docs.list(""), QStringList{"scan1.png"});
    EXPECT_EQ(docs.documentPath("", "scan1.png"), root + "/Scans\\scan1.png");
    // A record's sub-folder is joined to a picked folder with a separator.
    docs.pick(root + "/Docs");
    EXPECT_EQ(docs.folderOf("ABC"), root + "/Docs\\ABC");
    EXPECT_EQ(docs.list("ABC"), (QStringList{"a.txt", "B.doc", "report.pdf"}));
}

TEST_F(Documents, YesWritesTheHandOverFileAndOpensTheDocument) {
    const DocumentsFolder docs(root + "/Docs/");
    const QString handOver = root + "/atraiter.txt";
    const QString path = docs.documentPath("ABC", "report.pdf").value_or(QString());
    EXPECT_EQ(showDocument(handOver, path, messages, opener), os::OpenResult::Opened);
    QFile f(handOver);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), (path + "\r\n").toUtf8());
    EXPECT_EQ(opened, QStringList{root + "/Docs/ABC/report.pdf"});
    EXPECT_TRUE(messages.shown.isEmpty());

    // A hand-over file that cannot be written: said, nothing opened.
    opened.clear();
    const QString nowhere = root + "/missing/folder/atraiter.txt";
    EXPECT_EQ(showDocument(nowhere, path, messages, opener), os::OpenResult::NotOpened);
    EXPECT_EQ(messages.shown, QStringList{kHandOverFailed + nowhere});
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(Documents, ClientAndSupplierListsStayApart) {
    // Each window lists its own record's folder; nothing goes through a shared work table.
    testing::PartnersData data("KB");
    const DocumentsFolder clientDocs(root + "/Docs/");
    const DocumentsFolder supplierDocs(root + "/Docs/");
    const QStringList clientFiles = clientDocs.list("ABC");
    EXPECT_EQ(supplierDocs.list("FAB"), QStringList{"catalogue.pdf"});
    EXPECT_EQ(clientDocs.list("ABC"), clientFiles);
    EXPECT_EQ(data.dossier.openWork("documents.mdb").scalar("SELECT count(*) FROM strdocs").toInt(),
              0);
}

}  // namespace
}  // namespace borvex::partners
