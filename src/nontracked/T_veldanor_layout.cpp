// The controls of T_veldanor: the header, the lines, the footer, the grids and the bands, the
// connections of their handlers and the got-focus steps.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>

#include "nontracked/T_veldanor.h"
#include "nontracked/T_veldanor_texts.h"
#include "nontracked/nontracked_form.h"
#include "platform/os/settings.h"
#include "platform/text/dates.h"
#include "platform/text/format_patterns.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/date_box.h"
#include "platform/ui/error_report.h"
#include "platform/ui/window_setup.h"
#include "sales/numbering.h"
#include "shell/print_opening.h"

namespace borvex::stock {

using namespace form;
namespace nt = nontracked;

using namespace veldanor;

// ---- Layout ----

void T_veldanor::buildHeader() {
    // Every widget is given an object name. connectHandlers finds buttons by these names, so a
    // button caption or name changed here must match the name it looks up.
    QGridLayout* g = headerLayout();
    auto date = [this](const char* name) {
        auto* d = new ui::DateBox(Frame1);
        d->setObjectName(name);
        return d;
    };
    txtno = box(Frame1, "txtno", 6);
    // The date lambda creates each DateBox with Frame1 as parent, named like the other boxes.
    Mskdatf = date("Mskdatf");
    txtclt = box(Frame1, "txtclt", 6);
    cmdclt = button(Frame1, "cmdclt", QStringLiteral("&Client"));
    Txtnom = box(Frame1, "Txtnom");
    const char* addressNames[] = {"Txtl1", "Txtl2", "txtl3", "txtl4", "txtl5"};
    // Address boxes take names Txtl1 to txtl5 in order; showClient and headerInput walk address_
    // by the same index.
    for (int i = 0; i < 5; ++i) address_[i] = box(Frame1, addressNames[i]);
    txtrefc = box(Frame1, "txtrefc");
    Mskdatc = date("Mskdatc");
    txtbtr = box(Frame1, "txtbtr");
    txttrs = box(Frame1, "txttrs");
    txtchr = box(Frame1, "txtchr");
    Txtmon = box(Frame1, "Txtmon");
    Txtrep = box(Frame1, "Txtrep");
    txtexp = box(Frame1, "txtexp");
    txtdep = box(Frame1, "txtdep");
    txtremc = box(Frame1, "txtremc");
    txtrglt = box(Frame1, "txtrglt");
    Txteur = box(Frame1, "Txteur");
    // These six boxes are filled by showClient or saveHeader and are never typed.
    for (QLineEdit* b : {Txtrep, txtexp, txtdep, txtremc, txtrglt, Txteur}) b->setReadOnly(true);
    Lbltrs = label(Frame1, {}, "Lbltrs");
    Lblchr = label(Frame1, {}, "Lblchr");
    lblmon = label(Frame1, {}, "lblmon");
    Lbldep = label(Frame1, {}, "Lbldep");
    Lbltypdoc = label(Frame1, QStringLiteral("Facture/Avoir"), "Lbltypdoc");
    Cmdvisupied = button(Frame1, "Cmdvisupied", QStringLiteral("&Visu pied"));

    // Grid: rows 0 and 1 hold number, date, client and name. The address fills column 2, spanning
    // two columns, over rows 2 to 6, beside the reference, order date and bon number in columns 0
    // and 1.
    g->addWidget(Lbltypdoc, 0, 0);
    g->addWidget(txtno, 0, 1);
    g->addWidget(Mskdatf, 0, 2);
    g->addWidget(Cmdvisupied, 0, 3);
    g->addWidget(cmdclt, 1, 0);
    g->addWidget(txtclt, 1, 1);
    g->addWidget(Txtnom, 1, 2, 1, 2);
    for (int i = 0; i < 5; ++i) g->addWidget(address_[i], 2 + i, 2, 1, 2);
    g->addWidget(label(Frame1, QStringLiteral("Référence Commande")), 2, 0);
    g->addWidget(txtrefc, 2, 1);
    g->addWidget(label(Frame1, QStringLiteral("Du ")), 3, 0);
    g->addWidget(Mskdatc, 3, 1);
    g->addWidget(label(Frame1, QStringLiteral("N° Bon :")), 4, 0);
    g->addWidget(txtbtr, 4, 1);
    // The pickers start at row 7, past the last address row 6. Traced: transporteur 7, chirurgien
    // 8, monnaie 9, txtdep 10, terms 11, Frame5 12.
    int row = 7;
    // Each tuple holds the button's object name, its caption with & mnemonic, its code box and its
    // label. Cmdtrs, cmdchr and Cmdmon are the names connectHandlers binds.
    const std::tuple<const char*, const char*, QLineEdit*, QLabel*> codes[] = {
        {"Cmdtrs", "&Transporteur", txttrs, Lbltrs},
        {"cmdchr", "&Chirurgien", txtchr, Lblchr},
        {"Cmdmon", "&Monnaie", Txtmon, lblmon}};
    for (const auto& [name, caption, edit, lab] : codes) {
        // Captions are UTF-8 char literals, some accented, so they go through fromUtf8.
        g->addWidget(button(Frame1, name, QString::fromUtf8(caption)), row, 0);
        g->addWidget(edit, row, 1);
        g->addWidget(lab, row++, 2);
    }
    g->addWidget(txtdep, row, 1);
    g->addWidget(Lbldep, row++, 2);
    auto* terms = new QHBoxLayout;
    const std::pair<const char*, QLineEdit*> termBoxes[] = {{"Repr.", Txtrep},
                                                            {"TVA", txtexp},
                                                            {"Classe remise", txtremc},
                                                            {"Règlement", txtrglt},
                                                            {"Euro", Txteur}};
    for (const auto& [caption, b] : termBoxes) {
        terms->addWidget(label(Frame1, QString::fromUtf8(caption)));
        terms->addWidget(b);
    }
    // The terms band spans all four columns of its row.
    g->addLayout(terms, row++, 0, 1, 4);

    // Frame5 is the return depot band, placed on the header's last row. saveHeader, cancelHeader
    // and cmdavook show and hide it.
    Frame5 = group(Frame1, "Frame5", QStringLiteral("Retour des marchandises au  dépôt :"));
    auto* f5 = new QHBoxLayout(Frame5);
    txtavodep = box(Frame5, "txtavodep", 3);
    lblavodep = label(Frame5, {}, "lblavodep");
    f5->addWidget(txtavodep);
    // pushInto adds the button to the band and returns it; the result is dropped because
    // connectHandlers finds these buttons by name.
    pushInto(Frame5, f5, "Cmdavodep", QStringLiteral("Dépôt"));
    f5->addWidget(lblavodep);
    pushInto(Frame5, f5, "cmdavook", QStringLiteral("OK"));
    g->addWidget(Frame5, row, 0, 1, 4);
}

void T_veldanor::buildLines() {
    // The line entry's number, reference, label and memo; no unit is ever named here.
    txtlg = Frame2->txtlg;
    lbllg = Frame2->lbllg;
    txtref = Frame2->txtref;
    txtli1 = Frame2->txtli1;
    txtmemo = Frame2->txtmemo;
    // These line controls stay hidden on this form.
    setShown(false, Frame2->Cmdimm, Frame2->txtimm, Frame2->cmdtranche, Frame2->txtimmfin);
    Frame3 = group(Frame2, "Frame3");
    auto* f3 = new QHBoxLayout(Frame3);
    // prices and names run parallel by index. Index 0 pairs the label "Quantité" with member
    // txtqte and object name "txtqte", so both lists must keep the same order.
    const std::pair<const char*, QLineEdit**> prices[] = {
        {"Quantité", &txtqte}, {"Tarif", &txtpx}, {"Remise", &txtremx}, {"P.V.", &txtpv}};
    const char* names[] = {"txtqte", "txtpx", "txtremx", "txtpv"};
    for (int i = 0; i < 4; ++i) {
        f3->addWidget(label(Frame3, QString::fromUtf8(prices[i].first)));
        *prices[i].second = box(Frame3, names[i]);
        f3->addWidget(*prices[i].second);
    }
    // The sale price is never typed; it comes from enterDiscount after the tarif or discount
    // changes.
    txtpv->setReadOnly(true);
    Frame2->extraLayout()->addWidget(Frame3, 0, 0);
}

void T_veldanor::buildFooter() {
    addFooter({});
}

void T_veldanor::buildGrids() {
    // Columns are given as field, caption, an optional third value and an optional display pattern
    // such as "#####0.00".
    DBGrid1 = addGrid("DBGrid1", {{"fac_no", "Numéro", 800},
                                  {"fac_datf", "Date", 1100},
                                  {"fac_nom", "Client", 3000},
                                  {"fac_ht", "Total HT", 1100, "#####0.00"}});
    DBGrid2 = addLinesGrid("DBGrid2", {{"fac_lg", "lig", 400},
                                       {"fac_ref", "Référence"},
                                       {"fac_li1", "Désignation", 3000},
                                       {"fac_qte", "Quantité", 800, "General Number"},
                                       {"fac_px", "Tarif", 900, "#####0.00"},
                                       {"fac_remx", "Remise", 600, "#0.00"},
                                       {"fac_pv", "P.V.", 900, "#####0.00"},
                                       {"fac_ht", "Montant HT", 1000, "#####0.00"},
                                       {"fac_tva", "TVA", 400},
                                       {"fac_ttc", "Montant TTC", 1000, "#####0.00"}});
    DBGrid3 = addGrid(
        "DBGrid3", {{"clt_cod", "Code", 800}, {"clt_nom", "Nom", 3000}, {"clt_l5", "Ville", 2000}});
    DBGrid5 = addGrid("DBGrid5",
                      {{"art_ref", "Référence"},
                       {"art_li1", "Désignation ", 3000},
                       {"art_fam", "Famille", 700},
                       {"art_tip", "TIPS"},
                       {"art_lpp", "LPP", 900},
                       {"art_aig", "aig", 400}},
                      QStringLiteral("LES ARTICLES NON SUIVIS"));
    DBGrid6 = addGrid("DBGrid6", {{"num_par", "Code", 800}, {"lib_par", "Libellé", 3000}});
    DBGrid7 = addGrid("DBGrid7", {{"mon_cle", "Code", 800},
                                  {"mon_lib", "Libellé", 2000},
                                  {"mon_euro", "Euro", 1000, "General Number"}});
    DBGrid8 = addPaymentModePicker();
    // All seven grids get the same minimum height of 150.
    for (ui::BoundGrid* g : {DBGrid1, DBGrid2, DBGrid3, DBGrid5, DBGrid6, DBGrid7, DBGrid8})
        g->setMinimumHeight(150);
}

void T_veldanor::buildBands() {
    Frame7 = group(this, "Frame7", QStringLiteral("MOT DE PASSE"));
    Txtpelu = box(Frame7, "Txtpelu");
    // The password band's box echoes as a password, and its leaving is checked by
    // Txtpelu_LostFocus.
    Txtpelu->setEchoMode(QLineEdit::Password);
    (new QHBoxLayout(Frame7))->addWidget(Txtpelu);
    addPanel(Frame7);

    addBrowseOptions();
    addPrintOption(QStringLiteral("&Edition "));
    // Cmdsup only tells the user that deletion is not possible; connectHandlers gives it no other
    // action.
    Cmdsup = addOption(QStringLiteral("Cmdsup"), QStringLiteral("&Supprimer"));
    addSearchAndQuit(QStringLiteral("&Rech. Doc"), QStringLiteral("&Quitter"));
}

void T_veldanor::connectHandlers() {
    // Buttons are looked up with findChild by object name, so this must run after the build steps
    // have created them.
    auto on = [this](const char* name, std::function<void()> handler) {
        onClick(findChild<QPushButton*>(name), std::move(handler));
    };
    on("Cmdsup", [this] { ctx_.messages.inform(nt::msg::kCannotDelete); });
    // The client list opens only while editing. It hides the header, the lines grid, the article
    // and parameter pickers and Frment while DBGrid3 is shown.
    on("cmdclt", [this] {
        if (!editing()) return;
        const ListQuery q = nt::allClients();
        if (!DBGrid3->setQuery(store_->db().handle(), q.sql, q.params)) return;
        setShown(false, Frame1, DBGrid2, DBGrid5, DBGrid6, Frment);
        DBGrid3->show();
    });
    on("cmdchr", [this] {
        if (editing()) paramPicker(QStringLiteral("H"), QStringLiteral("LES CHIRURGIENS"));
    });
    on("Cmdtrs", [this] {
        if (editing()) paramPicker(QStringLiteral("E"), QStringLiteral("LES TRANSPORTEURS"));
    });
    // Unlike the chirurgien and transporteur buttons, the depot picker is not gated by editing().
    // Its letter "D" is the same one txtavodep_LostFocus checks.
    on("Cmdavodep", [this] { paramPicker(QStringLiteral("D"), QStringLiteral("LES DEPOTS")); });
    // OK only hides the band; the depot text stays and saveLine reads it for credits.
    on("cmdavook", [this] { Frame5->hide(); });
    on("Cmdmon", [this] {
        if (!editing()) return;
        const ListQuery q = nt::currencyList();
        if (!DBGrid7->setQuery(store_->db().handle(), q.sql, q.params)) return;
        Frame1->hide();
        DBGrid7->show();
    });
    // The full article list hides the header, line entry, frmmaj and lines grid; DBGrid5_DblClick
    // shows them again.
    on("Cmdref", [this] {
        const ListQuery q = nt::articlePicker();
        if (!DBGrid5->setQuery(store_->db().handle(), q.sql, q.params)) return;
        setShown(false, Frame1, Frame2, frmmaj, DBGrid2);
        DBGrid5->show();
    });
    on("Cmdrgt", [this] {
        const ListQuery q = nt::paymentModes();
        if (DBGrid8->setQuery(store_->db().handle(), q.sql, q.params)) DBGrid8->show();
    });
    on("Cmdvalpied", [this] { Cmdvalpied_Click(); });
    on("Cmdvisupied", [this] { Cmdvisupied_Click(); });

    // Each grid's row activation calls the matching member handler through a member pointer.
    auto rows = [this](ui::BoundGrid* g, void (T_veldanor::*handler)(int)) {
        onRowActivated(g, [this, handler](int row) { (this->*handler)(row); });
    };
    rows(DBGrid1, &T_veldanor::DBGrid1_DblClick);
    rows(DBGrid3, &T_veldanor::DBGrid3_DblClick);
    rows(DBGrid5, &T_veldanor::DBGrid5_DblClick);
    rows(DBGrid6, &T_veldanor::DBGrid6_DblClick);
    rows(DBGrid7, &T_veldanor::DBGrid7_DblClick);
    rows(DBGrid8, &T_veldanor::DBGrid8_DblClick);

    // Every focus-out check returns a bool, which is handed to onFocusOut.
    auto check = [this](QWidget* box, std::function<bool()> c) { onFocusOut(box, std::move(c)); };
    check(txtno, [this] {
        // A search: after "&Rech. Doc", or another number typed over the one shown.
        if (editing() || (!searching_ && txtno->text() == key_.number)) return true;
        if (txtno->text().trimmed().isEmpty()) {
            // An empty number during a search passes focus to the client box, so the search can go
            // on by client.
            if (searching_) txtclt->setFocus(Qt::OtherFocusReason);
            searching_ = false;
            return true;
        }
        searching_ = false;
        // The typed number is rewritten by nt::documentNumber before showNumber looks it up.
        txtno->setText(nt::documentNumber(txtno->text()));
        showNumber(txtno->text());
        return true;
    });
    check(Mskdatf, [this] {
        if (!editing()) return true;
        // An invalid date returns false while editing. A valid one sets dateKey_, the sort key
        // charge_article passes to fillLine for prices.
        if (!Mskdatf->isDate()) return false;
        dateKey_ = text::toSortKey(Mskdatf->value());
        return true;
    });
    check(txtclt, [this] { return txtclt_LostFocus(); });
    check(Txtnom, [this] { return Txtnom_LostFocus(); });
    // Focus chains from txtchr to txttrs, then from txttrs to txtbtr, once each code is accepted.
    check(txtchr, [this] { return paramLeft(txtchr, Lblchr, QStringLiteral("H"), txttrs); });
    check(txttrs, [this] { return paramLeft(txttrs, Lbltrs, QStringLiteral("E"), txtbtr); });
    check(Txtmon, [this] { return Txtmon_LostFocus(); });
    check(txtavodep, [this] { return txtavodep_LostFocus(); });
    check(Txtpelu, [this] { return Txtpelu_LostFocus(); });
    check(txtlg, [this] { return txtlg_LostFocus(); });
    check(txtref, [this] { return txtref_LostFocus(); });
    check(txtqte, [this] {
        // The quantity check is told whether the document is a credit and gets the article's aig
        // kept in line_. A warning is shown but still lets focus leave.
        const nt::QuantityEntry q =
            nt::enterQuantity(store_->db(), txtqte->text(), ctx_.state.type_doc == "AVO",
                              txtref->text(), line_.txtaig);
        // The comma expression calls refuse and then yields false.
        if (q.refusal) return refuse(*q.refusal), false;
        txtqte->setText(q.txtqte);
        if (!q.warning.isEmpty()) ctx_.messages.inform(q.warning);
        return true;
    });
    check(txtpx, [this] {
        const nt::PriceEntry p = nt::enterPrice(txtpx->text());
        if (p.refusal) return refuse(*p.refusal), false;
        txtpx->setText(p.txtpx);
        return true;
    });
    check(txtremx, [this] {
        // The discount is read with the current tarif, so txtpv is recomputed each time the
        // discount box is left.
        const nt::DiscountEntry d = nt::enterDiscount(txtpx->text(), txtremx->text());
        if (d.refusal) return refuse(*d.refusal), false;
        txtremx->setText(d.txtremx);
        txtpv->setText(d.txtpv);
        return true;
    });
    // Footer numbers are parsed by nt::readNumber; the second callback sets txtfco_ to "N".
    checkFooterNumbers([](const QString& typed) { return nt::readNumber(typed); },
                       [this] { txtfco_ = QStringLiteral("N"); });
    connect(Frame4->Option2[0], &QRadioButton::toggled, this, [this](bool on) {
        // Choosing the first Option2 button sets Txtport to "0".
        if (on) Frame4->Txtport->setText(QStringLiteral("0"));
    });
    connect(Frame4->Option2[1], &QRadioButton::toggled, this, [this](bool on) {
        // The second option moves focus to Txtport only while Frame4 is visible.
        if (on && Frame4->isVisible()) Frame4->Txtport->setFocus(Qt::OtherFocusReason);
    });
    passNumberFocus(Mskdatf, txtrefc);
    onFocusIn(Mskdatf, [this] {
        // A new document's empty invoice date takes today's date on entering the box.
        if (creating() && Mskdatf->isEmptyDate()) Mskdatf->setValue(text::todayText());
    });
    onFocusIn(Txtmon, [this] {
        // An empty currency takes the company's currency from ctx_.state.mon_soc, so
        // Txtmon_LostFocus checks an actual code.
        if (Txtmon->text().isEmpty()) Txtmon->setText(ctx_.state.mon_soc);
    });
}

}  // namespace borvex::stock
