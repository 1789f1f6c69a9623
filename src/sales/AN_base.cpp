#include "sales/AN_base.h"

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
#include "sales/set_list_print.h"
#include "shell/window_look.h"

namespace borvex::sales {

namespace {

const QString kName = QStringLiteral("AN_base");
const QString kPrintWindow = QStringLiteral("T_btredt");
const QString kAfterEntry = QStringLiteral("EDT");
constexpr int kTwipsPerPixel = 15;
constexpr int kComponentsHeightWithStock = 4095 / kTwipsPerPixel;

QPushButton* pictureButton(const QString& name, QStyle::StandardPixmap picture,
                           const QString& tip, QWidget* parent) {
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    b->setIcon(parent->style()->standardIcon(picture));
    b->setIconSize(QSize(28, 28));
    b->setToolTip(tip);
    b->setAutoDefault(false);
    return b;
}

QPushButton* button(const QString& name, const QString& caption, QWidget* parent) {
    QPushButton* b = shell::namedButton(name, caption, parent);
    b->setAutoDefault(false);
    return b;
}

QComboBox* listBox(const QString& name, QWidget* parent) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);  // a typed text is taken as well as an entry
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMinimumContentsLength(28);
    return c;
}

// Shows `text` in a list: its entry when it has one, else as typed.
void showInList(QComboBox* box, const QStringList& entries, const QString& text) {
    box->clear();
    box->addItems(entries);
    const int index = entries.indexOf(text);
    if (index >= 0)
        box->setCurrentIndex(index);
    else
        box->setEditText(text);
}

}  // namespace

AN_base::AN_base(shell::AppContext& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx), focusChecks_(ctx.messages, this) {
    setObjectName(kName);
    setWindowTitle(QStringLiteral("Les Ancillaires"));
    build();
    connectHandlers();
    resize(1250, 780);
    loaded_ = ui::guarded(ctx_.messages, [this] { Form_Load(); });
    ui::restoreNormalCursor();
}

AN_base::~AN_base() {
    // The grids' models read through the connection: they go first.
    for (ui::BoundGrid* g : findChildren<ui::BoundGrid*>()) delete g;
    files_.reset();
}

// ---- Building ----

ui::BoundGrid* AN_base::grid(const QString& name, const QList<ui::GridColumn>& columns,
                             const QString& title, bool sortable) {
    auto* g = new ui::BoundGrid(ctx_.messages, this);
    g->setObjectName(name);
    fields_.insert(g, ui::configureGrid(g, columns, {}, ctx_.messages));
    g->setSortOnHeaderClick(sortable);
    if (!title.isEmpty()) g->setTitle(title);
    // The caption band keeps its height when the grid is held shorter (DBGrid2 beside the stock).
    if (g->titleLabel()) g->titleLabel()->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    g->hide();
    return g;
}

