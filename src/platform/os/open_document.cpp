#include "platform/os/open_document.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include "platform/os/files.h"
#include "platform/os/path_file.h"
#include "platform/ui/busy_cursor.h"

namespace borvex::os {

namespace {

// Files that run code when the desktop opens them, on Windows and elsewhere.
const QStringList kProgramExtensions = {"exe", "com", "bat",      "cmd",    "msi", "msp", "scr",
                                        "pif", "cpl", "hta",      "vbs",    "vbe", "js",  "jse",
                                        "wsf", "wsh", "ps1",      "psm1",   "jar", "lnk", "reg",
                                        "sh",  "run", "appimage", "desktop"};

bool chooseProgramDialog(const QString& fsPath) {
#ifdef Q_OS_WIN
    return QProcess::startDetached(
        QStringLiteral("rundll32.exe"),
        {QStringLiteral("shell32.dll,OpenAs_RunDLL ") + QDir::toNativeSeparators(fsPath)});
#else
    const QString program = QFileDialog::getOpenFileName(nullptr, QStringLiteral("Ouvrir avec"),
                                                         QStringLiteral("/usr/bin"));
    if (program.isEmpty()) return false;
    return QProcess::startDetached(program, {fsPath});
#endif
}

}  // namespace

QString extension_fic(const QString& path) {
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? path : path.mid(dot + 1);
}

bool isProgramFile(const QString& fsPath) {
    if (kProgramExtensions.contains(extension_fic(fsPath), Qt::CaseInsensitive)) return true;
    const QFileInfo info(fsPath);
    return info.isFile() && info.isExecutable();
}

DocumentOpener desktopOpener() {
    return {[](const QString& fsPath) {
                return QDesktopServices::openUrl(QUrl::fromLocalFile(fsPath));
            },
            chooseProgramDialog};
}

OpenResult ouvre_document(QString& path, ui::MessageService& messages,
                          const DocumentOpener& opener) {
    const std::optional<QString> line = readFirstLine(path);
    if (!line) return OpenResult::NotOpened;  // no hand-over file: nothing happens
    path = *line;
    if (path.isEmpty()) return OpenResult::NotOpened;
    const QString fsPath = resolvePath(path);

    if (isProgramFile(fsPath) && !messages.ask(kProgramQuestion, ui::Icon::Exclamation)) {
        return OpenResult::Declined;
    }

    // The refusals whose cause can be told before asking the desktop.
    const QFileInfo info(fsPath);
    if (!info.exists()) {
        if (!info.absoluteDir().exists()) messages.inform(kBadPathMessage, ui::Icon::Exclamation);
        return OpenResult::NotOpened;  // a missing file alone shows nothing
    }
    if (!info.isReadable()) {
        messages.inform(kAccessDeniedMessage, ui::Icon::Exclamation);
        return OpenResult::NotOpened;
    }

    ui::restoreNormalCursor();
    if (opener.open && opener.open(fsPath)) return OpenResult::Opened;
    // Nothing could open it: the user chooses the program.
    if (opener.chooseProgram && opener.chooseProgram(fsPath)) return OpenResult::ProgramChosen;
    return OpenResult::Declined;
}

}  // namespace borvex::os
