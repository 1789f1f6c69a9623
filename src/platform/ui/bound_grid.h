#pragma once
// A grid bound to a query: QTableView over a QueryModel. A header click re-sorts by that
// column's field; a double click gives the row; an editable grid writes a row when the current
// row leaves it. Data failures go to the data error report.
//
// Columns are as wide as their header and the rows of the first page (and at least the width
// the window asks for); numbers are shown with the field's display format. A title, when set,
// is shown as a caption band above the grid, and is shown and hidden with it.

#include <QHash>
#include <QLabel>
#include <QPointer>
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
    // Display format of a numeric field ("Fixed", "#####0.00", ...).
    void setFormat(const QString& field, const QString& pattern);
    // The least width of a field's column, in pixels.
    void setColumnWidthHint(const QString& field, int pixels);
    // Widens the columns to their header and the rows loaded.
    void fitColumns();
    void setTitle(const QString& title);
    QString title() const { return title_; }
    QLabel* titleLabel() const { return titleLabel_; }
    void setVisible(bool visible) override;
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

protected:
    bool event(QEvent* event) override;

private:
    void attach(QueryModel* model);
    void placeTitle();
    void submitRow(int row);

    MessageService& messages_;
    QueryModel* model_ = nullptr;
    QStringList captions_;
    QStringList hidden_;
    QHash<QString, QString> formats_;  // lower-case field -> pattern
    QHash<QString, int> widthHints_;   // lower-case field -> pixels
    QString title_;
    QPointer<QLabel> titleLabel_;
    std::optional<QueryModel::Editing> editing_;
    bool sortOnClick_ = true;
};

}  // namespace borvex::ui
