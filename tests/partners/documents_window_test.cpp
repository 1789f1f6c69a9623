// The documents folder of installation KB in the client and supplier windows: each record's
// files listed, a document opened through the hand-over file by a scripted opener, another base
// folder picked, and each window keeping its own list.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTableWidget>

#include "partners/T_fouges.h"
#include "partners/partners_fixture.h"
#include "partners/t_cltges.h"
#include "platform/os/text_file.h"

namespace borvex::partners {
namespace {

using testing::child;
using testing::click;
using testing::shown;
using testing::textOf;
using testing::type;

// Fixture for the client and supplier windows: the base folder's files and the path file are
// created under the dossier root, one client and one supplier name their sub-folders, and a
// scripted opener stands in for the system.
class DocumentsWindow : public ::testing::Test {
protected:
    // Everything here must be in place before a test opens a window, because a window reads the
    // path file and the record's sub-folder when it opens.
    void SetUp() override {
        root = t.dossier.root();
        for (const char* f :
             {"Docs/ABC/report.pdf", "Docs/ABC/a.txt", "Docs/FAB/catalogue.pdf", "Scans/scan1.png"})
            touch(f);
        // Written as CHEMIN.KB in upper case, with a CR LF ending and the trailing slash kept, so
        // the label is expected to show root + "/Docs/" exactly as written.
        QFile path(t.dossier.programFolder() + "/CHEMIN.KB");
        ASSERT_TRUE(path.open(QIODevice::WriteOnly));
        path.write((root + "/Docs/\r\n").toUtf8());
        path.close();
        // ABC and FAB match the folders touched above, so the client and supplier windows each
        // have different files to list.
        t.client("000001", "CLINIQUE", {{"clt_chemin", "ABC"}, {"clt_cpt", "000001"}});
        t.supplier("000001", "FABRICANT", {{"fou_chemin", "FAB"}, {"fou_rglt", "01"}});
        // Records each path asked for and reports success, so a test can check what would have
        // been opened without launching any program.
        opener.open = [this](const QString& path) {
            opened << path;
            return true;
        };
    }
    // Writes no content: listing only needs the files to exist, and an empty file still counts as
    // a normal file.
    void touch(const QString& relative) {
        const QString path = root + "/" + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Reads the names held by the window's documents panel rather than the grid text; the cast
    // requires the window to be a PartnerWindow.
    static QStringList listed(QWidget* w) {
        return static_cast<PartnerWindow*>(w)->documents()->listed();
    }
    // The assertion requires exactly one matching row, so a missing or duplicated name fails here
    // instead of opening another file; the double-click is emitted on column 0, then settle runs
    // before the caller checks the question and the opener.
    static void doubleClick(QWidget* w, const QString& file) {
        auto* grid = child<QTableWidget>(w, "DBGrid10");
        const QList<QTableWidgetItem*> items = grid->findItems(file, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << file.toStdString();
        emit grid->cellDoubleClicked(items.first()->row(), 0);
        testing::settle();
    }

    testing::PartnersWindows t{"KB"};
    QString root;
    os::DocumentOpener opener;
    QStringList opened;
};

TEST_F(DocumentsWindow, ListsOpensAndKeepsEachWindowsOwnFiles) {
    QPointer<t_cltges> clients = t.open<t_cltges>("t_cltges");
    ASSERT_TRUE(clients);
    clients->setDocumentOpener(opener);
    // Frame11 is the folder picker, which stays hidden until cmddossier is clicked.
    EXPECT_TRUE(shown(clients, "Frame24") && !shown(clients, "Frame11"));
    EXPECT_EQ(child<QWidget>(clients, "Frame24")->property("title").toString(),
              "Documents du Client");
    EXPECT_EQ(textOf(clients, "lblchemin"), "Enregistrés sous :  " + root + "/Docs/");
    EXPECT_EQ(textOf(clients, "txtchemin"), "ABC");
    EXPECT_EQ(listed(clients), (QStringList{"a.txt", "report.pdf"}));

    // Answering no asks the question but opens nothing; the second double-click answers yes.
    t.messages.answer(false);
    doubleClick(clients, "report.pdf");
    EXPECT_EQ(t.messages.last(), "Voulez-vous visualiser report.pdf ? ");
    EXPECT_TRUE(opened.isEmpty());
    t.messages.answer(true);
    doubleClick(clients, "report.pdf");
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(QFileInfo(opened.first()).canonicalFilePath(),
              QFileInfo(root + "/Docs/ABC/report.pdf").canonicalFilePath());
    // The hand-over file holds the path joined as text, with a backslash before the file name,
    // while the opener's path is compared by canonical path because its spelling may differ.
    EXPECT_EQ(
        os::readLines(t.settings.handOverFile(t.state.rep_tri)).value_or(QStringList()).value(0),
        root + "/Docs/ABC\\report.pdf");

    // The supplier window lists its supplier's files; the client window keeps its own.
    QPointer<T_fouges> suppliers = t.open<T_fouges>("T_fouges");
    // Opening the supplier window must leave the client window's list as it was, which is checked
    // just below.
    ASSERT_TRUE(suppliers);
    EXPECT_EQ(child<QWidget>(suppliers, "Frame24")->property("title").toString(),
              "Documents du Fournisseur");
    EXPECT_EQ(listed(suppliers), QStringList{"catalogue.pdf"});
    EXPECT_EQ(listed(clients), (QStringList{"a.txt", "report.pdf"}));

    // Clearing for a new record empties the list; the sub-folder typed is stored.
    testing::showWindow(clients);
    click(clients, "CmdAjout");
    EXPECT_EQ(textOf(clients, "txtchemin"), "");
    EXPECT_TRUE(listed(clients).isEmpty());
    // The record is saved under the next code, 000002, with the typed sub-folder as clt_chemin.
    type(clients, "Txtnom", "NOUVELLE");
    type(clients, "txtchemin", "NOUV");
    click(clients, "cmdvalide");
    EXPECT_EQ(t.value("SELECT clt_chemin FROM strclient WHERE clt_cod = '000002'").toString(),
              "NOUV");
}

// The folder listed is the one the box shows, and the file picked opens from that folder, even
// when the stored value is longer than the box or another name is typed since.
TEST_F(DocumentsWindow, TheFileOpenedIsTheFileListed) {
    // ACMEXXXXXXXXXXX is 15 characters; both stored values below start with it and show only it in
    // the box.
    for (const char* f : {"Docs/ACMEXXXXXXXXXXX/report.pdf", "Docs/ACMEXXXXXXXXXXX/autre.txt",
                          "Docs/ACMEXXXXXXXXXXX/sub/report.pdf",
                          "Docs/ACMEXXXXXXXXXXX/sub/seul.pdf", "Docs/ACMEXXXXXXXXXXXY/long.pdf"})
        touch(f);
    // If the window listed the stored value instead of the shown text, "/sub" would give seul.pdf
    // and "Y" would give long.pdf, not autre.txt and report.pdf.
    const struct { const char* stored; } cases[] = {{"ACMEXXXXXXXXXXX/sub"}, {"ACMEXXXXXXXXXXXY"}};
    for (const auto& c : cases) {
        t.db.exec("UPDATE strclient SET clt_chemin = ?", {QString(c.stored)});
        QPointer<t_cltges> clients = t.open<t_cltges>("t_cltges");
        ASSERT_TRUE(clients);
        clients->setDocumentOpener(opener);
        EXPECT_EQ(textOf(clients, "txtchemin"), "ACMEXXXXXXXXXXX") << c.stored;
        EXPECT_EQ(listed(clients), (QStringList{"autre.txt", "report.pdf"})) << c.stored;
        // The double-click must still open from ACMEXXXXXXXXXXX, the folder that was listed, not
        // from FAB.
        type(clients, "txtchemin", "FAB");  // typed, not shown yet
        t.messages.answer(true);
        opened.clear();
        doubleClick(clients, "report.pdf");
        ASSERT_EQ(opened.size(), 1) << c.stored;
        EXPECT_EQ(QFileInfo(opened.first()).canonicalFilePath(),
                  QFileInfo(root + "/Docs/ACMEXXXXXXXXXXX/report.pdf").canonicalFilePath())
            << c.stored;
        // Closes the window so the next case opens a fresh one that reads the updated stored
        // value.
        t.windows.unloadAll();
        testing::settle();
    }
}

// A stored sub-folder leading out of the base folder lists nothing.
TEST_F(DocumentsWindow, ASubFolderOutsideTheBaseListsNothing) {
    // One relative path climbing out, one absolute path: both lead outside Docs and must list
    // nothing.
    for (const QString& stored : {QString("../Scans"), root + "/Scans"}) {
        t.db.exec("UPDATE strclient SET clt_chemin = ?", {stored});
        QPointer<t_cltges> clients = t.open<t_cltges>("t_cltges");
        ASSERT_TRUE(clients);
        EXPECT_TRUE(listed(clients).isEmpty()) << stored.toStdString();
        t.windows.unloadAll();
        testing::settle();
    }
}

TEST_F(DocumentsWindow, AnotherBaseFolderUntilTheWindowCloses) {
    QPointer<t_cltges> clients = t.open<t_cltges>("t_cltges");
    ASSERT_TRUE(clients);
    clients->setDocumentOpener(opener);
    click(clients, "cmddossier");
    EXPECT_TRUE(shown(clients, "Frame11"));
    // Picking a folder alone does not change the list; cmdvalide_dossier applies it.
    clients->documents()->openFolder(root + "/Scans");
    EXPECT_EQ(listed(clients), (QStringList{"a.txt", "report.pdf"}));  // not before validation
    click(clients, "cmdvalide_dossier");
    EXPECT_FALSE(shown(clients, "Frame11"));
    // After picking, the label shows native separators, whereas the path file's text is shown as
    // written.
    const QString scans = QDir::toNativeSeparators(root + "/Scans");
    EXPECT_EQ(textOf(clients, "lblchemin"), "Enregistrés sous :  " + scans);
    // The sub-folder box is cleared, so the list is the picked folder itself.
    EXPECT_EQ(textOf(clients, "txtchemin"), "");
    EXPECT_EQ(listed(clients), QStringList{"scan1.png"});
    t.messages.answer(true);
    doubleClick(clients, "scan1.png");
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(QFileInfo(opened.first()).fileName(), "scan1.png");
    click(clients, "cmdLast");  // a record's sub-folder under the picked folder: none there
    EXPECT_EQ(textOf(clients, "txtchemin"), "ABC");
    EXPECT_TRUE(listed(clients).isEmpty());

    // The picked folder lasts only as long as this window; a new window goes back to the path
    // file's folder.
    click(clients, "Cmdquitte");
    testing::settle();
    clients = t.open<t_cltges>("t_cltges");  // the path file again
    EXPECT_EQ(textOf(clients, "lblchemin"), "Enregistrés sous :  " + root + "/Docs/");
}

}  // namespace
}  // namespace borvex::partners
