/*
 * Chooses the question asked before an export file is copied and performs the copy. The
 * destination is the folder read from CHEMIN.KF for Kor and the settings' removable drive for the
 * other packages. Failures come back as message text; an empty question means no copy.
 */
#include "accounting/export_copy.h"

#include <QDir>

#include "platform/os/file_copy.h"
#include "platform/os/files.h"
#include "platform/os/path_file.h"
#include "platform/os/settings.h"

namespace borvex::accounting {

QString copyQuestion(Package package) {
    switch (package) {
        case Package::Ciel:
            // Ciel gets an empty question, which the caller takes to mean no copy.
            return {};
        case Package::Kor:
            return QStringLiteral("Voulez-vous exporté le fichier généré ? ");
        default:
            return QStringLiteral("Voulez-vous recopier le fichier généré sur une disquette ? ");
    }
}

QString copyExport(Package package, const QString& workFolder, const os::Settings& settings) {
    const QString name = packageFile(package).fileName;
    QString folder;
    if (package == Package::Kor) {
        const auto line = os::readPathFile(settings.programFolder(), QStringLiteral("CHEMIN.KF"));
        // A missing or empty CHEMIN.KF is reported with the program folder in native separators.
        if (!line || line->isEmpty())
            return QStringLiteral("Fichier CHEMIN.KF introuvable ou vide dans %1")
                .arg(QDir::toNativeSeparators(settings.programFolder()));
        folder = *line;
    } else {
        folder = settings.removableDrive();
    }
    // The folder is a prefix as written ("E:\" or "C:\COMPTA\").
    const QString error = os::copyFileWhole(QDir(workFolder).filePath(name),
                                            os::resolvePath(os::toFsPath(folder + name)));
    // An empty error text means the copy worked, so the caller shows kCopyDone.
    return error.isEmpty() ? kCopyDone : error;
}

}  // namespace borvex::accounting
