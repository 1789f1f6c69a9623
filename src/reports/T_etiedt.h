#pragma once
// "Génération des étiquettes" (T_etiedt): the labels of the units of a range of transfer slips
// (unsold units) or of invoices (sold units; with KA's virtual units), or the hand-over to the
// product listing. The builder is in labels.h.

#include <optional>

#include "reports/labels.h"
#include "reports/report_window.h"

namespace borvex::reports {

class T_etiedt : public ReportWindow {
    Q_OBJECT
public:
    explicit T_etiedt(shell::AppContext& ctx, QWidget* parent = nullptr);
    ~T_etiedt() override { dropGrids(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void cmdok1_Click();
    void selectRange(bool invoices);
    void Cmdetiq_Click();

    std::optional<db::Database> main_;
    std::optional<db::Database> tri_;
    std::optional<db::Database> virtual_;  // KA only
    std::optional<UnitQuery> selection_;
    bool invoices_ = false;

    QGroupBox *Frame1 = nullptr, *Frame3 = nullptr, *Frame4 = nullptr;
    QLineEdit *txtnumdeb = nullptr, *txtnumfin = nullptr, *txtfacdeb = nullptr, *txtfacfin = nullptr;
    QPushButton *cmdok1 = nullptr, *Cmdok2 = nullptr, *Cmdok3 = nullptr, *Cmdetiq = nullptr,
                *Cmdquitte = nullptr;
    QLabel* Label6 = nullptr;
    ui::BoundGrid *DBGrid1 = nullptr, *DBGrid2 = nullptr;
};

}  // namespace borvex::reports
