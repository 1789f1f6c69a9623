/*
 * Runs an inventory print in three stages that share one window. The kind frame sets typ_inv to
 * "P" (units) or "A" (articles). The criteria frame then shows only the groups of that kind.
 * Validation puts the selection in a grid, with its count in the action row. Six grids share the
 * space under the frames as pick lists: openPicker hides the criteria and every other grid,
 * closePicker brings the criteria back, and a target passed to openPicker is kept in mode_choix
 * for the pick handlers. Validation keeps its built selection in units_ or articles_, and
 * Cmdimp_Click reads it again to print, then closes the window.
 */
#include "reports/T_stkedt.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "articles/article_codes.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/date_box.h"
#include "platform/ui/picker_bar.h"
#include "reports/implanted_selection.h"
#include "reports/inventory_print.h"
#include "reports/listings.h"
#include "shell/installation_groups.h"
#include "stock/stock_entry_screen.h"

namespace borvex::reports {

namespace {

using articles::AccountKind;

// Columns of the article pick list: the fields kArticleListSql selects besides rowid, in the same
// order.
QList<ui::GridColumn> articleGridColumns() {
    return {{"art_ref", "Référence", 1500},
            {"art_li1", "désignation", 3500},
            {"art_stk", "Quantité Stock", 1100},
            {"art_typ", "Type", 500},
            {"art_hom", "Hom.", 500},
            {"art_ste", "Stér.", 500},
            {"art_fam", "Famille", 700},
            {"art_fou", "Fournis.", 800},
            {"art_nho", "Homologation", 1300},
            {"art_aig", "genre", 600},
            {"art_ori", "Origine", 700},
            {"art_li2", "Désignation  Suite", 3000},
            {"art_memo", "Memo", 3000}};
}

// Columns of DBGrid2, which serves both as the unit pick list and as the grid of a validated unit
// selection.
QList<ui::GridColumn> unitGridColumns() {
    return {{"pro_ann", "", 400},
            {"imm_art", "Immatriculation", 1200},
            {"ref_art", "Référence", 1500},
            {"fou_cde", "Fournis", 800},
            {"num_dep", "dépôt", 600},
            {"tes_vte", "vendu", 600},
            {"num_vte", " Pièce", 900},
            {"dat_vte", "Date Pièce", 1100},
            {"dat_per", "Péremption", 1000},
            {"pro_li1", "Libellé", 3500}};
}

// A code and its label, shared by the depot, family and account lists; code and name are the
// record fields the grid and its pick handler read.
QList<ui::GridColumn> codeColumns(const char* code, const char* name, const char* codeCaption) {
    return {{code, codeCaption, 1000}, {name, "Libellé", 3500}};
}

// Ordering ends on rowid so rows with equal references keep a fixed order from one query to the
// next; kUnitListSql does the same after immatriculation.
const QString kArticleListSql = QStringLiteral(
    "SELECT rowid, art_ref, art_li1, art_stk, art_typ, art_hom, art_ste, art_fam, art_fou, "
    "art_nho, art_aig, art_ori, art_li2, art_memo FROM strarticle ORDER BY art_ref, rowid");
const QString kUnitListSql =
    QStringLiteral("SELECT %1 FROM strproduit ORDER BY pro_ann, imm_art, rowid")
        .arg(QLatin1String(kInventoryUnitColumns));

// The class an account list shows.
QString accountClass(AccountKind kind) {
    // Purchase restricts the list to accounts beginning with 607, Fourth to class 3, and Sales and
    // Export, through the default, to class 7. openAccounts turns this into a prefix condition on
    // cpt_aff.
    switch (kind) {
        case AccountKind::Purchase:
            return QStringLiteral("607");
        case AccountKind::Fourth:
            return QStringLiteral("3");
        default:
            return QStringLiteral("7");
    }
}

}  // namespace

T_stkedt::T_stkedt(shell::AppContext& ctx, QWidget* parent)
    : ReportWindow(ctx, QStringLiteral("T_stkedt"), parent) {
    setWindowTitle(QStringLiteral("Edition de l'inventaire"));
    build();
    // Both databases are opened in load; every handler below dereferences main_ or compta_ without
    // checking them.
    load([this] {
        main_ = openRequired(ctx_.state.rep_don, QStringLiteral("borvex.mdb"));
        compta_ = openRequired(ctx_.state.rep_don, QStringLiteral("compta.mdb"));
    });
}

// Lays out, top to bottom, the kind frame, the criteria, the action row with its count label, and
// the grids. connectCriteria finds buttons by object name, so it runs only after every frame that
// creates them exists.
void T_stkedt::build() {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildKind());
    layout->addWidget(buildCriteria());
    Frame20 = frame("Frame20", QString(), this);
    auto* f20 = new QHBoxLayout(Frame20);
    QPushButton* Cmdquitte = button("Cmdquitte", "&Quitter", Frame20);
    QPushButton* Cmdimp = button("Cmdimp", "&Editer", Frame20);
    f20->addWidget(Cmdquitte);
    f20->addWidget(Cmdimp);
    Label17 = label("Label17", QString(), this);
    auto* result = new QHBoxLayout;
    result->addWidget(Frame20);
    result->addWidget(Label17, 1);
    layout->addLayout(result);
    buildGrids(layout);
    // Without a grid shown the frames stay at the top.
    layout->addStretch(0);
    connectCriteria();
    onClick(Cmdquitte, [this] { closeWindow(); });
    onClick(Cmdimp, [this] { Cmdimp_Click(); });

