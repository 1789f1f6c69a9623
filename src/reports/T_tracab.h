#pragma once
// "Sélection des produits" of the implanted units (T_tracab) and its twin on the virtual units
// (T_tracabv): the criteria, the selection counted and shown, then its work copy into tripro,
// its printed listing "TRACABILITE" and its labels. The selection counted is what the three
// buttons work on, whatever picker is opened afterwards. Data code: implanted_selection.h,
// work_copy.h, listings.h, labels.h.

#include <optional>

#include "reports/implanted_selection.h"
#include "reports/report_window.h"
#include "reports/trace.h"

namespace borvex::ui {
class DateBox;
}

namespace borvex::reports {

class T_tracab : public ReportWindow {
    Q_OBJECT
public:
    T_tracab(shell::AppContext& ctx, UnitBase base, QWidget* parent = nullptr);
    ~T_tracab() override { dropGrids(); }

private:
    void build();
    void cmdvalide_Click();
    void Option3_Click();
    void Option4_Click();
    void openUnitPicker(const QString& mode);
    void openArticlePicker(const QString& mode);
    void pickUnit(const db::Record& unit);
    void pickClient(const db::Record& client);
    void backToCriteria(QWidget* grid);
    void Cmdok_Click();
    void Cmdimp_Click();
    void Cmdetiq_Click();

    UnitBase base_;
    std::optional<db::Database> main_;   // borvex.mdb
    std::optional<db::Database> units_;  // borvex.mdb again, or virtuel.mdb
    std::optional<db::Database> tri_;    // tri.mdb
    std::optional<UnitQuery> selection_;  // the units counted by the last validation
    QString txt_sel;

    QWidget* Frame0 = nullptr;
    QGroupBox *Frame7 = nullptr, *Frame9 = nullptr, *Frame20 = nullptr;
    QLineEdit *txtclt = nullptr, *txtpat = nullptr;
    ui::DateBox *Mskdeb = nullptr, *Mskfin = nullptr;
    QLabel* Label17 = nullptr;
    QPushButton *Cmdfic = nullptr, *Cmdimp = nullptr, *Cmdquitte = nullptr;
    ui::BoundGrid *DBGrid1 = nullptr, *DBGrid2 = nullptr, *DBGrid3 = nullptr;
};

}  // namespace borvex::reports
