#include "sales/T_gestion.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <cmath>

#include "partners/pickers.h"
#include "platform/db/prefix_match.h"
#include "platform/text/codes.h"
#include "platform/text/dates.h"
#include "platform/text/vb_format.h"
#include "platform/ui/busy_cursor.h"
#include "sales/document_entry.h"
#include "sales/document_rows.h"
#include "sales/footer.h"
#include "sales/line_entry.h"
#include "sales/note_integration.h"
#include "sales/numbering.h"
#include "sales/transfer_slips.h"
#include "shell/installation_groups.h"
#include "shell/menu_table.h"
#include "shell/print_opening.h"
#include "shell/window_look.h"

namespace borvex::sales {

namespace {

const QString kName = QStringLiteral("T_gestion");
const QString kRatePattern = QStringLiteral("#0.00");
const QString kAmountPattern = QStringLiteral("#####0.00");
const QString kMainDepotLabel = QStringLiteral("DEPOT INITIAL");
const QString kUnknownNumber = QStringLiteral("N° inconnu");
const QString kNoDocumentForClient = QStringLiteral(" Aucun document pour ce client");
const QString kModificationsAllowed =
    QStringLiteral("modifs possibles : chirurgien/transport/bon/patient/lignes ");
const QString kNoLines = QStringLiteral("Aucune ligne sur ce document, nous le supprimons");
const QString kBadLineNumber = QStringLiteral("N° de ligne incorrect");
const QString kNoUnit = QStringLiteral("Aucune immatriculation disponible");

// The window's caption by what "&Créer" makes, and the label of a document by its kind.
struct KindTexts {
    DocKind kind;
    const char* caption;
    const char* label;
};
constexpr KindTexts kKindTexts[] = {
    {DocKind::Delivery, "Gestion des Bons de Livraison", "Bon de Livraison"},
    {DocKind::Invoice, "Gestion des Factures", "Facture"},
    {DocKind::Credit, "Gestion des Avoirs", "Avoir"},
    {DocKind::Consignment, "Gestion des Bons de Consignation", "Bon de Consignation"},
    {DocKind::ConsignmentCredit, "Gestion des Avoirs de Consignation", "Avoir Consignation"},
};

const KindTexts& textsOf(DocKind k) {
    for (const KindTexts& t : kKindTexts)
        if (t.kind == k) return t;
    return kKindTexts[1];
}

bool sameTables(DocKind a, DocKind b) {
    return tablesOf(a).header == tablesOf(b).header;
}

QLabel* valueLabel(const QString& name, QWidget* parent, int width = 160) {
    QLabel* l = shell::namedLabel(name, QString(), parent);
    l->setMinimumWidth(width);
    return l;
}

QPushButton* pickerButton(const QString& name, const QString& caption, QWidget* parent) {
    QPushButton* b = shell::namedButton(name, caption, parent);
    b->setAutoDefault(false);
    return b;
}

QString currencyLabel(db::Database& db, const QString& code) {
    return db.scalar("SELECT mon_lib FROM strmonnaie WHERE mon_cle = ? ORDER BY rowid LIMIT 1",
                     {code})
        .toString();
}

QString dateOrMask(const QString& stored) {
    return text::isValidDate(stored) ? stored : text::kEmptyDateMask;
}

}  // namespace

T_gestion::T_gestion(shell::AppContext& ctx, QWidget* parent)
    : shell::DocumentWindow(ctx, kName, parent) {
    buildHeader();
    buildLineFields();
    buildFooter();
    buildOptions();
    buildGrids();
    connectHeader();
    connectLines();
    connectFooter();
    resize(1150, 760);
    load([this] {
        const std::optional<DocKind> kind = kindFromTypeDoc(ctx_.state.type_doc);
        if (!kind)
            throw db::DbError(db::err::kGeneric,
                              QStringLiteral("Type de document inconnu : \"%1\"")
                                  .arg(ctx_.state.type_doc));
        mode_ = docKind_ = *kind;
        setWindowTitle(QString::fromUtf8(textsOf(mode_).caption));
        // vente.mdb where the sales-database rule puts it: the file the prints and the slips use.
        store_.emplace(openSalesDocuments(ctx_.state));
        cursor_ = std::make_unique<db::Cursor>(
            db(), db::CursorQuery{tablesOf(mode_).header, QStringLiteral("fac_lg = 'ENT'"), {},
                                  QStringLiteral("fac_aa, fac_no"), {}});
        datJour_ = text::todayText();
        hideGrids();
        for (QWidget* w : std::initializer_list<QWidget*>{Frame2, Frame4, Frame5, frmmaj, Frment,
                                                          frmlig, Frmbl})
            w->hide();
        Frame1->show();
        Frmopt->show();
        Frame6->setVisible(deliveryAddresses());
        vide_document();
        if (!cursor_->empty()) {
            cmdLast_Click();
        } else {
            for (QPushButton* b : {cmdFirst, CmdPrecede, CmdSuivant, cmdLast, CmdModifier, cmdedt})
                b->setEnabled(false);
        }
        setFlags(false, false);
    });
}

T_gestion::~T_gestion() {
    cursor_.reset();
    dropGrids();
    store_.reset();
    if (ownsFlags_) flags().clear();
}

// ---- Building ----

void T_gestion::buildHeader() {
    QGridLayout* g = headerLayout();
    Lbltypdoc = shell::namedLabel("Lbltypdoc", QString(), Frame1);
    QFont big = Lbltypdoc->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    Lbltypdoc->setFont(big);
    txtno = shell::namedBox("txtno", 6, Frame1);
    const auto dateBox = [this](const char* name) {
        auto* d = new ui::DateBox(Frame1);
        d->setObjectName(name);
        d->setMaximumWidth(d->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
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
    txtrefc = shell::namedBox("txtrefc", 20, Frame1);
    txtpat = shell::namedBox("txtpat", 25, Frame1);
    txtpat->setMaximumWidth(QWIDGETSIZE_MAX);
    txtchr = shell::namedBox("txtchr", 3, Frame1);
    Lblchr = valueLabel("Lblchr", Frame1);
    txttrs = shell::namedBox("txttrs", 3, Frame1);
    Lbltrs = valueLabel("Lbltrs", Frame1);
    txtbtr = shell::namedBox("txtbtr", 15, Frame1);
    Txtmon = shell::namedBox("Txtmon", 3, Frame1);
    lblmon = valueLabel("lblmon", Frame1, 80);
    Txteur = shell::namedBox("Txteur", 12, Frame1);
    Txteur->setReadOnly(true);
    Txtrep = shell::namedBox("Txtrep", 3, Frame1);
    txtexp = shell::namedBox("txtexp", 1, Frame1);
    txtdep = shell::namedBox("txtdep", 3, Frame1);
    Lbldep = valueLabel("Lbldep", Frame1);
    txtremc = shell::namedBox("txtremc", 3, Frame1);
    txtrglt = shell::namedBox("txtrglt", 3, Frame1);
    for (QLineEdit* b : {Txtrep, txtexp, txtremc, txtrglt}) b->setReadOnly(true);
    cmdclt = pickerButton("cmdclt", QStringLiteral("&Client"), Frame1);
    captionClient_ = new QLabel(QStringLiteral("Client :"), Frame1);
    cmdchr = pickerButton("cmdchr", QStringLiteral("C&hirurgien"), Frame1);
    Cmdtrs = pickerButton("Cmdtrs", QStringLiteral("&Transporteur"), Frame1);
    Cmdmon = pickerButton("Cmdmon", QStringLiteral("&Monnaie"), Frame1);
    Cmdvisupied = pickerButton("Cmdvisupied", QStringLiteral("&Visu pied"), Frame1);

    Frame5 = new QGroupBox(QStringLiteral("Retour des marchandises au  dépôt :"), Frame1);
    Frame5->setObjectName("Frame5");
    txtavodep = shell::namedBox("txtavodep", 3, Frame5);
    lblavodep = valueLabel("lblavodep", Frame5);
    Cmdavodep = pickerButton("Cmdavodep", QStringLiteral("&Dépôt"), Frame5);
    cmdavook = pickerButton("cmdavook", QStringLiteral("OK"), Frame5);
    auto* f5 = new QHBoxLayout(Frame5);
    f5->addWidget(Cmdavodep);
    f5->addWidget(txtavodep);
    f5->addWidget(lblavodep, 1);
    f5->addWidget(cmdavook);

    Frame6 = new QGroupBox(QStringLiteral("Adresse de livraison"), Frame1);
    Frame6->setObjectName("Frame6");
    auto* f6 = new QVBoxLayout(Frame6);
    for (int i = 0; i < 5; ++i) {
        txtbl[i] = shell::namedBox(QStringLiteral("txtbl%1").arg(i + 1), 30, Frame6);
        txtbl[i]->setMaximumWidth(QWIDGETSIZE_MAX);
        f6->addWidget(txtbl[i]);
    }

    auto* top = new QHBoxLayout;
    top->addWidget(Lbltypdoc);
    top->addSpacing(12);
    top->addWidget(new QLabel(QStringLiteral("N°"), Frame1));
    top->addWidget(txtno);
    top->addSpacing(12);
    top->addWidget(new QLabel(QStringLiteral("Du "), Frame1));
    top->addWidget(Mskdatf);
    top->addStretch();
    top->addWidget(Cmdvisupied);
    g->addLayout(top, 0, 0, 1, 6);

    const auto caption = [this](const QString& text) { return new QLabel(text, Frame1); };
    int r = 1;
    g->addWidget(caption(QStringLiteral("Référence Commande")), r, 0);
    auto* order = new QHBoxLayout;
    order->addWidget(txtrefc);
    order->addWidget(caption(QStringLiteral("Du ")));
    order->addWidget(Mskdatc);
    order->addStretch();
    g->addLayout(order, r++, 1, 1, 2);
    g->addWidget(caption(QStringLiteral("Patient :")), r, 0);
    g->addWidget(txtpat, r++, 1, 1, 2);
    g->addWidget(cmdchr, r, 0);
    g->addWidget(txtchr, r, 1);
    g->addWidget(Lblchr, r++, 2);
    g->addWidget(Cmdtrs, r, 0);
    g->addWidget(txttrs, r, 1);
    g->addWidget(Lbltrs, r++, 2);
    g->addWidget(caption(QStringLiteral("N° Bon :")), r, 0);
    g->addWidget(txtbtr, r++, 1, 1, 2);
    g->addWidget(Cmdmon, r, 0);
    g->addWidget(Txtmon, r, 1);
    auto* money = new QHBoxLayout;
    money->addWidget(lblmon);
    money->addWidget(caption(QStringLiteral("Euro :")));
    money->addWidget(Txteur);
    money->addStretch();
    g->addLayout(money, r++, 2);
    g->addWidget(caption(QStringLiteral("Dépôt :")), r, 0);
    g->addWidget(txtdep, r, 1);
    g->addWidget(Lbldep, r++, 2);
    auto* terms = new QHBoxLayout;
    for (auto [text, box] : {std::pair{"Représentant", Txtrep}, std::pair{"Régime TVA", txtexp},
                             std::pair{"Remise", txtremc}, std::pair{"Règlement", txtrglt}}) {
        terms->addWidget(caption(QString::fromUtf8(text)));
        terms->addWidget(box);
    }
    terms->addStretch();
    g->addLayout(terms, r++, 0, 1, 3);

    g->addWidget(captionClient_, 1, 3);
    g->addWidget(cmdclt, 1, 3);
    g->addWidget(txtclt, 1, 4);
    g->addWidget(Txtnom, 1, 5);
    for (int i = 0; i < 5; ++i) g->addWidget(Txtl[i], 2 + i, 5);
    g->addWidget(Frame5, 7, 3, 1, 3);
    g->addWidget(Frame6, 8, 3, 2, 3);
    g->setColumnStretch(2, 1);
    g->setColumnStretch(5, 2);

    QList<QWidget*> tabs{txtno,  Mskdatf, txtclt, Txtnom, txtrefc, Mskdatc, txtpat,
                         txtchr, txttrs,  txtbtr, Txtmon, txtdep};
    for (QLineEdit* l : Txtl) tabs << l;
    for (QLineEdit* l : txtbl) tabs << l;
    for (int i = 0; i + 1 < tabs.size(); ++i) setTabOrder(tabs[i], tabs[i + 1]);
}

void T_gestion::buildLineFields() {
    Frame3 = new QGroupBox(Frame2);
    Frame3->setObjectName("Frame3");
    txtqte = shell::namedBox("txtqte", 10, Frame3);
    txtpx = shell::namedBox("txtpx", 12, Frame3);
    txtremx = shell::namedBox("txtremx", 6, Frame3);
    txtpv = shell::namedBox("txtpv", 12, Frame3);
    txtpv->setReadOnly(true);
    auto* row = new QHBoxLayout(Frame3);
    for (auto [text, box] : {std::pair{"Quantité", txtqte}, std::pair{"Tarif", txtpx},
                             std::pair{"Remise", txtremx}, std::pair{"P.V.", txtpv}}) {
        row->addWidget(new QLabel(QString::fromUtf8(text), Frame3));
        row->addWidget(box);
    }
    row->addStretch();
    Frame2->extraLayout()->addWidget(Frame3, 0, 0);
    Frame3->hide();
    setTabOrder(Frame2->txtmemo, txtqte);
    setTabOrder(txtqte, txtpx);
    setTabOrder(txtpx, txtremx);
}

void T_gestion::buildFooter() {
    Frame4 = new QGroupBox(QStringLiteral("Pied de document"), this);
    Frame4->setObjectName("Frame4");
    Cmdrgt = pickerButton("Cmdrgt", QStringLiteral("&Mode règlement"), Frame4);
    lblrgt = valueLabel("lblrgt", Frame4, 40);
    lbllibrgt = valueLabel("lbllibrgt", Frame4, 200);
    Mskedat = new ui::DateBox(Frame4);
    Mskedat->setObjectName("Mskedat");
    txtrem = shell::namedBox("txtrem", 6, Frame4);
    txtesc = shell::namedBox("txtesc", 6, Frame4);
    txtacpt = shell::namedBox("txtacpt", 10, Frame4);
    Frame10 = new QGroupBox(QStringLiteral("Frais de Port"), Frame4);
    Frame10->setObjectName("Frame10");
    Option2[0] = new QRadioButton(QStringLiteral("oui"), Frame10);
    Option2[0]->setObjectName("Option2_0");
    Option2[1] = new QRadioButton(QStringLiteral("non"), Frame10);
    Option2[1]->setObjectName("Option2_1");
    Txtport = shell::namedBox("Txtport", 10, Frame10);
    Txtexo = shell::namedBox("Txtexo", 10, Frame10);
    auto* carriage = new QHBoxLayout(Frame10);
    carriage->addWidget(new QLabel(QStringLiteral("Franco :"), Frame10));
    carriage->addWidget(Option2[0]);
    carriage->addWidget(Option2[1]);
    carriage->addWidget(new QLabel(QStringLiteral("Montant HT"), Frame10));
    carriage->addWidget(Txtport);
    carriage->addWidget(new QLabel(QStringLiteral("Montant Exonéré"), Frame10));
    carriage->addWidget(Txtexo);
    carriage->addStretch();
    Label31 = shell::namedLabel("Label31", QString(), Frame4);
    QFont bold = Label31->font();
    bold.setBold(true);
    Label31->setFont(bold);
    Cmdvalpied = pickerButton("Cmdvalpied", QStringLiteral("&Valider"), Frame4);

    auto* g = new QGridLayout(Frame4);
    g->addWidget(Cmdrgt, 0, 0);
    auto* mode = new QHBoxLayout;
    mode->addWidget(lblrgt);
    mode->addWidget(lbllibrgt);
    mode->addWidget(new QLabel(QStringLiteral("Echéance "), Frame4));
    mode->addWidget(Mskedat);
    mode->addStretch();
    g->addLayout(mode, 0, 1, 1, 3);
    auto* rates = new QHBoxLayout;
    for (auto [text, box] : {std::pair{"Taux de Remise", txtrem},
                             std::pair{"Taux d'escompte", txtesc}, std::pair{"Acompte", txtacpt}}) {
        rates->addWidget(new QLabel(QString::fromUtf8(text), Frame4));
        rates->addWidget(box);
    }
    rates->addStretch();
    g->addLayout(rates, 1, 0, 1, 4);
    g->addWidget(Frame10, 2, 0, 1, 3);
    g->addWidget(Label31, 2, 3);
    g->addWidget(Cmdvalpied, 3, 3, Qt::AlignRight);
    addPanel(Frame4);
}

void T_gestion::buildOptions() {
    cmdFirst = addOption("cmdFirst", QStringLiteral("|<&Début"));
    CmdPrecede = addOption("CmdPrecede", QStringLiteral("&Précédent"));
    CmdSuivant = addOption("CmdSuivant", QStringLiteral("&Suivant"));
    cmdLast = addOption("cmdLast", QStringLiteral("&Fin>|"));
    CmdAjout = addOption("CmdAjout", QStringLiteral("&Créer"));
    CmdModifier = addOption("CmdModifier", QStringLiteral("&Modifier"));
    cmdedt = addOption("cmdedt", QStringLiteral("&Edition "));
    Cmdrec = addOption("Cmdrec", QStringLiteral("&Rech. Doc"));
    Cmdquitte = addOption("Cmdquitte", QStringLiteral("&Quitter"));
    Frmbl = addBand("Frmbl", QStringLiteral("Bons de livraison à facturer"));
    Cmdintbl = addBandButton(Frmbl, "Cmdintbl", QStringLiteral("&Reprendre"));
    Cmdfinbl = addBandButton(Frmbl, "Cmdfinbl", QStringLiteral("&Terminer"));
}

void T_gestion::buildGrids() {
    const bool serials = shell::keepsSupplierSerials(ctx_.state.cod_inst);
    addLinesGrid(
        "DBGrid2", {{"fac_lg", "Lig", 450},
                    {"fac_imm", "Immatriculation", 1100},
                    {"fac_ref", "Référence", 1300},
                    {"fac_li1", "Libellé", 3000},
                    {"fac_qte", "Qté", 500, "General Number"},
                    {"fac_px", "Tarif", 900, kAmountPattern},
                    {"fac_remx", "Rem.", 600, kRatePattern},
                    {"fac_pv", "P.V. HT", 900, kAmountPattern},
                    {"fac_ht", "Montant HT", 1000, kAmountPattern},
                    {"fac_tva", "TVA", 400},
                    {"fac_dpr", "Péremption", 900},
                    {"fac_nbl", "N° BL", 700}});
    DBGrid1 = addGrid("DBGrid1",
                      {{"fac_no", "N° ", 700},
                       {"fac_datf", "Date", 1000},
                       {"fac_nom", "Nom du client", 2500},
                       {"fac_pat", "Patient", 2000},
                       {"fac_ht", "Montant HT", 1000, kAmountPattern}},
                      {}, true);
    DBGrid3 = addGrid("DBGrid3",
                      {{"clt_cod", "Code", 800}, {"clt_nom", "Nom", 3500}, {"clt_l5", "Ville", 2500}},
                      {}, true);
    DBGrid6 = addGrid("DBGrid6", {{"num_par", "Code ", 700}, {"lib_par", "Libellé", 3500}}, {},
                      true);
    DBGrid7 = addGrid("DBGrid7",
                      {{"mon_cle", "Code", 600}, {"mon_lib", "Monnaie", 2500}, {"mon_euro", "Euro", 1000}},
                      QStringLiteral("LES MONNAIES"), true);
    DBGrid8 = addGrid("DBGrid8",
                      {{"cde_rglt", "", 600},
                       {"lib_rglt", "Libelle", 3000},
                       {"A", "A", 400},
                       {"B", "B", 400},
                       {"C", "C", 400}},
                      QStringLiteral("LES MODES DE REGLEMENTS"), true);
    DBGrid9 = addGrid("DBGrid9",
                      {{"fac_no", "N° BL", 700},
                       {"fac_datf", "Date", 1000},
                       {"fac_pat", "Patient", 2500},
                       {"fac_refc", "Commande", 1500},
                       {"fac_ht", "Montant HT", 1000, kAmountPattern},
                       {"fac_aa", "Année", 500}},
                      QStringLiteral("BONS DE LIVRAISON A FACTURER"));
    unitPicker_ = addUnitPicker(serials);
    DBGrid5 = addArticlePicker();
}

void T_gestion::connectHeader() {
    onClick(cmdFirst, [this] { move(-2); });
    onClick(CmdPrecede, [this] { move(-1); });
    onClick(CmdSuivant, [this] { move(1); });
    onClick(cmdLast, [this] { move(2); });
    onClick(Cmdrec, [this] { Cmdrec_Click(); });
    onClick(Cmdquitte, [this] { closeWindow(); });
    onClick(CmdAjout, [this] { CmdAjout_Click(); });
    onClick(CmdModifier, [this] { CmdModifier_Click(); });
    onClick(cmdedt, [this] { cmdedt_Click(); });
    onClick(cmdvalide, [this] { cmdvalide_Click(); });
    onClick(cmdannule, [this] { cmdannule_Click(); });
    onClick(cmdclt, [this] { cmdclt_Click(); });
    onClick(cmdchr, [this] {
        if (editing()) paramPicker(QStringLiteral("H"), QStringLiteral("LES CHIRURGIENS"));
    });
    onClick(Cmdtrs, [this] {
        if (editing()) paramPicker(QStringLiteral("E"), QStringLiteral("LES TRANSPORTEURS"));
    });
    onClick(Cmdavodep, [this] {
        if (editing()) paramPicker(QStringLiteral("D"), QStringLiteral("LES DEPOTS"));
    });
    onClick(cmdavook, [this] { Frame5->hide(); });
    onClick(Cmdmon, [this] { Cmdmon_Click(); });

    onFocusIn(txtno, [this] {
        if (creating())
            setFocusTo(Mskdatf);
        else if (modifying())
            setFocusTo(txtrefc);
    });
    onFocusOut(txtno, [this] { return txtno_LostFocus(); });
    onFocusIn(Mskdatf, [this] {
        if (creating() && Mskdatf->isEmptyDate()) Mskdatf->setValue(datJour_);
    });
    onFocusOut(Mskdatf, [this] { return Mskdatf_LostFocus(); });
    onFocusOut(txtclt, [this] { return txtclt_LostFocus(); });
    onFocusOut(Txtnom, [this] { return Txtnom_LostFocus(); });
    onFocusOut(txtchr, [this] { return paramLeft(txtchr, Lblchr, QStringLiteral("H"), txttrs); });
    onFocusOut(txttrs, [this] { return paramLeft(txttrs, Lbltrs, QStringLiteral("E"), txtbtr); });
    onFocusIn(Txtmon, [this] {
        if (Txtmon->text().isEmpty()) Txtmon->setText(ctx_.state.mon_soc);
        Txtmon->selectAll();
    });
    onFocusOut(Txtmon, [this] { return Txtmon_LostFocus(); });
    onFocusOut(txtavodep, [this] { return txtavodep_LostFocus(); });
    onFocusOut(txtdep, [this] { return txtdep_LostFocus(); });
    for (QLineEdit* b : {txtno, txtclt, txtchr, txttrs, txtavodep}) selectOnFocus(b);

    const std::pair<ui::BoundGrid*, void (T_gestion::*)(int)> rows[] = {
        {DBGrid1, &T_gestion::DBGrid1_DblClick}, {DBGrid3, &T_gestion::DBGrid3_DblClick},
        {DBGrid6, &T_gestion::DBGrid6_DblClick}, {DBGrid7, &T_gestion::DBGrid7_DblClick},
        {DBGrid8, &T_gestion::DBGrid8_DblClick}, {DBGrid9, &T_gestion::integrateNote},
        {DBGrid5, &T_gestion::DBGrid5_DblClick}, {unitPicker_, &T_gestion::unitPicked}};
    for (const auto& [grid, handler] : rows)
        onRowActivated(grid, [this, handler = handler](int row) { (this->*handler)(row); });
}

void T_gestion::connectLines() {
    onClick(Cmdajoutlig, [this] { startLine(false); });
    onClick(Cmdinsertlig, [this] { startLine(true); });
    onClick(Cmdsuplig, [this] { Cmdsuplig_Click(); });
    onClick(Cmdquitlig, [this] { Cmdquitlig_Click(); });
    onClick(cmdValidlig, [this] { cmdValidlig_Click(); });
    onClick(cmdAnnlig, [this] { cmdAnnlig_Click(); });
    onClick(Frame2->Cmdref, [this] { Cmdref_Click(); });
    onClick(Frame2->Cmdimm, [this] { liste_immat(false); });
    onClick(Frame2->cmdtranche, [this] { cmdtranche_Click(); });
    onClick(Cmdintbl, [this] {
        const int row = DBGrid9->currentRecordRow();
        integrateNote(row < 0 ? 0 : row);
    });
    onClick(Cmdfinbl, [this] { Cmdfinbl_Click(); });
    onFocusOut(Frame2->txtlg, [this] { return txtlg_LostFocus(); });
    onFocusOut(Frame2->txtref, [this] { return txtref_LostFocus(); });
    onFocusOut(Frame2->txtimm, [this] { return txtimm_LostFocus(); });
    onFocusOut(txtqte, [this] { return txtqte_LostFocus(); });
    onFocusOut(txtpx, [this] {
        txtpx->setText(text::format(readNumber(txtpx->text()), kAmountPattern));
        refreshNetPrice();
        return true;
    });
    onFocusOut(txtremx, [this] {
        txtremx->setText(text::format(readNumber(txtremx->text()), kRatePattern));
        refreshNetPrice();
        return true;
    });
    for (QLineEdit* b : {Frame2->txtlg, Frame2->txtimm, txtqte, txtpx, txtremx}) selectOnFocus(b);
}

void T_gestion::connectFooter() {
    onClick(Cmdrgt, [this] { Cmdrgt_Click(); });
    onClick(Cmdvalpied, [this] { Cmdvalpied_Click(); });
    onClick(Cmdvisupied, [this] { Cmdvisupied_Click(); });
    onFocusOut(txtrem, [this] { return footerNumberLeft(txtrem, kRatePattern); });
    onFocusOut(txtesc, [this] { return footerNumberLeft(txtesc, kRatePattern); });
    onFocusOut(txtacpt, [this] { return footerNumberLeft(txtacpt, kAmountPattern); });
    onFocusOut(Txtexo, [this] { return footerNumberLeft(Txtexo, kAmountPattern); });
    onFocusOut(Txtport, [this] { return footerNumberLeft(Txtport, kAmountPattern); });
    for (QLineEdit* b : {txtrem, txtesc, txtacpt, Txtexo, Txtport}) selectOnFocus(b);
    connect(Option2[0], &QRadioButton::toggled, this, [this](bool on) {
        if (on) Txtport->setText(text::format(0.0, kAmountPattern));
    });
}

// ---- State ----

shell::EditFlags& T_gestion::flags() const {
    shell::AppState& s = ctx_.state;
    switch (mode_) {
        case DocKind::Delivery:
            return s.liv;
        case DocKind::Consignment:
        case DocKind::ConsignmentCredit:
            return s.csg;
        case DocKind::Invoice:
        case DocKind::Credit:
            break;
    }
    return s.fac;
}

void T_gestion::setFlags(bool ajout, bool modif) {
    flags().ajout = ajout;
    flags().modif = modif;
    ownsFlags_ = true;
    applyEditability();
}

// Creating: every header box; modifying: the order, patient, surgeon, carrier, voucher (and the
// delivery address); browsing: the number and the client for a search.
void T_gestion::applyEditability() {
    const bool c = creating();
    const bool e = editing();
    for (QLineEdit* b : {Txtnom, Txtmon}) b->setReadOnly(!c);
    for (QLineEdit* b : Txtl) b->setReadOnly(!c);
    Mskdatf->setReadOnly(!c);
    txtclt->setReadOnly(modifying());
    txtno->setReadOnly(e);
    for (QLineEdit* b : {txtrefc, txtpat, txtchr, txttrs, txtbtr}) b->setReadOnly(!e);
    Mskdatc->setReadOnly(!e);
    for (QLineEdit* b : txtbl) b->setReadOnly(!e);
    txtdep->setReadOnly(!(c && typedDepot()));
    cmdclt->setVisible(c);
    captionClient_->setVisible(!c);
}

bool T_gestion::deliveryAddresses() const {
    return mode_ == DocKind::Delivery && shell::isUserFolderKR(ctx_.state);
}

bool T_gestion::typedDepot() const {
    return mode_ == DocKind::Delivery && ctx_.state.opt_btl == QLatin1String("O");
}

// ---- Documents ----

void T_gestion::vide_document() {
    for (QLineEdit* b : {txtno, txtdep, txtclt, Txtnom, txttrs, txtbtr, txtrefc, Txtrep, txtexp,
                         txtrglt, txtremc, txtchr, txtpat, Txteur})
        b->clear();
    for (QLineEdit* b : Txtl) b->clear();
    for (QLineEdit* b : txtbl) b->clear();
    for (QLabel* l : {Lbldep, Lbltrs, lblmon, Lblchr}) l->clear();
    for (ui::DateBox* d : {Mskdatf, Mskdatc, Mskedat}) d->setValue(ui::kEmptyDate);
    Txtmon->setText(ctx_.state.mon_soc);
    for (QLineEdit* b : {txtrem, txtesc}) b->setText(text::format(0.0, kRatePattern));
    for (QLineEdit* b : {txtacpt, Txtport, Txtexo}) b->setText(text::format(0.0, kAmountPattern));
    Option2[1]->setChecked(true);
    clientDepot_.clear();
    shown_ = {};
}

void T_gestion::setDocumentLabel() {
    const std::optional<DocKind> k = kindFromTypeDoc(ctx_.state.type_doc);
    Lbltypdoc->setText(QString::fromUtf8(textsOf(k && sameTables(*k, mode_) ? *k : docKind_).label));
}

void T_gestion::affiche_document() {
    ui::BusyCursor busy;
    const bool wasEditing = editing();
    hideGrids();
    Frame2->hide();
    Frame4->hide();
    Frmbl->hide();
    Frame1->show();
    vide_document();
    const db::Record& h = cursor_->current();
    key_ = {h.text("fac_aa"), h.text("fac_no")};
    shown_ = headerValuesOf(h);

    txtno->setText(key_.number);
    Mskdatf->setValue(dateOrMask(shown_.date));
    txtclt->setText(shown_.client);
    Txtnom->setText(shown_.name);
    for (int i = 0; i < 5; ++i) Txtl[i]->setText(shown_.address.value(i));
    txtrefc->setText(shown_.orderRef);
    Mskdatc->setValue(dateOrMask(shown_.orderDate));
    txtpat->setText(shown_.patient);
    txtchr->setText(shown_.surgeon);
    Lblchr->setText(partners::paramLabel(db(), "H", shown_.surgeon).value_or(QString()));
    txttrs->setText(shown_.carrier);
    Lbltrs->setText(partners::paramLabel(db(), "E", shown_.carrier).value_or(QString()));
    txtbtr->setText(shown_.voucher);
    Txtmon->setText(shown_.currency);
    lblmon->setText(currencyLabel(db(), shown_.currency));
    Txteur->setText(text::format(h.value("fac_eur"), QStringLiteral("General Number")));
    Txtrep->setText(shown_.rep);
    txtexp->setText(shown_.vatRegime);
    // The client's terms as they stand now.
    if (const std::optional<ClientTerms> c = findClient(db(), shown_.client)) {
        clientDepot_ = c->depot;
        txtremc->setText(c->discountClass);
        txtrglt->setText(c->paymentMode);
    }
    // A delivery note being entered keeps the depot typed for it.
    txtdep->setText(wasEditing && typedDepot() ? sourceDepot_ : clientDepot_);
    Lbldep->setText(partners::paramLabel(db(), "D", txtdep->text()).value_or(QString()));

    txtrem->setText(text::format(h.number("fac_rem"), kRatePattern));
    txtesc->setText(text::format(h.number("fac_esc"), kRatePattern));
    txtacpt->setText(text::format(h.number("fac_acpt"), kAmountPattern));
    Txtport->setText(text::format(h.number("fac_port"), kAmountPattern));
    Txtexo->setText(text::format(h.number("fac_exo"), kAmountPattern));
    Option2[h.text("fac_fco") == QLatin1String("O") ? 0 : 1]->setChecked(true);
    lblrgt->setText(shown_.paymentMode.isEmpty() ? txtrglt->text() : shown_.paymentMode);
    lbllibrgt->setText(partners::paymentModeLabel(db(), lblrgt->text()).value_or(QString()));
    Mskedat->setValue(dateOrMask(h.text("fac_ech")));
    if (!wasEditing) tot_ht_ = h.number("fac_ht");

    // The kind by the lines: a negative line makes a credit note (its return depot with it).
    const QString lines = tablesOf(mode_).lines;
    if (lastLineNumber(db(), lines, key_) > 0) {
        docKind_ = documentKind(db(), mode_, key_);
        ctx_.state.type_doc = typeDocOf(docKind_);
    } else if (!wasEditing) {
        const std::optional<DocKind> k = kindFromTypeDoc(ctx_.state.type_doc);
        docKind_ = k && sameTables(*k, mode_) ? *k : mode_;
    }
    if (isCredit(docKind_)) {
        const QVariant depot = db().scalar(
            QStringLiteral("SELECT fac_dep FROM %1 WHERE fac_aa = ? AND fac_no = ? AND fac_lg <> "
                           "'000' AND fac_qte < 0 ORDER BY fac_lg, rowid LIMIT 1")
                .arg(db::Database::quoted(lines)),
            {key_.year, key_.number});
        if (depot.isValid()) {
            txtavodep->setText(depot.toString());
            lblavodep->setText(partners::paramLabel(db(), "D", depot.toString()).value_or(QString()));
        }
    }
    Frame5->setVisible(wasEditing && isCredit(docKind_));
    setDocumentLabel();
    if (deliveryAddresses())
        if (const auto address = readDeliveryAddress(deliveryAddressPath(ctx_.state), key_.number))
            for (int i = 0; i < 5; ++i) txtbl[i]->setText(address->value(i));

    showLines(sql(), lines, key_.year, key_.number);
    linesGrid_->show();
    Frmopt->setVisible(!wasEditing);
    Cmdvisupied->show();
}

void T_gestion::cherche_document() {
    if (cursor_->findLast(QStringLiteral("fac_no = ?"), {txtno->text()})) {
        affiche_document();
        return;
    }
    ctx_.messages.inform(kUnknownNumber);
    cmdLast_Click();
}

// After a document is deleted: the first with a higher number, else the last.
void T_gestion::showAfter(const QString& number) {
    cursor_->requery();
    if (cursor_->empty()) {
        vide_document();
        hideGrids();
        key_ = {};
        for (QPushButton* b : {cmdFirst, CmdPrecede, CmdSuivant, cmdLast, CmdModifier, cmdedt})
            b->setEnabled(false);
        return;
    }
    if (!cursor_->findFirst(QStringLiteral("fac_no > ?"), {number})) cursor_->moveLast();
    affiche_document();
}

// -2 first, -1 previous, 1 next, 2 last. Closed while a document is edited.
void T_gestion::move(int step) {
    if (cursor_->empty() || editing()) return;
    switch (step) {
        case -2:
            cursor_->moveFirst();
            break;
        case -1:
            if (cursor_->position() > 0) cursor_->movePrevious();
            if (cursor_->bof()) cursor_->moveFirst();
            break;
        case 1:
            if (cursor_->position() < cursor_->count() - 1) cursor_->moveNext();
            if (cursor_->eof()) cursor_->moveLast();
            break;
        default:
            cursor_->moveLast();
            break;
    }
    searching_ = false;
    affiche_document();
}

void T_gestion::cmdLast_Click() {
    if (cursor_->empty()) return;
    cursor_->moveLast();
    affiche_document();
}

void T_gestion::Cmdrec_Click() {
    if (editing()) return;
    hideLinesGrid();
    vide_document();
    searching_ = true;
    setFocusTo(txtno);
}

bool T_gestion::txtno_LostFocus() {
    if (editing() || !searching_) return true;
    if (txtno->text().trimmed().isEmpty()) {
        forwardFocus(txtclt);
        return true;
    }
    txtno->setText(text::padCode(txtno->text().trimmed(), 6));
    searching_ = false;
    cherche_document();
    return true;
}

void T_gestion::CmdAjout_Click() {
    hideGrids();
    Frame1->show();
    for (QWidget* w : std::initializer_list<QWidget*>{Frame2, Frame4, Frame5, Frmopt, frmmaj,
                                                      frmlig, Frmbl})
        w->hide();
    Frment->show();
    vide_document();
    key_ = {};
    tot_ht_ = 0;
    searching_ = false;
    docKind_ = mode_;
    ctx_.state.type_doc = typeDocOf(mode_);
    txtavodep->clear();
    lblavodep->clear();
    setFlags(true, false);
    setDocumentLabel();
    ui::restoreNormalCursor();
    setFocusTo(Mskdatf);
}

void T_gestion::CmdModifier_Click() {
    if (key_.number.isEmpty() || editing()) return;
    const std::optional<db::Record> h = headerRow(db(), mode_, key_);
    if (!h) {
        ctx_.messages.inform(msg::kUnknownDocument);
        return;
    }
    if (h->text("fac_cpt") == kTransferredMark) {
        ctx_.messages.inform(msg::kTransferred);
        return;
    }
    setFlags(false, true);
    Frmopt->hide();  // no other document while this one is edited
    Frment->show();
    Frame5->setVisible(isCredit(docKind_));
    ctx_.messages.inform(kModificationsAllowed);
    setFocusTo(txtchr);
}

// ---- Header ----

bool T_gestion::Mskdatf_LostFocus() {
    // A date or nothing: the save refuses an empty one.
    if (!creating()) return true;
    return Mskdatf->isEmptyDate() || Mskdatf->isDate();
}

bool T_gestion::txtclt_LostFocus() {
    if (modifying() || txtclt->text().trimmed().isEmpty()) return true;
    txtclt->setText(text::padCode(txtclt->text().trimmed(), 6));
    if (creating()) {
        if (!remplit_client()) return false;
        forwardFocus(txtrefc);
        return true;
    }
    if (searching_) documents_client();
    return true;
}

bool T_gestion::Txtnom_LostFocus() {
    if (!creating() && !searching_) return true;
    if (!txtclt->text().isEmpty() && txtclt->text() != QLatin1String("000000")) return true;
    const QString name = Txtnom->text().trimmed();
    DBGrid3->setQuery(sql(),
                      QStringLiteral("SELECT rowid, clt_cod, clt_nom, clt_l5 FROM strclient WHERE ") +
                          db::beginsWithClause("clt_nom") + QStringLiteral(" ORDER BY clt_nom"),
                      db::beginsWithBounds(name));
    Frame1->hide();
    Frment->hide();
    DBGrid3->show();
    return true;
}

// A list in place of the header (and of its buttons) until a row is chosen.
void T_gestion::showHeaderPicker(ui::BoundGrid* grid, const QString& sql,
                                 const QVariantList& params) {
    Frame1->hide();
    hideGrids();
    Frment->hide();
    grid->setQuery(this->sql(), sql, params);
    grid->show();
}

void T_gestion::cmdclt_Click() {
    if (!creating()) return;
    showHeaderPicker(DBGrid3,
                     "SELECT rowid, clt_cod, clt_nom, clt_l5 FROM strclient ORDER BY rowid");
}

void T_gestion::DBGrid3_DblClick(int row) {
    txtclt->setText(DBGrid3->queryModel()->record(row).text("clt_cod"));
    DBGrid3->hide();
    Frame1->show();
    if (!creating()) {
        if (searching_) documents_client();
        return;
    }
    Frment->show();
    const bool found = remplit_client();
    setFocusTo(found ? static_cast<QWidget*>(txtrefc) : txtclt);
}

// The client's name, address and terms into a new document; false for an unknown code.
bool T_gestion::remplit_client() {
    const std::optional<ClientTerms> c = findClient(db(), txtclt->text());
    if (!c) {
        txtclt->clear();
        ctx_.messages.inform(msg::kNoSuchCode);
        return false;
    }
    Txtnom->setText(c->name);
    for (int i = 0; i < 5; ++i) Txtl[i]->setText(c->address.value(i));
    Txtrep->setText(c->rep);
    txtexp->setText(c->vatRegime);
    txtrglt->setText(c->paymentMode);
    txtremc->setText(c->discountClass);
    clientDepot_ = c->depot;
    txtdep->setText(c->depot);
    Lbldep->setText(partners::paramLabel(db(), "D", c->depot).value_or(QString()));
    return true;
}

void T_gestion::documents_client() {
    DBGrid1->setQuery(sql(),
                      QStringLiteral("SELECT rowid, fac_no, fac_datf, fac_nom, fac_pat, fac_ht FROM "
                                     "%1 WHERE fac_clt = ? AND fac_lg = 'ENT' ORDER BY fac_aa, fac_no")
                          .arg(db::Database::quoted(tablesOf(mode_).header)),
                      {txtclt->text()});
    if (DBGrid1->queryModel()->totalCount() == 0) {
        ctx_.messages.inform(kNoDocumentForClient);
        searching_ = false;
        cmdLast_Click();
        return;
    }
    hideGrids();
    for (QWidget* w : std::initializer_list<QWidget*>{Frame1, Frame2, Frmopt, frmmaj, Frment, frmlig})
        w->hide();
    DBGrid1->show();
}

void T_gestion::DBGrid1_DblClick(int row) {
    txtno->setText(DBGrid1->queryModel()->record(row).text("fac_no"));
    searching_ = false;
    cherche_document();
}

bool T_gestion::paramLeft(QLineEdit* box, QLabel* label, const QString& letter, QWidget* next) {
    if (!editing() || box->text().isEmpty()) return true;
    box->setText(box->text().toUpper());
    const std::optional<QString> found = partners::paramLabel(db(), letter, box->text());
    if (!found) {
        ctx_.messages.inform(msg::kNoSuchCode);
        return false;
    }
    label->setText(*found);
    forwardFocus(next);
    return true;
}

void T_gestion::paramPicker(const QString& letter, const QString& title) {
    paramLetter_ = letter;
    DBGrid6->setTitle(title);
    // Surgeons by name, the other lists in table order.
    showHeaderPicker(DBGrid6,
                     letter == QLatin1String("H")
                         ? QStringLiteral("SELECT rowid, num_par, lib_par FROM strparam WHERE "
                                          "cod_par = ? ORDER BY lib_par COLLATE FRENCH, rowid")
                         : QStringLiteral("SELECT rowid, num_par, lib_par FROM strparam WHERE "
                                          "cod_par = ? ORDER BY rowid"),
                     {letter});
}

void T_gestion::backToHeader() {
    hideGrids();
    Frame1->show();
    Frment->setVisible(editing() && !frmlig->isVisible());
    if (!key_.number.isEmpty()) linesGrid_->show();
}

void T_gestion::DBGrid6_DblClick(int row) {
    const db::Record r = DBGrid6->queryModel()->record(row);
    QLineEdit* box = paramLetter_ == QLatin1String("H")   ? txtchr
                     : paramLetter_ == QLatin1String("E") ? txttrs
                                                          : txtavodep;
    QLabel* label = paramLetter_ == QLatin1String("H")   ? Lblchr
                    : paramLetter_ == QLatin1String("E") ? Lbltrs
                                                         : lblavodep;
    box->setText(r.text("num_par"));
    label->setText(r.text("lib_par"));
    backToHeader();
    QWidget* next = box == txtchr ? static_cast<QWidget*>(Cmdtrs) : cmdavook;
    if (box == txttrs) next = txtbtr;
    setFocusTo(next);
}

bool T_gestion::Txtmon_LostFocus() {
    if (!creating()) return true;
    // An unknown code is refused by the save ("Monnaie inconnue").
    const std::optional<double> rate = euroRate(db(), Txtmon->text());
    lblmon->clear();
    Txteur->clear();
    if (!rate) return true;
    lblmon->setText(currencyLabel(db(), Txtmon->text()));
    Txteur->setText(text::format(*rate, QStringLiteral("General Number")));
    return true;
}

void T_gestion::Cmdmon_Click() {
    if (!creating()) return;
    showHeaderPicker(DBGrid7,
                     "SELECT rowid, mon_cle, mon_lib, mon_euro FROM strmonnaie ORDER BY rowid");
}

void T_gestion::DBGrid7_DblClick(int row) {
    const db::Record r = DBGrid7->queryModel()->record(row);
    Txtmon->setText(r.text("mon_cle"));
    Txtmon_LostFocus();
    backToHeader();
    setFocusTo(cmdchr);
}

bool T_gestion::txtavodep_LostFocus() {
    if (!editing()) return true;
    const std::optional<QString> label = partners::paramLabel(db(), "D", txtavodep->text());
    if (!label || txtavodep->text().isEmpty()) {
        ctx_.messages.inform(msg::kUnknownDepot);
        txtavodep->clear();
        setFocusTo(Cmdavodep);
        return true;
    }
    lblavodep->setText(*label);
    return true;
}

bool T_gestion::txtdep_LostFocus() {
    if (txtdep->isReadOnly() || txtdep->text().isEmpty()) return true;
    txtdep->setText(txtdep->text().toUpper());
    const std::optional<QString> label = partners::paramLabel(db(), "D", txtdep->text());
    if (!label) {
        ctx_.messages.inform(msg::kUnknownDepot);
        return false;
    }
    Lbldep->setText(*label);
    return true;
}

void T_gestion::depot_retour_defaut() {
    Frame5->show();
    txtavodep->setText(kMainDepot);
    lblavodep->setText(kMainDepotLabel);
    setFocusTo(Cmdavodep);
}

HeaderValues T_gestion::headerFromBoxes() const {
    if (modifying()) {
        // Only what a modification may change; the rest stays as stored.
        HeaderValues h = shown_;
        h.orderRef = txtrefc->text();
        h.orderDate = orderDateToStore(Mskdatc->value());
        h.patient = txtpat->text();
        h.surgeon = txtchr->text();
        h.carrier = txttrs->text();
        h.voucher = txtbtr->text();
        return h;
    }
    HeaderValues h;
    h.date = Mskdatf->value();
    h.client = txtclt->text();
    h.name = Txtnom->text();
    for (QLineEdit* l : Txtl) h.address << l->text();
    h.rep = Txtrep->text();
    h.paymentMode = txtrglt->text();
    h.vatRegime = txtexp->text();
    h.orderRef = txtrefc->text();
    h.orderDate = orderDateToStore(Mskdatc->value());
    h.patient = txtpat->text();
    h.surgeon = txtchr->text();
    h.carrier = txttrs->text();
    h.voucher = txtbtr->text();
    h.currency = Txtmon->text();
    return h;
}

void T_gestion::cmdvalide_Click() {
    if (!editing()) return;
    const HeaderValues h = headerFromBoxes();
    if (const auto refusal = checkHeaderEntry(db(), h)) {
        ctx_.messages.inform(refusal->message);
        setFocusTo(findChild<QWidget*>(refusal->focus));
        return;
    }
    ui::BusyCursor busy;
    if (creating()) {
        const Created c = createDocument(*store_, mode_, h);
        if (!c.ok()) {
            ui::restoreNormalCursor();
            ctx_.messages.inform(c.refusal);
            return;
        }
        key_ = c.key;
    } else {
        const Outcome done = updateHeader(*store_, mode_, key_, h);
        if (!done.ok()) {
            ui::restoreNormalCursor();
            ctx_.messages.inform(done.refusal);
            return;
        }
    }
    if (deliveryAddresses()) {
        QStringList address;
        for (QLineEdit* l : txtbl) address << l->text();
        saveDeliveryAddress(deliveryAddressPath(ctx_.state), key_.number, address);
    }
    sourceDepot_ = txtdep->text();
    ui::restoreNormalCursor();
    cursor_->requery();
    for (QPushButton* b : {cmdFirst, CmdPrecede, CmdSuivant, cmdLast, CmdModifier, cmdedt})
        b->setEnabled(true);
    txtno->setText(key_.number);
    cursor_->findLast(QStringLiteral("fac_aa = ? AND fac_no = ?"), {key_.year, key_.number});
    affiche_document();
    hideGrids();
    linesGrid_->show();
    for (QWidget* w : std::initializer_list<QWidget*>{Frame2, Frmopt, Frment}) w->hide();
    cmdclt->hide();
    captionClient_->show();
    frmlig->show();
    if (isCredit(docKind_) && txtavodep->text().isEmpty()) {
        depot_retour_defaut();
        return;
    }
    Frame5->setVisible(isCredit(docKind_));
    setFocusTo(Cmdajoutlig);
}

void T_gestion::cmdannule_Click() {
    vide_document();
    hideGrids();
    Frame1->show();
    for (QWidget* w : std::initializer_list<QWidget*>{Frame2, Frame4, Frame5, frmmaj, Frment})
        w->hide();
    Frmopt->show();
    const bool wasModifying = modifying();
    setFlags(false, false);
    // A modification given up shows its document again; a creation, the last one.
    if (wasModifying && !key_.number.isEmpty() &&
        cursor_->findLast(QStringLiteral("fac_aa = ? AND fac_no = ?"), {key_.year, key_.number}))
        affiche_document();
    else
        cmdLast_Click();
    setFocusTo(CmdAjout);
}

// ---- Lines ----

void T_gestion::startLine(bool insertion) {
    Frmopt->hide();
    frmlig->hide();
    Frame2->clear();
    Frame2->txtimmfin->hide();
    for (QLineEdit* b : {txtqte, txtpx, txtremx, txtpv}) b->clear();
    Frame3->hide();
    acceptedUnit_.reset();
    price_.reset();
    lineKind_ = LineKind::None;
    modeTranche_ = QStringLiteral("N");
    insertAt_ = 0;
    showEntryView();
    Frame2->txtmemo->hide();
    if (insertion) {
        Frame2->openInserted(insertProposal(currentLineCode().toInt()));
        setFocusTo(Frame2->txtlg);
        return;
    }
    const LineLayout layout = lineLayout(db(), tablesOf(mode_).lines, key_);
    Frame2->openAdded(layout.lastOwn == 0 ? 1 : layout.lastOwn + kSingleStep);
    setFocusTo(Frame2->txtref);
}

bool T_gestion::txtlg_LostFocus() {
    QLineEdit* txtlg = Frame2->txtlg;
    if (txtlg->isHidden() || txtlg->text().trimmed().isEmpty()) return true;
    bool ok = false;
    const int n = txtlg->text().trimmed().toInt(&ok);
    if (!ok || n < 1 || n > kMaxLine) {
        ctx_.messages.inform(kBadLineNumber);
        return false;
    }
    if (lineNumberUsed(db(), tablesOf(mode_).lines, key_, n)) {
        ctx_.messages.inform(msg::kLineExists);
        return false;
    }
    insertAt_ = n;
    txtlg->hide();
    Frame2->lbllg->setText(lineCode(n));
    Frame2->lbllg->show();
    forwardFocus(Frame2->txtref);
    return true;
}

bool T_gestion::txtref_LostFocus() {
    QLineEdit* txtref = Frame2->txtref;
    if (txtref->text().isEmpty()) return true;
    txtref->setText(txtref->text().toUpper().trimmed());
    if (price_ && price_->ref == txtref->text() && lineKind_ != LineKind::None) return true;
    lineKind_ = LineKind::None;
    acceptedUnit_.reset();
    if (txtref->text() == kFreeTextRef) {
        lineKind_ = LineKind::FreeText;
        Frame2->txtaig->setText(QStringLiteral("N"));
        forwardFocus(Frame2->txtli1);
        return true;
    }
    const QVector<db::Record> found = db().select(
        QStringLiteral("SELECT art_ref FROM strarticle WHERE ") + db::beginsWithClause("art_ref") +
            QStringLiteral(" ORDER BY art_ref LIMIT 2"),
        db::beginsWithBounds(txtref->text()));
    if (found.isEmpty()) {
        ctx_.messages.inform(msg::kUnknownArticle);
        return false;
    }
    if (found.size() > 1 && found.first().text("art_ref") != txtref->text()) {
        DBGrid5->showPrefix(sql(), txtref->text());
        showPickerView(DBGrid5);
        return true;
    }
    articleChosen(found.first().text("art_ref"));
    return true;
}

void T_gestion::articleChosen(const QString& ref) {
    Frame2->txtref->setText(ref);
    if (!priceFor(ref)) {
        ctx_.messages.inform(msg::kUnknownArticle);
        return;
    }
    Frame2->txtaig->setText(price_->aig);
    if (price_->aig == QLatin1String("O")) {
        lineKind_ = LineKind::Unit;
        liste_immat(true);
        return;
    }
    showEntryView();
    Frame2->txtli1->setText(price_->li1);
    Frame2->txtmemo->setPlainText(price_->memo);
    Frame2->txtmemo->show();
    if (price_->aig == QLatin1String("T")) {
        lineKind_ = LineKind::TextArticle;
        setFocusTo(Frame2->txtmemo);
        return;
    }
    lineKind_ = LineKind::Article;
    showPrice(1, true);
    setFocusTo(txtqte);
}

void T_gestion::Cmdref_Click() {
    DBGrid5->showGenres(sql(), {QStringLiteral("O"), QStringLiteral("K"), QStringLiteral("N"),
                                QStringLiteral("T")});
    showPickerView(DBGrid5);
}

void T_gestion::DBGrid5_DblClick(int row) {
    const QString ref = DBGrid5->queryModel()->record(row).text("art_ref");
    DBGrid5->hide();
    showEntryView();
    lineKind_ = LineKind::None;
    acceptedUnit_.reset();
    Frame2->txtimm->clear();
    articleChosen(ref);
}

QStringList T_gestion::depots() const {
    return allowedDepots(docKind_, ctx_.state.opt_btl, clientDepot_, txtdep->text());
}

// Units a sale takes (in stock in an allowed depot) or a credit note takes back (sold to the
// document's client).
shell::UnitFilter T_gestion::unitsOffered() const {
    shell::UnitFilter f;
    if (isCredit(docKind_)) {
        f.state = QStringLiteral("O");
        f.client = txtclt->text();
    } else {
        f.state = QStringLiteral("N");
        f.depots = depots();
        if (f.depots.isEmpty()) f.depots = {kMainDepot};
    }
    return f;
}

PricingContext T_gestion::pricingContext() const {
    PricingContext p;
    p.client = txtclt->text();
    p.clientClass = txtremc->text();
    p.vatRegime = txtexp->text();
    p.dateKey = text::toSortKey(Mskdatf->value());
    p.thirdLabel = shell::isUserFolderKR(ctx_.state);
    return p;
}

bool T_gestion::priceFor(const QString& ref) {
    price_ = priceArticle(db(), ref, pricingContext());
    return price_.has_value();
}

void T_gestion::showPrice(double qte, bool quantityTyped) {
    Frame3->show();
    txtqte->setText(text::format(qte, QStringLiteral("General Number")));
    txtqte->setReadOnly(!quantityTyped);
    txtpx->setText(text::format(price_->px, kAmountPattern));
    txtremx->setText(text::format(price_->remx, kRatePattern));
    refreshNetPrice();
}

void T_gestion::refreshNetPrice() {
    txtpv->setText(text::format(netPrice(readNumber(txtpx->text()), readNumber(txtremx->text())),
                                kAmountPattern));
}

// The price as the user left it in the boxes.
LinePrice T_gestion::priceFromBoxes() const {
    LinePrice p = *price_;
    p.px = readNumber(txtpx->text());
    p.remx = readNumber(txtremx->text());
    p.li1 = Frame2->txtli1->text();
    return p;
}

void T_gestion::liste_immat(bool ofReference) {
    shell::UnitFilter f = unitsOffered();
    if (ofReference) f.ref = Frame2->txtref->text();
    f.order = shell::keepsSupplierSerials(ctx_.state.cod_inst)
                  ? shell::UnitFilter::Order::SupplierSerial
                  : shell::UnitFilter::Order::Immatriculation;
    modeTranche_ = QStringLiteral("N");
    unitPicker_->showUnits(sql(), f);
    if (!unitPicker_->hasUnits()) {
        ctx_.messages.inform(kNoUnit);
        showEntryView();
        setFocusTo(Frame2->txtimm);
        return;
    }
    showPickerView(unitPicker_);
}

void T_gestion::cmdtranche_Click() {
    if (Frame2->txtimm->text().isEmpty() || !acceptedUnit_) {
        ctx_.messages.inform(msg::kFirstUnitFirst);
        showEntryView();
        setFocusTo(Frame2->txtimm);
        return;
    }
    shell::UnitFilter f = unitsOffered();
    f.ref = Frame2->txtref->text();
    f.after = Frame2->txtimm->text();
    f.order = shell::UnitFilter::Order::Immatriculation;
    unitPicker_->showUnits(sql(), f);
    if (!unitPicker_->hasUnits()) {
        ctx_.messages.inform(msg::kNoOtherUnit);
        showEntryView();
        return;
    }
    modeTranche_ = QStringLiteral("O");
    showPickerView(unitPicker_);
}

void T_gestion::unitPicked(int row) {
    const QString imm = unitPicker_->immatriculationAt(row);
    unitPicker_->hide();
    showEntryView();
    if (modeTranche_ == QLatin1String("O")) {
        const int count = rangeUnits(db(), docKind_, Frame2->txtimm->text(), imm,
                                     Frame2->txtref->text(), depots(), txtclt->text())
                              .size();
        if (count == 0) ctx_.messages.inform(msg::kNoUnitSelected);
        if (count == 0 || !ctx_.messages.ask(msg::confirmRangeText(count))) {
            Frame2->txtimmfin->clear();
            setFocusTo(Frame2->txtimm);
            return;
        }
        Frame2->txtimmfin->setText(imm);
        Frame2->txtimmfin->show();
        setFocusTo(cmdValidlig);
        return;
    }
    Frame2->txtimm->setText(imm);
    if (controle_immat()) setFocusTo(cmdValidlig);
}

// The unit typed or picked: accepted (shown and held apart as the line's unit) or refused.
bool T_gestion::controle_immat() {
    acceptedUnit_.reset();
    Frame2->txtimmfin->clear();
    Frame2->txtimmfin->hide();
    const UnitCheck check = checkUnit(db(), docKind_, unitKeyOf(Frame2->txtimm->text()), depots(),
                                      txtclt->text());
    QString refusal = check.refusal;
    const QString typedRef = Frame2->txtref->text();
    if (check.unit && lineKind_ == LineKind::Unit && !typedRef.isEmpty() &&
        check.unit->text("ref_art") != typedRef)
        refusal = msg::kUnitOtherArticle + check.unit->text("ref_art");
    if (!refusal.isEmpty()) {
        ctx_.messages.inform(refusal);
        Frame2->txtimm->clear();
        setFocusTo(Frame2->txtimm);
        return false;
    }
    const QString ref = check.unit->text("ref_art");
    if (!price_ || price_->ref != ref) {
        if (!priceFor(ref)) {
            ctx_.messages.inform(msg::kUnknownArticle);
            return false;
        }
    }
    lineKind_ = LineKind::Unit;
    Frame2->txtaig->setText(QStringLiteral("O"));
    Frame2->showUnit(unitLineView(*check.unit));
    Frame2->txtmemo->hide();
    showPrice(isCredit(docKind_) ? -1 : 1, false);
    acceptedUnit_ = UnitKey{check.unit->text("pro_ann"), check.unit->text("imm_art")};
    return true;
}

bool T_gestion::txtimm_LostFocus() {
    QLineEdit* txtimm = Frame2->txtimm;
    if (txtimm->text().trimmed().isEmpty()) return true;
    txtimm->setText(text::padCode(txtimm->text().trimmed(), 8));
    if (acceptedUnit_ && acceptedUnit_->immArt == txtimm->text()) return true;
    controle_immat();
    return true;
}

bool T_gestion::txtqte_LostFocus() {
    if (txtqte->isReadOnly()) return true;
    txtqte->setText(text::format(readNumber(txtqte->text()), QStringLiteral("General Number")));
    return true;
}

void T_gestion::cmdValidlig_Click() {
    shell::LineEntryFrame& f = *Frame2;
    if (f.numberBoxShown() && insertAt_ == 0) {
        ctx_.messages.inform(msg::kLineNumberRequired);
        setFocusTo(f.txtlg);
        return;
    }
    if (f.txtref->text().isEmpty()) {
        ctx_.messages.inform(msg::kReferenceRequired);
        setFocusTo(f.txtref);
        return;
    }
    const bool third = shell::isUserFolderKR(ctx_.state);
    QString refusal;
    QStringList skipped;
    bool full = false;
    double ht = 0;
    {
        ui::BusyCursor busy;
        if (lineKind_ == LineKind::FreeText) {
            const LinesWritten w = writeFreeText(*store_, docKind_, key_, f.txtli1->text(), insertAt_);
            refusal = w.refusal;
        } else if (lineKind_ == LineKind::TextArticle) {
            const LinesWritten w = writeTextArticle(*store_, docKind_, key_, f.txtref->text(),
                                                    f.txtmemo->toPlainText(), insertAt_);
            refusal = w.refusal;
        } else if (lineKind_ == LineKind::Unit) {
            TrackedLines lines;
            lines.depots = depots();
            lines.returnDepot = txtavodep->text();
            lines.insertAt = insertAt_;
            lines.thirdLabel = third;
            QVector<UnitKey> units;
            if (!f.txtimmfin->text().isEmpty()) {
                lines.range = true;
                units = rangeUnits(db(), docKind_, f.txtimm->text(), f.txtimmfin->text(),
                                   f.txtref->text(), lines.depots, txtclt->text());
            } else if (acceptedUnit_ && acceptedUnit_->immArt == f.txtimm->text()) {
                units = {*acceptedUnit_};
            }
            if (units.isEmpty()) {
                ui::restoreNormalCursor();
                ctx_.messages.inform(msg::kTrackedArticle);
                setFocusTo(f.txtimm);
                return;
            }
            lines.price = priceFromBoxes();
            // A unit's own label stands on its line.
            lines.price.li1 = price_->li1;
            const TrackedWritten w = writeTrackedLines(*store_, docKind_, key_, units, lines);
            refusal = w.refusal;
            skipped = w.skipped;
            full = w.full;
            ht = w.ht;
        } else if (lineKind_ == LineKind::Article) {
            LineRequest line;
            line.price = priceFromBoxes();
            line.qte = readNumber(txtqte->text());
            line.depot = isCredit(docKind_) ? txtavodep->text()
                         : typedDepot()      ? txtdep->text()
                                             : kMainDepot;
            line.memo = f.txtmemo->toPlainText();
            line.insertAt = insertAt_;
            line.thirdLabel = third;
            if (!isCredit(docKind_))
                if (const auto stock = stockShortage(db(), line.price.ref, line.qte)) {
                    ui::restoreNormalCursor();
                    ctx_.messages.inform(msg::kStockShort +
                                         text::format(*stock, QStringLiteral("General Number")));
                }
            const LinesWritten w = writeArticleLine(*store_, docKind_, key_, line);
            refusal = w.refusal;
            ht = w.ht;
        } else {
            refusal = msg::kUnknownArticle;
        }
    }
    ui::restoreNormalCursor();
    if (!refusal.isEmpty() && refusal != msg::kDocumentFull) {
        // The entry stays open for correction.
        ctx_.messages.inform(refusal);
        setFocusTo(lineKind_ == LineKind::Unit ? f.txtimm : f.txtref);
        return;
    }
    if (!skipped.isEmpty()) ctx_.messages.inform(skipped.join(QStringLiteral("\r\n")));
    if (!refusal.isEmpty() || full) ctx_.messages.inform(msg::kDocumentFull);
    tot_ht_ = text::roundCents(tot_ht_ + ht);
    cursor_->refresh();
    affiche_document();
    endLineEntry();
}

void T_gestion::cmdAnnlig_Click() {
    hideGrids();
    Frame1->show();
    linesGrid_->show();
    endLineEntry();
}

// Back to the lines options, the focus on "&Ajouter".
void T_gestion::endLineEntry() {
    showLineOptions();
    Frmopt->hide();
    setFocusTo(Cmdajoutlig);
}

void T_gestion::Cmdsuplig_Click() {
    const int row = linesGrid_->currentRecordRow();
    if (row < 0) return;
    if (!ctx_.messages.ask(msg::kConfirmDeleteLine)) return;
    const QString line = linesGrid_->queryModel()->record(row).text("fac_lg");
    LineDeleted done;
    {
        ui::BusyCursor busy;
        done = deleteDocumentLine(*store_, docKind_, key_, line);
    }
    ui::restoreNormalCursor();
    if (!done.ok()) ctx_.messages.inform(done.refusal);
    tot_ht_ = text::roundCents(tot_ht_ - done.ht);
    cursor_->refresh();
    affiche_document();
    endLineEntry();
}

void T_gestion::Cmdquitlig_Click() {
    hideGrids();
    Frame1->show();
    for (QWidget* w : std::initializer_list<QWidget*>{Frame2, Frmopt, frmmaj, Frment, frmlig})
        w->hide();
    linesGrid_->show();
    // The client's notes come first: an invoice may be made of them alone.
    if (offerNotes()) return;
    if (dropEmptyNewDocument()) return;
    openFooter();
}

// A new document still without any line once its notes were offered is deleted; true when it
// was.
bool T_gestion::dropEmptyNewDocument() {
    if (!creating() || lastLineNumber(db(), tablesOf(mode_).lines, key_) > 0) return false;
    ctx_.messages.inform(kNoLines);
    const QString number = key_.number;
    {
        ui::BusyCursor busy;
        const Outcome done = deleteEmptyDocument(*store_, mode_, key_);
        if (!done.ok()) ctx_.messages.inform(done.refusal);
    }
    ui::restoreNormalCursor();
    setFlags(false, false);
    Frame5->hide();
    Frmopt->show();
    showAfter(number);
    return true;
}

// ---- Delivery notes to invoice ----

// On an invoice or a consignment slip: the client's delivery notes not yet invoiced; false when
// there is none.
bool T_gestion::offerNotes() {
    if (docKind_ != DocKind::Invoice && docKind_ != DocKind::Consignment) return false;
    if (openDeliveryNotes(db(), txtclt->text()).isEmpty()) return false;
    DBGrid9->setQuery(sql(),
                      openNotesSelect(QStringLiteral(
                          "h.rowid, h.fac_no, h.fac_datf, h.fac_pat, h.fac_refc, h.fac_ht, "
                          "h.fac_aa")),
                      {txtclt->text()});
    hideGrids();
    Frame1->hide();
    DBGrid9->show();
    Frmbl->show();
    setFocusTo(Cmdintbl);
    return true;
}

void T_gestion::integrateNote(int row) {
    if (!DBGrid9->queryModel() || row < 0 || row >= DBGrid9->queryModel()->rowCount()) return;
    const db::Record r = DBGrid9->queryModel()->record(row);
    const DocumentKey note{r.text("fac_aa"), r.text("fac_no")};
    NoteIntegrated done;
    {
        ui::BusyCursor busy;
        done = integrateDeliveryNote(*store_, docKind_, key_, note);
    }
    ui::restoreNormalCursor();
    if (!done.ok()) {
        ctx_.messages.inform(done.refusal);
        return;
    }
    DBGrid9->requery();
    if (DBGrid9->queryModel()->rowCount() == 0) Cmdfinbl_Click();
}

void T_gestion::Cmdfinbl_Click() {
    Frmbl->hide();
    DBGrid9->hide();
    Frame1->show();
    if (dropEmptyNewDocument()) return;
    cursor_->refresh();
    affiche_document();
    Frmopt->hide();
    openFooter();
}

// ---- Footer ----

void T_gestion::openFooter() {
    tot_ht_ = linesTotalHt(db(), mode_, key_);
    Label31->setText(QStringLiteral("Total HT : ") + text::format(tot_ht_, kAmountPattern));
    Frame4->show();
    Cmdvalpied->show();
    DBGrid8->hide();
    if (lblrgt->text().isEmpty()) lblrgt->setText(txtrglt->text());
    calcul_echeance();
    setFocusTo(Cmdrgt);
}

void T_gestion::calcul_echeance() {
    const DueDate due = dueDateFor(db(), lblrgt->text(), Mskdatf->value());
    if (!due.refusal.isEmpty()) {
        ctx_.messages.inform(due.refusal);
        setFocusTo(Cmdrgt);
        return;
    }
    lbllibrgt->setText(due.label);
    Mskedat->setValue(due.date);
}

void T_gestion::Cmdrgt_Click() {
    showHeaderPicker(DBGrid8,
                     "SELECT rowid, cde_rglt, lib_rglt, A, B, C FROM strparrgt ORDER BY rowid");
}

void T_gestion::DBGrid8_DblClick(int row) {
    const db::Record r = DBGrid8->queryModel()->record(row);
    lblrgt->setText(r.text("cde_rglt"));
    lbllibrgt->setText(r.text("lib_rglt"));
    DBGrid8->hide();
    Frame1->show();
    linesGrid_->show();
    calcul_echeance();
}

bool T_gestion::footerNumberLeft(QLineEdit* box, const QString& pattern) {
    const double n = readNumber(box->text());
    box->setText(text::format(n, pattern));
    if (box == Txtport && n != 0) Option2[1]->setChecked(true);
    return true;
}

void T_gestion::Cmdvalpied_Click() {
    if (!Cmdvalpied->isVisible()) return;
    Footer f;
    f.rglt = lblrgt->text();
    f.ech = Mskedat->isEmptyDate() ? QString(QLatin1String("")) : Mskedat->value();
    f.esc = readNumber(txtesc->text());
    f.rem = readNumber(txtrem->text());
    f.acpt = readNumber(txtacpt->text());
    f.port = readNumber(Txtport->text());
    f.exo = readNumber(Txtexo->text());
    f.fco = Option2[0]->isChecked() ? QStringLiteral("O") : QStringLiteral("N");
    settleCarriage(f);
    Outcome done;
    {
        ui::BusyCursor busy;
        done = saveFooter(*store_, mode_, key_, f);
    }
    ui::restoreNormalCursor();
    if (!done.ok()) {
        ctx_.messages.inform(done.refusal);
        return;
    }
    Cmdvalpied->hide();
    setFlags(false, false);
    Frame5->hide();
    cursor_->refresh();
    affiche_document();
    Frmopt->show();
    setFocusTo(cmdedt);
}

void T_gestion::Cmdvisupied_Click() {
    if (Frame4->isVisible()) {
        if (!Cmdvalpied->isVisible()) Frame4->hide();
        return;
    }
    Label31->setText(QStringLiteral("Total HT : ") + text::format(tot_ht_, kAmountPattern));
    Cmdvalpied->hide();
    Frame4->show();
}

// ---- Printing ----

void T_gestion::cmdedt_Click() {
    if (key_.number.isEmpty() || editing()) return;
    const QString window = entryPrintWindow(
        ctx_.state.cod_inst, [this] { return ctx_.messages.ask(shell::kAskBarcode); });
    if (window.isEmpty()) return;
    if (!ctx_.windows.isRegistered(window)) {
        ctx_.messages.inform(msg::kPrintUnavailable.arg(window));
        return;
    }
    // This very document, from vente.mdb: numbers repeat from one year to the next.
    shell::printEnteredDocument(ctx_, window, key_.year, key_.number,
                                shell::PrintOrigin::salesDocuments());
    cursor_->refresh();
    affiche_document();
}

}  // namespace borvex::sales
