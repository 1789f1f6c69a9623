#include "sales/T_gespro.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "partners/pickers.h"
#include "platform/text/dates.h"
#include "platform/text/vb_format.h"
#include "platform/ui/busy_cursor.h"
#include "sales/plain_documents.h"
#include "sales/proforma_transfer.h"
#include "shell/window_look.h"

namespace borvex::sales {

namespace {

namespace nt = plain;  // what the proformas share with the non-tracked invoices
namespace pf = proforma;

const QString kName = QStringLiteral("T_gespro");
const QString kPrintWindow = QStringLiteral("T_docedt4");
const QString kRatePattern = QStringLiteral("#0.00");
const QString kAmountPattern = QStringLiteral("#####0.00");
const QString kQuantityPattern = QStringLiteral("####0.00");

template <class... W>
void setShown(bool on, W*... widgets) {
    (widgets->setVisible(on), ...);
}

QLabel* caption(const char* text, QWidget* parent) {
    return new QLabel(QString::fromUtf8(text), parent);
}

// The depot of the lines, as the header shows it.
QString depotLabel(db::Database& db, const QString& depot) {
    if (depot.isEmpty()) return {};
    return depot + QStringLiteral("  ") +
           partners::paramLabel(db, QStringLiteral("D"), depot).value_or(QString());
}

QLineEdit* hiddenBox(const char* name, QWidget* parent) {
    QLineEdit* b = shell::namedBox(QString::fromLatin1(name), 0, parent);
    b->hide();
    return b;
}

}  // namespace

T_gespro::T_gespro(shell::AppContext& ctx, QWidget* parent)
    : shell::DocumentWindow(ctx, kName, parent),
      clientMemo_(shell::oneOf(ctx.state.cod_inst, {"KJ", "KB"})) {
    setWindowTitle(pf::windowTitle(ctx.state));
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
        store_.emplace(pf::openProformas(ctx_.state));
        openCursor(false);
        datJour_ = text::todayText();
        dateKey_ = text::todaySortKey();
        hideGrids();
        setShown(true, Frame1, Frmopt, Cmdvisupied);
        setShown(false, Frame2, Frame4, Frame11, frmmaj, Frment, frmlig);
        anyProforma_ = !cursor_->empty();
        if (anyProforma_) {
            cmdLast_Click();
        } else {
            for (QPushButton* b : {cmdFirst, CmdPrecede, CmdSuivant, cmdLast, CmdModifier})
                b->setEnabled(false);
            efface_proforma();
        }
        setFlags(false, false);
        txtmemoclt->setVisible(clientMemo_);
    });
}

T_gespro::~T_gespro() {
    cursor_.reset();
    dropGrids();
    store_.reset();
    if (ownsFlags_) ctx_.state.prf.clear();
}

// ---- Building ----

