// The controls of T_proges: the unit record (each field a label for reading and a box at the
// same place for editing), the conformity change, the lists and searches, the bands of buttons
// and the stock-entry screens. Left column: the unit record or the stock entry; right column:
// the lists, the conformity change, the entry buttons and the supplier-serial frame.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/ui/grid_setup.h"
#include "stock/T_proges.h"

namespace borvex::stock {

namespace {

// Creates a QLabel showing the given text. An empty name leaves the object name unset; caption()
// relies on this for its unnamed captions.
QLabel* label(QWidget* parent, const QString& name, const QString& text = {}) {
    auto* l = new QLabel(text, parent);
    if (!name.isEmpty()) l->setObjectName(name);
    return l;
}

QLabel* caption(QWidget* parent, const QString& text) {
    return label(parent, {}, text);
}

// A display label of a value: framed, so that an empty value still shows its place.
QLabel* valueLabel(QWidget* parent, const QString& name, int minChars = 0) {
    auto* l = label(parent, name);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    // Widths are counted in advances of 'W', one of the widest letters, so minChars 10 leaves room
    // for ten characters of any kind. Zero, the default, leaves the width to the layout.
    if (minChars > 0)
        l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QLatin1Char('W')) * minChars);
    return l;
}

// Creates a named line edit. A positive maxLength caps both what can be typed and how wide the box
// may grow.
QLineEdit* box(QWidget* parent, const QString& name, int maxLength) {
    auto* b = new QLineEdit(parent);
    b->setObjectName(name);
    if (maxLength > 0) {
        b->setMaxLength(maxLength);
        // The width allows for maxLength characters plus two, with a floor of four. maxLength 6
        // gives 8 W-widths, and maxLength 1 gives qMax(1,4)+2 = 6, so one-letter boxes stay wide
        // enough to click. maxLength 0 sets neither limit, and callers such as txtpropac then set
        // a width themselves.
        const int chars = qMax(maxLength, 4) + 2;
        b->setMaximumWidth(b->fontMetrics().horizontalAdvance(QLatin1Char('W')) * chars);
    }
    return b;
}

// A date box has no maxLength to size it by, so its width is fixed at nine W-widths.
ui::DateBox* dateBox(QWidget* parent, const QString& name) {
    auto* b = new ui::DateBox(parent);
    b->setObjectName(name);
    b->setMaximumWidth(b->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 9);
    return b;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    // With autoDefault off, the button does not become a dialog's default button when it takes
    // focus, so pressing Enter in a box does not click it.
    b->setAutoDefault(false);
    return b;
}

QGroupBox* frame(QWidget* parent, const QString& name, const QString& text = {}) {
    auto* f = new QGroupBox(text, parent);
    f->setObjectName(name);
    return f;
}

// Adds a radio button to a button group. The object name is built as name_index, for example
// Option1_2. The button's id in the group equals index, so group->button(index) finds it again;
// callers use 0, 1, 2 (and 3) in that order.
QRadioButton* option(QWidget* parent, QButtonGroup* group, const QString& name, int index,
                     const QString& text) {
    auto* o = new QRadioButton(text, parent);
    o->setObjectName(QStringLiteral("%1_%2").arg(name).arg(index));
    group->addButton(o, index);
    return o;
}

// Builds a data grid whose columns come from a list of field, heading and width entries applied by
// configureGrid. Every grid gets a 180-pixel minimum height and a title, which is empty when none
// is given.
ui::BoundGrid* grid(ui::MessageService& messages, QWidget* parent, const QString& name,
                    const QList<ui::GridColumn>& columns, const QString& title = {}) {
    auto* g = new ui::BoundGrid(messages, parent);
    g->setObjectName(name);
    ui::configureGrid(g, columns, {}, messages);
    g->setMinimumHeight(180);
    g->setTitle(title);
    return g;
}

}  // namespace

// The window is a vertical stack. On top is a row holding two columns. The left column is the
// record panel above the entry panel, with a stretch below them. The right column is the lists
// column. The bands of buttons sit at the bottom.
void T_proges::buildControls() {
    auto* main = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    // Stretch factor 1 gives the row of columns all spare height, so the bands keep their natural
    // height.
    main->addLayout(columns, 1);
    auto* left = new QVBoxLayout;
    left->addWidget(buildRecordPanel());
    left->addWidget(buildEntryPanel());
    left->addStretch();
    columns->addLayout(left);
    // The lists column has stretch 1 in the row while the left column has none, so extra width
    // goes to the lists.
    columns->addWidget(buildListsColumn(), 1);
    // The bands go in at index 1. The insert after this line then puts DBGrid7 at index 1, between
    // the columns and the bands. DBGrid7 only exists once buildListsColumn has run above, so this
    // order of calls must be kept.
    main->addWidget(buildBands());
    // The conformity history takes the width of the window under the record.
    main->insertWidget(1, DBGrid7);
}

