// The controls of T_artges: identification, regulatory and commercial blocks, the grids and the
// multi-LPP frame, and the connections of their handlers.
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

#include "articles/T_artges.h"
#include "articles/T_artges_parts.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/controls.h"
#include "platform/ui/error_report.h"
#include "platform/ui/grid_setup.h"
#include "platform/ui/window_setup.h"

namespace borvex::articles {

using namespace artges;

void T_artges::build() {
    // Rebuilds the skeleton's top layout. The main column must be a QVBoxLayout, because
    // qobject_cast gives null for any other layout. Frame1 is taken out of it so it can move into
    // the left column of a new row, and the pick lists get the right column. The stretch factors 3
    // and 2 share any spare width 3:2, so out of 500 extra pixels the form gets 300 and the
    // pickers get 200.
    auto* main = qobject_cast<QVBoxLayout*>(layout());
    main->removeWidget(Frame1);
    auto* body = new QHBoxLayout;
    auto* form = new QVBoxLayout;
    body->addLayout(form, 3);
    pickers_ = new QVBoxLayout;
    body->addLayout(pickers_, 2);
    // Index 1 puts the new row second in the main column, just after the item the skeleton placed
    // first.
    main->insertLayout(1, body);

    // buildIdentification fills fieldsLayout() with controls parented to Frame1, so Frame1 has to
    // be complete before it is added to the form column.
    buildIdentification();
    form->addWidget(Frame1);
    auto* middle = new QHBoxLayout;
    Frame6 = ui::namedFrame(this, "Frame6");
    Frame12 = ui::namedFrame(this, "Frame12");
    // Frame6 and Frame12 must exist before these calls, because each builder sets its layout
    // directly on the frame it is given.
    buildRegulatory(Frame6);
    buildCommercial(Frame12);
    Frame3 = ui::namedFrame(this, "Frame3");
    Txtmemo = new QPlainTextEdit(Frame3);
    Txtmemo->setObjectName("Txtmemo");
    (new QVBoxLayout(Frame3))->addWidget(Txtmemo);
    // The memo frame starts hidden. In the middle row it has stretch 2, against 1 each for the
    // regulatory and commercial blocks.
    Frame3->hide();
    middle->addWidget(Frame6, 1);
    middle->addWidget(Frame12, 1);
    middle->addWidget(Frame3, 2);
    form->addLayout(middle);

    auto* bottom = new QHBoxLayout;
    // The skeleton's list band is not used here; "Frame5" is the piece-number frame.
    renameListBand(QStringLiteral("FrameListe"));
    // Lookups by object name return the first match. This frame can only take the name "Frame5"
    // once the renameListBand call has freed it, or such lookups would become ambiguous.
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
    // Cmdvisu is taken out of the band's layout before it is reparented into Frame4. The "&" in
    // its text makes Alt+V its mnemonic. The fixed vertical policy stops it from growing taller
    // than its row.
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
    // Cmdsuitart is created in Frmopt but is not placed in a layout yet. The rebuild of the band
    // below gives it its position.
    Cmdsuitart = ui::namedButton(Frmopt, "Cmdsuitart", "&Compl. Gamme");
    CmdAjout->setText(QStringLiteral("&Nouvel Article"));
    // removeWidget only detaches the buttons and does not delete them. Re-adding them appends them
    // in the new order, so "&Compl. Gamme" sits between "&Nouvel Article" and Modifier, and
    // cmdLast moves after CmdQuitte. Any other item in Frmopt's layout stays ahead of them.
    for (QPushButton* b :
         {cmdFirst, CmdPrecede, CmdSuivant, cmdLast, CmdModifier, CmdAjout, CmdSupprime, CmdQuitte})
        options->removeWidget(b);
    for (QPushButton* b : {cmdFirst, CmdPrecede, CmdSuivant, CmdAjout, Cmdsuitart, CmdModifier,
                           CmdSupprime, CmdQuitte, cmdLast})
        options->addWidget(b);
    // Frame2 holds the two buttons of the similar-designation step. It goes in at index 2 of the
    // band layout and starts hidden.
    Frame2 = ui::namedFrame(this, "Frame2");
    auto* similar = new QHBoxLayout(Frame2);
    Cmdsuits = ui::namedButton(Frame2, "Cmdsuits", "Suite de la saisie");
    Cmdabans = ui::namedButton(Frame2, "Cmdabans", "Abandon de la saisie");
    similar->addWidget(Cmdsuits);
    similar->addWidget(Cmdabans);
    bandLayout_->insertWidget(2, Frame2);
    Frame2->hide();

    // buildGrids adds the pick lists to pickers_, which is created above. The grids also receive
    // the key-store pointers exactly as they stand when build runs.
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
    // Both tables copy the control pointers as they are at this point. They must therefore be
    // filled after every control listed exists; a box created later would be stored here as null.
    // Txtaig and txttar are listed even though they are hidden, so their values still pass through
    // the screen.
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
    // Every control below is parented to Frame1 and placed in the grid that fieldsLayout()
    // returns. Column 0 holds buttons and captions, column 1 the short boxes, column 2 Cmdli1, and
    // column 3 the three designation lines.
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
    // The kind row sits on grid row 3 and spans columns 0 to 3. Label33 ends the row and is filled
    // in from the screen's label33 text.
    g->addLayout(kinds, 3, 0, 1, 4);

    Frame15 = ui::namedFrame(Frame1, "Frame15", "Prix en : ");
    auto* stock = new QGridLayout(Frame15);
    Label19 = ui::namedLabel(Frame15, "Label19");
    Label22 = ui::namedLabel(Frame15, "Label22");
    Label24 = ui::namedLabel(Frame15, "Label24");
    Label28 = ui::namedLabel(Frame15, "Label28");
    Label29 = ui::namedLabel(Frame15, "Label29");
    Txtmin = ui::namedBox(Frame15, "Txtmin", 3);
    // Each entry pairs a caption with the widget that shows its value. Five are labels painted
    // from the screen; the last, Stock Mini, is an editable box.
    const std::pair<const char*, QWidget*> figures[] = {{"Quantité Stock", Label19},
                                                        {"Prix Achat Moyen", Label22},
                                                        {"Dernier P.Achat", Label24},
                                                        {"Encours Commande Clients", Label28},
                                                        {"Encours Commande Fournisseurs", Label29},
                                                        {"Stock Mini", Txtmin}};
    int row = 0;
    for (const auto& [text, value] : figures) {
        stock->addWidget(caption(Frame15, QString::fromUtf8(text)), row, 0);
        // The post-increment puts the caption and its value on the same row and then moves on. The
        // first figure lands on row 0 and Stock Mini on row 5.
        stock->addWidget(value, row++, 1, Qt::AlignRight);
        // Only QLabel values get right-aligned text. For Txtmin, a QLineEdit, the cast gives null
        // and the box is left as it is.
        if (auto* label = qobject_cast<QLabel*>(value))
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // The stock figures take column 4 across rows 0 to 3, beside the identification fields.
    // Stretching column 3 gives the spare width to the designation boxes.
    g->addWidget(Frame15, 0, 4, 4, 1);
    g->setColumnStretch(3, 1);

    // Kept in hidden boxes, as the stock genre and the price basis letter.
    Txtaig = ui::namedBox(Frame1, "Txtaig", 1);
    // These boxes are parented to Frame1 but placed in no layout. Hiding them keeps them off
    // screen while their text still round-trips through boxes_.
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
    // The button index matches the Category table in connectHandlers: 0 is TIPS, 1 is LPP, 2 is
    // several LPP. QRadioButton is auto-exclusive among siblings, so exactly one of the three in
    // Frame7 can be checked.
    const char* categories[] = {"TIPS", "LPP", "Plusieurs LPP"};
    for (int i = 0; i < 3; ++i) {
        Option1[i] = ui::namedOption(Frame7, QStringLiteral("Option1_%1").arg(i), categories[i]);
        category->addWidget(Option1[i]);
    }
    category->addStretch();
    types->addLayout(category, 3, 0, 1, 2);
    // setChecked does not emit clicked, so this default does not run chooseCategoryOption.
    Option1[1]->setChecked(true);
    v->addWidget(Frame7);

    auto* codes = new QGridLayout;
    cmdtips = ui::namedButton(parent, "cmdtips", "T.I.P.S.");
    Txttip = ui::namedBox(parent, "Txttip", 21);
    // The minimum width is 16 average characters, which keeps the box readable when the column is
    // narrow.
    Txttip->setMinimumWidth(Txttip->fontMetrics().averageCharWidth() * 16);
    Label2 = ui::namedLabel(parent, "Label2");
    cmdlpp = ui::namedButton(parent, "cmdlpp", "LPP");
    txtlpp = ui::namedBox(parent, "txtlpp", 7);
    Label41 = ui::namedLabel(parent, "Label41");
    Label3 = ui::namedLabel(parent, "Label3", "N° HOMOLOGATION :");
    Txtnho = ui::namedBox(parent, "Txtnho", 15);
    // Both name labels wrap, so a long TIPS or LPP name grows downwards instead of widening the
    // block.
    for (QLabel* l : {Label2, Label41}) l->setWordWrap(true);
    codes->addWidget(cmdtips, 0, 0);
    codes->addWidget(Txttip, 0, 1);
    codes->addWidget(Label2, 1, 0, 1, 2);
    codes->addWidget(cmdlpp, 2, 0);
    // Left alignment keeps the short boxes at their own width rather than stretching them across
    // column 1, which takes the spare width.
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

    // Frame13 is a local pointer, not a member. Its radio buttons and boxes are reached through
    // Option7 and the box members.
    auto* Frame13 = ui::namedFrame(parent, "Frame13", "Cet article est vendu");
    auto* prices = new QGridLayout(Frame13);
    Option7[0] = ui::namedOption(Frame13, "Option7_0", "HT");
    Option7[1] = ui::namedOption(Frame13, "Option7_1", "TTC");
    // The TTC basis is checked by default. As with Option1, setChecked here triggers no
    // choosePriceOption.
    Option7[1]->setChecked(true);
    // The VAT code comes before the prices, on screen and in the keyboard order (the order the
    // boxes are made in): one price is computed from the other at its rate.
    Txttva = ui::namedBox(Frame13, "Txttva", 1);
    // Label10 shows the rate that belongs to the VAT code typed in Txttva.
    Label10 = ui::namedLabel(Frame13, "Label10", "taux");
    Txtpv1 = ui::namedBox(Frame13, "Txtpv1", 12);
    Txtttc = ui::namedBox(Frame13, "Txtttc", 12);
    // Txtres is created after both prices, so it comes last in this frame's keyboard order.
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

    // The four buttons and boxes are paired in the same order as the AccountKind tables in
    // connectHandlers: Vente with Sales, Export with Export, Achat with Purchase, Stock with
    // Fourth.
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
    // Every grid made here is parented to the window, added with stretch 1 to the layout it is
    // given, and starts hidden. The title is empty unless one is passed.
    auto makeGrid = [this](QBoxLayout* into, const QString& name,
                           const QList<ui::GridColumn>& columns, const ui::GridEditing& editing,
                           const QString& title = {}) {
        auto* grid = new ui::BoundGrid(ctx_.messages, this);
        grid->setObjectName(name);
        ui::configureGrid(grid, columns, editing, ctx_.messages);
        into->addWidget(grid, 1);
        // This is a pointer comparison. Only grids put in pickers_ get the 440-pixel minimum; the
        // article lists in gridsLayout_ keep their natural width.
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
    // DBGrid1 and DBGrid10 show the same five article columns. DBGrid5 takes the first four
    // through mid(0, 4), art_ref up to art_tip.
    DBGrid1 = makeGrid(gridsLayout_, "DBGrid1", articles, {});
    DBGrid10 = makeGrid(gridsLayout_, "DBGrid10", articles, {});
    DBGrid5 = makeGrid(gridsLayout_, "DBGrid5", articles.mid(0, 4), {});
    DBGrid5->hideField("art_lpp");

    // The pick lists take new rows (codes) or changed cells (names), as each list allows;
    // an empty or duplicate code is refused.
    const ui::GridEditing appendTips{false, true, tipsKeys_.get(), {}};
    const ui::GridEditing appendLpp{false, true, lppKeys_.get(), {}};
    DBGrid2 = makeGrid(
        pickers_, "DBGrid2",
        {{"cod_tips", "Code TIPS", 1500}, {"lib_tips", "Libellé   du T.I.PS.", 3500}}, appendTips);
    // DBGrid2b differs from DBGrid2 only by the ttc_tips price column. Both are wired to pickTips.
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
    // Only DBGrid4 is wired to pickFamily, so every family list the window offers is shown in this
    // one grid.
    DBGrid4 = makeGrid(pickers_, "DBGrid4",
                       {{"num_par", "Famille", 800}, {"lib_par", "Désignation", 3000}},
                       {true, false, familyKeys_.get(), {}});
    // A single grid serves all four account kinds. pickAccount is its only handler, which is why
    // the kind being picked is kept in typ_cpt_.
    DBGrid6 =
        makeGrid(pickers_, "DBGrid6", {{"cpt_aff", " Compte", 1300}, {"cpt_lib", "Libellé", 3500}},
                 {true, false, accountKeys_.get(), {}});
    // Label37 is added to the picker column between DBGrid6 and DBGrid7, and it starts hidden.
    Label37 = ui::namedLabel(this, "Label37");
    pickers_->addWidget(Label37);
    Label37->hide();
    // The stock-unit list takes no editing setup. Activating a row opens that unit through
    // openUnit.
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
    // Sorting by a header click is turned on only for the supplier and LPP lists; DBGrid9 turns it
    // on for itself below.
    for (ui::BoundGrid* g : {DBGrid3, DBGrid8}) g->setSortOnHeaderClick(true);
}

void T_artges::buildMultiLpp() {
    Frame8 = ui::namedFrame(this, "Frame8", "Nomenclature LPP");
    // The background is filled with the palette's window colour, so the frame is opaque when it
    // lies over other controls. It is placed in no layout, so it keeps whatever geometry it is
    // given directly.
    Frame8->setAutoFillBackground(true);
    auto* v = new QVBoxLayout(Frame8);
    DBGrid9 = new ui::BoundGrid(ctx_.messages, Frame8);
    DBGrid9->setObjectName("DBGrid9");
    // DBGrid9 uses the same lppKeys_ store as DBGrid8, so codes appended in either grid are
    // checked against one set of keys.
    ui::configureGrid(DBGrid9,
                      {{"lpp_code", "Code LPP", 1000},
                       {"lpp_tips", "Code TIPS", 1500},
                       {"lpp_lib", "Libellé   du  LPP", 4500}},
                      {false, true, lppKeys_.get(), {}}, ctx_.messages);
    DBGrid9->setSortOnHeaderClick(true);
    v->addWidget(DBGrid9, 1);
    DBGrid9->setTitle(QStringLiteral("LES CODES LPP"));
    auto* boxes = new QGridLayout;
    // The boxes are named txtlpp1 to txtlpp3 but sit at indices 0 to 2. The focus check registered
    // for each one passes that 0-based index.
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

// This relies on build having created every control. connect refuses a null sender, and
// installEventFilter would be called through a null pointer.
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
    // Each button passes its own kind to the shared openAccounts.
    const std::pair<QPushButton*, AccountKind> accountButtons[] = {{Cmdvte, AccountKind::Sales},
                                                                   {Cmdexp, AccountKind::Export},
                                                                   {Cmdach, AccountKind::Purchase},
                                                                   {Cmdstk, AccountKind::Fourth}};
    // In C++17 a lambda cannot capture a structured binding, so the init-capture "kind = kind"
    // copies the value. Each button then keeps its own kind after the loop ends.
    for (const auto& [button, kind] : accountButtons)
        connect(button, &QPushButton::clicked, this, [this, kind = kind] { openAccounts(kind); });
    connect(Cmdvisstk, &QPushButton::clicked, this, &T_artges::showUnits);
    connect(Cmdvismvt, &QPushButton::clicked, this, &T_artges::showMovements);
    connect(Cmdgesfou, &QPushButton::clicked, this, &T_artges::openSupplierWindow);
    connect(cmdfinlpp, &QPushButton::clicked, this, &T_artges::endMultiLpp);
    const Category categories[] = {Category::Tips, Category::Lpp, Category::Multi};
    // Option1[i] and categories[i] share an index, so the "Plusieurs LPP" button reports
    // Category::Multi.
    for (int i = 0; i < 3; ++i)
        connect(Option1[i], &QRadioButton::clicked, this,
                [this, c = categories[i]] { chooseCategoryOption(c); });
    // clicked fires only on a user action or click(), never on setChecked, so changing the basis
    // from code does not run choosePriceOption.
    connect(Option7[0], &QRadioButton::clicked, this,
            [this] { choosePriceOption(PriceBasis::HT); });
    connect(Option7[1], &QRadioButton::clicked, this,
            [this] { choosePriceOption(PriceBasis::TTC); });

    // Each list has exactly one activation handler. The two TIPS lists share pickTips, and DBGrid5
    // gets none here.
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
        // The upper-case check accepts in every case. It only rewrites the text when the box is
        // left.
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
    // When the installation keeps English on the third line, txtli3 is left exactly as typed.
    if (!inst_.thirdLineIsEnglish()) upper(txtli3);
    // leaveWith runs a rule that returns a refusal text, where an empty text means the value is
    // accepted. The Txttyp check below is written out in full because it has an extra step after
    // painting.
    focusChecks_.add(
        Txtop1, [this] { return leaveWith([this] { return leaveKind(db_, screen_, inst_); }); });
    focusChecks_.add(Txtop2,
                     [this] { return leaveWith([this] { return leaveStocked(screen_); }); });
    focusChecks_.add(Txtop3,
                     [this] { return leaveWith([this] { return leaveTracked(screen_); }); });
    // Outside Create and Modify the check accepts at once. Otherwise it reads the boxes, applies
    // the rule, and repaints before any message, so the message appears over the updated screen.
    focusChecks_.add(Txttyp, [this] {
        if (!editing()) return true;
        readScreen();
        const QString refusal = leaveManufacturingType(screen_, inst_);
        paint();
        if (!refusal.isEmpty()) ctx_.messages.inform(refusal);
        // The test reads txttyp after the rule has run. Example: a new article typed "F" in an
        // installation with EAN codes gets offerEan, while a modification of the same article does
        // not.
        if (screen_.fields.txttyp == QLatin1String("F") && inst_.ean() && creating()) offerEan();
        // The result is false only when the rule returned a refusal text.
        return refusal.isEmpty();
    });
    focusChecks_.add(Txthom,
                     [this] { return leaveWith([this] { return leaveMarking(screen_); }); });
    focusChecks_.add(Txtste,
                     [this] { return leaveWith([this] { return leaveSterilisation(screen_); }); });
    focusChecks_.add(Txtori, [this] { return leaveWith([this] { return leaveOrigin(screen_); }); });
    // The piece-number check has no editing() test and accepts in every case. It repaints only the
    // boxes, so the visible blocks stay as they are.
    focusChecks_.add(txtgpie, [this] {
        readScreen();
        leavePieces(screen_);
        paintBoxes();
        return true;
    });
    // The result of leaveDiscountClass is discarded and the refusal text is always empty, so the
    // rule itself never refuses the discount code.
    focusChecks_.add(Txtrem, [this] {
        return leaveWith([this] {
            leaveDiscountClass(screen_);
            return QString();
        });
    });
    // Supplier, family, VAT, price, account, TIPS and LPP boxes have their own leave methods. Each
    // one is written to handle its picker and its name label.
    focusChecks_.add(Txtfou, [this] { return leaveSupplier(); });
    focusChecks_.add(Txtfam, [this] { return leaveFamilyBox(); });
    focusChecks_.add(txtsfam, [this] { return leaveSubFamilyBox(); });
    focusChecks_.add(Txttva, [this] { return leaveVat(); });
    focusChecks_.add(Txtpv1, [this] { return leavePrice(); });
    // Both price boxes run the same leavePrice, which computes one price from the other at the VAT
    // rate.
    focusChecks_.add(Txtttc, [this] { return leavePrice(); });
    const std::pair<QLineEdit*, AccountKind> accountBoxes[] = {{Txtcpt, AccountKind::Sales},
                                                               {Txtcpte, AccountKind::Export},
                                                               {Txtcpta, AccountKind::Purchase},
                                                               {Txtcpts, AccountKind::Fourth}};
    // The same init-capture as for the buttons gives each account box its own kind.
    for (const auto& [box, kind] : accountBoxes)
        focusChecks_.add(box, [this, kind = kind] { return leaveAccount(kind); });
    focusChecks_.add(Txttip, [this] { return leaveTips(); });
    focusChecks_.add(txtlpp, [this] { return leaveLpp(); });
    // i is captured by value, so each of the three boxes keeps its own index once the loop has
    // ended.
    for (int i = 0; i < 3; ++i)
        focusChecks_.add(txtlppN[i], [this, i] { return leaveMultiLppBox(i); });

    // Entering these boxes, and the apostrophe in the designations.
    for (QWidget* w : std::initializer_list<QWidget*>{
             Txtfam, Txttip, txtlpp, txtlppN[0], txtlppN[1], txtlppN[2], Txtli1, Txtli2, txtli3})
        w->installEventFilter(this);
}

// --- The screen and the controls ---

}  // namespace borvex::articles
