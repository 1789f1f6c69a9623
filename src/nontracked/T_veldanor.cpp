#include "nontracked/T_veldanor.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "nontracked/nontracked_form.h"
#include "platform/os/settings.h"
#include "platform/text/dates.h"
#include "platform/text/vb_format.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/date_box.h"
#include "platform/ui/error_report.h"
#include "platform/ui/window_setup.h"
#include "sales/numbering.h"
#include "shell/print_opening.h"

namespace borvex::stock {

using namespace form;
namespace nt = nontracked;

namespace {

const QString kPrintWindow = QStringLiteral("T_docedt5");
const QString kPrintUnavailable = QStringLiteral(
    "L'édition des factures et avoirs d'articles non suivis n'est pas encore disponible.");
const QString kRatePattern = QStringLiteral("#0.00");
const QString kAmountPattern = QStringLiteral("#####0.00");

template <class... W>
void setShown(bool on, W*... widgets) {
    (widgets->setVisible(on), ...);
}

QPushButton* pushInto(QWidget* parent, QLayout* layout, const QString& name,
                      const QString& caption) {
    QPushButton* b = button(parent, name, caption);
    layout->addWidget(b);
    return b;
}

}  // namespace

T_veldanor::T_veldanor(shell::AppContext& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx), focusChecks_(ctx.messages) {
    setObjectName(QStringLiteral("T_veldanor"));
    new QVBoxLayout(this);
    buildHeader();
    buildLines();
    buildFooter();
    buildGrids();
    buildBands();
    connectHandlers();

    // The caption is the window's mode: what "&Créer" makes, whatever is shown.
    invoiceMode_ = ctx_.state.type_doc != QLatin1String("AVO");
    ui::init_fenetre(*this, invoiceMode_ ? nt::kInvoiceCaption : nt::kCreditCaption);
    dateKey_ = text::todaySortKey();
    hidePickers();
    setShown(false, DBGrid2, DBGrid7, Frame2, Frame4, Frame5, frmmaj, Frment, frmlig, Frame7);
    setShown(true, Frame1, Frmopt, Cmdvisupied);
    loaded_ = ui::guarded(ctx_.messages, [&] {
        store_.emplace(nt::openDocuments(ctx_.state));
        headers_.emplace(store_->db(), nt::documentsQuery());
        if (headers_->empty()) {
            for (QPushButton* b : browseButtons_) b->setEnabled(false);
        } else {
            cmdLast_Click();
        }
    });
    ctx_.state.fac.clear();
    ui::restoreNormalCursor();
}

T_veldanor::~T_veldanor() {
    // The grids' models and the cursor read the connection, which closes after them.
    for (ui::BoundGrid* g : {DBGrid1, DBGrid2, DBGrid3, DBGrid5, DBGrid6, DBGrid7, DBGrid8})
        delete g;
    headers_.reset();
}

// ---- Layout ----

void T_veldanor::buildHeader() {
    Frame1 = group(this, "Frame1");
    auto* g = new QGridLayout(Frame1);
    auto date = [this](const char* name) {
        auto* d = new ui::DateBox(Frame1);
        d->setObjectName(name);
        return d;
    };
    txtno = box(Frame1, "txtno", 6);
    Mskdatf = date("Mskdatf");
    txtclt = box(Frame1, "txtclt", 6);
    cmdclt = button(Frame1, "cmdclt", QStringLiteral("&Client"));
    Txtnom = box(Frame1, "Txtnom");
    const char* addressNames[] = {"Txtl1", "Txtl2", "txtl3", "txtl4", "txtl5"};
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
    for (QLineEdit* b : {Txtrep, txtexp, txtdep, txtremc, txtrglt, Txteur}) b->setReadOnly(true);
    Lbltrs = label(Frame1, {}, "Lbltrs");
    Lblchr = label(Frame1, {}, "Lblchr");
    lblmon = label(Frame1, {}, "lblmon");
    Lbldep = label(Frame1, {}, "Lbldep");
    Lbltypdoc = label(Frame1, QStringLiteral("Facture/Avoir"), "Lbltypdoc");
    Cmdvisupied = button(Frame1, "Cmdvisupied", QStringLiteral("&Visu pied"));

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
    int row = 7;
    const std::tuple<const char*, const char*, QLineEdit*, QLabel*> codes[] = {
        {"Cmdtrs", "&Transporteur", txttrs, Lbltrs},
        {"cmdchr", "&Chirurgien", txtchr, Lblchr},
        {"Cmdmon", "&Monnaie", Txtmon, lblmon}};
    for (const auto& [name, caption, edit, lab] : codes) {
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
    g->addLayout(terms, row++, 0, 1, 4);

    Frame5 = group(Frame1, "Frame5", QStringLiteral("Retour des marchandises au  dépôt :"));
    auto* f5 = new QHBoxLayout(Frame5);
    txtavodep = box(Frame5, "txtavodep", 3);
    lblavodep = label(Frame5, {}, "lblavodep");
    f5->addWidget(txtavodep);
    pushInto(Frame5, f5, "Cmdavodep", QStringLiteral("Dépôt"));
    f5->addWidget(lblavodep);
    pushInto(Frame5, f5, "cmdavook", QStringLiteral("OK"));
    g->addWidget(Frame5, row, 0, 1, 4);
    layout()->addWidget(Frame1);
}

void T_veldanor::buildLines() {
    Frame2 = group(this, "Frame2");
    auto* g = new QGridLayout(Frame2);
    txtlg = box(Frame2, "txtlg", 4);
    lbllg = label(Frame2, {}, "lbllg");
    txtref = box(Frame2, "txtref", 13);
    txtli1 = box(Frame2, "txtli1", 40);
    txtmemo = new QPlainTextEdit(Frame2);
    txtmemo->setObjectName("txtmemo");
    txtmemo->setTabChangesFocus(true);
    txtmemo->setMaximumHeight(70);
    g->addWidget(label(Frame2, QStringLiteral("N° Ligne")), 0, 0);
    g->addWidget(txtlg, 0, 1);
    g->addWidget(lbllg, 0, 2);
    g->addWidget(button(Frame2, "Cmdref", QStringLiteral("&Référence")), 1, 0);
    g->addWidget(txtref, 1, 1);
    g->addWidget(txtli1, 1, 2, 1, 3);
    g->addWidget(txtmemo, 2, 0, 1, 5);
    Frame3 = group(Frame2, "Frame3");
    auto* f3 = new QHBoxLayout(Frame3);
    const std::pair<const char*, QLineEdit**> prices[] = {
        {"Quantité", &txtqte}, {"Tarif", &txtpx}, {"Remise", &txtremx}, {"P.V.", &txtpv}};
    const char* names[] = {"txtqte", "txtpx", "txtremx", "txtpv"};
    for (int i = 0; i < 4; ++i) {
        f3->addWidget(label(Frame3, QString::fromUtf8(prices[i].first)));
        *prices[i].second = box(Frame3, names[i]);
        f3->addWidget(*prices[i].second);
    }
    txtpv->setReadOnly(true);
    g->addWidget(Frame3, 3, 0, 1, 5);
    layout()->addWidget(Frame2);
}

void T_veldanor::buildFooter() {
    Frame4 = group(this, "Frame4");
    auto* g = new QGridLayout(Frame4);
    Cmdvalpied = button(Frame4, "Cmdvalpied", QStringLiteral("&Valider"));
    lblrgt = label(Frame4, {}, "lblrgt");
    lbllibrgt = label(Frame4, {}, "lbllibrgt");
    Label31 = label(Frame4, {}, "Label31");
    Mskedat = new ui::DateBox(Frame4);
    Mskedat->setObjectName("Mskedat");
    txtrem = box(Frame4, "txtrem");
    txtesc = box(Frame4, "txtesc");
    txtacpt = box(Frame4, "txtacpt");
    g->addWidget(button(Frame4, "Cmdrgt", QStringLiteral("&Mode règlement")), 0, 0);
    g->addWidget(lblrgt, 0, 1);
    g->addWidget(lbllibrgt, 0, 2);
    g->addWidget(label(Frame4, QStringLiteral("Echéance ")), 1, 0);
    g->addWidget(Mskedat, 1, 1);
    g->addWidget(label(Frame4, QStringLiteral("Taux de Remise")), 2, 0);
    g->addWidget(txtrem, 2, 1);
    g->addWidget(label(Frame4, QStringLiteral("Taux d'escompte")), 3, 0);
    g->addWidget(txtesc, 3, 1);
    g->addWidget(label(Frame4, QStringLiteral("Acompte")), 4, 0);
    g->addWidget(txtacpt, 4, 1);
    QGroupBox* Frame10 = group(Frame4, "Frame10", QStringLiteral("Frais de Port"));
    auto* f10 = new QGridLayout(Frame10);
    Option2[0] = option(Frame10, "Option2_0", QStringLiteral("oui"));
    Option2[1] = option(Frame10, "Option2_1", QStringLiteral("non"));
    Txtport = box(Frame10, "Txtport");
    Txtexo = box(Frame10, "Txtexo");
    f10->addWidget(label(Frame10, QStringLiteral("Franco :")), 0, 0);
    f10->addWidget(Option2[0], 0, 1);
    f10->addWidget(Option2[1], 0, 2);
    f10->addWidget(label(Frame10, QStringLiteral("Montant HT")), 1, 0);
    f10->addWidget(Txtport, 1, 1);
    f10->addWidget(label(Frame10, QStringLiteral("Montant Exonéré")), 2, 0);
    f10->addWidget(Txtexo, 2, 1);
    g->addWidget(Frame10, 0, 3, 4, 1);
    g->addWidget(Label31, 5, 0, 1, 2);
    g->addWidget(Cmdvalpied, 5, 3);
    layout()->addWidget(Frame4);
}

void T_veldanor::buildGrids() {
    ui::MessageService& m = ctx_.messages;
    DBGrid1 = grid(m, this, "DBGrid1",
                   {{"fac_no", "Numéro", 800},
                    {"fac_datf", "Date", 1100},
                    {"fac_nom", "Client", 3000},
                    {"fac_ht", "Total HT", 1100, "#####0.00"}});
    DBGrid2 = grid(m, this, "DBGrid2",
                   {{"fac_lg", "lig", 400},
                    {"fac_ref", "Référence"},
                    {"fac_li1", "Désignation", 3000},
                    {"fac_qte", "Quantité", 800, "General Number"},
                    {"fac_px", "Tarif", 900, "#####0.00"},
                    {"fac_remx", "Remise", 600, "#0.00"},
                    {"fac_pv", "P.V.", 900, "#####0.00"},
                    {"fac_ht", "Montant HT", 1000, "#####0.00"},
                    {"fac_tva", "TVA", 400},
                    {"fac_ttc", "Montant TTC", 1000, "#####0.00"}});
    DBGrid3 = grid(m, this, "DBGrid3",
                   {{"clt_cod", "Code", 800}, {"clt_nom", "Nom", 3000}, {"clt_l5", "Ville", 2000}});
    DBGrid5 = grid(m, this, "DBGrid5",
                   {{"art_ref", "Référence"},
                    {"art_li1", "Désignation ", 3000},
                    {"art_fam", "Famille", 700},
                    {"art_tip", "TIPS"},
                    {"art_lpp", "LPP", 900},
                    {"art_aig", "aig", 400}},
                   QStringLiteral("LES ARTICLES NON SUIVIS"));
    DBGrid6 = grid(m, this, "DBGrid6", {{"num_par", "Code", 800}, {"lib_par", "Libellé", 3000}});
    DBGrid7 = grid(m, this, "DBGrid7",
                   {{"mon_cle", "Code", 800},
                    {"mon_lib", "Libellé", 2000},
                    {"mon_euro", "Euro", 1000, "General Number"}});
    DBGrid8 = grid(m, this, "DBGrid8",
                   {{"cde_rglt", "", 600},
                    {"lib_rglt", "Libelle", 2500},
                    {"A", "A", 400, "General Number"},
                    {"B", "B", 400, "General Number"},
                    {"C", "C", 400, "General Number"}},
                   QStringLiteral("LES MODES DE REGLEMENTS"));
    for (ui::BoundGrid* g : {DBGrid1, DBGrid2, DBGrid3, DBGrid5, DBGrid6, DBGrid7, DBGrid8}) {
        g->setMinimumHeight(150);
        layout()->addWidget(g);
    }
}

void T_veldanor::buildBands() {
    Frame7 = group(this, "Frame7", QStringLiteral("MOT DE PASSE"));
    Txtpelu = box(Frame7, "Txtpelu");
    Txtpelu->setEchoMode(QLineEdit::Password);
    (new QHBoxLayout(Frame7))->addWidget(Txtpelu);
    layout()->addWidget(Frame7);

    auto band = [this](const char* name, const QString& caption,
                       std::initializer_list<std::pair<const char*, const char*>> buttons) {
        QGroupBox* g = group(this, name, caption);
        auto* row = new QHBoxLayout(g);
        for (const auto& [n, c] : buttons) pushInto(g, row, n, QString::fromUtf8(c));
        layout()->addWidget(g);
        return g;
    };
    Frmopt = band("Frmopt", QStringLiteral("Options "),
                  {{"cmdFirst", "|<&Début"},
                   {"CmdPrecede", "&Précédent"},
                   {"CmdSuivant", "&Suivant"},
                   {"cmdLast", "&Fin>|"},
                   {"CmdAjout", "&Créer"},
                   {"CmdModifier", "&Modifier"},
                   {"cmdedt", "&Edition "},
                   {"Cmdsup", "&Supprimer"},
                   {"Cmdrec", "&Rech. Doc"},
                   {"Cmdquitte", "&Quitter"}});
    Frment = band("Frment", QStringLiteral("Mise à jour entete"),
                  {{"cmdvalide", "&Valider"}, {"cmdannule", "&Annuler"}});
    frmmaj = band("frmmaj", QStringLiteral("Mise à jour des lignes"),
                  {{"cmdValidlig", "&Valider"}, {"cmdAnnlig", "&Annuler"}});
    frmlig = band("frmlig", QStringLiteral("Options sur les lignes"),
                  {{"Cmdinsertlig", "&Insérer"},
                   {"Cmdajoutlig", "&Ajouter"},
                   {"Cmdsuplig", "&Supprimer"},
                   {"Cmdquitlig", "&Quitter"}});
    for (const char* name : {"cmdFirst", "CmdPrecede", "CmdSuivant", "cmdLast", "CmdModifier"})
        browseButtons_ << Frmopt->findChild<QPushButton*>(name);
}

void T_veldanor::connectHandlers() {
    auto on = [this](const char* name, std::function<void()> handler) {
        // Nothing runs on a window whose load failed.
        onClick(findChild<QPushButton*>(name), ctx_.messages, [this, handler] {
            if (loaded_) handler();
        });
    };
    on("cmdFirst", [this] { move(&db::Cursor::moveFirst, &db::Cursor::bof, true); });
    on("CmdPrecede", [this] { move(&db::Cursor::movePrevious, &db::Cursor::bof, false); });
    on("CmdSuivant", [this] { move(&db::Cursor::moveNext, &db::Cursor::eof, false); });
    on("cmdLast", [this] { cmdLast_Click(); });
    on("CmdAjout", [this] { CmdAjout_Click(); });
    on("CmdModifier", [this] { CmdModifier_Click(); });
    on("cmdedt", [this] { cmdedt_Click(); });
    on("Cmdsup", [this] { ctx_.messages.inform(nt::msg::kCannotDelete); });
    on("Cmdrec", [this] {
        DBGrid2->hide();
        vide_document();
        searching_ = true;
        txtno->setFocus(Qt::OtherFocusReason);
    });
    on("Cmdquitte", [this] { closeWindow(); });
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
    on("Cmdavodep", [this] { paramPicker(QStringLiteral("D"), QStringLiteral("LES DEPOTS")); });
    on("cmdavook", [this] { Frame5->hide(); });
    on("Cmdmon", [this] {
        if (!editing()) return;
        const ListQuery q = nt::currencyList();
        if (!DBGrid7->setQuery(store_->db().handle(), q.sql, q.params)) return;
        Frame1->hide();
        DBGrid7->show();
    });
    on("cmdvalide", [this] { cmdvalide_Click(); });
    on("cmdannule", [this] { cmdannule_Click(); });
    on("Cmdajoutlig", [this] { startLine(false); });
    on("Cmdinsertlig", [this] { startLine(true); });
    on("Cmdref", [this] {
        const ListQuery q = nt::articlePicker();
        if (!DBGrid5->setQuery(store_->db().handle(), q.sql, q.params)) return;
        setShown(false, Frame1, Frame2, frmmaj, DBGrid2);
        DBGrid5->show();
    });
    on("cmdValidlig", [this] { cmdValidlig_Click(); });
    on("cmdAnnlig", [this] {
        setShown(false, Frame2, frmmaj);
        frmlig->show();
    });
    on("Cmdsuplig", [this] { Cmdsuplig_Click(); });
    on("Cmdquitlig", [this] { Cmdquitlig_Click(); });
    on("Cmdrgt", [this] {
        const ListQuery q = nt::paymentModes();
        if (DBGrid8->setQuery(store_->db().handle(), q.sql, q.params)) DBGrid8->show();
    });
    on("Cmdvalpied", [this] { Cmdvalpied_Click(); });
    on("Cmdvisupied", [this] { Cmdvisupied_Click(); });

    auto rows = [this](ui::BoundGrid* g, void (T_veldanor::*handler)(int)) {
        connect(g, &ui::BoundGrid::rowActivated, this, [this, handler](int row) {
            if (loaded_) ui::guarded(ctx_.messages, [&] { (this->*handler)(row); });
        });
    };
    rows(DBGrid1, &T_veldanor::DBGrid1_DblClick);
    rows(DBGrid3, &T_veldanor::DBGrid3_DblClick);
    rows(DBGrid5, &T_veldanor::DBGrid5_DblClick);
    rows(DBGrid6, &T_veldanor::DBGrid6_DblClick);
    rows(DBGrid7, &T_veldanor::DBGrid7_DblClick);
    rows(DBGrid8, &T_veldanor::DBGrid8_DblClick);

    auto check = [this](QWidget* box, std::function<bool()> c) {
        focusChecks_.add(box, [this, c] { return !loaded_ || c(); });
    };
    check(txtno, [this] {
        // A search: after "&Rech. Doc", or another number typed over the one shown.
        if (editing() || (!searching_ && txtno->text() == key_.number)) return true;
        if (txtno->text().trimmed().isEmpty()) {
            if (searching_) txtclt->setFocus(Qt::OtherFocusReason);
            searching_ = false;
            return true;
        }
        searching_ = false;
        txtno->setText(nt::documentNumber(txtno->text()));
        cherche_document();
        return true;
    });
    check(Mskdatf, [this] {
        if (!editing()) return true;
        if (!Mskdatf->isDate()) return false;
        dateKey_ = text::toSortKey(Mskdatf->value());
        return true;
    });
    check(txtclt, [this] { return txtclt_LostFocus(); });
    check(Txtnom, [this] { return Txtnom_LostFocus(); });
    check(txtchr, [this] { return paramLeft(txtchr, Lblchr, QStringLiteral("H"), txttrs); });
    check(txttrs, [this] { return paramLeft(txttrs, Lbltrs, QStringLiteral("E"), txtbtr); });
    check(Txtmon, [this] { return Txtmon_LostFocus(); });
    check(txtavodep, [this] { return txtavodep_LostFocus(); });
    check(Txtpelu, [this] { return Txtpelu_LostFocus(); });
    check(txtlg, [this] { return txtlg_LostFocus(); });
    check(txtref, [this] { return txtref_LostFocus(); });
    check(txtqte, [this] {
        const nt::QuantityEntry q =
            nt::enterQuantity(store_->db(), txtqte->text(), ctx_.state.type_doc == "AVO",
                              txtref->text(), line_.txtaig);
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
        const nt::DiscountEntry d = nt::enterDiscount(txtpx->text(), txtremx->text());
        if (d.refusal) return refuse(*d.refusal), false;
        txtremx->setText(d.txtremx);
        txtpv->setText(d.txtpv);
        return true;
    });
    const std::pair<QLineEdit*, QString> footerNumbers[] = {{txtrem, kRatePattern},
                                                            {txtesc, kRatePattern},
                                                            {txtacpt, kAmountPattern},
                                                            {Txtexo, kAmountPattern},
                                                            {Txtport, kAmountPattern}};
    for (const auto& [b, pattern] : footerNumbers) {
        check(b, [this, b = b, pattern = pattern] {
            const double n = nt::readNumber(b->text());
            if (b == Txtport && n != 0) {
                txtfco_ = QStringLiteral("N");
                Option2[1]->setChecked(true);
            }
            b->setText(text::format(n, pattern));
            return true;
        });
    }
    connect(Option2[0], &QRadioButton::toggled, this, [this](bool on) {
        if (on) Txtport->setText(QStringLiteral("0"));
    });
    connect(Option2[1], &QRadioButton::toggled, this, [this](bool on) {
        if (on && Frame4->isVisible()) Txtport->setFocus(Qt::OtherFocusReason);
    });
    for (QWidget* w : {static_cast<QWidget*>(txtno), static_cast<QWidget*>(Mskdatf),
                       static_cast<QWidget*>(Txtmon)})
        w->installEventFilter(this);
}

bool T_veldanor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::FocusIn || !loaded_ || ui::FocusChecks::running())
        return QWidget::eventFilter(watched, event);
    if (watched == txtno) {
        // The number is given by the save; a modification keeps it.
        if (creating()) Mskdatf->setFocus(Qt::OtherFocusReason);
        if (modifying()) txtrefc->setFocus(Qt::OtherFocusReason);
    } else if (watched == Mskdatf) {
        if (creating() && Mskdatf->isEmptyDate()) Mskdatf->setValue(text::todayText());
    } else if (watched == Txtmon) {
        if (Txtmon->text().isEmpty()) Txtmon->setText(ctx_.state.mon_soc);
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Helpers ----

void T_veldanor::closeWindow() {
    if (ctx_.windows.find(objectName()) == this)
        ctx_.windows.unload(objectName());
    else
        close();
}

void T_veldanor::hidePickers() {
    setShown(false, DBGrid1, DBGrid3, DBGrid5, DBGrid6, DBGrid8);
}

void T_veldanor::refuse(const Refusal& r) {
    ctx_.messages.inform(r.message);
    QWidget* box = r.focus.isEmpty() ? nullptr : findChild<QWidget*>(r.focus);
    if (auto* edit = qobject_cast<QLineEdit*>(box); edit && r.resetBox) edit->setText(r.reset);
    if (box) box->setFocus(Qt::OtherFocusReason);
}

// ---- Documents ----

void T_veldanor::move(void (db::Cursor::*step)(), bool (db::Cursor::*blocked)() const,
                      bool showAtEdge) {
    if (headers_->empty() || ((*headers_).*blocked)()) return;
    ((*headers_).*step)();
    // Past either end nothing is shown: the window keeps the document it showed.
    if (showAtEdge || !(headers_->bof() || headers_->eof())) affiche_document();
}

void T_veldanor::cmdLast_Click() {
    headers_->requery();
    if (headers_->empty()) return;
    headers_->moveLast();
    affiche_document();
}

void T_veldanor::vide_document() {
    const nt::DocumentView v = nt::clearedDocument(ctx_.state.mon_soc);
    for (QLineEdit* b : {txtno, txtdep, txtclt, Txtnom, txttrs, txtbtr, txtrefc, Txtrep, txtexp,
                         txtrglt, txtremc, txtchr})
        b->clear();
    for (QLineEdit* b : address_) b->clear();
    for (QLabel* l : {Lbldep, Lbltrs, lblmon, Lblchr}) l->clear();
    for (ui::DateBox* d : {Mskdatf, Mskdatc, Mskedat}) d->setValue(text::kEmptyDateMask);
    Txtmon->setText(v.Txtmon);
    for (QLineEdit* b : {txtrem, txtesc, txtacpt, Txtport, Txtexo}) b->setText(QStringLiteral("0"));
    txtfco_ = v.txtfco;
}

void T_veldanor::affiche_document() {
    if (headers_->bof() || headers_->eof()) return;
    ui::BusyCursor busy;
    setShown(false, DBGrid1, DBGrid2, DBGrid3, DBGrid5, DBGrid6, Frame4, Frame2, cmdclt);
    Frame1->show();
    vide_document();
    const nt::DocumentView v =
        nt::showDocument(store_->db(), headers_->current(), ctx_.state.mon_soc);
    shown_ = v;
    key_ = nt::keyOf(headers_->current());
    txtno->setText(v.txtno);
    txtclt->setText(v.txtclt);
    txtremc->setText(v.txtremc);
    txtdep->setText(v.txtdep);
    txtrglt->setText(v.txtrglt);
    Lbldep->setText(v.Lbldep);
    Txtnom->setText(v.Txtnom);
    for (int i = 0; i < 5; ++i) address_[i]->setText(v.address.value(i));
    txtbtr->setText(v.txtbtr);
    txttrs->setText(v.txttrs);
    Lbltrs->setText(v.Lbltrs);
    Mskdatf->setValue(v.Mskdatf);
    dateKey_ = v.dateKey;
    txtrefc->setText(v.txtrefc);
    Mskdatc->setValue(v.Mskdatc);
    Txtrep->setText(v.Txtrep);
    txtexp->setText(v.txtexp);
    Txtmon->setText(v.Txtmon);
    lblmon->setText(v.lblmon);
    Txteur->setText(v.Txteur);
    txtchr->setText(v.txtchr);
    Lblchr->setText(v.Lblchr);
    txtrem->setText(v.txtrem);
    txtesc->setText(v.txtesc);
    txtacpt->setText(v.txtacpt);
    Txtexo->setText(v.Txtexo);
    Txtport->setText(v.Txtport);
    txtfco_ = v.txtfco;
    lblrgt->setText(v.lblrgt);
    lbllibrgt->setText(v.lbllibrgt);
    Mskedat->setValue(v.Mskedat);
    if (txtfco_ == QLatin1String("O")) Option2[0]->setChecked(true);
    if (!editing()) {
        tot_ht_ = v.tot_ht;
        mnt_port_ = v.mnt_port;
        mnt_exo_ = v.mnt_exo;
    }
    if (!creating() && !v.typeDoc.isEmpty()) {
        ctx_.state.type_doc = v.typeDoc;
        if (v.typeDoc == QLatin1String("AVO")) txtavodep->setText(v.txtavodep);
    }
    Lbltypdoc->setText(nt::documentTypeLabel(ctx_.state.type_doc));
    const ListQuery lines = nt::documentLines(key_);
    DBGrid2->setQuery(store_->db().handle(), lines.sql, lines.params);
    setShown(true, DBGrid2, Cmdvisupied);
    // During an entry the other documents stay closed: the saves go to this one.
    Frmopt->setVisible(!editing());
}

void T_veldanor::cherche_document() {
    // A document created since the cursor was filled comes in with a requery.
    const QVariantList number{txtno->text()};
    if (headers_->findFirst(QStringLiteral("fac_no = ?"), number) ||
        (headers_->requery(), headers_->findFirst(QStringLiteral("fac_no = ?"), number))) {
        affiche_document();
        return;
    }
    ctx_.messages.inform(nt::msg::kUnknownNumber);
    cmdLast_Click();
}

void T_veldanor::showAfterDeletion(const QString& number) {
    ctx_.state.fac.clear();
    headers_->requery();
    if (headers_->empty()) {
        vide_document();
        setShown(true, Frame1, Frmopt);
        DBGrid2->hide();
        return;
    }
    if (!headers_->findFirst(QStringLiteral("fac_no > ?"), {number})) headers_->moveLast();
    affiche_document();
}

void T_veldanor::CmdAjout_Click() {
    setShown(false, DBGrid1, DBGrid2, DBGrid3, DBGrid5, DBGrid6, Frame2, Frame4, Frmopt, frmmaj,
             frmlig);
    setShown(true, Frame1, Cmdvisupied, Frment, cmdclt);
    vide_document();
    tot_ht_ = mnt_port_ = mnt_exo_ = 0;
    key_ = {};
    shown_ = nt::clearedDocument(ctx_.state.mon_soc);
    // The window's own mode decides, whatever another window left in type_doc.
    ctx_.state.type_doc = invoiceMode_ ? QStringLiteral("FAC") : QStringLiteral("AVO");
    ctx_.state.fac.ajout = true;
    ctx_.state.fac.modif = false;
    Lbltypdoc->setText(invoiceMode_ ? QStringLiteral("Facture") : QStringLiteral("Avoir"));
    Mskdatf->setFocus(Qt::OtherFocusReason);
}

void T_veldanor::CmdModifier_Click() {
    if (key_.number.isEmpty()) return;  // no document shown
    if (const std::optional<QString> refusal = nt::modificationRefusal(store_->db(), key_)) {
        ctx_.messages.inform(*refusal);
        return;
    }
    // The code is always asked, whatever type_doc holds.
    Frame7->show();
    Txtpelu->clear();
    Txtpelu->setFocus(Qt::OtherFocusReason);
}

bool T_veldanor::Txtpelu_LostFocus() {
    if (!Frame7->isVisible()) return true;
    Txtpelu->setText(Txtpelu->text().toUpper());
    const bool accepted =
        nt::modificationCodeAccepted(Txtpelu->text(), ctx_.settings.codeModifNonSuivis());
    Txtpelu->clear();
    Frame7->hide();
    if (!accepted) {
        ctx_.messages.inform(nt::msg::kWrongCode);
        return true;
    }
    debut_modification();
    return true;
}

void T_veldanor::debut_modification() {
    Frame4->hide();
    ctx_.state.fac.ajout = false;
    ctx_.state.fac.modif = true;
    Frment->show();
    Frmopt->hide();
    ctx_.messages.inform(nt::msg::kModificationsAllowed);
    txtchr->setFocus(Qt::OtherFocusReason);
}

// ---- Header ----

void T_veldanor::showClient(const nt::ClientFill& c) {
    Txtnom->setText(c.Txtnom);
    for (int i = 0; i < 5; ++i) address_[i]->setText(c.address.value(i));
    txtdep->setText(c.txtdep);
    Lbldep->setText(c.Lbldep);
    Txtrep->setText(c.Txtrep);
    txtexp->setText(c.txtexp);
    txtrglt->setText(c.txtrglt);
    txtremc->setText(c.txtremc);
}

bool T_veldanor::txtclt_LostFocus() {
    if (modifying() || txtclt->text().isEmpty()) return true;
    if (!creating()) {
        // A search by client: after "&Rech. Doc", or another client typed over the one shown.
        if (searching_ || nt::clientCode(txtclt->text()) != shown_.txtclt) {
            txtclt->setText(nt::clientCode(txtclt->text()));
            searching_ = false;
            documents_client();
        }
        return true;
    }
    txtclt->setText(nt::clientCode(txtclt->text()));
    const nt::ClientFill c = nt::loadClient(store_->db(), txtclt->text(), true);
    if (c.refusal) {
        txtclt->clear();
        ctx_.messages.inform(c.refusal->message);
        return false;
    }
    showClient(c);
    txtrefc->setFocus(Qt::OtherFocusReason);
    return true;
}

bool T_veldanor::Txtnom_LostFocus() {
    if (!editing() && !searching_) return true;
    if (!txtclt->text().isEmpty() && txtclt->text() != QLatin1String("000000")) return true;
    searching_ = false;
    const ListQuery q = nt::clientsByName(Txtnom->text());
    if (!DBGrid3->setQuery(store_->db().handle(), q.sql, q.params)) return true;
    Frame1->hide();
    DBGrid3->show();
    return true;
}

void T_veldanor::documents_client() {
    if (!nt::loadClient(store_->db(), txtclt->text(), false).refusal &&
        nt::clientHasDocuments(store_->db(), txtclt->text())) {
        const ListQuery q = nt::clientDocuments(txtclt->text());
        if (!DBGrid1->setQuery(store_->db().handle(), q.sql, q.params)) return;
        setShown(false, DBGrid2, DBGrid3, DBGrid5, DBGrid6, Frame1, Frame2, Frmopt, frmmaj, Frment,
                 frmlig);
        DBGrid1->show();
        return;
    }
    const bool known = !nt::loadClient(store_->db(), txtclt->text(), false).refusal;
    txtclt->clear();
    ctx_.messages.inform(known ? nt::msg::kNoDocumentForClient : nt::msg::kUnknownCode);
    cmdLast_Click();
}

void T_veldanor::DBGrid1_DblClick(int row) {
    txtno->setText(DBGrid1->queryModel()->record(row).text("fac_no"));
    DBGrid1->hide();
    setShown(true, Frame1, Frmopt);
    cherche_document();
}

void T_veldanor::DBGrid3_DblClick(int row) {
    txtclt->setText(DBGrid3->queryModel()->record(row).text("clt_cod"));
    if (!editing()) {
        DBGrid3->hide();
        Frame1->show();
        documents_client();
        return;
    }
    const nt::ClientFill c = nt::loadClient(store_->db(), txtclt->text(), creating());
    if (c.refusal) {
        txtclt->clear();
        ctx_.messages.inform(c.refusal->message);
    } else {
        showClient(c);
    }
    DBGrid3->hide();
    setShown(true, Frame1, Frment);
    (txtclt->text().isEmpty() ? txtclt : txtrefc)->setFocus(Qt::OtherFocusReason);
}

bool T_veldanor::paramLeft(QLineEdit* box, QLabel* label, const QString& letter, QWidget* next) {
    if (!editing() || box->text().isEmpty()) return true;
    const nt::CodeCheck c = nt::checkParamCode(store_->db(), letter, box->text());
    box->setText(c.code);
    if (!c.found) {
        ctx_.messages.inform(nt::msg::kUnknownCode);
        return false;
    }
    label->setText(c.label);
    next->setFocus(Qt::OtherFocusReason);
    return true;
}

void T_veldanor::paramPicker(const QString& letter, const QString& title) {
    const ListQuery q = nt::paramList(letter);
    if (!DBGrid6->setQuery(store_->db().handle(), q.sql, q.params)) return;
    paramLetter_ = letter;
    Frame1->hide();
    DBGrid6->setTitle(title);
    DBGrid6->show();
}

void T_veldanor::DBGrid6_DblClick(int row) {
    const db::Record r = DBGrid6->queryModel()->record(row);
    QLineEdit* box = paramLetter_ == QLatin1String("H")   ? txtchr
                     : paramLetter_ == QLatin1String("E") ? txttrs
                                                          : txtavodep;
    QLabel* label = paramLetter_ == QLatin1String("H")   ? Lblchr
                    : paramLetter_ == QLatin1String("E") ? Lbltrs
                                                         : lblavodep;
    box->setText(r.text("num_par"));
    label->setText(r.text("lib_par"));
    DBGrid6->hide();
    Frame1->show();
    if (modifying()) DBGrid2->show();
}

bool T_veldanor::Txtmon_LostFocus() {
    const nt::CurrencyCheck c = nt::checkCurrency(store_->db(), Txtmon->text());
    if (!c.found) return !editing();  // the save refuses it
    lblmon->setText(c.label);
    Txteur->setText(c.euro);
    return true;
}

void T_veldanor::DBGrid7_DblClick(int row) {
    const db::Record r = DBGrid7->queryModel()->record(row);
    Txtmon->setText(r.text("mon_cle"));
    lblmon->setText(r.text("mon_lib"));
    Txteur->setText(nt::checkCurrency(store_->db(), Txtmon->text()).euro);
    DBGrid7->hide();
    Frame1->show();
}

bool T_veldanor::txtavodep_LostFocus() {
    if (!Frame5->isVisible()) return true;
    const nt::CodeCheck c =
        nt::checkParamCode(store_->db(), QStringLiteral("D"), txtavodep->text());
    if (c.found) {
        lblavodep->setText(c.label);
        return true;
    }
    ctx_.messages.inform(nt::msg::kUnknownDepot);
    txtavodep->clear();
    return true;
}

void T_veldanor::depot_retour_defaut() {
    Frame5->show();
    txtavodep->setText(nt::kMainDepot);
    lblavodep->setText(nt::kMainDepotLabel);
}

nt::HeaderInput T_veldanor::headerInput() const {
    nt::HeaderInput in;
    in.txtclt = txtclt->text();
    in.Txtnom = Txtnom->text();
    for (QLineEdit* b : address_) in.address << b->text();
    in.txtrefc = txtrefc->text();
    in.Mskdatc = Mskdatc->value();
    in.Mskdatf = Mskdatf->value();
    in.Txtrep = Txtrep->text();
    in.txtexp = txtexp->text();
    in.Txtmon = Txtmon->text();
    in.txtchr = txtchr->text();
    in.txttrs = txttrs->text();
    in.txtbtr = txtbtr->text();
    in.txtrglt = txtrglt->text();
    return in;
}

void T_veldanor::cmdvalide_Click() {
    if (!editing()) return;
    const nt::HeaderInput in = headerInput();
    nt::HeaderSaved saved;
    const bool credit = ctx_.state.type_doc == QLatin1String("AVO");
    {
        ui::BusyCursor busy;
        if (creating()) {
            saved = nt::createHeader(*store_, nt::kindOf(ctx_.state.type_doc), in);
        } else {
            if (credit && txtavodep->text().isEmpty()) {
                txtavodep->setText(nt::returnDepotOrMain(txtavodep->text()));
                ctx_.messages.inform(nt::msg::kReturnDepot + txtavodep->text());
            }
            saved = nt::modifyHeader(*store_, key_, in);
        }
    }
    ui::restoreNormalCursor();
    if (saved.refusal) {
        refuse(*saved.refusal);
        return;
    }
    if (creating() && credit) depot_retour_defaut();
    lblmon->setText(saved.lblmon);
    Txteur->setText(saved.Txteur);
    txtno->setText(saved.key.number);
    cherche_document();
    hidePickers();
    setShown(false, Frame2, Frmopt, Frment, cmdclt);
    frmlig->show();
    findChild<QPushButton*>("Cmdajoutlig")->setFocus(Qt::OtherFocusReason);
}

void T_veldanor::cmdannule_Click() {
    vide_document();
    setShown(false, DBGrid1, DBGrid2, DBGrid3, DBGrid5, DBGrid6, Frame2, frmmaj, Frment, Frame5);
    setShown(true, Frame1, Frmopt, Cmdvisupied);
    ctx_.state.fac.clear();
    cmdLast_Click();
    findChild<QPushButton*>("CmdAjout")->setFocus(Qt::OtherFocusReason);
}

// ---- Lines ----

void T_veldanor::startLine(bool insertion) {
    if (key_.number.isEmpty()) return;
    frmlig->hide();
    for (QLineEdit* b : {txtlg, txtref, txtli1}) b->clear();
    txtmemo->clear();
    for (QLineEdit* b : {txtqte, txtpx, txtremx, txtpv}) b->setText(QStringLiteral("0"));
    line_ = {};
    setShown(true, Frame2, Frame3, frmmaj);
    Frame3->setTitle({});
    insertion_ = numberPending_ = insertion;
    const nt::LineStart s =
        insertion ? nt::startInsertion(store_->db(), key_) : nt::startAddition(store_->db(), key_);
    txtlg->setText(s.txtlg);
    lbllg->setText(s.lbllg);
    txtlg->setVisible(insertion);
    lbllg->setVisible(!insertion);
    if (!insertion) txtmemo->hide();
    const ListQuery lines = nt::documentLines(key_);
    DBGrid2->setQuery(store_->db().handle(), lines.sql, lines.params);
    if (insertion) {
        txtlg->setFocus(Qt::OtherFocusReason);
        txtlg->selectAll();
    } else {
        txtref->setFocus(Qt::OtherFocusReason);
    }
}

bool T_veldanor::txtlg_LostFocus() {
    if (!numberPending_ || !txtlg->isVisible()) return true;
    const nt::InsertNumber n = nt::checkInsertNumber(store_->db(), key_, txtlg->text());
    if (n.emptied) {
        txtlg->clear();
        return false;
    }
    if (n.refusal) {
        txtlg->setText(n.txtlg);
        ctx_.messages.inform(n.refusal->message);
        return false;
    }
    numberPending_ = false;
    txtlg->setText(n.txtlg);
    lbllg->setText(sales::lineCode(n.number));
    txtlg->hide();
    lbllg->show();
    txtref->setFocus(Qt::OtherFocusReason);
    return true;
}

bool T_veldanor::txtref_LostFocus() {
    if (!frmmaj->isVisible() || txtref->text().isEmpty()) return true;
    const nt::ArticleMatch m = nt::findArticle(store_->db(), txtref->text());
    txtref->setText(m.ref);
    switch (m.kind) {
        case nt::ArticleMatch::Kind::FreeText:
            Frame3->hide();
            line_ = {};
            line_.txtaig = m.aig;
            txtli1->setFocus(Qt::OtherFocusReason);
            return true;
        case nt::ArticleMatch::Kind::Unknown:
            ctx_.messages.inform(nt::msg::kUnknownReference);
            return false;
        case nt::ArticleMatch::Kind::Several: {
            const ListQuery q = nt::articlePicker(m.ref.trimmed());
            if (!DBGrid5->setQuery(store_->db().handle(), q.sql, q.params)) return true;
            setShown(false, Frame1, Frame2, frmmaj, DBGrid2);
            DBGrid5->show();
            return true;
        }
        case nt::ArticleMatch::Kind::One:
            articleChosen(m.ref, m.aig);
            return true;
    }
    return true;
}

void T_veldanor::articleChosen(const QString& ref, const QString& aig) {
    txtref->setText(ref);
    line_ = {};
    line_.txtaig = aig;
    if (aig == QLatin1String("K") || aig == QLatin1String("N") || aig == QLatin1String("T"))
        charge_article(ref);
}

void T_veldanor::charge_article(const QString& ref) {
    const std::optional<nt::LineFill> f = nt::fillLine(
        store_->db(), ref, {txtclt->text(), txtremc->text(), txtexp->text(), dateKey_});
    if (!f) return;
    line_ = *f;
    txtli1->setText(f->txtli1);
    if (f->textArticle) {
        txtmemo->setPlainText(f->txtmemo);
        txtmemo->show();
        Frame3->hide();
        txtmemo->setFocus(Qt::OtherFocusReason);
        return;
    }
    txtpx->setText(f->txtpx);
    txtremx->setText(f->txtremx);
    txtqte->setText(f->txtqte);
    txtpv->setText(nt::enterDiscount(f->txtpx, f->txtremx).txtpv);
    Frame3->setTitle(f->caption);
    Frame3->show();
    txtqte->setFocus(Qt::OtherFocusReason);
}

void T_veldanor::DBGrid5_DblClick(int row) {
    const db::Record r = DBGrid5->queryModel()->record(row);
    DBGrid5->hide();
    setShown(true, Frame1, Frame2, Frame3, DBGrid2, frmmaj);
    Frame3->setTitle({});
    articleChosen(r.text("art_ref"), r.text("art_aig"));
}

void T_veldanor::cmdValidlig_Click() {
    nt::LineInput in;
    in.txtlg = txtlg->text();
    in.numberPending = numberPending_ && txtlg->isVisible();
    in.insertion = insertion_;
    in.txtref = txtref->text();
    in.txtaig = line_.txtaig;
    in.txtli1 = txtli1->text();
    in.txtli2 = line_.txtli2;
    in.txtmemo = txtmemo->toPlainText();
    in.txtqte = txtqte->text();
    in.txtpx = txtpx->text();
    in.txtremx = txtremx->text();
    in.Txttva = line_.Txttva;
    in.txttar = line_.txttar;
    in.txtpa = line_.txtpa;
    in.txttip = line_.txttip;
    const bool credit = ctx_.state.type_doc == QLatin1String("AVO");
    in.depot = credit ? txtavodep->text() : txtdep->text();
    const nt::LineSaved s =
        nt::saveLine(*store_, credit ? sales::DocKind::Credit : sales::DocKind::Invoice, key_, in);
    if (s.refusal && !s.entryEnds) {
        refuse(*s.refusal);
        return;
    }
    if (s.refusal) ctx_.messages.inform(s.refusal->message);
    afterLine();
}

void T_veldanor::afterLine() {
    tot_ht_ = nt::linesTotal(store_->db(), key_);
    txtno->setText(key_.number);
    cherche_document();
    setShown(false, Frmopt, Frame2, frmmaj);
    frmlig->show();
    findChild<QPushButton*>("Cmdajoutlig")->setFocus(Qt::OtherFocusReason);
}

void T_veldanor::Cmdsuplig_Click() {
    if (!ctx_.messages.ask(nt::msg::kConfirmLineDeletion, ui::Icon::Question)) return;
    const db::Record row = DBGrid2->currentRecord();
    if (!row.contains("fac_lg") || row.text("fac_lg").isEmpty()) return;  // no line selected
    const nt::LineDeleted d = nt::deleteLine(*store_, key_, row.text("fac_lg"));
    if (!d.ok()) ctx_.messages.inform(d.refusal);
    afterLine();
}

void T_veldanor::Cmdquitlig_Click() {
    DBGrid5->hide();
    Frame1->show();
    setShown(false, Frame2, Frmopt, frmmaj, Frment, frmlig);
    const nt::Closing step = nt::closingStep(store_->db(), key_, creating());
    bool remove = step == nt::Closing::DeleteEmpty;
    if (remove) ctx_.messages.inform(nt::msg::kNoLines);
    if (step == nt::Closing::AskZeroTotal)
        remove = ctx_.messages.ask(nt::msg::kZeroTotal, ui::Icon::Question);
    if (!remove) {
        openFooter();
        return;
    }
    const QString number = key_.number;
    {
        ui::BusyCursor busy;
        const sales::Outcome o = nt::deleteDocument(*store_, key_);
        if (!o.ok()) ctx_.messages.inform(o.refusal);
    }
    ui::restoreNormalCursor();
    showAfterDeletion(number);
}

// ---- Footer ----

void T_veldanor::openFooter() {
    tot_ht_ = nt::linesTotal(store_->db(), key_);  // the document's own lines
    Label31->setText(nt::totalLabel(tot_ht_));
    Txtexo->setText(text::format(mnt_exo_, kAmountPattern));
    Txtport->setText(text::format(mnt_port_, kAmountPattern));
    // The document's stored payment mode; the client's for a new document.
    lblrgt->setText(shown_.lblrgt.isEmpty() ? txtrglt->text() : shown_.lblrgt);
    if (txtfco_ == QLatin1String("O")) Option2[0]->setChecked(true);
    if (txtfco_ == QLatin1String("N")) Option2[1]->setChecked(true);
    setShown(true, Frame4, Cmdvalpied);
    DBGrid8->hide();
    calcul_echeance();
    findChild<QPushButton*>("Cmdrgt")->setFocus(Qt::OtherFocusReason);
}

void T_veldanor::calcul_echeance() {
    const sales::DueDate d = nt::dueDate(store_->db(), lblrgt->text(), Mskdatf->value());
    if (!d.label.isEmpty() || d.refusal.isEmpty()) lbllibrgt->setText(d.label);
    if (!d.refusal.isEmpty()) {
        ctx_.messages.inform(d.refusal);
        findChild<QPushButton*>("Cmdrgt")->setFocus(Qt::OtherFocusReason);
        return;
    }
    Mskedat->setValue(d.date);
}

void T_veldanor::DBGrid8_DblClick(int row) {
    const db::Record r = DBGrid8->queryModel()->record(row);
    lblrgt->setText(r.text("cde_rglt"));
    lbllibrgt->setText(r.text("lib_rglt"));
    DBGrid8->hide();
    calcul_echeance();
}

void T_veldanor::Cmdvalpied_Click() {
    if (!editing()) return;
    Cmdvalpied->hide();
    nt::FooterInput f{lblrgt->text(),  Mskedat->value(), txtesc->text(), txtrem->text(),
                      txtacpt->text(), Txtport->text(),  Txtexo->text(), Option2[0]->isChecked()};
    const sales::Outcome o = nt::saveFooter(*store_, key_, f);
    if (!o.ok()) {
        ctx_.messages.inform(o.refusal);
        Cmdvalpied->show();
        return;
    }
    ctx_.state.fac.clear();
    txtno->setText(key_.number);
    cherche_document();
    hidePickers();
    setShown(false, Frame2, Frment, frmlig, cmdclt, Frame5);
    setShown(true, Frmopt, Cmdvisupied);
    for (QPushButton* b : browseButtons_) b->setEnabled(true);
    findChild<QPushButton*>("cmdedt")->setFocus(Qt::OtherFocusReason);
}

void T_veldanor::Cmdvisupied_Click() {
    if (Frame4->isVisible()) {
        if (!Cmdvalpied->isVisible()) Frame4->hide();
        return;
    }
    Cmdvalpied->hide();
    Label31->setText(nt::totalLabel(tot_ht_));
    Frame4->show();
}

void T_veldanor::cmdedt_Click() {
    if (key_.number.isEmpty()) return;
    if (!ctx_.windows.isRegistered(kPrintWindow)) {
        ctx_.messages.inform(kPrintUnavailable);
        return;
    }
    // This very document: its year with its number, from veldanor.mdb.
    shell::printEnteredDocument(ctx_, kPrintWindow, key_.year, key_.number,
                                shell::PrintOrigin::nonTrackedDocuments());
    headers_->refresh();
    affiche_document();
}

}  // namespace borvex::stock