QWidget* T_proges::buildRecordPanel() {
    auto* panel = new QWidget(this);
    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(0, 0, 0, 0);
    // Places a field: an optional caption at column col, then the edit box and its display label
    // in the same cell at col + 1. Both sit one on top of the other at the same place, so only one
    // of the two should be visible at a time.
    const auto pair = [&](QWidget* parent, QGridLayout* g, int row, int col, const QString& text,
                          QWidget* edit, QLabel* shown, bool implantation = false) {
        // An empty text adds no caption, leaving column col free.
        if (!text.isEmpty()) g->addWidget(caption(parent, text), row, col);
        g->addWidget(edit, row, col + 1);
        g->addWidget(shown, row, col + 1);
        // pairs_ keeps each display label with its box and the implantation flag. Only the three
        // Frame2 fields pass true.
        pairs_.append({shown, edit, implantation});
    };

    // Frame1: the unit's header, its searches and the implantation.
    Frame1 = frame(panel, "Frame1");
    auto* g1 = new QGridLayout(Frame1);
    Cmdref = button(Frame1, "Cmdref", "&Référence");
    Cmdimm = button(Frame1, "Cmdimm", "&Immatriculation");
    cmdfou = button(Frame1, "cmdfou", "&Fournisseur");
    Cmdreflb = button(Frame1, "Cmdreflb", "&Réf/fournis");
    Cmdimmlb = button(Frame1, "Cmdimmlb", "&Immat/fournis");
    auto* searches = new QHBoxLayout;
    for (QPushButton* b : {Cmdref, Cmdimm, cmdfou, Cmdreflb, Cmdimmlb}) searches->addWidget(b);
    searches->addStretch();
    // The search buttons span all six grid columns, and the trailing stretch keeps them packed at
    // the left.
    g1->addLayout(searches, 0, 0, 1, 6);
    lblimm = valueLabel(Frame1, "lblimm", 10);
    Lblref = valueLabel(Frame1, "Lblref", 13);
    Lblproli1 = valueLabel(Frame1, "Lblproli1", 30);
    g1->addWidget(caption(Frame1, "Immatriculation :"), 1, 0);
    g1->addWidget(lblimm, 1, 1);
    g1->addWidget(caption(Frame1, "Référence :"), 1, 2);
    g1->addWidget(Lblref, 1, 3);
    // The unit's designation takes a whole row across the six columns.
    g1->addWidget(Lblproli1, 2, 0, 1, 6);
    Txtnumliv = box(Frame1, "Txtnumliv", 10);
    Lblnumliv = valueLabel(Frame1, "Lblnumliv");
    pair(Frame1, g1, 3, 0, "Bon de Livraison :", Txtnumliv, Lblnumliv);
    // The delivery date has a display label but no box, so it is not added to pairs_ and cannot be
    // edited in this frame.
    Lbldliv = valueLabel(Frame1, "Lbldliv");
    g1->addWidget(caption(Frame1, "du"), 3, 2);
    g1->addWidget(Lbldliv, 3, 3);
    Txtnumcde = box(Frame1, "Txtnumcde", 6);
    Lblnumcde = valueLabel(Frame1, "Lblnumcde");
    pair(Frame1, g1, 4, 0, "Bon de Commande :", Txtnumcde, Lblnumcde);
    Mskdatcde = dateBox(Frame1, "Mskdatcde");
    Lbldatcde = valueLabel(Frame1, "Lbldatcde");
    pair(Frame1, g1, 4, 2, "du", Mskdatcde, Lbldatcde);
    Txtfoucde = box(Frame1, "Txtfoucde", 6);
    Lblfoucde = valueLabel(Frame1, "Lblfoucde");
    pair(Frame1, g1, 5, 0, "Fournisseur :", Txtfoucde, Lblfoucde);
    Lblfou = valueLabel(Frame1, "Lblfou", 20);
    g1->addWidget(Lblfou, 5, 2, 1, 2);
    lblfournis = label(Frame1, "lblfournis");
    lblgencode = label(Frame1, "lblgencode");
    g1->addWidget(lblfournis, 6, 0, 1, 4);
    g1->addWidget(lblgencode, 7, 0, 1, 4);

    // The implantation frame is a child of Frame1 and is placed in Frame1's grid at row 8, across
    // all columns.
    Frame2 = frame(Frame1, "Frame2", "Implantation");
    auto* g2 = new QGridLayout(Frame2);
    txtregpat = box(Frame2, "txtregpat", 0);
    lblregpat = valueLabel(Frame2, "lblregpat", 20);
    pair(Frame2, g2, 0, 0, "Posé à ", txtregpat, lblregpat, true);
    Txtregclt = box(Frame2, "Txtregclt", 0);
    Lblregclt = valueLabel(Frame2, "Lblregclt", 20);
    pair(Frame2, g2, 1, 0, "Par", Txtregclt, Lblregclt, true);
    Mskregdat = dateBox(Frame2, "Mskregdat");
    Lblregdat = valueLabel(Frame2, "Lblregdat");
    pair(Frame2, g2, 2, 0, "Le", Mskregdat, Lblregdat, true);
    // Column 1 holds the boxes and labels, so it takes the extra width of the implantation frame.
    g2->setColumnStretch(1, 1);
    g1->addWidget(Frame2, 8, 0, 1, 6);
    // Column 5 holds no field of its own. Stretching it takes up spare width, so the fields stay
    // at their natural width on the left.
    g1->setColumnStretch(5, 1);
    v->addWidget(Frame1);

    // The frames of the unit's type, side by side with the sterilisation.
    auto* typeRow = new QHBoxLayout;
    Frame3 = frame(panel, "Frame3", "FABRIQUE");
    auto* g3 = new QGridLayout(Frame3);
    Txtinocer = box(Frame3, "Txtinocer", 15);
    Lblinocer = valueLabel(Frame3, "Lblinocer", 12);
    pair(Frame3, g3, 0, 0, "Certif. matière 1 :", Txtinocer, Lblinocer);
    Txtpeecer = box(Frame3, "Txtpeecer", 15);
    Lblpeecer = valueLabel(Frame3, "Lblpeecer", 12);
    pair(Frame3, g3, 1, 0, "Certif. matière 2 :", Txtpeecer, Lblpeecer);
    Txtregart = box(Frame3, "Txtregart", 10);
    Lblregart = valueLabel(Frame3, "Lblregart");
    pair(Frame3, g3, 2, 0, "Regroupement  :", Txtregart, Lblregart);
    txtpieart = box(Frame3, "txtpieart", 3);
    Lblpieart = valueLabel(Frame3, "Lblpieart");
    pair(Frame3, g3, 3, 0, "Pièce :", txtpieart, Lblpieart);
    Txtnofart = box(Frame3, "Txtnofart", 10);
    Lblnofart = valueLabel(Frame3, "Lblnofart");
    pair(Frame3, g3, 4, 0, "N° OF", Txtnofart, Lblnofart);
    Frame4 = frame(panel, "Frame4", "NEGOCE");
    auto* g4 = new QGridLayout(Frame4);
    Txtlotart = box(Frame4, "Txtlotart", 20);
    Lbllotart = valueLabel(Frame4, "Lbllotart", 15);
    pair(Frame4, g4, 0, 0, "N° Lot :", Txtlotart, Lbllotart);
    Frame5 = frame(panel, "Frame5", "GREFFON");
    auto* g5 = new QGridLayout(Frame5);
    Txtinocerg = box(Frame5, "Txtinocerg", 15);
    Lblinocerg = valueLabel(Frame5, "Lblinocerg", 12);
    pair(Frame5, g5, 0, 0, "N° Donneur :", Txtinocerg, Lblinocerg);
    Txtpeecerg = box(Frame5, "Txtpeecerg", 15);
    Lblpeecerg = valueLabel(Frame5, "Lblpeecerg", 12);
    pair(Frame5, g5, 1, 0, "N° Tissu :", Txtpeecerg, Lblpeecerg);
    Mskregartg = dateBox(Frame5, "Mskregartg");
    Lblregartg = valueLabel(Frame5, "Lblregartg");
    pair(Frame5, g5, 2, 0, "Regroupement  :", Mskregartg, Lblregartg);
    Frame6 = frame(panel, "Frame6", "STERILISATION");
    auto* g6 = new QGridLayout(Frame6);
    txtnumste = box(Frame6, "txtnumste", 10);
    lblnumste = valueLabel(Frame6, "lblnumste", 8);
    pair(Frame6, g6, 0, 0, "N° :", txtnumste, lblnumste);
    // maxLength 7 gives this box qMax(7,4)+2 = 9 W-widths, the same width as a date box.
    Txtdatste = box(Frame6, "Txtdatste", 7);
    Lbldatste = valueLabel(Frame6, "Lbldatste");
    // Passing col 2 places the caption in column 2 and the box and label in column 3, beside the
    // number field on the same row.
    pair(Frame6, g6, 0, 2, "du ", Txtdatste, Lbldatste);
    Txtdatper = box(Frame6, "Txtdatper", 7);
    Lbldatper = valueLabel(Frame6, "Lbldatper");
    pair(Frame6, g6, 1, 2, "Péremption", Txtdatper, Lbldatper);
    // The conformity number and the sterilisation index are boxes with no display label, so they
    // are not in pairs_ and stay visible as boxes.
    Label22 = label(Frame6, "Label22", "Conformité /ind sté");
    txtnumconf = box(Frame6, "txtnumconf", 10);
    txtindstemaj = box(Frame6, "txtindstemaj", 1);
    g6->addWidget(Label22, 2, 0);
    g6->addWidget(txtnumconf, 2, 1);
    g6->addWidget(txtindstemaj, 2, 3);
    // Spare height goes below the fields.
    g3->setRowStretch(5, 1);
    // Each stretch row is the first row after the frame's last field. Frame3 has five rows, so row
    // 5. Frame4 has one, so row 1. Frame5 and Frame6 have three, so row 3.
    g4->setRowStretch(1, 1);
    g5->setRowStretch(3, 1);
    g6->setRowStretch(3, 1);
    for (QGroupBox* f : {Frame3, Frame4, Frame5, Frame6}) typeRow->addWidget(f);
    // The trailing stretch keeps the four type frames at their natural width, packed to the left.
    typeRow->addStretch();
    v->addLayout(typeRow);

    auto* codesRow = new QHBoxLayout;
    Frame7 = frame(panel, "Frame7");
    auto* g7 = new QGridLayout(Frame7);
    lbltips = valueLabel(Frame7, "lbltips", 7);
    Lbllpp = valueLabel(Frame7, "Lbllpp", 7);
    lblhom = valueLabel(Frame7, "lblhom", 10);
    g7->addWidget(caption(Frame7, "T.I.P.S. "), 0, 0);
    g7->addWidget(lbltips, 0, 1);
    g7->addWidget(caption(Frame7, "LPP"), 0, 2);
    g7->addWidget(Lbllpp, 0, 3);
    g7->addWidget(caption(Frame7, "Homologation/ CE :"), 1, 0);
    g7->addWidget(lblhom, 1, 1, 1, 3);
    Frame8 = frame(panel, "Frame8", "PRIX");
    auto* g8 = new QGridLayout(Frame8);
    txtpropac = box(Frame8, "txtpropac", 0);
    // The purchase-price box has no maxLength, so its width of eight W-widths is set here instead.
    txtpropac->setMaximumWidth(txtpropac->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 8);
    Lblpropac = valueLabel(Frame8, "Lblpropac", 7);
    pair(Frame8, g8, 0, 0, "Achat :", txtpropac, Lblpropac);
    // The sale price is only shown: it has no box and is not in pairs_.
    lblprovte = valueLabel(Frame8, "lblprovte", 7);
    g8->addWidget(caption(Frame8, "Vente :"), 1, 0);
    g8->addWidget(lblprovte, 1, 1);
    codesRow->addWidget(Frame7);
    codesRow->addWidget(Frame8);
    codesRow->addStretch();
    v->addLayout(codesRow);

    Frame9 = frame(panel, "Frame9");
    auto* g9 = new QGridLayout(Frame9);
    Cmdvisconf = button(Frame9, "Cmdvisconf", "Visu conformité");
    Cmdchgconf = button(Frame9, "Cmdchgconf", "Changt Etat Conformité");
    Lblconform = label(Frame9, "Lblconform");
    Lbltrac1 = label(Frame9, "Lbltrac1");
    Lbltrac2 = label(Frame9, "Lbltrac2");
    // The conformity and traceability lines are bold so they stand out from the other labels.
    for (QLabel* l : {Lblconform, Lbltrac1, Lbltrac2}) l->setStyleSheet("font-weight: bold");
    g9->addWidget(Cmdvisconf, 0, 0);
    g9->addWidget(Cmdchgconf, 0, 1);
    g9->addWidget(Lblconform, 1, 0, 1, 3);
    g9->addWidget(Lbltrac1, 2, 0, 1, 3);
    g9->addWidget(Lbltrac2, 3, 0, 1, 3);
    g9->setColumnStretch(2, 1);
    v->addWidget(Frame9);
    return panel;
}

