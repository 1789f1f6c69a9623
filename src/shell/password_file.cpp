#include "shell/password_file.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

#include "platform/os/files.h"
#include "platform/os/text_file.h"

namespace borvex::shell {

namespace {

// Beyond this a stored cost is refused: a line altered to hold a huge count would hang the
// log-in.
constexpr int kMaxIterations = 10000000;

QByteArray sha256(const QByteArray& data) {
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256);
}

QString oldDigest(const QString& saltHex, const QString& password) {
    return QString::fromLatin1(
        sha256(QByteArray::fromHex(saltHex.toLatin1()) + password.toUtf8()).toHex());
}

// PBKDF2-HMAC-SHA256 (RFC 8018) of one block: the key is as long as the hash.
QByteArray pbkdf2(const QString& password, const QByteArray& salt, int iterations) {
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password.toUtf8());
    mac.addData(salt + QByteArray("\x00\x00\x00\x01", 4));
    QByteArray u = mac.result();
    QByteArray key = u;
    for (int i = 1; i < iterations; ++i) {
        mac.reset();
        mac.addData(u);
        u = mac.result();
        for (int b = 0; b < key.size(); ++b) key[b] = char(key[b] ^ u[b]);
    }
    return key;
}

// Comparison that takes the same time whatever the first differing byte.
bool sameBytes(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

QByteArray fromHex(const QString& hex) {
    return QByteArray::fromHex(hex.toLatin1());
}

bool matchesSlowDigest(const QString& stored, const QString& entry) {
    const QStringList parts = stored.mid(kHashPrefix.size()).split(QLatin1Char('$'));
    if (parts.size() != 3) return false;
    bool ok = false;
    const int iterations = parts[0].toInt(&ok);
    if (!ok || iterations < 1 || iterations > kMaxIterations) return false;
    const QByteArray key = fromHex(parts[2]);
    return !key.isEmpty() && sameBytes(pbkdf2(entry, fromHex(parts[1]), iterations), key);
}

bool matchesOldDigest(const QString& stored, const QString& entry) {
    const QStringList parts = stored.mid(kOldHashPrefix.size()).split(QLatin1Char('$'));
    if (parts.size() != 2) return false;
    return sameBytes(fromHex(oldDigest(parts[0], entry)), fromHex(parts[1]));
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
    if (stored.startsWith(kHashPrefix)) return matchesSlowDigest(stored, entry);
    if (stored.startsWith(kOldHashPrefix)) return matchesOldDigest(stored, entry);
    // Clear text: digests of equal length are compared, so neither length nor content leaks.
    return sameBytes(sha256(stored.toUtf8()), sha256(entry.toUtf8()));
}

QString hashPassword(const QString& password, int iterations) {
    QByteArray salt(16, Qt::Uninitialized);
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    return kHashPrefix + QString::number(iterations) + QLatin1Char('$') +
           QString::fromLatin1(salt.toHex()) + QLatin1Char('$') +
           QString::fromLatin1(pbkdf2(password, salt, iterations).toHex());
}

bool needsRehash(const QString& stored) {
    if (!stored.startsWith(kHashPrefix)) return true;
    return stored.mid(kHashPrefix.size()).section(QLatin1Char('$'), 0, 0).toInt() < kHashIterations;
}

void upgradeStoredPassword(const QString& programFolder, const QString& entry) {
    const std::optional<QString> line = readPasswordLine(programFolder);
    // A comma or outer blanks are read differently by the log-in and by the password windows:
    // such a line stays as it is, so that each keeps accepting what it accepted.
    if (!line || !needsRehash(*line) || line->contains(QLatin1Char(',')) ||
        *line != line->trimmed() || !passwordMatches(*line, entry))
        return;
    savePassword(programFolder, entry);
}

std::optional<QString> savePassword(const QString& programFolder, const QString& password) {
    const QString stored = hashPassword(password);
    if (!os::writeLines(passwordFilePath(programFolder), {stored})) return std::nullopt;
    return stored;
}

}  // namespace borvex::shell
