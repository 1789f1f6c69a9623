#include "platform/os/companions.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include "platform/os/files.h"

namespace borvex::os {

QString findCompanion(const QString& programFolder, const QString& name) {
    const QDir folder(resolvePath(programFolder.trimmed()));
    if (!folder.exists()) return {};
    const QFileInfoList files = folder.entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
    // The name as written, in any case, first; then the same name without its extension.
    for (const QFileInfo& file : files) {
        if (file.fileName().compare(name, Qt::CaseInsensitive) == 0) return file.absoluteFilePath();
    }
    const QString base = QFileInfo(name).completeBaseName();
    for (const QFileInfo& file : files) {
        if (file.fileName().compare(base, Qt::CaseInsensitive) == 0) return file.absoluteFilePath();
    }
    return {};
}

QString missingCompanionMessage(const QString& programFolder, const QString& name) {
    return QStringLiteral("Le programme ") + name +
           QStringLiteral(" est introuvable dans le dossier du programme ") +
           programFolder.trimmed() + QStringLiteral(".");
}

ProgramStarter detachedStarter() {
    return [](const QString& program, const QString& folder) {
        return QProcess::startDetached(program, {}, folder);
    };
}

bool startCompanion(const QString& programFolder, const QString& name, ui::MessageService& messages,
                    const ProgramStarter& starter) {
    const QString program = findCompanion(programFolder, name);
    if (program.isEmpty()) {
        messages.inform(missingCompanionMessage(programFolder, name), ui::Icon::Exclamation);
        return false;
    }
    if (!starter(program, QFileInfo(program).absolutePath())) {
        messages.inform(
            QStringLiteral("Le programme ") + name + QStringLiteral(" n'a pas pu être lancé."),
            ui::Icon::Exclamation);
        return false;
    }
    return true;
}

}  // namespace borvex::os
