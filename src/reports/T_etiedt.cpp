/*
 * A window that generates labels for the units of a range of transfer-slip numbers (unsold units)
 * or invoice numbers (sold units), or hands over to T_proedt for products. build shows only the
 * three-way choice. cmdok1_Click reveals the matching range frame, or opens T_proedt and closes.
 * selectRange checks the range, counts the units and shows them in the grids, and stores the query
 * in selection_ and invoices_. Cmdetiq_Click then writes the labels into tri.mdb from that stored
 * query. The databases are opened in the deferred load, and virtuel.mdb only for KA.
 */
#include "reports/T_etiedt.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/ui/busy_cursor.h"
#include "shell/window_look.h"
#include "reports/implanted_selection.h"
#include "reports/product_selection.h"

namespace borvex::reports {

namespace {

// The column list passed to query.sql for both grids: rowid plus the fields named in unitColumns,
// so the grid columns find their data.
constexpr const char* kUnitColumns =
    "rowid, pro_ann, imm_art, ref_art, fou_cde, num_dep, tes_vte, num_vte, dat_vte, dat_per, pro_li1";

QList<ui::GridColumn> unitColumns() {
    return {{"pro_ann", "", 400},           {"imm_art", "Immatriculation", 1200},
            {"ref_art", "Référence", 1500}, {"fou_cde", "Fournis", 800},
            {"num_dep", "dépôt", 600},      {"tes_vte", "vendu", 600},
            {"num_vte", "N° Pièce", 900},   {"dat_vte", "Date Pièce", 1100},
            {"dat_per", "Péremption", 1000}, {"pro_li1", "Libellé", 3500}};
}

}  // namespace

T_etiedt::T_etiedt(shell::AppContext& ctx, QWidget* parent)
    : ReportWindow(ctx, QStringLiteral("T_etiedt"), parent) {
    setWindowTitle(QStringLiteral("Génération des étiquettes"));
    build();
    load([this] {
        const auto& s = ctx_.state;
        tri_ = openRequired(s.rep_tri, QStringLiteral("tri.mdb"));
        main_ = openRequired(s.rep_don, QStringLiteral("borvex.mdb"));
        if (s.cod_inst == QLatin1String("KA"))
            virtual_ = openOptional(s.rep_don, QStringLiteral("virtuel.mdb"));
    });
}

void T_etiedt::build() {
    auto* layout = new QVBoxLayout(this);
    Frame1 = frame("Frame1", QString(), this);
    auto* f1 = new QHBoxLayout(Frame1);
    QGroupBox* Frame2 = frame("Frame2", "Génération étiquettes à partir", Frame1);
    auto* f2 = new QVBoxLayout(Frame2);
    f2->addWidget(option("Option1", 0, "Bons de transfert", Frame2));
    f2->addWidget(option("Option1", 1, "Factures", Frame2));
    f2->addWidget(option("Option1", 2, "Produits", Frame2));
    cmdok1 = button("cmdok1", "OK", Frame2);
    f2->addWidget(cmdok1);
    f1->addWidget(Frame2);

    // The helper builds Frame3 or Frame4 and hands back its two boxes and OK button through the
    // reference parameters. The members are therefore set once each call returns.
    const auto rangeFrame = [this](const QString& name, const QString& what, const QString& deb,
                                   const QString& fin, const QString& ok, QLineEdit*& debBox,
                                   QLineEdit*& finBox, QPushButton*& okButton) {
        QGroupBox* f = frame(name, QString(), Frame1);
        auto* g = new QGridLayout(f);
        debBox = box(deb, 6, f);
        finBox = box(fin, 6, f);
        okButton = button(ok, "OK", f);
        g->addWidget(label({}, "Nous allons générer une étiquette pour les produits " + what, f), 0, 0, 1, 3);
        // Only the transfer-slip frame (Frame3) speaks of a Bon de Transfert; the invoice frame
        // speaks of a Facture.
        g->addWidget(label({}, name == "Frame3"
                                   ? QStringLiteral("et non livrés dont le N° de pièce ou Bon de Transfert est")
                                   : QStringLiteral("et non livrés dont le N° de pièce ou de Facture est"),
                           f),
                     1, 0, 1, 3);
        g->addWidget(label({}, "supérieur ou égal à ", f), 2, 0);
        g->addWidget(debBox, 2, 1);
        g->addWidget(label({}, "et", f), 3, 0);
        g->addWidget(label({}, "inférieur ou égal à ", f), 4, 0);
        g->addWidget(finBox, 4, 1);
        g->addWidget(okButton, 4, 2);
        // Both bounds are padded by sixDigits when focus leaves them. The handler always returns
        // true, so the text is corrected and never refused.
        for (QLineEdit* b : {debBox, finBox}) {
            b->installEventFilter(this);
            onLeave(b, [b] {
                b->setText(sixDigits(b->text()));
                return true;
            });
        }
        return f;
    };
    Frame3 = rangeFrame("Frame3", "non vendus", "txtnumdeb", "txtnumfin", "Cmdok2", txtnumdeb, txtnumfin,
                        Cmdok2);
    Frame4 = rangeFrame("Frame4", "vendus", "txtfacdeb", "txtfacfin", "Cmdok3", txtfacdeb, txtfacfin,
                        Cmdok3);
    f1->addWidget(Frame3);
    f1->addWidget(Frame4);
    layout->addWidget(Frame1);

    Label6 = label("Label6", QString(), this);
    layout->addWidget(Label6);
    DBGrid2 = grid("DBGrid2", "PRODUITS IMMATRICULES", unitColumns(), this);
    DBGrid1 = grid("DBGrid1", "PRODUITS VIRTUELS", unitColumns(), this);
    layout->addWidget(DBGrid2, 1);
    layout->addWidget(DBGrid1, 1);
    Cmdetiq = button("Cmdetiq", "&Génération étiquettes", this);
    Cmdquitte = button("Cmdquitte", "&Quitter", this);
    layout->addLayout(shell::buttonRow({Cmdetiq, Cmdquitte}));

    onClick(cmdok1, [this] { cmdok1_Click(); });
    onClick(Cmdok2, [this] { selectRange(false); });
    onClick(Cmdok3, [this] { selectRange(true); });
    onClick(Cmdetiq, [this] { Cmdetiq_Click(); });
    onClick(Cmdquitte, [this] { closeWindow(); });

    // Produits is the preset choice. The range frames, both grids and Cmdetiq stay hidden until a
    // choice and a valid range have been made.
    check("Option1", 2);
    for (QWidget* w : std::initializer_list<QWidget*>{Frame3, Frame4, DBGrid1, DBGrid2, Cmdetiq}) w->hide();
    resize(820, 420);
}

bool T_etiedt::eventFilter(QObject* watched, QEvent* event) {
    // A range box entered shows its whole text selected.
    if (event->type() == QEvent::FocusIn)
        if (auto* b = qobject_cast<QLineEdit*>(watched))
            QTimer::singleShot(0, b, [b] { b->selectAll(); });
    return ReportWindow::eventFilter(watched, event);
}

void T_etiedt::cmdok1_Click() {
    // cmdok1 is hidden so the choice is made only once per window.
    cmdok1->hide();
    // The default branch covers index 2 (Produits) and any other value checkedIndex might return.
    switch (checkedIndex("Option1", 3)) {
        case 0:
            Frame3->show();
            Cmdok2->show();
            Label6->clear();
            txtnumdeb->setFocus();
            break;
        case 1:
            Frame4->show();
            Cmdok3->show();
            txtfacdeb->setFocus();
            break;
        default:
            // The product listing makes its own labels.
            ctx_.windows.open(QStringLiteral("T_proedt"));
            closeWindow();
            break;
    }
}

void T_etiedt::selectRange(bool invoices) {
    QLineEdit* deb = invoices ? txtfacdeb : txtnumdeb;
    QLineEdit* fin = invoices ? txtfacfin : txtnumfin;
    // checkNumberRange gives either a refusal text, together with whether to empty the boxes, or
    // the normalised bounds. Those bounds are written back into the boxes and used for the query.
    const RangeCheck range = checkNumberRange(deb->text(), fin->text());
    if (range.refusal) {
        ctx_.messages.inform(*range.refusal);
        if (range.clearBoxes) {
            deb->clear();
            fin->clear();
        }
        deb->setFocus();
        return;
    }
    deb->setText(range.deb);
    fin->setText(range.fin);
    (invoices ? Cmdok3 : Cmdok2)->hide();
    ui::BusyCursor busy;
    const UnitQuery query = documentRangeQuery(range.deb, range.fin, invoices);
    int count = countUnits(*main_, query);
    // Virtual units are counted only for invoice ranges, and only when virtuel.mdb was opened.
    // That happens for KA only, and only when the file exists.
    const bool withVirtual = invoices && virtual_;
    if (withVirtual) count += countUnits(*virtual_, query);
    ui::restoreNormalCursor();
    // With no unit in the range, the user is told and the window closes instead of showing empty
    // grids.
    if (count == 0) {
        ctx_.messages.inform(kNoUnitFound);
        closeWindow();
        return;
    }
    // selection_ and invoices_ are what Cmdetiq_Click reads. Cmdetiq only becomes visible at the
    // end of this method, so selection_ is always set before it can be clicked.
    selection_ = query;
    invoices_ = invoices;
    Label6->setText(labelCountText(count));
    Frame1->hide();
    DBGrid2->setQuery(main_->handle(), query.sql(kUnitColumns), query.params);
    DBGrid2->show();
    if (withVirtual) {
        DBGrid1->setQuery(virtual_->handle(), query.sql(kUnitColumns), query.params);
        DBGrid1->show();
    }
    Cmdetiq->show();
}

// The stored selection is turned into one label source per database. The last labelRules argument
// tells the virtual source from the main one. writeLabels is called here with its erase argument
// fixed to true, whereas T_proedt asks the user first.
void T_etiedt::Cmdetiq_Click() {
    ui::BusyCursor busy;
    const QString& inst = ctx_.state.cod_inst;
    std::vector<LabelSource> sources{
        {&*main_, *selection_, labelRules(LabelCaller::Generation, inst, false)}};
    // KA's virtual units follow an invoice selection.
    if (invoices_ && virtual_)
        sources.push_back({&*virtual_, *selection_, labelRules(LabelCaller::Generation, inst, true)});
    writeLabels(*tri_, *main_, true, sources, ctx_.state.mon_soc);
    ui::restoreNormalCursor();
    Cmdquitte->setFocus();
}

}  // namespace borvex::reports
