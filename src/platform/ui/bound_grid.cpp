#include "platform/ui/bound_grid.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScopedValueRollback>

#include "platform/ui/error_report.h"

namespace borvex::ui {

BoundGrid::BoundGrid(MessageService& messages, QWidget* parent)
    : QTableView(parent), messages_(messages) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    horizontalHeader()->setSectionsClickable(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (!sortOnClick_ || !model_) return;
        sortByField(model_->fieldNames().value(section));
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (model_ && index.isValid() && !model_->isAppendRow(index.row()) &&
            !model_->isNewRow(index.row()))
            emit rowActivated(index.row());
    });
    connect(qApp, &QApplication::focusChanged, this, &BoundGrid::focusMoved);
}

BoundGrid::~BoundGrid() {
    // A grid destroyed with the focus (its window closed) gives the focus up in QWidget's own
    // destructor: that focus change must not reach this half-destroyed grid.
    disconnect(qApp, &QApplication::focusChanged, this, &BoundGrid::focusMoved);
}

bool BoundGrid::setQuery(QSqlDatabase db, const QString& sql, const QVariantList& params) {
    if (!commitPending()) return false;
    QueryModel* model = nullptr;
    if (!guarded(messages_, [&] { model = new QueryModel(std::move(db), sql, params, this); }))
        return false;
    attach(model);
    return true;
}

void BoundGrid::attach(QueryModel* model) {
    QueryModel* previous = model_;
    model_ = model;
    if (editing_) model_->setEditing(*editing_);
    if (!captions_.isEmpty()) model_->setCaptions(captions_);
    for (auto it = formats_.constBegin(); it != formats_.constEnd(); ++it)
        model_->setFormat(it.key(), it.value());
    setModel(model_);
    if (previous) previous->deleteLater();
    for (const QString& field : hidden_) hideField(field);
    fitColumns();
    connect(model_, &QAbstractItemModel::modelReset, this, &BoundGrid::fitColumns);
    connect(model_, &QueryModel::loadFailed, this,
            [this](int number, const QString& text) { erreur_donnees(messages_, number, text); });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                if (previous.isValid() && previous.row() != current.row())
                    submitRow(previous.row());
            });
}

bool BoundGrid::requery() {
    if (!model_ || !commitPending()) return false;
    return guarded(messages_, [&] { model_->requery(); });
}

void BoundGrid::setCaptions(const QStringList& captions) {
    captions_ = captions;
    if (model_) model_->setCaptions(captions);
}

void BoundGrid::setFormat(const QString& field, const QString& pattern) {
    formats_.insert(field.toLower(), pattern);
    if (model_) {
        model_->setFormat(field, pattern);
        fitColumns();
    }
}

void BoundGrid::setColumnWidthHint(const QString& field, int pixels) {
    widthHints_.insert(field.toLower(), pixels);
    if (model_) fitColumns();
}

void BoundGrid::fitColumns() {
    if (!model_) return;
    // Long labels are not allowed to push the other columns out of sight.
    constexpr int kMaxFitted = 420;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const int rows = qMin(model_->rowCount(), QueryModel::kPageSize);
    for (int c = 0; c < model_->columnCount(); ++c) {
        if (isColumnHidden(c)) continue;
        const int hint = widthHints_.value(model_->fieldNames().value(c).toLower(), 0);
        int fitted = horizontalHeader()->sectionSizeHint(c);
        QAbstractItemDelegate* delegate = itemDelegateForColumn(c);
        if (!delegate) delegate = itemDelegate();
        for (int r = 0; r < rows; ++r) {
            // The grid line takes a pixel of the cell.
            const int cell = delegate->sizeHint(option, model_->index(r, c)).width() + 2;
            fitted = qMax(fitted, cell + (showGrid() ? 1 : 0));
        }
        setColumnWidth(c, qMax(hint, qMin(fitted, qMax(hint, kMaxFitted))));
    }
}

void BoundGrid::setTitle(const QString& title) {
    title_ = title;
    placeTitle();
    if (titleLabel_) titleLabel_->setVisible(!title_.isEmpty() && !isHidden());
}

