#include "articles/T_artges.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/ui/busy_cursor.h"
#include "platform/ui/controls.h"
#include "platform/ui/error_report.h"
#include "platform/ui/grid_setup.h"
#include "platform/ui/window_setup.h"

namespace borvex::articles {

namespace {

QLabel* caption(QWidget* parent, const QString& text) {
    return new QLabel(text, parent);
}

// Checks one option of a group, or none.
template <std::size_t N>
void checkOption(const std::array<QRadioButton*, N>& options, int index) {
    for (std::size_t i = 0; i < N; ++i) {
        QRadioButton* o = options[i];
        if (int(i) == index) {
            o->setChecked(true);
        } else if (o->isChecked()) {
            o->setAutoExclusive(false);
            o->setChecked(false);
            o->setAutoExclusive(true);
        }
    }
}

template <std::size_t N>
int checkedOption(const std::array<QRadioButton*, N>& options) {
    for (std::size_t i = 0; i < N; ++i)
        if (options[i]->isChecked()) return int(i);
    return -1;
}

QString ArticleFields::*accountField(AccountKind kind) {
    switch (kind) {
        case AccountKind::Sales:
            return &ArticleFields::txtcpt;
        case AccountKind::Export:
            return &ArticleFields::txtcpte;
        case AccountKind::Purchase:
            return &ArticleFields::txtcpta;
        case AccountKind::Fourth:
            break;
    }
    return &ArticleFields::txtcpts;
}

const QStringList kUnitColumns{"pro_ann", "imm_art", "ref_art", "fou_cde", "num_dep",
                               "tes_vte", "num_vte", "dat_vte", "dat_per", "pro_li1"};

db::CursorQuery byReference() {
    return {QStringLiteral("strarticle"), {}, {}, QStringLiteral("art_ref")};
}

db::CursorQuery tableOrder() {
    return {QStringLiteral("strarticle")};
}

}  // namespace

T_artges::T_artges(shell::AppContext& ctx, QWidget* parent)
    : shell::RecordWindow(ctx, ctx.state.art, QStringLiteral("T_artges"), parent) {
    load([this] { setUp(); });
    afterLoad();
}

T_artges::~T_artges() {
    // The grids' models hold the connections: they go before the databases do.
    for (ui::BoundGrid* grid : findChildren<ui::BoundGrid*>()) delete grid;
}

void T_artges::setUp() {
    inst_ = articleInstallation(ctx_.state);
    ui::init_fenetre(*this, QStringLiteral("Les Articles "));
    openStore({QStringLiteral("strarticle"), {QStringLiteral("art_ref")}, {}});
    compta_ = db::Database::open(ctx_.state.rep_don, QStringLiteral("compta.mdb"));
    if (inst_.ean())
        gencode_ = db::Database::open(ctx_.state.rep_don, QStringLiteral("gencode.mdb"));
    supplierKeys_ = std::make_unique<ui::RecordStore>(db_, codeListSpec(CodeList::Suppliers));
    familyKeys_ = std::make_unique<ui::RecordStore>(db_, codeListSpec(CodeList::Families));
    accountKeys_ = std::make_unique<ui::RecordStore>(compta_, codeListSpec(CodeList::Accounts));
    tipsKeys_ = std::make_unique<ui::RecordStore>(db_, codeListSpec(CodeList::Tips));
    lppKeys_ = std::make_unique<ui::RecordStore>(db_, codeListSpec(CodeList::Lpp));

    build();
    connectHandlers();

    // Per installation.
    LabelType->setText(inst_.kindCaption());
    txtli3->setVisible(inst_.thirdLine());
    cmdsfam->setEnabled(inst_.subFamily());
    txtsfam->setEnabled(inst_.subFamily());
    Label43->setVisible(inst_.subFamily());
    Cmdstk->setText(inst_.fourthAccountCaption());
    Frame15->setTitle(QStringLiteral("Prix en : ") + ctx_.state.mon_soc);
    // Hand-overs to windows not in this program yet stay off, as their menu entries do.
    Cmdvismvt->setEnabled(ctx_.windows.isRegistered(QStringLiteral("T_nsvges")));
    Cmdgesfou->setEnabled(ctx_.windows.isRegistered(QStringLiteral("T_fouges")));

    ctx_.state.imm_visu.clear();
    flags_.clear();
    resize(1460, 830);
}

void T_artges::afterLoad() {
    if (!loaded()) return;
    ui::guarded(ctx_.messages, [&] {
        const QString reference = ctx_.state.ref_visu;
        if (reference.isEmpty()) return;
        ctx_.state.ref_visu.clear();
        // A reference without an article leaves the last one shown.
        if (!cursor().empty() && cursor().findFirst(QStringLiteral("art_ref = ?"), {reference}))
            showCurrent();
    });
}

// --- Building the window ---

void T_artges::build() {
    auto* main = qobject_cast<QVBoxLayout*>(layout());
    main->removeWidget(Frame1);
    auto* body = new QHBoxLayout;
    auto* form = new QVBoxLayout;
    body->addLayout(form, 3);
    pickers_ = new QVBoxLayout;
    body->addLayout(pickers_, 2);
    main->insertLayout(1, body);

    buildIdentification();
    form->addWidget(Frame1);
    auto* middle = new QHBoxLayout;
    Frame6 = ui::namedFrame(this, "Frame6");
    Frame12 = ui::namedFrame(this, "Frame12");
    buildRegulatory(Frame6);
    buildCommercial(Frame12);
    Frame3 = ui::namedFrame(this, "Frame3");
    Txtmemo = new QPlainTextEdit(Frame3);
    Txtmemo->setObjectName("Txtmemo");
    (new QVBoxLayout(Frame3))->addWidget(Txtmemo);
    Frame3->hide();
    middle->addWidget(Frame6, 1);
    middle->addWidget(Frame12, 1);
    middle->addWidget(Frame3, 2);
    form->addLayout(middle);

    auto* bottom = new QHBoxLayout;
    // The skeleton's list band is not used here; "Frame5" is the piece-number frame.
    renameListBand(QStringLiteral("FrameListe"));
    FramePieces = ui::namedFrame(this, "Frame5");
    auto* pieces = new QGridLayout(FramePieces);
    txtgpie = ui::namedBox(FramePieces, "txtgpie", 1);
    Label38 = ui::namedLabel(FramePieces, "Label38", "GENCODE :");
    txtart_ean = ui::namedBox(FramePieces, "txtart_ean", 13);
    txtart_ean->setReadOnly(true);  // the code comes from the EAN list
    pieces->addWidget(caption(FramePieces, "Voulez-vous gérer les Nos de pièces ?"), 0, 0);
    pieces->addWidget(txtgpie, 0, 1);
    pieces->addWidget(caption(FramePieces, "O/N ?"), 0, 2);
    pieces->addWidget(Label38, 1, 0, Qt::AlignRight);
    pieces->addWidget(txtart_ean, 1, 1, 1, 2);
    FramePieces->hide();
    Frame4 = ui::namedFrame(this, "Frame4");
    auto* views = new QHBoxLayout(Frame4);
    bandLayout_->removeWidget(Cmdvisu);
    Cmdvisu->setParent(Frame4);
    Cmdvisu->setText(QStringLiteral(" &Visu  Edition"));
    Cmdvisu->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    Cmdvisstk = ui::namedButton(Frame4, "Cmdvisstk", "visu &Stock");
    Cmdvismvt = ui::namedButton(Frame4, "Cmdvismvt", "visu &Mvt de stock");
    Cmdgesfou = ui::namedButton(Frame4, "Cmdgesfou", "&Fournis.");
    for (QPushButton* b : {Cmdvisu, Cmdvisstk, Cmdvismvt, Cmdgesfou}) views->addWidget(b);
    bottom->addWidget(FramePieces);
    bottom->addWidget(Frame4);
    bottom->addStretch();
    form->addLayout(bottom);

    // The navigation band in the order of the window, with "&Compl. Gamme".
    auto* options = qobject_cast<QHBoxLayout*>(Frmopt->layout());
    Cmdsuitart = ui::namedButton(Frmopt, "Cmdsuitart", "&Compl. Gamme");
    CmdAjout->setText(QStringLiteral("&Nouvel Article"));
    for (QPushButton* b :
         {cmdFirst, CmdPrecede, CmdSuivant, cmdLast, CmdModifier, CmdAjout, CmdSupprime, CmdQuitte})
        options->removeWidget(b);
    for (QPushButton* b : {cmdFirst, CmdPrecede, CmdSuivant, CmdAjout, Cmdsuitart, CmdModifier,
                           CmdSupprime, CmdQuitte, cmdLast})
        options->addWidget(b);
    Frame2 = ui::namedFrame(this, "Frame2");
    auto* similar = new QHBoxLayout(Frame2);
    Cmdsuits = ui::namedButton(Frame2, "Cmdsuits", "Suite de la saisie");
    Cmdabans = ui::namedButton(Frame2, "Cmdabans", "Abandon de la saisie");
    similar->addWidget(Cmdsuits);
    similar->addWidget(Cmdabans);
    bandLayout_->insertWidget(2, Frame2);
    Frame2->hide();

    buildGrids();
    buildMultiLpp();
    // Tight rows: the whole record stays within a laptop screen.
    for (QGridLayout* grid : findChildren<QGridLayout*>()) grid->setVerticalSpacing(2);
    for (QVBoxLayout* column : {form, main}) column->setSpacing(2);

    // Which box shows which field, which label which text.
    boxes_ = {{Txtref, &ArticleFields::txtref},   {Txtrfou, &ArticleFields::txtrfou},
              {Txtcpt, &ArticleFields::txtcpt},   {Txtcpte, &ArticleFields::txtcpte},
              {Txtcpta, &ArticleFields::txtcpta}, {Txtcpts, &ArticleFields::txtcpts},
              {Txtli1, &ArticleFields::txtli1},   {Txtli2, &ArticleFields::txtli2},
              {txtli3, &ArticleFields::txtli3},   {Txttip, &ArticleFields::txttip},
              {txtlpp, &ArticleFields::txtlpp},   {Txttyp, &ArticleFields::txttyp},
              {Txthom, &ArticleFields::txthom},   {Txtste, &ArticleFields::txtste},
              {Txtfam, &ArticleFields::txtfam},   {txtsfam, &ArticleFields::txtsfam},
              {Txtfou, &ArticleFields::txtfou},   {Txtnho, &ArticleFields::txtnho},
              {Txttva, &ArticleFields::txttva},   {Txtpv1, &ArticleFields::txtpv1},
              {Txtttc, &ArticleFields::txtttc},   {Txtres, &ArticleFields::txtres},
              {txttar, &ArticleFields::txttar},   {Txtrem, &ArticleFields::txtrem},
              {Txtmin, &ArticleFields::txtmin},   {Txtaig, &ArticleFields::txtaig},
              {Txtcrp, &ArticleFields::txtcrp},   {Txtori, &ArticleFields::txtori},
              {txtgpie, &ArticleFields::txtgpie}, {txtart_ean, &ArticleFields::txtart_ean},
              {Txtop1, &ArticleFields::txtop1},   {Txtop2, &ArticleFields::txtop2},
              {Txtop3, &ArticleFields::txtop3}};
    labels_ = {{Label2, &ArticleScreen::label2},   {Label41, &ArticleScreen::label41},
               {Label8, &ArticleScreen::label8},   {Label43, &ArticleScreen::label43},
               {Label7, &ArticleScreen::label7},   {Label10, &ArticleScreen::label10},
               {Label3, &ArticleScreen::label3},   {Label33, &ArticleScreen::label33},
               {Label36, &ArticleScreen::label36}, {Label19, &ArticleScreen::label19},
               {Label22, &ArticleScreen::label22}, {Label24, &ArticleScreen::label24},
               {Label28, &ArticleScreen::label28}, {Label29, &ArticleScreen::label29}};
}

void T_artges::buildIdentification() {
    Frame1->show();
    QGridLayout* g = fieldsLayout();
    Cmdref = ui::namedButton(Frame1, "Cmdref", "Référence");
    Cmdli1 = ui::namedButton(Frame1, "Cmdli1", "Désignation");
    Txtref = ui::namedBox(Frame1, "Txtref", 13);
    Txtli1 = ui::namedBox(Frame1, "Txtli1", 40);
    Txtli2 = ui::namedBox(Frame1, "Txtli2", 40);
    txtli3 = ui::namedBox(Frame1, "txtli3", 50);
    Txtrfou = ui::namedBox(Frame1, "Txtrfou", 13);
    g->addWidget(Cmdref, 0, 0);
    g->addWidget(Txtref, 0, 1);
    g->addWidget(Cmdli1, 0, 2);
    g->addWidget(Txtli1, 0, 3);
    g->addWidget(caption(Frame1, "Référence chez le fournisseur"), 1, 0);
    g->addWidget(Txtrfou, 1, 1);
    g->addWidget(Txtli2, 1, 3);
    g->addWidget(txtli3, 2, 3);

    auto* kinds = new QHBoxLayout;
    LabelType = ui::namedLabel(Frame1, "LabelType", "Type  (A)rticle (T)exte");
    Txtop1 = ui::namedBox(Frame1, "Txtop1", 1);
    Txtop2 = ui::namedBox(Frame1, "Txtop2", 1);
    Txtop3 = ui::namedBox(Frame1, "Txtop3", 1);
    Label33 = ui::namedLabel(Frame1, "Label33");
    kinds->addWidget(LabelType);
    kinds->addWidget(Txtop1);
    kinds->addSpacing(12);
    kinds->addWidget(caption(Frame1, "Tenue en Stock (O/N)"));
    kinds->addWidget(Txtop2);
    kinds->addSpacing(12);
    kinds->addWidget(caption(Frame1, "Suivi (O/N)"));
    kinds->addWidget(Txtop3);
    kinds->addSpacing(12);
    kinds->addWidget(Label33);
    kinds->addStretch();
    g->addLayout(kinds, 3, 0, 1, 4);

    Frame15 = ui::namedFrame(Frame1, "Frame15", "Prix en : ");
    auto* stock = new QGridLayout(Frame15);
    Label19 = ui::namedLabel(Frame15, "Label19");
    Label22 = ui::namedLabel(Frame15, "Label22");
    Label24 = ui::namedLabel(Frame15, "Label24");
    Label28 = ui::namedLabel(Frame15, "Label28");
    Label29 = ui::namedLabel(Frame15, "Label29");
    Txtmin = ui::namedBox(Frame15, "Txtmin", 3);
    const std::pair<const char*, QWidget*> figures[] = {{"Quantité Stock", Label19},
                                                        {"Prix Achat Moyen", Label22},
                                                        {"Dernier P.Achat", Label24},
                                                        {"Encours Commande Clients", Label28},
                                                        {"Encours Commande Fournisseurs", Label29},
                                                        {"Stock Mini", Txtmin}};
    int row = 0;
    for (const auto& [text, value] : figures) {
        stock->addWidget(caption(Frame15, QString::fromUtf8(text)), row, 0);
        stock->addWidget(value, row++, 1, Qt::AlignRight);
        if (auto* label = qobject_cast<QLabel*>(value))
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    g->addWidget(Frame15, 0, 4, 4, 1);
    g->setColumnStretch(3, 1);

    // Kept in hidden boxes, as the stock genre and the price basis letter.
    Txtaig = ui::namedBox(Frame1, "Txtaig", 1);
    txttar = ui::namedBox(Frame1, "txttar", 1);
    Txtaig->hide();
    txttar->hide();
}

void T_artges::buildRegulatory(QWidget* parent) {
    auto* v = new QVBoxLayout(parent);
    Frame7 = ui::namedFrame(parent, "Frame7");
    auto* types = new QGridLayout(Frame7);
    Txttyp = ui::namedBox(Frame7, "Txttyp", 1);
    Txthom = ui::namedBox(Frame7, "Txthom", 1);
    Txtste = ui::namedBox(Frame7, "Txtste", 1);
    types->addWidget(caption(Frame7, "Type  (F)abriqué   (N)égoce   (G)reffon"), 0, 0);
    types->addWidget(Txttyp, 0, 1);
    types->addWidget(caption(Frame7, "Soumis au marquage CE  (O/N)"), 1, 0);
    types->addWidget(Txthom, 1, 1);
    types->addWidget(caption(Frame7, "Soumis à stérilisation   (O/N)"), 2, 0);
    types->addWidget(Txtste, 2, 1);
    auto* category = new QHBoxLayout;
    category->addWidget(caption(Frame7, "Catégorie :"));
    const char* categories[] = {"TIPS", "LPP", "Plusieurs LPP"};
    for (int i = 0; i < 3; ++i) {
        Option1[i] = ui::namedOption(Frame7, QStringLiteral("Option1_%1").arg(i), categories[i]);
        category->addWidget(Option1[i]);
    }
    category->addStretch();
    types->addLayout(category, 3, 0, 1, 2);
    Option1[1]->setChecked(true);
    v->addWidget(Frame7);

    auto* codes = new QGridLayout;
    cmdtips = ui::namedButton(parent, "cmdtips", "T.I.P.S.");
    Txttip = ui::namedBox(parent, "Txttip", 21);
    Txttip->setMinimumWidth(Txttip->fontMetrics().averageCharWidth() * 16);
    Label2 = ui::namedLabel(parent, "Label2");
    cmdlpp = ui::namedButton(parent, "cmdlpp", "LPP");
    txtlpp = ui::namedBox(parent, "txtlpp", 7);
    Label41 = ui::namedLabel(parent, "Label41");
    Label3 = ui::namedLabel(parent, "Label3", "N° HOMOLOGATION :");
    Txtnho = ui::namedBox(parent, "Txtnho", 15);
    for (QLabel* l : {Label2, Label41}) l->setWordWrap(true);
    codes->addWidget(cmdtips, 0, 0);
    codes->addWidget(Txttip, 0, 1);
    codes->addWidget(Label2, 1, 0, 1, 2);
    codes->addWidget(cmdlpp, 2, 0);
    codes->addWidget(txtlpp, 2, 1, Qt::AlignLeft);
    codes->addWidget(Label41, 3, 0, 1, 2);
    codes->addWidget(Label3, 4, 0);
    codes->addWidget(Txtnho, 4, 1, Qt::AlignLeft);
    codes->setColumnStretch(1, 1);
    v->addLayout(codes);
    v->addStretch();
}

void T_artges::buildCommercial(QWidget* parent) {
    auto* v = new QVBoxLayout(parent);
    auto* g = new QGridLayout;
    Cmdfou = ui::namedButton(parent, "Cmdfou", "Fournisseur");
    Txtfou = ui::namedBox(parent, "Txtfou", 6);
    Label7 = ui::namedLabel(parent, "Label7");
    Cmdfam = ui::namedButton(parent, "Cmdfam", "Famille");
    Txtfam = ui::namedBox(parent, "Txtfam", 3);
    Label8 = ui::namedLabel(parent, "Label8");
    cmdsfam = ui::namedButton(parent, "cmdsfam", "S/Famille");
    txtsfam = ui::namedBox(parent, "txtsfam", 3);
    Label43 = ui::namedLabel(parent, "Label43", "s/famille article");
    g->addWidget(Cmdfou, 0, 0);
    g->addWidget(Txtfou, 0, 1);
    g->addWidget(Label7, 0, 2);
    g->addWidget(Cmdfam, 1, 0);
    g->addWidget(Txtfam, 1, 1);
    g->addWidget(Label8, 1, 2);
    g->addWidget(cmdsfam, 2, 0);
    g->addWidget(txtsfam, 2, 1);
    g->addWidget(Label43, 2, 2);
    Txtrem = ui::namedBox(parent, "Txtrem", 3);
    Txtcrp = ui::namedBox(parent, "Txtcrp", 3);
    Txtori = ui::namedBox(parent, "Txtori", 1);
    Label36 = ui::namedLabel(parent, "Label36");
    g->addWidget(caption(parent, "Code Remise"), 3, 0);
    g->addWidget(Txtrem, 3, 1);
    g->addWidget(caption(parent, "Code Commission Représentant"), 4, 0);
    g->addWidget(Txtcrp, 4, 1);
    g->addWidget(caption(parent, "Origine :"), 5, 0);
    g->addWidget(Txtori, 5, 1);
    g->addWidget(caption(parent, "(H)umaine  (A)nimale"), 5, 2);
    g->addWidget(Label36, 6, 0, 1, 3);
    g->setColumnStretch(2, 1);
    v->addLayout(g);

    auto* Frame13 = ui::namedFrame(parent, "Frame13", "Cet article est vendu");
    auto* prices = new QGridLayout(Frame13);
    Option7[0] = ui::namedOption(Frame13, "Option7_0", "HT");
    Option7[1] = ui::namedOption(Frame13, "Option7_1", "TTC");
    Option7[1]->setChecked(true);
    // The VAT code comes before the prices, on screen and in the keyboard order (the order the
    // boxes are made in): one price is computed from the other at its rate.
    Txttva = ui::namedBox(Frame13, "Txttva", 1);
    Label10 = ui::namedLabel(Frame13, "Label10", "taux");
    Txtpv1 = ui::namedBox(Frame13, "Txtpv1", 12);
    Txtttc = ui::namedBox(Frame13, "Txtttc", 12);
    Txtres = ui::namedBox(Frame13, "Txtres", 12);
    prices->addWidget(Option7[0], 0, 0);
    prices->addWidget(Option7[1], 0, 1);
    prices->addWidget(caption(Frame13, "TVA"), 1, 0);
    prices->addWidget(Txttva, 1, 1);
    prices->addWidget(Label10, 1, 2, 1, 2);
    prices->addWidget(caption(Frame13, "P.V.  HT"), 2, 0);
    prices->addWidget(Txtpv1, 2, 1);
    prices->addWidget(caption(Frame13, "TTC"), 2, 2);
    prices->addWidget(Txtttc, 2, 3);
    prices->addWidget(caption(Frame13, "Responsabilité"), 3, 0);
    prices->addWidget(Txtres, 3, 1);
    v->addWidget(Frame13);

    auto* Frame14 = ui::namedFrame(parent, "Frame14", "IMPUTATIONS COMPTA");
    auto* accounts = new QGridLayout(Frame14);
    Cmdvte = ui::namedButton(Frame14, "Cmdvte", "Vente");
    Cmdexp = ui::namedButton(Frame14, "Cmdexp", "Export");
    Cmdach = ui::namedButton(Frame14, "Cmdach", "Achat");
    Cmdstk = ui::namedButton(Frame14, "Cmdstk", "Stock");
    Txtcpt = ui::namedBox(Frame14, "Txtcpt", 9);
    Txtcpte = ui::namedBox(Frame14, "Txtcpte", 9);
    Txtcpta = ui::namedBox(Frame14, "Txtcpta", 9);
    Txtcpts = ui::namedBox(Frame14, "Txtcpts", 9);
    accounts->addWidget(Cmdvte, 0, 0);
    accounts->addWidget(Txtcpt, 0, 1);
    accounts->addWidget(Cmdexp, 0, 2);
    accounts->addWidget(Txtcpte, 0, 3);
    accounts->addWidget(Cmdach, 1, 0);
    accounts->addWidget(Txtcpta, 1, 1);
    accounts->addWidget(Cmdstk, 1, 2);
    accounts->addWidget(Txtcpts, 1, 3);
    v->addWidget(Frame14);
    v->addStretch();
}

void T_artges::buildGrids() {
    auto makeGrid = [this](QBoxLayout* into, const QString& name,
                           const QList<ui::GridColumn>& columns, const ui::GridEditing& editing,
                           const QString& title = {}) {
        auto* grid = new ui::BoundGrid(ctx_.messages, this);
        grid->setObjectName(name);
        ui::configureGrid(grid, columns, editing, ctx_.messages);
        into->addWidget(grid, 1);
        if (into == pickers_) grid->setMinimumWidth(440);  // a pick list beside the blocks
        grid->setTitle(title);
        grid->hide();
        return grid;
    };
    const QList<ui::GridColumn> articles{{"art_ref", "Référence", 1500},
                                         {"art_li1", "Désignation ", 4000},
                                         {"art_fam", "Famille", 700},
                                         {"art_tip", "TIPS", 1500},
                                         {"art_lpp", "LPP", 1000}};
    DBGrid1 = makeGrid(gridsLayout_, "DBGrid1", articles, {});
    DBGrid10 = makeGrid(gridsLayout_, "DBGrid10", articles, {});
    DBGrid5 = makeGrid(gridsLayout_, "DBGrid5", articles.mid(0, 4), {});
    DBGrid5->hideField("art_lpp");

    // The pick lists take new rows (codes) or changed cells (names) as their Parts allow;
    // an empty or duplicate code is refused.
    const ui::GridEditing appendTips{false, true, tipsKeys_.get(), {}};
    const ui::GridEditing appendLpp{false, true, lppKeys_.get(), {}};
    DBGrid2 = makeGrid(
        pickers_, "DBGrid2",
        {{"cod_tips", "Code TIPS", 1500}, {"lib_tips", "Libellé   du T.I.PS.", 3500}}, appendTips);
    DBGrid2b = makeGrid(pickers_, "DBGrid2b",
                        {{"cod_tips", "Code TIPS", 1500},
                         {"lib_tips", "Libellé   du T.I.PS.", 3500},
                         {"ttc_tips", "Prix Vente", 1000, "Standard"}},
                        appendTips);
    DBGrid3 = makeGrid(pickers_, "DBGrid3",
                       {{"fou_cod", "Code", 800},
                        {"fou_nom", "Nom du fournisseur", 3000},
                        {"fou_l5", "Ville /Pays", 2000}},
                       {true, false, supplierKeys_.get(), {}}, "LES FOURNISSEURS");
    DBGrid4 = makeGrid(pickers_, "DBGrid4",
                       {{"num_par", "Famille", 800}, {"lib_par", "Désignation", 3000}},
                       {true, false, familyKeys_.get(), {}});
    DBGrid6 =
        makeGrid(pickers_, "DBGrid6", {{"cpt_aff", " Compte", 1300}, {"cpt_lib", "Libellé", 3500}},
                 {true, false, accountKeys_.get(), {}});
    Label37 = ui::namedLabel(this, "Label37");
    pickers_->addWidget(Label37);
    Label37->hide();
    DBGrid7 = makeGrid(pickers_, "DBGrid7",
                       {{"pro_ann", "", 400},
                        {"imm_art", "Immatriculation", 1200},
                        {"ref_art", "Référence", 1300},
                        {"fou_cde", "Fournis", 800},
                        {"num_dep", "dépôt", 600},
                        {"tes_vte", "vendu", 600},
                        {"num_vte", " Pièce", 800},
                        {"dat_vte", "Date Pièce", 1100},
                        {"dat_per", "Péremption", 1000},
                        {"pro_li1", "Libellé", 2500}},
                       {});
    DBGrid8 = makeGrid(pickers_, "DBGrid8",
                       {{"lpp_code", "Code LPP", 1000},
                        {"lpp_tips", "Code TIPS", 1500},
                        {"lpp_lib", "Libellé   du  LPP", 3500},
                        {"lpp_ttc", "Prix Vente", 1000, "Standard"}},
                       appendLpp, "LES CODES LPP");
    for (ui::BoundGrid* g : {DBGrid3, DBGrid8}) g->setSortOnHeaderClick(true);
}

void T_artges::buildMultiLpp() {
    Frame8 = ui::namedFrame(this, "Frame8", "Nomenclature LPP");
    Frame8->setAutoFillBackground(true);
    auto* v = new QVBoxLayout(Frame8);
    DBGrid9 = new ui::BoundGrid(ctx_.messages, Frame8);
    DBGrid9->setObjectName("DBGrid9");
    ui::configureGrid(DBGrid9,
                      {{"lpp_code", "Code LPP", 1000},
                       {"lpp_tips", "Code TIPS", 1500},
                       {"lpp_lib", "Libellé   du  LPP", 4500}},
                      {false, true, lppKeys_.get(), {}}, ctx_.messages);
    DBGrid9->setSortOnHeaderClick(true);
    v->addWidget(DBGrid9, 1);
    DBGrid9->setTitle(QStringLiteral("LES CODES LPP"));
    auto* boxes = new QGridLayout;
    for (int i = 0; i < 3; ++i) {
        txtlppN[i] = ui::namedBox(Frame8, QStringLiteral("txtlpp%1").arg(i + 1), 7);
        lbllppN[i] = ui::namedLabel(Frame8, QStringLiteral("lbllpp%1").arg(i + 1));
        boxes->addWidget(txtlppN[i], i, 0);
        boxes->addWidget(lbllppN[i], i, 1);
    }
    boxes->setColumnStretch(1, 1);
    v->addLayout(boxes);
    cmdfinlpp = ui::namedButton(Frame8, "cmdfinlpp", "&Fin codification");
    v->addWidget(cmdfinlpp, 0, Qt::AlignRight);
    Frame8->hide();
}

void T_artges::connectHandlers() {
    connect(Cmdref, &QPushButton::clicked, this, &T_artges::listByReference);
    connect(Cmdli1, &QPushButton::clicked, this, &T_artges::searchByDesignation);
    connect(Cmdsuitart, &QPushButton::clicked, this, &T_artges::completeRange);
    connect(Cmdsuits, &QPushButton::clicked, this, &T_artges::similarContinue);
    connect(Cmdabans, &QPushButton::clicked, this, &T_artges::similarAbandon);
    connect(cmdtips, &QPushButton::clicked, this, &T_artges::openTips);
    connect(cmdlpp, &QPushButton::clicked, this, &T_artges::openLpp);
    connect(Cmdfou, &QPushButton::clicked, this, &T_artges::openSuppliers);
    connect(Cmdfam, &QPushButton::clicked, this, &T_artges::openFamilies);
    connect(cmdsfam, &QPushButton::clicked, this, &T_artges::openSubFamilies);
    const std::pair<QPushButton*, AccountKind> accountButtons[] = {{Cmdvte, AccountKind::Sales},
                                                                   {Cmdexp, AccountKind::Export},
                                                                   {Cmdach, AccountKind::Purchase},
                                                                   {Cmdstk, AccountKind::Fourth}};
    for (const auto& [button, kind] : accountButtons)
        connect(button, &QPushButton::clicked, this, [this, kind = kind] { openAccounts(kind); });
    connect(Cmdvisstk, &QPushButton::clicked, this, &T_artges::showUnits);
    connect(Cmdvismvt, &QPushButton::clicked, this, &T_artges::showMovements);
    connect(Cmdgesfou, &QPushButton::clicked, this, &T_artges::openSupplierWindow);
    connect(cmdfinlpp, &QPushButton::clicked, this, &T_artges::endMultiLpp);
    const Category categories[] = {Category::Tips, Category::Lpp, Category::Multi};
    for (int i = 0; i < 3; ++i)
        connect(Option1[i], &QRadioButton::clicked, this,
                [this, c = categories[i]] { chooseCategoryOption(c); });
    connect(Option7[0], &QRadioButton::clicked, this,
            [this] { choosePriceOption(PriceBasis::HT); });
    connect(Option7[1], &QRadioButton::clicked, this,
            [this] { choosePriceOption(PriceBasis::TTC); });

    connect(DBGrid1, &ui::BoundGrid::rowActivated, this, &T_artges::chooseFromList);
    connect(DBGrid10, &ui::BoundGrid::rowActivated, this, &T_artges::chooseMatch);
    connect(DBGrid2, &ui::BoundGrid::rowActivated, this, &T_artges::pickTips);
    connect(DBGrid2b, &ui::BoundGrid::rowActivated, this, &T_artges::pickTips);
    connect(DBGrid3, &ui::BoundGrid::rowActivated, this, &T_artges::pickSupplier);
    connect(DBGrid4, &ui::BoundGrid::rowActivated, this, &T_artges::pickFamily);
    connect(DBGrid6, &ui::BoundGrid::rowActivated, this, &T_artges::pickAccount);
    connect(DBGrid7, &ui::BoundGrid::rowActivated, this, &T_artges::openUnit);
    connect(DBGrid8, &ui::BoundGrid::rowActivated, this, &T_artges::pickLpp);
    connect(DBGrid9, &ui::BoundGrid::rowActivated, this, &T_artges::pickMultiLpp);

    // Boxes checked when they are left.
    auto upper = [this](QLineEdit* box) {
        focusChecks_.add(box, [box] {
            box->setText(box->text().toUpper());
            return true;
        });
    };
    // Annuler takes no focus: a refused reference never keeps the user from cancelling.
    cmdannule->setFocusPolicy(Qt::NoFocus);
    focusChecks_.add(Txtref, [this] { return leaveReference(); });
    focusChecks_.add(Txtli1, [this] { return leaveDesignation(); });
    upper(Txtli2);
    if (!inst_.thirdLineIsEnglish()) upper(txtli3);
    focusChecks_.add(
        Txtop1, [this] { return leaveWith([this] { return leaveKind(db_, screen_, inst_); }); });
    focusChecks_.add(Txtop2,
                     [this] { return leaveWith([this] { return leaveStocked(screen_); }); });
    focusChecks_.add(Txtop3,
                     [this] { return leaveWith([this] { return leaveTracked(screen_); }); });
    focusChecks_.add(Txttyp, [this] {
        if (!editing()) return true;
        readScreen();
        const QString refusal = leaveManufacturingType(screen_, inst_);
        paint();
        if (!refusal.isEmpty()) ctx_.messages.inform(refusal);
        if (screen_.fields.txttyp == QLatin1String("F") && inst_.ean() && creating()) offerEan();
        return refusal.isEmpty();
    });
    focusChecks_.add(Txthom,
                     [this] { return leaveWith([this] { return leaveMarking(screen_); }); });
    focusChecks_.add(Txtste,
                     [this] { return leaveWith([this] { return leaveSterilisation(screen_); }); });
    focusChecks_.add(Txtori, [this] { return leaveWith([this] { return leaveOrigin(screen_); }); });
    focusChecks_.add(txtgpie, [this] {
        readScreen();
        leavePieces(screen_);
        paintBoxes();
        return true;
    });
    focusChecks_.add(Txtrem, [this] {
        return leaveWith([this] {
            leaveDiscountClass(screen_);
            return QString();
        });
    });
    focusChecks_.add(Txtfou, [this] { return leaveSupplier(); });
    focusChecks_.add(Txtfam, [this] { return leaveFamilyBox(); });
    focusChecks_.add(txtsfam, [this] { return leaveSubFamilyBox(); });
    focusChecks_.add(Txttva, [this] { return leaveVat(); });
    focusChecks_.add(Txtpv1, [this] { return leavePrice(); });
    focusChecks_.add(Txtttc, [this] { return leavePrice(); });
    const std::pair<QLineEdit*, AccountKind> accountBoxes[] = {{Txtcpt, AccountKind::Sales},
                                                               {Txtcpte, AccountKind::Export},
                                                               {Txtcpta, AccountKind::Purchase},
                                                               {Txtcpts, AccountKind::Fourth}};
    for (const auto& [box, kind] : accountBoxes)
        focusChecks_.add(box, [this, kind = kind] { return leaveAccount(kind); });
    focusChecks_.add(Txttip, [this] { return leaveTips(); });
    focusChecks_.add(txtlpp, [this] { return leaveLpp(); });
    for (int i = 0; i < 3; ++i)
        focusChecks_.add(txtlppN[i], [this, i] { return leaveMultiLppBox(i); });

    // Entering these boxes, and the apostrophe in the designations.
    for (QWidget* w : std::initializer_list<QWidget*>{
             Txtfam, Txttip, txtlpp, txtlppN[0], txtlppN[1], txtlppN[2], Txtli1, Txtli2, txtli3})
        w->installEventFilter(this);
}

// --- The screen and the controls ---

void T_artges::readScreen() {
    ArticleFields& f = screen_.fields;
    for (const Binding& b : boxes_) f.*(b.field) = b.box->text();
    f.txtmemo = Txtmemo->toPlainText();
    const Category categories[] = {Category::Tips, Category::Lpp, Category::Multi};
    const int category = checkedOption(Option1);
    f.category = category < 0 ? Category::None : categories[category];
    const int basis = checkedOption(Option7);
    f.basis = basis == 0 ? PriceBasis::HT : basis == 1 ? PriceBasis::TTC : PriceBasis::None;
    followVatCode(db_, screen_);  // a code typed and not left yet prices with its own rate
}

void T_artges::paintBoxes() {
    // A code set by a rule (a new article's "1") shows its own rate, and prices with it.
    followVatCode(db_, screen_);
    const ArticleFields& f = screen_.fields;
    for (const Binding& b : boxes_)
        if (b.box->text() != f.*(b.field)) b.box->setText(f.*(b.field));
    if (Txtmemo->toPlainText() != f.txtmemo) Txtmemo->setPlainText(f.txtmemo);
    for (const LabelBinding& l : labels_) l.label->setText(screen_.*(l.text));
    switch (f.category) {
        case Category::Tips:
            checkOption(Option1, 0);
            break;
        case Category::Lpp:
            checkOption(Option1, 1);
            break;
        case Category::Multi:
            checkOption(Option1, 2);
            break;
        case Category::None:
            checkOption(Option1, -1);
            break;
    }
    checkOption(Option7, f.basis == PriceBasis::HT ? 0 : f.basis == PriceBasis::TTC ? 1 : -1);
}

void T_artges::paintBlocks() {
    Frame1->setVisible(screen_.frame1);
    Frame3->setVisible(screen_.frame3);
    Frame6->setVisible(screen_.frame6);
    Frame7->setVisible(screen_.frame7);
    Frame12->setVisible(screen_.frame12);
    FramePieces->setVisible(screen_.frame5);
    Label38->setVisible(screen_.eanShown);
    txtart_ean->setVisible(screen_.eanShown);
    for (QLineEdit* box : {Txttyp, Txthom, Txtste}) box->setEnabled(screen_.typeBoxesEnabled);
}

void T_artges::moveOnTo(QWidget* to) {
    if (qobject_cast<QAbstractButton*>(QApplication::focusWidget())) return;  // the click goes on
    if (to->isVisible() && to->isEnabled()) to->setFocus(Qt::OtherFocusReason);
}

bool T_artges::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        (watched == Txtli1 || watched == Txtli2 || watched == txtli3) &&
        static_cast<QKeyEvent*>(event)->text() == QLatin1String("'")) {
        ctx_.messages.inform(msg::kApostrophe);
        return true;
    }
    const bool entered = watched == Txtfam || watched == Txttip || watched == txtlpp ||
                         std::find(txtlppN.begin(), txtlppN.end(), watched) != txtlppN.end();
    if (event->type() == QEvent::FocusIn && entered) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            QPointer<QWidget> box = static_cast<QWidget*>(watched);
            QMetaObject::invokeMethod(
                this,
                [this, box] {
                    if (box && box->hasFocus()) onFocusIn(box);
                },
                Qt::QueuedConnection);
        }
    }
    return shell::RecordWindow::eventFilter(watched, event);
}