    // The window starts on the kind choice alone; the criteria appear with Cmdok_Click, the action
    // row with a validated selection.
    Frame20->hide();
    Frame0->hide();
    Frame8->show();
    // Only these installations keep the depot family of their units.
    const bool family = shell::keepsDepotFamily(ctx_.state.cod_inst);
    txtfamd->setVisible(family);
    cmdfamd->setVisible(family);
    resize(1000, 640);
}

// Option3 index 0 is the unit inventory and index 1 the article inventory; Cmdok_Click maps them
// to "P" and "A".
QWidget* T_stkedt::buildKind() {
    Frame8 = frame("Frame8", "Veuillez faire votre choix sur le type d'inventaire désiré", this);
    auto* f8 = new QGridLayout(Frame8);
    f8->addWidget(option("Option3", 0, QString(), Frame8), 0, 0);
    f8->addWidget(label("Label1", "Inventaire à partir des produits :", Frame8), 0, 1);
    f8->addWidget(label("Label2", "Séléctions possibles :", Frame8), 1, 1);
    f8->addWidget(label("Label3", "Référence -Immat -dépôt-", Frame8), 1, 2);
    f8->addWidget(option("Option3", 1, QString(), Frame8), 2, 0);
    f8->addWidget(label("Label4", "Inventaire à partir des articles :", Frame8), 2, 1);
    f8->addWidget(label("Label10", "(Date Inventaire Possible)", Frame8), 2, 2);
    f8->addWidget(label("Label5", "Séléctions possibles :", Frame8), 3, 1);
    f8->addWidget(label("Label6", "Référence - Imput.Comptables - famille - fournisseur", Frame8),
                  3, 2);
    Cmdok = button("Cmdok", "OK", Frame8);
    f8->addWidget(Cmdok, 4, 2, Qt::AlignRight);
    f8->setColumnStretch(3, 1);
    // Maximum vertical policy keeps the frame at its content height instead of sharing the height
    // with the grids.
    Frame8->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    onClick(Cmdok, [this] { Cmdok_Click(); });
    return Frame8;
}

