#pragma once
// The record navigation the windows rely on: the rows of one table in an order, with a current
// position that may stand before the first row (BOF) or after the last (EOF).
//
// The cursor keeps only the rowids of its rows (8 bytes a row, so a window opens on a million
// units at once) and reads a row when it becomes current. What it reads is the row as it is
// then: a change written by another connection since the cursor was filled is seen. A row
// deleted since then is stepped over by the moves and leaves the cursor (count() drops).
// Rows added since then appear after requery().

#include <vector>

#include "platform/db/database.h"

namespace borvex::db {

// Which rows a cursor runs over. Table, columns and ORDER BY come from code, never from input;
// values go through `params`.
struct CursorQuery {
    QString table{};        // one table: its rowid is the key of each row
    QString where{};        // condition with "?" marks; empty for every row
    QVariantList params{};  // the values of the marks of `where`
    QString orderBy{};      // ORDER BY terms; empty for table order. rowid always breaks ties
    QStringList columns{};  // columns of the current row besides "rowid"; every column when empty
};

class Cursor {
public:
    // Fills the cursor and stands on its first row. The cursor uses `db` until it is destroyed.
    Cursor(Database& db, CursorQuery query);

    // Reads the keys again (new rows in, deleted ones out) and stands on the first row.
    void requery();
    int count() const { return int(keys_.size()); }
    bool empty() const { return keys_.empty(); }
    bool bof() const;
    bool eof() const;
    int position() const { return pos_; }  // -1 before the first row, count() after the last

    // moveFirst/moveLast on an empty set, moveNext at EOF and movePrevious at BOF
    // fail with 3021; a move past either end leaves no current row (EOF or BOF).
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    // Stands on the row of this rowid (a bookmark); stays and returns false when it is not
    // one of the cursor's rows or no longer exists.
    bool moveToKey(qint64 rowid);

    // Finds move to the first (last) row, from the start (end) or from after (before) the
    // current row, that meets `condition` — SQL on the table's columns with "?" marks bound to
    // `params`, evaluated by the database on the rows as they are now. With no match
    // ("NoMatch") the cursor stays where it was and the find returns false.
    bool findFirst(const QString& condition, const QVariantList& params = {});
    bool findNext(const QString& condition, const QVariantList& params = {});
    bool findLast(const QString& condition, const QVariantList& params = {});
    bool findPrevious(const QString& condition, const QVariantList& params = {});

    // The current row with its "rowid", as read when it became current; 3021 with none.
    const Record& current() const;
    qint64 key() const;  // rowid of the current row; 3021 with none
    QVariant value(const QString& name) const { return current().value(name); }
    QString text(const QString& name) const { return current().text(name); }
    // Reads the current row again (after writing it). When it has been deleted meanwhile, the
    // cursor goes on to the next row, as a move would.
    void refresh();

private:
    enum class Direction { Forward, Backward };
    // Stands on `pos`, or on the first row from there in `dir` that still exists.
    void settle(int pos, Direction dir);
    bool readRow(qint64 rowid);
    int positionOf(qint64 rowid);
    void forgetKey(int pos);
    bool find(const QString& condition, const QVariantList& params, Direction dir, bool fromHere);

    Database* db_;
    CursorQuery query_;
    QString forwardOrder_, backwardOrder_;
    std::vector<qint64> keys_;
    bool keysAscending_ = true;  // table order: a key's position is found by bisection
    std::vector<int> byKey_;     // otherwise positions sorted by key, built on first need
    int pos_ = -1;
    Record row_;
};

}  // namespace borvex::db
