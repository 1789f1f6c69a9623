#pragma once
// "Edition des factures par date d'echeance" (T_echedt): the headers copied into tridu.mdb keyed
// by their due date, the period selected there, the listing drawn on the window one client a
// page, then printed. The data code is in due_dates.h; only the work table is written.

#include <optional>

#include "reports/due_dates.h"
#include "reports/period_window.h"

namespace borvex::reports {

class T_echedt : public PeriodWindow {
    Q_OBJECT
public:
    explicit T_echedt(shell::AppContext& ctx);

private:
    void cmdvalide_Click() override;
    void CmdDebut_Click() override;
    void Cmdsuite_Click() override;
    void Cmdimp_Click() override;

    QStringList sources_;  // vente.mdb, and veldanor.mdb for KL
    std::optional<db::Database> tridu_;
    QVector<db::Record> rows_;
    std::optional<DueDateScreen> screen_;
};

}  // namespace borvex::reports