// Builds every criteria group of both kinds in one grid layout; Cmdok_Click hides the groups the
// chosen kind does not use.
QWidget* T_stkedt::buildCriteria() {
    Frame0 = new QWidget(this);
    Frame0->setObjectName("Frame0");
    auto* columns = new QGridLayout(Frame0);
    columns->setContentsMargins(0, 0, 0, 0);
    Frame1 = buildImmatriculationGroup(Frame0);
    Frame3 = buildReferenceGroup(Frame0);

    Frame7 = frame("Frame7", QString(), Frame0);
    auto* f7 = new QGridLayout(Frame7);
    txtnumdep = box("txtnumdep", 3, Frame7);
    lblnumdep = label("lblnumdep", QString(), Frame7);
    txtfamd = box("txtfamd", 3, Frame7);
    cmdfamd = button("cmdfamd", "Famille dépôt", Frame7);
    lblfamd = label("lblfamd", QString(), Frame7);
    f7->addWidget(button("cmdnumdep", "dépôt", Frame7), 0, 0);
    f7->addWidget(txtnumdep, 0, 1);
    f7->addWidget(lblnumdep, 0, 2);
    f7->addWidget(cmdfamd, 1, 0);
    f7->addWidget(txtfamd, 1, 1);
    f7->addWidget(lblfamd, 1, 2);

    Frame18 = frame("Frame18", "TRI/EDITION  DE LA SELECTION", Frame0);
    auto* f18 = new QHBoxLayout(Frame18);
    // The sorts in a box of their own: radio buttons exclude every other one below their parent,
    // the edition's included.
    auto* sorts = new QWidget(Frame18);
    auto* fs = new QVBoxLayout(sorts);
    fs->setContentsMargins(0, 0, 0, 0);
    fs->addWidget(option("Option12", 0, "Par Immatriculation", sorts));
    fs->addWidget(option("Option12", 1, "Par Référence/immat", sorts));
    fs->addWidget(option("Option12", 2, "Par Dépôt/Référence/immat", sorts));
    fs->addWidget(option("Option12", 3, "Par Dépôt  récapitualtif", sorts));
    QGroupBox* Frame11 = frame("Frame11", "Edition", Frame18);
    auto* f11 = new QVBoxLayout(Frame11);
    f11->addWidget(option("Option5", 0, "Détaillée", Frame11));
    f11->addWidget(option("Option5", 1, "Récap", Frame11));
    f18->addWidget(sorts);
    f18->addWidget(Frame11);
    // Defaults: the depot summary sort, and Option5 index 1, the summary edition, which
    // cmdvalide_Click enforces for that sort anyway.
    check("Option12", DepotRecap);
    check("Option5", 1);

    Frame14 = frame("Frame14", "Imputation Comptable", Frame0);
    auto* f14 = new QGridLayout(Frame14);
    Txtcpt = box("Txtcpt", 9, Frame14);
    Txtcpte = box("Txtcpte", 9, Frame14);
    Txtcpta = box("Txtcpta", 9, Frame14);
    Txtcpts = box("Txtcpts", 9, Frame14);
    // Button i and box i fill row i, so the Vente, Export, Achat and Stock buttons sit beside
    // Txtcpt, Txtcpte, Txtcpta and Txtcpts.
    const std::pair<const char*, const char*> accountButtons[] = {
        {"Cmdvte", "Vente"}, {"Cmdexp", "Export"}, {"Cmdach", "Achat"}, {"Cmdstk", "Stock"}};
    QLineEdit* const accountBoxes[] = {Txtcpt, Txtcpte, Txtcpta, Txtcpts};
    for (int i = 0; i < 4; ++i) {
        f14->addWidget(button(accountButtons[i].first, accountButtons[i].second, Frame14), i, 0);
        f14->addWidget(accountBoxes[i], i, 1);
    }

    Frame6 = frame("Frame6", QString(), Frame0);
    auto* f6 = new QVBoxLayout(Frame6);
    f6->addWidget(option("Option4", 0, "Article  Suivi", Frame6));
    f6->addWidget(option("Option4", 1, "Article non Suivi", Frame6));
    Frame9 = frame("Frame9", QString(), Frame0);
    auto* f9 = new QHBoxLayout(Frame9);
    txtfam = box("txtfam", 3, Frame9);
    Label7 = label("Label7", QString(), Frame9);
    f9->addWidget(button("cmdfam", "Famille", Frame9));
    f9->addWidget(txtfam);
    f9->addWidget(Label7, 1);
    Frame10 = frame("Frame10", QString(), Frame0);
    auto* f10 = new QHBoxLayout(Frame10);
    txtfou = box("txtfou", 6, Frame10);
    Label8 = label("Label8", QString(), Frame10);
    f10->addWidget(button("cmdfou", "Fournis", Frame10));
    f10->addWidget(txtfou);
    f10->addWidget(Label8, 1);
    Frame12 = frame("Frame12", "Date inventaire", Frame0);
    auto* f12 = new QHBoxLayout(Frame12);
    Mskdat = dateBox("Mskdat", Frame12);
    f12->addWidget(Mskdat);

    Frame19 = frame("Frame19", QString(), Frame0);
    auto* f19 = new QVBoxLayout(Frame19);
    f19->addWidget(button("cmdvalide", "&Valider", Frame19));
    f19->addWidget(button("cmdannule", "&Annuler", Frame19));
    Label9 = label("Label9", QString(), Frame0);

    // Some cells hold two frames: Frame7 and Frame14 both sit at row 2 column 0, and Frame18
    // overlaps Frame6 and Frame9 in column 1. Cmdok_Click shows only one of each pair for a kind:
    // Frame7 and Frame18 for units, Frame14, Frame6 and Frame9 for articles.
    columns->addWidget(Frame1, 0, 0);
    columns->addWidget(Frame3, 1, 0);
    columns->addWidget(Frame7, 2, 0);
    columns->addWidget(Frame14, 2, 0);
    columns->addWidget(Frame18, 0, 1, 2, 1);
    columns->addWidget(Frame6, 0, 1);
    columns->addWidget(Frame9, 1, 1);
    columns->addWidget(Frame10, 3, 0);
    columns->addWidget(Frame12, 2, 1);
    columns->addWidget(Frame19, 0, 2, 3, 1, Qt::AlignTop);
    columns->addWidget(Label9, 4, 0, 1, 3);
    // The stretch on the empty row 5 keeps the filled rows at their natural height.
    columns->setRowStretch(5, 1);
    return Frame0;
}

