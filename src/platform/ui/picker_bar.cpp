/*
 * Keeps a band under a picker grid that holds a text shown when the list is empty and a back
 * button, and ties it to the grid's life and visibility. A single event filter on the grid, its
 * viewport, the band itself and the grid's window drives the band. Showing the grid places the
 * band under it in the parent's layout, refreshes the empty text, shows the band, starts watching
 * the window and gives the grid the focus if no control holds it; hiding the grid hides the band.
 * The button and Escape both end in goBack, which runs the stored callback only while the grid is
 * shown. A dynamic property on the grid points back to its band, so addPickerBar makes one band
 * per grid.
 */
#include "platform/ui/picker_bar.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPointer>

namespace borvex::ui {

namespace {

// Name of the dynamic property on the grid that holds its band; the constructor sets it and
// pickerBarOf reads it back.
const char* const kBarProperty = "borvexPickerBar";

// The layout, at any depth under `layout`, that holds `widget`.
QLayout* layoutHolding(QLayout* layout, QWidget* widget) {
    if (!layout) return nullptr;
    if (layout->indexOf(widget) >= 0) return layout;
    // Depth-first: the layout's direct items are checked first, then each nested layout in turn;
    // an item that is a widget or a spacer has a null layout() and ends that branch.
    for (int i = 0; i < layout->count(); ++i)
        if (QLayout* found = layoutHolding(layout->itemAt(i)->layout(), widget)) return found;
    return nullptr;
}

}  // namespace

PickerBar::PickerBar(BoundGrid* grid, std::function<void()> back)
    : QWidget(grid->parentWidget()), grid_(grid), back_(std::move(back)) {
    setObjectName(grid->objectName() + QStringLiteral("_bande"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 0, 2);
    empty_ = new QLabel(kEmptyPickerText, this);
    empty_->setObjectName(grid->objectName() + QStringLiteral("_vide"));
    empty_->hide();
    button_ = new QPushButton(kPickerBackCaption, this);
    button_->setObjectName(grid->objectName() + QStringLiteral("_retour"));
    // Without auto-default the button does not become the default button a dialog presses on Enter
    // when it gets the focus, so Enter keeps working in the grid.
    button_->setAutoDefault(false);
    button_->setToolTip(QStringLiteral("Revenir sans rien choisir (Echap)"));
    row->addWidget(empty_, 1);
    row->addStretch(0);
    row->addWidget(button_);
    connect(button_, &QPushButton::clicked, this, &PickerBar::goBack);
    grid->installEventFilter(this);
    // Paints of the viewport drive refresh, so the empty text follows the list each time it is
    // drawn.
    grid->viewport()->installEventFilter(this);
    installEventFilter(this);  // Escape on the button comes up to the band
    // The band goes when the grid goes; grid_ is a QPointer and turns null, which is why each
    // method checks it first.
    connect(grid, &QObject::destroyed, this, &QObject::deleteLater);
    // isHidden is the grid's own hide flag, so a grid merely inside a hidden window still counts
    // as shown; a band without a parent stays hidden.
    setVisible(parentWidget() && !grid->isHidden());
    grid->setProperty(kBarProperty, QVariant::fromValue(static_cast<QObject*>(this)));
}

void PickerBar::refresh() {
    if (!grid_) return;
    const QueryModel* model = grid_->queryModel();
    const bool empty = model && model->totalCount() == 0;
    // The label is toggled only when its state differs, because refresh runs on every viewport
    // paint and each call runs the model's COUNT(*) query. A grid without a model counts as not
    // empty.
    if (empty_->isHidden() == empty) empty_->setVisible(empty);
}

void PickerBar::goBack() {
    if (!grid_ || grid_->isHidden() || !back_) return;
    back_();
}

void PickerBar::place() {
    if (!grid_) return;
    QWidget* parent = grid_->parentWidget();
    if (!parent) return;
    // A grid moved to another parent takes its band along before the layouts are searched.
    if (parentWidget() != parent) setParent(parent);
    QLayout* holder = layoutHolding(parent->layout(), grid_);
    if (!holder) return;
    if (auto* box = qobject_cast<QBoxLayout*>(holder)) {
        const int at = box->indexOf(grid_) + 1;
        // The band already sits right after the grid: nothing to move.
        if (box->indexOf(this) == at) return;
        if (QLayout* old = layoutHolding(parent->layout(), this)) old->removeWidget(this);
        // The grid's index is read again: when the band was removed from this same box before the
        // grid, the grid moved up one place and `at` is stale.
        box->insertWidget(box->indexOf(grid_) + 1, this);
        return;
    }
    if (auto* cells = qobject_cast<QGridLayout*>(holder)) {
        int row = 0, column = 0, rows = 1, columns = 1;
        cells->getItemPosition(cells->indexOf(grid_), &row, &column, &rows, &columns);
        if (const int mine = cells->indexOf(this); mine >= 0) {
            int r = 0, c = 0, rs = 1, cs = 1;
            cells->getItemPosition(mine, &r, &c, &rs, &cs);
            // Already in the row right under the grid's cells, over the same columns: nothing to
            // move.
            if (r == row + rows && c == column && cs == columns) return;
        }
        if (QLayout* old = layoutHolding(parent->layout(), this)) old->removeWidget(this);
        // For example, a grid at row 1 spanning 2 rows and 3 columns puts the band at row 3, the
        // grid's column, one row high and 3 columns wide.
        cells->addWidget(this, row + rows, column, 1, columns);
    }
}

bool PickerBar::eventFilter(QObject* watched, QEvent* event) {
    if (!grid_) return QWidget::eventFilter(watched, event);
    if (watched == grid_) {
        switch (event->type()) {
            case QEvent::ShowToParent:
                place();
                refresh();
                // Placed before it is shown, so the band appears in its place; the window is
                // watched before the focus is taken so that Escape reaches this filter at once.
                show();
                raise();
                watchWindow();
                takeFocusIfLost();
                break;
            case QEvent::HideToParent:
                hide();
                break;
            case QEvent::ParentChange:
                place();
                // After a reparent the band shows only when it has a parent and the grid is not
                // explicitly hidden.
                setVisible(parentWidget() && !grid_->isHidden());
                break;
            case QEvent::KeyPress: {
                auto* key = static_cast<QKeyEvent*>(event);
                if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier) break;
                // A row being changed gets its values back first (the grid's own Escape).
                const QueryModel* model = grid_->queryModel();
                // Returning false here lets the key reach the grid, which reverts the row; a later
                // Escape on a clean row goes back.
                if (model && model->isDirty(grid_->currentIndex().row())) break;
                goBack();
                return true;
            }
            default:
                break;
        }
    } else if (watched == grid_->viewport()) {
        if (event->type() == QEvent::Paint) refresh();
    } else if ((watched == this || watched == window_) && event->type() == QEvent::KeyPress) {
        // Escape that no control took (the band's button, a window whose focused control was
        // hidden to show the picker): back, when the picker is shown.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier &&
            !grid_->isHidden() && grid_->isVisible()) {
            goBack();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PickerBar::watchWindow() {
    QWidget* top = grid_->window();
    // The window already watched needs nothing; a grid that is itself the top-level window has no
    // other window to watch.
    if (top == window_ || top == grid_) return;
    if (window_) window_->removeEventFilter(this);
    window_ = top;
    window_->installEventFilter(this);
}

// The handler that showed the picker hid the control that had the focus: the list takes it, so
// that the arrows, Enter and Escape work at once.
void PickerBar::takeFocusIfLost() {
    // Focus stays where it is when a visible control of the same window, other than the window
    // itself, holds it; otherwise the grid takes it.
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus->isVisible() && focus->window() == grid_->window() &&
        focus != grid_->window())
        return;
    if (grid_->isVisible()) grid_->setFocus(Qt::OtherFocusReason);
}

PickerBar* addPickerBar(BoundGrid* grid, std::function<void()> back) {
    // A grid that already has a band keeps it and only gets the new callback, so calling again
    // never stacks a second band.
    if (PickerBar* bar = pickerBarOf(grid)) {
        bar->setBack(std::move(back));
        return bar;
    }
    return new PickerBar(grid, std::move(back));
}

PickerBar* pickerBarOf(const BoundGrid* grid) {
    // A grid without the property gives a null QObject, so the cast returns nullptr.
    return qobject_cast<PickerBar*>(grid->property(kBarProperty).value<QObject*>());
}

}  // namespace borvex::ui
