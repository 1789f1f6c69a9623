// T_proges: load, navigation, the display of a unit and the three modes of the browser
// (modification, implantation, conformity change), the conformity history and the deletion.
#include "stock/T_proges.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPointer>

#include "platform/text/dates.h"
#include "platform/text/format_patterns.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/error_report.h"
#include "platform/ui/window_setup.h"
#include "stock/unit_save.h"

namespace borvex::stock {

namespace {

// Caption of the window.
const QString kCaption = QStringLiteral("Gestion des Produits");
// Units are browsed by pro_ann and then imm_art, the two parts that cle_produit_ joins. returnTo's
// search relies on this order.
const QString kUnitsOrder = QStringLiteral("pro_ann, imm_art");

}  // namespace

T_proges::T_proges(shell::AppContext& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx), focusChecks_(ctx.messages, this) {
    setObjectName("T_proges");
    ui::init_fenetre(*this, kCaption);
    buildControls();
    connectHandlers();
    connectSearchHandlers();
    connectEntryHandlers();
    // A failed load leaves loaded_ false, so every handler run through act does nothing.
    loaded_ = ui::guarded(ctx_.messages, [this] { load(); });
    // The cursor is restored whatever the load's outcome.
    ui::restoreNormalCursor();
}

T_proges::~T_proges() {
    // The shared pro flags are cleared on destruction only when the load succeeded.
    if (loaded_) ctx_.state.pro.clear();
    // The grids' models hold the database connection: they go before the database does.
    for (ui::BoundGrid* grid : findChildren<ui::BoundGrid*>()) delete grid;
    // Releasing the cursor here keeps it ahead of db_, because members are destroyed only after
    // this body.
    tab_pro_.reset();
}

void T_proges::load() {
    // The database opens before anything below reads from it.
    db_ = db::Database::open(ctx_.state.rep_don, QStringLiteral("borvex.mdb"));
    Frame11->setTitle(QStringLiteral("LES PRIX DOIVENT ETRE EXPRIMES EN : ") + ctx_.state.mon_soc);
    lblgencode->hide();
    const bool index = keepsSterilisationIndex(inst());
    // The sterilisation index widgets show only for installations that keepsSterilisationIndex
    // accepts.
    for (QWidget* w : {static_cast<QWidget*>(Label64), static_cast<QWidget*>(txtindste),
                       static_cast<QWidget*>(txtindstemaj), static_cast<QWidget*>(txtnumconf),
                       static_cast<QWidget*>(Label22)})
        w->setVisible(index);
    browseFrames();
    // The window starts in browse mode, with the update frames hidden.
    for (QGroupBox* f : {Frame27, Frame28, Frame29, frmmaj}) f->hide();
    // The day is taken once at load. Its text and sort key go to every save through
    // UnitSaveContext.
    loadDay_ = text::currentDate();
    Mskdatjour->setValue(text::toDateText(loadDay_));
    tri_jour_ = text::toSortKey(loadDay_);
    ctx_.state.pro.clear();
    memory_.bl_chg = QStringLiteral("0");
    ctx_.state.ref_visu.clear();
    // The hand-overs to windows of other areas work once those windows exist.
    Cmdvisu->setEnabled(ctx_.windows.isRegistered(QStringLiteral("T_proedt")));
    Cmdvisstk->setEnabled(ctx_.windows.isRegistered(QStringLiteral("T_artges")));

    openUnits();
    // An empty table shows no unit and disables navigation, modification and deletion. Ajout stays
    // available.
    if (tab_pro_->empty()) {
        for (QPushButton* b : {cmdFirst, CmdPrecede, CmdSuivant, cmdLast, CmdModifier, CmdSupprime})
            b->setEnabled(false);
        return;
    }
    showHandedOver();
}

void T_proges::showHandedOver() {
    // The handed-over immatriculation is consumed once and cleared, so a later opening does not
    // reuse it.
    const QString imm = ctx_.state.imm_visu;
    ctx_.state.imm_visu.clear();
    // An immatriculation that names no unit shows the last unit.
    if (imm.isEmpty() || !tab_pro_->findFirst(QStringLiteral("imm_art = ?"), {imm}))
        tab_pro_->moveLast();
    showCurrent();
}

void T_proges::connectHandlers() {
    onClick({
        {cmdFirst, &T_proges::cmdFirst_Click},
        {CmdPrecede, &T_proges::CmdPrecede_Click},
        {CmdSuivant, &T_proges::CmdSuivant_Click},
        {cmdLast, &T_proges::cmdLast_Click},
        {CmdModifier, &T_proges::CmdModifier_Click},
        {cmdpose, &T_proges::cmdpose_Click},
        {Cmdchgconf, &T_proges::Cmdchgconf_Click},
        {Cmdvisconf, &T_proges::Cmdvisconf_Click},
        {CmdSupprime, &T_proges::CmdSupprime_Click},
        {CmdAjout, &T_proges::CmdAjout_Click},
        {cmdannule, &T_proges::cmdannule_Click},
        {cmdvalide, &T_proges::cmdvalide_Click},
        {Cmdquitte, &T_proges::Cmdquitte_Click},
        {Cmdvisu, &T_proges::Cmdvisu_Click},
        {Cmdvisstk, &T_proges::Cmdvisstk_Click},
        {cmdcause2, &T_proges::cmdcause2_Click},
    });
    // The id of the clicked button is the conformity option index used by Option2_Click and
    // cmdvalide_Click.
    connect(Option2, &QButtonGroup::idClicked, this, &T_proges::Option2_Click);
    connect(DBGrid6, &ui::BoundGrid::rowActivated, this, [this] { DBGrid6_DblClick(); });
    // Clicks in the history grid come through eventFilter: a mouse release on its viewport calls
    // DBGrid7_Click.
    DBGrid7->viewport()->installEventFilter(this);
    for (QLineEdit* b : {Txtnumcde, Txtnumliv, txtnumste}) selectAllOnFocus(b);
    onFocusIn(txtpropac, [this] {
        // The price is reformatted with two decimals when the box gains focus, so "12.5" shows as
        // "12.50".
        txtpropac->setText(text::format(txtpropac->text(), QStringLiteral("####0.00")));
    });
}

// Every handler runs here, and none runs before a successful load. guarded reports failures, and
// the cursor is reset only after a failure, because successful paths restore it themselves.
bool T_proges::act(const std::function<void()>& body) {
    if (!loaded_) return false;
    const bool done = ui::guarded(ctx_.messages, body);
    if (!done) ui::restoreNormalCursor();
    return done;
}

void T_proges::openUnits() {
    tab_pro_.reset();  // before a new one reads the same database
    // A cursor over every strproduit row, with no filter, in kUnitsOrder.
    tab_pro_ = std::make_unique<db::Cursor>(
        db_, db::CursorQuery{QStringLiteral("strproduit"), {}, {}, kUnitsOrder, {}});
}

void T_proges::showCurrent() {
    // Nothing is shown when the cursor sits before the first or after the last row.
    if (!tab_pro_->bof() && !tab_pro_->eof()) affiche_produit(tab_pro_->current());
}

// ---- Navigation ----

void T_proges::cmdFirst_Click() {
    act([&] {
        if (tab_pro_->empty()) return;
        if (!tab_pro_->bof()) tab_pro_->moveFirst();
        showCurrent();
    });
}

void T_proges::cmdLast_Click() {
    act([&] {
        if (tab_pro_->empty()) return;
        if (!tab_pro_->eof()) tab_pro_->moveLast();
        showCurrent();
    });
}

void T_proges::CmdPrecede_Click() {
    act([&] {
        if (tab_pro_->empty()) return;
        if (!tab_pro_->bof()) {
            tab_pro_->movePrevious();
            // Stepping back from the first unit lands on bof; moveFirst puts the cursor back on
            // it, so the first unit stays shown.
            if (tab_pro_->bof()) tab_pro_->moveFirst();
        }
        showCurrent();
    });
}

void T_proges::CmdSuivant_Click() {
    act([&] {
        if (tab_pro_->empty()) return;
        if (!tab_pro_->eof()) {
            tab_pro_->moveNext();
            // In the same way, Suivant on the last unit keeps the last unit shown.
            if (tab_pro_->eof()) tab_pro_->moveLast();
        }
        showCurrent();
    });
}

// ---- Display ----

void T_proges::hideGrids() {
    for (ui::BoundGrid* g :
         {DBGrid1, DBGrid2, DBGrid2kj, DBGrid3, DBGrid4, DBGrid5, DBGrid6, DBGrid7})
        g->hide();
}

void T_proges::browseFrames() {
    // What goes is hidden before what comes shows: both shown at once would grow the window.
    hideGrids();
    // Every detail frame is hidden. affiche_produit then shows the frames that suit the unit's
    // type.
    for (QGroupBox* f :
         {Frame3,  Frame4,  Frame5,  Frame6,  Frame10, Frame11, Frame12, Frame13, Frame14, Frame15,
          Frame16, Frame17, Frame18, Frame19, Frame20, Frame21, Frame22, Frame24, Frame25, Frame26})
        f->hide();
    Frame1->show();
    // The supplier-serial buttons exist only for installations that keepsSupplierSerials accepts.
    Cmdimmlb->setVisible(keepsSupplierSerials(inst()));
    Cmdreflb->setVisible(keepsSupplierSerials(inst()));
    for (QGroupBox* f : {Frame2, Frame7, Frame8, Frame9}) f->show();
}

void T_proges::efface_produit() {
    for (QLabel* l : {lblimm, Lblref, Lbldliv, Lblfou, lbltips, Lbllpp, lblhom, lblprovte, Lbltrac1,
                      Lbltrac2, Lblconform, Lblproli1})
        l->clear();
    for (const Pair& p : pairs_) p.label->clear();
    // An empty UnitEdit clears every edit box together with the hidden ean and ang values.
    showEdit(UnitEdit{});
    ean_produit_.clear();
    ang_produit_.clear();
}

void T_proges::showEdit(const UnitEdit& e) {
    const std::pair<QWidget*, QString> values[] = {
        {Txtnumliv, e.Txtnumliv},   {Txtnumcde, e.Txtnumcde},   {Mskdatcde, e.Mskdatcde},
        {Txtfoucde, e.Txtfoucde},   {txtpropac, e.txtpropac},   {Txtinocer, e.Txtinocer},
        {Txtpeecer, e.Txtpeecer},   {Txtregart, e.Txtregart},   {txtpieart, e.txtpieart},
        {Txtnofart, e.Txtnofart},   {Txtinocerg, e.Txtinocerg}, {Txtpeecerg, e.Txtpeecerg},
        {Mskregartg, e.Mskregartg}, {Txtlotart, e.Txtlotart},   {txtnumste, e.txtnumste},
        {Txtdatste, e.Txtdatste},   {Txtdatper, e.Txtdatper},   {txtregpat, e.txtregpat},
        {Txtregclt, e.Txtregclt},   {Mskregdat, e.Mskregdat},   {txtindstemaj, e.txtindstemaj},
        {txtnumconf, e.txtnumconf}};
    // setBoxText writes each value in the way its widget type takes it.
    for (const auto& [box, value] : values) setBoxText(box, value);
    ean_produit_ = e.ean_produit;
    ang_produit_ = e.ang_produit;
}

UnitEdit T_proges::editFromBoxes() const {
    UnitEdit e;
    e.Txtnumliv = Txtnumliv->text();
    e.Txtnumcde = Txtnumcde->text();
    e.Mskdatcde = Mskdatcde->value();
    e.Txtfoucde = Txtfoucde->text();
    e.txtpropac = txtpropac->text();
    e.Txtinocer = Txtinocer->text();
    e.Txtpeecer = Txtpeecer->text();
    e.Txtregart = Txtregart->text();
    e.txtpieart = txtpieart->text();
    e.Txtnofart = Txtnofart->text();
    e.Txtinocerg = Txtinocerg->text();
    e.Txtpeecerg = Txtpeecerg->text();
    e.Mskregartg = Mskregartg->value();
    e.Txtlotart = Txtlotart->text();
    // The save learns whether the sterilisation frame was shown; affiche_produit shows it only
    // when Txtdatste is not empty.
    e.Frame6 = !Frame6->isHidden();
    e.txtnumste = txtnumste->text();
    e.Txtdatste = Txtdatste->text();
    e.Txtdatper = Txtdatper->text();
    e.txtregpat = txtregpat->text();
    e.Txtregclt = Txtregclt->text();
    e.Mskregdat = Mskregdat->value();
    e.txtindstemaj = txtindstemaj->text();
    e.txtnumconf = txtnumconf->text();
    e.ean_produit = ean_produit_;
    e.ang_produit = ang_produit_;
    return e;
}

void T_proges::affiche_produit(const db::Record& u) {
    // Showing a unit ends any conformity change that was under way.
    chg_conf_ = false;
    // The browse layout comes first, then clearing, then filling, so nothing from the previous
    // unit survives.
    browseFrames();
    efface_produit();
    // The shown key is pro_ann followed by imm_art. UnitKey::fromText turns this text back into a
    // key for every later database call.
    cle_produit_ = u.text("pro_ann") + u.text("imm_art");
    lblimm->setText(cle_produit_);
    Lblref->setText(u.text("ref_art"));
    Lblproli1->setText(u.text("pro_li1"));
    Lbldliv->setText(u.text("dat_liv"));
    showEdit(editFromUnit(u, inst()));
    Lblfou->setText(supplierCaption(db_, u));
    lbltips->setText(u.text("pro_tip"));
    Lbllpp->setText(u.text("pro_lpp"));
    lblhom->setText(u.text("pro_nho"));
    lblprovte->setText(text::format(u.value("pro_vte"), QString()));
    const QString type = u.text("pro_typ");
    Cmdchgconf->setVisible(isManufactured(u));
    Cmdvisconf->setVisible(isManufactured(u));
    // pro_typ F, G and N each show their own frame; any other type shows none of the three.
    Frame3->setVisible(type == QLatin1String("F"));
    Frame5->setVisible(type == QLatin1String("G"));
    Frame4->setVisible(type == QLatin1String("N"));
    Lblconform->setText(conformityText(db_, u));
    // This depends on showEdit having just filled Txtdatste.
    Frame6->setVisible(!Txtdatste->text().isEmpty());
    const Whereabouts where = whereabouts(u, inst());
    Lbltrac1->setText(where.line1);
    Lbltrac2->setText(where.line2);
    // Runs after the boxes are filled, because it copies their text into the labels.
    setRecordLayout();
    lblfournis->setText(supplierSerialCaption(u, inst()));
    lblfournis->setVisible(keepsSupplierSerials(inst()));
    Frame8->setTitle(priceFrameCaption(u));
    const std::optional<QString> barcode = barcodeCaption(u, inst());
    lblgencode->setText(barcode.value_or(QString()));
    lblgencode->setVisible(barcode.has_value());
}

void T_proges::setRecordLayout() {
    const bool editing = inRecordEdit();
    // Each label first takes its box's text. Outside edit mode the label shows and the box hides;
    // in edit mode the box shows and the label hides. Implantation pairs keep their label shown
    // while editing, and their box is left as it was.
    for (const Pair& p : pairs_) {
        p.label->setText(boxText(p.box));
        if (editing && p.implantation) {
            p.label->show();
            continue;
        }
        p.label->setVisible(!editing);
        p.box->setVisible(editing);
    }
}

std::optional<db::Record> T_proges::requeryUnit() {
    // With no unit shown, nothing is read. Otherwise the unit is read again by key, and a unit
    // deleted meanwhile gives nullopt.
    if (cle_produit_.isEmpty()) return std::nullopt;
    return loadUnit(db_, UnitKey::fromText(cle_produit_));
}

// ---- Modes ----

void T_proges::CmdModifier_Click() {
    act([&] {
        const std::optional<db::Record> unit = requeryUnit();
        if (!unit) {  // deleted meanwhile: back on the next one
            returnTo(cle_produit_);
            return;
        }
        // The flags are set before the unit is redisplayed.
        ctx_.state.pro.ajout = false;
        ctx_.state.pro.modif = true;
        affiche_produit(*unit);
        // A refusal is shown and then cancelled, which redisplays the unit in browse mode.
        if (const auto r = checkCanModify(*unit)) {
            ctx_.messages.inform(r->message);
            cmdannule_Click();
            return;
        }
        Frmopt->hide();
        frmmaj->show();
        Txtnumliv->setFocus();
    });
}

void T_proges::cmdpose_Click() {
    act([&] {
        const std::optional<db::Record> unit = requeryUnit();
        if (!unit) return;  // no unit: silent, as a missing current record
        // Implantation clears the flags and displays the unit in browse layout. modif is set only
        // after checkCanImplant passes.
        ctx_.state.pro.clear();
        affiche_produit(*unit);
        if (const auto r = checkCanImplant(*unit)) {
            ctx_.messages.inform(r->message);
            cmdannule_Click();
            return;
        }
        ctx_.state.pro.modif = true;
        // Only implantation pairs swap their label for the box.
        for (const Pair& p : pairs_) {
            if (!p.implantation) continue;
            p.box->show();
            p.label->hide();
        }
        Frmopt->hide();
        frmmaj->show();
        txtregpat->setFocus();
    });
}

void T_proges::Cmdchgconf_Click() {
    act([&] {
        if (inRecordEdit()) return;  // one mode at a time: Valider or Annuler first
        const std::optional<db::Record> unit = requeryUnit();
        if (!unit) {
            returnTo(cle_produit_);
            return;
        }
        ctx_.state.pro.ajout = false;
        ctx_.state.pro.modif = true;
        if (const auto r = checkCanModify(*unit)) {
            ctx_.messages.inform(r->message);
            cmdannule_Click();
            return;
        }
        chg_conf_ = true;
        Frame26->show();
        DBGrid6->hide();
        txtfabconstk->setText(unit->text("fab_con"));
        // conformityOption gives the button id matching fab_con, or a negative value when none
        // matches.
        const int option = conformityOption(unit->text("fab_con"));
        // An exclusive group does not uncheck its checked button, so exclusivity is turned off
        // while every button is cleared.
        Option2->setExclusive(false);
        for (QAbstractButton* b : Option2->buttons()) b->setChecked(false);
        Option2->setExclusive(true);
        if (option >= 0) {
            Option2->button(option)->setChecked(true);
            // setChecked does not emit idClicked, so the handler is called directly.
            Option2_Click(option);
        } else {
            txtfab->clear();
            cmdcause2->hide();
        }
        lblnumc->setText(unit->text("fab_cau"));
        Label57->clear();
        Frmopt->hide();
        frmmaj->show();
        ui::restoreNormalCursor();
    });
}

void T_proges::Option2_Click(int index) {
    txtfab->setText(conformityCode(index));
    lblnumc->clear();
    Label57->clear();
    // Options 0 to 2 need a cause and show the cause button; option 3 does not.
    const bool cause = index >= 0 && index < 3;
    cmdcause2->setVisible(cause);
    if (cause) cmdcause2->setFocus();
}

void T_proges::cmdcause2_Click() {
    act([&] {
        const int option = Option2->checkedId();
        // The cause list opens only during a conformity change, with an option that needs a cause.
        if (!chg_conf_ || option == 3 || option < 0) return;
        const ListQuery q = causeList(conformityCode(option));
        hideGrids();
        DBGrid6->setQuery(db_.handle(), q.sql, q.params);
        // Shows the row count, or 0 when the grid has no model.
        lblcptsel->setNum(DBGrid6->queryModel() ? DBGrid6->queryModel()->totalCount() : 0);
        DBGrid6->show();
    });
}

void T_proges::DBGrid6_DblClick() {
    act([&] {
        // A double-click outside a conformity change, or with no current row, is ignored.
        if (!chg_conf_ || DBGrid6->currentRecordRow() < 0) return;
        const db::Record row = DBGrid6->currentRecord();
        lblnumc->setText(row.text("num_par"));
        Label57->setText(row.text("lib_par"));
        hideGrids();
    });
}

void T_proges::Cmdvisconf_Click() {
    act([&] {
        const ListQuery q = conformityHistory(UnitKey::fromText(cle_produit_));
        DBGrid7->setQuery(db_.handle(), q.sql, q.params);
        Frmopt->hide();
        hideGrids();
        DBGrid7->show();
    });
}

void T_proges::DBGrid7_Click() {
    DBGrid7->hide();
    // Opened during a modification, the history gives the update band back, not the browser's.
    if (!frmmaj->isHidden()) return;
    Frmopt->show();
    CmdAjout->setFocus();
}

void T_proges::CmdSupprime_Click() {
    act([&] {
        // Answering no cancels, which redisplays the unit.
        if (!ctx_.messages.ask(kDeleteQuestion, ui::Icon::Question)) {
            cmdannule_Click();
            return;
        }
        // With no unit shown there is nothing to delete.
        if (cle_produit_.isEmpty()) return;
        const SaveOutcome done = deleteUnit(db_, UnitKey::fromText(cle_produit_));
        if (done.refusal) {
            ctx_.messages.inform(done.refusal->message);
            // A unit that went meanwhile: back on the next one. Any other unit stays shown.
            if (!requeryUnit()) cmdannule_Click();
            return;
        }
        // After the deletion, returnTo shows the next unit at or after the deleted key, or the
        // last unit.
        cmdannule_Click();
    });
}

void T_proges::cmdvalide_Click() {
    act([&] {
        if (cle_produit_.isEmpty()) return;
        const UnitKey key = UnitKey::fromText(cle_produit_);
        // The day text comes from Mskdatjour and the sort key from the day taken at load.
        const UnitSaveContext save{inst(), ctx_.state.mon_soc, Mskdatjour->value(), tri_jour_};
        if (chg_conf_) {
            const SaveOutcome done = saveConformityChange(
                db_, key, {Option2->checkedId(), lblnumc->text(), Label57->text()}, save);
            if (done.refusal) {
                ctx_.messages.inform(done.refusal->message);
                // A refusal with no focus box means the unit went, so the mode ends. Otherwise the
                // change stays open.
                if (done.refusal->focus.isEmpty()) cmdannule_Click();  // the unit went
                return;
            }
            cmdannule_Click();
            return;
        }
        // When adding, a key that already names a unit is refused.
        if (ctx_.state.pro.ajout && requeryUnit()) {
            ctx_.messages.inform(QStringLiteral("Cette immatriculation existe déjà"));
            cmdannule_Click();
            return;
        }
        // The busy cursor lasts until the handler returns; showRefusal restores the normal cursor
        // first.
        ui::BusyCursor busy;
        const SaveOutcome done = saveUnit(db_, key, editFromBoxes(), save);
        if (done.refusal) {
            // A value that is no number keeps the modification open on its box; a unit that
            // went meanwhile ends it.
            showRefusal(*done.refusal);
            if (done.refusal->focus.isEmpty()) cmdannule_Click();
            return;
        }
        cmdannule_Click();
    });
}

void T_proges::cmdannule_Click() {
    act([&] { returnTo(cle_produit_); });
}

void T_proges::returnTo(const QString& cle) {
    for (QWidget* w : {static_cast<QWidget*>(Frame27), static_cast<QWidget*>(Frame29),
                       static_cast<QWidget*>(DBGrid2), static_cast<QWidget*>(DBGrid2kj)})
        w->hide();
    // The cursor is reopened so that saved or deleted rows show.
    openUnits();
    ctx_.state.pro.clear();
    ui::restoreNormalCursor();
    frmmaj->hide();
    Frmopt->show();
    if (tab_pro_->empty()) return;
    const UnitKey key = UnitKey::fromText(cle);
    // For example, if imm_art 0042 has gone, the search lands on the first unit of the same
    // pro_ann with imm_art at or after 0042, such as 0043. With no such unit, it falls back to the
    // last unit.
    if (!tab_pro_->findFirst(QStringLiteral("pro_ann = ? AND imm_art >= ?"),
                             {key.pro_ann, key.imm_art}))
        tab_pro_->moveLast();
    showCurrent();
}

void T_proges::Cmdquitte_Click() {
    // Closing clears the shared pro flags whatever mode was open.
    ctx_.state.pro.clear();
    close();
    deleteLater();
}

void T_proges::Cmdvisu_Click() {
    act([&] {
        if (ctx_.windows.isRegistered(QStringLiteral("T_proedt")))
            ctx_.windows.open(QStringLiteral("T_proedt"));
    });
}

void T_proges::Cmdvisstk_Click() {
    act([&] {
        if (!ctx_.windows.isRegistered(QStringLiteral("T_artges"))) return;
        // The reference is handed to T_artges through the shared state, and this window then
        // closes.
        ctx_.state.ref_visu = Lblref->text();
        ctx_.windows.open(QStringLiteral("T_artges"));
        Cmdquitte_Click();
    });
}

// ---- Shared helpers of the handlers ----

QWidget* T_proges::control(const QString& name) const {
    // An empty name returns null, because findChild with an empty name matches any child.
    if (name.isEmpty()) return nullptr;
    return findChild<QWidget*>(name);
}

void T_proges::setBoxText(QWidget* box, const QString& text) {
    // Widgets of any other type are left unchanged.
    if (auto* masked = qobject_cast<ui::MaskedBox*>(box))
        masked->setValue(text);
    else if (auto* line = qobject_cast<QLineEdit*>(box))
        line->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(box))
        label->setText(text);
}

