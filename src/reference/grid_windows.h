#pragma once
// The windows that are nothing but an editable grid: the billing parameters (VAT codes and
// accounting codes) and the payment modes.

#include <QWidget>
#include <memory>

#include "platform/db/database.h"
#include "platform/ui/bound_grid.h"
#include "platform/ui/grid_setup.h"
#include "platform/ui/record_store.h"
#include "platform/ui/window_registry.h"
#include "shell/app_context.h"

namespace borvex::reference {

class GridWindow : public QWidget, public ui::LoadOutcome {
    Q_OBJECT
public:
    ~GridWindow() override;
    ui::BoundGrid* grid() const { return DBGrid1; }
    bool loadFailed() const override { return !loaded_; }

protected:
    GridWindow(shell::AppContext& ctx, const QString& name, const QString& caption,
               const QString& table, const QString& key, const QList<ui::GridColumn>& columns,
               bool sortable, const QString& title, QWidget* parent);

private:
    db::Database db_;
    std::unique_ptr<ui::RecordStore> store_;
    ui::BoundGrid* DBGrid1 = nullptr;
    bool loaded_ = false;
};

// "Les Paramètres de facturation" over strparfac.
class T_parfac : public GridWindow {
    Q_OBJECT
public:
    explicit T_parfac(shell::AppContext& ctx, QWidget* parent = nullptr);
};

// "Les modes de Règlement" over strparrgt.
class T_parrgt : public GridWindow {
    Q_OBJECT
public:
    explicit T_parrgt(shell::AppContext& ctx, QWidget* parent = nullptr);
};

}  // namespace borvex::reference
