#pragma once
// Prepared statements run directly on the connection's sqlite3 handle: binding and reading
// through QSqlQuery costs about as much as SQLite's own work on bulk writes and look-ups.
// Internal to the data layer; callers use db::Statement.

#include <QHash>
#include <QString>
#include <QStringEncoder>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <vector>

#include "platform/db/database.h"

struct sqlite3;
struct sqlite3_stmt;

namespace borvex::db::detail {

class NativeStatement;

// The statements still prepared on one open connection. SQLite refuses to close a connection
// with live statements, so the Database finalizes them all before it closes; a Statement kept
// past that point reports "database not open" instead of touching a closed handle.
class LiveStatements {
public:
    explicit LiveStatements(sqlite3* handle) : handle_(handle) {}
    LiveStatements(const LiveStatements&) = delete;
    LiveStatements& operator=(const LiveStatements&) = delete;

    sqlite3* handle() const { return handle_; }
    void add(NativeStatement* s) { open_.push_back(s); }
    void remove(NativeStatement* s);
    // Finalizes every statement and forgets the handle (the connection is about to close).
    void finalizeAll();

private:
    sqlite3* handle_;
    std::vector<NativeStatement*> open_;
};

class NativeStatement {
public:
    NativeStatement(std::shared_ptr<LiveStatements> live, const QString& sql);
    ~NativeStatement();
    NativeStatement(const NativeStatement&) = delete;
    NativeStatement& operator=(const NativeStatement&) = delete;

    // Rows changed; 0 for a statement that returns rows or changes none (DDL, BEGIN...).
    int exec(const QVariantList& params);
    QVector<Record> select(const QVariantList& params);
    // Database::forEachRow().
    void forEachRow(const QVariantList& params, const std::function<bool(const Record&)>& visit);
    // The first row only: the statement is reset without reading further.
    std::optional<Record> selectOne(const QVariantList& params);
    // The first column of every row as an integer (rowids), without building records.
    std::vector<qint64> selectKeys(const QVariantList& params);
    // The first column of each row in turn until `visit` returns false.
    void forEachKey(const QVariantList& params, const std::function<bool(qint64)>& visit);
    qint64 lastInsertRowid() const;
    void finalize();

private:
    sqlite3* openHandle() const;  // throws when the connection was closed
    void bind(sqlite3* h, const QVariantList& params);
    void readNames();
    // Names of the row just stepped: SQLite prepares again after a schema change
    // (ALTER TABLE under a "SELECT *"), and the columns may then differ.
    const QStringList& currentNames();
    Record currentRow();
    // `text` in UTF-8 at `out`; the end of what was written.
    char* appendUtf8(char* out, const QString& text);

    std::shared_ptr<LiveStatements> live_;
    sqlite3_stmt* stmt_ = nullptr;
    QStringList names_;  // result columns, read at prepare and after a re-prepare
    int prepares_ = 0;   // re-prepares seen when names_ was read
    // Texts are bound as UTF-8 written here (the file's encoding): SQLite then copies them
    // as they are instead of converting and allocating for every value of every row.
    QStringEncoder utf8_{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
    std::vector<char> textBuffer_;
    std::vector<const QString*> texts_;  // the texts among the values being bound
};

// The statements of a connection's one-off calls (Database::exec, select...), kept prepared by
// SQL text, least recently used dropped first. Each is reset and unbound after every run, so a
// kept statement holds no lock and never blocks COMMIT. Schema changes and PRAGMAs are prepared
// for each call: they run rarely and SQLite would only prepare them again anyway.
class StatementCache {
public:
    StatementCache(std::shared_ptr<LiveStatements> live, int capacity);
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // The kept statement for `sql`, or one prepared into `oneOff` for this call only.
    NativeStatement& get(const QString& sql, std::unique_ptr<NativeStatement>& oneOff);

private:
    using Entry = std::pair<QString, std::unique_ptr<NativeStatement>>;
    std::shared_ptr<LiveStatements> live_;
    int capacity_;
    std::list<Entry> recent_;  // most recently used first
    QHash<QString, std::list<Entry>::iterator> byText_;
};

// "Database not open" as every call on a closed connection reports it.
QString notOpenText();

// The sqlite3 handle under an open Qt SQLite connection (null if the driver is not SQLite).
sqlite3* nativeHandle(QSqlDatabase& db);

// The handle's last failure: the engine's extended code and message, the system error behind
// it turned into French where the user can act on it (engineError).
DbError lastError(sqlite3* handle);

// True while the connection holds a write transaction (BEGIN IMMEDIATE, or a deferred one
// that has written): what it reads cannot change under it until it commits.
bool inWriteTransaction(sqlite3* handle);

}  // namespace borvex::db::detail
