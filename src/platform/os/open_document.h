#pragma once
// Opening a document with the program the desktop associates with its kind of file, the way
// the file explorer would. The caller writes the document's path as the first line of a
// hand-over file (its place is a setting) and passes that file's path.

#include <QString>
#include <functional>

#include "platform/ui/message_service.h"

namespace borvex::os {

// Text after the last "." of the whole path; the whole path without "."; "" when it ends with
// ".". ("C:\docs.2010\lisezmoi" gives "2010\lisezmoi".)
QString extension_fic(const QString& path);

// A file that starts a program when opened: an extension of programs in any case ("exe",
// "EXE", "bat", "msi", "url", "sh", ...), tested once the trailing dots and blanks Windows
// ignores are dropped ("a.exe." is a program), or, for an existing file, the executable bit.
bool isProgramFile(const QString& fsPath);

// How documents reach the desktop; tests replace it.
struct DocumentOpener {
    // Opens the file with its associated program; false when nothing could open it.
    std::function<bool(const QString& fsPath)> open;
    // Lets the user choose a program for a file without association; false when none started.
    std::function<bool(const QString& fsPath)> chooseProgram;
};

// QDesktopServices for opening; the system's "Open with" dialog on Windows, elsewhere a file
// dialog to pick the program, which then gets the document as its argument.
DocumentOpener desktopOpener();

enum class OpenResult {
    Opened,         // the associated program was asked to open it
    ProgramChosen,  // nothing associated: the program chooser started a program
    Declined,       // the user answered No to the program question, or chose no program
    NotOpened,      // missing hand-over file or document, or a refusal already explained
};

inline const QString kProgramQuestion =
    QStringLiteral("ATTENTION, êtes-vous sûr de vouloir lancer ce programme exécutable ?");
inline const QString kBadPathMessage =
    QStringLiteral("Le chemin du fichier à ouvrir est incorrect.");
inline const QString kAccessDeniedMessage = QStringLiteral("Accès au fichier refusé.");

// `path` holds on entry the hand-over file's path and on return the document path read from
// its first line (trimmed). A missing hand-over file or document shows nothing.
OpenResult ouvre_document(QString& path, ui::MessageService& messages,
                          const DocumentOpener& opener = desktopOpener());

}  // namespace borvex::os
