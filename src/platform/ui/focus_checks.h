#pragma once
// Checks run when a box loses the focus. One mechanism for every window:
// - focus lost to a message box, a popup or another window does not run the check;
// - a check runs after the focus has moved (never inside the focus change), one at a time:
//   focus moves made by a running check, or by the boxes it shows, run no other check;
// - a check that refuses gives the focus back to its box;
// - what a check throws goes to the data error report (the focus then stays where it went).

#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>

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
    void run(QPointer<QWidget> box);
    static void giveFocusBack(QWidget* to);

    MessageService& messages_;
    QHash<QWidget*, Check> checks_;
};

}  // namespace borvex::ui
