#pragma once
// Pages of an ordered query read by key: the page after a row is the rows that come after that
// row's sort values, so a deep page costs what the first one does. (With OFFSET, SQLite sorts
// and skips every row before the page: seconds deep into a million rows.) Going backward, the
// same order is read from the end, for the page before a row.
//
// The last key must tell every row apart (the rowid), or rows tied on every key across a page
// edge would be lost. A key's values compare as its ORDER BY term does: its expression carries
// its COLLATE, and Nulls sort as SQLite puts them, first going up and last going down.

#include <QList>
#include <QString>
#include <QVariant>

namespace borvex::db {

struct SortKey {
    QString expression;  // a column or expression of the query, with its COLLATE if any
    bool descending = false;
};

enum class PageDirection { Forward, Backward };

class KeysetOrder {
public:
    explicit KeysetOrder(QList<SortKey> keys) : keys_(std::move(keys)) {}

    const QList<SortKey>& keys() const { return keys_; }
    // ORDER BY terms (without "ORDER BY"); Backward reverses every term.
    QString orderBy(PageDirection direction = PageDirection::Forward) const;
    // The condition of the rows past `last` (the keys' values on the last row read) in the
    // direction of reading; its values are appended to `params`, in the order of its marks.
    QString after(const QVariantList& last, QVariantList& params,
                  PageDirection direction = PageDirection::Forward) const;
    // SELECT * FROM (source) [WHERE after(last)] ORDER BY ... LIMIT ?: the page of `size` rows
    // from the start (or the end, Backward) when `last` is empty, else the page past `last`.
    // `params` holds the values of the marks of `source` and receives the page's own; a
    // Backward page comes in reverse order.
    QString pageSql(const QString& source, const QVariantList& last, int size, QVariantList& params,
                    PageDirection direction = PageDirection::Forward) const;

private:
    QList<SortKey> keys_;
};

}  // namespace borvex::db
