#pragma once
// "Modif des produits / famille depot": a batch without frame or message of its own; the units
// of the main and archive databases take the family of their depot.

#include "maintenance/menu_frame.h"

namespace borvex::maintenance {

class Frmfamd : public MenuFrame {
    Q_OBJECT
public:
    explicit Frmfamd(shell::AppContext& ctx, QWidget* parent = nullptr);

protected:
    bool menuChosen() override;
};

}  // namespace borvex::maintenance
