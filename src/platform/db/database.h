#pragma once
// Database files of the system: one SQLite file per .mdb name, opened through Qt SQL.
// Every value travels as a bound parameter; text compares without case (NOCASE columns).

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

#include "platform/db/db_error.h"

class QSqlQuery;

namespace borvex::db {

// One row of a result: column names and nullable values (a null QVariant is "not written").
class Record {
public:
    Record() = default;
    Record(QStringList names, QVariantList values);

    int size() const { return names_.size(); }
    const QStringList& names() const { return names_; }
    const QVariantList& values() const { return values_; }
    bool contains(const QString& name) const;
    // Value by column name (case-insensitive); throws DbError for an unknown column.
    QVariant value(const QString& name) const;
    QVariant value(int index) const { return values_.value(index); }
    // Text of a column, "" for null.
    QString text(const QString& name) const;
    double number(const QString& name) const;          // 0 for null
    void set(const QString& name, const QVariant& v);  // adds the column when absent

private:
    QStringList names_;
    QVariantList values_;
};

// How long a statement waits for a file another connection holds before it fails busy.
inline constexpr int kBusyTimeoutMs = 10000;

class Statement;
namespace detail {
class LiveStatements;
class NativeStatement;
class StatementCache;
}  // namespace detail

class Database {
public:
    Database();
    ~Database();
    Database(Database&&) noexcept;
    Database& operator=(Database&&) noexcept;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens `fileName` in `folder` (folder used as a prefix, "\" accepted as separator).
    // Throws DbError(kFileNotFound) with a clear French text when the file is missing.
    static Database open(const QString& folder, const QString& fileName);
    // `busyTimeoutMs`: 0 fails at once where another connection holds the file.
    static Database openPath(const QString& path, int busyTimeoutMs = kBusyTimeoutMs);
    // Creates the file when absent (install step, work databases).
    static Database openOrCreate(const QString& path, int busyTimeoutMs = kBusyTimeoutMs);

    bool isOpen() const;
    // True while this connection holds a write transaction (Transaction in Immediate mode, or
    // a deferred one that has written): rows read then cannot change until it ends.
    bool inWriteTransaction() const;
    // Closes the connection now (the destructor does it otherwise).
    void close();
    QString path() const { return path_; }
    QSqlDatabase& handle() { return db_; }

    // Runs a statement; returns the number of rows changed.
    int exec(const QString& sql, const QVariantList& params = {});
    QVector<Record> select(const QString& sql, const QVariantList& params = {});
    std::optional<Record> selectOne(const QString& sql, const QVariantList& params = {});
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    // The rows select() returns, given to `visit` one at a time as they are read, until it
    // returns false: only what the visitor keeps stays in memory, and it may run other
    // statements meanwhile. A text equal to the one its column held in the row before is that
    // row's string again, not a new copy.
    void forEachRow(const QString& sql, const QVariantList& params,
                    const std::function<bool(const Record&)>& visit);

    // Row helpers; table and column names come from code, never from input.
    qint64 insert(const QString& table, const Record& row);  // returns the new rowid
    int updateRowid(const QString& table, qint64 rowid, const Record& values);
    int deleteRowid(const QString& table, qint64 rowid);
    // Update/delete by key columns: `key` holds the key columns and their values.
    int update(const QString& table, const Record& key, const Record& values);
    int remove(const QString& table, const Record& key);

    bool tableExists(const QString& table);
    QStringList columns(const QString& table);

    // A statement prepared once and run many times with new values (bulk writes).
    Statement prepare(const QString& sql);
    Statement prepareInsert(const QString& table, const QStringList& columns);

    // Identifier quoting for names that come from code.
    static QString quoted(const QString& name);

    // Runs at the start of every Transaction on this connection, before BEGIN, holding no lock
    // of it: a writer reads there what it needs from files outside its transaction, never while
    // it holds its write locks (see lock_order.h). A hook that throws leaves the transaction
    // unbegun.
    void setBeforeTransaction(std::function<void()> hook) { beforeTransaction_ = std::move(hook); }

private:
    friend class Transaction;
    friend class Statement;
    friend class Cursor;
    QString connection_;
    QString path_;
    QSqlDatabase db_;
    bool inTransaction_ = false;
    int busyTimeoutMs_ = kBusyTimeoutMs;
    std::function<void()> beforeTransaction_;
    // Statements prepared on this connection, finalized by close().
    std::shared_ptr<detail::LiveStatements> statements_;
    // exec/select/... keep their statements prepared here, by SQL text.
    std::unique_ptr<detail::StatementCache> cache_;

    detail::NativeStatement& statementFor(const QString& sql,
                                          std::unique_ptr<detail::NativeStatement>& oneOff);
};

// Prepared once, executed per row: the values are rebound, the SQL is not parsed again.
// Runs on the connection's own SQLite handle. Closing (or destroying) its Database finalizes
// it; using it afterwards throws DbError ("database not open"), destroying it is always safe.
class Statement {
public:
    Statement(Database& db, const QString& sql);
    ~Statement();
    Statement(Statement&&) noexcept;
    Statement& operator=(Statement&&) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Runs with these values; returns the number of rows changed.
    int exec(const QVariantList& params);
    QVector<Record> select(const QVariantList& params);
    qint64 lastInsertRowid() const;

private:
    std::unique_ptr<detail::NativeStatement> native_;
};

// RAII unit of work: rolls back in its destructor unless committed.
// Writers use Immediate so that numbers taken inside are never taken twice.
class Transaction {
public:
    enum class Mode { Deferred, Immediate };
    explicit Transaction(Database& db, Mode mode = Mode::Immediate);
    ~Transaction();
    void commit();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Database& db_;
    bool open_ = false;
};

// "Last row of the table + 1": the number of the highest rowid whose number is written (not
// Null, not blank), optionally among the rows matching `where`, plus one; 1 when no row has
// one. Throws DbError outside a write transaction: a number read without the write lock
// could be handed out twice.
qint64 nextNumber(Database& db, const QString& table, const QString& column,
                  const QString& where = {}, const QVariantList& params = {});

}  // namespace borvex::db