QString T_proges::boxText(const QWidget* box) const {
    if (const auto* masked = qobject_cast<const ui::MaskedBox*>(box)) return masked->value();
    if (const auto* line = qobject_cast<const QLineEdit*>(box)) return line->text();
    if (const auto* label = qobject_cast<const QLabel*>(box)) return label->text();
    // Any other widget type reads as empty text.
    return QString();
}

void T_proges::showRefusal(const Refusal& r) {
    ui::restoreNormalCursor();
    QWidget* box = control(r.focus);
    // The reset applies only when the named box exists; focus moves only to a visible box.
    if (r.resetBox && box) setBoxText(box, r.reset);
    if (!r.message.isEmpty()) ctx_.messages.inform(r.message);
    if (box && box->isVisible()) box->setFocus();
}

// For focus-out checks. The reset applies to the box being left, not to the target. Returns true
// only when the focus was sent to a different box; it returns false when no box is named or the
// named box is the one being left.
bool T_proges::refuseFrom(QWidget* box, const Refusal& r) {
    QWidget* target = control(r.focus);
    if (r.resetBox) setBoxText(box, r.reset);
    if (!r.message.isEmpty()) ctx_.messages.inform(r.message);
    if (!target || target == box) return false;
    if (target->isVisible()) target->setFocus();
    return true;
}