void T_artges::onFocusIn(QWidget* box) {
    // No grid edit is written here: the grid left for this box has just done it.
    if (!loaded()) return;
    ui::guarded(ctx_.messages, [&] {
        for (QLineEdit* code : txtlppN)
            if (box == code && !code->text().isEmpty()) code->selectAll();
        if (!editing()) return;
        readScreen();
        const Category category = screen_.fields.category;
        if (box == Txtfam && creating()) openFamilies();
        if (box == Txttip && category == Category::Lpp) txtlpp->setFocus();
        if (box == txtlpp && category == Category::Tips) Txttip->setFocus();
        if ((box == Txttip || box == txtlpp) && category == Category::Multi) openMultiLppFrame();
    });
}

void T_artges::resizeEvent(QResizeEvent* event) {
    shell::RecordWindow::resizeEvent(event);
    if (Frame8 && Frame8->isVisible()) Frame8->setGeometry(rect());
}

// --- Record cycle ---

void T_artges::clearFields() {
    readScreen();
    clearArticle(screen_, inst_, creating());
    paintBoxes();
}

void T_artges::showRow(const db::Record& row) {
    showArticle(db_, row, inst_, screen_);
    paint();
}

db::Record T_artges::rowToWrite() {
    readScreen();
    return articleRowToWrite(screen_.fields, inst_, creating());
}

