// The controls of T_gespro: the header, the line prices, the footer, the options band and the
// grids, and the connections of their handlers.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "partners/pickers.h"
#include "platform/text/dates.h"
#include "platform/text/format_patterns.h"
#include "platform/ui/busy_cursor.h"
#include "sales/T_gespro.h"
#include "sales/T_gespro_texts.h"
#include "sales/plain_documents.h"
#include "sales/proforma_transfer.h"
#include "shell/window_look.h"

namespace borvex::sales {

using namespace gespro;

// ---- Building ----

void T_gespro::buildHeader() {
    QGridLayout* g = headerLayout();
    Lbltypdoc = makeDocumentTitle(pf::kDocumentLabel);
    // Each date box is named, shows the long date form, and is limited to the width of the sample
    // text "00-févr.-00000" plus 16 pixels.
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
    makeClientBoxes();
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
    // These hidden boxes hold the client's depot, discount, payment mode and currency rate, and
    // the headerInput fields, between loading and saving.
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
    // The memo stays hidden until the constructor's load step makes it visible for installations
    // "KJ" and "KB".
    txtmemoclt->hide();

    QHBoxLayout* top = titleRow(Lbltypdoc, Mskdatf);
    top->addWidget(Cmdvisupied);
    // Row 0 holds the title row, spanning six columns. Rows 1 to 6 fill the left three columns,
    // and the client boxes are placed beside them.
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
    placeClientBoxes(captionClient_, cmdclt, Qt::AlignTop);
    // By default the caption shows instead of the client button. createDocument swaps them.
    showClientButton(false);

    // The department search of the client picker, in place of the header.
    Frame11 = new QGroupBox(QStringLiteral("N° Departement"), this);
    Frame11->setObjectName("Frame11");
    txtrec_dpt = shell::namedBox("txtrec_dpt", 5, Frame11);
    (new QHBoxLayout(Frame11))->addWidget(txtrec_dpt);
    Frame11->hide();
    // The static_cast requires the window's top layout to be a QVBoxLayout. Frame11 is inserted at
    // index 2 of it.
    static_cast<QVBoxLayout*>(layout())->insertWidget(2, Frame11);

    QList<QWidget*> order{txtno, Mskdatf, txtclt, Txtnom};
    for (QLineEdit* l : Txtl) order << l;
    order << txtrefc << Mskdatc << txtpat << Txtmon << cmdclt << Cmdmon;
    // Each widget is chained to the next. With n address boxes, the list holds 10 + n widgets and
    // gets 9 + n setTabOrder calls.
    for (int i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);
}

void T_gespro::buildLineFields() {
    // A proforma names no unit: the unit's boxes and pickers stay hidden.
    setShown(false, Frame2->Cmdimm, Frame2->txtimm, Frame2->cmdtranche, Frame2->txtimmfin);
    Frame3 = new QGroupBox(Frame2);
    Frame3->setObjectName("Frame3");
    auto* row = new QHBoxLayout(Frame3);
    // boxes, names and widths are parallel arrays read with the same index. Each pair stores the
    // created box through a pointer to the member.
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
    // Txtpv can be written only by the code, never typed into.
    Txtpv->setReadOnly(true);
    Frame2->extraLayout()->addWidget(Frame3, 0, 0);
    setTabOrder(Frame2->txtli1, txtqte);
    setTabOrder(txtqte, txtpx);
    // The tab chain stops at txtremx, so Txtpv is not part of it.
    setTabOrder(txtpx, txtremx);
}

void T_gespro::buildFooter() {
    addFooter({.rateLength = 8, .amountLength = 12, .longDueDate = true});
    // The chain starts at Txtexo, where openFooter puts the focus, then runs through Txtport and
    // the franco button. These are the boxes openFooter leaves visible.
    setTabOrder(Frame4->Txtexo, Frame4->Txtport);
    setTabOrder(Frame4->Txtport, Frame4->Option2[0]);
}

void T_gespro::buildOptions() {
    addBrowseOptions();
    addPrintOption(QStringLiteral("&Edition "));
    Cmdsup = addOption("Cmdsup", QStringLiteral("&Supprimer"));
    cmdbl = addOption("cmdbl", QStringLiteral("&Transfert en B.Livraison"));
    addSearchAndQuit(QStringLiteral("&Rech. Doc"), QStringLiteral("&Quitter"));
}

void T_gespro::buildGrids() {
    // The lines grid takes both its name and its columns from the application state.
    addLinesGrid(pf::linesGridName(ctx_.state), pf::linesGridColumns(ctx_.state));
    DBGrid1 = addGrid(
        "DBGrid1",
        QList<ui::GridColumn>{
            {"fac_no", "N° ", 700}, {"fac_datf", "date", 1000}, {"fac_clt", "N° Client", 800}} +
            shell::clientAndPatientColumns(),
        {}, true);
    DBGrid3 = addClientPicker();
    // DBGrid7_DblClick reads the mon_cle and mon_lib columns of this grid.
    DBGrid7 = addGrid("DBGrid7", {{"mon_cle", "Abréviation", 900},
                                  {"mon_lib", "Libellé ", 2500},
                                  {"mon_euro", "/Euros", 1000, "General Number"}});
    DBGrid8 = addPaymentModePicker();
    DBGrid5 = addArticlePicker();
}

void T_gespro::connectHeader() {
    onClick(Cmdsup, [this] { Cmdsup_Click(); });
    onClick(cmdbl, [this] { cmdbl_Click(); });
    onClick(cmdclt, [this] { cmdclt_Click(); });
    onClick(Cmdmon, [this] { Cmdmon_Click(); });
    onClick(Cmdvisupied, [this] { Cmdvisupied_Click(); });

    passNumberFocus(Mskdatf, txtrefc);
    onFocusOut(txtno, [this] { return txtno_LostFocus(); });
    onFocusIn(Mskdatf, [this] {
        // A creation with an empty date starts from today's date, kept in datJour_. The text is
        // then selected for overtyping.
        if (creating() && Mskdatf->isEmptyDate()) Mskdatf->setValue(datJour_);
        Mskdatf->selectAll();
    });
    onFocusOut(Mskdatf, [this] {
        // Outside writing, the date is not checked.
        if (!editing()) return true;
        if (!Mskdatf->isDate()) return false;  // a real date before anything else
        // A valid date also sets dateKey_, the document's "yyyymmdd" sort key.
        dateKey_ = text::toSortKey(Mskdatf->value());
        return true;
    });
    onFocusOut(txtclt, [this] { return txtclt_LostFocus(); });
    onFocusOut(Txtnom, [this] { return Txtnom_LostFocus(); });
    onFocusIn(Txtmon, [this] {
        // An empty currency box is filled with the company currency on entry.
        if (Txtmon->text().isEmpty()) Txtmon->setText(ctx_.state.mon_soc);
        Txtmon->selectAll();
    });
    onFocusOut(Txtmon, [this] { return Txtmon_LostFocus(); });
    selectOnFocus(txtclt);
    selectOnFocus(txtno);
    // Typing in the department box refilters the client picker through act, as the grid handlers
    // do.
    connect(txtrec_dpt, &QLineEdit::textChanged, this,
            [this] { act([this] { txtrec_dpt_Change(); }); });

    // The helper connects each grid's rowActivated to the given member handler, passing the
    // activated row through act.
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
    onClick(Frame2->Cmdref, [this] { Cmdref_Click(); });
    onFocusOut(Frame2->txtlg, [this] { return txtlg_LostFocus(); });
    onFocusOut(Frame2->txtref, [this] { return txtref_LostFocus(); });
    // Quantity and tariff read their leading number ("," or "."), 0 without one.
    for (QLineEdit* b : {txtqte, txtpx}) {
        // The lambda captures only the box. Each box is rewritten with nt::footerNumber under
        // kQuantityPattern and is always let go.
        onFocusOut(b, [b] {
            b->setText(nt::footerNumber(b->text(), kQuantityPattern));
            return true;
        });
    }
    onFocusOut(txtremx, [this] { return txtremx_LostFocus(); });
    for (QLineEdit* b : {Frame2->txtlg, txtqte, txtpx, txtremx}) selectOnFocus(b);
}

void T_gespro::connectFooter() {
    onClick(Frame4->Cmdrgt, [this] { Cmdrgt_Click(); });
    onClick(Frame4->Cmdvalpied, [this] { Cmdvalpied_Click(); });
    // Footer numbers are read with nt::readNumber. The second callback sets the carriage mode back
    // to "N".
    checkFooterNumbers([](const QString& typed) { return nt::readNumber(typed); },
                       [this] { txtfco_ = QStringLiteral("N"); });
    for (QLineEdit* b :
         {Frame4->txtrem, Frame4->txtesc, Frame4->txtacpt, Frame4->Txtexo, Frame4->Txtport})
        selectOnFocus(b);
    // Choosing franco sets txtfco_ to "O" and zeroes the carriage amount.
    connect(Frame4->Option2[0], &QRadioButton::toggled, this, [this](bool on) {
        if (!on) return;
        txtfco_ = QStringLiteral("O");
        Frame4->Txtport->setText(QStringLiteral("0"));
    });
    connect(Frame4->Option2[1], &QRadioButton::toggled, this, [this](bool on) {
        if (!on) return;
        txtfco_ = QStringLiteral("N");
        // The focus moves to Txtport only when the footer is on screen. affiche_proforma checks
        // these buttons while Frame4 is hidden, and the focus must not jump then.
        if (Frame4->isVisible()) setFocusTo(Frame4->Txtport);
    });
}

}  // namespace borvex::sales