// Each pick handler fills its boxes from the chosen record, then hides its grid and shows the
// criteria again.
void T_stkedt::buildGrids(QBoxLayout* layout) {
    DBGrid1 = grid("DBGrid1", QString(), articleGridColumns(), this, [this](const db::Record& r) {
        pickReference(r);
        closePicker(DBGrid1);
    });
    DBGrid2 = grid("DBGrid2", QString(), unitGridColumns(), this, [this](const db::Record& r) {
        pickImmatriculation(r);
        closePicker(DBGrid2);
    });
    DBGrid3 = grid("DBGrid3", QString(), codeColumns("num_par", "lib_par", "Code "), this,
                   [this](const db::Record& r) {
                       // Depots and families share DBGrid3. The depot button sits in Frame7, shown
                       // only for units, and the family button in Frame9, shown only for articles,
                       // so typ_inv tells which one opened the list.
                       if (typ_inv == QLatin1String("A")) {
                           txtfam->setText(r.text("num_par"));
                           Label7->setText(r.text("lib_par"));
                       } else {
                           txtnumdep->setText(r.text("num_par"));
                           lblnumdep->setText(r.text("lib_par"));
                       }
                       closePicker(DBGrid3);
                   });
    DBGrid6 = grid("DBGrid6", QString(), codeColumns("num_par", "lib_par", "Code "), this,
                   [this](const db::Record& r) {
                       txtfamd->setText(r.text("num_par"));
                       lblfamd->setText(r.text("lib_par"));
                       closePicker(DBGrid6);
                   });
    DBGrid4 = grid("DBGrid4", QString(), codeColumns("cpt_aff", "cpt_lib", "Code "), this,
                   [this](const db::Record& r) {
                       // cible_cpt stays null until openAccounts has run, hence the check.
                       if (cible_cpt) cible_cpt->setText(r.text("cpt_aff"));
                       closePicker(DBGrid4);
                   });
    DBGrid5 = grid("DBGrid5", QString(), {{"fou_cod", "Code", 1000}, {"fou_nom", "Nom", 3500}},
                   this, [this](const db::Record& r) {
                       txtfou->setText(r.text("fou_cod"));
                       Label8->setText(r.text("fou_nom"));
                       closePicker(DBGrid5);
                   });
    // The stretch factor of 1 lets whichever grid is shown take the height the frames leave.
    for (ui::BoundGrid* g : {DBGrid1, DBGrid2, DBGrid3, DBGrid6, DBGrid4, DBGrid5}) {
        layout->addWidget(g, 1);
        // A list can be left without a choice; the selection's grid leads back to the criteria.
        ui::addPickerBar(g, [this, g] { closePicker(g); });
        g->hide();
    }
}

