#pragma once
// "Edition des relevés de factures" (T_reledt): a period and clients, the statements drawn on
// the window one page a click, then printed. The data code is in statements.h; nothing is
// written but KF's gathering table.

#include <optional>

#include "reports/period_window.h"
#include "reports/statements.h"

namespace borvex::reports {

class T_reledt : public PeriodWindow {
    Q_OBJECT
public:
    explicit T_reledt(shell::AppContext& ctx);

private:
    void cmdvalide_Click() override;
    void CmdDebut_Click() override;
    void Cmdsuite_Click() override;
    void Cmdimp_Click() override;
    bool gathersUserFolders() const;

    std::optional<db::Database> sales_, main_, nontracked_, work_;
    StatementSelections selections_;
    std::optional<StatementScreen> screen_;
    QImage imgent, imgpied;
};

}  // namespace borvex::reports
