/*
 * Stamps a file by its size and by the big-endian counter at bytes 24 to 27, read as plain bytes.
 */
#include "platform/db/file_stamp.h"

#include <QFile>
#include <QtEndian>

namespace borvex::db {

FileStamp fileStamp(const QString& path) {
    QFile file(QString(path).replace('\\', '/'));
    // A file that cannot be opened gives the all-default stamp.
    if (!file.open(QIODevice::ReadOnly)) return {};
    FileStamp stamp;
    stamp.exists = true;
    stamp.size = file.size();
    uchar counter[4] = {};
    if (file.seek(24) && file.read(reinterpret_cast<char*>(counter), 4) == 4)
        stamp.changes = qFromBigEndian<quint32>(counter);
    return stamp;
}

}  // namespace borvex::db