QWidget* T_proges::buildEntryPanel() {
    // The whole stock-entry screen is this one frame, which the method returns as it is.
    Frame11 = frame(this, "Frame11");
    auto* v = new QVBoxLayout(Frame11);
    auto* title = caption(Frame11, "ENTREES DE PRODUIT EN STOCK");
    title->setStyleSheet("font-weight: bold");
    title->setAlignment(Qt::AlignHCenter);
    v->addWidget(title);

    // The article.
    auto* ga = new QGridLayout;
    Cmdrefstk = button(Frame11, "Cmdrefstk", "&Référence");
    Cmdlibstk = button(Frame11, "Cmdlibstk", "&Libellé");
    Txtrefstk = box(Frame11, "Txtrefstk", 13);
    lblrefstk = valueLabel(Frame11, "lblrefstk", 13);
    Txtlibstk = box(Frame11, "Txtlibstk", 0);
    Txtlibstk->setMinimumWidth(Txtlibstk->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 20);
    lbllibstk = valueLabel(Frame11, "lbllibstk", 25);
    lbllib2stk = label(Frame11, "lbllib2stk");
    lbllibtyp = label(Frame11, "lbllibtyp");
    lbllibste = label(Frame11, "lbllibste");
    lbllibnho = label(Frame11, "lbllibnho");
    lblqtestk = valueLabel(Frame11, "lblqtestk", 4);
    ga->addWidget(Cmdrefstk, 0, 0);
    ga->addWidget(Txtrefstk, 0, 1);
    // The reference box and its label share cell (0,1), just as the designation box and label
    // share (0,3). This is the same stacking as pair(), but these widgets are kept out of pairs_.
    ga->addWidget(lblrefstk, 0, 1);
    ga->addWidget(Cmdlibstk, 0, 2);
    ga->addWidget(Txtlibstk, 0, 3);
    ga->addWidget(lbllibstk, 0, 3);
    ga->addWidget(lbllib2stk, 1, 3);
    ga->addWidget(lbllibtyp, 2, 1);
    ga->addWidget(lbllibste, 2, 3);
    ga->addWidget(lbllibnho, 3, 3);
    ga->addWidget(caption(Frame11, "Quantité en stock"), 3, 0);
    ga->addWidget(lblqtestk, 3, 1);
    // Column 4 is empty and absorbs spare width, so the article fields keep their sizes.
    ga->setColumnStretch(4, 1);
    v->addLayout(ga);
    // Values of the article the units copy, never shown.
    lbltypstk = label(Frame11, "lbltypstk");
    lblstestk = label(Frame11, "lblstestk");
    lblnhostk = label(Frame11, "lblnhostk");
    lbltipstk = label(Frame11, "lbltipstk");
    lbllppstk = label(Frame11, "lbllppstk");
    lblrfoustk = label(Frame11, "lblrfoustk");
    lblvtestk = label(Frame11, "lblvtestk");
    for (QLabel* hidden :
         {lbltypstk, lblstestk, lblnhostk, lbltipstk, lbllppstk, lblrfoustk, lblvtestk})
        hidden->hide();
    Mskdatjour = dateBox(Frame11, "Mskdatjour");
    // The date box is hidden for the same reason: it is in no layout.
    Mskdatjour->hide();

    Frame12 = frame(Frame11, "Frame12");
    auto* h12 = new QHBoxLayout(Frame12);
    Cmddepot = button(Frame12, "Cmddepot", "&dépôt");
    Txtdepstk = box(Frame12, "Txtdepstk", 0);
    // This box has no maxLength, so its width of six W-widths is set explicitly.
    Txtdepstk->setMaximumWidth(Txtdepstk->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 6);
    lbllibdep = valueLabel(Frame12, "lbllibdep", 20);
    h12->addWidget(caption(Frame12, "Ce produit entre en stock au "));
    h12->addWidget(Cmddepot);
    h12->addWidget(Txtdepstk);
    h12->addWidget(lbllibdep);
    h12->addStretch();
    v->addWidget(Frame12);

    Frame13 = frame(Frame11, "Frame13");
    auto* h13 = new QHBoxLayout(Frame13);
    Txtnumpro = box(Frame13, "Txtnumpro", 0);
    Txtnumpro->setMaximumWidth(Txtnumpro->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 6);
    h13->addWidget(caption(Frame13, "Quantité à entrer en stock :"));
    h13->addWidget(Txtnumpro);
    h13->addWidget(caption(Frame13, "(ces produits seront identiques)"));
    h13->addStretch();
    v->addWidget(Frame13);

    Frame14 = frame(Frame11, "Frame14");
    auto* g14 = new QGridLayout(Frame14);
    Txtnlivstk = box(Frame14, "Txtnlivstk", 10);
    Mskdlivstk = dateBox(Frame14, "Mskdlivstk");
    Mskdlvstk = dateBox(Frame14, "Mskdlvstk");
    txtncdestk = box(Frame14, "txtncdestk", 6);
    Mskdcdestk = dateBox(Frame14, "Mskdcdestk");
    Cmdfoustk = button(Frame14, "Cmdfoustk", "&Fournisseur");
    Txtfoustk = box(Frame14, "Txtfoustk", 6);
    lbllibfou = valueLabel(Frame14, "lbllibfou", 20);
    g14->addWidget(caption(Frame14, "N° Bon Livraison :"), 0, 0);
    g14->addWidget(Txtnlivstk, 0, 1);
    g14->addWidget(caption(Frame14, "du"), 0, 2);
    g14->addWidget(Mskdlivstk, 0, 3);
    g14->addWidget(caption(Frame14, "Date Prévue :"), 0, 4);
    g14->addWidget(Mskdlvstk, 0, 5);
    g14->addWidget(caption(Frame14, "N° Commande :"), 1, 0);
    g14->addWidget(txtncdestk, 1, 1);
    g14->addWidget(caption(Frame14, "du"), 1, 2);
    g14->addWidget(Mskdcdestk, 1, 3);
    g14->addWidget(Cmdfoustk, 2, 0);
    g14->addWidget(Txtfoustk, 2, 1);
    g14->addWidget(lbllibfou, 2, 2, 1, 4);
    Frame15 = frame(Frame14, "Frame15");
    auto* h15 = new QHBoxLayout(Frame15);
    lbldpastk = valueLabel(Frame15, "lbldpastk", 7);
    Txtpacstk = box(Frame15, "Txtpacstk", 0);
    Txtpacstk->setMaximumWidth(Txtpacstk->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 8);
    lbltarstk = label(Frame15, "lbltarstk");
    // The tariff label is hidden and stays out of the layout, like the hidden article values
    // above.
    lbltarstk->hide();
    h15->addWidget(caption(Frame15, "Dernier prix Achat :"));
    h15->addWidget(lbldpastk);
    h15->addWidget(caption(Frame15, "Prix d'Achat :"));
    h15->addWidget(Txtpacstk);
    h15->addStretch();
    // The price row spans all six columns of Frame14. Column 6 is empty and takes the spare width.
    g14->addWidget(Frame15, 3, 0, 1, 6);
    g14->setColumnStretch(6, 1);
    v->addWidget(Frame14);

    // Unit data of the article's type, with the maximum lengths.
    auto* typeRow = new QHBoxLayout;
    Frame16 = frame(Frame11, "Frame16", "Produit Fabriqué");
    auto* g16 = new QGridLayout(Frame16);
    Txtinocerstk = box(Frame16, "Txtinocerstk", 15);
    Txtpeecerstk = box(Frame16, "Txtpeecerstk", 15);
    txtnofartstk = box(Frame16, "txtnofartstk", 10);
    txtregartstk = box(Frame16, "txtregartstk", 10);
    txtpieartstk = box(Frame16, "txtpieartstk", 3);
    const QStringList labels16{"Certif.matière 1 :", "Certif.matière 2 :", "N° Ordre Fabric :",
                               "Regroupement :", "1er   N° Pièce :"};
    // row serves both as the grid row and as the index into labels16, so the five captions must
    // stay in the same order as the five boxes.
    int row = 0;
    for (QLineEdit* b : {Txtinocerstk, Txtpeecerstk, txtnofartstk, txtregartstk, txtpieartstk}) {
        g16->addWidget(caption(Frame16, labels16[row]), row, 0);
        g16->addWidget(b, row, 1);
        ++row;
    }
    Frame17 = frame(Frame11, "Frame17", "Produit Grefon");
    auto* g17 = new QGridLayout(Frame17);
    txtinocergstk = box(Frame17, "txtinocergstk", 15);
    txtpeecergstk = box(Frame17, "txtpeecergstk", 15);
    Mskregartgstk = dateBox(Frame17, "Mskregartgstk");
    g17->addWidget(caption(Frame17, "N° Donneur  :"), 0, 0);
    g17->addWidget(txtinocergstk, 0, 1);
    g17->addWidget(caption(Frame17, "N° Tissu  :"), 1, 0);
    g17->addWidget(txtpeecergstk, 1, 1);
    g17->addWidget(caption(Frame17, "Date Prélèvement:"), 2, 0);
    g17->addWidget(Mskregartgstk, 2, 1);
    Frame18 = frame(Frame11, "Frame18", "Produit Négoce");
    auto* g18 = new QGridLayout(Frame18);
    txtlotartstk = box(Frame18, "txtlotartstk", 20);
    g18->addWidget(caption(Frame18, "N° Lot :"), 0, 0);
    g18->addWidget(txtlotartstk, 0, 1);
    Frame24 = frame(Frame11, "Frame24", "Longueur Maxi des zones :");
    auto* v24 = new QVBoxLayout(Frame24);
    lblfablg = label(Frame24, "lblfablg", "Certif. matière 15c.  regroupement   10 caracteres");
    lblneglg = label(Frame24, "lblneglg", "N° LOT :  20 caracteres");
    lblgrelg = label(Frame24, "lblgrelg", "N° Donneur / N° tissu           10 caracteres");
    for (QLabel* l : {lblfablg, lblneglg, lblgrelg}) v24->addWidget(l);
    for (QGroupBox* f : {Frame16, Frame17, Frame18, Frame24}) typeRow->addWidget(f);
    typeRow->addStretch();
    v->addLayout(typeRow);

    // Conformity of manufactured units.
    auto* conformRow = new QHBoxLayout;
    Frame19 = frame(Frame11, "Frame19", "Ce produit est-il conforme ?");
    auto* h19 = new QHBoxLayout(Frame19);
    txtfabconstk = box(Frame19, "txtfabconstk", 1);
    h19->addWidget(txtfabconstk);
    Frame20 = frame(Frame11, "Frame20");
    auto* g20 = new QGridLayout(Frame20);
    // The group's parent is the window, not a frame. Exclusivity comes from the group, not from
    // where the buttons sit in a layout.
    Option1 = new QButtonGroup(this);
    g20->addWidget(option(Frame20, Option1, "Option1", 0, "Produit Retouché"), 0, 0);
    g20->addWidget(option(Frame20, Option1, "Option1", 1, "Produit Dérogé"), 1, 0);
    g20->addWidget(option(Frame20, Option1, "Option1", 2, "Produit Rebuté"), 2, 0);
    // A new entry starts with the first option, index 0, selected.
    Option1->button(0)->setChecked(true);
    Cmdcause = button(Frame20, "Cmdcause", "&Cause");
    txtfabcaustk = box(Frame20, "txtfabcaustk", 3);
    lbllibcause = valueLabel(Frame20, "lbllibcause", 20);
    g20->addWidget(Cmdcause, 0, 1);
    g20->addWidget(txtfabcaustk, 0, 2);
    g20->addWidget(lbllibcause, 1, 1, 1, 2);
    conformRow->addWidget(Frame19);
    conformRow->addWidget(Frame20);
    conformRow->addStretch();
    v->addLayout(conformRow);

    Frame21 = frame(Frame11, "Frame21", "STERILISATION");
    auto* h21 = new QHBoxLayout(Frame21);
    Txtnumstestk = box(Frame21, "Txtnumstestk", 10);
    Label64 = label(Frame21, "Label64", "Indice ");
    txtindste = box(Frame21, "txtindste", 1);
    txtdstestk = box(Frame21, "txtdstestk", 7);
    txtdperstk = box(Frame21, "txtdperstk", 7);
    h21->addWidget(caption(Frame21, "N°  :"));
    h21->addWidget(Txtnumstestk);
    h21->addWidget(Label64);
    h21->addWidget(txtindste);
    h21->addWidget(caption(Frame21, "Du"));
    h21->addWidget(txtdstestk);
    h21->addWidget(caption(Frame21, "Péremption :"));
    h21->addWidget(txtdperstk);
    h21->addStretch();
    v->addWidget(Frame21);

    Frame22 = frame(Frame11, "Frame22");
    auto* h22 = new QHBoxLayout(Frame22);
    lblcrepro = valueLabel(Frame22, "lblcrepro", 8);
    lblcreprofin = valueLabel(Frame22, "lblcreprofin", 8);
    h22->addWidget(caption(Frame22, "Création des immatriculations  du n° "));
    h22->addWidget(lblcrepro);
    h22->addWidget(caption(Frame22, "au"));
    h22->addWidget(lblcreprofin);
    h22->addStretch();
    v->addWidget(Frame22);

    // cmdabandon sits alone at the bottom right of the entry frame, pushed there by the stretch
    // before it.
    cmdabandon = button(Frame11, "cmdabandon", "&Abandon");
    // Abandoning runs no check of the box being typed.
    cmdabandon->setFocusPolicy(Qt::NoFocus);
    auto* h = new QHBoxLayout;
    h->addStretch();
    h->addWidget(cmdabandon);
    v->addLayout(h);
    return Frame11;
}

