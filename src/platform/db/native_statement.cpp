#include "platform/db/native_statement.h"

#include <sqlite3.h>

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QTime>
#include <algorithm>
#include <string>
#include <string_view>

namespace borvex::db::detail {

namespace {

// Null as Qt SQL binds it: an invalid variant or a null string, byte array, date or time.
bool isNullValue(const QVariant& v) {
    if (v.isNull()) return true;
    switch (v.typeId()) {
        case QMetaType::QString:
            return static_cast<const QString*>(v.constData())->isNull();
        case QMetaType::QByteArray:
            return static_cast<const QByteArray*>(v.constData())->isNull();
        case QMetaType::QDate:
            return static_cast<const QDate*>(v.constData())->isNull();
        case QMetaType::QDateTime:
            return static_cast<const QDateTime*>(v.constData())->isNull();
        case QMetaType::QTime:
            return static_cast<const QTime*>(v.constData())->isNull();
        default:
            return false;
    }
}

int bindText(sqlite3_stmt* st, int i, const QString& s, void (*lifetime)(void*)) {
    // An empty text must stay '' (a null pointer would bind NULL).
    const void* data = s.isEmpty() ? static_cast<const void*>(u"") : s.constData();
    return sqlite3_bind_text16(st, i, data, int(s.size() * sizeof(QChar)), lifetime);
}

// Values stored as Qt SQL stores them: numbers as numbers, texts (and anything else written
// as text) as text. Pointers into `v` stay valid for the whole run. (Strings are bound by
// the caller, from its UTF-8 buffer.)
int bindValue(sqlite3_stmt* st, int i, const QVariant& v) {
    if (isNullValue(v)) return sqlite3_bind_null(st, i);
    switch (v.typeId()) {
        case QMetaType::Double:
            return sqlite3_bind_double(st, i, *static_cast<const double*>(v.constData()));
        case QMetaType::Int:
        case QMetaType::Bool:
            return sqlite3_bind_int(st, i, v.toInt());
        case QMetaType::UInt:
        case QMetaType::LongLong:
            return sqlite3_bind_int64(st, i, v.toLongLong());
        case QMetaType::QByteArray: {
            const QByteArray* b = static_cast<const QByteArray*>(v.constData());
            return sqlite3_bind_blob(st, i, b->constData(), int(b->size()), SQLITE_STATIC);
        }
        case QMetaType::QDateTime:
            return bindText(st, i, v.toDateTime().toString(Qt::ISODateWithMs), SQLITE_TRANSIENT);
        case QMetaType::QTime:
            return bindText(st, i, v.toTime().toString(u"hh:mm:ss.zzz"), SQLITE_TRANSIENT);
        default:
            return bindText(st, i, v.toString(), SQLITE_TRANSIENT);
    }
}

// Types as the Qt path gives them: INTEGER → qint64, REAL → double, TEXT → QString,
// BLOB → QByteArray, NULL → a null (invalid) QVariant.
QVariant columnValue(sqlite3_stmt* st, int c) {
    switch (sqlite3_column_type(st, c)) {
        case SQLITE_INTEGER:
            return QVariant(qint64(sqlite3_column_int64(st, c)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(st, c));
        case SQLITE_NULL:
            return QVariant();
        case SQLITE_BLOB: {
            const char* data = static_cast<const char*>(sqlite3_column_blob(st, c));
            return QVariant(QByteArray(data, sqlite3_column_bytes(st, c)));
        }
        default: {
            const char* data = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
            return QVariant(QString::fromUtf8(data, sqlite3_column_bytes(st, c)));
        }
    }
}

// Resets the statement and drops its bindings whatever way the run ends, so that it holds
// no lock and no pointer into the caller's values.
struct RunEnd {
    sqlite3_stmt* st;
    ~RunEnd() {
        if (!st) return;
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }
};

}  // namespace

QString notOpenText() {
    return QStringLiteral("Base de données non ouverte.");
}

namespace {

// The connection's file when it is the only one: with files attached, the engine does not say
// which of them failed, and naming the wrong one would mislead.
QString soleFileOf(sqlite3* h) {
    if (sqlite3_db_name(h, 2) != nullptr) return {};  // 0 main, 1 temp, 2 on: attached files
    const char* file = sqlite3_db_filename(h, "main");
    return file ? QString::fromUtf8(file) : QString();
}

}  // namespace

// The engine's own code (extended result codes are on) and message, as the Qt path reports them.
DbError lastError(sqlite3* h) {
    return engineError(sqlite3_extended_errcode(h), QString::fromUtf8(sqlite3_errmsg(h)),
                       sqlite3_system_errno(h), soleFileOf(h));
}

sqlite3* nativeHandle(QSqlDatabase& db) {
    if (!db.driver()) return nullptr;
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

bool inWriteTransaction(sqlite3* handle) {
    return handle && sqlite3_txn_state(handle, nullptr) == SQLITE_TXN_WRITE;
}

// ---- LiveStatements ----

void LiveStatements::remove(NativeStatement* s) {
    open_.erase(std::remove(open_.begin(), open_.end(), s), open_.end());
}

void LiveStatements::finalizeAll() {
    const std::vector<NativeStatement*> all = std::move(open_);
    open_.clear();
    for (NativeStatement* s : all) s->finalize();
    handle_ = nullptr;
}

// ---- NativeStatement ----

NativeStatement::NativeStatement(std::shared_ptr<LiveStatements> live, const QString& sql)
    : live_(std::move(live)) {
    sqlite3* h = openHandle();
    const QByteArray utf8 = sql.toUtf8();
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(h, utf8.constData(), int(utf8.size()), &stmt_, &tail) != SQLITE_OK) {
        const DbError e = lastError(h);
        finalize();
        throw e;
    }
    if (!stmt_)  // nothing but blanks or comments
        throw DbError(err::kGeneric, QStringLiteral("Instruction SQL vide."), true);
    if (tail && !QByteArray(tail).trimmed().isEmpty()) {
        finalize();
        throw DbError(SQLITE_MISUSE,
                      QStringLiteral("Une seule instruction SQL à la fois : %1").arg(sql), true);
    }
    readNames();
    live_->add(this);
}

void NativeStatement::readNames() {
    const int n = sqlite3_column_count(stmt_);
    QStringList names;
    names.reserve(n);
    for (int c = 0; c < n; ++c)
        names << QString::fromUtf8(sqlite3_column_name(stmt_, c)).remove('"');
    names_ = std::move(names);
    prepares_ = sqlite3_stmt_status(stmt_, SQLITE_STMTSTATUS_REPREPARE, 0);
}

const QStringList& NativeStatement::currentNames() {
    if (sqlite3_stmt_status(stmt_, SQLITE_STMTSTATUS_REPREPARE, 0) != prepares_) readNames();
    return names_;
}

Record NativeStatement::currentRow() {
    const QStringList& names = currentNames();
    const int n = int(names.size());
    QVariantList values;
    values.reserve(n);
    for (int c = 0; c < n; ++c) values.append(columnValue(stmt_, c));
    return Record(names, std::move(values));
}

NativeStatement::~NativeStatement() {
    if (stmt_) live_->remove(this);
    finalize();
}

void NativeStatement::finalize() {
    if (!stmt_) return;
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
}

sqlite3* NativeStatement::openHandle() const {
    sqlite3* h = live_ ? live_->handle() : nullptr;
    if (!h) throw DbError(err::kGeneric, notOpenText());
    return h;
}

void NativeStatement::bind(sqlite3* h, const QVariantList& params) {
    if (!stmt_) throw DbError(err::kGeneric, notOpenText());
    const int expected = sqlite3_bind_parameter_count(stmt_);
    if (params.size() != expected)
        throw DbError(err::kGeneric,
                      QStringLiteral("Nombre de valeurs incorrect : %1 attendues, %2 données.")
                          .arg(expected)
                          .arg(params.size()),
                      true);
    // Room for every text in UTF-8 first, so that the buffer never moves while binding.
    texts_.assign(size_t(expected), nullptr);
    qsizetype room = 1;
    for (int i = 0; i < expected; ++i)
        if (params[i].typeId() == QMetaType::QString) {
            texts_[size_t(i)] = static_cast<const QString*>(params[i].constData());
            room += utf8_.requiredSpace(texts_[size_t(i)]->size());
        }
    if (textBuffer_.size() < size_t(room)) textBuffer_.resize(size_t(room) * 2);
    char* out = textBuffer_.data();
    for (int i = 0; i < expected; ++i) {
        const QString* text = texts_[size_t(i)];
        int rc;
        if (text && !text->isNull()) {
            char* start = out;
            out = appendUtf8(out, *text);
            rc = sqlite3_bind_text(stmt_, i + 1, start, int(out - start), SQLITE_STATIC);
        } else {
            rc = bindValue(stmt_, i + 1, params[i]);
        }
        if (rc != SQLITE_OK) throw lastError(h);
    }
}

char* NativeStatement::appendUtf8(char* out, const QString& text) {
    // ASCII is the same in UTF-8: copied as it is up to the first other character.
    const QChar* chars = text.constData();
    const qsizetype size = text.size();
    qsizetype i = 0;
    for (; i < size && chars[i].unicode() < 0x80; ++i) *out++ = char(chars[i].unicode());
    return i == size ? out : utf8_.appendToBuffer(out, QStringView(text).sliced(i));
}

int NativeStatement::exec(const QVariantList& params) {
    sqlite3* h = openHandle();
    const RunEnd end{stmt_};
    bind(h, params);
    // sqlite3_changes() keeps the count of the last INSERT/UPDATE/DELETE: a statement that
    // changes no row (CREATE, BEGIN, an UPDATE matching nothing) must not report it again.
    const sqlite3_int64 before = sqlite3_total_changes64(h);
    int rc;
    while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) {
        // rows of a statement run for its effect are read to the end so that it holds no lock
    }
    if (rc != SQLITE_DONE) throw lastError(h);
    if (sqlite3_column_count(stmt_) > 0 || sqlite3_total_changes64(h) == before) return 0;
    return sqlite3_changes(h);
}

QVector<Record> NativeStatement::select(const QVariantList& params) {
    sqlite3* h = openHandle();
    const RunEnd end{stmt_};
    bind(h, params);
    QVector<Record> rows;
    int rc;
    while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) rows.push_back(currentRow());
    if (rc != SQLITE_DONE) throw lastError(h);
    return rows;
}