void T_proges::onClick(std::initializer_list<std::pair<QPushButton*, Handler>> buttons) {
    for (const auto& [button, handler] : buttons)
        connect(button, &QPushButton::clicked, this, handler);
}

void T_proges::onFocusIn(QWidget* box, std::function<void()> handler) {
    // One handler per widget: a second call for the same widget replaces the first.
    gotFocus_.insert(box, std::move(handler));
    box->installEventFilter(this);
}

void T_proges::onFocusOut(QWidget* box, bool (T_proges::*check)()) {
    focusChecks_.add(box, [this, box, check] {
        // The check passes while the window is unloaded or the box is hidden.
        if (!loaded_ || !box->isVisible()) return true;
        return (this->*check)();
    });
}

void T_proges::selectAllOnFocus(QLineEdit* box) {
    onFocusIn(box, [box] {
        // The selection is queued so that it runs after the focus event and the click that gave
        // focus have been handled.
        QMetaObject::invokeMethod(box, &QLineEdit::selectAll, Qt::QueuedConnection);
    });
}

bool T_proges::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        const auto it = gotFocus_.constFind(watched);
        // Coming back from a popup or from another window is no focus gained.
        if (it != gotFocus_.constEnd() && reason != Qt::PopupFocusReason &&
            reason != Qt::ActiveWindowFocusReason) {
            // After the check of the box left, which is queued too; not when that check has
            // kept the focus.
            QPointer<QWidget> box(static_cast<QWidget*>(watched));
            QMetaObject::invokeMethod(
                this,
                [this, box, handler = *it] {
                    // QPointer skips a box deleted meanwhile. act runs the handler only after a
                    // successful load and reports its errors.
                    if (box && box->hasFocus()) act(handler);
                },
                Qt::QueuedConnection);
        }
    } else if (event->type() == QEvent::MouseButtonRelease && watched == DBGrid7->viewport()) {
        DBGrid7_Click();
    }
    // Events are always passed on; none is consumed.
    return QWidget::eventFilter(watched, event);
}

}  // namespace borvex::stock
