#pragma once
// The busy mouse pointer of long operations. Setting the pointer back to normal is absolute:
// it removes every busy pointer still shown, as the data error report does.
// Header only, so that the os helpers use it too.

#include <QCursor>
#include <QGuiApplication>

namespace borvex::ui {

namespace detail {
// Bumped by every absolute reset, so that a BusyCursor created before it does not pop a
// pointer pushed by someone else afterwards.
inline int cursorResetGeneration = 0;
}  // namespace detail

// Back to the default arrow, whatever was pushed before.
inline void restoreNormalCursor() {
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    ++detail::cursorResetGeneration;
}

// True while a busy pointer is shown.
inline bool isBusyCursorShown() {
    return QGuiApplication::overrideCursor() != nullptr;
}

class BusyCursor {
public:
    BusyCursor() : generation_(detail::cursorResetGeneration) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~BusyCursor() {
        if (generation_ == detail::cursorResetGeneration) QGuiApplication::restoreOverrideCursor();
    }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    int generation_;
};

}  // namespace borvex::ui