QWidget* T_proges::buildListsColumn() {
    auto* column = new QWidget(this);
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    // Every grid in this column, and DBGrid7, reports through the same message service of the
    // context.
    ui::MessageService& m = ctx_.messages;

    // The conformity change of the unit shown.
    Frame26 = frame(column, "Frame26", "Changement d'état de conformité");
    auto* g26 = new QGridLayout(Frame26);
    Option2 = new QButtonGroup(this);
    g26->addWidget(option(Frame26, Option2, "Option2", 0, "Produit Retouché"), 0, 0);
    g26->addWidget(option(Frame26, Option2, "Option2", 1, "Produit Dérogé"), 1, 0);
    g26->addWidget(option(Frame26, Option2, "Option2", 2, "Produit Rebuté"), 2, 0);
    g26->addWidget(option(Frame26, Option2, "Option2", 3, "Produit Conforme"), 3, 0);
    // The conformity change starts on index 3, the conforming state, which is the only option the
    // entry screen's group does not have.
    Option2->button(3)->setChecked(true);
    txtfab = box(Frame26, "txtfab", 1);
    // A one-character box that is hidden and in no layout, so it holds a value without being
    // shown.
    txtfab->hide();
    cmdcause2 = button(Frame26, "cmdcause2", "&Cause");
    lblnumc = valueLabel(Frame26, "lblnumc", 3);
    Label57 = valueLabel(Frame26, "Label57", 20);
    g26->addWidget(cmdcause2, 0, 1);
    g26->addWidget(lblnumc, 1, 1);
    g26->addWidget(Label57, 1, 2);
    DBGrid6 =
        grid(m, Frame26, "DBGrid6", {{"num_par", "Code", 600}, {"lib_par", "La cause", 3000}});
    // The cause list sits below the four options and spans the three grid columns.
    g26->addWidget(DBGrid6, 4, 0, 1, 3);
    v->addWidget(Frame26);

    // The searches by immatriculation and by supplier serial.
    Frame27 = frame(column, "Frame27", "Recherche d'une immatriculation");
    txtrecimm = box(Frame27, "txtrecimm", 8);
    (new QHBoxLayout(Frame27))->addWidget(txtrecimm);
    Frame29 = frame(column, "Frame29", "Recherche d'une immatriculation");
    txtrecimmlb = box(Frame29, "txtrecimmlb", 8);
    (new QHBoxLayout(Frame29))->addWidget(txtrecimmlb);
    v->addWidget(Frame27);
    v->addWidget(Frame29);

    // The lists, one at a time, with their count.
    Frame10 = frame(column, "Frame10");
    auto* v10 = new QVBoxLayout(Frame10);
    auto* count = new QHBoxLayout;
    lblcptsel = label(Frame10, "lblcptsel");
    count->addWidget(caption(Frame10, "Nbre Selection :"));
    count->addWidget(lblcptsel);
    count->addStretch();
    v10->addLayout(count);
    const QList<ui::GridColumn> articles{{"art_ref", "Référence", 1500},
                                         {"art_li1", "Désignation ", 3500},
                                         {"art_fam", "Famille", 800},
                                         {"art_tip", "TIPS", 1000}};
    // The article grid's columns are the reference, designation, family and TIPS fields.
    DBGrid1 = grid(m, Frame10, "DBGrid1", articles);
    // The unit lists: the supplier codification shows in DBGrid2kj only.
    const QList<ui::GridColumn> units{{"pro_ann", "", 400},
                                      {"imm_art", "Immatriculation", 1200},
                                      {"ref_art", "Référence", 1300},
                                      {"fou_imm", "immat/fournis", 1100},
                                      {"fou_ref", "ref/fournis", 1100},
                                      {"fou_cde", "Fournis", 800},
                                      {"num_dep", "dépôt", 600},
                                      {"tes_vte", "vendu", 600},
                                      {"num_vte", " Pièce", 800},
                                      {"dat_vte", "Date Pièce", 1100},
                                      {"dat_per", "Péremption", 1000},
                                      {"pro_li1", "Libellé", 3000}};
    // DBGrid2 and DBGrid2kj are built from the same column list.
    DBGrid2 = grid(m, Frame10, "DBGrid2", units);
    // Hiding the two supplier-codification columns in DBGrid2 is what makes them show only in
    // DBGrid2kj.
    DBGrid2->hideField("fou_imm");
    DBGrid2->hideField("fou_ref");
    DBGrid2kj = grid(m, Frame10, "DBGrid2kj", units, "RECHERCHE PAR CODIFICATION FOURNISSEURS");
    // Only DBGrid2kj and DBGrid4 sort when a column heading is clicked.
    DBGrid2kj->setSortOnHeaderClick(true);
    DBGrid3 = grid(m, Frame10, "DBGrid3",
                   {{"fou_cod", "Code", 800},
                    {"fou_nom", "Nom", 3000},
                    {"FOU_CP", "Adresse", 1500},
                    {"FOU_VIL", "Ville", 1500}});
    DBGrid4 = grid(m, Frame10, "DBGrid4", {{"num_par", "Code ", 600}, {"lib_par", "Libellé", 3000}},
                   "LES DEPOTS");
    DBGrid4->setSortOnHeaderClick(true);
    DBGrid5 =
        grid(m, Frame10, "DBGrid5", {{"num_par", "Code ", 600}, {"lib_par", "Libellé", 3000}});
    for (ui::BoundGrid* g : {DBGrid1, DBGrid2, DBGrid2kj, DBGrid3, DBGrid4, DBGrid5})
        v10->addWidget(g);
    // Stretch 1 gives Frame10 all the spare height of the column, so the lists grow while the
    // frames above and below keep their size.
    v->addWidget(Frame10, 1);

    // The conformity history of the unit shown (placed under the record by buildControls).
    DBGrid7 = grid(m, this, "DBGrid7",
                   {{"conf_imm", "Immatriculation", 1200},
                    {"conf_ann", "", 400},
                    {"conf_li1", "Libellé", 3000},
                    {"conf_typ", "Etat", 500},
                    {"conf_cau", "Cause", 600},
                    {"conf_lca", "Libellé cause", 2500},
                    {"conf_date", "Date", 1100},
                    {"conf_dat", "", 0},
                    {"conf_lib", "Conformité", 1100}});
    // conf_dat has width 0 in the column list and is also hidden, so the grid shows only the
    // conf_date column as its date.
    DBGrid7->hideField("conf_dat");

    // The buttons of the stock entry and the supplier serials of the units created.
    Frame25 = frame(column, "Frame25", "Création des produits en stocks");
    auto* h25 = new QHBoxLayout(Frame25);
    Cmdvalstk = button(Frame25, "Cmdvalstk", "&Valider");
    Cmdannstk = button(Frame25, "Cmdannstk", "&Annuler");
    // Like cmdabandon, this button takes no focus, so clicking it leaves focus in the box being
    // typed.
    Cmdannstk->setFocusPolicy(Qt::NoFocus);
    cmdsuistk = button(Frame25, "cmdsuistk", "&Autre saisie");
    Cmdfinstk = button(Frame25, "Cmdfinstk", "&Quitter");
    for (QPushButton* b : {Cmdvalstk, Cmdannstk, cmdsuistk, Cmdfinstk}) h25->addWidget(b);
    v->addWidget(Frame25);
    Frame28 = frame(column, "Frame28");
    auto* g28 = new QGridLayout(Frame28);
    Label61 = valueLabel(Frame28, "Label61", 8);
    // maxLength 8 gives the supplier-serial box qMax(8,4)+2 = 10 W-widths.
    txtfimm = box(Frame28, "txtfimm", 8);
    Cmdok = button(Frame28, "Cmdok", "OK");
    g28->addWidget(caption(Frame28, "Création de l'immatriculation N° "), 0, 0);
    g28->addWidget(Label61, 0, 1);
    g28->addWidget(caption(Frame28, "N° Immatriculation/Fournisseur"), 1, 0);
    g28->addWidget(txtfimm, 1, 1);
    g28->addWidget(Cmdok, 1, 2);
    v->addWidget(Frame28);
    v->addStretch();
    return column;
}

