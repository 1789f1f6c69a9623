#pragma once
// A second database file attached to a connection, so that one transaction covers both files
// (SQLite commits attached files atomically in journal mode DELETE). Attach and detach run
// outside any transaction. The attached files stay in the lock order of lock_order.h.

#include <QString>

#include "platform/db/database.h"

namespace borvex::db {

enum class Access {
    ReadWrite,
    ReadOnly,  // only read: a write transaction takes no write lock on it
};

// Attaches `path` under `alias` (a name from code). Throws DbError(kFileNotFound) when the file
// is missing, since SQLite would create an empty one. The files already attached that come after
// it in the lock order are attached again after it; a file attached for writing must not come
// before the connection's own file (DbError). A read-only file left with an interrupted write
// (a workstation stopped in the middle of a commit) is first made whole again.
void attach(Database& db, const QString& path, const QString& alias,
            Access access = Access::ReadWrite);
// Detaches `alias`; a failure (alias not attached, connection closed) is ignored.
void detach(Database& db, const QString& alias) noexcept;

// Attached while it lives; `required` false skips a missing file (attached() then says so).
class Attachment {
public:
    Attachment(Database& db, const QString& path, const QString& alias, bool required = true,
               Access access = Access::ReadWrite);
    ~Attachment();
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;
    bool attached() const { return !alias_.isEmpty(); }

private:
    Database& db_;
    QString alias_;
};

}  // namespace borvex::db
