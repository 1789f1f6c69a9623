#pragma once
// Rows added to one table many at a time: a statement of several rows keeps the table's and
// indexes' cursors open across them, where a statement a row opens and seeks them each time.
// Both statements are prepared once; rows wait in memory until a batch is full or flush().

#include <QString>
#include <QStringList>
#include <QVariantList>

#include "platform/db/database.h"

namespace borvex::accounting {

class BatchInsert {
public:
    BatchInsert(db::Database& db, const QString& table, const QStringList& columns,
                int rowsPerStatement = 50);

    // `values` in the columns' order.
    void add(const QVariantList& values);
    void add(QVariantList&& values);
    void add(const QStringList& texts);
    // Writes the rows still waiting; call before reading the table or committing.
    void flush();
    // Forgets the rows still waiting.
    void discard() { pending_.clear(); }

private:
    void added();

    db::Statement batch_, single_;
    int columns_ = 0;
    int rowsPerStatement_ = 0;
    QVariantList pending_;
};

}  // namespace borvex::accounting
