#include "platform/db/database.h"

#include <sqlite3.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlError>
#include <QThread>
#include <atomic>
#include <cmath>

#include "platform/db/collation.h"
#include "platform/db/native_statement.h"
#include "platform/db/sql_rounding.h"
#include "platform/text/number_text.h"

namespace borvex::db {

namespace {

// Statements kept prepared per connection: a window's look-ups and writes use a few dozen texts.
constexpr int kKeptStatements = 64;

QString noCurrentConnectionText() {
    return detail::notOpenText();
}

// Why the driver could not open `file`: its own code when it has one (SQLite result codes), else
// the engine's "cannot open".
DbError openError(const QSqlError& e, const QString& file) {
    bool ok = false;
    const int native = e.nativeErrorCode().toInt(&ok);
    QString text = e.databaseText().trimmed();
    if (text.isEmpty()) text = e.driverText().trimmed();
    if (text.isEmpty()) text = e.text().trimmed();
    return engineError(ok && native != 0 ? native : SQLITE_CANTOPEN, text, 0, file);
}

// A database file on a shared folder may have been altered by anyone: its own triggers and
// views never run here (the layouts have none, so any found was planted), functions stored in
// its schema run only when harmless (trusted_schema off), and SQL cannot damage the file
// itself (defensive mode). These settings hold for the whole connection, so for every file
// attached to it too.
bool distrustFileSchema(sqlite3* native) {
    const struct {
        int option;
        int value;
    } settings[] = {{SQLITE_DBCONFIG_DEFENSIVE, 1},
                    {SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0},
                    {SQLITE_DBCONFIG_ENABLE_TRIGGER, 0},
                    {SQLITE_DBCONFIG_ENABLE_VIEW, 0}};
    for (const auto& s : settings) {
        int now = -1;
        if (sqlite3_db_config(native, s.option, s.value, &now) != SQLITE_OK || now != s.value)
            return false;
    }
    return true;
}

QString uniqueConnectionName() {
    static std::atomic<quint64> counter{0};
    return QStringLiteral("borvex_db_%1").arg(++counter);
}

QString insertSql(const QString& table, const QStringList& columns) {
    QStringList quotedNames;
    for (const QString& n : columns) quotedNames << Database::quoted(n);
    const QStringList marks(columns.size(), QStringLiteral("?"));
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(Database::quoted(table), quotedNames.join(','), marks.join(','));
}

// `"a" = ? AND "b" IS NULL ...`: a null key value matches a null column.
QString keyClause(const Record& key, QVariantList& params) {
    if (key.size() == 0)
        throw DbError(err::kGeneric, QStringLiteral("Clé vide : aucune ligne désignée."));
    QStringList parts;
    for (int i = 0; i < key.size(); ++i) {
        if (key.value(i).isNull()) {
            parts << Database::quoted(key.names()[i]) + QStringLiteral(" IS NULL");
        } else {
            parts << Database::quoted(key.names()[i]) + QStringLiteral(" = ?");
            params << key.value(i);
        }
    }
    return parts.join(QStringLiteral(" AND "));
}

QString setClause(const Record& values, QVariantList& params) {
    QStringList parts;
    for (int i = 0; i < values.size(); ++i) {
        parts << Database::quoted(values.names()[i]) + QStringLiteral(" = ?");
        params << values.value(i);
    }
    return parts.join(QStringLiteral(", "));
}

}  // namespace

// ---- Record ----

Record::Record(QStringList names, QVariantList values)
    : names_(std::move(names)), values_(std::move(values)) {
    while (values_.size() < names_.size()) values_ << QVariant();
}

static int indexOfName(const QStringList& names, const QString& name) {
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

bool Record::contains(const QString& name) const {
    return indexOfName(names_, name) >= 0;
}

QVariant Record::value(const QString& name) const {
    const int i = indexOfName(names_, name);
    if (i < 0)
        throw DbError(err::kItemNotFound,
                      QStringLiteral("Élément non trouvé dans cette collection : %1").arg(name));
    return values_[i];
}

QString Record::text(const QString& name) const {
    const QVariant v = value(name);
    return v.isNull() ? QString("") : v.toString();
}

double Record::number(const QString& name) const {
    const QVariant v = value(name);
    return v.isNull() ? 0.0 : v.toDouble();
}

void Record::set(const QString& name, const QVariant& v) {
    const int i = indexOfName(names_, name);
    if (i >= 0) {
        values_[i] = v;
    } else {
        names_ << name;
        values_ << v;
    }
}

// ---- Database ----

Database::Database() = default;

Database::~Database() {
    close();
}

Database::Database(Database&& o) noexcept
    : connection_(std::move(o.connection_)),
      path_(std::move(o.path_)),
      db_(std::move(o.db_)),
      inTransaction_(o.inTransaction_),
      busyTimeoutMs_(o.busyTimeoutMs_),
      beforeTransaction_(std::move(o.beforeTransaction_)),
      statements_(std::move(o.statements_)),
      cache_(std::move(o.cache_)) {
    o.connection_.clear();
    o.db_ = QSqlDatabase();
    o.inTransaction_ = false;
}

Database& Database::operator=(Database&& o) noexcept {
    if (this != &o) {
        close();
        connection_ = std::move(o.connection_);
        path_ = std::move(o.path_);
        db_ = std::move(o.db_);
        inTransaction_ = o.inTransaction_;
        busyTimeoutMs_ = o.busyTimeoutMs_;
        beforeTransaction_ = std::move(o.beforeTransaction_);
        statements_ = std::move(o.statements_);
        cache_ = std::move(o.cache_);
        o.connection_.clear();
        o.db_ = QSqlDatabase();
        o.inTransaction_ = false;
    }
    return *this;
}

void Database::close() {
    if (connection_.isEmpty()) return;
    // SQLite keeps a connection with live statements open: they go first.
    cache_.reset();
    if (statements_) statements_->finalizeAll();
    statements_.reset();
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connection_);
    connection_.clear();
    inTransaction_ = false;
}

Database Database::open(const QString& folder, const QString& fileName) {
    return openPath(folder + fileName);
}

Database Database::openPath(const QString& path, int busyTimeoutMs) {
    const QString p = QString(path).replace('\\', '/');
    const QFileInfo fi(p);
    if (!fi.exists() || !fi.isFile())
        throw DbError(err::kFileNotFound, QStringLiteral("Fichier introuvable : %1").arg(p));
    return openOrCreate(p, busyTimeoutMs);
}

Database Database::openOrCreate(const QString& path, int busyTimeoutMs) {
    Database d;
    d.busyTimeoutMs_ = busyTimeoutMs;
    d.path_ = QString(path).replace('\\', '/');
    d.connection_ = uniqueConnectionName();
    d.db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), d.connection_);
    d.db_.setDatabaseName(d.path_);
    // URIs let a file be attached read-only (attachment.h); a plain path stays a path.
    d.db_.setConnectOptions(
        QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1;QSQLITE_OPEN_URI").arg(busyTimeoutMs));
    if (!d.db_.open()) throw openError(d.db_.lastError(), d.path_);
    sqlite3* native = detail::nativeHandle(d.db_);
    if (!native)
        throw DbError(
            err::kGeneric,
            QStringLiteral("Impossible d'ouvrir %1 : pilote SQLite indisponible.").arg(d.path_));
    // The French order of the lists, for this connection and the QSqlQuery grids sharing it.
    if (!registerFrenchCollation(native))
        throw DbError(err::kGeneric,
                      QStringLiteral("Impossible d'ouvrir %1 : ordre alphabétique français "
                                     "indisponible.")
                          .arg(d.path_));
    // Amounts rounded in SQL as the application rounds them.
    if (!registerRoundFunction(native))
        throw DbError(
            err::kGeneric,
            QStringLiteral("Impossible d'ouvrir %1 : arrondi indisponible.").arg(d.path_));
    if (!distrustFileSchema(native))
        throw DbError(err::kGeneric,
                      QStringLiteral("Impossible d'ouvrir %1 : protection de la base "
                                     "indisponible.")
                          .arg(d.path_));
    d.statements_ = std::make_shared<detail::LiveStatements>(native);
    d.cache_ = std::make_unique<detail::StatementCache>(d.statements_, kKeptStatements);
    // Reading the header here reports a file that is not a database at once.
    d.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
    d.exec(QStringLiteral("PRAGMA busy_timeout=%1").arg(busyTimeoutMs));
    return d;
}

