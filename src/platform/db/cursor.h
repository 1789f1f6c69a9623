#pragma once
// The dynaset behaviour the windows rely on: a result set with a current position that may
// stand before the first row (BOF) or after the last (EOF).

#include <functional>

#include "platform/db/database.h"

namespace borvex::db {

class Cursor {
public:
    // Runs the query at once. Select "rowid" explicitly where the row must be written back.
    Cursor(Database& db, const QString& sql, const QVariantList& params = {});

    // Runs the query again and stands on its first row.
    void requery();
    int count() const;
    bool bof() const;
    bool eof() const;
    bool empty() const { return count() == 0; }
    // As a dynaset: moveFirst/moveLast on an empty set, moveNext at EOF and movePrevious at BOF
    // fail with 3021; a move past either end leaves no current row (EOF or BOF).
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    // Moves to the first row (from the start) for which `pred` is true; stays and returns
    // false when none matches ("NoMatch").
    bool findFirst(const std::function<bool(const Record&)>& pred);
    bool findNext(const std::function<bool(const Record&)>& pred);
    bool findLast(const std::function<bool(const Record&)>& pred);
    bool findPrevious(const std::function<bool(const Record&)>& pred);
    int position() const;  // -1 before the first, count() after the last

    // Current row; throws DbError(3021) with no current row.
    const Record& current() const;
    QVariant value(const QString& name) const { return current().value(name); }
    QString text(const QString& name) const { return current().text(name); }

private:
    Database* db_;
    QString sql_;
    QVariantList params_;
    QVector<Record> rows_;
    int pos_ = -1;
};

}  // namespace borvex::db
