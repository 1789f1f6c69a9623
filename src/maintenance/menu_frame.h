#pragma once
// The small frames that the main window showed over itself (backup, repair, renumbering,
// depot-family update), as windows of their own under the registry. The menu opens them
// through the registry; showing a hidden frame runs its menu handler, which decides whether
// the frame appears at all (a refusal, a "No" or a batch without a frame leaves it hidden).
// A frame already shown is only brought to view and keeps what it was showing.

#include <QWidget>

#include "shell/app_context.h"

namespace borvex::maintenance {

class MenuFrame : public QWidget {
    Q_OBJECT
public:
    void setVisible(bool visible) override;

protected:
    MenuFrame(shell::AppContext& ctx, const QString& name, QWidget* parent);

    // The menu handler. Returns true to show the frame; what it throws is reported.
    virtual bool menuChosen() = 0;
    // Runs once the frame shows (work done while the frame is on screen).
    virtual void shown() {}
    // Removes the frame from the registry (it loads afresh next time).
    void unloadSelf();

    shell::AppContext& ctx_;

private:
    bool running_ = false;
};

}  // namespace borvex::maintenance
