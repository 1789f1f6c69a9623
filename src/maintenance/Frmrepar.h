#pragma once
// "Réparation et compactage": after the advice to back up, the application lets go of its own
// hold on the databases, then repairs and compacts the databases of the log-in one after the
// other, the frame showing meanwhile, and names every file it could not treat. Its windows keep
// connections and row ids while loaded, and a compaction may give the rows new ids: every other
// window is closed first (the main window holds nothing between its handlers).

#include "maintenance/menu_frame.h"

namespace borvex::maintenance {

class Frmrepar : public MenuFrame {
    Q_OBJECT
public:
    explicit Frmrepar(shell::AppContext& ctx, QWidget* parent = nullptr);

protected:
    bool menuChosen() override;
    void shown() override;

private:
    // Closes every other loaded window; true when none stays open.
    bool releaseConnections();
};

}  // namespace borvex::maintenance