void AN_base::build() {
    Frame3 = new QGroupBox(this);
    Frame3->setObjectName("Frame3");
    cmdopt = pictureButton("cmdopt", QStyle::SP_FileDialogDetailedView,
                           QStringLiteral("Les ancillaires"), Frame3);
    Cmdstk = pictureButton("Cmdstk", QStyle::SP_DirIcon, QStringLiteral("Le stock d'ancillaires"),
                           Frame3);
    Cmdvisu = pictureButton("Cmdvisu", QStyle::SP_FileDialogContentsView,
                            QStringLiteral("Liste des ancillaires"), Frame3);
    Cmdfin = pictureButton("Cmdfin", QStyle::SP_DialogCloseButton, QStringLiteral("Quitter"),
                           Frame3);
    auto* f3 = new QVBoxLayout(Frame3);
    for (QPushButton* b : {cmdopt, Cmdstk, Cmdvisu, Cmdfin}) f3->addWidget(b);
    f3->addStretch();

    DBGrid1 = grid("DBGrid1", {{"anc_code", "Code ", 1500}, {"anc_lib", "Désignation", 4500}},
                   QStringLiteral("Les Ancillaires"), true);
    DBGrid2 = grid("DBGrid2",
                   {{"anc_qte", "Quantité", 900, "General Number"},
                    {"anc_libart", "Désignation", 3500},
                    {"anc_article", "Référence", 1500},
                    {"anc_lg", "anc_lg", 600}},
                   QStringLiteral("Les nomenclatures"), true);
    // Only the quantity is written in place, a whole number above 0.
    ui::QueryModel::Editing quantity;
    quantity.table = kSetMaterialsTable;
    quantity.fields = {QStringLiteral("anc_qte")};
    quantity.validate = [this](const db::Record& row, bool) {
        if (validComponentQuantity(row.value("anc_qte"))) return true;
        ctx_.messages.inform(msg::kComponentQuantity);
        return false;
    };
    DBGrid2->setEditing(quantity);
    DBGrid4 = grid("DBGrid4",
                   {{"anc_code", "Code ", 1400},
                    {"anc_lib", "Désignation", 3500},
                    {"anc_stk", "Stock ", 600, "General Number"},
                    {"anc_depot", "Stock/Dépôt", 900, "General Number"},
                    {"anc_tva", "TVA", 450},
                    {"anc_tar", "H/T", 450},
                    {"anc_ht", "HT", 900, "#####0.00"},
                    {"anc_ttc", "TTC", 900, "#####0.00"},
                    {"anc_pa", "P.Achat", 900, "#####0.00"},
                    {"anc_cpt", " Compte", 1000},
                    {"anc_cpte", "Export", 1000},
                    {"anc_cpta", "Achat", 1000},
                    {"anc_cpts", "Stocks", 1000}},
                   QStringLiteral("Les Ancillaires"), false);

    Frmopt = new QGroupBox(this);
    Frmopt->setObjectName("Frmopt");
    CmdModifier = button("CmdModifier", QStringLiteral("&Modifier"), Frmopt);
    Cmdquitte = button("Cmdquitte", QStringLiteral("&Quitter"), Frmopt);
    auto* fo = new QHBoxLayout(Frmopt);
    fo->addWidget(CmdModifier);
    fo->addWidget(Cmdquitte);
    frmmaj = new QGroupBox(this);
    frmmaj->setObjectName("frmmaj");
    cmdvalide = button("cmdvalide", QStringLiteral("&Valider"), frmmaj);
    cmdannule = button("cmdannule", QStringLiteral("&Annuler"), frmmaj);
    auto* fm = new QHBoxLayout(frmmaj);
    fm->addWidget(cmdvalide);
    fm->addWidget(cmdannule);
    Frame5 = new QGroupBox(this);
    Frame5->setObjectName("Frame5");
    Cmdimp = pictureButton("Cmdimp", QStyle::SP_FileDialogListView, QStringLiteral("Imprimer"),
                           Frame5);
    Cmdquit = pictureButton("Cmdquit", QStyle::SP_ArrowBack, QStringLiteral("Retour"), Frame5);
    Cmdimp->setText(QStringLiteral("Imprimer"));
    Cmdquit->setText(QStringLiteral("Retour"));
    auto* f5 = new QHBoxLayout(Frame5);
    f5->addWidget(Cmdimp);
    f5->addWidget(Cmdquit);

    buildDefinitionPanel();
    buildStockPanel();
    buildDepositFrame();

    auto* left = new QVBoxLayout;
    left->addWidget(DBGrid1, 1);
    left->addWidget(Frame1);
    left->addWidget(frmstk, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(DBGrid2, 1);
    right->addWidget(Frame11, 1);
    right->addWidget(Label11);
    right->addWidget(DBGrid7, 1);
    right->addWidget(Frame4, 1);
    right->addStretch(0);  // what the held-short components grid leaves
    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addLayout(right, 1);
    top->addWidget(Frame3);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Frmopt);
    bottom->addWidget(frmmaj);
    bottom->addWidget(Frame5);
    bottom->addStretch();
    auto* main = new QVBoxLayout(this);
    main->addLayout(top, 1);
    main->addWidget(DBGrid4, 1);  // the list view takes the whole width
    main->addLayout(bottom);
    for (QWidget* w : std::initializer_list<QWidget*>{Frmopt, frmmaj, Frame1, Frame11, Frame5,
                                                      frmstk, Frame4, Label11})
        w->hide();
}

