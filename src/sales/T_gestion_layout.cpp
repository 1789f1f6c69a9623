// The controls of T_gestion: the header, the line prices, the footer, the options band and the
// grids, and the connections of their handlers.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <cmath>

#include "partners/pickers.h"
#include "platform/db/prefix_match.h"
#include "platform/text/codes.h"
#include "platform/text/dates.h"
#include "platform/text/format_patterns.h"
#include "platform/ui/busy_cursor.h"
#include "sales/T_gestion.h"
#include "sales/T_gestion_texts.h"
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

using namespace gestion;

// ---- Building ----

void T_gestion::buildHeader() {
    // The header goes into the shared header grid, with the document title left empty.
    QGridLayout* g = headerLayout();
    Lbltypdoc = makeDocumentTitle(QString());
    // Each date box is made just wide enough for the text 00/00/00000 plus 16 pixels.
    const auto dateBox = [this](const char* name) {
        auto* d = new ui::DateBox(Frame1);
        d->setObjectName(name);
        d->setMaximumWidth(d->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
        return d;
    };
    Mskdatf = dateBox("Mskdatf");
    Mskdatc = dateBox("Mskdatc");
    makeClientBoxes();
    txtrefc = shell::namedBox("txtrefc", 20, Frame1);
    txtpat = shell::namedBox("txtpat", 25, Frame1);
    // The patient box's width cap is lifted so it can stretch across the two columns it spans.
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
    // The representative, VAT regime, discount and payment boxes are only filled from the client
    // by remplit_client and are never typed into.
    for (QLineEdit* b : {Txtrep, txtexp, txtremc, txtrglt}) b->setReadOnly(true);
    cmdclt = pickerButton("cmdclt", QStringLiteral("&Client"), Frame1);
    captionClient_ = new QLabel(QStringLiteral("Client :"), Frame1);
    cmdchr = pickerButton("cmdchr", QStringLiteral("C&hirurgien"), Frame1);
    Cmdtrs = pickerButton("Cmdtrs", QStringLiteral("&Transporteur"), Frame1);
    Cmdmon = pickerButton("Cmdmon", QStringLiteral("&Monnaie"), Frame1);
    Cmdvisupied = pickerButton("Cmdvisupied", QStringLiteral("&Visu pied"), Frame1);

    // This band holds the return depot of a credit note. It lives inside Frame1, saveHeader shows
    // it, and its OK button hides it.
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

    // These five delivery-address lines are written by saveHeader when deliveryAddresses() is on.
    Frame6 = new QGroupBox(QStringLiteral("Adresse de livraison"), Frame1);
    Frame6->setObjectName("Frame6");
    auto* f6 = new QVBoxLayout(Frame6);
    for (int i = 0; i < 5; ++i) {
        txtbl[i] = shell::namedBox(QStringLiteral("txtbl%1").arg(i + 1), 30, Frame6);
        txtbl[i]->setMaximumWidth(QWIDGETSIZE_MAX);
        f6->addWidget(txtbl[i]);
    }

    // Row 0 spans six columns and holds the title, the invoice date and the footer-view button.
    QHBoxLayout* top = titleRow(Lbltypdoc, Mskdatf);
    top->addWidget(Cmdvisupied);
    g->addLayout(top, 0, 0, 1, 6);

    const auto caption = [this](const QString& text) { return new QLabel(text, Frame1); };
    // r counts grid rows from 1, and each r++ closes a row: 1 order, 2 patient, 3 surgeon, 4
    // carrier, 5 voucher, 6 currency, 7 depot, 8 terms. Frame5 at row 7 therefore sits beside the
    // depot row, and Frame6 covers rows 8 and 9.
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
    // Each caption is passed as UTF-8 bytes, and QString::fromUtf8 reads the accented letters from
    // them.
    for (auto [text, box] : {std::pair{"Représentant", Txtrep}, std::pair{"Régime TVA", txtexp},
                             std::pair{"Remise", txtremc}, std::pair{"Règlement", txtrglt}}) {
        terms->addWidget(caption(QString::fromUtf8(text)));
        terms->addWidget(box);
    }
    terms->addStretch();
    g->addLayout(terms, r++, 0, 1, 3);

    placeClientBoxes(captionClient_, cmdclt, {});
    g->addWidget(Frame5, 7, 3, 1, 3);
    g->addWidget(Frame6, 8, 3, 2, 3);

    // The focus chain links each widget to the next in list order: header boxes, then the five
    // address lines, then the five delivery lines. The loop stops at the last pair.
    QList<QWidget*> tabs{txtno,  Mskdatf, txtclt, Txtnom, txtrefc, Mskdatc,
                         txtpat, txtchr,  txttrs, txtbtr, Txtmon,  txtdep};
    for (QLineEdit* l : Txtl) tabs << l;
    for (QLineEdit* l : txtbl) tabs << l;
    for (int i = 0; i + 1 < tabs.size(); ++i) setTabOrder(tabs[i], tabs[i + 1]);
}

void T_gestion::buildLineFields() {
    // The price band sits in the line-entry frame and stays hidden until showPrice. txtpv is
    // read-only because refreshNetPrice computes it, and it is left out of the tab chain below.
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
    // The footer is built with rate boxes 6 characters long and amount boxes 10 characters long.
    addFooter({.title = QStringLiteral("Pied de document"), .rateLength = 6, .amountLength = 10});
    QFont bold = Frame4->Label31->font();
    bold.setBold(true);
    Frame4->Label31->setFont(bold);
}

void T_gestion::buildOptions() {
    addBrowseOptions();
    addPrintOption(QStringLiteral("&Edition "));
    addDocumentCommand(cmdedt);
    addSearchAndQuit(QStringLiteral("&Rech. Doc"), QStringLiteral("&Quitter"));
    // This band lists the delivery notes waiting to be invoiced, with one button to take a note in
    // and one to finish.
    Frmbl = addBand("Frmbl", QStringLiteral("Bons de livraison à facturer"));
    Cmdintbl = addBandButton(Frmbl, "Cmdintbl", QStringLiteral("&Reprendre"));
    Cmdfinbl = addBandButton(Frmbl, "Cmdfinbl", QStringLiteral("&Terminer"));
}

void T_gestion::buildGrids() {
    // The same installation check also sets the unit order in liste_immat.
    const bool serials = shell::keepsSupplierSerials(ctx_.state.cod_inst);
    // Each column gives a field, a heading, a width and, where present, a display pattern.
    addLinesGrid("DBGrid2", {{"fac_lg", "Lig", 450},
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
    DBGrid3 = addClientPicker();
    DBGrid6 =
        addGrid("DBGrid6", {{"num_par", "Code ", 700}, {"lib_par", "Libellé", 3500}}, {}, true);
    DBGrid7 = addGrid(
        "DBGrid7",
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
    onClick(cmdclt, [this] { cmdclt_Click(); });
    // The surgeon, carrier and depot pickers open only while editing. Their letter chooses which
    // strparam codes are listed.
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

    passNumberFocus(Mskdatf, txtrefc);
    onFocusOut(txtno, [this] { return txtno_LostFocus(); });
    onFocusIn(Mskdatf, [this] {
        // Entering an empty invoice date during a creation fills in the value of datJour_.
        if (creating() && Mskdatf->isEmptyDate()) Mskdatf->setValue(datJour_);
    });
    onFocusOut(Mskdatf, [this] { return Mskdatf_LostFocus(); });
    onFocusOut(txtclt, [this] { return txtclt_LostFocus(); });
    onFocusOut(Txtnom, [this] { return Txtnom_LostFocus(); });
    onFocusOut(txtchr, [this] { return paramLeft(txtchr, Lblchr, QStringLiteral("H"), txttrs); });
    onFocusOut(txttrs, [this] { return paramLeft(txttrs, Lbltrs, QStringLiteral("E"), txtbtr); });
    onFocusIn(Txtmon, [this] {
        // Entering an empty currency box fills in the value of ctx_.state.mon_soc, and selecting
        // it lets typing replace it.
        if (Txtmon->text().isEmpty()) Txtmon->setText(ctx_.state.mon_soc);
        Txtmon->selectAll();
    });
    onFocusOut(Txtmon, [this] { return Txtmon_LostFocus(); });
    onFocusOut(txtavodep, [this] { return txtavodep_LostFocus(); });
    onFocusOut(txtdep, [this] { return txtdep_LostFocus(); });
    for (QLineEdit* b : {txtno, txtclt, txtchr, txttrs, txtavodep}) selectOnFocus(b);

    // Each grid is paired with the member handler its row activation calls.
    const std::pair<ui::BoundGrid*, void (T_gestion::*)(int)> rows[] = {
        {DBGrid1, &T_gestion::DBGrid1_DblClick}, {DBGrid3, &T_gestion::DBGrid3_DblClick},
        {DBGrid6, &T_gestion::DBGrid6_DblClick}, {DBGrid7, &T_gestion::DBGrid7_DblClick},
        {DBGrid8, &T_gestion::DBGrid8_DblClick}, {DBGrid9, &T_gestion::integrateNote},
        {DBGrid5, &T_gestion::DBGrid5_DblClick}, {unitPicker_, &T_gestion::unitPicked}};
    for (const auto& [grid, handler] : rows)
        onRowActivated(grid, [this, handler = handler](int row) { (this->*handler)(row); });
}

void T_gestion::connectLines() {
    onClick(Frame2->Cmdref, [this] { Cmdref_Click(); });
    onClick(Frame2->Cmdimm, [this] { liste_immat(false); });
    onClick(Frame2->cmdtranche, [this] { cmdtranche_Click(); });
    onClick(Cmdintbl, [this] {
        const int row = DBGrid9->currentRecordRow();
        // With no row selected (a row below zero), the first listed note is taken in.
        integrateNote(row < 0 ? 0 : row);
    });
    onClick(Cmdfinbl, [this] { Cmdfinbl_Click(); });
    onFocusOut(Frame2->txtlg, [this] { return txtlg_LostFocus(); });
    onFocusOut(Frame2->txtref, [this] { return txtref_LostFocus(); });
    onFocusOut(Frame2->txtimm, [this] { return txtimm_LostFocus(); });
    onFocusOut(txtqte, [this] { return txtqte_LostFocus(); });
    // On leaving, the tariff and the discount are rewritten in their patterns and the net price is
    // worked out again from both.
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
    onClick(Frame4->Cmdrgt, [this] { Cmdrgt_Click(); });
    onClick(Frame4->Cmdvalpied, [this] { Cmdvalpied_Click(); });
    onClick(Cmdvisupied, [this] { Cmdvisupied_Click(); });
    // Each footer number is reformatted when it is left: rates with the rate pattern, amounts with
    // the amount pattern.
    onFocusOut(Frame4->txtrem, [this] { return footerNumberLeft(Frame4->txtrem, kRatePattern); });
    onFocusOut(Frame4->txtesc, [this] { return footerNumberLeft(Frame4->txtesc, kRatePattern); });
    onFocusOut(Frame4->txtacpt,
               [this] { return footerNumberLeft(Frame4->txtacpt, kAmountPattern); });
    onFocusOut(Frame4->Txtexo, [this] { return footerNumberLeft(Frame4->Txtexo, kAmountPattern); });
    onFocusOut(Frame4->Txtport,
               [this] { return footerNumberLeft(Frame4->Txtport, kAmountPattern); });
    for (QLineEdit* b :
         {Frame4->txtrem, Frame4->txtesc, Frame4->txtacpt, Frame4->Txtexo, Frame4->Txtport})
        selectOnFocus(b);
    // Turning the first carriage option on sets the carriage amount to zero.
    connect(Frame4->Option2[0], &QRadioButton::toggled, this, [this](bool on) {
        if (on) Frame4->Txtport->setText(text::format(0.0, kAmountPattern));
    });
}

}  // namespace borvex::sales
