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

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace borvex::os {

namespace {

// Files that run code (or hand the desktop a command) when opened, on Windows and elsewhere.
// clang-format off
const QStringList kProgramExtensions = {
    "exe", "com", "bat", "cmd", "msi", "msp", "mst", "scr", "pif", "cpl", "hta", "vb", "vbs",
    "vbe", "js", "jse", "ws", "wsf", "wsh", "wsc", "sct", "ps1", "psm1", "psd1", "ps1xml", "ps2",
    "ps2xml", "psc1", "psc2", "msh", "msh1", "msh2", "mshxml", "msh1xml", "msh2xml", "jar",
    "jnlp", "lnk", "url", "scf", "shb", "shs", "reg", "inf", "ins", "isp", "chm", "hlp", "msc",
    "dll", "ocx", "sys", "drv", "gadget", "application", "appref-ms", "appx", "msix",
    "appxbundle", "msixbundle", "diagcab", "xbap", "xll", "library-ms", "search-ms",
    "searchconnector-ms", "settingcontent-ms", "sh", "bash", "csh", "ksh", "run",
    "appimage", "desktop", "command", "py", "pyw", "pl", "rb", "php"};
// clang-format on

// Windows drops trailing dots and blanks from a name and opens "a.exe::$DATA" as "a.exe":
// the extension tested is the one the system will see.
QString asTheSystemSeesIt(QString path) {
    static const QString stream = QStringLiteral("::$DATA");
    for (;;) {
        if (path.endsWith(stream, Qt::CaseInsensitive))
            path.chop(stream.size());
        else if (path.endsWith(QLatin1Char('.')) || path.endsWith(QLatin1Char(' ')) ||
                 path.endsWith(QLatin1Char('\t')))
            path.chop(1);
        else
            return path;
    }
}

#ifdef Q_OS_WIN
// A system program by its full path: a program of the same name in the current folder or the
// search path is never started in its place.
QString systemProgram(const QString& name) {
    wchar_t folder[MAX_PATH];
    const UINT n = GetSystemDirectoryW(folder, MAX_PATH);
    const QString dir = n > 0 && n < MAX_PATH ? QString::fromWCharArray(folder, int(n))
                                              : QStringLiteral("C:\\Windows\\System32");
    return dir + QLatin1Char('\\') + name;
}
#endif

bool chooseProgramDialog(const QString& fsPath) {
#ifdef Q_OS_WIN
    return QProcess::startDetached(
        systemProgram(QStringLiteral("rundll32.exe")),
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
    if (kProgramExtensions.contains(extension_fic(asTheSystemSeesIt(fsPath)), Qt::CaseInsensitive))
        return true;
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
