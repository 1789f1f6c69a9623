// The controls of AN_base: the definition and stock panels, the deposit frame, the grids and the
// connections of their handlers.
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

// ---- Building ----

ui::BoundGrid* AN_base::grid(const QString& name, const QList<ui::GridColumn>& columns,
                             const QString& title, bool sortable) {
    // Every grid is parented to the window and starts hidden. fields_ keeps, by grid, the field
    // list that configureGrid returns, which showSetList and Cmdvisu_Click pass back to
    // setListQuery.
    auto* g = new ui::BoundGrid(ctx_.messages, this);
    g->setObjectName(name);
    fields_.insert(g, ui::configureGrid(g, columns, {}, ctx_.messages));
    // Header-click sorting is the grid's own and is on only where sortable is true; DBGrid5 and
    // DBGrid6 get theirs from sortSets instead.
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
    // Frame3 holds the four main picture buttons in one column, pushed to the top by the stretch.
    cmdopt = pictureButton("cmdopt", QStyle::SP_FileDialogDetailedView,
                           QStringLiteral("Les ancillaires"), Frame3);
    Cmdstk = pictureButton("Cmdstk", QStyle::SP_DirIcon, QStringLiteral("Le stock d'ancillaires"),
                           Frame3);
    Cmdvisu = pictureButton("Cmdvisu", QStyle::SP_FileDialogContentsView,
                            QStringLiteral("Liste des ancillaires"), Frame3);
    Cmdfin =
        pictureButton("Cmdfin", QStyle::SP_DialogCloseButton, QStringLiteral("Quitter"), Frame3);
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
    // Editing writes to kSetMaterialsTable, and anc_qte is the only column that can change; the
    // others are shown only.
    quantity.table = kSetMaterialsTable;
    quantity.fields = {QStringLiteral("anc_qte")};
    // When validComponentQuantity refuses a quantity, msg::kComponentQuantity is shown and the
    // validator answers false; the second argument is not read.
    quantity.validate = [this](const db::Record& row, bool) {
        if (validComponentQuantity(row.value("anc_qte"))) return true;
        ctx_.messages.inform(msg::kComponentQuantity);
        return false;
    };
    DBGrid2->setEditing(quantity);
    // DBGrid4 shows every field of every definition and is not sortable by header.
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

    // Frmopt and frmmaj sit side by side in the bottom bar; the handlers in AN_base.cpp never show
    // both at once.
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
    Cmdimp =
        pictureButton("Cmdimp", QStyle::SP_FileDialogListView, QStringLiteral("Imprimer"), Frame5);
    Cmdquit = pictureButton("Cmdquit", QStyle::SP_ArrowBack, QStringLiteral("Retour"), Frame5);
    Cmdimp->setText(QStringLiteral("Imprimer"));
    Cmdquit->setText(QStringLiteral("Retour"));
    auto* f5 = new QHBoxLayout(Frame5);
    f5->addWidget(Cmdimp);
    f5->addWidget(Cmdquit);

    // The three builders create Frame1, Frame11, DBGrid3, frmstk, DBGrid5 to DBGrid7, Label11,
    // Frame4, DBGrid8 and DBGrid9, so they must run before the layouts below add those widgets.
    buildDefinitionPanel();
    buildStockPanel();
    buildDepositFrame();

    // Panels share the two columns. The left one stacks the definitions, the definition panel and
    // the stock panel. The right one stacks the components, the article picker, the unit picker
    // and the deposit frame. The handlers show only the panels of the current step.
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
    // Every panel and bar starts hidden; Form_Load decides what shows, along with Frame3 and the
    // grids.
    for (QWidget* w : std::initializer_list<QWidget*>{Frmopt, frmmaj, Frame1, Frame11, Frame5,
                                                      frmstk, Frame4, Label11})
        w->hide();
}