namespace {
// The box layout, at any depth under `layout`, that holds `widget`.
QBoxLayout* boxHolding(QLayout* layout, QWidget* widget) {
    if (!layout) return nullptr;
    if (auto* box = qobject_cast<QBoxLayout*>(layout); box && box->indexOf(widget) >= 0) return box;
    for (int i = 0; i < layout->count(); ++i)
        if (QBoxLayout* found = boxHolding(layout->itemAt(i)->layout(), widget)) return found;
    return nullptr;
}
}  // namespace

void BoundGrid::placeTitle() {
    if (!parentWidget()) return;
    if (!titleLabel_) {
        if (title_.isEmpty()) return;
        titleLabel_ = new QLabel(parentWidget());
        titleLabel_->setObjectName(objectName() + QStringLiteral("_titre"));
        titleLabel_->setAlignment(Qt::AlignCenter);
        titleLabel_->setFrameShape(QFrame::Panel);
        titleLabel_->setFrameShadow(QFrame::Raised);
        titleLabel_->setAutoFillBackground(true);
        titleLabel_->setBackgroundRole(QPalette::Button);
        titleLabel_->setForegroundRole(QPalette::ButtonText);
        titleLabel_->setMargin(2);
    }
    titleLabel_->setText(title_);
    if (titleLabel_->parentWidget() != parentWidget()) titleLabel_->setParent(parentWidget());
    QBoxLayout* box = boxHolding(parentWidget()->layout(), this);
    if (!box) return;  // not laid out yet: placed when the grid is shown
    const int label = box->indexOf(titleLabel_);
    if (label >= 0 && label == box->indexOf(this) - 1) return;
    if (label >= 0) box->removeWidget(titleLabel_);
    box->insertWidget(box->indexOf(this), titleLabel_);
}

void BoundGrid::setVisible(bool visible) {
    QTableView::setVisible(visible);
    placeTitle();
    if (titleLabel_) titleLabel_->setVisible(visible && !title_.isEmpty());
}

bool BoundGrid::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::ParentChange:
            placeTitle();
            watchWindow();
            break;
        case QEvent::Close:
            // A grid that is a window of its own.
            if (window() == this && !commitPending()) {
                event->ignore();
                return true;
            }
            break;
        case QEvent::Polish:
        case QEvent::Show:
        case QEvent::FontChange:
        case QEvent::StyleChange: {
            // The texts are measured in the font the grid is finally shown with.
            const bool handled = QTableView::event(event);
            fitColumns();
            if (event->type() == QEvent::Show) watchWindow();
            return handled;
        }
        default:
            break;
    }
    return QTableView::event(event);
}

void BoundGrid::hideField(const QString& field) {
    if (!hidden_.contains(field, Qt::CaseInsensitive)) hidden_ << field;
    if (!model_) return;
    const int column = model_->fieldIndex(field);
    if (column >= 0) setColumnHidden(column, true);
}

void BoundGrid::setEditing(QueryModel::Editing editing) {
    editing_ = editing;
    watchWindow();
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    if (model_) model_->setEditing(std::move(editing));
}

int BoundGrid::currentRecordRow() const {
    const QModelIndex index = currentIndex();
    if (!model_ || !index.isValid() || model_->isAppendRow(index.row()) ||
        model_->isNewRow(index.row()))
        return -1;
    return index.row();
}

db::Record BoundGrid::currentRecord() const {
    const int row = currentRecordRow();
    return row < 0 ? db::Record() : model_->record(row);
}

void BoundGrid::submitRow(int row) {
    if (!model_ || !model_->isDirty(row) || committing_) return;
    const QScopedValueRollback<bool> busy(committing_, true);
    bool written = false;
    if (guarded(messages_, [&] { written = model_->submitRow(row); }) && written) return;
    // Refused or failed: back to the row as typed, once the move that left it is over.
    QPointer<QueryModel> model(model_);
    QMetaObject::invokeMethod(
        this,
        [this, model, row] {
            if (model && model == model_ && model_->isDirty(row)) backTo(row);
        },
        Qt::QueuedConnection);
}

