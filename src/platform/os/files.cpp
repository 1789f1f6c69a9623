#include "platform/os/files.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace borvex::os {

QString toFsPath(const QString& path) {
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

QString resolvePath(const QString& path) {
    const QString fs = toFsPath(path);
    if (fs.isEmpty() || QFileInfo::exists(fs)) return fs;

    // Walk down from the first component, replacing each by the entry that matches it.
    QStringList parts = fs.split(QLatin1Char('/'));
    QString current;
    int start = 0;
    if (fs.startsWith(QLatin1Char('/'))) {
        current = QStringLiteral("/");
        start = 1;
    } else if (parts.size() > 1 && parts[0].endsWith(QLatin1Char(':'))) {
        current = parts[0] + QLatin1Char('/');  // a drive
        start = 1;
    }
    for (int i = start; i < parts.size(); ++i) {
        const QString& part = parts[i];
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..")) {
            current += part;
        } else {
            const QDir dir(current.isEmpty() ? QStringLiteral(".") : current);
            QString found = part;
            if (!QFileInfo::exists(dir.filePath(part))) {
                const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden |
                                                          QDir::System | QDir::NoDotAndDotDot);
                for (const QString& e : entries) {
                    if (e.compare(part, Qt::CaseInsensitive) == 0) {
                        found = e;
                        break;
                    }
                }
                if (found == part) return fs;  // nothing matches: the path as written
            }
            current += found;
        }
        if (i + 1 < parts.size()) current += QLatin1Char('/');
    }
    return current;
}

QString findInFolder(const QString& folder, const QString& name) {
    QString f = toFsPath(folder);
    if (!f.isEmpty() && !f.endsWith(QLatin1Char('/'))) f += QLatin1Char('/');
    return resolvePath(f + name);
}

bool fileExists(const QString& path) {
    return QFileInfo(resolvePath(path)).isFile();
}

bool isLink(const QString& path) {
    return QFileInfo(toFsPath(path)).isSymLink();
}

}  // namespace borvex::os