bool Database::isOpen() const {
    return !connection_.isEmpty() && db_.isOpen();
}

bool Database::inWriteTransaction() const {
    return isOpen() && statements_ && detail::inWriteTransaction(statements_->handle());
}

QString Database::quoted(const QString& name) {
    return '"' + QString(name).replace('"', QStringLiteral("\"\"")) + '"';
}

detail::NativeStatement& Database::statementFor(const QString& sql,
                                                std::unique_ptr<detail::NativeStatement>& oneOff) {
    if (!isOpen() || !cache_) throw DbError(err::kGeneric, noCurrentConnectionText());
    return cache_->get(sql, oneOff);
}

int Database::exec(const QString& sql, const QVariantList& params) {
    std::unique_ptr<detail::NativeStatement> oneOff;
    return statementFor(sql, oneOff).exec(params);
}

QVector<Record> Database::select(const QString& sql, const QVariantList& params) {
    std::unique_ptr<detail::NativeStatement> oneOff;
    return statementFor(sql, oneOff).select(params);
}

void Database::forEachRow(const QString& sql, const QVariantList& params,
                          const std::function<bool(const Record&)>& visit) {
    // Prepared for this read alone: the visitor's own statements can neither reuse it nor
    // push it out of the kept ones while it is being read.
    if (!isOpen() || !statements_) throw DbError(err::kGeneric, noCurrentConnectionText());
    detail::NativeStatement(statements_, sql).forEachRow(params, visit);
}