void AN_base::buildDefinitionPanel() {
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName("Frame1");
    txtanc_code = shell::namedBox("txtanc_code", 13, Frame1);
    txtanc_lib = shell::namedBox("txtanc_lib", 50, Frame1);
    // Whatever width limit namedBox set is lifted, so the label can span its row.
    txtanc_lib->setMaximumWidth(QWIDGETSIZE_MAX);
    Combo1 = listBox("Combo1", Frame1);
    Combo2 = listBox("Combo2", Frame1);
    Combo3 = listBox("Combo3", Frame1);
    Combo4 = listBox("Combo4", Frame1);
    Combo5 = listBox("Combo5", Frame1);
    Frame2 = new QGroupBox(Frame1);
    Frame2->setObjectName("Frame2");
    Label2 = shell::namedLabel("Label2", QStringLiteral("Cet ancillaire est vendu"), Frame2);
    // Index 0 is HT and index 1 is TTC, the order that Option2_Click, panelFromBoxes and showPanel
    // rely on.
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
    // Each captioned row puts its caption in column 0 and its control across columns 1 to 3; the
    // label box at row 1 takes all four columns without a caption.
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
    // The buttons span five columns; column 4's stretch takes the spare width and the empty row 11
    // takes the spare height, keeping the fields at the top left.
    g->addLayout(buttons, 10, 0, 1, 5);
    g->setColumnStretch(4, 1);
    g->setRowStretch(11, 1);

    Frame11 = new QGroupBox(QStringLiteral("Sélection code article"), this);
    Frame11->setObjectName("Frame11");
    selarticle = shell::namedBox("selarticle", 13, Frame11);
    DBGrid3 = grid("DBGrid3", {{"art_ref", "Référence", 1500}, {"art_li1", "Désignation ", 4000}},
                   QStringLiteral("Les Articles"), true);
    // grid() parented DBGrid3 to the window; it is moved into Frame11 so it shows and hides with
    // the picker.
    DBGrid3->setParent(Frame11);
    auto* f11 = new QVBoxLayout(Frame11);
    f11->addWidget(selarticle);
    f11->addWidget(DBGrid3, 1);
}

