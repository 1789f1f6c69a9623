#pragma once
// How every window presents itself: caption, centred on the screen, window state.

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

namespace borvex::ui {

enum WindowState { kNormal = 0, kMinimized = 1, kMaximized = 2 };

// Top-left that centres `window` on `screen`; negative when the window is the larger.
QPoint centredPosition(QSize screen, QSize window);

void init_fenetre(QWidget& window, const QString& title, int state = kNormal);

// The rectangle a window's frame (title bar and borders included) takes within `area`: moved
// in, made smaller when it is larger than the area (never below `least`, the least frame), and
// with its top-left corner (title bar, first controls) on the area when even that does not fit.
QRect keptWithin(const QRect& frame, QSize least, const QRect& area);

// Where a window shown for the first time goes: its frame centred on `area`, then kept within.
QRect firstFrame(QSize frame, QSize least, const QRect& area);

// The window manager's frame around a window: its own once shown, else that of another window
// of the program already shown (none yet: no frame).
QMargins frameMargins(const QWidget& window);

// Puts a window about to be shown for the first time where it can be seen whole, at the size
// it will really take (its layout's least size wins over a smaller size it asked for), and
// keeps it within the screen's free area whenever it grows afterwards (a frame shown, a label
// lengthened). (Windows call init_fenetre before their controls exist, when their size is not
// yet known.)
void placeOnScreen(QWidget& window);

}  // namespace borvex::ui
