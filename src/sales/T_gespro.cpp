// T_gespro: load, the edit flags, the display of a proforma, browsing, the client and the
// currency, the header save, the deletion, the print hand-over and the transfer to a delivery note.
#include "sales/T_gespro.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "partners/pickers.h"
#include "platform/text/dates.h"
#include "platform/text/format_patterns.h"
#include "platform/ui/busy_cursor.h"
#include "sales/T_gespro_texts.h"
#include "sales/plain_header_boxes.h"
#include "sales/plain_documents.h"
#include "sales/proforma_transfer.h"
#include "shell/window_look.h"

namespace borvex::sales {

using namespace gespro;

// clientMemo_ is true only when the installation code is "KJ" or "KB". It decides whether
// txtmemoclt is made visible and whether a client's memo is written into it, both on display and
// on client load.
T_gespro::T_gespro(shell::AppContext& ctx, QWidget* parent)
    : shell::DocumentWindow(ctx, kName, parent),
      clientMemo_(shell::oneOf(ctx.state.cod_inst, {"KJ", "KB"})) {
    setBrowseRules({.stopPastEnds = true,
                    .searchOutlivesBrowsing = true,
                    .requeryOnLast = true,
                    .requeryWhenMissing = true,
                    .unknownNumber = pf::msg::kUnknownNumber});
    setWindowTitle(pf::windowTitle(ctx.state));
    // Every build step runs before any connect step. connectHeader wires Cmdsup and cmdbl, made by
    // buildOptions, and the grids made by buildGrids; these members would still be null if the
    // order changed.
    buildHeader();
    buildLineFields();
    buildFooter();
    buildOptions();
    buildGrids();
    connectHeader();
    connectLines();
    connectFooter();
    resize(1100, 760);
    load([this] {
        // The store is set up before openCursor, because db() and sql() dereference store_.
        store_.emplace(pf::openProformas(ctx_.state));
        openCursor(false);
        // datJour_ is the date that Mskdatf takes on focus-in during a creation, when the box is
        // empty.
        datJour_ = text::todayText();
        dateKey_ = text::todaySortKey();
        hideGrids();
        setShown(true, Frame1, Frmopt, Cmdvisupied);
        setShown(false, Frame2, Frame4, Frame11, frmmaj, Frment, frmlig);
        // With no proforma, browsing is switched off and the header is cleared. saveHeader
        // switches browsing back on after the first save.
        if (!cursor_->empty()) {
            showLast();
        } else {
            enableBrowsing(false);
            efface_proforma();
        }
        // setFlags also sets ownsFlags_. The destructor clears the program-wide flags only when
        // this window has set them.
        setFlags(false, false);
        txtmemoclt->setVisible(clientMemo_);
    });
}

// The cursor is released before the store it was opened on. The shared ajout/modif pair is cleared
// only if this window wrote it.
T_gespro::~T_gespro() {
    cursor_.reset();
    dropGrids();
    store_.reset();
    if (ownsFlags_) ctx_.state.prf.clear();
}

// ---- State ----

void T_gespro::setFlags(bool ajout, bool modif) {
    // The pair lives in ctx_.state.prf, shared by the whole program. creating() and modifying()
    // read it back from there, not from this window.
    ctx_.state.prf.ajout = ajout;
    ctx_.state.prf.modif = modif;
    ownsFlags_ = true;
}

// The client button and the "Client :" caption take turns. The button shows only in a creation
// (createDocument); in every other case the caption shows.
void T_gespro::showClientButton(bool shown) {
    cmdclt->setVisible(shown);
    captionClient_->setVisible(!shown);
}

void T_gespro::refuse(const stock::Refusal& r) {
    if (!r.message.isEmpty()) ctx_.messages.inform(r.message);
    // The focus target is looked up by object name among the window's children. An empty name
    // gives no widget.
    auto* box = r.focus.isEmpty() ? nullptr : findChild<QWidget*>(r.focus);
    // The reset text is written only when the target is a QLineEdit and the refusal asks for it.
    if (auto* edit = qobject_cast<QLineEdit*>(box); edit && r.resetBox) edit->setText(r.reset);
    setFocusTo(box);
}

pf::HeaderInput T_gespro::headerInput() const {
    pf::HeaderInput in;
    in.txtclt = txtclt->text();
    in.Txtnom = Txtnom->text();
    // The address goes in the order of the Txtl boxes.
    for (QLineEdit* l : Txtl) in.address << l->text();
    in.txtrefc = txtrefc->text();
    in.Mskdatc = Mskdatc->value();
    in.Mskdatf = Mskdatf->value();
    in.txtpat = txtpat->text();
    in.Txtrep = Txtrep->text();
    in.txtexp = txtexp->text();
    in.Txtmon = Txtmon->text();
    return in;
}

// The total excluding VAT of the proforma: its lines as they stand.
double T_gespro::linesTotal() {
    // A new proforma that is not yet saved has no number, so its total is 0 without a database
    // query.
    return key_.number.isEmpty() ? 0.0 : nt::linesTotal(db(), key_);
}

// ---- Display and navigation ----

void T_gespro::openCursor(bool byNumber) {
    byNumber_ = byNumber;
    // The previous cursor, if any, is released when the unique_ptr is replaced. Cmdsup_Click uses
    // this to switch to number order.
    cursor_ = std::make_unique<db::Cursor>(db(), pf::headersQuery(byNumber));
}

plain::HeaderBoxes T_gespro::headerBoxes() const {
    // The boxes go positionally, in the order plain::HeaderBoxes takes them.
    return {txtno,  txtclt, Txtnom,  Txtl,    txtrefc, Txtrep, txtexp, Txtmon,
            lblmon, Txteur, Mskdatf, Mskdatc, txtremc, txtdep, txtrglt};
}

void T_gespro::efface_proforma() {
    // The cleared view carries the company currency, so an empty header still shows
    // ctx_.state.mon_soc in Txtmon. txtfco_ is reset from the same view.
    const pf::ProformaView v = pf::clearedProforma(ctx_.state.mon_soc);
    plain::clearHeaderBoxes(headerBoxes(), v.Txtmon);
    txtpat->clear();
    Lbldep->clear();
    Frame4->clearStored();
    txtfco_ = v.txtfco;
}

void T_gespro::affiche_proforma() {
    // Before the first or after the last record there is no current row, and nothing is redrawn.
    if (cursor_->bof() || cursor_->eof()) return;
    ui::BusyCursor busy;
    hideGrids();
    setShown(false, Frame4, Frame2, Frame11);
    Frame1->show();
    showClientButton(false);
    // The header is cleared first, so a box the new view leaves empty does not keep the previous
    // proforma's value.
    efface_proforma();
    Lbltypdoc->setText(pf::kDocumentLabel);
    const pf::ProformaView v = pf::showProforma(db(), cursor_->current(), ctx_.state.mon_soc);
    // shown_ is compared with the typed client in txtclt_LostFocus, restores the client in
    // DBGrid3_DblClick and feeds openFooter.
    shown_ = v;
    key_ = nt::keyOf(cursor_->current());
    plain::showHeaderView(v, headerBoxes());
    Lbldep->setText(depotLabel(db(), v.txtdep));
    if (v.memo && clientMemo_) txtmemoclt->setPlainText(*v.memo);
    txtpat->setText(v.txtpat);
    // A proforma without a date key keeps the previous dateKey_.
    if (!v.dateKey.isEmpty()) dateKey_ = v.dateKey;
    Frame4->showStored(v);
    txtfco_ = v.txtfco;
    // Option2[0] stands for "O" (franco), Option2[1] for anything else. If checking Option2[0]
    // changes its state, its toggled handler also sets txtfco_ and writes "0" into Txtport.
    Frame4->Option2[txtfco_ == QLatin1String("O") ? 0 : 1]->setChecked(true);
    showLines(sql(), QStringLiteral("strfacl"), key_.year, key_.number);
    linesGrid_->show();
    Cmdvisupied->show();
    // While a proforma is written the others stay closed: every save goes to that one.
    Frmopt->setVisible(!editing());
}

// The proforma of a key (the one being written), also when written since the cursor was filled.
void T_gespro::showKey(const DocumentKey& key) {
    // Only the header row of the proforma, marked fac_lg = 'ENT', is searched.
    const QString where = QStringLiteral("fac_aa = ? AND fac_no = ? AND fac_lg = 'ENT'");
    const QVariantList values{key.year, key.number};
    // The cursor is searched once as it is. Only if that fails is it requeried and searched again,
    // which finds a proforma saved after the cursor was filled.
    if (cursor_->findFirst(where, values) ||
        (cursor_->requery(), cursor_->findFirst(where, values))) {
        affiche_proforma();
        return;
    }
    ctx_.messages.inform(pf::msg::kUnknownNumber);
    showLast();
}

bool T_gespro::txtno_LostFocus() {
    // The number box accepts leaving in every case, since the function returns true on each path.
    // While a proforma is written, the number is not searched.
    if (editing()) return true;
    if (txtno->text().trimmed().isEmpty()) {
        // An empty number during a search moves on to the client box, so the search goes by client
        // instead.
        if (searching_) forwardFocus(txtclt);
        return true;
    }
    // A search: after "&Rech. Doc", or another number typed over the one shown.
    if (!searching_ && txtno->text() == key_.number) return true;
    searching_ = false;
    // The typed number is normalized by nt::documentNumber before it is shown and searched.
    txtno->setText(nt::documentNumber(txtno->text()));
    showNumber(txtno->text());
    return true;
}

// After a proforma left without line is deleted: the next one, else an empty window.
void T_gespro::showAfter(const QString& number) {
    // The flags go back to view mode before showAfterDeletion decides what is shown.
    setFlags(false, false);
    if (showAfterDeletion(number)) return;
    key_ = {};
    efface_proforma();
    hideGrids();
    setShown(true, Frame1, Frmopt, Cmdvisupied);
}

// ---- Client and currency ----

bool T_gespro::txtclt_LostFocus() {
    // A modification keeps its client, so a change of the box is not acted on. An empty box is
    // also let through.
    if (modifying() || txtclt->text().isEmpty()) return true;
    if (!creating()) {
        // A client's proformas: after "&Rech. Doc", or another client typed over the one shown.
        if (searching_ || nt::documentNumber(txtclt->text()) != shown_.txtclt) {
            txtclt->setText(nt::documentNumber(txtclt->text()));
            searching_ = false;
            proformas_client();
        }
        return true;
    }
    // In a creation, the typed code is normalized and loaded. If the load is refused,
    // charge_client has already emptied the box and false is returned.
    txtclt->setText(nt::documentNumber(txtclt->text()));
    if (!charge_client()) return false;
    forwardFocus(txtrefc);
    return true;
}

// The client of the code into the header; false when refused (the code is emptied).
bool T_gespro::charge_client() {
    const pf::ClientFill c = pf::loadClient(db(), txtclt->text(), true);
    if (!c.refusal.isEmpty()) {
        txtclt->clear();
        ctx_.messages.inform(c.refusal);
        return false;
    }
    Txtnom->setText(c.Txtnom);
    // QList::value returns an empty string past the end of the list. A client with fewer than five
    // address lines therefore clears the remaining boxes.
    for (int i = 0; i < 5; ++i) Txtl[i]->setText(c.address.value(i));
    txtdep->setText(c.txtdep);
    Lbldep->setText(depotLabel(db(), c.txtdep));
    Txtrep->setText(c.Txtrep);
    txtexp->setText(c.txtexp);
    txtrglt->setText(c.txtrglt);
    txtremc->setText(c.txtremc);
    if (clientMemo_) txtmemoclt->setPlainText(c.memo);
    return true;
}

void T_gespro::proformas_client() {
    // Without any proforma for the client, a message is shown and the last proforma is displayed
    // instead of an empty list.
    if (!nt::clientHasDocuments(db(), txtclt->text())) {
        ctx_.messages.inform(pf::msg::kNoProformaForClient);
        showLast();
        return;
    }
    const shell::GridQuery q = pf::clientProformas(txtclt->text());
    // The list is shown only if its query succeeds.
    if (DBGrid1->setQuery(sql(), q.sql, q.params)) showDocumentList(DBGrid1);
}

bool T_gespro::Txtnom_LostFocus() {
    if (!editing() && !searching_) return true;
    // The name search runs only when the client box is empty or holds "000000". Any other code
    // means the client is already known.
    if (!txtclt->text().isEmpty() && txtclt->text() != QLatin1String("000000")) return true;
    const auto q = nt::clientsByName(Txtnom->text());
    if (!DBGrid3->setQuery(sql(), q.sql, q.params)) return true;
    Frame1->hide();
    DBGrid3->show();
    return true;
}

void T_gespro::cmdclt_Click() {
    if (!editing()) return;
    showHeaderPicker(DBGrid3, sql(), shell::allClientsQuery());
    // The department search is added only for access code "KR" at installation "KA".
    if (ctx_.state.cod_acc == QLatin1String("KR") && ctx_.state.cod_inst == QLatin1String("KA")) {
        Frame11->show();
        setFocusTo(txtrec_dpt);
    }
}

void T_gespro::txtrec_dpt_Change() {
    // The box is filtered only while the department search is on screen.
    if (!Frame11->isVisible()) return;
    const shell::GridQuery q = pf::clientsByTown(txtrec_dpt->text());
    DBGrid3->setQuery(sql(), q.sql, q.params);
}

void T_gespro::DBGrid3_DblClick(int row) {
    // The picked code comes from the row's clt_cod column.
    txtclt->setText(DBGrid3->queryModel()->record(row).text("clt_cod"));
    Frame11->hide();
    DBGrid3->hide();
    Frame1->show();
    // Outside writing, the pick lists that client's proformas, as a typed code would.
    if (!editing()) {
        searching_ = false;
        proformas_client();
        return;
    }
    // A modification keeps its client.
    if (modifying()) {
        txtclt->setText(shown_.txtclt);
    } else {
        charge_client();
    }
    Frment->show();
    if (modifying()) linesGrid_->show();
    // The focus goes to txtclt when it is empty, which happens when charge_client refused the
    // pick, and to txtrefc otherwise.
    setFocusTo(txtclt->text().isEmpty() ? static_cast<QWidget*>(txtclt) : txtrefc);
}

void T_gespro::DBGrid1_DblClick(int row) {
    showListedDocument(DBGrid1, row);
}

bool T_gespro::Txtmon_LostFocus() {
    const nt::CurrencyCheck c = nt::checkCurrency(db(), Txtmon->text());
    // In view mode an unknown currency is let through. While writing, the box returns false.
    if (!c.found) return !editing();  // the save refuses it too
    lblmon->setText(c.label);
    Txteur->setText(c.euro);
    return true;
}

void T_gespro::Cmdmon_Click() {
    if (!editing()) return;
    const auto q = nt::currencyList();
    if (!DBGrid7->setQuery(sql(), q.sql, q.params)) return;
    Frame1->hide();
    DBGrid7->show();
}

void T_gespro::DBGrid7_DblClick(int row) {
    const db::Record r = DBGrid7->queryModel()->record(row);
    Txtmon->setText(r.text("mon_cle"));
    lblmon->setText(r.text("mon_lib"));
    // The euro rate is read through checkCurrency, not from the grid row.
    Txteur->setText(nt::checkCurrency(db(), Txtmon->text()).euro);
    DBGrid7->hide();
    Frame1->show();
    setFocusTo(Txtmon);
}

// ---- Header modes, save, deletion, print and transfer ----

void T_gespro::createDocument() {
    showHeaderEntry();
    Frame4->hide();
    Cmdvisupied->show();
    showClientButton(true);
    efface_proforma();
    txtmemoclt->clear();
    key_ = {};
    // key_ and shown_ are reset, so the footer and the client checks do not use the proforma
    // previously shown.
    shown_ = pf::clearedProforma(ctx_.state.mon_soc);
    // The creation flag must be set before the focus moves to Mskdatf. Its focus-in handler fills
    // today's date only when creating() is true and the box, emptied by efface_proforma, holds no
    // date.
    setFlags(true, false);
    Lbltypdoc->setText(pf::kDocumentLabel);
    ui::restoreNormalCursor();
    setFocusTo(Mskdatf);
}

void T_gespro::modifyDocument() {
    // Only a proforma on a valid cursor row can be modified.
    if (key_.number.isEmpty() || cursor_->bof() || cursor_->eof()) return;
    if (const std::optional<QString> refusal = pf::modificationRefusal(db(), key_)) {
        ctx_.messages.inform(*refusal);
        return;
    }
    Frame4->hide();
    setFlags(false, true);
    Frment->show();
    // The options band is hidden, so a modification cannot browse away from the proforma being
    // written.
    Frmopt->hide();
    ctx_.messages.inform(pf::msg::kModifiable);
    setFocusTo(txtpat);
}

void T_gespro::saveHeader() {
    if (!editing()) return;
    const pf::HeaderInput in = headerInput();
    pf::HeaderSaved saved;
    {
        ui::BusyCursor busy;
        // creating() picks between a new proforma and a rewrite of key_. The busy cursor is scoped
        // to the call, and restoreNormalCursor then runs before any message.
        saved =
            creating() ? pf::createProforma(*store_, in) : pf::modifyProforma(*store_, key_, in);
    }
    ui::restoreNormalCursor();
    if (saved.refusal) {
        refuse(*saved.refusal);
        return;
    }
    key_ = saved.key;
    // Browsing may have been disabled when the store started empty.
    enableBrowsing(true);
    // showKey requeries the cursor if needed, so a proforma just created can be found.
    showKey(saved.key);
    showLinesAfterHeader();
    showClientButton(false);
    setFocusTo(Cmdajoutlig);
}

void T_gespro::cancelHeader() {
    efface_proforma();
    showBrowsingView();
    Frame11->hide();
    Cmdvisupied->show();
    showClientButton(false);
    // The flags are reset before showLast. affiche_proforma then sees no writing under way and
    // shows the options band again.
    setFlags(false, false);
    showLast();
    setFocusTo(CmdAjout);
}

void T_gespro::Cmdsup_Click() {
    if (key_.number.isEmpty()) return;
    // Nothing is deleted without the user's confirmation.
    if (!ctx_.messages.ask(pf::msg::kConfirmDelete)) return;
    Outcome done;
    {
        ui::BusyCursor busy;
        done = pf::deleteProforma(*store_, key_);
    }
    ui::restoreNormalCursor();
    if (!done.ok()) {
        ctx_.messages.inform(done.refusal);
        return;
    }
    // From now on the proformas follow their numbers.
    openCursor(true);
    key_ = {};
    // When the last proforma is gone, the header and the lines grid are emptied and no proforma is
    // shown.
    if (cursor_->empty()) {
        efface_proforma();
        hideLinesGrid();
        return;
    }
    showLast();
}

void T_gespro::printDocument() {
    if (key_.number.isEmpty()) return;
    // The print window has to be registered in ctx_.windows, or nothing is printed.
    if (!ctx_.windows.isRegistered(kPrintWindow)) {
        ctx_.messages.inform(pf::msg::kPrintUnavailable);
        return;
    }
    ctx_.state.mode_edt = QStringLiteral("EDT");
    // The start and end numbers are the same, so the print covers only this proforma.
    ctx_.state.num_deb = key_.number;
    ctx_.state.num_fin = key_.number;
    txtno->setText(key_.number);
    const DocumentKey printed = key_;
    ctx_.windows.open(kPrintWindow);
    // The printed proforma is redisplayed from a copy of its key taken before the print window
    // opened.
    showKey(printed);
}

void T_gespro::cmdbl_Click() {
    if (key_.number.isEmpty()) {
        ctx_.messages.inform(pf::msg::kUnknownProforma);
        return;
    }
    // A refusal from pf::transferRefusal stops the transfer before anything is written.
    if (const std::optional<QString> refusal = pf::transferRefusal(ctx_.state, key_)) {
        ctx_.messages.inform(*refusal);
        return;
    }
    ctx_.messages.inform(pf::msg::kOnlyNotTracked);
    pf::NoteTransfer done;
    {
        ui::BusyCursor busy;
        // The delivery note is dated today.
        done = pf::transferToDeliveryNote(ctx_.state, key_, text::todayText());
    }
    ui::restoreNormalCursor();
    if (!done.ok()) {
        ctx_.messages.inform(done.refusal);
        return;
    }
    ctx_.messages.inform(pf::msg::kTransferDone);
    // After the transfer, the same proforma is shown again from the database.
    showKey(key_);
}

}  // namespace borvex::sales