QStringList T_artges::typedKey() const {
    return {Txtref->text()};
}

QWidget* T_artges::keyBox(int) const {
    return Txtref;
}

QWidget* T_artges::firstEditBox(bool creating) const {
    return creating ? static_cast<QWidget*>(Txtref) : Txtli1;
}

void T_artges::enterEdit(bool creating) {
    pendingMultiLpp_.reset();
    if (creating) {
        // "&Nouvel Article": the defaults of a new article, its four accounts included.
        readScreen();
        clearArticle(screen_, inst_, true);
        paintBoxes();
        openedRef_.clear();
    } else {
        openedRef_ = screen_.ref_cours;
    }
}

void T_artges::completeRange() {
    act([&] {
        readScreen();
        startFromModel(screen_);
        setMode(Mode::Create);
        pendingMultiLpp_.reset();
        openedRef_.clear();
        Frame1->show();
        Frmopt->hide();
        Frmmaj->show();
        updateVisu();
        ui::restoreNormalCursor();
        paintBoxes();
        Txtref->setFocus();
    });
}

void T_artges::cancel() {
    act([&] { cancelStep(); });
}

void T_artges::cancelStep() {
    setMode(Mode::Browse);
    pendingMultiLpp_.reset();
    ui::restoreNormalCursor();
    Frmmaj->hide();
    Frame2->hide();
    DBGrid5->hide();
    Frmopt->show();
    Frame1->show();
    updateVisu();
    // The whole table in reference order, on the article kept for the return or the next one.
    openCursor(byReference());
    if (!cursor().empty() &&
        !cursor().findFirst(QStringLiteral("art_ref >= ?"), {screen_.ref_cours}))
        cursor().moveLast();
    showCurrent();
}

