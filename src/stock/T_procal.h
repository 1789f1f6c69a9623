#pragma once
// "Recalcul du stock": sets the stock of every article tracked unit by unit from its units not
// invoiced (stock/stock_recount.h). Runs once per opening of the window.

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "platform/db/database.h"
#include "platform/ui/window_registry.h"
#include "shell/app_context.h"

namespace borvex::stock {

class T_procal : public QWidget, public ui::LoadOutcome {
    Q_OBJECT
public:
    explicit T_procal(shell::AppContext& ctx, QWidget* parent = nullptr);

    bool loadFailed() const override { return !loaded_; }

public slots:
    void cmdvalide_Click();
    void cmdabandon_Click();
    void Cmdquitte_Click();

private:
    shell::AppContext& ctx_;
    db::Database db_;
    bool loaded_ = false;
    QGroupBox *Frame1, *Frame2;
    QLabel* Label7;
    QPushButton *cmdvalide, *cmdabandon, *Cmdquitte;
};

}  // namespace borvex::stock
