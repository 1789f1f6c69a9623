// T_proges: the stock-entry screens. Each box is checked as it is left and opens the next step;
// "&Valider" checks the whole entry again, announces the first number, creates the units in one
// transaction and, in the installations that keep them, asks each unit's supplier serial.
#include "platform/text/codes.h"
#include "platform/text/format_patterns.h"
#include "platform/ui/busy_cursor.h"
#include "stock/T_proges.h"

namespace borvex::stock {

namespace {
const QString kEmptyList = QStringLiteral("Aucun élément à afficher");
}

// Wires the entry screens in four layers: the buttons and list activations, the check run on
// leaving each box, the values proposed on entering some boxes, and the tab order. A check that
// returns false keeps the focus in its box.
void T_proges::connectEntryHandlers() {
    onClick({
        {Cmdrefstk, &T_proges::Cmdrefstk_Click},
        {Cmdlibstk, &T_proges::Cmdlibstk_Click},
        {Cmddepot, &T_proges::Cmddepot_Click},
        {Cmdfoustk, &T_proges::Cmdfoustk_Click},
        {Cmdcause, &T_proges::Cmdcause_Click},
        {Cmdvalstk, &T_proges::Cmdvalstk_Click},
        {Cmdannstk, &T_proges::Cmdannstk_Click},
        {cmdsuistk, &T_proges::cmdsuistk_Click},
        {Cmdfinstk, &T_proges::Cmdfinstk_Click},
        {cmdabandon, &T_proges::cmdabandon_Click},
        {Cmdok, &T_proges::Cmdok_Click},
    });
    // The group passes the id of the clicked button, which Option1_Click turns into a conformity
    // code.
    connect(Option1, &QButtonGroup::idClicked, this, &T_proges::Option1_Click);
    connect(DBGrid4, &ui::BoundGrid::rowActivated, this, [this] { DBGrid4_DblClick(); });
    connect(DBGrid5, &ui::BoundGrid::rowActivated, this, [this] { DBGrid5_DblClick(); });

    // Each box is paired with its LostFocus check. Boxes not listed here, such as txtncdestk or
    // Txtinocerstk, are never checked when left.
    const std::pair<QWidget*, bool (T_proges::*)()> checks[] = {
        {Txtrefstk, &T_proges::Txtrefstk_LostFocus},
        {Txtlibstk, &T_proges::Txtlibstk_LostFocus},
        {Txtdepstk, &T_proges::Txtdepstk_LostFocus},
        {Txtnumpro, &T_proges::Txtnumpro_LostFocus},
        {Txtnlivstk, &T_proges::Txtnlivstk_LostFocus},
        {Mskdlivstk, &T_proges::Mskdlivstk_LostFocus},
        {Mskdlvstk, &T_proges::Mskdlvstk_LostFocus},
        {Mskdcdestk, &T_proges::Mskdcdestk_LostFocus},
        {Txtfoustk, &T_proges::Txtfoustk_LostFocus},
        {Txtpacstk, &T_proges::Txtpacstk_LostFocus},
        {txtpieartstk, &T_proges::txtpieartstk_LostFocus},
        {txtfabconstk, &T_proges::txtfabconstk_LostFocus},
        {txtfabcaustk, &T_proges::txtfabcaustk_LostFocus},
        {txtlotartstk, &T_proges::txtlotartstk_LostFocus},
        {Mskregartgstk, &T_proges::Mskregartgstk_LostFocus},
        {txtdstestk, &T_proges::txtdstestk_LostFocus},
        {txtdperstk, &T_proges::txtdperstk_LostFocus},
    };
    for (const auto& [box, check] : checks) onFocusOut(box, check);

    // On entering, the proposed depot replaces the text. The selection is queued so that it runs
    // after the focus change has been handled, and typing then replaces the whole proposal.
    onFocusIn(Txtdepstk, [this] {
        Txtdepstk->setText(proposedDepot(Txtdepstk->text()));
        QMetaObject::invokeMethod(Txtdepstk, &QLineEdit::selectAll, Qt::QueuedConnection);
    });
    // These three boxes hold defaults (quantity 1, first piece 1, the empty month-year), so their
    // text is selected on entry and the first key typed replaces it.
    for (QLineEdit* b : {Txtnumpro, txtpieartstk, txtdperstk}) selectAllOnFocus(b);
    // The planned date is proposed from its current value and the delivery date each time the box
    // is entered.
    onFocusIn(Mskdlvstk, [this] {
        Mskdlvstk->setValue(proposedPlannedDate(Mskdlvstk->value(), Mskdlivstk->value()));
    });
    // Entering the price box formats its text with the installation's purchase-price rule, as the
    // check does again on leaving.
    onFocusIn(Txtpacstk,
              [this] { Txtpacstk->setText(formatPurchasePrice(Txtpacstk->text(), inst())); });
    // The conformity answer is set to "O" on every entry into the box, whatever it held before.
    onFocusIn(txtfabconstk, [this] { txtfabconstk->setText(QStringLiteral("O")); });
    // The box arrives full ("00/" and the year): what is typed on entering it replaces that.
    onFocusIn(txtdstestk, [this] {
        txtdstestk->setText(sterilisationOnFocus(txtdstestk->text(), tri_jour_));
        QMetaObject::invokeMethod(txtdstestk, &QLineEdit::selectAll, Qt::QueuedConnection);
    });

    // The order in which the user meets the boxes.
    QWidget* const order[] = {
        Txtrefstk,     Txtlibstk,    Txtdepstk,    Txtnumpro,    Txtnlivstk,    Mskdlivstk,
        Mskdlvstk,     txtncdestk,   Mskdcdestk,   Txtfoustk,    Txtpacstk,     Txtinocerstk,
        Txtpeecerstk,  txtnofartstk, txtregartstk, txtpieartstk, txtinocergstk, txtpeecergstk,
        Mskregartgstk, txtlotartstk, txtfabconstk, txtfabcaustk, Txtnumstestk,  txtindste,
        txtdstestk,    txtdperstk};
    // Links each box to the next, starting from index 1 so that every pair is (i-1, i). The 26
    // boxes give 25 links, and the last box leads nowhere in particular.
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

// ---- Start, clearing, carry-over ----

void T_proges::CmdAjout_Click() {
    // Switches the window from browsing to entry: the record-edit flag is cleared and the bands,
    // lists and step frames are hidden, so that the article step (Frame11) starts alone.
    act([&] {
        ctx_.state.pro.ajout = true;
        ctx_.state.pro.modif = false;
        Frmopt->hide();
        frmmaj->hide();
        hideGrids();
        for (QGroupBox* f :
             {Frame1,  Frame3,  Frame4,  Frame5,  Frame6,  Frame7,  Frame8,  Frame9,  Frame10,
              Frame12, Frame13, Frame14, Frame15, Frame16, Frame17, Frame18, Frame19, Frame20,
              Frame21, Frame22, Frame24, Frame25, Frame26, Frame27, Frame28, Frame29})
            f->hide();
        Frame11->show();
        // memory_.startEntry decides whether the previous entry is wiped. When it returns false,
        // the earlier values stay on screen as a carry-over, but the quantity is still reset to 1
        // just below.
        if (memory_.startEntry()) efface_entree();
        Txtnumpro->setText(QStringLiteral("1"));
        Txtrefstk->show();
        Txtlibstk->show();
        lblrefstk->hide();
        lbllibstk->hide();
        ui::restoreNormalCursor();
        Txtrefstk->setFocus();
    });
}

// Empties the entry and puts back its defaults. The quantity box and the month-year boxes are not
// cleared in the loops; they get their defaults further down. Mskdatjour is left as it is.
void T_proges::efface_entree() {
    memory_.bl_mem.clear();
    for (QLineEdit* b :
         {Txtrefstk, Txtlibstk, Txtdepstk, Txtnlivstk, txtncdestk, Txtfoustk, Txtpacstk,
          Txtinocerstk, Txtpeecerstk, txtregartstk, txtnofartstk, txtinocergstk, txtpeecergstk,
          txtlotartstk, txtfabconstk, txtfabcaustk, Txtnumstestk, txtindste})
        b->clear();
    for (QLabel* l : {lblrfoustk, lbllibstk, lbllib2stk, lbltipstk, lbllppstk, lblnhostk, lbltypstk,
                      lbllibdep, lbllibfou, lbllibnho, lbllibtyp, lbllibste, lbllibcause})
        l->clear();
    for (ui::DateBox* d : {Mskdlivstk, Mskdlvstk, Mskdcdestk, Mskregartgstk})
        d->setValue(kEmptyDate);
    Txtnumpro->setText(QStringLiteral("1"));
    // Defaults of a fresh entry: last purchase price 0, stock 0, price basis "H", not sterilised
    // ("N"), first piece 1. With lblstestk at "N", suite_saisie goes straight to the buttons.
    lbldpastk->setText(QStringLiteral("0"));
    lblqtestk->setText(QStringLiteral("0"));
    lbltarstk->setText(QStringLiteral("H"));
    lblstestk->setText(QStringLiteral("N"));
    txtpieartstk->setText(QStringLiteral("1"));
    txtdstestk->setText(kEmptyMonthYear);
    txtdperstk->setText(kEmptyMonthYear);
    // Resetting article_ matters because txtpieartstk_LostFocus, entryInput and showEnteredArticle
    // all read the article from here rather than from the labels.
    article_ = EntryArticle{};
}

// ---- The article ----

void T_proges::openEntryList(ui::BoundGrid* grid, const ListQuery& q, bool besideEntry) {
    // Only one list is shown at a time. If the query cannot be set, nothing is shown and the
    // current frame stays.
    hideGrids();
    if (!grid->setQuery(db_.handle(), q.sql, q.params)) return;
    const int count = grid->queryModel()->totalCount();
    // A list opened beside the entry keeps Frame11 visible, so even an empty one is shown there.
    // Only a list that replaces the entry is refused when empty.
    if (count == 0 && !besideEntry) {
        // An empty list would leave nothing to pick and no way back to the entry.
        ctx_.messages.inform(kEmptyList);
        return;
    }
    lblcptsel->setNum(count);
    if (!besideEntry) Frame11->hide();
    Frame10->show();
    grid->show();
    grid->setFocus();
}

// Choosing by reference drops the label typed and every later step, so no step of a previous
// article stays visible while the list is open.
void T_proges::Cmdrefstk_Click() {
    act([&] {
        if (!inEntry()) return;
        Txtlibstk->clear();
        for (QGroupBox* f : {Frame12, Frame13, Frame14, Frame15, Frame16, Frame17, Frame18, Frame19,
                             Frame20, Frame21, Frame22, Frame24, Frame25, Frame26})
            f->hide();
        openEntryList(DBGrid1, trackedArticlesByReference());
    });
}

// Switches to a search by label. The reference is cleared because Txtlibstk_LostFocus only
// searches when the reference box is empty.
void T_proges::Cmdlibstk_Click() {
    act([&] {
        if (!inEntry()) return;
        for (QGroupBox* f : {Frame12, Frame13, Frame14, Frame15, Frame16, Frame17, Frame18, Frame19,
                             Frame20, Frame21, Frame22, Frame24, Frame25, Frame26})
            f->hide();
        lbllibstk->hide();
        Txtlibstk->show();
        Txtrefstk->clear();
        Txtlibstk->setFocus();
    });
}

bool T_proges::Txtlibstk_LostFocus() {
    // A reference already present, for instance one set by affiche_article, means the article is
    // known and leaving the label box searches nothing.
    if (!Txtrefstk->text().isEmpty()) return true;
    Txtlibstk->setText(Txtlibstk->text().toUpper());
    openEntryList(DBGrid1, trackedArticlesByLabel(Txtlibstk->text()));
    return true;
}

// An empty box passes unchecked. Tracked shows the article and moves to the depot. Several lists
// the articles whose reference starts with what was typed. None and NotTracked show the lookup's
// refusal and reset the box.
bool T_proges::Txtrefstk_LostFocus() {
    const QString typed = Txtrefstk->text();
    if (typed.isEmpty()) return true;
    const ReferenceLookup found = lookupReference(db_, typed, inst());
    switch (found.kind) {
        case ReferenceLookup::Kind::Tracked:
            affiche_article(*found.article);
            Txtdepstk->setFocus();
            return true;
        case ReferenceLookup::Kind::Several:
            openEntryList(DBGrid1, articlesByReferencePrefix(typed));
            return true;
        case ReferenceLookup::Kind::None:
        case ReferenceLookup::Kind::NotTracked:
            break;
    }
    return refuseFrom(Txtrefstk, *found.refusal);
}

// Comes back from the list to the article step before loading. An unknown reference leaves the
// entry on Frame11 with a message, and the grids are hidden.
void T_proges::cherche_article(const QString& ref) {
    DBGrid1->hide();
    Frame10->hide();
    Frame11->show();
    const std::optional<EntryArticle> a = loadEntryArticle(db_, ref, inst());
    if (!a) {
        ctx_.messages.inform(unknownReference(ref));
        hideGrids();
        return;
    }
    affiche_article(*a);
}

// article_ is replaced first, since later checks and the creation read it. The reference and label
// boxes give way to labels, so a new search goes through Cmdrefstk or Cmdlibstk.
void T_proges::affiche_article(const EntryArticle& a) {
    article_ = a;
    Txtrefstk->setText(a.ref);
    Txtrefstk->hide();
    Txtlibstk->hide();
    lblrefstk->show();
    lbllibstk->show();
    lblrefstk->setText(a.ref);
    lbllibstk->setText(a.label1);
    lbllib2stk->setText(a.label2);
    lbltypstk->setText(a.type);
    lblstestk->setText(a.sterilised);
    lblnhostk->setText(a.homologation);
    lbltipstk->setText(a.tips);
    lbllppstk->setText(a.lpp);
    lblrfoustk->setText(a.supplierRef);
    showArticleFigures(a);
    lblvtestk->setText(text::format(a.salePrice, QString()));
    lbltarstk->setText(a.priceBasis);
    lbllibnho->setText(a.homologationCaption());
    lbllibste->setText(a.sterilisationCaption());
    // The type caption is only written when there is one. Otherwise the caption left by an earlier
    // article stays, unless efface_entree cleared it.
    if (!a.typeCaption().isEmpty()) lbllibtyp->setText(a.typeCaption());
    // The price and supplier proposals depend on the supplier already typed. An unknown supplier
    // code gets the caption "Fournisseur inconnu" instead of a name.
    const ArticleProposals proposed = proposalsFor(a, Txtfoustk->text(), inst());
    Txtpacstk->setText(proposed.purchasePrice);
    Txtfoustk->setText(proposed.supplier);
    lbllibfou->setText(
        supplierName(db_, proposed.supplier).value_or(QStringLiteral("Fournisseur inconnu")));
    Frame12->show();
}

// Shared by affiche_article and showEnteredArticle: only the stock and the last purchase price,
// the latter formatted by installation.
void T_proges::showArticleFigures(const EntryArticle& a) {
    lblqtestk->setText(a.stock);
    lbldpastk->setText(text::format(a.lastPurchasePrice, purchasePricePattern(inst())));
}

// The entry has just raised the article's stock and changed its last purchase price: the screen
// shows them as stored, the proposals typed for this entry stay.
void T_proges::showEnteredArticle() {
    // If the article can no longer be read, the figures from before the creation stay on screen.
    const std::optional<EntryArticle> a = loadEntryArticle(db_, article_.ref, inst());
    if (!a) return;
    article_ = *a;
    showArticleFigures(*a);
}

// ---- Depot, quantity, delivery, supplier, price ----

void T_proges::Cmddepot_Click() {
    // The depot list replaces the entry (Frame11 hidden) unless it is empty.
    act([&] { openEntryList(DBGrid4, depotList()); });
}

// Both outcomes return true, so the focus is never held here. An unknown depot shows kUnknownDepot
// and opens the list to pick one.
bool T_proges::Txtdepstk_LostFocus() {
    if (Txtdepstk->text().isEmpty()) return true;
    Txtdepstk->setText(Txtdepstk->text().toUpper());
    const std::optional<QString> name = depotName(db_, Txtdepstk->text());
    if (!name) {
        lbllibdep->setText(kUnknownDepot);
        openEntryList(DBGrid4, depotList());
        return true;
    }
    lbllibdep->setText(*name);
    Frame13->show();
    // The focus moves to the quantity only while Frame14 is still hidden, that is on the first
    // pass. A later correction of the depot leaves the focus where the user put it.
    if (Frame14->isHidden()) Txtnumpro->setFocus();
    return true;
}

void T_proges::DBGrid4_DblClick() {
    act([&] {
        // A negative row means the grid has no current row, and the activation does nothing.
        if (DBGrid4->currentRecordRow() < 0) return;
        const db::Record row = DBGrid4->currentRecord();
        Txtdepstk->setText(row.text("num_par").toUpper());
        lbllibdep->setText(row.text("lib_par"));
        hideGrids();
        Frame10->hide();
        Frame11->show();
        Frame13->show();
        Txtnumpro->setFocus();
    });
}

bool T_proges::Txtnumpro_LostFocus() {
    // While the depot list is shown, leaving the quantity checks nothing.
    if (DBGrid4->isVisible()) return true;
    // An empty quantity counts as 1. A refused quantity is reset and keeps the focus; an accepted
    // one opens the delivery frames.
    if (Txtnumpro->text().isEmpty()) Txtnumpro->setText(QStringLiteral("1"));
    if (const auto r = checkQuantity(Txtnumpro->text())) return refuseFrom(Txtnumpro, *r);
    Frame14->show();
    Frame15->show();
    Txtnlivstk->setFocus();
    return true;
}

bool T_proges::Txtnlivstk_LostFocus() {
    // When memory_ reports that the delivery note was changed, the order number and the three
    // dates of the previous note are emptied.
    if (memory_.deliveryNoteLeft(Txtnlivstk->text())) {
        // The order data of the previous delivery note go with it.
        txtncdestk->clear();
        for (ui::DateBox* d : {Mskdlivstk, Mskdlvstk, Mskdcdestk}) d->setValue(kEmptyDate);
    }
    return true;
}

bool T_proges::Mskdlivstk_LostFocus() {
    // The delivery date is checked against the day in tri_jour_.
    if (const auto r = checkDeliveryDate(Mskdlivstk->value(), tri_jour_))
        return refuseFrom(Mskdlivstk, *r);
    return true;
}

bool T_proges::Mskdlvstk_LostFocus() {
    // No refusal lets the focus go. On a refusal the date is reset to the value the refusal
    // carries; if the refusal names this box the focus stays, otherwise it goes to the delivery
    // date.
    const auto r = checkPlannedDate(Mskdlvstk->value(), Mskdlivstk->value(), tri_jour_);
    if (!r) return true;
    // The planned date takes the delivery date; the focus goes where the refusal says.
    Mskdlvstk->setValue(r->reset);
    ctx_.messages.inform(r->message);
    if (r->focus == Mskdlvstk->objectName()) return false;
    Mskdlivstk->setFocus();
    return true;
}

bool T_proges::Mskdcdestk_LostFocus() {
    // The order date is checked against the delivery date.
    if (const auto r = checkOrderDate(Mskdcdestk->value(), Mskdlivstk->value()))
        return refuseFrom(Mskdcdestk, *r);
    return true;
}

void T_proges::Cmdfoustk_Click() {
    act([&] {
        if (!inEntry()) return;
        openEntryList(DBGrid3, supplierList());
    });
}

bool T_proges::Txtfoustk_LostFocus() {
    if (Txtfoustk->text().isEmpty()) return true;
    // The code is padded to 6 characters before lookup. An unknown supplier keeps its padded code,
    // shows "Ce fournisseur n'existe pas" and opens the supplier list.
    Txtfoustk->setText(text::padCode(Txtfoustk->text(), 6));
    const std::optional<QString> name = supplierName(db_, Txtfoustk->text());
    if (!name) {
        lbllibfou->setText(QStringLiteral("Ce fournisseur n'existe pas"));
        openEntryList(DBGrid3, supplierList());
        return true;
    }
    lbllibfou->setText(*name);
    Txtpacstk->setFocus();
    return true;
}

// Takes fou_cod and fou_nom from the current row of DBGrid3 and returns to the entry on the price
// box.
void T_proges::choix_fournisseur() {
    const db::Record row = DBGrid3->currentRecord();
    Txtfoustk->setText(row.text("fou_cod"));
    lbllibfou->setText(row.text("fou_nom"));
    hideGrids();
    Frame10->hide();
    Frame11->show();
    Txtpacstk->setFocus();
}

bool T_proges::Txtpacstk_LostFocus() {
    // A refused price keeps the focus. An accepted one is reformatted and may open the unit-data
    // frame of the article's type.
    if (const auto r = checkPurchasePrice(Txtpacstk->text(), inst()))
        return refuseFrom(Txtpacstk, *r);
    Txtpacstk->setText(formatPurchasePrice(Txtpacstk->text(), inst()));
    cadres_type();
    return true;
}

// ---- Unit data of the article's type ----

void T_proges::cadres_type() {
    // Nothing opens until unitDataReady accepts the three dates, the supplier and the price, so
    // leaving the price early shows no type frame.
    if (!unitDataReady(Mskdlivstk->value(), Mskdlvstk->value(), Mskdcdestk->value(),
                       Txtfoustk->text(), Txtpacstk->text()))
        return;
    const QString type = lbltypstk->text();
    // Maps the type to its frame: "F" to Frame16, "N" to Frame18, "G" to Frame17. Any other type
    // shows no unit-data frame, and the entry goes no further from here.
    QGroupBox* typeFrame = type == QLatin1String("F")   ? Frame16
                           : type == QLatin1String("N") ? Frame18
                           : type == QLatin1String("G") ? Frame17
                                                        : nullptr;
    if (!typeFrame) return;
    typeFrame->show();
    Frame24->show();
    // Frame24 carries three captions and only the one matching the frame is shown. For type "G",
    // lblgrelg is shown and the focus goes to txtinocergstk.
    lblfablg->setVisible(typeFrame == Frame16);
    lblneglg->setVisible(typeFrame == Frame18);
    lblgrelg->setVisible(typeFrame == Frame17);
    QLineEdit* first = typeFrame == Frame16   ? Txtinocerstk
                       : typeFrame == Frame18 ? txtlotartstk
                                              : txtinocergstk;
    first->setFocus();
}

bool T_proges::txtpieartstk_LostFocus() {
    // Pieces are checked only when the article manages them (anything but "N") and a first piece
    // is typed. pieceValue's number replaces the text, so a value it reads as 7 is shown as "7".
    const QString managed = article_.managesPieces;
    if (managed != QLatin1String("N") && !txtpieartstk->text().isEmpty()) {
        if (const std::optional<int> piece = pieceValue(txtpieartstk->text()))
            txtpieartstk->setText(QString::number(*piece));
        if (const auto r = checkFirstPiece(txtpieartstk->text(), Txtnumpro->text(), managed)) {
            // A refusal naming the quantity resets both boxes to the refusal's value and moves to
            // the quantity. It returns true so the focus is not held here.
            if (r->focus == Txtnumpro->objectName()) {
                // The quantity and the first piece start again from 1.
                ctx_.messages.inform(r->message);
                Txtnumpro->setText(r->reset);
                txtpieartstk->setText(r->reset);
                Txtnumpro->setFocus();
                return true;
            }
            return refuseFrom(txtpieartstk, *r);
        }
    }
    // controle_fabrique
    if (const auto r = checkManufacturedData(Txtinocerstk->text(), Txtpeecerstk->text(),
                                             txtregartstk->text(), txtpieartstk->text(), managed))
        return refuseFrom(txtpieartstk, *r);
    // Only type "F" goes on to the conformity answer. The other types reach the next step through
    // their own last box.
    if (lbltypstk->text() == QLatin1String("F")) {
        Frame19->show();
        txtfabconstk->setFocus();
    }
    return true;
}

bool T_proges::txtfabconstk_LostFocus() {
    txtfabconstk->setText(txtfabconstk->text().toUpper());
    // In the conformity-change mode (chg_conf_), conforming only clears the cause and not
    // conforming stays put. In the entry, conforming moves on and not conforming asks for a cause
    // in Frame20.
    switch (readConformityAnswer(txtfabconstk->text())) {
        case ConformityAnswer::Conforming:
            if (chg_conf_)
                txtfabcaustk->clear();
            else
                suite_saisie();
            return true;
        case ConformityAnswer::NotConforming:
            if (chg_conf_) return true;
            Frame20->show();
            txtfabcaustk->setFocus();
            return true;
        case ConformityAnswer::Invalid:
            break;
    }
    // An invalid answer holds the focus in the box only during an entry. In the conformity-change
    // mode it is let through.
    return chg_conf_;
}

QString T_proges::selectedKind() const {
    // "Produit Retouché" is selected at the start; it stands for no choice.
    return conformityCode(qMax(0, Option1->checkedId()));
}

void T_proges::Option1_Click(int index) {
    // The conformity code of the clicked kind replaces the answer, and the cause is cleared
    // because causes are looked up by kind.
    txtfabconstk->setText(conformityCode(index));
    txtfabcaustk->clear();
    lbllibcause->clear();
    txtfabcaustk->setFocus();
}

bool T_proges::txtfabcaustk_LostFocus() {
    // An empty cause passes unchecked. An unknown one shows a message and opens the list of causes
    // of the selected kind.
    if (txtfabcaustk->text().isEmpty()) return true;
    const std::optional<QString> label = causeLabel(db_, selectedKind(), txtfabcaustk->text());
    if (!label) {
        lbllibcause->setText(QStringLiteral("Cette cause n'existe pas"));
        Cmdcause_Click();
        return true;
    }
    lbllibcause->setText(*label);
    suite_saisie();
    return true;
}

void T_proges::Cmdcause_Click() {
    // The causes list opens beside the entry (besideEntry true), so Frame11 stays visible and an
    // empty list is still shown.
    act([&] { openEntryList(DBGrid5, causeList(selectedKind()), true); });
}

void T_proges::DBGrid5_DblClick() {
    act([&] {
        if (DBGrid5->currentRecordRow() < 0) return;
        const db::Record row = DBGrid5->currentRecord();
        // The chosen cause's num_par and lib_par fill the box and caption. Frame11 was never
        // hidden, so only the list goes away before the entry continues.
        txtfabcaustk->setText(row.text("num_par"));
        lbllibcause->setText(row.text("lib_par"));
        hideGrids();
        Frame10->hide();
        suite_saisie();
    });
}

bool T_proges::txtlotartstk_LostFocus() {
    // A refused lot keeps the focus. An accepted one ends the unit data of type "N".
    if (const auto r = checkLot(txtlotartstk->text())) return refuseFrom(txtlotartstk, *r);
    suite_saisie();
    return true;
}

bool T_proges::Mskregartgstk_LostFocus() {
    // An empty removal date sends the focus back to the first graft box without any check.
    if (Mskregartgstk->isEmptyDate()) {
        txtinocergstk->setFocus();
        return true;
    }
    // The date is checked against tri_jour_, then the graft data as a whole. Both refusals reset
    // this box.
    if (const auto r = checkRemovalDate(Mskregartgstk->value(), tri_jour_))
        return refuseFrom(Mskregartgstk, *r);
    // controle_greffon
    if (const auto r =
            checkGraftData(txtinocergstk->text(), txtpeecergstk->text(), Mskregartgstk->value()))
        return refuseFrom(Mskregartgstk, *r);
    suite_saisie();
    return true;
}

void T_proges::suite_saisie() {
    // A sterilised article (anything but "N") must go through the sterilisation frame before the
    // buttons appear.
    if (lblstestk->text() != QLatin1String("N")) {
        Frame21->show();
        Txtnumstestk->setFocus();
        return;
    }
    showEntryButtons();
}

bool T_proges::txtdstestk_LostFocus() {
    // unchanged means the check found nothing to do and the box is left as it is. Otherwise the
    // date is normalised and the expiry it proposes is written into the next box.
    const MonthYearCheck c = checkSterilisationDate(txtdstestk->text(), tri_jour_, inst(),
                                                    txtdstestk->objectName(), false);
    if (c.unchanged) return true;
    if (c.refusal) return refuseFrom(txtdstestk, *c.refusal);
    txtdstestk->setText(c.text);
    txtdperstk->setText(c.proposedExpiry);
    txtdperstk->setFocus();
    return true;
}

bool T_proges::txtdperstk_LostFocus() {
    // The expiry is checked against the sterilisation date. An accepted one is the last step
    // before the buttons.
    const MonthYearCheck c =
        checkExpiryDate(txtdperstk->text(), txtdstestk->text(), txtdperstk->objectName());
    if (c.unchanged) return true;
    if (c.refusal) return refuseFrom(txtdperstk, *c.refusal);
    txtdperstk->setText(c.text);
    showEntryButtons();
    return true;
}

// Before validation Frame25 offers Valider and Annuler. endOfEntry swaps them for Autre saisie and
// Quitter, so the same frame serves both moments.
void T_proges::showEntryButtons() {
    Frame25->show();
    Cmdvalstk->show();
    Cmdannstk->show();
    cmdsuistk->hide();
    Cmdfinstk->hide();
    Cmdvalstk->setFocus();
}

void T_proges::endOfEntry() {
    Frame25->show();
    Cmdvalstk->hide();
    Cmdannstk->hide();
    cmdsuistk->show();
    Cmdfinstk->show();
    cmdsuistk->setFocus();
}

// ---- Valider, and after ----

EntryInput T_proges::entryInput() const {
    // Starts from clearedEntry and copies every box except the reference and label boxes: the
    // article comes from article_. Option1 is mapped as in selectedKind.
    EntryInput in = clearedEntry();
    in.article = article_;
    in.Txtdepstk = Txtdepstk->text();
    in.Txtnumpro = Txtnumpro->text();
    in.Txtnlivstk = Txtnlivstk->text();
    in.Mskdlivstk = Mskdlivstk->value();
    in.Mskdlvstk = Mskdlvstk->value();
    in.txtncdestk = txtncdestk->text();
    in.Mskdcdestk = Mskdcdestk->value();
    in.Txtfoustk = Txtfoustk->text();
    in.Txtpacstk = Txtpacstk->text();
    in.Txtinocerstk = Txtinocerstk->text();
    in.Txtpeecerstk = Txtpeecerstk->text();
    in.txtnofartstk = txtnofartstk->text();
    in.txtregartstk = txtregartstk->text();
    in.txtpieartstk = txtpieartstk->text();
    in.txtinocergstk = txtinocergstk->text();
    in.txtpeecergstk = txtpeecergstk->text();
    in.Mskregartgstk = Mskregartgstk->value();
    in.txtlotartstk = txtlotartstk->text();
    in.txtfabconstk = txtfabconstk->text();
    in.Option1 = qMax(0, Option1->checkedId());
    in.txtfabcaustk = txtfabcaustk->text();
    in.Txtnumstestk = Txtnumstestk->text();
    in.txtindste = txtindste->text();
    in.txtdstestk = txtdstestk->text();
    in.txtdperstk = txtdperstk->text();
    return in;
}

// Only the two month-year boxes are written back from the input after validation.
void T_proges::showEntryInput(const EntryInput& in) {
    txtdstestk->setText(in.txtdstestk);
    txtdperstk->setText(in.txtdperstk);
}

// Validation, then an announcement of the first number, then the creation. Each step stops on its
// own refusal, and nothing is created before the announcement.
void T_proges::Cmdvalstk_Click() {
    act([&] {
        if (!inEntry()) return;
        // The previous numbers are cleared, so an earlier entry's range never stands beside a new
        // refusal.
        Frame22->show();
        lblcrepro->clear();
        lblcreprofin->clear();
        EntryInput in = entryInput();
        EntryContext entry = entryContext(ctx_.state, loadDay_);
        entry.Mskdatjour = Mskdatjour->value();
        const std::optional<Refusal> refused = validateEntry(in, entry, db_);
        // The month-year boxes show the input as the validation left it, whether it refused or
        // not.
        showEntryInput(in);
        if (refused) {
            showRefusal(*refused);
            return;
        }
        // The number is announced without any lock held; the creation takes its numbers
        // again inside its own transaction.
        const Preview preview = previewFirstImmatriculation(db_, in, entry);
        if (preview.refusal) {
            showRefusal(*preview.refusal);
            return;
        }
        ctx_.messages.inform(QStringLiteral("Nous allons créer l'immat ") + preview.first);
        lblcrepro->setText(preview.first);
        {
            // The busy cursor covers only the creation. It is gone before a refusal or the next
            // screen is shown.
            ui::BusyCursor busy;
            created_ = createUnits(db_, in, entry);
        }
        if (created_.refusal) {
            // The announced number is removed, since no unit carries it.
            lblcrepro->clear();
            showRefusal(*created_.refusal);
            return;
        }
        lblcrepro->setText(created_.first);
        lblcreprofin->setText(created_.last);
        showEnteredArticle();
        // imm_visu makes the last unit created the one shown when the window goes back to
        // browsing. saisie_serie clears it again.
        ctx_.state.imm_visu = created_.last;
        if (keepsSupplierSerials(inst()))
            saisie_serie();
        else
            endOfEntry();
    });
}

// Annuler creates nothing. The typed entry stays on screen under the end buttons.
void T_proges::Cmdannstk_Click() {
    act([&] { endOfEntry(); });
}

void T_proges::cmdsuistk_Click() {
    // Autre saisie restarts the entry through CmdAjout_Click, where memory_ decides what carries
    // over.
    CmdAjout_Click();
}

void T_proges::Cmdfinstk_Click() {
    act([&] {
        // The cursor is reopened on the whole table, so the units just created are part of the
        // browse. An empty table shows nothing.
        openUnits();
        browseFrames();
        Frame28->hide();
        Frmopt->show();
        ctx_.state.pro.ajout = false;
        // The last unit created, or the last unit after the supplier serials.
        if (!tab_pro_->empty()) showHandedOver();
    });
}

void T_proges::cmdabandon_Click() {
    // Abandoning the serials leaves the same way as Quitter. The units already created stay; the
    // serials not yet typed are not recorded.
    Cmdfinstk_Click();
}

// ---- Supplier serials (KL, KJ, KF, KD) ----

void T_proges::saisie_serie() {
    // Starts at the first created unit. imm_visu is cleared so that leaving afterwards falls back
    // to the last unit.
    serial_ = 0;
    ctx_.state.imm_visu.clear();
    showSerialUnit();
}

void T_proges::showSerialUnit() {
    // value() gives an empty string past the end of the list. The unit is looked up by the
    // creation's century and this immatriculation, and Label61 keeps the immatriculation that
    // Cmdok records against.
    const QString imm = created_.immatriculations().value(serial_);
    openUnits();
    if (tab_pro_->findFirst(QStringLiteral("pro_ann = ? AND imm_art = ?"), {created_.century, imm}))
        showCurrent();
    Frame28->show();
    Label61->setText(imm);
    txtfimm->clear();
    txtfimm->setFocus();
}

void T_proges::Cmdok_Click() {
    act([&] {
        // Once every unit has its serial, Ok does nothing.
        if (serial_ >= created_.count) return;
        txtfimm->setText(immatriculationText(txtfimm->text()));
        const std::optional<QString> serial = supplierSerial(txtfimm->text());
        // When supplierSerial gives nothing, the box is cleared and the same unit is asked again;
        // serial_ does not move.
        if (!serial) {  // the same unit waits for its serial
            txtfimm->clear();
            txtfimm->setFocus();
            return;
        }
        recordSupplierSerial(db_, created_.century, Label61->text(), *serial, created_.supplierRef);
        ++serial_;
        // With 3 units created, serial_ runs through 0, 1 and 2. The third Ok brings it to 3,
        // which hides Frame28 and shows the end buttons.
        if (serial_ < created_.count) {
            showSerialUnit();
            return;
        }
        Frame28->hide();
        endOfEntry();
    });
}

}  // namespace borvex::stock
