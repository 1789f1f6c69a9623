/*
 * Manages transfer slips: browsing them through cursor_, creating one, changing its patient,
 * voucher and carrier, transferring one into a new slip that leaves from its destination depot,
 * and entering or deleting its lines. Part of the mode lives in shared state: creating() and
 * modifying() read ctx_.state.btr, which setFlags writes and the destructor clears, while modBon_
 * marks a transfer. saveHeader writes a header and then opens the line band. A line passes through
 * the reference or unit boxes, the article and unit pickers and controle_immat before saveLine
 * writes it. Printing hands the shown number to T_btredt through ctx_.state.
 */
#include "sales/T_btrges.h"

#include <QGridLayout>
#include <QHBoxLayout>

#include "platform/db/prefix_match.h"
#include "platform/text/codes.h"
#include "platform/text/dates.h"
#include "platform/ui/busy_cursor.h"
#include "sales/document_writer.h"
#include "sales/line_entry.h"
#include "sales/numbering.h"
#include "shell/window_look.h"

namespace borvex::sales {

namespace {

const QString kName = QStringLiteral("T_btrges");
const QString kSlipLabel = QStringLiteral("Bon Transfert");

// Depot and carrier names get at least 160 pixels beside their code boxes.
QLabel* codeLabel(const QString& name, QWidget* parent) {
    QLabel* l = shell::namedLabel(name, QString(), parent);
    l->setMinimumWidth(160);
    return l;
}

}  // namespace

T_btrges::T_btrges(shell::AppContext& ctx, QWidget* parent)
    : shell::DocumentWindow(ctx, kName, parent), inst_(slipInstallation(ctx.state)) {
    setBrowseRules({.unknownNumber = msg::kUnknownSlip});
    setWindowTitle(QStringLiteral("Gestion des Bons de Transfert") + inst_.captionSuffix());
    buildHeader();
    buildOptions();
    buildGrids();
    connectHeader();
    connectLines();
    resize(1100, 720);
    // Everything that reads the database runs inside load. The last slip is shown, or an empty
    // header when there is none. The creation and modification flags start cleared and owned by
    // this window.
    load([this] {
        // vente.mdb where the sales-database rule puts it, the same file T_btredt prints from.
        store_.emplace(openSalesDocuments(ctx_.state));
        cursor_ = std::make_unique<db::Cursor>(db(), slipCursorQuery());
        datJour_ = text::todayText();
        modBon_.clear();
        hideGrids();
        Frame1->show();
        Frmopt->show();
        txtmemoclt->setVisible(inst_.clientMemo());
        enableBrowsing();
        if (!cursor_->empty())
            showLast();
        else
            efface_entete();
        setFlags(false, false);
    });
}

T_btrges::~T_btrges() {
    // The cursor and the grids are released before the store. The shared btr flags are cleared
    // only when this window has written them.
    cursor_.reset();
    dropGrids();
    store_.reset();
    if (ownsFlags_) ctx_.state.btr.clear();
}

// ---- Building ----

void T_btrges::buildHeader() {
    QGridLayout* g = headerLayout();
    Lbltypdoc = makeDocumentTitle(QString());
    Mskdat = new ui::DateBox(Frame1);
    Mskdat->setObjectName("Mskdat");
    // Wide enough for "00/00/00000" plus 16 pixels.
    Mskdat->setMaximumWidth(Mskdat->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) +
                            16);
    makeClientBoxes();
    txtdepd = shell::namedBox("txtdepd", 3, Frame1);
    Lbldepd = codeLabel("Lbldepd", Frame1);
    txtdepa = shell::namedBox("txtdepa", 3, Frame1);
    Lbldepa = codeLabel("Lbldepa", Frame1);
    txttrs = shell::namedBox("txttrs", 3, Frame1);
    Lbltrs = codeLabel("Lbltrs", Frame1);
    txtbtr = shell::namedBox("txtbtr", 0, Frame1);
    txtbtr->setMaximumWidth(160);
    txtpat = shell::namedBox("txtpat", 25, Frame1);
    txtpat->setMaximumWidth(QWIDGETSIZE_MAX);
    txtmemoclt = new QPlainTextEdit(Frame1);
    txtmemoclt->setObjectName("txtmemoclt");
    txtmemoclt->setReadOnly(true);  // read from the client file, never stored on the slip
    txtmemoclt->setMaximumHeight(48);
    txtmemoclt->hide();
    captionClient_ = new QLabel(QStringLiteral("Client :"), Frame1);
    captionDepot_ = new QLabel(QStringLiteral("Sortie du dépôt :"), Frame1);
    captionCarrier_ = new QLabel(QStringLiteral("Transporteur :"), Frame1);
    cmdclt = shell::namedButton("cmdclt", QStringLiteral("&Client"), Frame1);
    Cmddepd = shell::namedButton("Cmddepd", QStringLiteral("&Dépôt de sortie"), Frame1);
    Cmdtrs = shell::namedButton("Cmdtrs", QStringLiteral("&Transporteur"), Frame1);
    for (QPushButton* b : {cmdclt, Cmddepd, Cmdtrs}) b->setAutoDefault(false);

