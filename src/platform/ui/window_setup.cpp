#include "platform/ui/window_setup.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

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

}  // namespace borvex::ui
