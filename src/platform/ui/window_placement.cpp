/*
 * placeOver picks the caller's screen, else the window's, else the primary screen. centredOver
 * then finds a top-left inside that screen's available area.
 */
#include "platform/ui/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace borvex::ui {

QPoint centredOver(const QRect& caller, QSize size, const QRect& screen) {
    QPoint at(caller.x() + (caller.width() - size.width()) / 2,
              caller.y() + (caller.height() - size.height()) / 2);
    // min pulls the right edge in, then max puts the left edge back on screen. For example, a
    // caller at 1500 of width 400 gives 1300 for a width of 800; on a 1920 screen this becomes
    // 1120.
    at.setX(std::max(std::min(at.x(), screen.right() + 1 - size.width()), screen.left()));
    at.setY(std::max(std::min(at.y(), screen.bottom() + 1 - size.height()), screen.top()));
    return at;
}

void placeOver(QWidget& window, const QWidget* caller) {
    QScreen* screen = caller && caller->screen() ? caller->screen() : window.screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    // With no screen at all, the window stays where it is.
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QRect over = caller ? caller->frameGeometry() : area;
    window.move(centredOver(over, window.frameGeometry().size(), area));
}

}  // namespace borvex::ui
