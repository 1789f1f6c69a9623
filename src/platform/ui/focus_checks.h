#pragma once
// Checks run when a box loses the focus. One mechanism for every window:
// - focus lost to a message box, a popup or another window does not run the check;
// - a check runs after the focus has moved (never inside the focus change), one at a time:
//   focus moves made by a running check, or by the boxes it shows, run no other check;
// - a check that refuses gives the focus back to its box;
// - what a check throws goes to the data error report (the focus then stays where it went);
// - a box left by pressing a button: the check runs before that click acts, at the latest when
//   the button is released. A check that passes lets the click act once, even when a message box
//   it showed took the press away; a check that refuses drops the click;
// - a button's keyboard shortcut (Alt + its underlined letter) leaves the focus where it is: the
//   check of the box runs first all the same, and a refusal drops the shortcut.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <functional>

class QAbstractButton;
class QWidget;

namespace borvex::ui {

class MessageService;

class FocusChecks : public QObject {
    Q_OBJECT
public:
    // Returns true to let the focus go on, false to keep it in the box.
    using Check = std::function<bool()>;

    explicit FocusChecks(MessageService& messages, QObject* parent = nullptr);

    void add(QWidget* box, Check check);
    void remove(QWidget* box);
    // Runs the check of `box` now, as a loss of focus would (a handler that moves the focus
    // itself may need it).
    bool runNow(QWidget* box);

    // True while any check of the program runs.
    static bool running();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focusLeft(QWidget* box, QWidget* next, bool byMouse);
    void run(QPointer<QWidget> box);
    // The check still due for `box`, run for the button pressed to leave it (nullptr: none).
    // Returns whether the click may go on.
    bool runDue(QWidget* box, QAbstractButton* pressed);
    // The release of the button whose press left a box: the check first, then the click.
    bool released(QAbstractButton* button);
    void watchPress(QWidget* box, QAbstractButton* button);
    // A shortcut of a button while the focus is in one of the boxes; true to drop it.
    bool shortcut(QObject* target, QEvent* event);
    friend class ShortcutWatch;
    void stopWatchingPress();
    static void giveFocusBack(QWidget* to);

    MessageService& messages_;
    QHash<QWidget*, Check> checks_;
    // Boxes whose check waits for its turn.
    QSet<QWidget*> due_;
    // The button pressed to leave a box whose check has not run yet.
    QPointer<QWidget> pressedFrom_;
    QPointer<QAbstractButton> pressed_;
};

}  // namespace borvex::ui