void AN_base::buildStockPanel() {
    frmstk = new QGroupBox(this);
    frmstk->setObjectName("frmstk");
    // Most stock actions have a picture button and a captioned twin, and connectHandlers wires
    // both to the same handler.
    cmdstkajout = pictureButton("cmdstkajout", QStyle::SP_FileDialogNewFolder,
                                QStringLiteral("Ajout d'un ancillaire en stock"), frmstk);
    cmdstkajout2 =
        button("cmdstkajout2", QStringLiteral("&Ajout d'un ancillaire en stock"), frmstk);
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
    // DBGrid5 and DBGrid6 move into frmstk, so they appear only with the stock panel.
    for (ui::BoundGrid* g : {DBGrid5, DBGrid6}) g->setParent(frmstk);
    // Captions are matched to unitsToPickFields by position. value(i) gives an empty caption past
    // the 16 entries. Only column 15, the Libellé, is 3000 wide; every other column is 900.
    const QStringList pickCaptions{"",           "Immatriculation",
                                   "Référence",  "Dépôt",
                                   " Piece",     " Lot ",
                                   "Péremption", "",
                                   "",           "",
                                   "",           " of",
                                   "Fournis",    "vendu",
                                   "Date Pièce", "Libellé"};
    QList<ui::GridColumn> pick;
    const QStringList fields = unitsToPickFields();
    for (int i = 0; i < fields.size(); ++i)
        pick << ui::GridColumn{fields[i], pickCaptions.value(i), i == 15 ? 3000 : 900};
    DBGrid7 = grid("DBGrid7", pick, QStringLiteral("LES PRODUITS "), true);
    // Label11 is the unit picker's prompt, parented to the window because it sits in the right
    // column above DBGrid7.
    Label11 = shell::namedLabel("Label11", QString(), this);
    QFont bold = Label11->font();
    bold.setBold(true);
    Label11->setFont(bold);

    auto* buttons = new QGridLayout;
    const std::pair<QPushButton*, QPushButton*> pairs[] = {
        {cmdstkajout, cmdstkajout2}, {cmdstkmaj, cmdstkmaj2}, {cmdstkmajsup, cmdstkmajsup2},
        {cmdstksup, cmdstksup2},     {cmdbt, cmdbt2},         {cmdretour, cmdretour2}};
    int i = 0;
    // Two pairs go in each row, picture then captioned: pair i goes to row i / 2, columns (i % 2)
    // * 2 and the next one. So cmdstksup (i = 3) lands at row 1, columns 2 and 3, and the six
    // pairs fill three rows of four.
    for (const auto& [picture, captioned] : pairs) {
        buttons->addWidget(picture, i / 2, (i % 2) * 2);
        buttons->addWidget(captioned, i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    auto* filters = new QHBoxLayout;
    filters->addWidget(cmda01);
    filters->addWidget(cmda01n);
    filters->addStretch();
    // The stretch pushes the quit button to the right of the depot filters.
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
    // The client and carrier pickers live inside Frame4 and show only with the deposit frame.
    for (ui::BoundGrid* g : {DBGrid9, DBGrid8}) g->setParent(Frame4);
    txtclt = shell::namedBox("txtclt", 6, Frame4);
    txttrs = shell::namedBox("txttrs", 3, Frame4);
    txtbtr = shell::namedBox("txtbtr", 0, Frame4);
    txtbtr->setMaximumWidth(160);
    txtno = shell::namedBox("txtno", 6, Frame4);
    txtlg = shell::namedBox("txtlg", 3, Frame4);
    for (QLineEdit* b : {txtclt, txttrs, txtno, txtlg}) b->setReadOnly(true);  // picked, not typed
    // txtno and txtlg are laid out at row 5 but stay hidden.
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
    // Captions span columns 0 and 1, so the boxes line up in column 2 with their companion labels
    // in column 3.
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
    // The pickers take row 4 across four columns and, with its stretch, the spare height; column 3
    // takes the spare width.
    g->addLayout(pickers, 4, 0, 1, 4);
    g->addWidget(txtno, 5, 0);
    g->addWidget(txtlg, 5, 1);
    g->setColumnStretch(3, 1);
    g->setRowStretch(4, 1);
}

bool AN_base::act(const std::function<void()>& body) {
    // Every handler runs through here. Nothing runs after a failed load, or while ui::commitGrids
    // cannot commit an edit still open in a grid. A body that fails has the normal cursor restored
    // after the guard's report.
    if (!loaded_ || !ui::commitGrids(this)) return false;
    const bool done = ui::guarded(ctx_.messages, body);
    if (!done) ui::restoreNormalCursor();
    return done;
}

void AN_base::onClick(QPushButton* b, std::function<void()> handler) {
    // The handler is copied into the lambda, so the std::function passed in may go out of scope.
    connect(b, &QPushButton::clicked, this, [this, handler] { act(handler); });
}

void AN_base::onDoubleClick(ui::BoundGrid* g, std::function<void(int)> handler) {
    // The inner lambda captures row by reference, which holds because act runs the body before it
    // returns.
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
    // Picture and captioned twins share one handler; cmdstkmaj and cmdstkmaj2 both go to
    // cmdstkmaj2_Click.
    for (QPushButton* b : {cmdstkmajsup, cmdstkmajsup2})
        onClick(b, [this] { cmdstkmajsup_Click(); });
    for (QPushButton* b : {cmdstksup, cmdstksup2}) onClick(b, [this] { cmdstksup_Click(); });
    for (QPushButton* b : {cmdstkajout, cmdstkajout2}) onClick(b, [this] { cmdstkajout_Click(); });
    for (QPushButton* b : {cmdstkmaj, cmdstkmaj2}) onClick(b, [this] { cmdstkmaj2_Click(); });
    onClick(cmdstkquit, [this] { cmdstkquit_Click(); });
    for (QPushButton* b : {cmdbt, cmdbt2}) onClick(b, [this] { cmdbt_Click(); });
    onClick(cmdbt_val, [this] { cmdbt_val_Click(); });
    onClick(cmdbt_sup, [this] { cmdbt_sup_Click(); });
    // The captions read Dépôt A01 and Autre dépôts; cmda01_Click gets true for the first and false
    // for the second.
    onClick(cmda01, [this] { cmda01_Click(true); });
    onClick(cmda01n, [this] { cmda01_Click(false); });
    // The return of a set lent to a client is not offered.
    for (QPushButton* b : {cmdretour, cmdretour2}) onClick(b, [] {});

    // Double-clicks go through act as well; DBGrid2, DBGrid4 and DBGrid6 get no double-click
    // handler.
    onDoubleClick(DBGrid1, [this](int row) { DBGrid1_DblClick(row); });
    onDoubleClick(DBGrid3, [this](int row) { DBGrid3_DblClick(row); });
    onDoubleClick(DBGrid5, [this](int row) { DBGrid5_DblClick(row); });
    onDoubleClick(DBGrid7, [this](int row) { DBGrid7_DblClick(row); });
    onDoubleClick(DBGrid9, [this](int row) { DBGrid9_DblClick(row); });
    onDoubleClick(DBGrid8, [this](int row) { DBGrid8_DblClick(row); });
    // DBGrid5 and DBGrid6 are built unsortable, so a header click there goes to sortSets with the
    // clicked column.
    for (ui::BoundGrid* g : {DBGrid5, DBGrid6})
        connect(g->horizontalHeader(), &QHeaderView::sectionClicked, this,
                [this, g](int column) { act([&] { sortSets(g, column); }); });

    // clicked fires only on a user click, not on setChecked, which is why showPanel calls
    // Option2_Click itself.
    for (int i = 0; i < 2; ++i)
        connect(Option2[i], &QRadioButton::clicked, this,
                [this, i] { act([&] { Option2_Click(i); }); });
    // Changes made while showPanel fills the list (filling_) or while the definition panel is
    // hidden recompute nothing.
    connect(Combo1, &QComboBox::editTextChanged, this, [this] {
        if (!filling_ && Frame1->isVisible()) act([this] { Combo1_Change(); });
    });
    for (QLineEdit* box : {txtanc_pa, txtanc_ht, txtanc_ttc}) {
        box->installEventFilter(this);  // the whole amount selected on entry
        // Leaving an amount box recomputes the prices; the check answers true whatever the
        // calculation did, so the focus moves on.
        focusChecks_.add(box, [this] {
            if (loaded_) act([this] { calcul_prix(); });
            return true;
        });
    }
    // textEdited fires on typing only, so the clear() calls in Cmdchoix_Click and
    // cmdchoixsup_Click do not refilter DBGrid3.
    connect(selarticle, &QLineEdit::textEdited, this,
            [this] { act([this] { selarticle_Change(); }); });
}

bool AN_base::eventFilter(QObject* watched, QEvent* event) {
    // The select is put off to the next pass of the event loop, after the focus change and any
    // mouse press that brought it, which would otherwise undo the selection; the event itself is
    // not consumed.
    if (event->type() == QEvent::FocusIn)
        if (auto* box = qobject_cast<QLineEdit*>(watched))
            QTimer::singleShot(0, box, &QLineEdit::selectAll);
    return QWidget::eventFilter(watched, event);
}

// Both sql() and db() go through files_, so neither may be called before Form_Load opens the files
// or after the destructor resets them.
QSqlDatabase AN_base::sql() {
    return db().handle();
}

db::Database& AN_base::db() {
    return files_->db();
}

// Answers whether the grid took the query; the calls in AN_base.cpp ignore the answer.
bool AN_base::setGrid(ui::BoundGrid* g, const shell::GridQuery& q) {
    return g->setQuery(sql(), q.sql, q.params);
}

std::optional<db::Record> AN_base::currentRow(ui::BoundGrid* g) const {
    // A grid with no model or no rows gives nullopt; with no current row (-1) the first row is
    // used, as in Form_Load's choice of codAnc_.
    if (!g->queryModel() || g->queryModel()->rowCount() == 0) return std::nullopt;
    const int row = g->currentRecordRow();
    return g->queryModel()->record(row < 0 ? 0 : row);
}

bool AN_base::hasRows(ui::BoundGrid* g) const {
    // Also false while the grid has no model yet.
    return g->queryModel() && g->queryModel()->rowCount() > 0;
}

}  // namespace borvex::sales
