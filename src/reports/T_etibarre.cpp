/*
 * A window that lists the labels waiting in the etiq table of tri.mdb and prints them. The
 * constructor builds the grid and the two buttons. The deferred load then opens tri.mdb and binds
 * the grid to etiq in rowid order. Cmdetiq_Click picks a printer, reads the labels and prints
 * them, and the window closes whenever nothing was printed.
 */
#include "reports/T_etibarre.h"

#include <QVBoxLayout>

#include "platform/print/print_service.h"
#include "platform/ui/busy_cursor.h"
#include "shell/window_look.h"
#include "platform/ui/error_report.h"
#include "reports/label_print.h"
#include "reports/labels.h"

namespace borvex::reports {

T_etibarre::T_etibarre(shell::AppContext& ctx, QWidget* parent)
    : ReportWindow(ctx, QStringLiteral("T_etibarre"), parent) {
    setWindowTitle(QStringLiteral("Edition étiquettes code barre"));
    auto* layout = new QVBoxLayout(this);
    DBGrid4 = grid("DBGrid4", QStringLiteral("LES ETIQUETTES EN ATTENTE D'EDITION"),
                   {{"e_ref", "Référence", 1500},
                    {"e_imm", "Immat", 1000},
                    {"e_lpp", "LPP", 900},
                    {"e_tip", "TIPS", 1500},
                    {"e_ori", "Origine", 3000},
                    {"e_res", "Tarif Resp", 2200},
                    {"e_euro", "Prix Vente", 1100}},
                   this);
    layout->addWidget(DBGrid4, 1);
    QPushButton* Cmdetiq = button("Cmdetiq", "&Edition étiquettes", this);
    Cmdquitte = button("Cmdquitte", "&Quitter", this);
    layout->addLayout(shell::buttonRow({Cmdetiq, Cmdquitte}));
    onClick(Cmdetiq, [this] { Cmdetiq_Click(); });
    onClick(Cmdquitte, [this] { closeWindow(); });
    resize(860, 420);
    // tri_ is opened only inside this deferred load, and Cmdetiq_Click dereferences it, so
    // printing relies on this load having run.
    load([this] {
        tri_ = openRequired(ctx_.state.rep_tri, QStringLiteral("tri.mdb"));
        DBGrid4->setQuery(tri_->handle(),
                          "SELECT rowid, e_ref, e_imm, e_lpp, e_tip, e_ori, e_res, e_euro "
                          "FROM etiq ORDER BY rowid");
    });
}

void T_etibarre::Cmdetiq_Click() {
    bool printed = false;
    // printed stays false both when the body throws and when there are no labels. In either case
    // the window closes below; only a real print leaves it open with focus on Quitter.
    const bool done = ui::guarded(ctx_.messages, [&] {
        ctx_.print.choix_imprimante(this);
        const QVector<db::Record> labels = readLabels(*tri_);
        if (labels.isEmpty()) return;  // nothing to print: the window closes
        ui::BusyCursor busy;
        const std::unique_ptr<print::Printer> printer =
            ctx_.print.createPrinter(QStringLiteral("Etiquettes code barre"));
        printLabels(*printer, labels);
        printed = true;
    });
    // These two steps run after the guarded block whatever happened inside it, so an error or an
    // empty etiq still resets the cursor and puts the printer back to portrait.
    ui::restoreNormalCursor();
    ctx_.print.setOrientation(print::Orientation::Portrait);
    if (!done || !printed) {
        closeWindow();
        return;
    }
    Cmdquitte->setFocus();
}

}  // namespace borvex::reports