void T_artges::validate() {
    act([&] {
        ui::BusyCursor busy;
        if (!editing()) return;
        readScreen();
        if (const std::optional<Refusal> refusal = checkArticle(screen_)) {
            paintBoxes();
            refuse(refusal->message, findChild<QWidget*>(refusal->focus));
            return;
        }
        paintBoxes();
        SaveRequest request;
        request.mode = creating() ? EditMode::Creating : EditMode::Modifying;
        request.originalRef = openedRef_;
        if (creating() && pendingMultiLpp_) request.multiLpp = pendingMultiLpp_->codes;
        Frmmaj->hide();
        SaveResult result;
        try {
            result =
                saveArticle(db_, gencode_ ? &*gencode_ : nullptr, screen_.fields, inst_, request);
        } catch (...) {
            Frmmaj->show();  // the entry stays as typed, to be saved again or cancelled
            throw;
        }
        ui::restoreNormalCursor();
        if (result.outcome == ui::SaveOutcome::AlreadyExists ||
            result.outcome == ui::SaveOutcome::DoesNotExist) {
            // Nothing typed is lost: the entry stays open on the reference box.
            Frmmaj->show();
            refuse(result.outcome == ui::SaveOutcome::AlreadyExists ? msg::kCodeExiste
                                                                     : msg::kCodeInexistant,
                   Txtref);
            return;
        }
        if (result.eanMissing) ctx_.messages.inform(msg::kProblemeGencode);
        screen_.ref_cours = screen_.fields.txtref;
        cancelStep();
    });
}

