#include "platform/ui/focus_checks.h"

#include <QApplication>
#include <QFocusEvent>
#include <QWidget>

#include "platform/ui/error_report.h"

namespace borvex::ui {

namespace {
int runningChecks = 0;

struct RunningGuard {
    RunningGuard() { ++runningChecks; }
    ~RunningGuard() { --runningChecks; }
};
}  // namespace

FocusChecks::FocusChecks(MessageService& messages, QObject* parent)
    : QObject(parent), messages_(messages) {}

bool FocusChecks::running() {
    return runningChecks > 0;
}

void FocusChecks::add(QWidget* box, Check check) {
    if (!checks_.contains(box)) {
        box->installEventFilter(this);
        connect(box, &QObject::destroyed, this,
                [this](QObject* gone) { checks_.remove(static_cast<QWidget*>(gone)); });
    }
    checks_.insert(box, std::move(check));
}

void FocusChecks::remove(QWidget* box) {
    if (checks_.remove(box)) box->removeEventFilter(this);
}

bool FocusChecks::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::FocusOut || running()) return false;
    auto* box = static_cast<QWidget*>(watched);
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason) return false;
    // At FocusOut the application already names the widget that takes the focus.
    QWidget* next = QApplication::focusWidget();
    if (!next || next == box || next->window() != box->window()) return false;
    QPointer<QWidget> target(box);
    QMetaObject::invokeMethod(
        this, [this, target] { run(target); }, Qt::QueuedConnection);
    return false;
}

void FocusChecks::run(QPointer<QWidget> box) {
    if (!box || running()) return;
    runNow(box);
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
    if (!accepted) giveFocusBack(target);
    return accepted;
}

}  // namespace borvex::ui
