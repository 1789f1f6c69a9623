// T_proges: the searches of the browser (reference, immatriculation, supplier serial and
// reference), the supplier picker of a modification and the checks of the record's dates.
#include "platform/ui/error_report.h"
#include "stock/T_proges.h"

namespace borvex::stock {

// Wires the browser's search buttons, grid activations and focus-out checks, then handles them.
// Each search button opens a list through showList. Activating a row either feeds the entry in
// progress, opens the next list (articles in DBGrid1 lead to their units in DBGrid2), or sets
// cle_produit_ and passes it to returnTo. Frame27 and Frame29 switch between the immatriculation
// box and the supplier-serial box that sit over the unit lists. The supplier picker DBGrid3 serves
// both record editing and entry.
void T_proges::connectSearchHandlers() {
    onClick({
        {Cmdref, &T_proges::Cmdref_Click},
        {Cmdimm, &T_proges::Cmdimm_Click},
        {Cmdimmlb, &T_proges::Cmdimmlb_Click},
        {Cmdreflb, &T_proges::Cmdreflb_Click},
        {cmdfou, &T_proges::cmdfou_Click},
    });
    connect(DBGrid1, &ui::BoundGrid::rowActivated, this, [this] { DBGrid1_DblClick(); });
    connect(DBGrid2, &ui::BoundGrid::rowActivated, this, [this] { DBGrid2_DblClick(DBGrid2); });
    connect(DBGrid2kj, &ui::BoundGrid::rowActivated, this, [this] { DBGrid2_DblClick(DBGrid2kj); });
    connect(DBGrid3, &ui::BoundGrid::rowActivated, this, [this] { DBGrid3_DblClick(); });
    onFocusOut(txtrecimm, &T_proges::txtrecimm_LostFocus);
    onFocusOut(txtrecimmlb, &T_proges::txtrecimmlb_LostFocus);
    onFocusOut(Txtfoucde, &T_proges::Txtfoucde_LostFocus);
    onFocusOut(Mskregdat, &T_proges::Mskregdat_LostFocus);
    onFocusOut(Txtdatste, &T_proges::Txtdatste_LostFocus);
    onFocusOut(Txtdatper, &T_proges::Txtdatper_LostFocus);
}

void T_proges::showList(ui::BoundGrid* grid, const ListQuery& q) {
    // All grids are hidden first so that only one list shows. When setQuery fails, the method
    // returns with every grid hidden and lblcptsel unchanged.
    hideGrids();
    if (!grid->setQuery(db_.handle(), q.sql, q.params)) return;
    lblcptsel->setNum(grid->queryModel()->totalCount());
    Frame10->show();
    grid->show();
}

// ---- By reference ----

void T_proges::Cmdref_Click() {
    act([&] {
        // Browsing lists never open while a record is being edited.
        if (inRecordEdit()) return;
        showList(DBGrid1, allArticlesByReference());
    });
}

void T_proges::DBGrid1_DblClick() {
    act([&] {
        // A negative row means no record is under the cursor, so the activation does nothing.
        if (DBGrid1->currentRecordRow() < 0) return;
        const QString ref = DBGrid1->currentRecord().text("art_ref");
        // During an entry the chosen reference fills the entry through cherche_article instead of
        // opening its units.
        if (inEntry()) {
            cherche_article(ref);
            if (Txtdepstk->isVisible()) Txtdepstk->setFocus();
            return;
        }
        DBGrid1->hide();
        Frame10->hide();
        // When the reference is refused, the message is shown and no unit list opens, since
        // DBGrid1 and Frame10 are already hidden.
        if (const auto r = checkReferenceHasUnits(db_, ref)) {
            ctx_.messages.inform(r->message);
            return;
        }
        showList(DBGrid2, unitsOfReference(ref));
    });
}

// ---- By immatriculation ----

void T_proges::Cmdimm_Click() {
    act([&] {
        if (inRecordEdit()) return;
        showList(DBGrid2, allUnitsInKeyOrder());
        Frame27->show();
        Frame29->hide();
        txtrecimm->setFocus();
    });
}

bool T_proges::txtrecimm_LostFocus() {
    // An empty box skips the search. The box is then rewritten with the search's text, and the
    // product key changes only when the search found one.
    if (txtrecimm->text().isEmpty()) return true;
    const ImmatriculationSearch s = searchImmatriculation(txtrecimm->text());
    txtrecimm->setText(s.box);
    if (s.cle) {
        cle_produit_ = *s.cle;
        returnTo(cle_produit_);
    }
    return true;
}

// ---- By supplier codification (KL, KJ, KF, KD) ----

void T_proges::Cmdimmlb_Click() {
    act([&] {
        if (inRecordEdit()) return;
        const ListQuery q = unitsWithSupplierSerial();
        // A one-row probe: when no unit has a supplier serial, nothing opens and the current grids
        // stay as they are.
        if (db_.select(q.sql + QStringLiteral(" LIMIT 1"), q.params).isEmpty()) return;
        showList(DBGrid2kj, q);
        Frame27->hide();
        Frame29->show();
        txtrecimmlb->setFocus();
    });
}

void T_proges::Cmdreflb_Click() {
    act([&] {
        if (inRecordEdit()) return;
        const ListQuery q = unitsWithSupplierReference();
        if (db_.select(q.sql + QStringLiteral(" LIMIT 1"), q.params).isEmpty()) return;
        showList(DBGrid2kj, q);
    });
}

bool T_proges::txtrecimmlb_LostFocus() {
    if (txtrecimmlb->text().isEmpty()) return true;
    const SerialSearch s = searchSupplierSerial(db_, txtrecimmlb->text());
    txtrecimmlb->setText(s.box);
    // Ignored keeps the key. None stores the search's key without moving. One stores it and moves
    // to the unit. Several opens the matches in DBGrid2kj with the serial box shown.
    switch (s.kind) {
        case SerialSearch::Kind::Ignored:
            break;
        case SerialSearch::Kind::None:
            cle_produit_ = s.cle;
            break;
        case SerialSearch::Kind::One:
            cle_produit_ = s.cle;
            returnTo(cle_produit_);
            break;
        case SerialSearch::Kind::Several:
            showList(DBGrid2kj, s.list);
            Frame27->hide();
            Frame29->show();
            break;
    }
    return true;
}

// Shared by DBGrid2 and DBGrid2kj. The row is copied before the grids are hidden, and the key is
// pro_ann followed by imm_art.
void T_proges::DBGrid2_DblClick(ui::BoundGrid* grid) {
    act([&] {
        if (grid->currentRecordRow() < 0) return;
        const db::Record row = grid->currentRecord();
        hideGrids();
        Frame10->hide();
        Frame27->hide();
        Frame29->hide();
        cle_produit_ = row.text("pro_ann") + row.text("imm_art");
        returnTo(cle_produit_);
    });
}

// ---- Supplier of a modified unit ----

void T_proges::cmdfou_Click() {
    act([&] {
        // The picker opens only while a record is edited or entered.
        if (!inRecordEdit() && !inEntry()) return;
        showList(DBGrid3, supplierList());
    });
}

void T_proges::DBGrid3_DblClick() {
    act([&] {
        if (DBGrid3->currentRecordRow() < 0) return;
        // In an entry the choice goes through choix_fournisseur. In an edit it fills the code and
        // name boxes directly.
        if (inEntry()) {
            choix_fournisseur();
            return;
        }
        if (!inRecordEdit()) return;
        const db::Record row = DBGrid3->currentRecord();
        Txtfoucde->setText(row.text("fou_cod"));
        Lblfou->setText(row.text("fou_nom"));
        hideGrids();
        Frame10->hide();
    });
}

bool T_proges::Txtfoucde_LostFocus() {
    if (!inRecordEdit() && !inEntry()) return true;
    // An unknown code puts the message in Lblfou and reopens the picker. cmdfou_Click checks the
    // mode again.
    const std::optional<QString> name = supplierName(db_, Txtfoucde->text());
    if (name) {
        Lblfou->setText(*name);
    } else {
        Lblfou->setText(QStringLiteral("Ce code n'existe pas"));
        cmdfou_Click();
    }
    return true;
}

// ---- Dates of the record ----

bool T_proges::Mskregdat_LostFocus() {
    // A refusal ends the handler with refuseFrom's result. Focus moves to cmdvalide only for a
    // full date while the button is visible.
    if (const auto r = checkImplantationDate(Mskregdat->value())) return refuseFrom(Mskregdat, *r);
    if (Mskregdat->isDate() && cmdvalide->isVisible()) cmdvalide->setFocus();
    return true;
}

bool T_proges::Txtdatste_LostFocus() {
    const MonthYearCheck c = checkSterilisationDate(Txtdatste->text(), tri_jour_, inst(),
                                                    QStringLiteral("Txtdatste"), true);
    // Unchanged leaves both boxes as typed. Otherwise the sterilisation text is normalised, and
    // Txtdatper is overwritten with the proposed expiry.
    if (c.unchanged) return true;
    if (c.refusal) return refuseFrom(Txtdatste, *c.refusal);
    Txtdatste->setText(c.text);
    Txtdatper->setText(c.proposedExpiry);
    return true;
}

bool T_proges::Txtdatper_LostFocus() {
    // An empty sterilisation box is passed as kEmptyMonthYear, so the expiry check always receives
    // a month-year text.
    const QString sterilisation = Txtdatste->text().isEmpty() ? kEmptyMonthYear : Txtdatste->text();
    const MonthYearCheck c =
        checkExpiryDate(Txtdatper->text(), sterilisation, QStringLiteral("Txtdatper"));
    if (c.unchanged) return true;
    if (c.refusal) return refuseFrom(Txtdatper, *c.refusal);
    Txtdatper->setText(c.text);
    return true;
}

}  // namespace borvex::stock
