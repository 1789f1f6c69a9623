#include "platform/os/path_file.h"

#include <QFile>

#include "platform/text/cp1252.h"

namespace borvex::os {

std::optional<QString> readFirstLine(const QString& path) {
    QFile file(resolvePath(path));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    // A path file is one short line; the first 64 KiB hold it whatever follows.
    QByteArray bytes = file.read(64 * 1024);
    if (bytes.isEmpty() && file.error() != QFileDevice::NoError) return std::nullopt;
    const int cr = bytes.indexOf('\r');
    const int lf = bytes.indexOf('\n');
    int end = bytes.size();
    if (cr >= 0) end = cr;
    if (lf >= 0 && lf < end) end = lf;
    return text::fromCp1252(bytes.left(end)).trimmed();
}

std::optional<QString> readPathFile(const QString& folder, const QString& name) {
    return readFirstLine(findInFolder(folder, name));
}

}  // namespace borvex::os