void T_artges::remove() {
    act([&] {
        if (!ctx_.messages.ask(ui::msg::kSupprimer, ui::Icon::Question)) {
            cancelStep();
            return;
        }
        if (!cursor().bof() && !cursor().eof() &&
            deleteArticle(db_, cursor().text(QStringLiteral("art_ref"))) ==
                DeleteOutcome::HasStockOrOrders)
            ctx_.messages.inform(msg::kStockOuCommande);
        cancelStep();
    });
}

void T_artges::listView() {
    act([&] { ctx_.windows.open(QStringLiteral("T_artedt")); });
}

// --- Finding articles ---

void T_artges::showReference(const QString& reference) {
    screen_.ref_cours = reference;
    cancelStep();
}

bool T_artges::leaveReference() {
    readScreen();
    const QString typed = screen_.fields.txtref.toUpper();
    Txtref->setText(typed);
    if (typed == screen_.ref_cours) return true;
    if (editing()) {
        const ReferenceMatch m = lookUpReference(db_, typed, true);
        // A refused reference keeps the entry as typed, the focus back on the box.
        if (creating() && m.count > 0) {
            ctx_.messages.inform(msg::kCodeExiste);
            return false;
        }
        if (!creating() && m.count == 0) {
            ctx_.messages.inform(msg::kCodeInexistant);
            return false;
        }
        return true;
    }
    const ReferenceMatch m = lookUpReference(db_, typed, false);
    if (m.count == 0) {
        ctx_.messages.inform(msg::kReferenceInconnue);
        readScreen();
        clearArticle(screen_, inst_, false);
        paintBoxes();
        return false;
    }
    if (m.count == 1) {
        Txtref->setText(m.reference);
        showReference(m.reference);
        return true;
    }
    if (DBGrid10->setQuery(db_.handle(), m.list.sql, m.list.params)) DBGrid10->show();
    return true;
}

