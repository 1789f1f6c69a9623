/*
 * Implements the query model by wrapping the SQL as a subquery to read its field names and types
 * with LIMIT 0, its pages, and its count. requery reads the fields and first page before resetting
 * the model; fetchMore then appends pages by key when keyColumns finds a sort field and a rowid
 * field, else by LIMIT and OFFSET. Edits live in pending_, by row and column, over rows_ and are
 * read back through cell; submitRow checks numbers, runs the validator, writes through the Writer
 * or a built-in INSERT or UPDATE, then merges the values into rows_. Each change of query or sort
 * submits pending rows first and restores its state when a read throws.
 */
#include "platform/ui/query_model.h"

#include <QScopeGuard>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

#include "platform/db/collation.h"
#include "platform/text/format_patterns.h"
#include "platform/text/number_text.h"

namespace borvex::ui {

namespace {

using db::Database;

// Throws a DbError with the driver's native code when it reads as a positive integer, else
// kGeneric; the text is the database's message, then Qt's, then the failing SQL, so the error
// never carries an empty text.
[[noreturn]] void fail(const QSqlQuery& query, const QString& sql) {
    const QSqlError error = query.lastError();
    bool numeric = false;
    const int code = error.nativeErrorCode().toInt(&numeric);
    QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    if (text.isEmpty()) text = QStringLiteral("Échec de la requête : ") + sql;
    throw db::DbError(numeric && code > 0 ? code : db::err::kGeneric, text);
}

QSqlQuery run(QSqlDatabase db, const QString& sql, const QVariantList& params) {
    QSqlQuery query(db);
    // Each caller reads its rows once, in order, so the driver need not keep rows already read.
    query.setForwardOnly(true);
    if (!query.prepare(sql)) fail(query, sql);
    // Values bind by position, in the order of the `?` marks, so callers append their paging
    // values after the query's own parameters.
    for (const QVariant& value : params) query.addBindValue(value);
    if (!query.exec()) fail(query, sql);
    return query;
}

QString withoutFinalSemicolon(QString sql) {
    sql = sql.trimmed();
    while (sql.endsWith(QLatin1Char(';'))) sql.chop(1);
    return sql;
}

}  // namespace

QueryModel::QueryModel(QSqlDatabase db, QString sql, QVariantList params, QObject* parent)
    : QAbstractTableModel(parent), db_(std::move(db)) {
    setQuery(sql, params);
}

bool QueryModel::setQuery(const QString& sql, const QVariantList& params) {
    // Pending rows belong to the current query; a refused row leaves the model and its query
    // unchanged.
    if (!submitAll()) return false;
    const QString previousSql = sql_;
    const QVariantList previousParams = params_;
    const QString previousSort = sortField_;
    sql_ = withoutFinalSemicolon(sql);
    params_ = params;
    // The old sort field may not exist in the new query, so the new one starts unsorted.
    sortField_.clear();
    try {
        return requery();
    } catch (...) {
        sql_ = previousSql;
        params_ = previousParams;
        sortField_ = previousSort;
        throw;
    }
}

void QueryModel::readFields() {
    QSqlQuery query =
        run(db_, QStringLiteral("SELECT * FROM (") + sql_ + QStringLiteral(") LIMIT 0"), params_);
    const QSqlRecord record = query.record();
    fields_.clear();
    numeric_.clear();
    for (int i = 0; i < record.count(); ++i) {
        fields_ << record.fieldName(i);
        // numeric_ runs parallel to fields_, one flag per column.
        numeric_ << text::isNumberType(record.field(i).metaType().id());
    }
}

QString QueryModel::pagedSql() const {
    QString sql = QStringLiteral("SELECT * FROM (") + sql_ + QLatin1Char(')');
    if (!sortField_.isEmpty()) {
        // Text in French order; a column declared numeric keeps its numeric order.
        const bool text = !numeric_.value(fieldIndex(sortField_));
        sql += QStringLiteral(" ORDER BY ") +
               db::orderTerm(Database::quoted(sortField_), text,
                             sortOrder_ == Qt::DescendingOrder);
    }
    // readPage binds the page size and offset after params_, matching these two marks.
    return sql + QStringLiteral(" LIMIT ? OFFSET ?");
}

QList<int> QueryModel::keyColumns() const {
    const int sorted = fieldIndex(sortField_);
    // Without a sort, or with a sort field the query no longer reads, pages fall back to LIMIT and
    // OFFSET.
    if (sortField_.isEmpty() || sorted < 0) return {};
    // Only the query decides, so that the way pages are read never changes between two pages.
    const int rowid = fieldIndex(QStringLiteral("rowid"));
    if (rowid < 0) return {};
    // A sort on the rowid itself is already unique and needs one key; a sort on a field at column
    // 2 with the rowid at column 0 gives {2, 0}.
    return rowid == sorted ? QList<int>{sorted} : QList<int>{sorted, rowid};
}

db::KeysetOrder QueryModel::keysetOrder(const QList<int>& columns) const {
    // The sort field as pagedSql orders it (French text, or numeric), then the rowid.
    const int sorted = columns.first();
    QList<db::SortKey> keys{
        {db::orderTerm(Database::quoted(fields_[sorted]), !numeric_.value(sorted)),
         sortOrder_ == Qt::DescendingOrder}};
    // The rowid key breaks ties between rows with equal sort values, so each row has one place in
    // the order.
    if (columns.size() > 1) keys << db::SortKey{Database::quoted(fields_[columns[1]])};
    return db::KeysetOrder(keys);
}

QVariantList QueryModel::keysOf(const QVector<QVariant>& row) const {
    QVariantList values;
    // Values come in keyColumns' order, the order keysetOrder gives its keys, so each value lines
    // up with its key.
    for (const int c : keyColumns()) values << row.value(c);
    return values;
}

QVector<QVector<QVariant>> QueryModel::readPage(int offset) const {
    QVariantList params = params_;
    QString sql;
    if (const QList<int> keys = keyColumns(); !keys.isEmpty()) {
        // The first page starts from no key; later pages start after pageEnd_, the keys of the
        // last row read, and the offset itself is not used.
        sql = keysetOrder(keys).pageSql(sql_, offset == 0 ? QVariantList() : pageEnd_, kPageSize,
                                        params);
    } else {
        sql = pagedSql();
        // For example, the third page binds 256 and 512: rows 513 to 768 of the sorted result.
        params << kPageSize << offset;
    }
    QSqlQuery query = run(db_, sql, params);
    QVector<QVector<QVariant>> page;
    const int columns = fields_.size();
    while (query.next()) {
        // Rows take the width of fields_, so every row has exactly one value per column the model
        // reports.
        QVector<QVariant> row(columns);
        for (int c = 0; c < columns; ++c) row[c] = query.value(c);
        page.append(std::move(row));
    }
    return page;
}

bool QueryModel::requery() {
    if (!submitAll()) return false;
    // Everything that may fail runs before the model is touched.
    const QStringList previousFields = fields_;
    const QVector<bool> previousNumeric = numeric_;
    // If this throws, fields_ is untouched: readFields runs the query before it clears anything.
    readFields();
    QVector<QVector<QVariant>> first;
    try {
        first = readPage(0);
    } catch (...) {
        // A failed first page also gives back the fields, so fields_ and rows_ keep describing the
        // same query.
        fields_ = previousFields;
        numeric_ = previousNumeric;
        throw;
    }
    beginResetModel();
    rows_ = std::move(first);
    // An empty result leaves no key, so the next page reads from the start.
    pageEnd_ = rows_.isEmpty() ? QVariantList() : keysOf(rows_.last());
    // A short page is the last one. For example, 100 rows make atEnd_ true and the append row
    // shows at once; exactly 256 rows leave it false, and the next fetchMore finds an empty page.
    atEnd_ = rows_.size() < kPageSize;
    // submitAll succeeded above, so nothing is pending; clearing ties these sets to the rows now
    // read.
    pending_.clear();
    newRows_.clear();
    endResetModel();
    return true;
}

int QueryModel::fieldIndex(const QString& name) const {
    for (int i = 0; i < fields_.size(); ++i) {
        // Names match without case; with two fields of the same name the first one wins.
        if (fields_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

void QueryModel::setCaptions(const QStringList& captions) {
    captions_ = captions;
    // With no fields there is no section to repaint, so no signal is sent.
    if (!fields_.isEmpty()) emit headerDataChanged(Qt::Horizontal, 0, fields_.size() - 1);
}

void QueryModel::setFormat(const QString& field, const QString& pattern) {
    // Keys are lower-cased so "Prix" and "prix" name the same format; requery never touches
    // formats_, so formats survive a new query.
    if (pattern.isEmpty())
        formats_.remove(field.toLower());
    else
        formats_.insert(field.toLower(), pattern);
    const int column = fieldIndex(field);
    // Views repaint the column with the new pattern; rowCount includes the append row, which shows
    // null.
    if (column >= 0 && !rows_.isEmpty())
        emit dataChanged(index(0, column), index(rowCount() - 1, column));
}

QString QueryModel::format(const QString& field) const {
    return formats_.value(field.toLower());
}

bool QueryModel::isNumericColumn(int column) const {
    if (column < 0 || column >= fields_.size()) return false;
    // A format makes a column numeric even when the query declares it as text.
    return numeric_.value(column) || formats_.contains(fields_[column].toLower());
}

QVariant QueryModel::cell(int row, int column) const {
    const auto edits = pending_.constFind(row);
    // Pending edits are checked before the range, since a new row's typed values live only in
    // pending_.
    if (edits != pending_.constEnd() && edits->contains(column)) return edits->value(column);
    if (row < 0 || row >= rows_.size() || column < 0 || column >= fields_.size())
        return {};  // the append row
    return rows_[row][column];
}

QString QueryModel::displayText(int row, int column) const {
    const QVariant value = cell(row, column);
    // Null stays an empty text and text columns show their value as stored.
    if (value.isNull() || !isNumericColumn(column)) return value.toString();
    const QString pattern = formats_.value(fields_[column].toLower());
    return text::format(value, pattern.isEmpty() ? QStringLiteral("General Number") : pattern);
}

void QueryModel::checkNumbers(int row) const {
    const auto edits = pending_.constFind(row);
    if (edits == pending_.constEnd()) return;
    for (auto it = edits->constBegin(); it != edits->constEnd(); ++it) {
        // A numeric column still holding a QString means text that setData could not read as a
        // number.
        if (isNumericColumn(it.key()) && it.value().metaType().id() == QMetaType::QString)
            throw db::typeMismatch();
    }
}

bool QueryModel::sortBy(const QString& field, Qt::SortOrder order) {
    const int index = fieldIndex(field);
    // An unknown field is refused before anything is written.
    if (index < 0) return false;
    const QString previous = sortField_;
    const Qt::SortOrder previousOrder = sortOrder_;
    if (!submitAll()) return false;
    // The name is stored as the query spells it, not as the caller typed it.
    sortField_ = fields_[index];
    sortOrder_ = order;
    try {
        // The pending rows were written just above, so requery's own submit has nothing left to
        // refuse.
        requery();
    } catch (...) {
        sortField_ = previous;
        sortOrder_ = previousOrder;
        throw;
    }
    return true;
}

int QueryModel::totalCount() const {
    QSqlQuery query =
        run(db_, QStringLiteral("SELECT COUNT(*) FROM (") + sql_ + QLatin1Char(')'), params_);
    // A query that gives no row counts as 0; rows typed and not yet written are not counted.
    return query.next() ? query.value(0).toInt() : 0;
}

void QueryModel::fetchAll() {
    while (canFetchMore()) fetchMore();
}

db::Record QueryModel::record(int row) const {
    QVariantList values;
    for (int c = 0; c < fields_.size(); ++c) values << cell(row, c);
    // For the append row cell gives nulls, so its record is a row of nulls.
    return db::Record(fields_, values);
}

QVariant QueryModel::value(int row, const QString& field) const {
    const int column = fieldIndex(field);
    return column < 0 ? QVariant() : cell(row, column);
}

void QueryModel::setEditing(Editing editing) {
    // A reset, since the flags, rowCount and the append row all depend on editing_.
    beginResetModel();
    editing_ = std::move(editing);
    // Rows typed but never written go with the editing they belonged to.
    QList<int> typed = newRows_.values();
    // Rows go from the highest index down so that no removal shifts one still to come: with new
    // rows {5, 7}, removing 5 first would move 7 to 6.
    std::sort(typed.begin(), typed.end(), std::greater<int>());
    for (const int row : typed) rows_.remove(row);
    newRows_.clear();
    pending_.clear();
    endResetModel();
}

bool QueryModel::isAppendRow(int row) const {
    // The append row's index is rows_.size(), and it exists only once every page is read.
    return editing_ && editing_->appendRow && atEnd_ && row == rows_.size();
}

bool QueryModel::isEditableField(int column) const {
    if (!editing_ || column < 0 || column >= fields_.size()) return false;
    const QString& name = fields_[column];
    // The rowid is never editable, even when it is listed among the fields.
    if (name.compare(editing_->rowidField, Qt::CaseInsensitive) == 0) return false;
    if (editing_->fields.isEmpty()) return true;
    return editing_->fields.contains(name, Qt::CaseInsensitive);
}

bool QueryModel::submitRow(int row) {
    const auto edits = pending_.constFind(row);
    // A row with nothing pending succeeds without a write.
    if (edits == pending_.constEnd()) return true;
    checkNumbers(row);
    const bool isNew = isNewRow(row);
    db::Record values = record(row);
    QStringList changed;
    // Only changed fields are written: edits on columns 1 and 3 give their two names.
    for (auto it = edits->constBegin(); it != edits->constEnd(); ++it) changed << fields_[it.key()];
    // A refused row keeps what was typed: the user corrects it or reverts it.
    if (editing_->validate && !editing_->validate(values, isNew)) return false;
    const qint64 rowid = writeRow(values, changed, isNew);
    QVector<QVariant> merged(fields_.size());
    for (int c = 0; c < fields_.size(); ++c) merged[c] = values.value(c);
    const int rowidColumn = fieldIndex(editing_->rowidField);
    // A new row takes the rowid the write returned, so a later change to it updates the row just
    // written.
    if (isNew && rowidColumn >= 0) merged[rowidColumn] = rowid;
    pending_.remove(row);
    // The row is now stored; setData already added the next empty row when it was typed.
    newRows_.remove(row);  // written where it was typed; the empty row already follows
    rows_[row] = merged;
    emit dataChanged(index(row, 0), index(row, fields_.size() - 1));
    return true;
}

qint64 QueryModel::writeRow(const db::Record& row, const QStringList& changed, bool isNew) {
    // A Writer replaces the built-in SQL entirely, and its result is taken as the rowid.
    if (editing_->write) return editing_->write(row, changed, isNew);
    QStringList names;
    QVariantList params;
    for (const QString& name : changed) {
        names << Database::quoted(name);
        // Values are gathered in the same order as the names, matching the marks built below.
        params << row.value(name);
    }
    if (isNew) {
        QStringList marks;
        // One mark per changed field, so columns and values pair by position.
        for (int i = 0; i < names.size(); ++i) marks << QStringLiteral("?");
        const QString sql = QStringLiteral("INSERT INTO ") + Database::quoted(editing_->table) +
                            QStringLiteral(" (") + names.join(QStringLiteral(", ")) +
                            QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) +
                            QLatin1Char(')');
        QSqlQuery query = run(db_, sql, params);
        // lastInsertId comes from the driver and is the rowid of the inserted record.
        return query.lastInsertId().toLongLong();
    }
    // An UPDATE needs the rowid the query read; without it no row can be named.
    if (fieldIndex(editing_->rowidField) < 0) {
        throw db::DbError(db::err::kGeneric,
                          QStringLiteral("La grille ne lit pas le champ ") + editing_->rowidField);
    }
    const qint64 rowid = row.value(editing_->rowidField).toLongLong();
    QStringList sets;
    for (const QString& name : names) sets << name + QStringLiteral(" = ?");
    // The rowid is bound last, matching the final `?` of the WHERE clause.
    params << rowid;
    run(db_,
        QStringLiteral("UPDATE ") + Database::quoted(editing_->table) + QStringLiteral(" SET ") +
            sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE rowid = ?"),
        params);
    return rowid;
}

QList<int> QueryModel::pendingRows() const {
    QList<int> rows = pending_.keys();
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool QueryModel::submitAll() {
    // Rows are submitted in ascending order; at the first refusal that row and the ones after it
    // stay pending.
    for (const int row : pendingRows())
        if (!submitRow(row)) return false;
    return true;
}

void QueryModel::revertRow(int row) {
    // A new row has no stored values to go back to, so it is taken out of the model.
    if (isNewRow(row)) {
        removeNewRow(row);
        return;
    }
    // QHash::remove returns 0 for a clean row: nothing changes and no signal is sent.
    if (!pending_.remove(row)) return;
    emit dataChanged(index(row, 0), index(row, fields_.size() - 1));
}

void QueryModel::removeNewRow(int row) {
    beginRemoveRows({}, row, row);
    rows_.remove(row);
    // The rows below move up one: so do their edits.
    QHash<int, QHash<int, QVariant>> pending;
    for (auto it = pending_.constBegin(); it != pending_.constEnd(); ++it)
        if (it.key() != row) pending.insert(it.key() > row ? it.key() - 1 : it.key(), it.value());
    pending_ = std::move(pending);
    QSet<int> added;
    for (const int r : std::as_const(newRows_))
        if (r != row) added.insert(r > row ? r - 1 : r);
    newRows_ = std::move(added);
    endRemoveRows();
}

int QueryModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    // The extra row counts only when atEnd_ is set, that is once every page is read.
    return rows_.size() + (editing_ && editing_->appendRow && atEnd_ ? 1 : 0);
}

int QueryModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : fields_.size();
}

QVariant QueryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= fields_.size())
        return {};
    const bool number = isNumericColumn(index.column());
    switch (role) {
        case Qt::DisplayRole:
            return displayText(index.row(), index.column());
        case Qt::EditRole:
            // A number is edited as the text it shows (with the workstation's separator).
            return number ? QVariant(displayText(index.row(), index.column()))
                          : cell(index.row(), index.column());
        case Qt::TextAlignmentRole:
            return number ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
        default:
            return {};
    }
}

