// AN_base: the stock of sets, their assembly and completion, and their deposit.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/print/print_service.h"
#include "platform/text/dates.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/error_report.h"
#include "sales/AN_base.h"
#include "sales/AN_base_parts.h"
#include "sales/set_list_print.h"
#include "shell/window_look.h"

namespace borvex::sales {

using namespace setbase;

// ---- Stock of sets ----

void AN_base::showStockButtons(bool shown) {
    // The eight add, update and delete buttons of the stock panel change together. Assembly hides
    // them while its walk runs. They come back when startSet refuses or when Cmdstk_Click reloads
    // the panel.
    for (QPushButton* b : {cmdstkajout, cmdstkajout2, cmdstkmaj, cmdstkmaj2, cmdstkmajsup,
                           cmdstkmajsup2, cmdstksup, cmdstksup2})
        b->setVisible(shown);
}

// Opens the stock panel on the definition selected in DBGrid1. It is also the reload step after a
// deletion, a deposit or the end of a walk. DBGrid1 narrows to that definition, DBGrid5 lists the
// sets built of it, and DBGrid6 lists the units of the first set; with no set, immAnc_ stays
// empty.
void AN_base::Cmdstk_Click() {
    const auto row = currentRow(DBGrid1);
    if (!row) return;
    showStockButtons(true);
    Frame3->hide();
    frmstk->show();
    codAnc_ = row->text("anc_code");
    setGrid(DBGrid1, setDefinitionQuery(codAnc_, fields_.value(DBGrid1)));
    // Three header heights plus 40 pixels keep the single definition row visible and leave the
    // rest of the height to the stock grids.
    DBGrid1->setMaximumHeight(DBGrid1->horizontalHeader()->height() * 3 + 40);
    showComponents();
    // 4095 twips at 15 twips per pixel gives 273 pixels for the components.
    DBGrid2->setMaximumHeight(kComponentsHeightWithStock);
    setGrid(DBGrid5, setsOfDefinitionQuery(codAnc_, fields_.value(DBGrid5)));
    DBGrid5->show();
    immAnc_.clear();
    if (const auto first = currentRow(DBGrid5)) immAnc_ = first->text("stk_anc_imm");
    showSetUnits();
    // The selection has moved to the first set, so a deposit begun for another set is closed.
    if (!depositSerial_.isEmpty() && depositSerial_ != immAnc_) cmdbt_sup_Click();
}

void AN_base::showSetUnits() {
    setGrid(DBGrid6, setUnitsQuery(codAnc_, immAnc_, fields_.value(DBGrid6)));
    DBGrid6->show();
}

void AN_base::DBGrid5_DblClick(int row) {
    immAnc_ = DBGrid5->queryModel()->record(row).text("stk_anc_imm");
    showSetUnits();
    // The deposit under way was for the set chosen then.
    if (!depositSerial_.isEmpty() && depositSerial_ != immAnc_) cmdbt_sup_Click();
}

// Sorts by the field behind the clicked column, except that the shown sale date stk_dat_vte sorts
// through stk_tri_vte. Nothing happens until the grid has a query.
void AN_base::sortSets(ui::BoundGrid* g, int column) {
    if (!g->queryModel()) return;
    QString field = g->queryModel()->fieldNames().value(column);
    if (field == QLatin1String("stk_dat_vte")) field = QStringLiteral("stk_tri_vte");
    g->sortByField(field);
}

// The confirmation comes before the depot check, so a unit already out of the set depot is refused
// only after the user says yes. DBGrid6 is requeried whether the removal worked or not.
void AN_base::cmdstkmajsup_Click() {
    const int row = DBGrid6->currentRecordRow();
    if (row < 0) return;
    const db::Record line = DBGrid6->queryModel()->record(row);
    const QString imm = line.text("stk_imm_art");
    if (!ctx_.messages.ask(msg::confirmRemoveUnit(imm), ui::Icon::Question)) return;
    if (line.text("stk_num_dep") != kSetDepot) {
        ctx_.messages.inform(msg::kUnitLeftDepot);
        return;
    }
    Outcome done;
    {
        ui::BusyCursor busy;
        done = removeSetUnit(db(), line.text("stk_anc_imm"), imm);
    }
    if (!done.ok()) ctx_.messages.inform(done.refusal);
    DBGrid6->requery();
}

void AN_base::cmdstksup_Click() {
    const auto row = currentRow(DBGrid5);
    if (!row) return;
    immAnc_ = row->text("stk_anc_imm");
    showSetUnits();
    // The set is read again from the database, so the depot test uses its current line rather than
    // the grid row. When no line is found, the panel is left as it is.
    const std::optional<db::Record> set = setLineOf(db(), immAnc_);
    if (!set) return;
    if (set->text("stk_num_dep") != kSetDepot) {
        ctx_.messages.inform(msg::kSetLeftDepot);
    } else if (ctx_.messages.ask(msg::confirmDeleteSet(immAnc_), ui::Icon::Question)) {
        ui::BusyCursor busy;
        const Outcome done = deleteSet(db(), immAnc_);
        if (!done.ok()) ctx_.messages.inform(done.refusal);
    }
    ui::restoreNormalCursor();
    Cmdstk_Click();
}

// Any walk and any deposit stop before the panel goes. The height caps set by Cmdstk_Click are
// lifted so the grids take their full size again.
void AN_base::cmdstkquit_Click() {
    walk_.stop();
    cmdbt_sup_Click();
    Label11->clear();
    Label11->hide();
    DBGrid2->setMaximumHeight(QWIDGETSIZE_MAX);
    DBGrid1->setMaximumHeight(QWIDGETSIZE_MAX);
    for (QWidget* w : std::initializer_list<QWidget*>{frmstk, DBGrid5, DBGrid6, DBGrid7}) w->hide();
    Cmdquit_Click();
}

// ---- Assembly and completion ----

void AN_base::cmdstkajout_Click() {
    // Assembly of a new set of the open definition. The needs are read before startSet, so a
    // definition without components creates nothing. startSet supplies the serial that the walk
    // fills.
    if (codAnc_ == kNoSet) return;
    QVector<ComponentNeed> needs = componentNeeds(db(), codAnc_, QString());
    if (needs.isEmpty()) {
        ctx_.messages.inform(msg::kSetWithoutComponent);
        return;
    }
    showStockButtons(false);
    const SetStarted started = startSet(db(), codAnc_);
    if (!started.ok()) {
        ctx_.messages.inform(started.refusal);
        showStockButtons(true);
        return;
    }
    DBGrid6->hide();
    DBGrid7->hide();
    walk_ = SetWalk(SetWalk::Mode::Assembly, started.serial, std::move(needs));
    runStep(walk_.start(db()));
}

// Completion adds units to an existing set, and only while that set is in the set depot. Its code
// comes from its set line, and the needs are asked with its serial.
void AN_base::cmdstkmaj2_Click() {
    const auto row = currentRow(DBGrid5);
    if (!row) return;
    if (row->text("stk_num_dep") != kSetDepot) {
        ctx_.messages.inform(msg::kSetLeftDepot);
        return;
    }
    const QString serial = row->text("stk_anc_imm");
    const std::optional<db::Record> set = setLineOf(db(), serial);
    if (!set) return;
    const QString code = set->text("stk_anc_code");
    walk_ = SetWalk(SetWalk::Mode::Completion, serial, componentNeeds(db(), code, serial));
    // The first step is taken before the panel reload and shown after it, so its prompt and picker
    // stand over the refreshed panel.
    const SetWalk::Step first = walk_.start(db());
    Cmdstk_Click();
    runStep(first);
}

// Turns one step of the walk into the screen. Offer waits for a double-click in DBGrid7, and
// RanOut and Done end the walk. NoStock is reported, then the loop asks at once for the next need:
// with needs A (no stock) and B, one message for A is followed by the offer for B.
void AN_base::runStep(SetWalk::Step step) {
    using Kind = SetWalk::Step::Kind;
    for (;;) {
        switch (step.kind) {
            case Kind::Offer:
                Label11->setText(msg::pickPrompt(step.missing));
                Label11->show();
                setGrid(DBGrid7, unitsToPickQuery(step.article));
                DBGrid7->show();
                return;
            case Kind::NoStock:
                ctx_.messages.inform(msg::kNoUnitFor + step.article);
                Label11->clear();
                DBGrid7->hide();
                if (walk_.running()) {
                    step = walk_.next(db());
                    continue;
                }
                endWalk();
                return;
            case Kind::RanOut:
                ctx_.messages.inform(msg::kUnitsRanOut + step.article);
                endWalk();
                return;
            case Kind::Done:
                endWalk();
                return;
        }
    }
}

// The walk is over: the picker closes and the panel shows the sets again.
void AN_base::endWalk() {
    // Once the walk has stopped, later picks in DBGrid7 are ignored. The panel is reloaded only
    // while it is open, and the reload also brings back the stock buttons.
    walk_.stop();
    Label11->clear();
    Label11->hide();
    DBGrid7->hide();
    if (frmstk->isVisible()) Cmdstk_Click();
}

void AN_base::DBGrid7_DblClick(int row) {
    // A kUnitNotAvailable refusal offers the same need again; any other refusal ends the walk. On
    // success the units grid, if shown, is refreshed and the walk moves on.
    if (!walk_.running()) return;
    const db::Record unit = DBGrid7->queryModel()->record(row);
    const SetPick pick =
        pickUnit(db(), walk_.serial(), {unit.text("pro_ann"), unit.text("imm_art")});
    if (!pick.ok()) {
        ctx_.messages.inform(pick.refusal);
        if (pick.refusal != msg::kUnitNotAvailable) {
            endWalk();
            return;
        }
        runStep(walk_.again(db()));
        return;
    }
    if (DBGrid6->isVisible()) DBGrid6->requery();
    runStep(walk_.taken(db()));
}

// ---- Deposit ----

void AN_base::cmdbt_Click() {
    // Starts the deposit of the selected set, which runs as client in DBGrid9, then carrier in
    // DBGrid8, then voucher and Valider. A non-empty depositSerial_ marks a deposit under way, and
    // each later step checks it.
    const auto row = currentRow(DBGrid5);
    if (!row) return;
    immAnc_ = row->text("stk_anc_imm");
    const DepositCheck check = checkDeposit(db(), immAnc_);
    if (const std::optional<db::Record> set = setLineOf(db(), immAnc_)) {
        setGrid(DBGrid6, setUnitsQuery(set->text("stk_anc_code"), immAnc_, fields_.value(DBGrid6)));
        DBGrid6->show();
    }
    // A refused start closes a deposit opened for an earlier one.
    if (check.silent) {
        cmdbt_sup_Click();
        return;
    }
    if (!check.ok()) {
        cmdbt_sup_Click();
        ctx_.messages.inform(check.refusal);
        return;
    }
    codAnc_ = check.code;
    showComponents();
    depositSerial_ = immAnc_;
    setGrid(DBGrid9, depositClientsQuery());
    // Each control of the later steps is hidden and each box cleared, so nothing from an earlier
    // deposit remains.
    for (QWidget* w :
         std::initializer_list<QWidget*>{DBGrid8, Label12, Label13, Label14, Label15, Label16,
                                         Label17, txtclt, txttrs, txtbtr, cmdbt_val, cmdbt_sup})
        w->hide();
    for (QLineEdit* b : {txtclt, txttrs, txtbtr, txtno, txtlg}) b->clear();
    DBGrid9->show();
    Frame4->show();
    Label12->setText(msg::kChooseClient);
    Label12->show();
    Label13->clear();
}

void AN_base::DBGrid9_DblClick(int row) {
    // The client's clt_dep text is shown beside its code before the carrier list opens.
    if (depositSerial_.isEmpty()) return;
    const db::Record client = DBGrid9->queryModel()->record(row);
    txtclt->setText(client.text("clt_cod"));
    Label12->setText(msg::kDepositAt);
    txtclt->show();
    Label13->setText(client.text("clt_dep"));
    Label13->show();
    setGrid(DBGrid8, carriersQuery());
    DBGrid8->show();
}

void AN_base::DBGrid8_DblClick(int row) {
    // A carrier is taken only after a client is chosen. It brings up the voucher box and the
    // Valider and cancel buttons.
    if (depositSerial_.isEmpty() || txtclt->text().isEmpty()) return;
    const db::Record carrier = DBGrid8->queryModel()->record(row);
    txttrs->setText(carrier.text("num_par"));
    Label14->setText(msg::kCarrierCaption);
    Label15->setText(carrier.text("lib_par"));
    for (QWidget* w : std::initializer_list<QWidget*>{txttrs, Label14, Label15, Label16, txtbtr,
                                                      Label17, cmdbt_val, cmdbt_sup})
        w->show();
    txtbtr->setFocus();
}

void AN_base::cmdbt_val_Click() {
    // Needs a serial, a client and a carrier; the voucher may be empty. Whatever the outcome, the
    // deposit is closed and the panel reloaded. On success the print window opens in mode
    // kAfterEntry on that one slip, and the state is written first because T_btredt reads it when
    // it is built.
    if (depositSerial_.isEmpty() || txtclt->text().isEmpty() || txttrs->text().isEmpty()) return;
    DepositDone done;
    {
        ui::BusyCursor busy;
        done = depositSet(files_->documents(), {depositSerial_, txtclt->text(), txttrs->text(),
                                                txtbtr->text(), datJour_});
    }
    if (!done.ok()) {
        ctx_.messages.inform(done.refusal);
        cmdbt_sup_Click();
        Cmdstk_Click();
        return;
    }
    txtno->setText(done.slip.number);
    txtlg->setText(QString::number(done.lines));
    cmdbt_sup_Click();
    Cmdstk_Click();
    ctx_.state.mode_edt = kAfterEntry;
    ctx_.state.num_deb = done.slip.number;
    ctx_.state.num_fin = done.slip.number;
    ctx_.windows.open(kPrintWindow);
}

void AN_base::cmdbt_sup_Click() {
    // Clearing the serial makes the deposit's later double-clicks and Valider do nothing.
    depositSerial_.clear();
    DBGrid9->hide();
    DBGrid8->hide();
    Frame4->hide();
}

// Lists the sets at or away from the set depot. When there are rows, the first is made current and
// chosen as by a double-click. When there are none, the units grid is emptied and any deposit
// closed.
void AN_base::cmda01_Click(bool atSetDepot) {
    setGrid(DBGrid5, setsByDepotQuery(atSetDepot, fields_.value(DBGrid5)));
    DBGrid5->show();
    if (hasRows(DBGrid5)) {
        DBGrid5->setCurrentIndex(DBGrid5->queryModel()->index(0, 1));
        DBGrid5_DblClick(0);
        return;
    }
    immAnc_.clear();
    showSetUnits();
    if (!depositSerial_.isEmpty()) cmdbt_sup_Click();
}

}  // namespace borvex::sales
