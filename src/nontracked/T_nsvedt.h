#pragma once
// The stock movement report window of non-tracked articles: selection by dates, kind and
// reference, the list in any column order, and the four reports (movements_report.h).

#include <QWidget>

#include "nontracked/movements_report.h"
#include "platform/db/database.h"
#include "platform/ui/focus_checks.h"
#include "platform/ui/window_registry.h"
#include "shell/app_context.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace borvex::ui {
class BoundGrid;
class DateBox;
}  // namespace borvex::ui

namespace borvex::stock {

class T_nsvedt : public QWidget, public ui::LoadOutcome {
    Q_OBJECT
public:
    explicit T_nsvedt(shell::AppContext& ctx, QWidget* parent = nullptr);
    ~T_nsvedt() override;
    bool loadFailed() const override { return !loaded_; }

private:
    movements::ReportSelection selection() const;
    void cmdval_Click();
    void DBGrid1_HeadClick(int column);
    void cmdautre_Click();
    void Cmdok_Click();
    void showList(bool on);
    void closeWindow();

    shell::AppContext& ctx_;
    bool loaded_ = false;
    db::Database db_;
    ui::FocusChecks focusChecks_;
    movements::MovementQuery query_;

    QGroupBox* Frame1 = nullptr;
    QRadioButton* Option2[4] = {};
    ui::DateBox* Mskdeb = nullptr;
    ui::DateBox* Mskfin = nullptr;
    QRadioButton* Option1[2] = {};
    QGroupBox* Frame16 = nullptr;
    QLineEdit* txtselref = nullptr;
    ui::BoundGrid* DBGrid1 = nullptr;
    QLabel* Label1 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QGroupBox* Frame5 = nullptr;
    QRadioButton* Option3[4] = {};
};

}  // namespace borvex::stock