QVariant QueryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= fields_.size()) return {};
        const QString caption = captions_.value(section);
        return caption.isEmpty() ? fields_[section] : caption;
    }
    // The vertical header shows "*" on the append row and a number counting from 1 elsewhere.
    if (isAppendRow(section)) return QStringLiteral("*");
    return section + 1;
}

Qt::ItemFlags QueryModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // Editability depends only on the column; the append row is editable wherever its column is.
    if (isEditableField(index.column())) flags |= Qt::ItemIsEditable;
    return flags;
}

bool QueryModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || !isEditableField(index.column()) ||
        index.row() >= rowCount())
        return false;
    QVariant stored = value;
    // Only text is read; a number that comes already typed as a number from an editor is kept as
    // it is.
    if (isNumericColumn(index.column()) && value.metaType().id() == QMetaType::QString) {
        // Typed text: "," or "." both read; empty is Null; anything else is kept as typed and
        // refused when the row is written.
        const QString typed = value.toString().trimmed();
        if (typed.isEmpty()) {
            stored = QVariant();
        } else if (const std::optional<double> number = text::parseNumber(typed)) {
            stored = *number;
        }
    }
    const int row = index.row();
    if (isAppendRow(row)) {
        // An editor opened on the empty row and closed blank (Tab from the row above opens one)
        // typed nothing: the empty row stays as it is, nothing to check or write.
        if (stored.isNull() || stored.toString().trimmed().isEmpty()) return true;
        // Typing into the empty row makes it a new row, and the next empty row appears below.
        beginInsertRows({}, row + 1, row + 1);
        rows_.append(QVector<QVariant>(fields_.size()));
        newRows_.insert(row);
        endInsertRows();
    }
    // pending_[row] creates the row's edit map on its first edit.
    pending_[row].insert(index.column(), stored);
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

