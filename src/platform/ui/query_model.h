#pragma once
// A table model over a parameterised query, for the grids. Rows are read in pages (see readPage;
// each page a finished statement, so no read lock is held between pages); the record
// count is a COUNT(*) over the same query. Sorting appends an ORDER BY on one of the model's
// own fields, never on free text. Optionally the grid writes edited cells back: a row keeps
// its changes until it is submitted (the view submits when the current row changes), and a
// trailing empty row takes new records: as soon as something not blank is typed into it, it becomes
// a new row (not written yet) and another empty row follows it, so the user can always move on to
// the next record, which writes the one left. A change is never dropped unasked: a query run again
// writes the pending rows first, and a refused row keeps its changes until they are corrected
// or reverted (a new row reverted goes away).
//
// Numbers are shown with a display format per field ("Fixed", "#####0.00", ...; "General
// Number" for a numeric field without one), right-aligned. Such a cell is edited as the text it
// shows; the text typed is read with "," or "." and written as a number (empty: Null). A text
// that is no number stays pending and its row is refused when written (error 13).

#include <QAbstractTableModel>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <optional>

#include "platform/db/database.h"
#include "platform/db/keyset.h"

namespace borvex::ui {

class QueryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Refuses a row before it is written (the validator shows its own message); `isNew` for
    // the append row.
    using Validator = std::function<bool(const db::Record& row, bool isNew)>;
    // Writes a row in place of the built-in UPDATE/INSERT by rowid; returns the row's rowid.
    using Writer =
        std::function<qint64(const db::Record& row, const QStringList& changed, bool isNew)>;

    struct Editing {
        QString table;                                 // where the rows are written
        QString rowidField = QStringLiteral("rowid");  // a field of the query: the row's rowid
        QStringList fields;  // the editable fields; empty: every field but the rowid
        bool appendRow = false;
        Validator validate;
        Writer write;
    };

    static constexpr int kPageSize = 256;

    // Runs the query at once; throws db::DbError when it fails.
    QueryModel(QSqlDatabase db, QString sql, QVariantList params = {}, QObject* parent = nullptr);

    // Both write the pending rows first; false (nothing run) when one of them is refused.
    // Throw db::DbError when a write or the query fails.
    bool setQuery(const QString& sql, const QVariantList& params = {});
    bool requery();

    const QStringList& fieldNames() const { return fields_; }
    int fieldIndex(const QString& name) const;  // -1 when not a field of the model
    void setCaptions(const QStringList& captions);

    // Display format of a field ("" removes it); kept across queries.
    void setFormat(const QString& field, const QString& pattern);
    QString format(const QString& field) const;
    // A field declared numeric, or one given a format.
    bool isNumericColumn(int column) const;
    QString displayText(int row, int column) const;

    // Sorts by one of the model's fields; false (nothing done) for any other name, or when a
    // pending row is refused.
    bool sortBy(const QString& field, Qt::SortOrder order = Qt::AscendingOrder);
    QString sortField() const { return sortField_; }

    // Every row of the query, counted without reading them.
    int totalCount() const;
    int loadedCount() const { return rows_.size(); }
    void fetchAll();

    db::Record record(int row) const;  // current values, pending edits included
    QVariant value(int row, const QString& field) const;

    void setEditing(Editing editing);
    bool isEditable() const { return editing_.has_value(); }
    // The empty row at the foot.
    bool isAppendRow(int row) const;
    // A row typed at the foot and not written yet.
    bool isNewRow(int row) const { return newRows_.contains(row); }
    bool isDirty(int row) const { return pending_.contains(row); }
    bool hasPending() const { return !pending_.isEmpty(); }
    QList<int> pendingRows() const;  // in row order
    // Writes the changes of `row` (an INSERT for a new row). Returns false when the validator
    // refuses; throws
    // db::DbError when the write fails. Either way the changes stay pending.
    bool submitRow(int row);
    // Every pending row, in row order; false at the first refusal.
    bool submitAll();
    // Gives the row its stored values back; a new row is taken away.
    void revertRow(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex& parent = {}) const override;
    void fetchMore(const QModelIndex& parent = {}) override;

signals:
    // A page could not be read while the view was scrolling.
    void loadFailed(int number, const QString& text);

private:
    QString pagedSql() const;
    // A sorted query with a rowid field (one row each) reads its pages by key: the rows after
    // the last one read, ties broken by the rowid, so a deep page comes as soon as the first
    // (OFFSET would sort and skip every row before it), and rows written meanwhile before it
    // neither repeat nor push rows out. Any other query reads them by LIMIT and OFFSET.
    QVector<QVector<QVariant>> readPage(int offset) const;
    // Paging by key: the columns of the sort field and of the rowid (empty when the query is
    // not sorted or has no rowid field), their order, and their values on the last row read.
    QList<int> keyColumns() const;
    db::KeysetOrder keysetOrder(const QList<int>& columns) const;
    QVariantList keysOf(const QVector<QVariant>& row) const;
    void readFields();
    bool isEditableField(int column) const;
    QVariant cell(int row, int column) const;  // stored value, pending edit included
    void checkNumbers(int row) const;          // throws db::DbError 13
    qint64 writeRow(const db::Record& row, const QStringList& changed, bool isNew);
    void removeNewRow(int row);

    QSqlDatabase db_;
    QString sql_;
    QVariantList params_;
    QString sortField_;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    QStringList fields_;
    QStringList captions_;
    QVector<bool> numeric_;            // per column: declared numeric
    QHash<QString, QString> formats_;  // lower-case field -> pattern
    QVector<QVector<QVariant>> rows_;
    QVariantList pageEnd_;  // keysOf the last row read from the file, as read
    bool atEnd_ = false;
    bool fetching_ = false;
    QHash<int, QHash<int, QVariant>> pending_;  // row -> column -> new value
    QSet<int> newRows_;  // rows of rows_ typed at the foot, not written yet (stored values null)
    std::optional<Editing> editing_;
};

}  // namespace borvex::ui
