#pragma once
// "&Commissions représentants" (T_comrep): the period statd holds, the question whether to
// rebuild it, the dates of a rebuild, then the representatives' range and the printed
// statements. The data code is in commissions.h.

#include <optional>

#include "reports/report_window.h"

namespace borvex::reports {

class T_comrep : public ReportWindow {
    Q_OBJECT
public:
    explicit T_comrep(shell::AppContext& ctx);

private:
    void build();
    void cmdsuit_Click();
    void cmdvalide_Click();
    void choix_rep();
    void Cmdimp_Click();

    std::optional<db::Database> tri_, main_;
    QGroupBox *Frame1 = nullptr, *Frame2 = nullptr, *Frame3 = nullptr, *Frame7 = nullptr;
    QLabel *Label4 = nullptr, *Label5 = nullptr;
    ui::DateBox *Mskdeb = nullptr, *Mskfin = nullptr;
    QLineEdit *txtrepdeb = nullptr, *Txtrepfin = nullptr;
    QPushButton *cmdabandon = nullptr, *Cmdimp = nullptr;
};

}  // namespace borvex::reports
