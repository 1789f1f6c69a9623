#pragma once
// A grid bound to a query: QTableView over a QueryModel. A header click re-sorts by that
// column's field; a double click gives the row. Data failures go to the data error report.
//
// A grid that adds rows always offers an empty row at its foot: typing into it makes it a new
// row and puts the next empty row below (Tab from its last cell or Down moves there).
// An editable grid writes a row when the current row leaves it, and never drops an edit
// unasked: the edit under way is written (or refused) before the grid is queried again or
// sorted, when the focus leaves the grid for another control of its window (so before that
// control's handler acts), and when its window is closed. A refused row shows its message and
// stays on screen as typed, current again, with the focus back in the grid; the close or the
// new query does not happen. Escape on a row reverts its changes.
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
    ~BoundGrid() override;

    // Builds the model (replacing any previous one, whose pending edit is written first); a
    // failure is reported and false returned. Editing and captions set before stay in force.
    bool setQuery(QSqlDatabase db, const QString& sql, const QVariantList& params = {});
    // Runs the query again (after a write by the window, for example); the pending edit is
    // written first.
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

    int currentRecordRow() const;  // -1 without a current row (the empty row, a new row)
    db::Record currentRecord() const;
    // Writes the edit under way: the open editor's text, then every changed row. False when a
    // row is refused (its message shown; the row stays as typed, current again, the focus
    // back in the grid) or its write fails (reported; the change stays pending).
    bool commitPending();
    // Sorts as a header click would.
    bool sortByField(const QString& field);

signals:
    // Double click on a row of the model (never the empty row or a new row not written yet).
    void rowActivated(int row);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void attach(QueryModel* model);
    void placeTitle();
    void submitRow(int row);
    void flushEditor();
    void backTo(int row);
    void watchWindow();
    void focusMoved(QWidget* from, QWidget* to);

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
    bool committing_ = false;
    QPointer<QWidget> watchedWindow_;  // its close writes the pending edit first
};

// Writes the pending edits of every grid of `window` (commitPending); false at the first refusal.
bool commitGrids(QWidget* window);

}  // namespace borvex::ui
