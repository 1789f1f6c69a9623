#include "platform/ui/window_setup.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace borvex::ui {

QPoint centredPosition(QSize screen, QSize window) {
    return {(screen.width() - window.width()) / 2, (screen.height() - window.height()) / 2};
}

void init_fenetre(QWidget& window, const QString& title, int state) {
    window.setWindowTitle(title);
    QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->geometry();
        window.move(area.topLeft() + centredPosition(area.size(), window.frameGeometry().size()));
    }
    switch (state) {
        case kMinimized:
            window.setWindowState(Qt::WindowMinimized);
            break;
        case kMaximized:
            window.setWindowState(Qt::WindowMaximized);
            break;
        default:
            window.setWindowState(Qt::WindowNoState);
            break;
    }
}

void placeOnScreen(QWidget& window) {
    QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen || (window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) return;
    if (!window.testAttribute(Qt::WA_Resized)) window.adjustSize();  // as show() would
    const QRect area = screen->availableGeometry();
    QPoint at = area.topLeft() + centredPosition(area.size(), window.size());
    at.setX(std::max(at.x(), area.left()));
    at.setY(std::max(at.y(), area.top()));
    window.move(at);
}

}  // namespace borvex::ui
