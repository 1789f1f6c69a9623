#pragma once
// The program: one instance per workstation user and program folder, the shared services,
// the windows of every module, then the main window until it is closed.

#include <QString>
#include <functional>
#include <memory>

#include "shell/app_context.h"

class QApplication;
class QLockFile;

namespace borvex::shell {

// Builds the state and the services, lets `registerWindows` register the modules' windows,
// shows Tmenu and runs the event loop. Returns the exit code (1 when start-up failed).
int runApplication(QApplication& app, const QString& programFolder,
                   const std::function<void(AppContext&)>& registerWindows);

// The lock file of this program folder in the user's runtime folder (not the shared temporary
// folder, where another user could hold the name).
QString singleInstanceLockPath(const QString& programFolder);
// Holds the lock of this program folder for the user; nullptr when another copy holds it.
std::unique_ptr<QLockFile> acquireSingleInstance(const QString& programFolder);

// "Ce programme est déjà lancé", no icon, titled "Applicatif BORVEX".
void tellAlreadyRunning(ui::MessageService& messages);

// The shell's own windows: Tmenu, the password and manager-code windows, the log-in gate.
void registerShellWindows(AppContext& ctx, const QString& programFolder);

inline const QString kAlreadyRunning = QStringLiteral("Ce programme est déjà lancé");
inline const QString kAlreadyRunningTitle = QStringLiteral("Applicatif BORVEX");

}  // namespace borvex::shell