void T_stkedt::connectCriteria() {
    const auto clicked = [this](const char* name, std::function<void()> handler) {
        onClick(findChild<QPushButton*>(name), std::move(handler));
    };
    clicked("cmdvalide", [this] { cmdvalide_Click(); });
    clicked("cmdannule", [this] { closeWindow(); });
    // Each button passes its own target string for the shared unit and article pick handlers. The
    // depot, family, supplier and account lists have dedicated handlers and pass none.
    clicked("Cmddebimm", [this] { openPicker(DBGrid2, *main_, kUnitListSql, {}, "DEBIMM"); });
    clicked("Cmdfinimm", [this] { openPicker(DBGrid2, *main_, kUnitListSql, {}, "FINIMM"); });
    clicked("Cmdref", [this] { openPicker(DBGrid1, *main_, kArticleListSql, {}, "REF1"); });
    clicked("cmddebref", [this] { openPicker(DBGrid1, *main_, kArticleListSql, {}, "REFD"); });
    clicked("cmdfinref", [this] { openPicker(DBGrid1, *main_, kArticleListSql, {}, "REFF"); });
    clicked("cmdnumdep", [this] {
        const stock::ListQuery q = stock::depotList();
        openPicker(DBGrid3, *main_, q.sql, q.params);
    });
    clicked("cmdfam", [this] {
        // Families of kind "A" are those txtfam_LostFocus also checks with "A"; the depot family
        // list asks for kind "B".
        const articles::ArticleQuery q = articles::familyListQuery(QStringLiteral("A"));
        openPicker(DBGrid3, *main_, q.sql, q.params);
    });
    clicked("cmdfamd", [this] {
        const articles::ArticleQuery q = articles::familyListQuery(QStringLiteral("B"));
        openPicker(DBGrid6, *main_, q.sql, q.params);
    });
    clicked("cmdfou", [this] {
        const stock::ListQuery q = stock::supplierList();
        openPicker(DBGrid5, *main_, q.sql, q.params);
    });
    clicked("Cmdvte", [this] { openAccounts(AccountKind::Sales); });
    clicked("Cmdexp", [this] { openAccounts(AccountKind::Export); });
    clicked("Cmdach", [this] { openAccounts(AccountKind::Purchase); });
    // The Stock button lists the accounts of AccountKind::Fourth, which accountClass restricts to
    // class 3.
    clicked("Cmdstk", [this] { openAccounts(AccountKind::Fourth); });

    // Both Option4 buttons run the same handler, which reads the checked index itself.
    for (int i = 0; i < 2; ++i)
        connect(findChild<QRadioButton*>(QStringLiteral("Option4_%1").arg(i)),
                &QRadioButton::clicked, this, [this] { guarded([this] { Option4_Click(); }); });
    onLeave(Mskdat, [this] { return Mskdat_LostFocus(); });
    onLeave(txtnumdep, [this] { return txtnumdep_LostFocus(); });
    onLeave(txtfam, [this] { return txtfam_LostFocus(); });
    onLeave(txtfou, [this] { return txtfou_LostFocus(); });
}

