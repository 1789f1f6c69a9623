#pragma once
// Whether a database file changed since it was last read, told without opening it as a database
// and so without any lock: its size and the change counter of its header (bytes 24 to 27), which
// every commit moves on in journal mode DELETE. A reader keeps the stamp taken before it read and
// reads again when the stamp differs.

#include <QString>

namespace borvex::db {

struct FileStamp {
    bool exists = false;
    qint64 size = 0;
    quint32 changes = 0;  // the header's change counter
    bool operator==(const FileStamp&) const = default;
};

FileStamp fileStamp(const QString& path);

}  // namespace borvex::db