void T_gespro::buildHeader() {
    QGridLayout* g = headerLayout();
    Lbltypdoc = shell::namedLabel("Lbltypdoc", pf::kDocumentLabel, Frame1);
    QFont big = Lbltypdoc->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    Lbltypdoc->setFont(big);
    txtno = shell::namedBox("txtno", 6, Frame1);
    const auto dateBox = [this](const char* name) {
        auto* d = new ui::DateBox(Frame1);
        d->setObjectName(QString::fromLatin1(name));
        d->setLongDisplay(true);
        d->setMaximumWidth(d->fontMetrics().horizontalAdvance(QStringLiteral("00-févr.-00000")) +
                           16);
        return d;
    };
    Mskdatf = dateBox("Mskdatf");
    Mskdatc = dateBox("Mskdatc");
    txtclt = shell::namedBox("txtclt", 6, Frame1);
    Txtnom = shell::namedBox("Txtnom", 30, Frame1);
    Txtnom->setMaximumWidth(QWIDGETSIZE_MAX);
    const char* addressNames[5] = {"Txtl1", "Txtl2", "txtl3", "txtl4", "txtl5"};
    for (int i = 0; i < 5; ++i) {
        Txtl[i] = shell::namedBox(addressNames[i], i == 4 ? 30 : 25, Frame1);
        Txtl[i]->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    Lbldep = shell::namedLabel("Lbldep", QString(), Frame1);
    txtrefc = shell::namedBox("txtrefc", 0, Frame1);
    txtrefc->setMaximumWidth(200);
    Label7 = shell::namedLabel("Label7", pf::patientCaption(ctx_.state), Frame1);
    txtpat = shell::namedBox("txtpat", 25, Frame1);
    txtpat->setMaximumWidth(QWIDGETSIZE_MAX);
    Cmdmon = shell::namedButton("Cmdmon", QStringLiteral("&Monnaie"), Frame1);
    Txtmon = shell::namedBox("Txtmon", 3, Frame1);
    lblmon = shell::namedLabel("lblmon", QString(), Frame1);
    Cmdvisupied = shell::namedButton("Cmdvisupied", QStringLiteral("&Visu pied"), Frame1);
    cmdclt = shell::namedButton("cmdclt", QStringLiteral("&Client"), Frame1);
    captionClient_ = caption("Client :", Frame1);
    for (QPushButton* b : {Cmdmon, Cmdvisupied, cmdclt}) b->setAutoDefault(false);
    txtdep = hiddenBox("txtdep", Frame1);
    txtremc = hiddenBox("txtremc", Frame1);
    txtrglt = hiddenBox("txtrglt", Frame1);
    Txteur = hiddenBox("Txteur", Frame1);
    txtexp = hiddenBox("txtexp", Frame1);
    Txtrep = hiddenBox("Txtrep", Frame1);
    txtmemoclt = new QPlainTextEdit(Frame1);
    txtmemoclt->setObjectName("txtmemoclt");
    txtmemoclt->setReadOnly(true);  // read from the client file, never stored on the proforma
    txtmemoclt->setMaximumHeight(48);
    txtmemoclt->hide();

    auto* top = new QHBoxLayout;
    top->addWidget(Lbltypdoc);
    top->addSpacing(12);
    top->addWidget(caption("N°", Frame1));
    top->addWidget(txtno);
    top->addSpacing(12);
    top->addWidget(caption("Du ", Frame1));
    top->addWidget(Mskdatf);
    top->addStretch();
    top->addWidget(Cmdvisupied);
    g->addLayout(top, 0, 0, 1, 6);
    // Left: order, patient, currency; right: the client and its address.
    g->addWidget(caption("Référence Commande", Frame1), 1, 0);
    g->addWidget(txtrefc, 1, 1);
    auto* orderDate = new QHBoxLayout;
    orderDate->addWidget(caption("Du ", Frame1));
    orderDate->addWidget(Mskdatc);
    orderDate->addStretch();
    g->addLayout(orderDate, 1, 2);
    g->addWidget(Label7, 2, 0);
    g->addWidget(txtpat, 2, 1, 1, 2);
    g->addWidget(Cmdmon, 3, 0);
    g->addWidget(Txtmon, 3, 1);
    g->addWidget(lblmon, 3, 2);
    g->addWidget(caption("dépôt :", Frame1), 4, 0);
    g->addWidget(Lbldep, 4, 1, 1, 2);
    g->addWidget(txtmemoclt, 5, 0, 2, 3);
    g->addWidget(captionClient_, 1, 3);
    g->addWidget(cmdclt, 1, 3);
    g->addWidget(txtclt, 1, 4);
    g->addWidget(Txtnom, 1, 5);
    for (int i = 0; i < 5; ++i) g->addWidget(Txtl[i], 2 + i, 5, Qt::AlignTop);
    g->setColumnStretch(2, 1);
    g->setColumnStretch(5, 2);
    showClientButton(false);

    // The department search of the client picker, in place of the header.
    Frame11 = new QGroupBox(QStringLiteral("N° Departement"), this);
    Frame11->setObjectName("Frame11");
    txtrec_dpt = shell::namedBox("txtrec_dpt", 5, Frame11);
    (new QHBoxLayout(Frame11))->addWidget(txtrec_dpt);
    Frame11->hide();
    static_cast<QVBoxLayout*>(layout())->insertWidget(2, Frame11);

    QList<QWidget*> order{txtno, Mskdatf, txtclt, Txtnom};
    for (QLineEdit* l : Txtl) order << l;
    order << txtrefc << Mskdatc << txtpat << Txtmon << cmdclt << Cmdmon;
    for (int i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);
}

void T_gespro::buildLineFields() {
    // A proforma names no unit: the unit's boxes and pickers stay hidden.
    setShown(false, Frame2->Cmdimm, Frame2->txtimm, Frame2->cmdtranche, Frame2->txtimmfin);
    Frame3 = new QGroupBox(Frame2);
    Frame3->setObjectName("Frame3");
    auto* row = new QHBoxLayout(Frame3);
    const std::pair<const char*, QLineEdit**> boxes[] = {
        {"Quantité", &txtqte}, {"Tarif", &txtpx}, {"Remise", &txtremx}, {"P.V.", &Txtpv}};
    const char* names[] = {"txtqte", "txtpx", "txtremx", "Txtpv"};
    const int widths[] = {5, 8, 5, 8};
    for (int i = 0; i < 4; ++i) {
        row->addWidget(caption(boxes[i].first, Frame3));
        *boxes[i].second = shell::namedBox(QString::fromLatin1(names[i]), widths[i] + 3, Frame3);
        row->addWidget(*boxes[i].second);
    }
    row->addStretch();
    Txtpv->setReadOnly(true);
    Frame2->extraLayout()->addWidget(Frame3, 0, 0);
    setTabOrder(Frame2->txtli1, txtqte);
    setTabOrder(txtqte, txtpx);
    setTabOrder(txtpx, txtremx);
}

void T_gespro::buildFooter() {
    Frame4 = new QGroupBox(this);
    Frame4->setObjectName("Frame4");
    auto* g = new QGridLayout(Frame4);
    Cmdrgt = shell::namedButton("Cmdrgt", QStringLiteral("&Mode règlement"), Frame4);
    lblrgt = shell::namedLabel("lblrgt", QString(), Frame4);
    lbllibrgt = shell::namedLabel("lbllibrgt", QString(), Frame4);
    Mskedat = new ui::DateBox(Frame4);
    Mskedat->setObjectName("Mskedat");
    Mskedat->setLongDisplay(true);
    txtrem = shell::namedBox("txtrem", 8, Frame4);
    txtesc = shell::namedBox("txtesc", 8, Frame4);
    txtacpt = shell::namedBox("txtacpt", 12, Frame4);
    Label31 = shell::namedLabel("Label31", QString(), Frame4);
    Cmdvalpied = shell::namedButton("Cmdvalpied", QStringLiteral("&Valider"), Frame4);
    for (QPushButton* b : {Cmdrgt, Cmdvalpied}) b->setAutoDefault(false);
    g->addWidget(Cmdrgt, 0, 0);
    g->addWidget(lblrgt, 0, 1);
    g->addWidget(lbllibrgt, 0, 2);
    g->addWidget(caption("Echéance ", Frame4), 1, 0);
    g->addWidget(Mskedat, 1, 1);
    const std::pair<const char*, QLineEdit*> rates[] = {
        {"Taux de Remise", txtrem}, {"Taux d'escompte", txtesc}, {"Acompte", txtacpt}};
    for (int i = 0; i < 3; ++i) {
        QLabel* l = caption(rates[i].first, Frame4);
        discountCaptions_ << l;
        g->addWidget(l, 2 + i, 0);
        g->addWidget(rates[i].second, 2 + i, 1);
    }
    auto* Frame10 = new QGroupBox(QStringLiteral("Frais de Port"), Frame4);
    Frame10->setObjectName("Frame10");
    auto* f10 = new QGridLayout(Frame10);
    Option2[0] = new QRadioButton(QStringLiteral("oui"), Frame10);
    Option2[0]->setObjectName("Option2_0");
    Option2[1] = new QRadioButton(QStringLiteral("non"), Frame10);
    Option2[1]->setObjectName("Option2_1");
    Txtport = shell::namedBox("Txtport", 12, Frame10);
    Txtexo = shell::namedBox("Txtexo", 12, Frame10);
    f10->addWidget(caption("Montant Exonéré", Frame10), 0, 0);
    f10->addWidget(Txtexo, 0, 1);
    f10->addWidget(caption("Montant HT", Frame10), 1, 0);
    f10->addWidget(Txtport, 1, 1);
    f10->addWidget(caption("Franco :", Frame10), 2, 0);
    f10->addWidget(Option2[0], 2, 1);
    f10->addWidget(Option2[1], 2, 2);
    g->addWidget(Frame10, 0, 3, 4, 1);
    g->addWidget(Label31, 5, 0, 1, 2);
    g->addWidget(Cmdvalpied, 5, 3);
    g->setColumnStretch(2, 1);
    Frame4->hide();
    // Between the grids and the button strip.
    auto* main = static_cast<QVBoxLayout*>(layout());
    main->insertWidget(main->count() - 1, Frame4);
    setTabOrder(Txtexo, Txtport);
    setTabOrder(Txtport, Option2[0]);
}

void T_gespro::buildOptions() {
    cmdFirst = addOption("cmdFirst", QStringLiteral("|<&Début"));
    CmdPrecede = addOption("CmdPrecede", QStringLiteral("&Précédent"));
    CmdSuivant = addOption("CmdSuivant", QStringLiteral("&Suivant"));
    cmdLast = addOption("cmdLast", QStringLiteral("&Fin>|"));
    CmdAjout = addOption("CmdAjout", QStringLiteral("&Créer"));
    CmdModifier = addOption("CmdModifier", QStringLiteral("&Modifier"));
    cmdedt = addOption("cmdedt", QStringLiteral("&Edition "));
    Cmdsup = addOption("Cmdsup", QStringLiteral("&Supprimer"));
    cmdbl = addOption("cmdbl", QStringLiteral("&Transfert en B.Livraison"));
    Cmdrec = addOption("Cmdrec", QStringLiteral("&Rech. Doc"));
    Cmdquitte = addOption("Cmdquitte", QStringLiteral("&Quitter"));
}

void T_gespro::buildGrids() {
    addLinesGrid(pf::linesGridName(ctx_.state), pf::linesGridColumns(ctx_.state));
    DBGrid1 = addGrid("DBGrid1",
                      {{"fac_no", "N° ", 700},
                       {"fac_datf", "date", 1000},
                       {"fac_clt", "N° Client", 800},
                       {"fac_nom", "Nom du client", 2500},
                       {"fac_l1", "Adresse", 2500},
                       {"fac_l5", "Ville", 2000},
                       {"fac_pat", "Nom du patient", 2000}},
                      {}, true);
    DBGrid3 = addGrid(
        "DBGrid3", {{"clt_cod", "Code", 800}, {"clt_nom", "Nom", 3500}, {"clt_l5", "Ville", 2500}},
        {}, true);
    DBGrid7 = addGrid("DBGrid7",
                      {{"mon_cle", "Abréviation", 900},
                       {"mon_lib", "Libellé ", 2500},
                       {"mon_euro", "/Euros", 1000, "General Number"}});
    DBGrid8 = addGrid("DBGrid8",
                      {{"cde_rglt", "", 600},
                       {"lib_rglt", "Libelle", 2500},
                       {"A", "A", 400, "General Number"},
                       {"B", "B", 400, "General Number"},
                       {"C", "C", 400, "General Number"}},
                      QStringLiteral("LES MODES DE REGLEMENTS"));
    DBGrid5 = addArticlePicker();
}

void T_gespro::connectHeader() {
    onClick(cmdFirst, [this] { move(&db::Cursor::moveFirst, &db::Cursor::bof, true); });
    onClick(CmdPrecede, [this] { move(&db::Cursor::movePrevious, &db::Cursor::bof, false); });
    onClick(CmdSuivant, [this] { move(&db::Cursor::moveNext, &db::Cursor::eof, false); });
    onClick(cmdLast, [this] { cmdLast_Click(); });
    onClick(Cmdrec, [this] { Cmdrec_Click(); });
    onClick(Cmdquitte, [this] { closeWindow(); });
    onClick(CmdAjout, [this] { CmdAjout_Click(); });
    onClick(CmdModifier, [this] { CmdModifier_Click(); });
    onClick(cmdvalide, [this] { cmdvalide_Click(); });
    onClick(cmdannule, [this] { cmdannule_Click(); });
    onClick(Cmdsup, [this] { Cmdsup_Click(); });
    onClick(cmdedt, [this] { cmdedt_Click(); });
    onClick(cmdbl, [this] { cmdbl_Click(); });
    onClick(cmdclt, [this] { cmdclt_Click(); });
    onClick(Cmdmon, [this] { Cmdmon_Click(); });
    onClick(Cmdvisupied, [this] { Cmdvisupied_Click(); });

    onFocusIn(txtno, [this] {
        // The number is the save's; a modification keeps it.
        if (creating()) setFocusTo(Mskdatf);
        if (modifying()) setFocusTo(txtrefc);
    });
    onFocusOut(txtno, [this] { return txtno_LostFocus(); });
    onFocusIn(Mskdatf, [this] {
        if (creating() && Mskdatf->isEmptyDate()) Mskdatf->setValue(datJour_);
        Mskdatf->selectAll();
    });
    onFocusOut(Mskdatf, [this] {
        if (!editing()) return true;
        if (!Mskdatf->isDate()) return false;  // a real date before anything else
        dateKey_ = text::toSortKey(Mskdatf->value());
        return true;
    });
    onFocusOut(txtclt, [this] { return txtclt_LostFocus(); });
    onFocusOut(Txtnom, [this] { return Txtnom_LostFocus(); });
    onFocusIn(Txtmon, [this] {
        if (Txtmon->text().isEmpty()) Txtmon->setText(ctx_.state.mon_soc);
        Txtmon->selectAll();
    });
    onFocusOut(Txtmon, [this] { return Txtmon_LostFocus(); });
    selectOnFocus(txtclt);
    selectOnFocus(txtno);
    connect(txtrec_dpt, &QLineEdit::textChanged, this, [this] { act([this] { txtrec_dpt_Change(); }); });

    const auto dblClick = [this](ui::BoundGrid* grid, void (T_gespro::*handler)(int)) {
        connect(grid, &ui::BoundGrid::rowActivated, this,
                [this, handler](int row) { act([&] { (this->*handler)(row); }); });
    };
    dblClick(DBGrid1, &T_gespro::DBGrid1_DblClick);
    dblClick(DBGrid3, &T_gespro::DBGrid3_DblClick);
    dblClick(DBGrid5, &T_gespro::DBGrid5_DblClick);
    dblClick(DBGrid7, &T_gespro::DBGrid7_DblClick);
    dblClick(DBGrid8, &T_gespro::DBGrid8_DblClick);
}

void T_gespro::connectLines() {
    onClick(Cmdajoutlig, [this] { startLine(false); });
    onClick(Cmdinsertlig, [this] { startLine(true); });
    onClick(Cmdsuplig, [this] { Cmdsuplig_Click(); });
    onClick(Cmdquitlig, [this] { Cmdquitlig_Click(); });
    onClick(cmdValidlig, [this] { cmdValidlig_Click(); });
    onClick(cmdAnnlig, [this] { cmdAnnlig_Click(); });
    onClick(Frame2->Cmdref, [this] { Cmdref_Click(); });
    onFocusOut(Frame2->txtlg, [this] { return txtlg_LostFocus(); });
    onFocusOut(Frame2->txtref, [this] { return txtref_LostFocus(); });
    // Quantity and tariff read their leading number ("," or "."), 0 without one.
    for (QLineEdit* b : {txtqte, txtpx}) {
        onFocusOut(b, [b] {
            b->setText(nt::footerNumber(b->text(), kQuantityPattern));
            return true;
        });
    }
    onFocusOut(txtremx, [this] { return txtremx_LostFocus(); });
    for (QLineEdit* b : {Frame2->txtlg, txtqte, txtpx, txtremx}) selectOnFocus(b);
}

void T_gespro::connectFooter() {
    onClick(Cmdrgt, [this] { Cmdrgt_Click(); });
    onClick(Cmdvalpied, [this] { Cmdvalpied_Click(); });
    const std::pair<QLineEdit*, QString> numbers[] = {{txtrem, kRatePattern},
                                                      {txtesc, kRatePattern},
                                                      {txtacpt, kAmountPattern},
                                                      {Txtexo, kAmountPattern},
                                                      {Txtport, kAmountPattern}};
    for (const auto& [b, pattern] : numbers) {
        onFocusOut(b, [this, b = b, pattern = pattern] {
            const double n = nt::readNumber(b->text());
            // Carriage charged: not paid by the sender.
            if (b == Txtport && n != 0) {
                txtfco_ = QStringLiteral("N");
                Option2[1]->setChecked(true);
            }
            b->setText(text::format(n, pattern));
            return true;
        });
        selectOnFocus(b);
    }
    connect(Option2[0], &QRadioButton::toggled, this, [this](bool on) {
        if (!on) return;
        txtfco_ = QStringLiteral("O");
        Txtport->setText(QStringLiteral("0"));
    });
    connect(Option2[1], &QRadioButton::toggled, this, [this](bool on) {
        if (!on) return;
        txtfco_ = QStringLiteral("N");
        if (Frame4->isVisible()) setFocusTo(Txtport);
    });
}

// ---- State ----

void T_gespro::setFlags(bool ajout, bool modif) {
    ctx_.state.prf.ajout = ajout;
    ctx_.state.prf.modif = modif;
    ownsFlags_ = true;
}

void T_gespro::showClientButton(bool shown) {
    cmdclt->setVisible(shown);
    captionClient_->setVisible(!shown);
}

void T_gespro::refuse(const stock::Refusal& r) {
    if (!r.message.isEmpty()) ctx_.messages.inform(r.message);
    auto* box = r.focus.isEmpty() ? nullptr : findChild<QWidget*>(r.focus);
    if (auto* edit = qobject_cast<QLineEdit*>(box); edit && r.resetBox) edit->setText(r.reset);
    setFocusTo(box);
}

pf::HeaderInput T_gespro::headerInput() const {
    pf::HeaderInput in;
    in.txtclt = txtclt->text();
    in.Txtnom = Txtnom->text();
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
    return key_.number.isEmpty() ? 0.0 : nt::linesTotal(db(), key_);
}

// ---- Display and navigation ----

void T_gespro::openCursor(bool byNumber) {
    byNumber_ = byNumber;
    cursor_ = std::make_unique<db::Cursor>(db(), pf::headersQuery(byNumber));
}

void T_gespro::move(void (db::Cursor::*step)(), bool (db::Cursor::*blocked)() const,
                    bool showAtEdge) {
    if (cursor_->empty() || ((*cursor_).*blocked)()) return;
    ((*cursor_).*step)();
    // Past either end nothing is shown: the window keeps the proforma it showed.
    if (showAtEdge || !(cursor_->bof() || cursor_->eof())) affiche_proforma();
}

void T_gespro::cmdLast_Click() {
    cursor_->requery();
    if (cursor_->empty()) return;
    cursor_->moveLast();
    affiche_proforma();
}

void T_gespro::efface_proforma() {
    const pf::ProformaView v = pf::clearedProforma(ctx_.state.mon_soc);
    for (QLineEdit* b : {txtno, txtdep, txtclt, Txtnom, txtpat, txtrefc, Txtrep, txtexp, txtrglt,
                         txtremc})
        b->clear();
    for (QLineEdit* l : Txtl) l->clear();
    Lbldep->clear();
    lblmon->clear();
    for (ui::DateBox* d : {Mskdatf, Mskdatc, Mskedat}) d->setValue(text::kEmptyDateMask);
    Txtmon->setText(v.Txtmon);
    for (QLineEdit* b : {txtrem, txtesc, txtacpt, Txtport, Txtexo}) b->setText(QStringLiteral("0"));
    txtfco_ = v.txtfco;
}

void T_gespro::affiche_proforma() {
    if (cursor_->bof() || cursor_->eof()) return;
    ui::BusyCursor busy;
    hideGrids();
    setShown(false, Frame4, Frame2, Frame11);
    Frame1->show();
    showClientButton(false);
    efface_proforma();
    Lbltypdoc->setText(pf::kDocumentLabel);
    const pf::ProformaView v = pf::showProforma(db(), cursor_->current(), ctx_.state.mon_soc);
    shown_ = v;
    key_ = nt::keyOf(cursor_->current());
    txtno->setText(v.txtno);
    txtclt->setText(v.txtclt);
    txtremc->setText(v.txtremc);
    txtdep->setText(v.txtdep);
    Lbldep->setText(depotLabel(db(), v.txtdep));
    txtrglt->setText(v.txtrglt);
    if (v.memo && clientMemo_) txtmemoclt->setPlainText(*v.memo);
    Txtnom->setText(v.Txtnom);
    for (int i = 0; i < 5; ++i) Txtl[i]->setText(v.address.value(i));
    txtpat->setText(v.txtpat);
    Mskdatf->setValue(v.Mskdatf);
    if (!v.dateKey.isEmpty()) dateKey_ = v.dateKey;
    txtrefc->setText(v.txtrefc);
    Mskdatc->setValue(v.Mskdatc);
    Txtrep->setText(v.Txtrep);
    txtexp->setText(v.txtexp);
    Txtmon->setText(v.Txtmon);
    lblmon->setText(v.lblmon);
    Txteur->setText(v.Txteur);
    txtrem->setText(v.txtrem);
    txtesc->setText(v.txtesc);
    txtacpt->setText(v.txtacpt);
    Txtexo->setText(v.Txtexo);
    Txtport->setText(v.Txtport);
    txtfco_ = v.txtfco;
    Option2[txtfco_ == QLatin1String("O") ? 0 : 1]->setChecked(true);
    lblrgt->setText(v.lblrgt);
    lbllibrgt->setText(v.lbllibrgt);
    Mskedat->setValue(v.Mskedat);
    showLines(sql(), QStringLiteral("strfacl"), key_.year, key_.number);
    linesGrid_->show();
    Cmdvisupied->show();
    // While a proforma is written the others stay closed: every save goes to that one.
    Frmopt->setVisible(!editing());
}

void T_gespro::cherche_proforma() {
    // A proforma written since the cursor was filled comes in with a requery.
    const QVariantList number{txtno->text()};
    if (cursor_->findFirst(QStringLiteral("fac_no = ?"), number) ||
        (cursor_->requery(), cursor_->findFirst(QStringLiteral("fac_no = ?"), number))) {
        affiche_proforma();
        return;
    }
    ctx_.messages.inform(pf::msg::kUnknownNumber);
    cmdLast_Click();
}

// The proforma of a key (the one being written), also when written since the cursor was filled.
void T_gespro::showKey(const DocumentKey& key) {
    const QString where = QStringLiteral("fac_aa = ? AND fac_no = ? AND fac_lg = 'ENT'");
    const QVariantList values{key.year, key.number};
    if (cursor_->findFirst(where, values) ||
        (cursor_->requery(), cursor_->findFirst(where, values))) {
        affiche_proforma();
        return;
    }
    ctx_.messages.inform(pf::msg::kUnknownNumber);
    cmdLast_Click();
}

void T_gespro::Cmdrec_Click() {
    hideLinesGrid();
    efface_proforma();
    searching_ = true;
    setFocusTo(txtno);
}

bool T_gespro::txtno_LostFocus() {
    if (editing()) return true;
    if (txtno->text().trimmed().isEmpty()) {
        if (searching_) forwardFocus(txtclt);
        return true;
    }
    // A search: after "&Rech. Doc", or another number typed over the one shown.
    if (!searching_ && txtno->text() == key_.number) return true;
    searching_ = false;
    txtno->setText(nt::documentNumber(txtno->text()));
    cherche_proforma();
    return true;
}

void T_gespro::showAfterDeletion(const QString& number) {
    setFlags(false, false);
    cursor_->requery();
    if (cursor_->empty()) {
        key_ = {};
        efface_proforma();
        hideGrids();
        setShown(true, Frame1, Frmopt, Cmdvisupied);
        return;
    }
    if (!cursor_->findFirst(QStringLiteral("fac_no > ?"), {number})) cursor_->moveLast();
    affiche_proforma();
}

// ---- Client and currency ----

bool T_gespro::txtclt_LostFocus() {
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
    if (!nt::clientHasDocuments(db(), txtclt->text())) {
        ctx_.messages.inform(pf::msg::kNoProformaForClient);
        cmdLast_Click();
        return;
    }
    const shell::GridQuery q = pf::clientProformas(txtclt->text());
    if (!DBGrid1->setQuery(sql(), q.sql, q.params)) return;
    hideGrids();
    setShown(false, Frame1, Frame2, Frmopt, frmmaj, Frment, frmlig);
    DBGrid1->show();
}

bool T_gespro::Txtnom_LostFocus() {
    if (!editing() && !searching_) return true;
    if (!txtclt->text().isEmpty() && txtclt->text() != QLatin1String("000000")) return true;
    const auto q = nt::clientsByName(Txtnom->text());
    if (!DBGrid3->setQuery(sql(), q.sql, q.params)) return true;
    Frame1->hide();
    DBGrid3->show();
    return true;
}

void T_gespro::cmdclt_Click() {
    if (!editing()) return;
    Frame1->hide();
    hideGrids();
    DBGrid3->setQuery(sql(), "SELECT rowid, clt_cod, clt_nom, clt_l5 FROM strclient ORDER BY rowid");
    Frment->hide();
    DBGrid3->show();
    if (ctx_.state.cod_acc == QLatin1String("KR") && ctx_.state.cod_inst == QLatin1String("KA")) {
        Frame11->show();
        setFocusTo(txtrec_dpt);
    }
}

void T_gespro::txtrec_dpt_Change() {
    if (!Frame11->isVisible()) return;
    const shell::GridQuery q = pf::clientsByTown(txtrec_dpt->text());
    DBGrid3->setQuery(sql(), q.sql, q.params);
}

void T_gespro::DBGrid3_DblClick(int row) {
    txtclt->setText(DBGrid3->queryModel()->record(row).text("clt_cod"));
    Frame11->hide();
    DBGrid3->hide();
    Frame1->show();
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
    setFocusTo(txtclt->text().isEmpty() ? static_cast<QWidget*>(txtclt) : txtrefc);
}

void T_gespro::DBGrid1_DblClick(int row) {
    txtno->setText(DBGrid1->queryModel()->record(row).text("fac_no"));
    DBGrid1->hide();
    Frame1->show();
    cherche_proforma();
}

bool T_gespro::Txtmon_LostFocus() {
    const nt::CurrencyCheck c = nt::checkCurrency(db(), Txtmon->text());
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
    Txteur->setText(nt::checkCurrency(db(), Txtmon->text()).euro);
    DBGrid7->hide();
    Frame1->show();
    setFocusTo(Txtmon);
}

// ---- Header modes, save, deletion, print and transfer ----

void T_gespro::CmdAjout_Click() {
    hideGrids();
    setShown(false, Frame2, Frame4, Frmopt, frmmaj, frmlig);
    setShown(true, Frame1, Cmdvisupied, Frment);
    showClientButton(true);
    efface_proforma();
    txtmemoclt->clear();
    key_ = {};
    shown_ = pf::clearedProforma(ctx_.state.mon_soc);
    setFlags(true, false);
    Lbltypdoc->setText(pf::kDocumentLabel);
    ui::restoreNormalCursor();
    setFocusTo(Mskdatf);
}

void T_gespro::CmdModifier_Click() {
    if (key_.number.isEmpty() || cursor_->bof() || cursor_->eof()) return;
    if (const std::optional<QString> refusal = pf::modificationRefusal(db(), key_)) {
        ctx_.messages.inform(*refusal);
        return;
    }
    Frame4->hide();
    setFlags(false, true);
    Frment->show();
    Frmopt->hide();
    ctx_.messages.inform(pf::msg::kModifiable);
    setFocusTo(txtpat);
}

void T_gespro::cmdvalide_Click() {
    if (!editing()) return;
    const pf::HeaderInput in = headerInput();
    pf::HeaderSaved saved;
    {
        ui::BusyCursor busy;
        saved = creating() ? pf::createProforma(*store_, in) : pf::modifyProforma(*store_, key_, in);
    }
    ui::restoreNormalCursor();
    if (saved.refusal) {
        refuse(*saved.refusal);
        return;
    }
    key_ = saved.key;
    if (!anyProforma_) {
        anyProforma_ = true;
        for (QPushButton* b : {cmdFirst, CmdPrecede, CmdSuivant, cmdLast, CmdModifier})
            b->setEnabled(true);
    }
    showKey(saved.key);
    for (QWidget* g : std::initializer_list<QWidget*>{DBGrid1, DBGrid3, DBGrid5, DBGrid7})
        g->hide();
    setShown(false, Frame2, Frmopt, Frment);
    showClientButton(false);
    frmlig->show();
    setFocusTo(Cmdajoutlig);
}

void T_gespro::cmdannule_Click() {
    efface_proforma();
    hideGrids();
    setShown(false, Frame2, frmmaj, Frment, Frame11);
    setShown(true, Frame1, Frmopt, Cmdvisupied);
    showClientButton(false);
    setFlags(false, false);
    cmdLast_Click();
    setFocusTo(CmdAjout);
}

void T_gespro::Cmdsup_Click() {
    if (key_.number.isEmpty()) return;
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
    if (cursor_->empty()) {
        efface_proforma();
        hideLinesGrid();
        return;
    }
    cmdLast_Click();
}

void T_gespro::cmdedt_Click() {
    if (key_.number.isEmpty()) return;
    if (!ctx_.windows.isRegistered(kPrintWindow)) {
        ctx_.messages.inform(pf::msg::kPrintUnavailable);
        return;
    }
    ctx_.state.mode_edt = QStringLiteral("EDT");
    ctx_.state.num_deb = key_.number;
    ctx_.state.num_fin = key_.number;
    txtno->setText(key_.number);
    const DocumentKey printed = key_;
    ctx_.windows.open(kPrintWindow);
    showKey(printed);
}

void T_gespro::cmdbl_Click() {
    if (key_.number.isEmpty()) {
        ctx_.messages.inform(pf::msg::kUnknownProforma);
        return;
    }
    if (const std::optional<QString> refusal = pf::transferRefusal(ctx_.state, key_)) {
        ctx_.messages.inform(*refusal);
        return;
    }
    ctx_.messages.inform(pf::msg::kOnlyNotTracked);
    pf::NoteTransfer done;
    {
        ui::BusyCursor busy;
        done = pf::transferToDeliveryNote(ctx_.state, key_, text::todayText());
    }
    ui::restoreNormalCursor();
    if (!done.ok()) {
        ctx_.messages.inform(done.refusal);
        return;
    }
    ctx_.messages.inform(pf::msg::kTransferDone);
    showKey(key_);
}

// ---- Lines ----

void T_gespro::startLine(bool insertion) {
    if (key_.number.isEmpty()) return;
    frmlig->hide();
    Frmopt->hide();
    Frame2->clear();
    for (QLineEdit* b : {txtqte, txtpx, txtremx, Txtpv}) b->setText(QStringLiteral("0"));
    line_ = {};
    insertAt_ = 0;
    showEntryView();
    Frame3->show();
    Frame3->setTitle(QString());
    if (insertion) {
        Frame2->openInserted(pf::insertionProposal(db(), key_));
        setFocusTo(Frame2->txtlg);
    } else {
        Frame2->txtmemo->hide();
        Frame2->openAdded(pf::lastLine(db(), key_));
        setFocusTo(Frame2->txtref);
    }
}

bool T_gespro::txtlg_LostFocus() {
    QLineEdit* txtlg = Frame2->txtlg;
    if (txtlg->isHidden() || !frmmaj->isVisible()) return true;
    const pf::InsertNumber n = pf::checkInsertNumber(db(), key_, txtlg->text());
    txtlg->setText(n.text);
    if (n.number == 0) {
        if (!n.refusal.isEmpty()) ctx_.messages.inform(n.refusal);
        return false;
    }
    insertAt_ = n.number;
    txtlg->hide();
    Frame2->lbllg->setText(n.text);
    Frame2->lbllg->show();
    forwardFocus(Frame2->txtref);
    return true;
}

bool T_gespro::txtref_LostFocus() {
    QLineEdit* txtref = Frame2->txtref;
    if (!frmmaj->isVisible() || txtref->text().isEmpty()) return true;
    const pf::ArticleMatch m = pf::findArticle(db(), txtref->text());
    txtref->setText(m.ref);
    switch (m.kind) {
        case pf::ArticleMatch::Kind::FreeText:
            Frame3->hide();
            line_ = {};
            Frame2->txtaig->setText(m.aig);
            forwardFocus(Frame2->txtli1);
            return true;
        case pf::ArticleMatch::Kind::Unknown:
            ctx_.messages.inform(pf::msg::kUnknownReference);
            return false;
        case pf::ArticleMatch::Kind::Several:
            DBGrid5->showPrefix(sql(), m.ref.trimmed());
            showPickerView(DBGrid5);
            return true;
        case pf::ArticleMatch::Kind::One:
            articleChosen(m.ref, m.aig);
            return true;
    }
    return true;
}

void T_gespro::articleChosen(const QString& ref, const QString& aig) {
    Frame2->txtref->setText(ref);
    Frame2->txtaig->setText(aig);
    line_ = {};
    if (aig != pf::kTextGenre) {
        charge_article();
        return;
    }
    // A text article: its text may be edited before it is written.
    const std::optional<db::Record> a = db().selectOne(
        "SELECT art_li1, art_memo FROM strarticle WHERE art_ref = ? ORDER BY rowid LIMIT 1", {ref});
    Frame2->txtmemo->show();
    Frame3->hide();
    if (a) {
        Frame2->txtli1->setText(a->text("art_li1"));
        Frame2->txtmemo->setPlainText(a->text("art_memo"));
    }
    forwardFocus(Frame2->txtmemo);
}

void T_gespro::charge_article() {
    const PricingContext c =
        pf::pricingContext(txtclt->text(), txtremc->text(), txtexp->text(), dateKey_,
                           pf::quoteVariant(ctx_.state));
    const std::optional<LinePrice> p = priceArticle(db(), Frame2->txtref->text(), c);
    if (!p) return;
    line_ = *p;
    Frame2->txtref->setText(p->ref);
    if (!p->li1.isEmpty()) Frame2->txtli1->setText(p->li1);
    txtpx->setText(text::format(p->px, kAmountPattern));
    txtremx->setText(text::format(p->remx, kRatePattern));
    txtqte->setText(text::format(0.0, kQuantityPattern));
    Txtpv->setText(text::format(netPrice(p->px, p->remx), kAmountPattern));
    Frame3->setTitle(pf::priceCaption(p->tar));
    Frame3->show();
    forwardFocus(txtqte);
}

void T_gespro::Cmdref_Click() {
    DBGrid5->showPrefix(sql(), QString());
    showPickerView(DBGrid5);
}

void T_gespro::DBGrid5_DblClick(int row) {
    const db::Record r = DBGrid5->queryModel()->record(row);
    showEntryView();
    Frame3->show();
    Frame3->setTitle(QString());
    articleChosen(r.text("art_ref"), r.text("art_aig"));
}

bool T_gespro::txtremx_LostFocus() {
    const double remx = nt::readNumber(txtremx->text());
    txtremx->setText(text::format(remx, kRatePattern));
    Txtpv->setText(text::format(netPrice(nt::readNumber(txtpx->text()), remx), kAmountPattern));
    forwardFocus(cmdValidlig);
    return true;
}

void T_gespro::cmdValidlig_Click() {
    shell::LineEntryFrame& f = *Frame2;
    pf::LineInput in;
    in.insertAt = insertAt_;
    in.numberPending = f.numberBoxShown();
    in.numberBox = f.txtlg->text();
    in.ref = f.txtref->text();
    in.aig = f.txtaig->text();
    in.li1 = f.txtli1->text();
    in.memo = f.txtmemo->toPlainText();
    in.price = line_;
    in.price.px = nt::readNumber(txtpx->text());
    in.price.remx = nt::readNumber(txtremx->text());
    in.qte = nt::readNumber(txtqte->text());
    in.depot = txtdep->text();
    in.thirdLabel = pf::quoteVariant(ctx_.state);
    pf::LineSaved saved;
    {
        ui::BusyCursor busy;
        saved = pf::saveLine(*store_, key_, in);
    }
    ui::restoreNormalCursor();
    if (saved.refusal && !saved.entryEnds) {
        refuse(*saved.refusal);
        return;
    }
    if (saved.refusal) ctx_.messages.inform(saved.refusal->message);
    backToLineOptions();
}

void T_gespro::cmdAnnlig_Click() {
    DBGrid5->hide();
    Frame1->show();
    linesGrid_->show();
    showLineOptions();
    setFocusTo(Cmdajoutlig);
}

void T_gespro::Cmdsuplig_Click() {
    if (!ctx_.messages.ask(pf::msg::kConfirmDeleteLine)) return;
    const int row = linesGrid_->currentRecordRow();
    if (row < 0) return;
    const db::Record line = linesGrid_->queryModel()->record(row);
    Outcome done;
    {
        ui::BusyCursor busy;
        done = pf::deleteLine(*store_, key_, line.value("rowid").toLongLong());
    }
    ui::restoreNormalCursor();
    if (!done.ok()) ctx_.messages.inform(done.refusal);
    backToLineOptions();
}

// The proforma again with its lines, the line options offered.
void T_gespro::backToLineOptions() {
    showKey(key_);
    showLineOptions();
    setFocusTo(Cmdajoutlig);
}

void T_gespro::Cmdquitlig_Click() {
    DBGrid5->hide();
    Frame1->show();
    setShown(false, Frame2, Frmopt, frmmaj, Frment, frmlig);
    const nt::Closing step = nt::closingStep(db(), key_, creating());
    bool remove = step == nt::Closing::DeleteEmpty;
    if (remove) ctx_.messages.inform(pf::msg::kNoLines);
    if (step == nt::Closing::AskZeroTotal) remove = ctx_.messages.ask(pf::msg::kZeroTotal);
    if (!remove) {
        openFooter();
        return;
    }
    const QString number = key_.number;
    Outcome done;
    {
        ui::BusyCursor busy;
        done = pf::deleteProforma(*store_, key_);
    }
    ui::restoreNormalCursor();
    if (!done.ok()) ctx_.messages.inform(done.refusal);
    showAfterDeletion(number);
}

// ---- Footer ----

void T_gespro::openFooter() {
    Label31->setText(nt::totalLabel(linesTotal()));
    Txtexo->setText(text::format(shown_.mnt_exo, kAmountPattern));
    Txtport->setText(text::format(shown_.mnt_port, kAmountPattern));
    // The payment mode stored with the proforma; the client's for a new one.
    lblrgt->setText(shown_.lblrgt.isEmpty() ? txtrglt->text() : shown_.lblrgt);
    Option2[txtfco_ == QLatin1String("O") ? 0 : 1]->setChecked(true);
    // A proforma's footer takes the due date and the carriage.
    setShown(false, txtrem, txtesc, txtacpt, DBGrid8);
    for (QWidget* c : std::as_const(discountCaptions_)) c->hide();
    setShown(true, Frame4, Cmdvalpied, Cmdrgt);
    calcul_echeance();
    setFocusTo(Txtexo);
}

void T_gespro::calcul_echeance() {
    const sales::DueDate d = nt::dueDate(db(), lblrgt->text(), Mskdatf->value());
    lbllibrgt->setText(d.label);
    if (!d.refusal.isEmpty()) {
        ctx_.messages.inform(d.refusal);
        setFocusTo(Cmdrgt);
        return;
    }
    Mskedat->setValue(d.date);
}

void T_gespro::Cmdrgt_Click() {
    if (!Cmdvalpied->isVisible()) return;  // the footer is only viewed
    const auto q = nt::paymentModes();
    if (DBGrid8->setQuery(sql(), q.sql, q.params)) DBGrid8->show();
}

void T_gespro::DBGrid8_DblClick(int row) {
    const db::Record r = DBGrid8->queryModel()->record(row);
    lblrgt->setText(r.text("cde_rglt"));
    lbllibrgt->setText(r.text("lib_rglt"));
    DBGrid8->hide();
    calcul_echeance();
}

void T_gespro::Cmdvalpied_Click() {
    if (!editing()) return;
    Cmdvalpied->hide();
    const nt::FooterInput f{lblrgt->text(),  Mskedat->value(), txtesc->text(), txtrem->text(),
                            txtacpt->text(), Txtport->text(),  Txtexo->text(),
                            Option2[0]->isChecked()};
    Outcome done;
    {
        ui::BusyCursor busy;
        done = nt::saveFooter(*store_, key_, f);
    }
    ui::restoreNormalCursor();
    if (!done.ok()) {
        ctx_.messages.inform(done.refusal);
        Cmdvalpied->show();
        return;
    }
    setFlags(false, false);
    showKey(key_);
    hideGrids();
    linesGrid_->show();
    setShown(false, Frame2, Frment, frmlig);
    showClientButton(false);
    setShown(true, Frmopt, Cmdvisupied);
    setFocusTo(cmdedt);
}

void T_gespro::Cmdvisupied_Click() {
    if (Frame4->isVisible()) {
        if (!Cmdvalpied->isVisible()) Frame4->hide();
        return;
    }
    // Viewed only: the footer is written by its entry at the end of the lines.
    Cmdvalpied->hide();
    DBGrid8->hide();
    setShown(true, txtrem, txtesc, txtacpt);
    for (QWidget* c : std::as_const(discountCaptions_)) c->show();
    Label31->setText(nt::totalLabel(linesTotal()));
    Frame4->show();
}

}  // namespace borvex::sales
