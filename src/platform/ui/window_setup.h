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

}  // namespace borvex::ui