void T_artges::chooseMatch(int row) {
    act([&] {
        const QString reference = DBGrid10->queryModel()->record(row).text("art_ref");
        Txtref->setText(reference);
        DBGrid10->hide();
        if (mode() == Mode::Browse) {
            showReference(reference);
        } else if (creating()) {
            ctx_.messages.inform(msg::kCodeExiste);
            Txtref->setFocus();
        }
    });
}

void T_artges::listByReference() {
    act([&] {
        const ArticleQuery q = allArticlesByReference();
        if (!DBGrid1->setQuery(db_.handle(), q.sql, q.params)) return;
        for (QWidget* w : std::initializer_list<QWidget*>{Frame1, Frame3, Frame6, Frame12, Frmopt})
            w->hide();
        hidePickers();
        DBGrid1->show();
    });
}

void T_artges::chooseFromList(int row) {
    act([&] {
        const QString reference = DBGrid1->queryModel()->record(row).text("art_ref");
        Txtref->setText(reference);
        // A choice in a list comes back to browsing, both flags clear.
        setMode(Mode::Browse);
        Frame3->hide();
        Frmmaj->hide();
        DBGrid1->hide();
        Frame1->show();
        Frmopt->show();
        updateVisu();
        openCursor(tableOrder());
        if (!cursor().empty()) cursor().findFirst(QStringLiteral("art_ref = ?"), {reference});
        showCurrent();
    });
}

void T_artges::searchByDesignation() {
    act([&] {
        readScreen();
        clearArticle(screen_, inst_, creating());
        screen_.fields.txtref = kDesignationSearchMark;
        paintBoxes();
        Txtli1->setFocus();
    });
}

