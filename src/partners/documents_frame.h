#pragma once
// The documents folder of the client and supplier windows (installation KB): the frame
// Frame24 with the record's sub-folder box txtchemin, the base folder label lblchemin, the
// folder button cmddossier and the document list DBGrid10; and the folder picker Frame11
// (Drive1, Dir1, File1, cmdvalide_dossier) laid over it on demand. The window places both
// frames in the same place of its layout and calls clear() and display() from its own
// clearing and display of a record.

#include <QObject>

#include "partners/documents.h"
#include "shell/app_context.h"

class QComboBox;
class QFileSystemModel;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
class QTreeView;

namespace borvex::partners {

class DocumentsFrames : public QObject {
    Q_OBJECT
public:
    // Reads the base folder from CHEMIN.KB of the program folder.
    DocumentsFrames(shell::AppContext& ctx, QWidget* window, const QString& caption);

    QGroupBox* frame() const { return Frame24; }
    QGroupBox* picker() const { return Frame11; }
    QLineEdit* subFolderBox() const { return txtchemin; }
    const DocumentsFolder& folder() const { return folder_; }
    QStringList listed() const;  // the names DBGrid10 shows

    // Emptying the list (a record cleared): txtchemin and the list empty.
    void clear();
    // List rebuild (a record shown): txtchemin takes the record's sub-folder, the list the files
    // of the sub-folder as the box shows it; openDocument opens from that same folder.
    void display(const QString& subFolder);

    // DBGrid10_DblClick: "Voulez-vous visualiser <file> ? ", then the document is handed over
    // to the program of its kind.
    void openDocument(int row);
    // cmddossier_Click: the folder picker, on the current folder of the process.
    void choose();
    // A folder opened in Dir1 (or the root of the drive chosen in Drive1): File1 lists its files.
    void openFolder(const QString& path);
    QString openedFolder() const { return opened_; }
    // cmdvalide_dossier_Click: the opened folder becomes the base folder until the window
    // closes; txtchemin is emptied and the base folder's own files are listed.
    void validateFolder();

    void setOpener(os::DocumentOpener opener) { opener_ = std::move(opener); }

private:
    void fill(const QStringList& names);

    shell::AppContext& ctx_;
    DocumentsFolder folder_;
    os::DocumentOpener opener_ = os::desktopOpener();
    QString opened_;
    QString shown_;  // the sub-folder whose files DBGrid10 lists

    QGroupBox* Frame24 = nullptr;
    QLineEdit* txtchemin = nullptr;
    QLabel* lblchemin = nullptr;
    QPushButton* cmddossier = nullptr;
    QTableWidget* DBGrid10 = nullptr;
    QGroupBox* Frame11 = nullptr;
    QComboBox* Drive1 = nullptr;
    QTreeView* Dir1 = nullptr;
    QFileSystemModel* folders_ = nullptr;
    QListWidget* File1 = nullptr;
    QPushButton* cmdvalide_dossier = nullptr;
};

}  // namespace borvex::partners