std::optional<Record> Database::selectOne(const QString& sql, const QVariantList& params) {
    std::unique_ptr<detail::NativeStatement> oneOff;
    return statementFor(sql, oneOff).selectOne(params);
}

QVariant Database::scalar(const QString& sql, const QVariantList& params) {
    const std::optional<Record> r = selectOne(sql, params);
    return r && r->size() > 0 ? r->value(0) : QVariant();
}

qint64 Database::insert(const QString& table, const Record& row) {
    const QString sql = row.size() == 0
                            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(table))
                            : insertSql(table, row.names());
    std::unique_ptr<detail::NativeStatement> oneOff;
    detail::NativeStatement& st = statementFor(sql, oneOff);
    st.exec(row.values());
    return st.lastInsertRowid();
}

int Database::updateRowid(const QString& table, qint64 rowid, const Record& values) {
    if (values.size() == 0) return 0;
    QVariantList params;
    const QString set = setClause(values, params);
    params << rowid;
    return exec(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(quoted(table), set), params);
}

int Database::deleteRowid(const QString& table, qint64 rowid) {
    return exec(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoted(table)), {rowid});
}

int Database::update(const QString& table, const Record& key, const Record& values) {
    if (values.size() == 0) return 0;
    QVariantList params;
    const QString set = setClause(values, params);
    const QString where = keyClause(key, params);
    return exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(quoted(table), set, where), params);
}

int Database::remove(const QString& table, const Record& key) {
    QVariantList params;
    const QString where = keyClause(key, params);
    return exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(quoted(table), where), params);
}

bool Database::tableExists(const QString& table) {
    return scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' "
                                 "AND name = ? COLLATE NOCASE"),
                  {table})
               .toInt() > 0;
}

QStringList Database::columns(const QString& table) {
    QStringList names;
    for (const Record& r : select(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table}))
        names << r.value(0).toString();
    return names;
}

