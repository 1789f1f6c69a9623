/*
 * Builds and runs the SQL for one table's rows limited by fixed scope columns. Each WHERE clause
 * is built from column names, with values bound in the same order: scope values first, then key
 * parts. Lists break ties by rowid, so every reader sees one stable order. save and removeFirst
 * look a row up and write it within one db::Transaction, and reach commit only after the write.
 */
#include "platform/ui/record_store.h"

#include "platform/db/collation.h"

namespace borvex::ui {

namespace {

bool sameKey(const QStringList& a, const QStringList& b) {
    // Keys of different lengths never match, while {"a1"} and {"A1"} do.
    if (a.size() != b.size()) return false;
    for (int i = 0; i < a.size(); ++i)
        if (a[i].compare(b[i], Qt::CaseInsensitive) != 0) return false;  // the tables' collation
    return true;
}

// "a = ? AND b = ?": the columns' values go as bound parameters, in this order.
QString allEqual(const QStringList& columns) {
    QStringList conditions;
    for (const QString& c : columns) conditions << c + " = ?";
    // No columns give an empty string, which listSql reads as no WHERE clause.
    return conditions.join(" AND ");
}

}  // namespace

// columns_ and textColumns_ read definition_.table after the move. This works because definition_
// is declared before them and is therefore initialized first.
RecordStore::RecordStore(db::Database& db, RecordSpec definition)
    : db_(&db),
      definition_(std::move(definition)),
      columns_(db.columns(definition_.table)),
      textColumns_(db::textColumns(db, definition_.table)) {}

QString RecordStore::scopeWhere() const {
    return allEqual(definition_.scope.names());
}

namespace {
QString selectList(const QStringList& columns) {
    // rowid always comes first, so rows carry it even when only some columns are asked for.
    return columns.isEmpty() ? QStringLiteral("rowid, *") : "rowid, " + columns.join(", ");
}
}  // namespace

QString RecordStore::orderTerm(const QString& orderBy) const {
    // Only a name that matches a table column, ignoring case, reaches the SQL; anything else falls
    // back to table order.
    if (orderBy.isEmpty() || !columns_.contains(orderBy, Qt::CaseInsensitive)) return {};
    return db::orderTerm(orderBy, textColumns_.contains(orderBy, Qt::CaseInsensitive));
}

QString RecordStore::listSql(const QString& orderBy, const QStringList& columns) const {
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(selectList(columns), definition_.table);
    const QString where = scopeWhere();
    if (!where.isEmpty()) sql += " WHERE " + where;
    const QString order = orderTerm(orderBy);
    // The trailing rowid orders rows whose sort values are equal, so list and cursor agree row for
    // row.
    sql += order.isEmpty() ? QStringLiteral(" ORDER BY rowid") : " ORDER BY " + order + ", rowid";
    return sql;
}

db::CursorQuery RecordStore::cursorQuery(const QString& orderBy) const {
    return {definition_.table, scopeWhere(), listParams(), orderTerm(orderBy), {}};
}

QVariantList RecordStore::listParams() const {
    return definition_.scope.values();
}

QVector<db::Record> RecordStore::list(const QString& orderBy) const {
    return db_->select(listSql(orderBy), listParams());
}

QString RecordStore::keySql(const QStringList& columns) const {
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY rowid")
        .arg(selectList(columns), definition_.table,
             allEqual(definition_.scope.names() + definition_.keyFields));
}

QVariantList RecordStore::keyParams(const QStringList& key) const {
    QVariantList p = definition_.scope.values();
    // Missing key parts bind an empty QString and extra parts are dropped. For example, keyFields
    // {"rem_art","rem_clt"} with key {"A"} binds the scope values, then "A", then "".
    for (int i = 0; i < definition_.keyFields.size(); ++i) p << key.value(i);
    return p;
}

std::optional<db::Record> RecordStore::find(const QStringList& key) const {
    // Combined with keySql's ORDER BY rowid, LIMIT 1 returns the first row of the key.
    return db_->selectOne(keySql() + " LIMIT 1", keyParams(key));
}

QStringList RecordStore::keyOf(const db::Record& row) const {
    QStringList key;
    for (const QString& k : definition_.keyFields) key << row.text(k);
    return key;
}

SaveOutcome RecordStore::save(const QStringList& original, const db::Record& fields) {
    const QStringList typed = keyOf(fields);
    db::Transaction tx(*db_);
    const std::optional<db::Record> row = find(typed);
    if (original.isEmpty()) {
        if (row) return SaveOutcome::AlreadyExists;
        db::Record full = definition_.scope;
        // The scope columns come first; a field with the same name replaces the scope value.
        for (int i = 0; i < fields.size(); ++i) full.set(fields.names()[i], fields.value(i));
        db_->insert(definition_.table, full);
        tx.commit();
        return SaveOutcome::Created;
    }
    if (!row) return SaveOutcome::DoesNotExist;
    // The row found holds the typed key; unless that key is the original one, ignoring case,
    // another row's key was typed.
    if (!sameKey(original, typed)) return SaveOutcome::AlreadyExists;
    db_->updateRowid(definition_.table, row->value("rowid").toLongLong(), fields);
    tx.commit();
    return SaveOutcome::Updated;
}

bool RecordStore::removeFirst(const QStringList& key) {
    db::Transaction tx(*db_);
    const std::optional<db::Record> row = find(key);
    if (!row) return false;
    // Deleting by rowid removes a single row even when several rows share the key.
    db_->deleteRowid(definition_.table, row->value("rowid").toLongLong());
    tx.commit();
    return true;
}

QString RecordStore::checkCell(qint64 rowid, const db::Record& rowAfterEdit) const {
    const QStringList key = keyOf(rowAfterEdit);
    for (const QString& part : key)
        if (part.trimmed().isEmpty()) return msg::kCodeObligatoire;
    const QVector<db::Record> same = db_->select(keySql(), keyParams(key));
    for (const db::Record& r : same)
        if (r.value("rowid").toLongLong() != rowid) return msg::kCodeExiste;
    return {};
}

}  // namespace borvex::ui
