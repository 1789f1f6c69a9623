#include "platform/ui/focus_checks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QShortcutEvent>
#include <QWidget>

#include "platform/ui/error_report.h"

namespace borvex::ui {

namespace {
int runningChecks = 0;

struct RunningGuard {
    RunningGuard() { ++runningChecks; }
    ~RunningGuard() { --runningChecks; }
};

bool canAct(const QAbstractButton* button) {
    return button && button->isVisible() && button->isEnabled();
}
}  // namespace

// Shortcuts go to their button, never through the box that has the focus: they are seen
// application-wide, apart from the filter of the boxes.
class ShortcutWatch : public QObject {
public:
    explicit ShortcutWatch(FocusChecks& owner) : QObject(&owner), owner_(owner) {
        if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        return event->type() == QEvent::Shortcut && owner_.shortcut(watched, event);
    }

private:
    FocusChecks& owner_;
};

FocusChecks::FocusChecks(MessageService& messages, QObject* parent)
    : QObject(parent), messages_(messages) {
    new ShortcutWatch(*this);
}

bool FocusChecks::running() {
    return runningChecks > 0;
}

void FocusChecks::add(QWidget* box, Check check) {
    if (!checks_.contains(box)) {
        box->installEventFilter(this);
        connect(box, &QObject::destroyed, this, [this](QObject* gone) {
            checks_.remove(static_cast<QWidget*>(gone));
            due_.remove(static_cast<QWidget*>(gone));
        });
    }
    checks_.insert(box, std::move(check));
}

void FocusChecks::remove(QWidget* box) {
    if (checks_.remove(box)) box->removeEventFilter(this);
    due_.remove(box);
}

bool FocusChecks::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease && pressed_ && watched == pressed_)
        return released(pressed_);
    if (event->type() != QEvent::FocusOut || running()) return false;
    auto* box = static_cast<QWidget*>(watched);
    if (!checks_.contains(box)) return false;  // a button watched for its release
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason) return false;
    // At FocusOut the application already names the widget that takes the focus.
    QWidget* next = QApplication::focusWidget();
    if (!next || next == box || next->window() != box->window()) return false;
    focusLeft(box, next, reason == Qt::MouseFocusReason);
    return false;
}

void FocusChecks::focusLeft(QWidget* box, QWidget* next, bool byMouse) {
    due_.insert(box);
    // A press on a button takes the focus before the button sees the press; its release must
    // not act before the check has said yes.
    if (auto* button = qobject_cast<QAbstractButton*>(next); button && byMouse)
        watchPress(box, button);
    QPointer<QWidget> target(box);
    QMetaObject::invokeMethod(
        this, [this, target] { run(target); }, Qt::QueuedConnection);
}

void FocusChecks::watchPress(QWidget* box, QAbstractButton* button) {
    stopWatchingPress();
    pressedFrom_ = box;
    pressed_ = button;
    button->installEventFilter(this);
}

void FocusChecks::stopWatchingPress() {
    if (pressed_ && !checks_.contains(pressed_)) pressed_->removeEventFilter(this);
    pressed_ = nullptr;
    pressedFrom_ = nullptr;
}

void FocusChecks::run(QPointer<QWidget> box) {
    if (!box) return;
    QPointer<QAbstractButton> button = box == pressedFrom_ ? pressed_ : nullptr;
    if (!runDue(box, button)) return;
    // Run between the press and the release. The release still to come clicks, unless a modal
    // box shown meanwhile swallowed it: the mouse is up already and the click is made here.
    if (canAct(button) && button->isDown() && !(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
        button->setDown(false);
        button->click();
    }
}

bool FocusChecks::released(QAbstractButton* button) {
    QPointer<QWidget> box = pressedFrom_;
    stopWatchingPress();
    QPointer<QAbstractButton> guard(button);
    const bool letGo = !box || runDue(box, button);
    return !letGo || !guard;  // filtered: the click was dropped, or made already
}

bool FocusChecks::runDue(QWidget* box, QAbstractButton* pressed) {
    if (box == pressedFrom_) stopWatchingPress();
    if (!due_.remove(box) || running()) return true;
    QPointer<QAbstractButton> button(pressed);
    const bool wasDown = button && button->isDown();
    const bool accepted = runNow(box);
    if (!button) return accepted;
    if (!accepted || !canAct(button)) {
        button->setDown(false);  // the click is dropped
        return false;
    }
    if (wasDown && !button->isDown()) {
        // A message box of the check took the press away: the click the user made acts here.
        button->click();
        return false;
    }
    return true;
}

bool FocusChecks::shortcut(QObject* target, QEvent* event) {
    auto* button = qobject_cast<QAbstractButton*>(target);
    if (!button || running() || static_cast<QShortcutEvent*>(event)->isAmbiguous()) return false;
    // A button that takes no focus leaves the box unchecked, by a click as by its shortcut.
    if (button->focusPolicy() == Qt::NoFocus) return false;
    QWidget* box = QApplication::focusWidget();
    if (!box || box == button || !checks_.contains(box) || box->window() != button->window())
        return false;
    return !runNow(box);
}

// A message box shown meanwhile may have left another window active, or no focus at all.
void FocusChecks::giveFocusBack(QWidget* to) {
    if (!to || !to->isVisible() || !to->isEnabled()) return;
    if (!to->window()->isActiveWindow()) to->window()->activateWindow();
    to->setFocus(Qt::OtherFocusReason);
}

bool FocusChecks::runNow(QWidget* box) {
    const auto it = checks_.constFind(box);
    if (it == checks_.constEnd()) return true;
    const Check check = *it;  // the check may remove itself
    QPointer<QWidget> target(box);
    QPointer<QWidget> wentTo(QApplication::focusWidget());
    RunningGuard guard;
    bool accepted = true;
    // A check that fails is abandoned after the report; the focus stays where it went.
    if (!guarded(messages_, [&] { accepted = check(); })) {
        giveFocusBack(wentTo);
        return true;
    }
    if (!accepted)
        giveFocusBack(target);
    else if (!QApplication::focusWidget())
        giveFocusBack(wentTo);  // a message box closed, leaving no window active
    return accepted;
}

}  // namespace borvex::ui
