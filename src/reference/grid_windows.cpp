#include "reference/grid_windows.h"

#include <QVBoxLayout>

#include "platform/ui/busy_cursor.h"
#include "platform/ui/error_report.h"

namespace borvex::reference {

GridWindow::GridWindow(shell::AppContext& ctx, const QString& name, const QString& caption,
                       const QString& table, const QString& key,
                       const QList<QPair<QString, QString>>& columns, bool sortable,
                       QWidget* parent)
    : QWidget(parent) {
    setObjectName(name);
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    DBGrid1 = new ui::BoundGrid(ctx.messages, this);
    DBGrid1->setObjectName("DBGrid1");
    layout->addWidget(DBGrid1);
    // The edit flags of the other windows are theirs: opening this grid leaves them alone.
    ui::guarded(ctx.messages, [&] {
        db_ = db::Database::open(ctx.state.rep_don, QStringLiteral("borvex.mdb"));
        store_ = std::make_unique<ui::RecordStore>(db_, ui::RecordSpec{table, {key}, {}});
        QStringList fields, captions{QString()};
        for (const auto& [field, caption] : columns) {
            fields << field;
            captions << caption;
        }
        ui::QueryModel::Editing editing;
        editing.table = table;
        editing.fields = fields;
        editing.appendRow = true;
        ui::RecordStore* keys = store_.get();
        ui::MessageService& messages = ctx.messages;
        editing.validate = [keys, &messages](const db::Record& row, bool isNew) {
            const QString refusal =
                keys->checkCell(isNew ? -1 : row.value("rowid").toLongLong(), row);
            if (refusal.isEmpty()) return true;
            messages.inform(refusal);
            return false;
        };
        DBGrid1->setCaptions(captions);
        DBGrid1->setEditing(editing);
        DBGrid1->setSortOnHeaderClick(sortable);
        DBGrid1->hideField("rowid");
        DBGrid1->setQuery(db_.handle(), store_->listSql({}, fields));
    });
    ui::restoreNormalCursor();
}

GridWindow::~GridWindow() {
    delete DBGrid1;
}

T_parfac::T_parfac(shell::AppContext& ctx, QWidget* parent)
    : GridWindow(ctx, "T_parfac", "Les Paramètres de facturation", "strparfac", "par1_cde",
                 {{"par1_cde", "Code"},
                  {"par1_tx", "Taux"},
                  {"par1_cpt", "Compte"},
                  {"PAR1_MAX", "Valeur"},
                  {"par1_lib", "Libellé"}},
                 false, parent) {}

T_parrgt::T_parrgt(shell::AppContext& ctx, QWidget* parent)
    : GridWindow(ctx, "T_parrgt", "Les modes de Règlement", "strparrgt", "cde_rglt",
                 {{"cde_rglt", "Code"},
                  {"lib_rglt", "Mode de Règlement"},
                  {"A", "A"},
                  {"B", "B"},
                  {"C", "C"}},
                 true, parent) {
    grid()->setToolTip("LES MODES DE REGLEMENT");
}

}  // namespace borvex::reference
