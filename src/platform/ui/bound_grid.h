#pragma once
// A grid bound to a query: QTableView over a QueryModel. A header click re-sorts by that
// column's field; a double click gives the row; an editable grid writes a row when the current
// row leaves it. Data failures go to the data error report.

#include <QSqlDatabase>
#include <QTableView>

#include "platform/ui/query_model.h"

namespace borvex::ui {

class MessageService;

class BoundGrid : public QTableView {
    Q_OBJECT
public:
    explicit BoundGrid(MessageService& messages, QWidget* parent = nullptr);

    // Builds the model (replacing any previous one); the failure is reported and false
    // returned. Editing and captions set before stay in force.
    bool setQuery(QSqlDatabase db, const QString& sql, const QVariantList& params = {});
    // Runs the query again (after a write by the window, for example).
    bool requery();
    QueryModel* queryModel() const { return model_; }

    void setCaptions(const QStringList& captions);
    void hideField(const QString& field);
    void setEditing(QueryModel::Editing editing);
    void setSortOnHeaderClick(bool on) { sortOnClick_ = on; }

    int currentRecordRow() const;  // -1 without a current row
    db::Record currentRecord() const;
    // Writes the pending changes of the current row (before a window acts on the table).
    bool submitPending();
    // Sorts as a header click would.
    bool sortByField(const QString& field);

signals:
    // Double click on a row of the model (never the append row).
    void rowActivated(int row);

private:
    void attach(QueryModel* model);
    void submitRow(int row);

    MessageService& messages_;
    QueryModel* model_ = nullptr;
    QStringList captions_;
    QStringList hidden_;
    std::optional<QueryModel::Editing> editing_;
    bool sortOnClick_ = true;
};

}  // namespace borvex::ui
