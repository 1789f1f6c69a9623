#include "platform/os/file_copy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/os/files.h"
#include "platform/os/text_file.h"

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
    const auto failed = [&] {
        return QStringLiteral("La copie vers %1 a échoué : %2")
            .arg(QDir::toNativeSeparators(destination), out.errorString());
    };
    if (!out.open(QIODevice::WriteOnly)) return failed();
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 16);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
            out.cancelWriting();
            return QStringLiteral("Lecture impossible : %1").arg(QDir::toNativeSeparators(source));
        }
        if (out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            return failed();
        }
    }
    return out.commit() ? QString() : failed();
}

}  // namespace borvex::os