// The bands sit side by side: the options, then the update pair, then Frame23, which the stretch
// pushes to the right edge.
QWidget* T_proges::buildBands() {
    auto* bands = new QWidget(this);
    auto* h = new QHBoxLayout(bands);
    h->setContentsMargins(0, 0, 0, 0);
    Frmopt = frame(bands, "Frmopt", "Options");
    auto* g = new QGridLayout(Frmopt);
    cmdpose = button(Frmopt, "cmdpose", "&Pose");
    cmdFirst = button(Frmopt, "cmdFirst", "|<&Début");
    CmdPrecede = button(Frmopt, "CmdPrecede", "&Précédent");
    CmdSuivant = button(Frmopt, "CmdSuivant", "&Suivant");
    cmdLast = button(Frmopt, "cmdLast", "&Fin>|");
    CmdModifier = button(Frmopt, "CmdModifier", "&Modifier");
    CmdAjout = button(Frmopt, "CmdAjout", "&Entrées  en  Stock");
    CmdSupprime = button(Frmopt, "CmdSupprime", "&Supprimer");
    Cmdquitte = button(Frmopt, "Cmdquitte", "&Quitter");
    int col = 0;
    // col advances once per button, so the four navigation buttons take columns 0 to 3 of row 0
    // and Quitter lands in column 4.
    for (QPushButton* b : {cmdFirst, CmdPrecede, CmdSuivant, cmdLast}) g->addWidget(b, 0, col++);
    g->addWidget(Cmdquitte, 0, col);
    col = 0;
    // col is reset, so the four editing buttons line up under the navigation ones in row 1.
    for (QPushButton* b : {CmdModifier, cmdpose, CmdSupprime, CmdAjout}) g->addWidget(b, 1, col++);
    frmmaj = frame(bands, "frmmaj", "Mise à jour");
    auto* hm = new QHBoxLayout(frmmaj);
    cmdannule = button(frmmaj, "cmdannule", "&Annuler");
    cmdannule->setFocusPolicy(Qt::NoFocus);  // cancelling runs no check of the box being typed
    cmdvalide = button(frmmaj, "cmdvalide", "&Valider");
    hm->addWidget(cmdannule);
    hm->addWidget(cmdvalide);
    Frame23 = frame(bands, "Frame23");
    auto* h23 = new QHBoxLayout(Frame23);
    Cmdvisu = button(Frame23, "Cmdvisu", " &Visu  Edition");
    Cmdvisstk = button(Frame23, "Cmdvisstk", "visu &Article");
    h23->addWidget(Cmdvisu);
    h23->addWidget(Cmdvisstk);
    h->addWidget(Frmopt);
    h->addWidget(frmmaj);
    // The stretch sits between the update frame and Frame23, so Frame23 stays at the right
    // whatever the window width.
    h->addStretch();
    h->addWidget(Frame23);
    return bands;
}

}  // namespace borvex::stock
