#include "platform/ui/window_setup.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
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

QRect keptWithin(const QRect& frame, QSize least, const QRect& area) {
    const QSize size = frame.size().boundedTo(area.size()).expandedTo(least);
    const int x = std::max(area.left(), std::min(frame.left(), area.right() + 1 - size.width()));
    const int y = std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - size.height()));
    return {QPoint(x, y), size};
}

QRect firstFrame(QSize frame, QSize least, const QRect& area) {
    return keptWithin({area.topLeft() + centredPosition(area.size(), frame), frame}, least, area);
}

namespace {

// Labels, lists and frame captions take the width of their text, and a text from a shared
// database may be of any length. One that asks for more than the screen's free area holds no
// ordinary text: it is cut at its edge, narrower and narrower while the window still needs more
// than the area. Controls of ordinary texts are never touched.
bool textWiderThan(QWidget* w, int width) {
    if (qobject_cast<QLabel*>(w) || qobject_cast<QComboBox*>(w))
        return w->sizeHint().width() > width;
    if (auto* frame = qobject_cast<QGroupBox*>(w))
        return frame->fontMetrics().horizontalAdvance(frame->title()) > width;
    return false;
}

void boundTextControls(QWidget& window, QSize area) {
    QList<QWidget*> outsized;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (textWiderThan(w, area.width())) outsized << w;
        // A text set later grows the window by no more than the area before it is kept within.
        if (!qobject_cast<QLabel*>(w) && !qobject_cast<QComboBox*>(w)) continue;
        if (w->maximumWidth() > area.width()) w->setMaximumWidth(area.width());
        if (w->maximumHeight() > area.height()) w->setMaximumHeight(area.height());
    }
    for (int cap = area.width() / 4; !outsized.isEmpty() && cap >= 8; cap /= 2) {
        for (QWidget* w : outsized)
            if (w->maximumWidth() > cap) w->setMaximumWidth(cap);
        if (window.minimumSizeHint().width() <= area.width()) return;
    }
}

const QString kKeeperName = QStringLiteral("borvexScreenKeeper");

QMargins marginsOf(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

bool outsideNormalState(const QWidget& window) {
    return window.windowState() &
           (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized);
}

// Moves a window back within the screen's free area when it grew out of it. Queued after the
// resize (or the first showing, when the real frame becomes known), once per burst of events.
class ScreenKeeper : public QObject {
public:
    explicit ScreenKeeper(QWidget& window) : QObject(&window), window_(window) {
        setObjectName(kKeeperName);
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && !queued_ &&
            (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
            queued_ = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    queued_ = false;
                    keep();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    void keep() {
        QScreen* screen = window_.screen();
        if (!screen || !window_.isVisible() || outsideNormalState(window_)) return;
        boundTextControls(window_, screen->availableGeometry().size());
        if (QLayout* layout = window_.layout()) layout->activate();  // its least size, as cut
        const QMargins margins = frameMargins(window_);
        const QRect frame = window_.geometry().marginsAdded(margins);
        const QRect kept =
            keptWithin(frame, window_.minimumSize().grownBy(margins), screen->availableGeometry());
        if (kept == frame) return;
        window_.setGeometry(kept.marginsRemoved(margins));
    }

    QWidget& window_;
    bool queued_ = false;
};

}  // namespace

QMargins frameMargins(const QWidget& window) {
    if (const QMargins own = marginsOf(window); !own.isNull()) return own;
    // Not shown yet: the window manager frames this one as it framed the others.
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other == &window || !other->isVisible() || other->windowType() != Qt::Window) continue;
        if (const QMargins theirs = marginsOf(*other); !theirs.isNull()) return theirs;
    }
    return {};
}

void placeOnScreen(QWidget& window) {
    QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen || outsideNormalState(window)) return;
    boundTextControls(window, screen->availableGeometry().size());
    if (!window.testAttribute(Qt::WA_Resized)) {
        window.adjustSize();  // as show() would
    } else if (QLayout* layout = window.layout()) {
        // A size asked for before the controls were filled in may be smaller than what the
        // layout needs: show() would widen the window after it was centred. Widened now.
        layout->activate();
    }
    const QMargins margins = frameMargins(window);
    const QRect frame =
        firstFrame(window.size().grownBy(margins), window.minimumSize().grownBy(margins),
                   screen->availableGeometry());
    // Placed by its inside: a position given for the frame is counted twice by some window
    // managers.
    window.setGeometry(frame.marginsRemoved(margins));
    if (!window.findChild<QObject*>(kKeeperName, Qt::FindDirectChildrenOnly))
        new ScreenKeeper(window);
}

}  // namespace borvex::ui