// ---- Kind and criteria ----

void T_stkedt::Cmdok_Click() {
    // Neither Option3 button is checked at first. Clicking OK without a choice leaves typ_inv
    // empty and the kind frame up.
    typ_inv.clear();
    if (checkedIndex("Option3", 2) == 0) typ_inv = QStringLiteral("P");
    if (checkedIndex("Option3", 2) == 1) typ_inv = QStringLiteral("A");
    if (typ_inv.isEmpty()) return;
    Frame8->hide();
    Frame0->show();
    // Frame3, the reference group, is not in either list and so shows for both kinds.
    const bool units = typ_inv == QLatin1String("P");
    for (QWidget* w : std::initializer_list<QWidget*>{Frame1, Frame7, Frame18})
        w->setVisible(units);
    for (QWidget* w : std::initializer_list<QWidget*>{Frame12, Frame14, Frame6, Frame9, Frame10})
        w->setVisible(!units);
}

void T_stkedt::Option4_Click() {
    const bool notTracked = checkedIndex("Option4", 2) == 1;
    // A date applies to tracked articles only: their stock at a date comes from their units.
    Frame12->setVisible(!notTracked);
    // Leaving the date empty keeps validation from treating non-tracked articles as an inventory
    // at a date.
    if (notTracked) Mskdat->setValue(text::kEmptyDateMask);
}

// An empty date is accepted. An invalid one is refused with a message. A valid one checks tracked
// articles, the only ones a date applies to.
bool T_stkedt::Mskdat_LostFocus() {
    if (Mskdat->isEmptyDate()) return true;
    if (!Mskdat->isDate()) {
        ctx_.messages.inform(kInvalidInventoryDate);
        return false;
    }
    check("Option4", 0);
    return true;
}

bool T_stkedt::txtnumdep_LostFocus() {
    showDepotName(*main_, txtnumdep, lblnumdep);
    return true;
}

// An empty code is accepted as no filter. An unknown code shows its message in the label and is
// cleared, so validation never filters on a family that does not exist. txtfou_LostFocus does the
// same for suppliers.
bool T_stkedt::txtfam_LostFocus() {
    const QString code = txtfam->text();
    if (code.isEmpty()) return true;
    const articles::CodeLookup found = articles::lookupFamily(*main_, code, QStringLiteral("A"));
    if (found.found) {
        Label7->setText(found.name.value_or(QString()));
    } else {
        Label7->setText("Cette famille " + code + " n'existe pas");
        txtfam->clear();
    }
    return true;
}

bool T_stkedt::txtfou_LostFocus() {
    const QString code = txtfou->text();
    if (code.isEmpty()) return true;
    if (const auto name = stock::supplierName(*main_, code)) {
        Label8->setText(*name);
    } else {
        Label8->setText("Ce fournisseur " + code + " n'existe pas");
        txtfou->clear();
    }
    return true;
}

// cible_cpt is set before the list opens so DBGrid4's handler writes the chosen account into the
// box of this kind.
void T_stkedt::openAccounts(AccountKind kind) {
    cible_cpt = findChild<QLineEdit*>(articles::accountRule(kind).box);
    const articles::ArticleQuery range = articles::prefixCondition("cpt_aff", accountClass(kind));
    openPicker(DBGrid4, *compta_,
               "SELECT rowid, cpt_aff, cpt_lib FROM strplan WHERE " + range.sql +
                   " ORDER BY cpt_aff, rowid",
               range.params);
}

