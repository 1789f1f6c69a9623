#pragma once
// How every window presents itself: caption, centred on the screen, window state.

#include <QPoint>
#include <QSize>
#include <QString>

class QWidget;

namespace borvex::ui {

enum WindowState { kNormal = 0, kMinimized = 1, kMaximized = 2 };

// Top-left that centres `window` on `screen`; negative when the window is the larger.
QPoint centredPosition(QSize screen, QSize window);

void init_fenetre(QWidget& window, const QString& title, int state = kNormal);

// Puts a window about to be shown for the first time where it can be seen whole: at the size
// its layout asks for, centred on the screen's free area, its top-left corner never off it.
// (Windows call init_fenetre before their controls exist, when their size is not yet known.)
void placeOnScreen(QWidget& window);

}  // namespace borvex::ui