bool QueryModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && !atEnd_;
}

void QueryModel::fetchMore(const QModelIndex& parent) {
    // Views (and the model tester) may ask again from inside the insertion signals.
    if (parent.isValid() || atEnd_ || fetching_) return;
    fetching_ = true;
    // The guard clears fetching_ on every return and when an error other than DbError passes
    // through.
    const auto done = qScopeGuard([this] { fetching_ = false; });
    QVector<QVector<QVariant>> page;
    try {
        page = readPage(rows_.size());
    } catch (const db::DbError& error) {
        // Setting atEnd_ also stops canFetchMore, so views stop asking for more pages.
        atEnd_ = true;  // nothing more is read; the grid reports the failure
        emit loadFailed(error.number(), error.text());
        return;
    }
    const bool last = page.size() < kPageSize;
    // The last page also brings in the append row: 40 rows read with appendRow inserts 41 rows
    // into the view.
    const int added = page.size() + (last && editing_ && editing_->appendRow ? 1 : 0);
    // An empty last page without an append row adds nothing; it only marks the end.
    if (added == 0) {
        atEnd_ = true;
        return;
    }
    // pageEnd_ stays as it was when the page is empty, since there is no new last row.
    if (!page.isEmpty()) pageEnd_ = keysOf(page.last());
    beginInsertRows({}, rows_.size(), rows_.size() + added - 1);
    rows_ += page;
    atEnd_ = last;
    endInsertRows();
}

}  // namespace borvex::ui