void AN_base::buildDefinitionPanel() {
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName("Frame1");
    txtanc_code = shell::namedBox("txtanc_code", 13, Frame1);
    txtanc_lib = shell::namedBox("txtanc_lib", 50, Frame1);
    txtanc_lib->setMaximumWidth(QWIDGETSIZE_MAX);
    Combo1 = listBox("Combo1", Frame1);
    Combo2 = listBox("Combo2", Frame1);
    Combo3 = listBox("Combo3", Frame1);
    Combo4 = listBox("Combo4", Frame1);
    Combo5 = listBox("Combo5", Frame1);
    Frame2 = new QGroupBox(Frame1);
    Frame2->setObjectName("Frame2");
    Label2 = shell::namedLabel("Label2", QStringLiteral("Cet ancillaire est vendu"), Frame2);
    Option2[0] = new QRadioButton(QStringLiteral("HT"), Frame2);
    Option2[1] = new QRadioButton(QStringLiteral("TTC"), Frame2);
    Option2[0]->setObjectName("Option2_0");
    Option2[1]->setObjectName("Option2_1");
    auto* f2 = new QHBoxLayout(Frame2);
    f2->addWidget(Label2);
    f2->addWidget(Option2[0]);
    f2->addWidget(Option2[1]);
    f2->addStretch();
    txtanc_ht = shell::namedBox("txtanc_ht", 8, Frame1);
    txtanc_ttc = shell::namedBox("txtanc_ttc", 8, Frame1);
    txtanc_pa = shell::namedBox("txtanc_pa", 8, Frame1);
    for (QLineEdit* b : {txtanc_ht, txtanc_ttc, txtanc_pa}) b->setAlignment(Qt::AlignRight);
    Cmdchoix = button("Cmdchoix", QStringLiteral("&Complément nomenclature"), Frame1);
    cmdchoixsup = button("cmdchoixsup", QStringLiteral("&Suppression composant"), Frame1);
    cmdchoixfin = button("cmdchoixfin", QStringLiteral("&Fin nomenclature"), Frame1);

    auto* g = new QGridLayout(Frame1);
    const auto row = [&](int r, const QString& caption, QWidget* w) {
        g->addWidget(new QLabel(caption, Frame1), r, 0);
        g->addWidget(w, r, 1, 1, 3);
    };
    row(0, QStringLiteral("Référence Ancillaire"), txtanc_code);
    g->addWidget(txtanc_lib, 1, 0, 1, 4);
    row(2, QStringLiteral("Tva "), Combo1);
    row(3, QStringLiteral("N° Compte Vente"), Combo2);
    row(4, QStringLiteral("N° Compte Vente Export"), Combo3);
    row(5, QStringLiteral("N° Compte Achat"), Combo4);
    row(6, QStringLiteral("N° Compte Stock"), Combo5);
    g->addWidget(Frame2, 7, 0, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Prix Vente HT"), Frame1), 8, 0);
    g->addWidget(txtanc_ht, 8, 1);
    g->addWidget(new QLabel(QStringLiteral("TTC"), Frame1), 8, 2);
    g->addWidget(txtanc_ttc, 8, 3);
    g->addWidget(new QLabel(QStringLiteral("Valeur Achat"), Frame1), 9, 0);
    g->addWidget(txtanc_pa, 9, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Cmdchoix);
    buttons->addWidget(cmdchoixsup);
    buttons->addWidget(cmdchoixfin);
    buttons->addStretch();
    g->addLayout(buttons, 10, 0, 1, 5);
    g->setColumnStretch(4, 1);
    g->setRowStretch(11, 1);

    Frame11 = new QGroupBox(QStringLiteral("Sélection code article"), this);
    Frame11->setObjectName("Frame11");
    selarticle = shell::namedBox("selarticle", 13, Frame11);
    DBGrid3 = grid("DBGrid3", {{"art_ref", "Référence", 1500}, {"art_li1", "Désignation ", 4000}},
                   QStringLiteral("Les Articles"), true);
    DBGrid3->setParent(Frame11);
    auto* f11 = new QVBoxLayout(Frame11);
    f11->addWidget(selarticle);
    f11->addWidget(DBGrid3, 1);
}

void AN_base::buildStockPanel() {
    frmstk = new QGroupBox(this);
    frmstk->setObjectName("frmstk");
    cmdstkajout = pictureButton("cmdstkajout", QStyle::SP_FileDialogNewFolder,
                                QStringLiteral("Ajout d'un ancillaire en stock"), frmstk);
    cmdstkajout2 = button("cmdstkajout2", QStringLiteral("&Ajout d'un ancillaire en stock"), frmstk);
    cmdstkmaj = pictureButton("cmdstkmaj", QStyle::SP_FileDialogStart,
                              QStringLiteral("Ajout d'un composant"), frmstk);
    cmdstkmaj2 = button("cmdstkmaj2", QStringLiteral("Ajout d'un composant"), frmstk);
    cmdstkmajsup = pictureButton("cmdstkmajsup", QStyle::SP_DialogDiscardButton,
                                 QStringLiteral("Suppression d'un composant"), frmstk);
    cmdstkmajsup2 = button("cmdstkmajsup2", QStringLiteral("Suppression d'un composant"), frmstk);
    cmdstksup = pictureButton("cmdstksup", QStyle::SP_TrashIcon,
                              QStringLiteral("Suppression d'un ancillaire en stock"), frmstk);
    cmdstksup2 =
        button("cmdstksup2", QStringLiteral("&Suppression d'un ancillaire en stock"), frmstk);
    cmdbt = pictureButton("cmdbt", QStyle::SP_ArrowForward,
                          QStringLiteral("Mise en dépôt d'un ancillaire"), frmstk);
    cmdbt2 = button("cmdbt2", QStringLiteral("&Mise en dépôt d'un ancillaire"), frmstk);
    cmdretour = pictureButton("cmdretour", QStyle::SP_ArrowBack,
                              QStringLiteral("Retour d'un ancillaire"), frmstk);
    cmdretour2 = button("cmdretour2", QStringLiteral("&Retour d'un ancillaire"), frmstk);
    cmda01 = button("cmda01", QStringLiteral("&Dépôt A01"), frmstk);
    cmda01n = button("cmda01n", QStringLiteral("&Autre dépôts"), frmstk);
    cmdstkquit = pictureButton("cmdstkquit", QStyle::SP_DialogCloseButton,
                               QStringLiteral("Quitter le stock"), frmstk);

    DBGrid5 = grid("DBGrid5",
                   {{"stk_anc_imm", "Imm anc", 1000},
                    {"stk_num_dep", "Dépot", 600},
                    {"stk_nom_dep", "Nom Dépot", 1400},
                    {"stk_num_vte", " BT", 800},
                    {"stk_dat_vte", "Date", 1000},
                    {"stk_clt_vte", " Client", 800},
                    {"stk_tri_vte", "date tri", 900}},
                   QStringLiteral("Le Stock Ancillaires"), false);
    DBGrid6 = grid("DBGrid6",
                   {{"stk_anc_imm", "Imm anc", 1000},
                    {"stk_anc_code", "Code Anc", 1200},
                    {"stk_anc_lib", "Libellé Anc", 2000},
                    {"stk_ref_art", "Référence ", 1200},
                    {"stk_lib_art", "Libellé", 2000},
                    {"stk_imm_art", "Produit", 1000},
                    {"stk_num_dep", "Dépot", 600},
                    {"stk_nom_dep", "Nom Dépot", 1200},
                    {"stk_num_vte", " BT", 800},
                    {"stk_dat_vte", "Date", 1000},
                    {"stk_clt_vte", " Client", 800},
                    {"stk_tri_vte", "date tri", 900}},
                   QStringLiteral("Le Stock Ancillaires"), false);
    for (ui::BoundGrid* g : {DBGrid5, DBGrid6}) g->setParent(frmstk);
    const QStringList pickCaptions{"",        "Immatriculation", "Référence", "Dépôt",
                                   " Piece",  " Lot ",           "Péremption", "",
                                   "",        "",                "",           " of",
                                   "Fournis", "vendu",           "Date Pièce", "Libellé"};
    QList<ui::GridColumn> pick;
    const QStringList fields = unitsToPickFields();
    for (int i = 0; i < fields.size(); ++i)
        pick << ui::GridColumn{fields[i], pickCaptions.value(i), i == 15 ? 3000 : 900};
    DBGrid7 = grid("DBGrid7", pick, QStringLiteral("LES PRODUITS "), true);
    Label11 = shell::namedLabel("Label11", QString(), this);
    QFont bold = Label11->font();
    bold.setBold(true);
    Label11->setFont(bold);

    auto* buttons = new QGridLayout;
    const std::pair<QPushButton*, QPushButton*> pairs[] = {{cmdstkajout, cmdstkajout2},
                                                           {cmdstkmaj, cmdstkmaj2},
                                                           {cmdstkmajsup, cmdstkmajsup2},
                                                           {cmdstksup, cmdstksup2},
                                                           {cmdbt, cmdbt2},
                                                           {cmdretour, cmdretour2}};
    int i = 0;
    for (const auto& [picture, captioned] : pairs) {
        buttons->addWidget(picture, i / 2, (i % 2) * 2);
        buttons->addWidget(captioned, i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    auto* filters = new QHBoxLayout;
    filters->addWidget(cmda01);
    filters->addWidget(cmda01n);
    filters->addStretch();
    filters->addWidget(cmdstkquit);
    auto* v = new QVBoxLayout(frmstk);
    v->addLayout(buttons);
    v->addLayout(filters);
    v->addWidget(DBGrid5, 1);
    v->addWidget(DBGrid6, 1);
}

void AN_base::buildDepositFrame() {
    Frame4 = new QGroupBox(this);
    Frame4->setObjectName("Frame4");
    DBGrid9 = grid("DBGrid9",
                   {{"clt_cod", "Code", 800},
                    {"clt_dep", "Dépôt", 600},
                    {"clt_nom", "Nom", 3000},
                    {"clt_l5", "Ville", 2000}},
                   QStringLiteral("LES CLIENTS"), true);
    DBGrid8 = grid("DBGrid8", {{"num_par", "Code ", 700}, {"lib_par", "Libellé", 3000}},
                   QStringLiteral("LES TRANSPORTEURS"), true);
    for (ui::BoundGrid* g : {DBGrid9, DBGrid8}) g->setParent(Frame4);
    txtclt = shell::namedBox("txtclt", 6, Frame4);
    txttrs = shell::namedBox("txttrs", 3, Frame4);
    txtbtr = shell::namedBox("txtbtr", 0, Frame4);
    txtbtr->setMaximumWidth(160);
    txtno = shell::namedBox("txtno", 6, Frame4);
    txtlg = shell::namedBox("txtlg", 3, Frame4);
    for (QLineEdit* b : {txtclt, txttrs, txtno, txtlg}) b->setReadOnly(true);  // picked, not typed
    txtno->hide();
    txtlg->hide();
    Label12 = shell::namedLabel("Label12", msg::kDepositAt, Frame4);
    Label13 = shell::namedLabel("Label13", QStringLiteral("Nom du client"), Frame4);
    Label14 = shell::namedLabel("Label14", msg::kCarrierCaption, Frame4);
    Label15 = shell::namedLabel("Label15", QStringLiteral("Nom du transporteur"), Frame4);
    Label16 = shell::namedLabel("Label16", QStringLiteral("N° Bon :"), Frame4);
    Label17 = shell::namedLabel("Label17", QStringLiteral("Mise en dépôt saisi "), Frame4);
    cmdbt_val = button("cmdbt_val", QStringLiteral("&Valider"), Frame4);
    cmdbt_sup = button("cmdbt_sup", QStringLiteral("A&nnuler"), Frame4);
    auto* g = new QGridLayout(Frame4);
    g->addWidget(Label12, 0, 0, 1, 2);
    g->addWidget(txtclt, 0, 2);
    g->addWidget(Label13, 0, 3);
    g->addWidget(Label14, 1, 0, 1, 2);
    g->addWidget(txttrs, 1, 2);
    g->addWidget(Label15, 1, 3);
    g->addWidget(Label16, 2, 0, 1, 2);
    g->addWidget(txtbtr, 2, 2, 1, 2);
    g->addWidget(Label17, 3, 0, 1, 2);
    g->addWidget(cmdbt_val, 3, 2);
    g->addWidget(cmdbt_sup, 3, 3);
    auto* pickers = new QVBoxLayout;  // each grid under its caption band
    pickers->addWidget(DBGrid9, 1);
    pickers->addWidget(DBGrid8, 1);
    g->addLayout(pickers, 4, 0, 1, 4);
    g->addWidget(txtno, 5, 0);
    g->addWidget(txtlg, 5, 1);
    g->setColumnStretch(3, 1);
    g->setRowStretch(4, 1);
}

bool AN_base::act(const std::function<void()>& body) {
    if (!loaded_ || !ui::commitGrids(this)) return false;
    const bool done = ui::guarded(ctx_.messages, body);
    if (!done) ui::restoreNormalCursor();
    return done;
}

void AN_base::onClick(QPushButton* b, std::function<void()> handler) {
    connect(b, &QPushButton::clicked, this, [this, handler] { act(handler); });
}

void AN_base::onDoubleClick(ui::BoundGrid* g, std::function<void(int)> handler) {
    connect(g, &ui::BoundGrid::rowActivated, this,
            [this, handler](int row) { act([&] { handler(row); }); });
}

void AN_base::connectHandlers() {
    onClick(cmdopt, [this] { cmdopt_Click(); });
    onClick(Cmdquitte, [this] { Cmdquitte_Click(); });
    onClick(Cmdfin, [this] { Cmdfin_Click(); });
    onClick(CmdModifier, [this] { CmdModifier_Click(); });
    onClick(cmdvalide, [this] { cmdvalide_Click(); });
    onClick(cmdannule, [this] { cmdannule_Click(); });
    onClick(Cmdchoix, [this] { Cmdchoix_Click(); });
    onClick(cmdchoixsup, [this] { cmdchoixsup_Click(); });
    onClick(cmdchoixfin, [this] { cmdchoixfin_Click(); });
    onClick(Cmdvisu, [this] { Cmdvisu_Click(); });
    onClick(Cmdquit, [this] { Cmdquit_Click(); });
    onClick(Cmdimp, [this] { Cmdimp_Click(); });
    onClick(Cmdstk, [this] { Cmdstk_Click(); });
    for (QPushButton* b : {cmdstkmajsup, cmdstkmajsup2}) onClick(b, [this] { cmdstkmajsup_Click(); });
    for (QPushButton* b : {cmdstksup, cmdstksup2}) onClick(b, [this] { cmdstksup_Click(); });
    for (QPushButton* b : {cmdstkajout, cmdstkajout2}) onClick(b, [this] { cmdstkajout_Click(); });
    for (QPushButton* b : {cmdstkmaj, cmdstkmaj2}) onClick(b, [this] { cmdstkmaj2_Click(); });
    onClick(cmdstkquit, [this] { cmdstkquit_Click(); });
    for (QPushButton* b : {cmdbt, cmdbt2}) onClick(b, [this] { cmdbt_Click(); });
    onClick(cmdbt_val, [this] { cmdbt_val_Click(); });
    onClick(cmdbt_sup, [this] { cmdbt_sup_Click(); });
    onClick(cmda01, [this] { cmda01_Click(true); });
    onClick(cmda01n, [this] { cmda01_Click(false); });
    // The return of a set lent to a client is not offered.
    for (QPushButton* b : {cmdretour, cmdretour2}) onClick(b, [] {});

    onDoubleClick(DBGrid1, [this](int row) { DBGrid1_DblClick(row); });
    onDoubleClick(DBGrid3, [this](int row) { DBGrid3_DblClick(row); });
    onDoubleClick(DBGrid5, [this](int row) { DBGrid5_DblClick(row); });
    onDoubleClick(DBGrid7, [this](int row) { DBGrid7_DblClick(row); });
    onDoubleClick(DBGrid9, [this](int row) { DBGrid9_DblClick(row); });
    onDoubleClick(DBGrid8, [this](int row) { DBGrid8_DblClick(row); });
    for (ui::BoundGrid* g : {DBGrid5, DBGrid6})
        connect(g->horizontalHeader(), &QHeaderView::sectionClicked, this,
                [this, g](int column) { act([&] { sortSets(g, column); }); });

    for (int i = 0; i < 2; ++i)
        connect(Option2[i], &QRadioButton::clicked, this, [this, i] { act([&] { Option2_Click(i); }); });
    connect(Combo1, &QComboBox::editTextChanged, this, [this] {
        if (!filling_ && Frame1->isVisible()) act([this] { Combo1_Change(); });
    });
    for (QLineEdit* box : {txtanc_pa, txtanc_ht, txtanc_ttc}) {
        box->installEventFilter(this);  // the whole amount selected on entry
        focusChecks_.add(box, [this] {
            if (loaded_) act([this] { calcul_prix(); });
            return true;
        });
    }
    connect(selarticle, &QLineEdit::textEdited, this, [this] { act([this] { selarticle_Change(); }); });
}

bool AN_base::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn)
        if (auto* box = qobject_cast<QLineEdit*>(watched))
            QTimer::singleShot(0, box, &QLineEdit::selectAll);
    return QWidget::eventFilter(watched, event);
}

QSqlDatabase AN_base::sql() {
    return db().handle();
}

db::Database& AN_base::db() {
    return files_->db();
}

bool AN_base::setGrid(ui::BoundGrid* g, const shell::GridQuery& q) {
    return g->setQuery(sql(), q.sql, q.params);
}

std::optional<db::Record> AN_base::currentRow(ui::BoundGrid* g) const {
    if (!g->queryModel() || g->queryModel()->rowCount() == 0) return std::nullopt;
    const int row = g->currentRecordRow();
    return g->queryModel()->record(row < 0 ? 0 : row);
}

bool AN_base::hasRows(ui::BoundGrid* g) const {
    return g->queryModel() && g->queryModel()->rowCount() > 0;
}

// ---- Load, list of definitions, components ----

void AN_base::Form_Load() {
    datJour_ = text::todayText();
    triJour_ = text::toSortKey(datJour_);
    files_ = openSetFiles(ctx_.state);
    refreshSetDefinitions(db());
    showSetList();
    codAnc_ = kNoSet;
    if (const auto first = currentRow(DBGrid1)) codAnc_ = first->text("anc_code");
    showComponents();
    if (hasRows(DBGrid1)) {
        Frmopt->hide();
        frmmaj->hide();
    } else {
        CmdModifier->setEnabled(false);
        cmdopt_Click();
    }
    ctx_.state.gen.clear();
    DBGrid1->show();
    DBGrid2->show();
    Frame3->show();
}

void AN_base::showSetList() {
    setGrid(DBGrid1, setListQuery(fields_.value(DBGrid1)));
}

// The caption and the component lines of codAnc_.
void AN_base::showComponents(bool newestFirst) {
    nbrCmp_ = componentTotal(db(), codAnc_);
    DBGrid2->setTitle(nomenclatureCaption(codAnc_, nbrCmp_));
    setGrid(DBGrid2, componentsQuery(codAnc_, newestFirst));
}

void AN_base::cmdopt_Click() {
    Frame3->hide();
    Frmopt->show();
    frmmaj->hide();
}

void AN_base::Cmdquitte_Click() {
    Frmopt->hide();
    Frame3->show();
}

void AN_base::Cmdfin_Click() {
    if (ctx_.windows.find(objectName()) == this)
        ctx_.windows.unload(objectName());
    else
        close();
}

void AN_base::DBGrid1_DblClick(int row) {
    codAnc_ = DBGrid1->queryModel()->record(row).text("anc_code");
    showComponents();
}

// ---- Definition panel ----

DefinitionPanel AN_base::panelFromBoxes() const {
    DefinitionPanel p;
    p.code = txtanc_code->text();
    p.label = txtanc_lib->text();
    p.vat = Combo1->currentText();
    p.sales = Combo2->currentText();
    p.exportSales = Combo3->currentText();
    p.purchase = Combo4->currentText();
    p.stock = Combo5->currentText();
    p.excludingTax = !Option2[1]->isChecked();
    p.ht = txtanc_ht->text();
    p.ttc = txtanc_ttc->text();
    p.pa = txtanc_pa->text();
    return p;
}

void AN_base::showPanel(const DefinitionPanel& p) {
    filling_ = true;
    txtanc_code->setText(p.code);
    txtanc_lib->setText(p.label);
    showInList(Combo1, lists_.vat, p.vat);
    showInList(Combo2, lists_.sales, p.sales);
    showInList(Combo3, lists_.sales, p.exportSales);
    showInList(Combo4, lists_.purchase, p.purchase);
    showInList(Combo5, lists_.stock, p.stock);
    Option2[p.excludingTax ? 0 : 1]->setChecked(true);
    Option2_Click(p.excludingTax ? 0 : 1);
    txtanc_ht->setText(p.ht);
    txtanc_ttc->setText(p.ttc);
    txtanc_pa->setText(p.pa);
    filling_ = false;
}

void AN_base::setFieldsEnabled(bool enabled) {
    for (QWidget* w : std::initializer_list<QWidget*>{txtanc_code, txtanc_lib, Combo1, Combo2,
                                                      Combo3, Combo4, Combo5, Option2[0],
                                                      Option2[1], txtanc_ht, txtanc_ttc,
                                                      txtanc_pa})
        w->setEnabled(enabled);
}

void AN_base::Option2_Click(int index) {
    txtanc_ttc->setEnabled(index == 1);
    txtanc_ht->setEnabled(index == 0);
}

void AN_base::Combo1_Change() {
    txTva_ = setVatRate(db(), Combo1->currentText().left(1));
    calcul_prix();
}

void AN_base::calcul_prix() {
    if (Frame1->isHidden()) return;
    DefinitionPanel p = panelFromBoxes();
    computeSetPrices(p, txTva_);
    txtanc_ht->setText(p.ht);
    txtanc_ttc->setText(p.ttc);
    txtanc_pa->setText(p.pa);
}

void AN_base::CmdModifier_Click() {
    const auto row = currentRow(DBGrid1);
    if (!row) return;
    codAnc_ = row->text("anc_code");
    const std::optional<db::Record> def = setDefinition(db(), codAnc_);
    if (!def) return;
    setGrid(DBGrid1, setDefinitionQuery(codAnc_, fields_.value(DBGrid1)));
    // afficher_fiche
    lists_ = definitionLists(db(), files_->compta());
    const DefinitionPanel panel = panelOf(*def, lists_);
    showPanel(panel);
    // The set's own rate, for the validation that follows as for any later change.
    txTva_ = setVatRate(db(), panel.vat.left(1));
    txtanc_code->setEnabled(false);
    DBGrid1->hide();
    DBGrid2->show();
    ctx_.state.gen.ajout = false;
    ctx_.state.gen.modif = true;
    Frame3->hide();
    Frmopt->hide();
    frmmaj->show();
    Frame1->show();
    for (QPushButton* b : {Cmdchoix, cmdchoixfin, cmdchoixsup}) b->hide();
    cmdvalide_Click();
}

void AN_base::cmdvalide_Click() {
    ui::BusyCursor busy;
    DefinitionPanel p = panelFromBoxes();
    const DefinitionSave saved = saveDefinition(db(), p, txTva_);
    if (!saved.ok()) {
        ui::restoreNormalCursor();
        ctx_.messages.inform(saved.refusal);
        if (saved.backToList)
            cmdannule_Click();
        else
            txtanc_lib->setFocus();
        return;
    }
    showPanel(p);
    setFieldsEnabled(false);
    frmmaj->hide();
    Cmdchoix->show();
    cmdchoixfin->show();
    cmdchoixsup->setVisible(ctx_.state.gen.modif);
    Cmdchoix->setFocus();
}

void AN_base::cmdannule_Click() {
    showSetList();
    codAnc_ = kNoSet;
    if (const auto first = currentRow(DBGrid1)) codAnc_ = first->text("anc_code");
    showComponents();
    if (hasRows(DBGrid1)) {
        frmmaj->hide();
        Frmopt->show();
        CmdModifier->setEnabled(true);
    } else {
        CmdModifier->setEnabled(false);
        cmdopt_Click();
    }
    ctx_.state.gen.clear();
    DBGrid1->show();
    DBGrid2->show();
    DBGrid4->hide();
    Frame11->hide();
    Frame1->hide();
    setFieldsEnabled(true);
    CmdModifier->setFocus();
}

// ---- Bill of materials ----

void AN_base::Cmdchoix_Click() {
    const QString code = txtanc_code->text();
    setGrid(DBGrid3, componentArticlesQuery(QString()));
    nbrCmp_ = openNomenclature(db(), code, txtanc_lib->text());
    DBGrid2->setTitle(nomenclatureCaption(code, nbrCmp_));
    setGrid(DBGrid2, componentsQuery(code));
    DBGrid2->show();
    Frame11->show();
    DBGrid3->show();
    selarticle->clear();
    selarticle->setFocus();
}

void AN_base::selarticle_Change() {
    setGrid(DBGrid3, componentArticlesQuery(selarticle->text()));
}

void AN_base::DBGrid3_DblClick(int row) {
    const QString code = txtanc_code->text();
    if (code.isEmpty() || Frame1->isHidden()) return;
    const db::Record article = DBGrid3->queryModel()->record(row);
    if (addComponent(db(), code, txtanc_lib->text(), article.text("art_ref"),
                     article.text("art_li1"))
            .isEmpty())
        ctx_.messages.inform(msg::kDocumentFull);
    DBGrid3->hide();
    Frame11->hide();
    nbrCmp_ = componentTotal(db(), code);
    DBGrid2->setTitle(nomenclatureCaption(code, nbrCmp_));
    setGrid(DBGrid2, componentsQuery(code, true));
}

void AN_base::cmdchoixsup_Click() {
    const QString code = txtanc_code->text();
    const int row = DBGrid2->currentRecordRow();
    if (row < 0) return;
    deleteComponent(db(), code, DBGrid2->queryModel()->record(row).text("anc_lg"));
    nbrCmp_ = componentTotal(db(), code);
    DBGrid2->setTitle(nomenclatureCaption(code, nbrCmp_));
    setGrid(DBGrid2, componentsQuery(code));
    selarticle->clear();
}

void AN_base::cmdchoixfin_Click() {
    {
        ui::BusyCursor busy;
        nbrCmp_ = closeNomenclature(db(), txtanc_code->text());
        Frame1->hide();
    }
    cmdannule_Click();
}

// ---- List of definitions ----

void AN_base::Cmdvisu_Click() {
    for (QWidget* w : std::initializer_list<QWidget*>{Frame1, Frmopt, frmmaj, Frame3, DBGrid1,
                                                      DBGrid2})
        w->hide();
    Frame5->show();
    setGrid(DBGrid4, setListQuery(fields_.value(DBGrid4)));
    DBGrid4->show();
}

void AN_base::Cmdquit_Click() {
    showSetList();
    codAnc_ = kNoSet;
    if (const auto first = currentRow(DBGrid1)) codAnc_ = first->text("anc_code");
    showComponents();
    CmdModifier->setEnabled(hasRows(DBGrid1));
    ctx_.state.gen.clear();
    DBGrid1->show();
    DBGrid2->show();
    for (QWidget* w :
         std::initializer_list<QWidget*>{DBGrid3, DBGrid4, Frame1, Frame5, Frame11, Frmopt, frmmaj})
        w->hide();
    Frame3->show();
}

void AN_base::Cmdimp_Click() {
    Frame5->hide();
    ui::guarded(ctx_.messages, [this] {
        ctx_.print.choix_imprimante(this, 0);
        ui::BusyCursor busy;
        ctx_.print.setOrientation(print::Orientation::Landscape);
        const std::unique_ptr<print::Printer> printer =
            ctx_.print.createPrinter(QStringLiteral("Les Ancillaires"));
        const shell::GridQuery q = setListQuery();
        printSetList(*printer, db().select(q.sql, q.params));
        printer->endDoc();
    });
    ctx_.print.setOrientation(print::Orientation::Portrait);
    ui::restoreNormalCursor();
    Cmdquit_Click();
}

// ---- Stock of sets ----

void AN_base::showStockButtons(bool shown) {
    for (QPushButton* b : {cmdstkajout, cmdstkajout2, cmdstkmaj, cmdstkmaj2, cmdstkmajsup,
                           cmdstkmajsup2, cmdstksup, cmdstksup2})
        b->setVisible(shown);
}

void AN_base::Cmdstk_Click() {
    const auto row = currentRow(DBGrid1);
    if (!row) return;
    showStockButtons(true);
    Frame3->hide();
    frmstk->show();
    codAnc_ = row->text("anc_code");
    setGrid(DBGrid1, setDefinitionQuery(codAnc_, fields_.value(DBGrid1)));
    DBGrid1->setMaximumHeight(DBGrid1->horizontalHeader()->height() * 3 + 40);
    showComponents();
    DBGrid2->setMaximumHeight(kComponentsHeightWithStock);
    setGrid(DBGrid5, setsOfDefinitionQuery(codAnc_, fields_.value(DBGrid5)));
    DBGrid5->show();
    immAnc_.clear();
    if (const auto first = currentRow(DBGrid5)) immAnc_ = first->text("stk_anc_imm");
    showSetUnits();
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

void AN_base::sortSets(ui::BoundGrid* g, int column) {
    if (!g->queryModel()) return;
    QString field = g->queryModel()->fieldNames().value(column);
    if (field == QLatin1String("stk_dat_vte")) field = QStringLiteral("stk_tri_vte");
    g->sortByField(field);
}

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
    const SetWalk::Step first = walk_.start(db());
    Cmdstk_Click();
    runStep(first);
}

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
    walk_.stop();
    Label11->clear();
    Label11->hide();
    DBGrid7->hide();
    if (frmstk->isVisible()) Cmdstk_Click();
}

void AN_base::DBGrid7_DblClick(int row) {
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
    for (QWidget* w : std::initializer_list<QWidget*>{DBGrid8, Label12, Label13, Label14, Label15,
                                                      Label16, Label17, txtclt, txttrs, txtbtr,
                                                      cmdbt_val, cmdbt_sup})
        w->hide();
    for (QLineEdit* b : {txtclt, txttrs, txtbtr, txtno, txtlg}) b->clear();
    DBGrid9->show();
    Frame4->show();
    Label12->setText(msg::kChooseClient);
    Label12->show();
    Label13->clear();
}

void AN_base::DBGrid9_DblClick(int row) {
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
    if (depositSerial_.isEmpty() || txtclt->text().isEmpty() || txttrs->text().isEmpty()) return;
    DepositDone done;
    {
        ui::BusyCursor busy;
        done = depositSet(files_->documents(),
                          {depositSerial_, txtclt->text(), txttrs->text(), txtbtr->text(), datJour_});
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
    depositSerial_.clear();
    DBGrid9->hide();
    DBGrid8->hide();
    Frame4->hide();
}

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