    QHBoxLayout* top = titleRow(Lbltypdoc, Mskdat);
    g->addLayout(top, 0, 0, 1, 6);
    // Left: depots, carrier, voucher, patient; right: the client and its address.
    g->addWidget(captionDepot_, 1, 0);
    // The depot caption and its picker button share a cell, as do the client and carrier pairs;
    // showPickerButtons shows one of each pair.
    g->addWidget(Cmddepd, 1, 0);
    g->addWidget(txtdepd, 1, 1);
    g->addWidget(Lbldepd, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Vers le dépôt :"), Frame1), 2, 0);
    g->addWidget(txtdepa, 2, 1);
    g->addWidget(Lbldepa, 2, 2);
    g->addWidget(captionCarrier_, 3, 0);
    g->addWidget(Cmdtrs, 3, 0);
    g->addWidget(txttrs, 3, 1);
    g->addWidget(Lbltrs, 3, 2);
    g->addWidget(new QLabel(QStringLiteral("N° Bon :"), Frame1), 4, 0);
    g->addWidget(txtbtr, 4, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Patient :"), Frame1), 5, 0);
    g->addWidget(txtpat, 5, 1, 1, 2);
    g->addWidget(txtmemoclt, 6, 0, 1, 3);
    placeClientBoxes(captionClient_, cmdclt, Qt::AlignTop);
    showPickerButtons(false);

    // The keyboard order of the header.
    QList<QWidget*> order{txtdepd, Mskdat, txtclt,  Txtnom, txttrs, txtbtr,
                          txtpat,  cmdclt, Cmddepd, Cmdtrs, txtno};
    // The address lines follow the client boxes, and the destination depot comes last in the
    // keyboard order.
    for (QLineEdit* l : Txtl) order << l;
    order << txtdepa;
    for (int i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);
}

void T_btrges::buildOptions() {
    addBrowseOptions();
    Cmdtransfer = addOption("Cmdtransfer", QStringLiteral("&Transfert "));
    addPrintOption(QStringLiteral("&Edition BT"));
    cmdnumbt = addOption("cmdnumbt", QStringLiteral("&Numérotation BT"));
    addSearchAndQuit(QStringLiteral("&Rech. BT"), QStringLiteral("Quitter"));
}

void T_btrges::buildGrids() {
    // Installations with supplier serials get the DBGrid2kj grid and its columns.
    addLinesGrid(inst_.supplierSerials() ? "DBGrid2kj" : "DBGrid2",
                 shell::linesColumns(inst_.supplierSerials()));
    DBGrid1 = addGrid("DBGrid1",
                      QList<ui::GridColumn>{{"fac_no", "N° ", 700},
                                            {"fac_dat", "date", 1000},
                                            {"fac_btr", "Bon Transport", 1200},
                                            {"fac_trs", "Transp", 600},
                                            {"fac_depd", "Initial", 600},
                                            {"fac_depa", "dépôt", 600},
                                            {"fac_clt", " Client", 700}} +
                          shell::clientAndPatientColumns(),
                      {}, true);
    DBGrid3 = addClientPicker();
    // DBGrid6 serves both the depot list and the shipping-mode list; selListe_ records which one
    // is open.
    DBGrid6 =
        addGrid("DBGrid6", {{"num_par", "Code ", 700}, {"lib_par", "Libellé", 3500}}, {}, true);
    unitPicker_ = addUnitPicker(inst_.supplierSerials());
    DBGrid5 = addArticlePicker();
}

void T_btrges::connectHeader() {
    onClick(Cmdtransfer, [this] { Cmdtransfer_Click(); });
    onClick(cmdnumbt, [this] { cmdnumbt_Click(); });
    onClick(Cmddepd, [this] { Cmddepd_Click(); });
    onClick(Cmdtrs, [this] { Cmdtrs_Click(); });
    onClick(cmdclt, [this] { cmdclt_Click(); });

    passNumberFocus(txtdepd, txttrs);
    onFocusOut(txtno, [this] { return txtno_LostFocus(); });
    onFocusIn(Mskdat, [this] {
        // Today's date goes in only when the box is empty and a slip is being created or
        // transferred.
        if ((creating() || !modBon_.isEmpty()) && Mskdat->isEmptyDate()) Mskdat->setValue(datJour_);
    });
    onFocusOut(Mskdat, [this] {
        if (modBon_ == kTransferMode) forwardFocus(txtclt);
        return true;
    });
    onFocusIn(txtdepd, [this] {
        // Acts only while creating. When the line band is open, focus moves on to Cmdajoutlig.
        // Otherwise an empty source depot starts as kMainDepot, selected so that typing replaces
        // it.
        if (!creating()) return;
        if (frmlig->isVisible()) {
            setFocusTo(Cmdajoutlig);
            return;
        }
        if (txtdepd->text().isEmpty()) txtdepd->setText(kMainDepot);
        txtdepd->selectAll();
    });
    onFocusOut(txtdepd, [this] { return txtdepd_LostFocus(); });
    onFocusOut(txttrs, [this] { return txttrs_LostFocus(); });
    onFocusOut(txtclt, [this] { return txtclt_LostFocus(); });
    onFocusOut(Txtnom, [this] { return Txtnom_LostFocus(); });
    selectOnFocus(txtclt);
    selectOnFocus(txttrs);
    selectOnFocus(txtno);

    // Binds a grid's row activation to the given handler, which runs through act.
    const auto dblClick = [this](ui::BoundGrid* grid, void (T_btrges::*handler)(int)) {
        connect(grid, &ui::BoundGrid::rowActivated, this,
                [this, handler](int row) { act([&] { (this->*handler)(row); }); });
    };
    dblClick(DBGrid1, &T_btrges::DBGrid1_DblClick);
    dblClick(DBGrid3, &T_btrges::DBGrid3_DblClick);
    dblClick(DBGrid6, &T_btrges::DBGrid6_DblClick);
    dblClick(DBGrid5, &T_btrges::DBGrid5_DblClick);
    dblClick(unitPicker_, &T_btrges::unitPicked);
}

void T_btrges::connectLines() {
    onClick(Frame2->Cmdref, [this] { Cmdref_Click(); });
    onClick(Frame2->Cmdimm, [this] { Cmdimm_Click(); });
    onClick(Frame2->cmdtranche, [this] { cmdtranche_Click(); });
    onFocusOut(Frame2->txtlg, [this] { return txtlg_LostFocus(); });
    onFocusOut(Frame2->txtref, [this] { return txtref_LostFocus(); });
    onFocusOut(Frame2->txtimm, [this] { return txtimm_LostFocus(); });
    selectOnFocus(Frame2->txtlg);
    selectOnFocus(Frame2->txtimm);
}

// ---- State ----

bool T_btrges::creating() const {
    // The flags live in ctx_.state.btr, not in this window.
    return ctx_.state.btr.ajout;
}
bool T_btrges::modifying() const {
    return ctx_.state.btr.modif;
}
bool T_btrges::editing() const {
    // A transfer counts as editing even with both flags clear.
    return creating() || modifying() || !modBon_.isEmpty();
}

void T_btrges::setFlags(bool ajout, bool modif) {
    ctx_.state.btr.ajout = ajout;
    ctx_.state.btr.modif = modif;
    // Marks that the destructor must clear the flags.
    ownsFlags_ = true;
}

void T_btrges::showPickerButtons(bool shown) {
    const std::pair<QPushButton*, QLabel*> pairs[] = {
        {cmdclt, captionClient_}, {Cmddepd, captionDepot_}, {Cmdtrs, captionCarrier_}};
    for (const auto& [button, caption] : pairs) {
        button->setVisible(shown);
        caption->setVisible(!shown);
    }
}

SlipHeader T_btrges::headerFromBoxes() const {
    SlipHeader h;
    h.number = txtno->text();
    h.date = Mskdat->value();
    h.sourceDepot = txtdepd->text();
    h.destinationDepot = txtdepa->text();
    h.client = txtclt->text();
    h.name = Txtnom->text();
    for (QLineEdit* l : Txtl) h.address << l->text();
    h.patient = txtpat->text();
    h.voucher = txtbtr->text();
    h.carrier = txttrs->text();
    return h;
}

// The slip the header list stands on (3021 when none).
DocumentKey T_btrges::shownKey() const {
    return {cursor_->text("fac_aa"), cursor_->text("fac_no")};
}

// ---- Display and the number search ----

void T_btrges::efface_entete() {
    // The carrier box is refilled with the installation's default rather than left empty.
    Frame2->txtmemo->clear();
    txtno->clear();
    Mskdat->setValue(ui::kEmptyDate);
    for (QLineEdit* b : {txtdepa, txtdepd, txtclt, Txtnom, txtpat, txttrs}) b->clear();
    for (QLabel* l : {Lbldepa, Lbldepd}) l->clear();
    for (QLineEdit* l : Txtl) l->clear();
    txttrs->setText(inst_.defaultCarrier());
    Lbltrs->clear();
    txtbtr->clear();
}

void T_btrges::affiche_bon() {
    // Shows the slip under the cursor in the browsing layout. Codes come from the slip, and their
    // names are looked up in the D and E parameter lists; an unknown code leaves its label empty.
    ui::BusyCursor busy;
    hideGrids();
    Frame1->show();
    Frame2->hide();
    showPickerButtons(false);
    efface_entete();
    Lbltypdoc->setText(kSlipLabel);
    const SlipHeader h = slipHeaderOf(cursor_->current());
    txtno->setText(h.number);
    txtdepd->setText(h.sourceDepot);
    txtdepa->setText(h.destinationDepot);
    txtclt->setText(h.client);
    Txtnom->setText(h.name);
    // address.value gives an empty text for a missing line, so a shorter address clears the
    // remaining boxes.
    for (int i = 0; i < 5; ++i) Txtl[i]->setText(h.address.value(i));
    txtpat->setText(h.patient);
    txtbtr->setText(h.voucher);
    txttrs->setText(h.carrier);
    // An empty date keeps the kEmptyDate put in by efface_entete.
    if (!h.date.isEmpty()) Mskdat->setValue(h.date);
    txtmemoclt->clear();
    if (inst_.clientMemo())
        if (const auto client = slipClient(db(), h.client))
            txtmemoclt->setPlainText(client->memo.value_or(QString()));
    Lbldepd->setText(slipParamLabel(db(), "D", h.sourceDepot).value_or(QString()));
    Lbldepa->setText(slipParamLabel(db(), "D", h.destinationDepot).value_or(QString()));
    Lbltrs->setText(slipParamLabel(db(), "E", h.carrier).value_or(QString()));
    showLines(sql(), kSlipLinesTable, h.year, h.number);
    linesGrid_->show();
    // The bands share one row: the options shown beside an open band would widen the window
    // for good, its least width being theirs added.
    if (Frment->isHidden() && frmlig->isHidden() && frmmaj->isHidden()) Frmopt->show();
}

void T_btrges::requerySlips() {
    cursor_->requery();
    enableBrowsing();
}

bool T_btrges::txtno_LostFocus() {
    // Acts only while browsing. A typed number is padded to six characters and that slip is shown.
    // An empty number sends focus to the client box, where a code lists that client's slips.
    if (creating() || modifying()) return true;
    if (txtno->text().isEmpty()) {
        forwardFocus(txtclt);
        return true;
    }
    txtno->setText(text::padCode(txtno->text().trimmed(), 6));
    showNumber(txtno->text());
    return true;
}

// ---- Header pickers and the client ----

// The depot ("D") or shipping-mode ("E") list in place of the header.
void T_btrges::showParamPicker(const QString& list, const QString& title) {
    // The header gives way to DBGrid6, which holds the strparam rows whose cod_par is the list
    // code, in rowid order.
    Frame1->hide();
    hideGrids();
    selListe_ = list;
    DBGrid6->setTitle(title);
    DBGrid6->setQuery(
        sql(), "SELECT rowid, num_par, lib_par FROM strparam WHERE cod_par = ? ORDER BY rowid",
        {list});
    Frment->hide();
    DBGrid6->show();
}

void T_btrges::Cmddepd_Click() {
    // The source depot can be picked only while creating; a carrier can be picked in any editing
    // mode.
    if (creating()) showParamPicker(QStringLiteral("D"), QStringLiteral("LES DEPOTS"));
}

void T_btrges::Cmdtrs_Click() {
    if (editing()) showParamPicker(QStringLiteral("E"), QStringLiteral("LES MODES D'EXPEDITION"));
}

void T_btrges::DBGrid6_DblClick(int row) {
    const db::Record r = DBGrid6->queryModel()->record(row);
    const bool depot = selListe_ == QLatin1String("D");
    (depot ? txtdepd : txttrs)->setText(r.text("num_par"));
    (depot ? Lbldepd : Lbltrs)->setText(r.text("lib_par"));
    DBGrid6->hide();
    Frame1->show();
    Frment->show();
    if (modifying()) linesGrid_->show();
    setFocusTo(depot ? txtclt : txtbtr);
}

bool T_btrges::txtdepd_LostFocus() {
    // The source depot is checked against the D list only while creating.
    if (!creating() || txtdepd->text().isEmpty()) return true;
    return showFoundLabel(Lbldepd, slipParamLabel(db(), "D", txtdepd->text()), msg::kUnknownCode);
}

bool T_btrges::txttrs_LostFocus() {
    if (!editing() || txttrs->text().isEmpty()) return true;
    // The carrier code is uppercased before its lookup, and an unknown code returns false.
    txttrs->setText(txttrs->text().toUpper());
    if (!showFoundLabel(Lbltrs, slipParamLabel(db(), "E", txttrs->text()), msg::kUnknownCode))
        return false;
    if (txtbtr->isVisible()) forwardFocus(txtbtr);
    return true;
}

void T_btrges::cmdclt_Click() {
    if (!editing()) return;
    showHeaderPicker(DBGrid3, sql(), shell::allClientsQuery());
}

bool T_btrges::Txtnom_LostFocus() {
    // The name search runs only when no client code is given, that is an empty box or 000000. It
    // opens DBGrid3 on the clients matching the trimmed name.
    if (!txtclt->text().isEmpty() && txtclt->text() != QLatin1String("000000")) return true;
    const shell::GridQuery q = shell::clientsNamedQuery(Txtnom->text().trimmed());
    DBGrid3->setQuery(sql(), q.sql, q.params);
    Frame1->hide();
    DBGrid3->show();
    return true;
}

void T_btrges::DBGrid3_DblClick(int row) {
    txtclt->setText(DBGrid3->queryModel()->record(row).text("clt_cod"));
    // Outside editing, remplit_client lists the chosen client's slips instead of filling the
    // header.
    if (!editing()) {
        remplit_client();
        return;
    }
    remplit_client();
    DBGrid3->hide();
    Frame1->show();
    Frment->show();
    // Focus returns to the client box when remplit_client emptied it for an unknown code;
    // otherwise it moves to the carrier.
    setFocusTo(txtclt->text().isEmpty() ? static_cast<QWidget*>(txtclt) : txttrs);
}

bool T_btrges::txtclt_LostFocus() {
    // A modified slip keeps its client. Creating fills the header from the client and returns
    // false for an unknown one, and a transfer fills it as well. Browsing lists the client's
    // slips.
    if (modifying() || txtclt->text().isEmpty()) return true;
    txtclt->setText(text::padCode(txtclt->text().trimmed(), 6));
    if (creating()) {
        remplit_client();
        if (txtclt->text().isEmpty()) return false;
        forwardFocus(txttrs);
        return true;
    }
    if (modBon_ == kTransferMode) return remplit_client();
    bons_client();
    return true;
}

// The client fill-in; false when the code is unknown (the box is emptied).
bool T_btrges::remplit_client() {
    // Outside editing, a known code lists the client's slips. While editing, fillSlipFromClient
    // works on a copy of the header, and only the name, address and destination depot are copied
    // back. The memo is filled only where the installation uses client memos.
    const std::optional<SlipClient> client = slipClient(db(), txtclt->text());
    if (!client) {
        txtclt->clear();
        ctx_.messages.inform(msg::kUnknownCode);
        return false;
    }
    if (!editing()) {
        bons_client();
        return true;
    }
    SlipHeader h = headerFromBoxes();
    fillSlipFromClient(h, *client, creating());
    Txtnom->setText(h.name);
    for (int i = 0; i < 5; ++i) Txtl[i]->setText(h.address.value(i));
    txtdepa->setText(h.destinationDepot);
    if (inst_.clientMemo()) txtmemoclt->setPlainText(client->memo.value_or(QString()));
    return true;
}

void T_btrges::bons_client() {
    // Lists the client's slips from strbtre. When there are none, a message is given and the last
    // slip is shown again.
    DBGrid1->setQuery(sql(),
                      "SELECT rowid, fac_no, fac_dat, fac_btr, fac_trs, fac_depd, fac_depa, "
                      "fac_clt, fac_nom, fac_l1, fac_l5, fac_pat FROM strbtre WHERE fac_clt = ? "
                      "ORDER BY rowid",
                      {txtclt->text()});
    if (DBGrid1->queryModel()->totalCount() == 0) {
        ctx_.messages.inform(msg::kNoSlipForClient);
        showLast();
        return;
    }
    showDocumentList(DBGrid1);
}

void T_btrges::DBGrid1_DblClick(int row) {
    showListedDocument(DBGrid1, row);
}

// ---- Header modes and save ----

void T_btrges::createDocument() {
    // A new slip starts with empty boxes, the picker buttons shown and the creation flag set;
    // focus goes to the source depot.
    showHeaderEntry();
    showPickerButtons(true);
    efface_entete();
    Lbltypdoc->setText(kSlipLabel);
    txtmemoclt->clear();
    setFlags(true, false);
    ui::restoreNormalCursor();
    setFocusTo(txtdepd);
}

void T_btrges::modifyDocument() {
    // Only the carrier picker is offered, since modifySlip later takes only the patient, voucher
    // and carrier.
    setFlags(false, true);
    Frmopt->hide();
    Frment->show();
    ctx_.messages.inform(msg::kModifiable);
    Cmdtrs->show();
    captionCarrier_->hide();
    setFocusTo(txttrs);
}

void T_btrges::Cmdtransfer_Click() {
    if (!ctx_.messages.ask(msg::kConfirmTransfer)) return;
    const QString state = cursor_->text("fac_eta");
    // A slip whose fac_eta begins with O is refused, and the message ends with the last six
    // characters of that state.
    if (state.startsWith(QLatin1Char('O'))) {
        ctx_.messages.inform(msg::kTransferredTo + state.right(6));
        return;
    }
    Frmopt->hide();
    Frment->show();
    // The original's key and destination depot are kept for transferSlip. The new slip's source
    // depot is the original's destination.
    bonOrig_ = shownKey();
    depOrig_ = txtdepa->text();
    efface_entete();
    cmdclt->show();
    captionClient_->hide();
    Cmdtrs->show();
    captionCarrier_->hide();
    txtdepd->setText(cursor_->text("fac_depa"));
    Lbldepd->setText(slipParamLabel(db(), "D", txtdepd->text()).value_or(QString()));
    modBon_ = kTransferMode;
    setFocusTo(Mskdat);
}

void T_btrges::saveHeader() {
    const SlipHeader h = headerFromBoxes();
    // A refusal names the widget to focus by its object name.
    if (const auto refusal = checkSlipHeader(h)) {
        ctx_.messages.inform(refusal->message);
        setFocusTo(findChild<QWidget*>(refusal->focus));
        return;
    }
    ui::BusyCursor busy;
    DocumentKey saved{QString(), h.number};  // the slip written, shown next for its lines
    // Only one write runs, because a transfer clears both flags before the creating and modifying
    // tests. Each refused text a transfer returns is shown, but the transfer still counts as
    // saved.
    if (modBon_ == kTransferMode) {
        const SlipTransfer done = transferSlip(*store_, bonOrig_, depOrig_, h, inst_);
        ui::restoreNormalCursor();
        if (!done.ok()) {
            ctx_.messages.inform(done.refusal);
            return;
        }
        for (const QString& refused : done.refused) ctx_.messages.inform(refused);
        saved = done.key;
        setFlags(false, false);
        modBon_.clear();
    }
    if (creating()) {
        const SlipSaved created = createSlip(*store_, h);
        if (!created.ok()) {
            ui::restoreNormalCursor();
            ctx_.messages.inform(created.refusal);
            return;
        }
        saved = created.key;
    }
    if (modifying()) {
        // The slip shown is the one modified, whatever was typed over its number.
        saved = shownKey();
        const Outcome done = modifySlip(*store_, saved, h.patient, h.voucher, h.carrier);
        if (!done.ok()) {
            ui::restoreNormalCursor();
            ctx_.messages.inform(done.refusal);
            return;
        }
    }
    ui::restoreNormalCursor();
    requerySlips();
    // The saved slip is found again by year and number; otherwise it is shown by its number alone.
    // The line band then opens with focus on adding a line.
    if (cursor_->findFirst(QStringLiteral("fac_aa = ? AND fac_no = ?"), {saved.year, saved.number}))
        affiche_bon();
    else
        showNumber(saved.number);
    showLinesAfterHeader();
    showPickerButtons(false);
    setFocusTo(Cmdajoutlig);
}

void T_btrges::cancelHeader() {
    // The header boxes are cleared only when the current document type is kSlipType.
    if (ctx_.state.type_doc == kSlipType) efface_entete();
    showBrowsingView();
    showPickerButtons(false);
    setFlags(false, false);
    modBon_.clear();
    showLast();
    setFocusTo(CmdAjout);
}

void T_btrges::quitLines() {
    // A slip just created and left without lines may be deleted on confirmation. The cursor then
    // goes to the first slip numbered after it, or to the last slip when none follows: leaving
    // 000120 empty shows 000121 if it exists.
    const bool hasLines = lastLineNumber(db(), kSlipLinesTable, shownKey()) > 0;
    if (!hasLines && creating()) {
        // The number is kept before the deletion because the cursor is searched from it
        // afterwards.
        const QString number = txtno->text();
        if (ctx_.messages.ask(msg::kDeleteEmptySlip)) {
            ui::BusyCursor busy;
            deleteEmptySlip(*store_, shownKey());
            requerySlips();
        }
        if (cursor_->empty()) {
            efface_entete();
            hideGrids();
            frmlig->hide();
            Frmopt->show();
        } else {
            if (!cursor_->findFirst(QStringLiteral("fac_no > ?"), {number}) ||
                cursor_->text("fac_no") < number)
                cursor_->moveLast();
            frmlig->hide();
            affiche_bon();
        }
    } else {
        unitPicker_->hide();
        DBGrid5->hide();
        Frame1->show();
        Frame2->hide();
        Frmopt->show();
        frmmaj->hide();
        Frment->hide();
        frmlig->hide();
        setFocusTo(cmdedt);
    }
    // Both paths leave the flags cleared.
    setFlags(false, false);
}

void T_btrges::printDocument() {
    // The state is written before T_btredt opens, because that window reads the mode and the range
    // when it is built. The slip is then shown again by its number.
    const QString number = cursor_->text("fac_no");
    ctx_.state.mode_edt = QStringLiteral("EDT");
    ctx_.state.num_deb = number;
    ctx_.state.num_fin = number;
    ctx_.windows.open(QStringLiteral("T_btredt"));
    txtno->setText(ctx_.state.num_fin);
    showNumber(txtno->text());
}

void T_btrges::cmdnumbt_Click() {
    ui::BusyCursor busy;
    // Renumbers the lines of the shown slip and redisplays it whatever the outcome.
    const Outcome done = renumberSlipLines(*store_, shownKey());
    ui::restoreNormalCursor();
    if (!done.ok()) ctx_.messages.inform(done.refusal);
    affiche_bon();
}

// ---- Lines ----

// "&Ajouter" (3 after the last line) or "&Insérer" (a free number to type).
void T_btrges::openLine(bool insertion) {
    // Nothing accepted for an earlier line carries over.
    acceptedUnit_.reset();
    insertAt_ = 0;
    Frame2->txtmemo->hide();
    if (insertion) {
        openLineEntry(true, insertProposal(currentLineCode().toInt()));
        return;
    }
    modeTranche_ = QStringLiteral("N");
    const int last = lastLineNumber(db(), kSlipLinesTable, shownKey());
    openLineEntry(false, last == 0 ? 1 : last + kSingleStep);
}

bool T_btrges::txtlg_LostFocus() {
    // Used only while the number box is shown. A zero number refuses and keeps focus, with a
    // message only when a refusal text comes back. An accepted number replaces the box by its
    // label and becomes insertAt_.
    QLineEdit* txtlg = Frame2->txtlg;
    if (txtlg->isHidden()) return true;
    const InsertNumber n = checkInsertNumber(db(), shownKey(), txtlg->text());
    txtlg->setText(n.text);
    if (n.number == 0) {
        if (!n.refusal.isEmpty()) ctx_.messages.inform(n.refusal);
        return false;
    }
    txtlg->hide();
    Frame2->lbllg->setText(n.text);
    Frame2->lbllg->show();
    insertAt_ = n.number;
    modeTranche_ = QStringLiteral("N");
    forwardFocus(Frame2->txtref);
    return true;
}

bool T_btrges::txtref_LostFocus() {
    QLineEdit* txtref = Frame2->txtref;
    if (txtref->text().isEmpty()) return true;
    txtref->setText(txtref->text().toUpper());
    // kFreeTextRef makes a free text line, marked N, whose label is typed next.
    if (txtref->text() == kFreeTextRef) {
        Frame2->txtaig->setText(QStringLiteral("N"));
        forwardFocus(Frame2->txtli1);
        return true;
    }
    const QString typed = txtref->text().trimmed();
    // A prefix search limited to two rows is enough to tell a single match from several; several
    // open the article picker on the prefix.
    const QVector<db::Record> found = db().select(
        QStringLiteral("SELECT art_ref, art_li1, art_aig, art_memo FROM strarticle WHERE ") +
            db::beginsWithClause("art_ref") + QStringLiteral(" ORDER BY art_ref LIMIT 2"),
        db::beginsWithBounds(typed));
    if (found.isEmpty()) {
        ctx_.messages.inform(msg::kUnknownArticle);
        return false;
    }
    if (found.size() > 1) {
        DBGrid5->showPrefix(sql(), typed);
        showPickerView(DBGrid5);
        return true;
    }
    const db::Record& article = found.first();
    txtref->setText(article.text("art_ref"));
    const QString genre = article.text("art_aig");
    // Genre O is chosen through its units. Genre T has its label and memo copied in. Any other
    // genre is refused and the reference cleared.
    if (genre == QLatin1String("O")) {
        liste_immat();
        return true;
    }
    if (genre != QLatin1String("T")) {
        ctx_.messages.inform(msg::kNeitherTrackedNorText);
        txtref->clear();
        return false;
    }
    Frame2->txtaig->setText(genre);
    Frame2->txtmemo->show();
    Frame2->txtli1->setText(article.text("art_li1"));
    Frame2->txtmemo->setPlainText(article.text("art_memo"));
    forwardFocus(Frame2->txtmemo);
    return true;
}

void T_btrges::Cmdref_Click() {
    // The picker shows articles of genres O and T only.
    DBGrid5->showGenres(sql(), {QStringLiteral("O"), QStringLiteral("T")});
    showPickerView(DBGrid5);
}

void T_btrges::DBGrid5_DblClick(int row) {
    const db::Record r = DBGrid5->queryModel()->record(row);
    Frame2->txtref->setText(r.text("art_ref"));
    Frame2->txtaig->setText(r.text("art_aig"));
    DBGrid5->hide();
    unitPicker_->hide();
    // Any article but a text one goes on to its units. A text one has its label and memo read
    // again by exact reference.
    if (r.text("art_aig") != QLatin1String("T")) {
        liste_immat();
        return;
    }
    const std::optional<db::Record> article = db().selectOne(
        "SELECT art_li1, art_memo FROM strarticle WHERE art_ref = ? ORDER BY rowid LIMIT 1",
        {r.text("art_ref")});
    showEntryView();
    Frame2->txtmemo->show();
    if (article) {
        Frame2->txtli1->setText(article->text("art_li1"));
        Frame2->txtmemo->setPlainText(article->text("art_memo"));
    }
    setFocusTo(Frame2->txtmemo);
}

shell::UnitFilter T_btrges::sourceUnits() const {
    // Units at the source depot in state N.
    shell::UnitFilter f;
    f.depots = {txtdepd->text()};
    f.state = QStringLiteral("N");
    return f;
}

void T_btrges::liste_immat() {
    shell::UnitFilter f = sourceUnits();
    f.ref = Frame2->txtref->text();
    // Units of the typed reference, ordered by supplier serial where the installation says so.
    f.order = inst_.unitsBySupplierSerial() ? shell::UnitFilter::Order::SupplierSerial
                                            : shell::UnitFilter::Order::Immatriculation;
    offerUnits(f);
}

void T_btrges::Cmdimm_Click() {
    shell::UnitFilter f = sourceUnits();
    // Units of every reference at the source depot.
    if (inst_.unitsBySupplierSerial()) f.order = shell::UnitFilter::Order::SupplierSerial;
    offerUnits(f);
}

// The unit picker on the units of `f`, or back to the entry when there is none.
void T_btrges::offerUnits(const shell::UnitFilter& f) {
    unitPicker_->showUnits(sql(), f);
    if (!unitPicker_->hasUnits()) {
        ctx_.messages.inform(msg::kNoUnitInDepot);
        showEntryView();
        setFocusTo(Frame2->txtref);
        return;
    }
    showPickerView(unitPicker_);
}

void T_btrges::cmdtranche_Click() {
    // A range needs its first unit in txtimm, and modeTranche_ O makes the next pick its last
    // unit.
    if (Frame2->txtimm->text().isEmpty()) {
        ctx_.messages.inform(msg::kFirstUnitFirst);
        unitPicker_->hide();
        setFocusTo(Frame2->txtimm);
        return;
    }
    modeTranche_ = QStringLiteral("O");
    // With no unit after the first, the slip is shown again and the line options return.
    if (!showUnitsAfterLine(unitPicker_, sql(), sourceUnits())) {
        ctx_.messages.inform(msg::kNoOtherUnit);
        affiche_bon();
        backToLineOptions();
        return;
    }
    showPickerView(unitPicker_);
}

void T_btrges::unitPicked(int row) {
    const QString imm = unitPicker_->immatriculationAt(row);
    // In mode N the pick is the single unit, checked by controle_immat. In mode O it ends a range:
    // the units in stock between the two, of the reference and at the source depot, are counted
    // and the count confirmed. A zero count is reported but still asked, and a no reopens the
    // range picker.
    if (modeTranche_ == QLatin1String("N")) {
        Frame2->txtimm->setText(imm);
    } else {
        Frame2->txtimmfin->setText(imm);
        const int count = unitsInStockRange(db(), Frame2->txtimm->text(), imm,
                                            Frame2->txtref->text(), {txtdepd->text()})
                              .size();
        if (count == 0) ctx_.messages.inform(msg::kNoUnitSelected);
        if (!ctx_.messages.ask(msg::confirmRangeText(count))) {
            cmdtranche_Click();
            return;
        }
    }
    unitPicker_->hide();
    DBGrid5->hide();
    showEntryView();
    if (modeTranche_ == QLatin1String("N")) {
        controle_immat();
        // After a single unit, focus goes to the label box where the installation asks for a
        // label, else to Valider.
        setFocusTo(inst_.labelAfterUnit() ? static_cast<QWidget*>(Frame2->txtli1) : cmdValidlig);
    } else {
        setFocusTo(cmdValidlig);
    }
}

// The unit typed or picked: accepted (shown, and held apart as the line's unit) or refused.
bool T_btrges::controle_immat() {
    // Reset first so that a refused unit leaves none accepted. check.emptied says whether the
    // reference box or the unit box is cleared.
    acceptedUnit_.reset();
    const SlipUnitCheck check = checkSlipUnit(db(), Frame2->txtimm->text(), txtdepd->text());
    if (!check.unit) {
        ctx_.messages.inform(check.refusal);
        (check.emptied == QLatin1String("txtref") ? Frame2->txtref : Frame2->txtimm)->clear();
        setFocusTo(Frame2->txtimm);
        return false;
    }
    Frame2->txtaig->setText(QStringLiteral("O"));
    const shell::UnitLineView view = unitLineView(*check.unit);
    Frame2->showUnit(view);
    acceptedUnit_ = UnitKey{check.unit->text("pro_ann"), check.unit->text("imm_art")};
    return true;
}

bool T_btrges::txtimm_LostFocus() {
    QLineEdit* txtimm = Frame2->txtimm;
    if (txtimm->text().isEmpty()) return true;
    // Padded to eight characters before the check.
    txtimm->setText(text::padCode(txtimm->text().trimmed(), 8));
    return controle_immat();
}

void T_btrges::cancelLine() {
    unitPicker_->hide();
    DBGrid5->hide();
    Frame1->show();
    linesGrid_->show();
    backToLineOptions();
}

void T_btrges::saveLine() {
    shell::LineEntryFrame& f = *Frame2;
    // An insertion, shown by the number box, is refused for text articles.
    if (!lineStartGiven(insertAt_, msg::kLineNumberRequired, msg::kReferenceRequired)) return;
    if (f.numberBoxShown() && f.txtaig->text() == QLatin1String("T")) {
        ctx_.messages.inform(msg::kInsertText);
        f.txtref->clear();
        setFocusTo(f.txtref);
        return;
    }
    SlipLineEntry entry;
    entry.ref = f.txtref->text();
    entry.insertAt = insertAt_;
    const QString imm = f.txtimm->text();
    // The line is a range when a last unit is given, one unit when only the first is, a free text
    // line for kFreeTextRef, and otherwise a text article's memo.
    if (!f.txtimmfin->text().isEmpty()) {
        entry.rangeFirst = imm;
        entry.rangeLast = f.txtimmfin->text();
    } else if (!imm.isEmpty()) {
        // Only the unit the check accepted is moved: a unit typed since is checked first.
        if ((!acceptedUnit_ || acceptedUnit_->immArt != imm) && !controle_immat()) return;
        entry.unit = acceptedUnit_;
        entry.label = f.txtli1->text();
    } else if (entry.ref == kFreeTextRef) {
        entry.label = f.txtli1->text();
    } else {
        entry.memo = f.txtmemo->toPlainText();
    }
    SlipLinesWritten w;
    {
        ui::BusyCursor busy;
        w = writeSlipLines(*store_, shownKey(), entry, inst_);
    }
    ui::restoreNormalCursor();
    // kDocumentFull is handled like a write: the slip is redisplayed with the full message, and
    // w.full gives the same message after a successful write.
    if (!w.ok() && w.refusal != msg::kDocumentFull) {
        // The entry stays open for correction.
        ctx_.messages.inform(w.refusal);
        // Unit errors drop the accepted unit and return to the unit box; other errors return to
        // the reference.
        if (w.refusal == msg::kTrackedArticle || entry.unit) {
            acceptedUnit_.reset();
            setFocusTo(f.txtimm);
        } else {
            setFocusTo(f.txtref);
        }
        return;
    }
    if (!w.ok() || w.full) ctx_.messages.inform(msg::kDocumentFull);
    affiche_bon();
    backToLineOptions();
}

void T_btrges::deleteLine() {
    // The confirmation comes before the row check. The line's number, unit and reference are
    // copied into the entry boxes, and the slip is shown again by its number whatever the outcome.
    if (!ctx_.messages.ask(msg::kConfirmDeleteLine)) return;
    const int row = linesGrid_->currentRecordRow();
    if (row < 0) return;
    const db::Record line = linesGrid_->queryModel()->record(row);
    Frame2->txtlg->setText(line.text("fac_lg"));
    Frame2->txtimm->setText(line.text("fac_imm"));
    Frame2->txtref->setText(line.text("fac_ref"));
    Outcome done;
    {
        ui::BusyCursor busy;
        done = deleteSlipLine(*store_, shownKey(), line.text("fac_lg"), inst_);
    }
    ui::restoreNormalCursor();
    if (!done.ok()) ctx_.messages.inform(done.refusal);
    showNumber(txtno->text());
    backToLineOptions();
}

}  // namespace borvex::sales