void NativeStatement::forEachRow(const QVariantList& params,
                                 const std::function<bool(const Record&)>& visit) {
    sqlite3* h = openHandle();
    const RunEnd end{stmt_};
    bind(h, params);
    QVariantList values;
    std::vector<std::string> texts;  // each column's text in the row before, as stored
    int rc;
    while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) {
        const QStringList& names = currentNames();
        const int n = int(names.size());
        if (values.size() != n) {
            values = QVariantList(n);
            texts.assign(size_t(n), {});
        }
        for (int c = 0; c < n; ++c) {
            QVariant& value = values[c];
            if (sqlite3_column_type(stmt_, c) != SQLITE_TEXT) {
                value = columnValue(stmt_, c);
                continue;
            }
            const char* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, c));
            const std::string_view text(data, size_t(sqlite3_column_bytes(stmt_, c)));
            if (value.typeId() == QMetaType::QString && texts[c] == text) continue;
            texts[c].assign(text);
            value = QString::fromUtf8(text.data(), qsizetype(text.size()));
        }
        if (!visit(Record(names, values))) return;
    }
    if (rc != SQLITE_DONE) throw lastError(h);
}

std::optional<Record> NativeStatement::selectOne(const QVariantList& params) {
    sqlite3* h = openHandle();
    const RunEnd end{stmt_};
    bind(h, params);
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return currentRow();
    if (rc != SQLITE_DONE) throw lastError(h);
    return std::nullopt;
}

