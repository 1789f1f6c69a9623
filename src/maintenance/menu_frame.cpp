/*
 * Showing a hidden frame first runs its menu handler, with errors reported through the context's
 * messages. Only a true result shows the frame and then runs shown().
 */
#include "maintenance/menu_frame.h"

#include "platform/ui/error_report.h"

namespace borvex::maintenance {

MenuFrame::MenuFrame(shell::AppContext& ctx, const QString& name, QWidget* parent)
    : QWidget(parent), ctx_(ctx) {
    setObjectName(name);
}

void MenuFrame::setVisible(bool visible) {
    // Hiding, an already visible frame, or a call made from inside menuChosen or shown (running_)
    // goes straight to QWidget and does not run the handler again.
    if (!visible || isVisible() || running_) {
        QWidget::setVisible(visible);
        return;
    }
    running_ = true;
    bool show = false;
    ui::guarded(ctx_.messages, [&] { show = menuChosen(); });
    if (show) {
        QWidget::setVisible(true);
        // The frame is painted at once, so it is on screen before shown() starts its work.
        repaint();
        ui::guarded(ctx_.messages, [&] { shown(); });
    }
    running_ = false;
}

void MenuFrame::unloadSelf() {
    ctx_.windows.unload(objectName());
}

}  // namespace borvex::maintenance