void BoundGrid::flushEditor() {
    if (state() != QAbstractItemView::EditingState) return;
    // The open editor is the focused widget, or holds it.
    QWidget* editor = QApplication::focusWidget();
    while (editor && editor->parentWidget() != viewport()) editor = editor->parentWidget();
    if (!editor) return;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

bool BoundGrid::commitPending() {
    if (!model_ || !model_->isEditable()) return true;
    if (committing_) return false;  // a commit of this grid is under way (its message shows)
    const QScopedValueRollback<bool> busy(committing_, true);
    flushEditor();
    for (const int row : model_->pendingRows()) {
        bool written = false;
        if (!guarded(messages_, [&] { written = model_->submitRow(row); }) || !written) {
            backTo(row);
            return false;
        }
    }
    return true;
}

void BoundGrid::backTo(int row) {
    if (!model_ || row < 0 || row >= model_->rowCount()) return;
    int column = currentIndex().isValid() ? currentIndex().column() : -1;
    if (column < 0 || isColumnHidden(column)) {
        column = 0;
        while (column < model_->columnCount() - 1 && isColumnHidden(column)) ++column;
    }
    setCurrentIndex(model_->index(row, column));
    scrollTo(currentIndex());
    if (!isVisible()) return;
    if (!window()->isActiveWindow()) window()->activateWindow();
    setFocus(Qt::OtherFocusReason);
}

void BoundGrid::watchWindow() {
    QWidget* top = window();
    if (top == this) top = nullptr;  // handled in event()
    if (top == watchedWindow_) return;
    if (watchedWindow_) watchedWindow_->removeEventFilter(this);
    watchedWindow_ = top;
    if (top) top->installEventFilter(this);
}

bool BoundGrid::eventFilter(QObject* watched, QEvent* event) {
    // The window closes (Quitter, title bar) only once the edit under way is written.
    if (watched == watchedWindow_ && event->type() == QEvent::Close && !commitPending()) {
        event->ignore();
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

void BoundGrid::focusMoved(QWidget* from, QWidget* to) {
    if (!model_ || !model_->hasPending() || committing_) return;
    if (!from || (from != this && !isAncestorOf(from))) return;
    // Focus lost to a message box, a popup or another window writes nothing yet.
    if (!to || to == this || isAncestorOf(to) || to->window() != window()) return;
    // After the focus change: a refusal then takes the focus back, so the control that was
    // being clicked does not act.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (model_ && model_->hasPending()) commitPending();
        },
        Qt::QueuedConnection);
}

void BoundGrid::keyPressEvent(QKeyEvent* event) {
    // Down from the text being typed into the empty row: that text goes in first, which puts
    // the next empty row below to move to (Tab does the same through the editor's delegate).
    if ((event->key() == Qt::Key_Down || event->key() == Qt::Key_PageDown) && model_ &&
        state() == QAbstractItemView::EditingState && model_->isAppendRow(currentIndex().row()))
        flushEditor();
    // Escape on a changed row (no editor open) gives the row its stored values back.
    if (event->key() == Qt::Key_Escape && model_ && state() != QAbstractItemView::EditingState &&
        model_->isDirty(currentIndex().row())) {
        model_->revertRow(currentIndex().row());
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

bool BoundGrid::sortByField(const QString& field) {
    if (!model_ || model_->fieldIndex(field) < 0) return false;
    if (!commitPending()) return false;
    bool sorted = false;
    if (!guarded(messages_, [&] { sorted = model_->sortBy(field); })) return false;
    if (sorted) horizontalHeader()->setSortIndicator(model_->fieldIndex(field), Qt::AscendingOrder);
    horizontalHeader()->setSortIndicatorShown(sorted);
    for (const QString& hiddenField : hidden_) hideField(hiddenField);
    return sorted;
}

bool commitGrids(QWidget* window) {
    for (BoundGrid* grid : window->findChildren<BoundGrid*>())
        if (!grid->commitPending()) return false;
    return true;
}

}  // namespace borvex::ui
