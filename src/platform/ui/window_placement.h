#pragma once
// A window opened by another one (a print window by its entry window) appears over it: centred
// on its caller, kept whole on the caller's screen.

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace borvex::ui {

// Top-left that centres a window of `size` on `caller`, moved back inside `screen` (its
// top-left corner first when it is the larger).
QPoint centredOver(const QRect& caller, QSize size, const QRect& screen);

// Moves `window` over `caller` (its frame, as it stands) on the caller's screen. Without a
// caller: centred on the screen's free area.
void placeOver(QWidget& window, const QWidget* caller);

}  // namespace borvex::ui
