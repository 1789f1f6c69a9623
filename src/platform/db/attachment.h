#pragma once
// A second database file attached to a connection, so that one transaction covers both files
// (SQLite commits attached files atomically in journal mode DELETE). Attach and detach run
// outside any transaction.

#include <QString>

#include "platform/db/database.h"

namespace borvex::db {

// Attaches `path` under `alias` (a name from code). Throws DbError(kFileNotFound) when the file
// is missing, since SQLite would create an empty one.
void attach(Database& db, const QString& path, const QString& alias);
// Detaches `alias`; a failure (alias not attached, connection closed) is ignored.
void detach(Database& db, const QString& alias) noexcept;

// Attached while it lives; `required` false skips a missing file (attached() then says so).
class Attachment {
public:
    Attachment(Database& db, const QString& path, const QString& alias, bool required = true);
    ~Attachment();
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;
    bool attached() const { return !alias_.isEmpty(); }

private:
    Database& db_;
    QString alias_;
};

}  // namespace borvex::db