Statement Database::prepare(const QString& sql) {
    return Statement(*this, sql);
}

Statement Database::prepareInsert(const QString& table, const QStringList& columns) {
    return prepare(insertSql(table, columns));
}

// ---- Statement ----

Statement::Statement(Database& db, const QString& sql) {
    if (!db.isOpen() || !db.statements_) throw DbError(err::kGeneric, noCurrentConnectionText());
    native_ = std::make_unique<detail::NativeStatement>(db.statements_, sql);
}

Statement::~Statement() = default;
Statement::Statement(Statement&&) noexcept = default;
Statement& Statement::operator=(Statement&&) noexcept = default;

int Statement::exec(const QVariantList& params) {
    if (!native_) throw DbError(err::kGeneric, noCurrentConnectionText());
    return native_->exec(params);
}

QVector<Record> Statement::select(const QVariantList& params) {
    if (!native_) throw DbError(err::kGeneric, noCurrentConnectionText());
    return native_->select(params);
}

qint64 Statement::lastInsertRowid() const {
    return native_ ? native_->lastInsertRowid() : 0;
}

// ---- Transaction ----

Transaction::Transaction(Database& db, Mode mode) : db_(db) {
    if (db_.inTransaction_)
        throw DbError(err::kGeneric,
                      QStringLiteral("Une transaction est déjà en cours sur %1.").arg(db_.path()));
    if (db_.beforeTransaction_) db_.beforeTransaction_();
    const QString begin =
        mode == Mode::Immediate ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN");
    // SQLite answers "busy" at once, without waiting, where waiting could deadlock (locks taken
    // on a file and on the files attached to it). A BEGIN that failed holds nothing, so it is
    // tried again until the busy timeout has passed.
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        try {
            db_.exec(begin);
            break;
        } catch (const DbError& e) {
            const bool busy = e.number() == SQLITE_BUSY || e.number() == SQLITE_LOCKED;
            if (!busy || waited.elapsed() >= db_.busyTimeoutMs_) throw;
            QThread::msleep(10);
        }
    }
    db_.inTransaction_ = true;
    open_ = true;
}

Transaction::~Transaction() {
    if (!open_) return;
    try {
        db_.exec(QStringLiteral("ROLLBACK"));
    } catch (const DbError&) {
        // SQLite may already have rolled back on its own (disk full, I/O error).
    }
    db_.inTransaction_ = false;
}

void Transaction::commit() {
    if (!open_) throw DbError(err::kGeneric, QStringLiteral("Aucune transaction en cours."));
    db_.exec(QStringLiteral("COMMIT"));  // on failure the destructor rolls back
    open_ = false;
    db_.inTransaction_ = false;
}

// ---- Numbering ----

qint64 nextNumber(Database& db, const QString& table, const QString& column, const QString& where,
                  const QVariantList& params) {
    if (!db.inWriteTransaction())
        throw DbError(err::kGeneric,
                      QStringLiteral("Numérotation impossible hors d'une transaction d'écriture "
                                     "(%1 de %2) : le numéro pourrait être attribué deux fois.")
                          .arg(column, table));
    // A row whose number was never written (Null or blank) does not reset the numbering.
    const QString quotedColumn = Database::quoted(column);
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %1 IS NOT NULL AND trim(%1) <> ''")
                      .arg(quotedColumn, Database::quoted(table));
    if (!where.trimmed().isEmpty()) sql += QStringLiteral(" AND (%1)").arg(where);
    sql += QStringLiteral(" ORDER BY rowid DESC LIMIT 1");
    const std::optional<Record> last = db.selectOne(sql, params);
    if (!last) return 1;
    // Numbers kept as text ("000123") read as Basic's Val reads them.
    const QVariant lastValue = last->value(0);
    const double lastNumber = lastValue.typeId() == QMetaType::QString
                                  ? text::val(lastValue.toString())
                                  : lastValue.toDouble();
    return qRound64(std::floor(lastNumber)) + 1;
}

}  // namespace borvex::db