// A typed account is checked when the selection is asked for: the class of its box and its
// presence in the chart. Refused, its message is shown and its list opens.
bool T_stkedt::accountLeft(QLineEdit* box, AccountKind kind) {
    // An empty box means no filter on that account and passes.
    if (box->text().isEmpty()) return true;
    const QString refusal = articles::checkAccount(*compta_, kind, box->text());
    if (refusal.isEmpty()) return true;
    ctx_.messages.inform(refusal, ui::Icon::Exclamation);
    openAccounts(kind);
    return false;
}

void T_stkedt::openPicker(ui::BoundGrid* g, db::Database& db, const QString& sql,
                          const QVariantList& params, const QString& target) {
    // An empty target leaves mode_choix as the previous picker set it.
    if (!target.isEmpty()) mode_choix = target;
    // If the query fails, the criteria stay shown and no grid opens.
    if (!g->setQuery(db.handle(), sql, params)) return;
    Frame0->hide();
    for (ui::BoundGrid* other : {DBGrid1, DBGrid2, DBGrid3, DBGrid6, DBGrid4, DBGrid5})
        if (other != g) other->hide();
    g->show();
}

void T_stkedt::closePicker(ui::BoundGrid* g) {
    g->hide();
    Frame0->show();
}

// ---- Selection ----

void T_stkedt::cmdvalide_Click() {
    // With typ_inv empty nothing is validated.
    if (typ_inv == QLatin1String("P")) {
        // The depot summary is always a summary.
        if (checkedIndex("Option12", 4) == DepotRecap) check("Option5", 1);
        validateUnits();
    } else if (typ_inv == QLatin1String("A")) {
        validateArticles();
    }
}

void T_stkedt::validateUnits() {
    UnitInventoryCriteria c;
    c.txtdebimm = txtdebimm->text();
    c.txtfinimm = txtfinimm->text();
    c.txtref = txtref->text();
    c.txtdebref = txtdebref->text();
    c.txtfinref = txtfinref->text();
    c.txtnumdep = txtnumdep->text();
    // On installations without depot families the hidden box is ignored, even if it holds text.
    c.txtfamd = shell::keepsDepotFamily(ctx_.state.cod_inst) ? txtfamd->text() : QString();
    c.Option12 = checkedIndex("Option12", 4);
    UnitInventory s = buildUnitInventory(c);
    int count = 0;
    {
        // The busy cursor covers only the count, so it is gone before any message shows.
        ui::BusyCursor busy;
        count = countUnits(*main_, s.query);
    }
    // An empty selection closes the window after its message rather than returning to the
    // criteria.
    if (count == 0) {
        ctx_.messages.inform(kNoUnitFound);
        closeWindow();
        return;
    }
    // The grid runs the same query that was counted, with the inventory unit columns. units_ is
    // stored only once the grid query succeeds.
    if (!DBGrid2->setQuery(main_->handle(), s.query.sql(QLatin1String(kInventoryUnitColumns)),
                           s.query.params))
        return;
    units_ = std::move(s);
    // edition_ keeps the sort as validated, and the print follows it; the detailed or summary
    // choice, by contrast, is read from Option5 when printing.
    edition_ = c.Option12;
    showResult(DBGrid2, count);
}

