#pragma once
// Prepared statements run directly on the connection's sqlite3 handle: binding and reading
// through QSqlQuery costs about as much as SQLite's own work on bulk writes and look-ups.
// Internal to the data layer; callers use db::Statement.

#include <QString>
#include <QStringEncoder>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>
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

    int exec(const QVariantList& params);
    QVector<Record> select(const QVariantList& params);
    qint64 lastInsertRowid() const;
    void finalize();

private:
    sqlite3* openHandle() const;  // throws when the connection was closed
    void bind(sqlite3* h, const QVariantList& params);

    std::shared_ptr<LiveStatements> live_;
    sqlite3_stmt* stmt_ = nullptr;
    QStringList names_;  // result columns, read once at prepare
    // Texts are bound as UTF-8 written here (the file's encoding): SQLite then copies them
    // as they are instead of converting and allocating for every value of every row.
    QStringEncoder utf8_{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
    std::vector<char> textBuffer_;
};

// "Database not open" as every call on a closed connection reports it.
QString notOpenText();

// The sqlite3 handle under an open Qt SQLite connection (null if the driver is not SQLite).
sqlite3* nativeHandle(QSqlDatabase& db);

}  // namespace borvex::db::detail
