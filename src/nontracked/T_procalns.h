#pragma once
// "Recalcul stock": the recalculation of the non-tracked stock over a period
// (nontracked_recalc.h), shown when mode_menu is "C"; the generation of inventory
// movements at a date (inventory_movements.h), shown when it is "I".

#include <QWidget>

#include "platform/db/database.h"
#include "platform/ui/focus_checks.h"
#include "platform/ui/window_registry.h"
#include "shell/app_context.h"

class QGroupBox;
class QPushButton;

namespace borvex::ui {
class DateBox;
}

namespace borvex::stock {

class T_procalns : public QWidget, public ui::LoadOutcome {
    Q_OBJECT
public:
    explicit T_procalns(shell::AppContext& ctx, QWidget* parent = nullptr);
    bool loadFailed() const override { return !loaded_; }

    // The period keys "yyyymmdd" ("00000000" unknown), set when a date box is left.
    const QString& tri_deb() const { return tri_deb_; }
    const QString& tri_fin() const { return tri_fin_; }

private:
    bool dateLeft(ui::DateBox* box, QString& key, const QString& refusal);
    void cmdcalcul_Click();
    void cmdval_Click();
    void closeWindow();

    shell::AppContext& ctx_;
    bool loaded_ = false;
    db::Database db_;
    ui::FocusChecks focusChecks_;
    QString tri_deb_, tri_fin_;

    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    ui::DateBox* Mskdeb = nullptr;
    ui::DateBox* Mskfin = nullptr;
    ui::DateBox* mskdatinv = nullptr;
};

}  // namespace borvex::stock
