#include "platform/os/file_copy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>

#include "platform/os/files.h"
#include "platform/os/text_file.h"
#include "platform/os/write_failure.h"

namespace borvex::os {

QString copyFileWhole(const QString& source, const QString& destination) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return QStringLiteral("Fichier introuvable : %1").arg(QDir::toNativeSeparators(source));
    const QFileInfo target(destination);
    if (!target.absoluteDir().exists())
        return QStringLiteral("Dossier introuvable : %1")
            .arg(QDir::toNativeSeparators(target.absolutePath()));
    if (isLink(destination)) return kLinkRefused + QDir::toNativeSeparators(destination);
    QSaveFile out(destination);
    // Called at once after the failing call, while the system's error number is its own; the
    // temporary copy is dropped, the destination stays as it was.
    const auto failed = [&] {
        const int systemError = errno;
        const QString cause = fileFailureCause(destination, out.error(), systemError);
        out.cancelWriting();
        return QStringLiteral("La copie vers %1 a échoué : %2")
            .arg(QDir::toNativeSeparators(destination), cause);
    };
    if (!out.open(QIODevice::WriteOnly)) return failed();
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 16);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
            out.cancelWriting();
            return QStringLiteral("Lecture impossible : %1").arg(QDir::toNativeSeparators(source));
        }
        if (out.write(chunk) != chunk.size()) return failed();
    }
    // The last bytes wait in Qt's buffer: their failure is seen here, not by commit().
    if (!out.flush() || out.error() != QFileDevice::NoError) return failed();
    return out.commit() ? QString() : failed();
}

}  // namespace borvex::os