void T_stkedt::validateArticles() {
    // The boxes are checked in the order Sales, Export, Purchase, Stock. The first refusal stops
    // validation and opens that kind's account list.
    if (!accountLeft(Txtcpt, AccountKind::Sales) || !accountLeft(Txtcpte, AccountKind::Export) ||
        !accountLeft(Txtcpta, AccountKind::Purchase) || !accountLeft(Txtcpts, AccountKind::Fourth))
        return;
    ArticleInventoryCriteria c;
    c.txtref = txtref->text();
    c.txtdebref = txtdebref->text();
    c.txtfinref = txtfinref->text();
    c.Txtcpt = Txtcpt->text();
    c.Txtcpte = Txtcpte->text();
    c.Txtcpta = Txtcpta->text();
    c.Txtcpts = Txtcpts->text();
    c.txtfam = txtfam->text();
    c.txtfou = txtfou->text();
    c.Option4 = checkedIndex("Option4", 2);
    c.Mskdat = Mskdat->value();
    ArticleInventory s = buildArticleInventory(c);
    // A refusal from the selection builder is shown, and focus goes to the inventory date.
    if (s.refusal) {
        ctx_.messages.inform(*s.refusal);
        Mskdat->setFocus();
        return;
    }
    int count = 0;
    {
        ui::BusyCursor busy;
        count = countArticles(*main_, s);
    }
    if (count == 0) {
        ctx_.messages.inform(kNoArticleFound);
        closeWindow();
        return;
    }
    // articles_ is set only after the grid accepts the query, so Cmdimp_Click never prints a
    // selection that was not shown.
    if (!DBGrid1->setQuery(main_->handle(), s.sql(), s.sqlParams())) return;
    articles_ = std::move(s);
    showResult(DBGrid1, count);
}

void T_stkedt::showResult(ui::BoundGrid* g, int count) {
    // Label17 shows the selection count beside the action row; Cmdimp_Click replaces it with the
    // row and page counts.
    Label17->setText(selectionCountText(count));
    Frame0->hide();
    for (ui::BoundGrid* other : {DBGrid1, DBGrid2, DBGrid3, DBGrid6, DBGrid4, DBGrid5})
        if (other != g) other->hide();
    Frame20->show();
    g->show();
}

// ---- Print ----

void T_stkedt::Cmdimp_Click() {
    // One print per opening, whatever becomes of it: printed, cancelled or failed.
    struct CloseAfter {
        // The destructor runs on every exit from Cmdimp_Click, including the path where neither
        // selection exists.
        T_stkedt* window;
        ~CloseAfter() { window->closeWindow(); }
    } closeAfter{this};
    // Articles print only when typ_inv is "A" and a selection was validated. Otherwise a validated
    // unit selection prints, if there is one.
    if (typ_inv == QLatin1String("A") && articles_) {
        QVector<db::Record> rows;
        {
            ui::BusyCursor busy;
            // The rows are read again from the stored selection, not from the grid, so the print
            // holds every selected row.
            rows = selectArticles(*main_, *articles_);
        }
        Label17->setText(
            printCountText(rows.size(), pageCount(rows.size(), kInventoryLinesPerPage)));
        // An undated article selection prints no date; a dated one turns its stored sort key
        // dat_inv back into a date text.
        const QString date = articles_->dated() ? text::fromSortKey(articles_->dat_inv) : QString();
        printListing(ctx_, this, QStringLiteral("INVENTAIRE ARTICLES"), [&](print::Printer& p) {
            printArticleInventory(p, rows, articles_->txt_sel, ctx_.state.nom_soc, date);
        });
    } else if (units_) {
        QVector<db::Record> rows;
        {
            ui::BusyCursor busy;
            rows = selectUnits(*main_, units_->query, QLatin1String(kInventoryUnitColumns));
        }
        UnitEditionOptions o;
        o.edition = edition_;
        o.detailed = checkedIndex("Option5", 2) == 0;
        o.txtSel = units_->txt_sel;
        o.company = ctx_.state.nom_soc;
        // Each depot code is looked up in main_ while printing; a depot with no name prints an
        // empty label.
        o.depotLabel = [this](const QString& depot) {
            return stock::depotName(*main_, depot).value_or(QString());
        };
        printListing(ctx_, this, QStringLiteral("INVENTAIRE PRODUITS"),
                     [&](print::Printer& p) { printUnitInventory(p, rows, o); });
    }
}

}  // namespace borvex::reports