bool T_artges::leaveDesignation() {
    Txtli1->setText(Txtli1->text().toUpper());
    if (mode() == Mode::Modify) return true;
    const ArticleQuery q = designationQuery(Txtli1->text());
    const bool found = !firstRows(db_, q, 1).isEmpty();
    if (Txtref->text() == kDesignationSearchMark) {
        if (!found) {
            ctx_.messages.inform(msg::kAucunArticle);
            return false;
        }
        if (!DBGrid1->setQuery(db_.handle(), q.sql, q.params)) return true;
        for (QWidget* w : std::initializer_list<QWidget*>{Frame1, Frame2, Frame3, Frmopt, Frmmaj})
            w->hide();
        hidePickers();
        DBGrid1->show();
        return true;
    }
    // Articles whose designation begins the same way: go on or abandon, while creating only
    // (browsing, the box shows the article's own). A designation not typed yet is like none.
    if (mode() != Mode::Create) return true;
    if (!found || Txtli1->text().trimmed().isEmpty()) return true;
    if (!DBGrid5->setQuery(db_.handle(), q.sql, q.params)) return true;
    hidePickers();
    Frmopt->hide();
    Frmmaj->hide();
    Frame2->show();
    DBGrid5->show();
    return true;
}

void T_artges::similarContinue() {
    act([&] {
        DBGrid5->hide();
        Frame2->hide();
        if (!editing()) {
            // Browsing: what is typed goes on as a modification of the article shown.
            if (Txtref->text().isEmpty() || Txtref->text() == kDesignationSearchMark) {
                Frmopt->show();
                return;
            }
            setMode(Mode::Modify);
            openedRef_ = Txtref->text();
        }
        Frmmaj->show();
        updateVisu();
        Txtli2->setFocus();
    });
}

void T_artges::similarAbandon() {
    act([&] {
        DBGrid5->hide();
        Frame2->hide();
        cancelStep();
    });
}

// --- Field handlers ---

bool T_artges::leaveWith(const std::function<QString()>& rule) {
    if (!editing()) return true;
    readScreen();
    const QString refusal = rule();
    paint();
    if (refusal.isEmpty()) return true;
    ctx_.messages.inform(refusal);
    return false;
}

void T_artges::hidePickers() {
    for (ui::BoundGrid* g :
         {DBGrid1, DBGrid2, DBGrid2b, DBGrid3, DBGrid4, DBGrid5, DBGrid6, DBGrid8})
        g->hide();
}

void T_artges::showPicker(ui::BoundGrid* grid, QSqlDatabase db, const ArticleQuery& query) {
    if (!grid->setQuery(db, query.sql, query.params)) return;
    hidePickers();
    grid->show();
}

void T_artges::offerEan() {
    // The first free code is shown; it is taken, under the reference saved, by Valider.
    if (!gencode_) return;
    if (const std::optional<QString> code = peekFreeEan(*gencode_)) {
        screen_.fields.txtart_ean = *code;
    } else {
        screen_.fields.txtart_ean.clear();
        ctx_.messages.inform(msg::kProblemeGencode);
    }
    paintBoxes();
}

void T_artges::openSuppliers() {
    act([&] {
        showPicker(DBGrid3, db_.handle(),
                   withColumns(supplierListQuery(), {"fou_cod", "fou_nom", "fou_l5"}));
    });
}

void T_artges::pickSupplier(int row) {
    act([&] {
        readScreen();
        if (editing()) {
            const db::Record r = DBGrid3->queryModel()->record(row);
            screen_.fields.txtfou = r.text("fou_cod");
            screen_.label7 = r.text("fou_nom");
            paintBoxes();
        }
        for (ui::BoundGrid* g : {DBGrid1, DBGrid2, DBGrid2b, DBGrid3}) g->hide();
    });
}

bool T_artges::leaveSupplier() {
    if (!editing()) return true;
    readScreen();
    screen_.fields.txtfou = supplierCode(screen_.fields.txtfou);
    const CodeLookup supplier = lookupSupplier(db_, screen_.fields.txtfou);
    showLookup(screen_.label7, supplier);
    paintBoxes();
    if (!supplier.found) openSuppliers();
    return true;
}

void T_artges::openFamilies() {
    act([&] {
        typ_fam_ = familyLetter(Txtop1->text());
        *familyKeys_ = ui::RecordStore(
            db_, codeListSpec(typ_fam_ == QLatin1String("A") ? CodeList::Families
                                                             : CodeList::AncillaryFamilies));
        showPicker(DBGrid4, db_.handle(),
                   withColumns(familyListQuery(typ_fam_), {"num_par", "lib_par"}));
    });
}

void T_artges::openSubFamilies() {
    act([&] {
        const ArticleQuery q = subFamilyListQuery(Txtfam->text());
        if (firstRows(db_, q, 1).isEmpty()) {
            ctx_.messages.inform(msg::kAucuneSousFamille);
            return;
        }
        typ_fam_ = QStringLiteral("S");
        *familyKeys_ = ui::RecordStore(db_, codeListSpec(CodeList::SubFamilies));
        showPicker(DBGrid4, db_.handle(), withColumns(q, {"num_par", "lib_par"}));
    });
}

void T_artges::pickFamily(int row) {
    act([&] {
        readScreen();
        const bool take = editing();
        if (take) {
            const db::Record r = DBGrid4->queryModel()->record(row);
            if (typ_fam_ == QLatin1String("S")) {
                screen_.fields.txtsfam = r.text("num_par");
                screen_.label43 = r.text("lib_par");
            } else {
                screen_.fields.txtfam = r.text("num_par");
                screen_.label8 = r.text("lib_par");
            }
            paintBoxes();
        }
        for (ui::BoundGrid* g : {DBGrid1, DBGrid2, DBGrid2b, DBGrid3, DBGrid4, DBGrid5}) g->hide();
        // In KA a new article takes the sales account of the family chosen.
        if (take && inst_.code == QLatin1String("KA") && typ_fam_ == QLatin1String("A") &&
            creating())
            leaveFamilyBox();
    });
}

bool T_artges::leaveFamilyBox() {
    if (!editing()) return true;
    readScreen();
    const bool found = leaveFamily(db_, screen_, inst_, creating());
    paintBoxes();
    if (!found) openFamilies();
    return true;
}

bool T_artges::leaveSubFamilyBox() {
    if (!editing() || !inst_.subFamily()) return true;
    readScreen();
    const bool found = leaveSubFamily(db_, screen_);
    paintBoxes();
    if (!found) openSubFamilies();
    return true;
}

bool T_artges::leaveVat() {
    if (!editing()) return true;
    readScreen();
    const VatCheck vat = checkVatCode(db_, screen_.fields.txttva);
    applyVatCheck(screen_, vat, creating());
    paintBoxes();
    if (vat.refusedAtOnce) return false;
    moveOnTo(screen_.fields.basis == PriceBasis::HT ? Txtpv1 : Txtttc);
    return true;
}

void T_artges::choosePriceOption(PriceBasis basis) {
    act([&] {
        readScreen();
        choosePriceBasis(screen_, basis, editing(), creating());
        paintBoxes();
        if (!editing()) return;
        if (Txtfou->text().isEmpty())
            Txtfou->setFocus();
        else
            (basis == PriceBasis::HT ? Txtpv1 : Txtttc)->setFocus();
    });
}

bool T_artges::leavePrice() {
    readScreen();
    computePrices(screen_, creating());
    paintBoxes();
    moveOnTo(Txtres);
    return true;
}

void T_artges::openAccounts(AccountKind kind) {
    act([&] {
        typ_cpt_ = kind;
        showPicker(DBGrid6, compta_.handle(),
                   withColumns(accountListQuery(kind, inst_), {"cpt_aff", "cpt_lib"}));
    });
}

