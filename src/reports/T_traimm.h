#pragma once
// "Tracabilité d'une immatriculation" (T_traimm) and its twin on the virtual units
// (T_traimmv): an immatriculation typed or picked from the unit lists, then every transfer-slip,
// delivery-note and invoice line that names it, from vente.mdb and from historic.mdb. Three
// views: the search, the unit lists, the trace. The data code is in trace.h.

#include <optional>

#include "reports/report_window.h"
#include "reports/trace.h"

namespace borvex::reports {

class T_traimm : public ReportWindow {
    Q_OBJECT
public:
    T_traimm(shell::AppContext& ctx, UnitBase base, QWidget* parent = nullptr);
    ~T_traimm() override { dropGrids(); }

private:
    void build();
    bool txtimm_LostFocus();
    void Cmdimm_Click();
    void pickUnit(const db::Record& unit);
    void cmdvalide_Click();

    UnitBase base_;
    std::optional<db::Database> units_;    // borvex.mdb or virtuel.mdb
    std::optional<db::Database> archive_;  // historic.mdb
    std::optional<db::Database> sales_;    // vente.mdb

    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QLineEdit* txtimm = nullptr;
    QLabel* lblimm = nullptr;
    ui::BoundGrid* DBGrid1 = nullptr;
    ui::BoundGrid* DBGrid2 = nullptr;
    QList<ui::BoundGrid*> traceGrids_;  // DBGrid3..DBGrid8 in the order of traceLists()
};

}  // namespace borvex::reports
