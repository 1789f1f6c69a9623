/*
 * Buffers rows for one table and writes them through two statements prepared in the constructor.
 * The multi-row INSERT runs whenever the buffer holds exactly rowsPerStatement rows, and flush
 * writes any remainder with the one-row INSERT. The buffer is a flat list of values, columns_ per
 * row, in column order.
 */
#include "accounting/batch_insert.h"

namespace borvex::accounting {

namespace {

QString insertSql(const QString& table, const QStringList& columns, int rows) {
    QStringList quoted;
    for (const QString& c : columns) quoted << db::Database::quoted(c);
    // Each row is a parenthesised list of placeholders: with 3 columns and 2 rows, VALUES
    // (?,?,?),(?,?,?).
    const QString row = QLatin1Char('(') + QStringList(columns.size(), "?").join(u',') + u')';
    return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
        .arg(db::Database::quoted(table), quoted.join(u','), QStringList(rows, row).join(u','));
}

}  // namespace

BatchInsert::BatchInsert(db::Database& db, const QString& table, const QStringList& columns,
                         int rowsPerStatement)
    : batch_(db.prepare(insertSql(table, columns, rowsPerStatement))),
      single_(db.prepare(insertSql(table, columns, 1))),
      columns_(columns.size()),
      rowsPerStatement_(rowsPerStatement) {
    pending_.reserve(columns_ * rowsPerStatement_);
}

void BatchInsert::add(const QVariantList& values) {
    pending_ += values;
    added();
}

void BatchInsert::add(QVariantList&& values) {
    pending_ += std::move(values);
    added();
}

void BatchInsert::add(const QStringList& texts) {
    for (const QString& t : texts) pending_.append(t);
    added();
}

void BatchInsert::added() {
    // Each add brings one row, so the buffer reaches the batch size exactly: 50 rows of 4 columns
    // run at 200 values.
    if (pending_.size() == columns_ * rowsPerStatement_) {
        batch_.exec(pending_);
        pending_.clear();
    }
}

void BatchInsert::flush() {
    // The rows left over are written one at a time, taking columns_ values per statement.
    for (int i = 0; i < pending_.size(); i += columns_) single_.exec(pending_.mid(i, columns_));
    pending_.clear();
}

}  // namespace borvex::accounting