std::vector<qint64> NativeStatement::selectKeys(const QVariantList& params) {
    sqlite3* h = openHandle();
    const RunEnd end{stmt_};
    bind(h, params);
    std::vector<qint64> keys;
    int rc;
    while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) keys.push_back(sqlite3_column_int64(stmt_, 0));
    if (rc != SQLITE_DONE) throw lastError(h);
    return keys;
}

void NativeStatement::forEachKey(const QVariantList& params,
                                 const std::function<bool(qint64)>& visit) {
    sqlite3* h = openHandle();
    const RunEnd end{stmt_};
    bind(h, params);
    int rc;
    while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW)
        if (!visit(sqlite3_column_int64(stmt_, 0))) return;
    if (rc != SQLITE_DONE) throw lastError(h);
}

qint64 NativeStatement::lastInsertRowid() const {
    sqlite3* h = live_ ? live_->handle() : nullptr;
    return h ? sqlite3_last_insert_rowid(h) : 0;
}

// ---- StatementCache ----

namespace {

// Statements worth keeping: those that read or write rows, and transaction control.
bool worthKeeping(const QString& sql) {
    static const char* const kinds[] = {"SELECT", "INSERT", "UPDATE", "DELETE", "REPLACE", "WITH",
                                        "VALUES", "BEGIN",  "COMMIT", "END",    "ROLLBACK"};
    qsizetype start = 0;
    while (start < sql.size() && sql[start].isSpace()) ++start;
    qsizetype end = start;
    while (end < sql.size() && sql[end].isLetter()) ++end;
    const QStringView word = QStringView(sql).mid(start, end - start);
    for (const char* k : kinds)
        if (word.compare(QLatin1StringView(k), Qt::CaseInsensitive) == 0) return true;
    return false;
}

}  // namespace

StatementCache::StatementCache(std::shared_ptr<LiveStatements> live, int capacity)
    : live_(std::move(live)), capacity_(capacity) {}

NativeStatement& StatementCache::get(const QString& sql, std::unique_ptr<NativeStatement>& oneOff) {
    const auto found = byText_.constFind(sql);
    if (found != byText_.cend()) {
        recent_.splice(recent_.begin(), recent_, *found);
        return *recent_.front().second;
    }
    auto prepared = std::make_unique<NativeStatement>(live_, sql);
    if (!worthKeeping(sql)) {
        oneOff = std::move(prepared);
        return *oneOff;
    }
    recent_.emplace_front(sql, std::move(prepared));
    byText_.insert(sql, recent_.begin());
    if (int(recent_.size()) > capacity_) {
        byText_.remove(recent_.back().first);
        recent_.pop_back();  // finalized by its destructor
    }
    return *recent_.front().second;
}

}  // namespace borvex::db::detail
