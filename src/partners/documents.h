#pragma once
// The folder of documents of a client or a supplier (installation KB): the base folder read
// from the path file CHEMIN.KB or picked in the folder picker (Frame11), the record's
// sub-folder (txtchemin, from clt_chemin or fou_chemin), the list of the folder's files for the
// grid DBGrid10 ("Nom du document") and the opening of one of them through the hand-over file.
//
// Each window keeps its own DocumentsFolder and its own list: nothing is shared between the
// client and the supplier window or between workstations (no work table).
//
//   DocumentsFolder docs = DocumentsFolder::fromPathFile(state.rep_prg);   // load
//   label->setText(docs.labelText());                                     // lblchemin
//   grid->setRows(docs.list(txtchemin));                                  // each display
//   if (messages.ask(viewQuestion(file)))                                 // DBGrid10_DblClick
//       showDocument(settings.handOverFile(state.rep_tri),
//                    *docs.documentPath(shownSubFolder, file), messages);

#include <QString>
#include <QStringList>
#include <optional>

#include "platform/os/open_document.h"
#include "platform/ui/message_service.h"

namespace borvex::partners {

inline const QString kDocumentsPathFile = QStringLiteral("CHEMIN.KB");
inline const QString kSavedUnder = QStringLiteral("Enregistrés sous :  ");
inline const QString kDocumentsColumn = QStringLiteral("Nom du document");

class DocumentsFolder {
public:
    DocumentsFolder() = default;
    explicit DocumentsFolder(QString base) : base_(std::move(base)) {}

    // The first line of CHEMIN.KB in the program folder, trimmed; "" without that file (sub-
    // folders are then relative to the current folder of the process). The text is a prefix:
    // it must end with "\" ("D:\Docs" and "ABC" list "D:\DocsABC").
    static DocumentsFolder fromPathFile(const QString& programFolder);

    const QString& base() const { return base_; }
    // lblchemin: "Enregistrés sous :  " and the trimmed base folder.
    QString labelText() const;

    // cmdvalide_dossier_Click: the folder opened in the folder picker (as the folder view
    // gives it, without a final separator except at a root) becomes the base folder until the
    // window closes. A sub-folder name is then joined to it with a separator.
    void pick(const QString& folder);
    bool picked() const { return picked_; }

    // The listed folder: the base folder followed by the trimmed sub-folder name. nullopt when
    // the sub-folder is no plain name (isPlainName) or, existing, leads out of the base folder
    // (a link): the sub-folder comes from a shared database or is typed.
    std::optional<QString> folderOf(const QString& subFolder) const;
    // Names of the folder's normal files (hidden and system files and folders left out, names
    // with a line break too), trimmed, sorted by name without regard to case; empty for a
    // folder that does not exist or is refused.
    QStringList list(const QString& subFolder) const;
    // The path of a listed file: the listed folder, "\" and the file name; nullopt when the
    // folder is refused or the file name is no plain name.
    std::optional<QString> documentPath(const QString& subFolder, const QString& fileName) const;

private:
    // The folder every listed folder stays in: the base folder, or the folder in which the
    // path file's prefix is completed.
    QString root() const;

    QString base_;
    bool picked_ = false;
};

// A name of one folder or file: not empty, no separator, drive, line break, nor only dots and
// blanks ("..", "."). Sub-folders of records and documents must be such names.
bool isPlainName(const QString& name);

// Names of the normal files of a folder (a path written the Windows way, found without regard
// to case), sorted as the documents grid shows them.
QStringList listDocuments(const QString& folder);

// "Voulez-vous visualiser report.pdf ? ", asked with Oui/Non and the question icon.
QString viewQuestion(const QString& fileName);

inline const QString kDocumentRefused = QStringLiteral("Ce document ne peut pas être ouvert : ");
inline const QString kHandOverFailed =
    QStringLiteral("Impossible d'écrire le fichier de transmission du document : ");

// Yes to the question: writes the document's path as the single line of the hand-over file
// (settings: places/handOverFile) and opens it with ouvre_document. A hand-over file that cannot
// be written shows kHandOverFailed and the file's path, and opens nothing; a path with a line
// break shows kDocumentRefused and opens nothing.
os::OpenResult showDocument(const QString& handOverFile, const QString& documentPath,
                            ui::MessageService& messages,
                            const os::DocumentOpener& opener = os::desktopOpener());

}  // namespace borvex::partners
