#include "reference/grid_windows.h"

#include <QVBoxLayout>

#include "platform/ui/busy_cursor.h"
#include "platform/ui/error_report.h"

namespace borvex::reference {

GridWindow::GridWindow(shell::AppContext& ctx, const QString& name, const QString& caption,
                       const QString& table, const QString& key,
                       const QList<ui::GridColumn>& columns, bool sortable, const QString& title,
                       QWidget* parent)
    : QWidget(parent) {
    setObjectName(name);
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    DBGrid1 = new ui::BoundGrid(ctx.messages, this);
    DBGrid1->setObjectName("DBGrid1");
    layout->addWidget(DBGrid1);
    DBGrid1->setTitle(title);
    // The edit flags of the other windows are theirs: opening this grid leaves them alone.
    bool shown = false;
    loaded_ = ui::guarded(ctx.messages, [&] {
        db_ = db::Database::open(ctx.state.rep_don, QStringLiteral("borvex.mdb"));
        store_ = std::make_unique<ui::RecordStore>(db_, ui::RecordSpec{table, {key}, {}});
        const QStringList fields =
            ui::configureGrid(DBGrid1, columns, {true, true, store_.get(), {}}, ctx.messages);
        DBGrid1->setSortOnHeaderClick(sortable);
        shown = DBGrid1->setQuery(db_.handle(), store_->listSql({}, fields));  // reports
    }) && shown;
    ui::restoreNormalCursor();
}

GridWindow::~GridWindow() {
    // The grid's model holds the database connection: it goes before the database does.
    delete DBGrid1;
}

T_parfac::T_parfac(shell::AppContext& ctx, QWidget* parent)
    : GridWindow(ctx, "T_parfac", "Les Paramètres de facturation", "strparfac", "par1_cde",
                 {{"par1_cde", "Code", 495},
                  {"par1_tx", "Taux", 795, "Fixed"},
                  {"par1_cpt", "Compte", 1545},
                  {"PAR1_MAX", "Valeur", 1005, "Fixed"},
                  {"par1_lib", "Libellé", 4005}},
                 false, QString(), parent) {
    resize(8415 / 15 + 24, 5655 / 15 + 24);  // the grid's size and the window's margins
}

T_parrgt::T_parrgt(shell::AppContext& ctx, QWidget* parent)
    : GridWindow(ctx, "T_parrgt", "Les modes de Règlement", "strparrgt", "cde_rglt",
                 {{"cde_rglt", "Code", 495},
                  {"lib_rglt", "Mode de Règlement", 4005},
                  {"A", "A", 405},
                  {"B", "B", 405},
                  {"C", "C", 405}},
                 true, "LES MODES DE REGLEMENT", parent) {
    resize(6375 / 15 + 24, 5655 / 15 + 48);
}

}  // namespace borvex::reference
