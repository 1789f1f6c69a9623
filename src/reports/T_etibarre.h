#pragma once
// "Edition étiquettes code barre" (T_etibarre, installations KE and KL): the labels waiting in
// etiq, printed with a Code 128 barcode of their LPP code. The layout is in label_print.h.

#include <optional>

#include "reports/report_window.h"

namespace borvex::reports {

class T_etibarre : public ReportWindow {
    Q_OBJECT
public:
    explicit T_etibarre(shell::AppContext& ctx, QWidget* parent = nullptr);
    ~T_etibarre() override { dropGrids(); }

private:
    void Cmdetiq_Click();

    std::optional<db::Database> tri_;
    ui::BoundGrid* DBGrid4 = nullptr;
    QPushButton* Cmdquitte = nullptr;
};

}  // namespace borvex::reports
