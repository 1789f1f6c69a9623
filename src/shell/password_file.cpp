#include "shell/password_file.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include "platform/os/files.h"
#include "platform/os/text_file.h"

namespace borvex::shell {

namespace {

QString digest(const QString& saltHex, const QString& password) {
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(QByteArray::fromHex(saltHex.toLatin1()));
    h.addData(password.toUtf8());
    return QString::fromLatin1(h.result().toHex());
}

// Comparison that takes the same time whatever the first differing character.
bool sameText(const QString& a, const QString& b) {
    if (a.size() != b.size()) return false;
    int diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i) diff |= a[i].unicode() ^ b[i].unicode();
    return diff == 0;
}

}  // namespace

QString passwordFilePath(const QString& programFolder) {
    return os::findInFolder(programFolder.trimmed(), kPasswordFileName);
}

bool passwordFileExists(const QString& programFolder) {
    return os::fileExists(passwordFilePath(programFolder));
}

// Line 1 as written: the legacy password keeps its blanks.
std::optional<QString> readPasswordLine(const QString& programFolder) {
    if (!passwordFileExists(programFolder)) return std::nullopt;
    const std::optional<QStringList> lines = os::readLines(passwordFilePath(programFolder));
    if (!lines || lines->isEmpty()) return std::nullopt;
    return lines->first();
}

QString passwordBeforeComma(const QString& line) {
    const qsizetype comma = line.indexOf(QLatin1Char(','));
    return comma < 0 ? line : line.left(comma);
}

bool passwordMatches(const QString& stored, const QString& entry) {
    if (stored.startsWith(kHashPrefix)) {
        const QStringList parts = stored.mid(kHashPrefix.size()).split(QLatin1Char('$'));
        if (parts.size() != 2) return false;
        return sameText(digest(parts[0], entry), parts[1].toLower());
    }
    return stored == entry;
}

QString hashPassword(const QString& password) {
    QByteArray salt(16, Qt::Uninitialized);
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    const QString saltHex = QString::fromLatin1(salt.toHex());
    return kHashPrefix + saltHex + QLatin1Char('$') + digest(saltHex, password);
}

std::optional<QString> savePassword(const QString& programFolder, const QString& password) {
    const QString stored = hashPassword(password);
    if (!os::writeLines(passwordFilePath(programFolder), {stored})) return std::nullopt;
    return stored;
}

}  // namespace borvex::shell
