#include "shell/application.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

#include "platform/os/files.h"
#include "platform/os/settings.h"
#include "platform/print/print_service.h"
#include "platform/ui/french_ui.h"
#include "platform/ui/message_service.h"
#include "platform/ui/window_registry.h"
#include "shell/T_menu.h"
#include "shell/login_gate.h"
#include "shell/password_windows.h"

namespace borvex::shell {

QString singleInstanceLockPath(const QString& programFolder) {
    // In the user's own runtime folder: another user of the machine cannot take or plant the
    // lock (the shared temporary folder let anyone create the name first), workstations sharing
    // one program folder do not block each other, a second copy on the same session is refused.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) {  // no usable runtime folder: the user's data folder, never /tmp
        folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
        if (folder.isEmpty() || !QDir().mkpath(folder)) folder = QDir::homePath();
    }
    const QByteArray key = QCryptographicHash::hash(QDir(programFolder).absolutePath().toUtf8(),
                                                    QCryptographicHash::Sha1);
    return QDir(folder).filePath(
        QStringLiteral("borvex-%1.lock").arg(QString::fromLatin1(key.toHex().left(16))));
}

std::unique_ptr<QLockFile> acquireSingleInstance(const QString& programFolder) {
    const QString path = singleInstanceLockPath(programFolder);
    auto lock = std::make_unique<QLockFile>(path);
    lock->setStaleLockTime(0);  // a lock left by a crashed copy is taken over
    if (!lock->tryLock(100)) return nullptr;
    return lock;
}

void tellAlreadyRunning(ui::MessageService& messages) {
    messages.inform(kAlreadyRunning, ui::Icon::None, kAlreadyRunningTitle);
}

void registerShellWindows(AppContext& ctx, const QString& programFolder) {
    ctx.windows.registerWindow(QStringLiteral("Tmenu"),
                               [&ctx, programFolder] { return new Tmenu(ctx, programFolder); });
    ctx.windows.registerWindow(QStringLiteral("Tcsecret"), [&ctx] { return new Tcsecret(ctx); });
    registerPasswordWindows(ctx);
}

int runApplication(QApplication& app, const QString& programFolder,
                   const std::function<void(AppContext&)>& registerWindows) {
    ui::useFrenchInterface();  // Qt's own buttons and dialogs too, from the first box on
    // Refused here, before any window holds work, rather than later from a window.
    const std::unique_ptr<QLockFile> lock = acquireSingleInstance(programFolder);
    if (!lock) {
        ui::DialogMessageService refusal;
        tellAlreadyRunning(refusal);
        return 1;
    }

    AppState state;
    ui::DialogMessageService messages;
    ui::WindowRegistry windows;
    os::Settings settings(programFolder);
    print::PrintService print(settings.pdfFolder());
    // Without any installed printer the job goes to a PDF file: say where.
    print.setPdfNotice([&messages](const QString& path) {
        messages.inform(print::PrintService::pdfNoticeText(path));
    });
    // Printing to a file proposes the work folder, known once the program has started.
    print.setWorkFolder([&state] { return os::toFsPath(state.rep_tri); });
    AppContext ctx{state, messages, windows, settings, print};

    registerShellWindows(ctx, programFolder);
    if (registerWindows) registerWindows(ctx);

    auto* menu = static_cast<Tmenu*>(windows.load(QStringLiteral("Tmenu")));
    if (!menu->start()) {
        windows.unloadAll();
        return 1;
    }
    menu->show();
    menu->refreshMenus();
    const int code = app.exec();
    windows.unloadAll();
    return code;
}

}  // namespace borvex::shell
