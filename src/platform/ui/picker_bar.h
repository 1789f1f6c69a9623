#pragma once
// The way back from a picker grid (a list shown in place of a window's fields to choose a code,
// an article, a unit ...): a band under the grid with the button "&Retour" and, when the list
// holds no row, the text kEmptyPickerText. The button and Escape run `back`, the window's own
// return to what the picker covered: Escape in the grid, on the button, or anywhere in the window
// while the picker is shown and no control takes the key; Escape on a row being changed first
// gives the row its values back (the grid's own rule), a second Escape goes back. A picker shown
// after its window hid the control that had the focus takes the focus.
//
// The band follows the grid: shown and hidden with it, placed right under it in its parent's
// layout (a box layout, or the row under the grid's cells in a grid layout) each time the grid
// is shown, so a window may move its grid after adding the band. Its objectName is the grid's
// followed by "_retour" (the button) and "_vide" (the empty-list text).

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <functional>

#include "platform/ui/bound_grid.h"

namespace borvex::ui {

inline const QString kEmptyPickerText =
    QStringLiteral("Liste vide : aucune ligne à choisir. « Retour » ou Echap pour revenir.");
inline const QString kPickerBackCaption = QStringLiteral("&Retour");

class PickerBar : public QWidget {
    Q_OBJECT
public:
    PickerBar(BoundGrid* grid, std::function<void()> back);

    QPushButton* button() const { return button_; }
    QLabel* emptyLabel() const { return empty_; }
    // The empty-list text shown when the grid's query found no row.
    void refresh();
    // Runs `back` when the grid is shown (a hidden picker has nothing to leave).
    void goBack();
    void setBack(std::function<void()> back) { back_ = std::move(back); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    void watchWindow();
    void takeFocusIfLost();

    QPointer<BoundGrid> grid_;
    QPointer<QWidget> window_;
    std::function<void()> back_;
    QPushButton* button_ = nullptr;
    QLabel* empty_ = nullptr;
};

// The band of `grid`, created once; a second call changes its `back`.
PickerBar* addPickerBar(BoundGrid* grid, std::function<void()> back);
// The band of `grid`, nullptr without one.
PickerBar* pickerBarOf(const BoundGrid* grid);

}  // namespace borvex::ui