void T_artges::pickAccount(int row) {
    act([&] {
        readScreen();
        if (editing()) {
            screen_.fields.*accountField(typ_cpt_) =
                DBGrid6->queryModel()->record(row).text("cpt_aff");
            paintBoxes();
        }
        for (ui::BoundGrid* g : {DBGrid1, DBGrid2, DBGrid2b, DBGrid3, DBGrid4, DBGrid5, DBGrid6})
            g->hide();
    });
}

bool T_artges::leaveAccount(AccountKind kind) {
    if (!editing()) return true;
    typ_cpt_ = kind;
    readScreen();
    const QString refusal = checkAccount(compta_, kind, screen_.fields.*accountField(kind));
    if (!refusal.isEmpty()) {
        ctx_.messages.inform(refusal);
        openAccounts(kind);
    }
    return true;
}

void T_artges::chooseCategoryOption(Category category) {
    act([&] {
        if (!editing()) return;
        readScreen();
        chooseCategory(screen_, category);
        paintBoxes();
        if (category == Category::Tips) Txttip->setFocus();
        if (category == Category::Lpp) txtlpp->setFocus();
        if (category == Category::Multi) openMultiLppFrame();
    });
}

void T_artges::openTips() {
    act([&] {
        if (!Option1[0]->isChecked()) return;
        const bool priced = inst_.tipsPrice();
        QStringList columns{"cod_tips", "lib_tips"};
        if (priced) columns << "ttc_tips";
        showPicker(priced ? DBGrid2b : DBGrid2, db_.handle(),
                   withColumns(tipsListQuery(), columns));
    });
}

void T_artges::pickTips(int row) {
    act([&] {
        auto* grid = qobject_cast<ui::BoundGrid*>(sender());
        readScreen();
        const bool take = editing() && grid;
        if (take) {
            const db::Record r = grid->queryModel()->record(row);
            screen_.fields.txttip = r.text("cod_tips");
            screen_.label2 = r.text("lib_tips");
            paintBoxes();
        }
        for (ui::BoundGrid* g : {DBGrid2, DBGrid2b, DBGrid1, DBGrid8}) g->hide();
        if (take) Txttip->setFocus();
    });
}

bool T_artges::leaveTips() {
    if (!editing()) return true;
    readScreen();
    const CodeLeave left = leaveTipsCode(db_, screen_, inst_, creating());
    paintBoxes();
    if (left == CodeLeave::OtherCategory) moveOnTo(txtlpp);
    if (left == CodeLeave::NotFound) openTips();
    if (left == CodeLeave::Found) moveOnTo(Txtfou);
    return true;
}

void T_artges::openLpp() {
    act([&] {
        if (!Option1[1]->isChecked()) return;
        showPicker(DBGrid8, db_.handle(),
                   withColumns(lppListQuery(), {"lpp_code", "lpp_tips", "lpp_lib", "lpp_ttc"}));
    });
}

void T_artges::pickLpp(int row) {
    act([&] {
        readScreen();
        const bool take = editing();
        if (take) {
            const db::Record r = DBGrid8->queryModel()->record(row);
            screen_.fields.txtlpp = r.text("lpp_code");
            screen_.fields.txttip = r.text("lpp_tips");
            screen_.label41 = r.text("lpp_lib");
            paintBoxes();
        }
        for (ui::BoundGrid* g : {DBGrid1, DBGrid2, DBGrid8}) g->hide();
        if (take) txtlpp->setFocus();
    });
}

bool T_artges::leaveLpp() {
    if (!editing()) return true;
    readScreen();
    const CodeLeave left = leaveLppCode(db_, screen_, creating());
    paintBoxes();
    if (left == CodeLeave::NotFound)
        openLpp();
    else
        moveOnTo(Txtfou);
    return true;
}

// --- Several LPP codes ---

void T_artges::openMultiLppFrame() {
    readScreen();
    chooseCategory(screen_, Category::Multi);
    paintBoxes();
    MultiLpp codes;
    if (creating()) {
        // A new article's codes are held until it is saved, under the reference saved.
        if (pendingMultiLpp_)
            codes = *pendingMultiLpp_;
        else if (std::optional<MultiLpp> stored = readMultiLpp(db_, Txtref->text()))
            codes = *stored;
    } else {
        codes = openMultiLpp(db_, openedRef_);
    }
    for (int i = 0; i < 3; ++i) {
        txtlppN[i]->setText(codes.codes[i]);
        lbllppN[i]->setText(codes.labels[i]);
    }
    const ArticleQuery all = withColumns(lppListQuery(), {"lpp_code", "lpp_tips", "lpp_lib"});
    DBGrid9->setQuery(db_.handle(), all.sql, all.params);
    Frame8->setGeometry(rect());
    Frame8->show();
    Frame8->raise();
    DBGrid9->show();
    txtlppN[0]->setFocus();
}

std::array<QString, 3> T_artges::multiLppCodes() const {
    return {txtlppN[0]->text(), txtlppN[1]->text(), txtlppN[2]->text()};
}

void T_artges::pickMultiLpp(int row) {
    act([&] {
        const db::Record r = DBGrid9->queryModel()->record(row);
        int box = 2;
        if (txtlppN[0]->text().isEmpty())
            box = 0;
        else if (txtlppN[1]->text().isEmpty())
            box = 1;
        txtlppN[box]->setText(r.text("lpp_code"));
        lbllppN[box]->setText(r.text("lpp_lib"));
    });
}

bool T_artges::leaveMultiLppBox(int index) {
    QLineEdit* box = txtlppN[index];
    if (box->text().isEmpty()) {
        lbllppN[index]->clear();
        return true;
    }
    const std::optional<QString> name = multiLppName(db_, box->text());
    if (!name) {
        ctx_.messages.inform(msg::kCodeInexistant);
        box->clear();
        lbllppN[index]->clear();
        return true;
    }
    lbllppN[index]->setText(*name);
    return true;
}

void T_artges::endMultiLpp() {
    act([&] {
        const std::array<QString, 3> codes = multiLppCodes();
        if (creating()) {
            MultiLpp held;
            held.codes = codes;
            for (int i = 0; i < 3; ++i) held.labels[i] = lbllppN[i]->text();
            pendingMultiLpp_ = held;
        } else if (mode() == Mode::Modify) {
            saveMultiLpp(db_, openedRef_, codes);
        }
        Frame8->hide();
        Txtfou->setFocus();
    });
}

// --- Stock views and hand-overs ---

void T_artges::showUnits() {
    act([&] {
        if (Txtaig->text() != QLatin1String("O")) {
            ctx_.messages.inform(msg::kNonSuivie);
            return;
        }
        const ArticleQuery q = withColumns(unitsInStockQuery(Txtref->text()), kUnitColumns);
        if (firstRows(db_, q, 1).isEmpty()) {
            ctx_.messages.inform(msg::kAucunProduit);
            return;
        }
        if (!DBGrid7->setQuery(db_.handle(), q.sql, q.params)) return;
        Label37->setText(selectionCountText(DBGrid7->queryModel()->totalCount()));
        Label37->show();
        DBGrid7->show();
    });
}

void T_artges::openUnit(int row) {
    act([&] {
        // The unit window takes the immatriculation once it is part of the program.
        if (!ctx_.windows.isRegistered(QStringLiteral("T_proges"))) return;
        Label37->hide();
        DBGrid7->hide();
        ctx_.state.imm_visu = DBGrid7->queryModel()->record(row).text("imm_art");
        ctx_.windows.open(QStringLiteral("T_proges"));
        closeWindow();
    });
}

void T_artges::showMovements() {
    act([&] {
        if (Txtaig->text() != QLatin1String("K")) {
            ctx_.messages.inform(msg::kReserveNonSuivies);
            return;
        }
        ctx_.state.ref_visu = Txtref->text();
        ctx_.windows.open(QStringLiteral("T_nsvges"));
        closeWindow();
    });
}

void T_artges::openSupplierWindow() {
    act([&] {
        DBGrid3->hide();
        ctx_.windows.open(QStringLiteral("T_fouges"));
    });
}

}  // namespace borvex::articles
