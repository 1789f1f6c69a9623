/*
 * Drives the window that edits one list of strparam, or the PAN table. When the window loads,
 * setUp reads the installation code and the selector from the shared state. From them it derives
 * the list letter and its rules, opens the main store scoped to that letter, and builds six grids,
 * the entry boxes and the buttons. The rules decide which grid lists the rows and which boxes
 * enterEdit shows. The letter decides the caption and where a picked code is written. The picker
 * buttons go through lookUp, which rescopes the one pickerStore_ in place. pick and pickAncillary
 * then copy the chosen code back into a read-only box. RecordWindow calls the overrides to clear,
 * fill, read, check and print a row. In a PAN mode, setUpPan adds the strpan grid and the PAN
 * commands.
 */
#include "reference/T_param.h"

#include <QGridLayout>

#include "platform/ui/busy_cursor.h"
#include "platform/ui/error_report.h"
#include "platform/ui/window_setup.h"
#include "reference/pan.h"

namespace borvex::reference {

namespace {
// Messages for the user. lookUp shows one of the first two when the list it looks up has no rows.
// The third is shown when leaveAccount or propagateAccount refuses the account.
const QString kNoFamily = QStringLiteral("Aucune famille n'est paramétrée");
const QString kNoGrouping = QStringLiteral("Aucun regroupement n'est paramétré");
const QString kBadAccount = QStringLiteral("Imputation comptable incorrecte");
}  // namespace

T_param::T_param(shell::AppContext& ctx, QWidget* parent)
    : shell::RecordWindow(ctx, ctx.state.par, QStringLiteral("T_param"), parent) {
    // The whole window is built by setUp, which is handed to load. The base window receives
    // ctx.state.par and the form name.
    load([this] { setUp(); });
}

void T_param::setUp() {
    // The installation code and the selector are read once here. Every later choice in this window
    // uses these copies, not the live state.
    inst_ = ctx_.state.cod_inst;
    selector_ = ctx_.state.sel_param;
    // When no list matches the selector, the letter stays empty and the rules are taken for that
    // empty letter. The caption then falls back to the PAN text in a PAN mode, and to nothing
    // otherwise.
    const std::optional<ParamList> list = paramListFor(selector_);
    letter_ = list ? list->letter : QString();
    rules_ = paramRules(letter_, inst_);
    const QString caption = list                   ? list->caption
                            : isPanMode(selector_) ? QStringLiteral("les codes PAN")
                                                   : QString();
    ui::init_fenetre(*this, caption);

    // The scope ties the store to the rows whose cod_par is the list letter, so num_par alone is
    // the key within the list.
    db::Record scope;
    scope.set("cod_par", letter_);
    openStore({"strparam", {"num_par"}, scope});

    // Column specs shared by several grids below, each giving a field, a header and a width.
    const ui::GridColumn code{"num_par", "Code ", 1545}, label{"lib_par", "Libellé", 4005};
    // Grids built with this spec edit in place through the main store.
    const ui::GridEditing inPlace{true, false, store_.get(), {}};
    // The picker grids check their cells against the list they show: this store keeps its
    // address and takes the scope of each list looked up.
    pickerStore_ =
        std::make_unique<ui::RecordStore>(db_, ui::RecordSpec{"strparam", {"num_par"}, scope});
    const ui::GridEditing inPlacePicker{true, false, pickerStore_.get(), {}};
    // On KB the article families' DBGrid1 only ever shows the ancillary families picked from.
    DBGrid1 = addGrid("DBGrid1", {code, label, {"gsm_par", "", 1995}},
                      rules_.ancillaryPick ? inPlacePicker : inPlace);
    DBGrid2 = addGrid("DBGrid2",
                      {{"num_par", "Code", 870},
                       {"lib_par", "Libellé", 4920},
                       {"cpt_par", "Imputation compta", 1545}},
                      inPlace);
    // DBGrid3 is built without an editing spec, unlike its neighbours.
    DBGrid3 = addGrid("DBGrid3", {code, label, {"fam_dep", "Famille ", 600}});
    DBGrid6 = addGrid(
        "DBGrid6", {{"cpt_par", "code famille", 1545}, {"num_par", "Code  s/famille", 1545}, label},
        inPlace, "LES SOUS/FAMILLES ");
    DBGrid7 = addGrid("DBGrid7", {code, label, {"fam_anc", "Ancillaire", 1995}}, inPlace);
    // DBGrid4 only shows the lists looked up by the family and grouping buttons. A row activated
    // there goes to pick.
    DBGrid4 = addGrid("DBGrid4", {code, label}, inPlacePicker, "LES FAMILLES ");
    DBGrid1->setSortOnHeaderClick(true);
    DBGrid3->setSortOnHeaderClick(true);
    // These grids open a row through the base window's double-click handling.
    for (ui::BoundGrid* g : {DBGrid2, DBGrid3, DBGrid7}) connectDoubleClick(g);
    // With ancillary picking, activating a row of DBGrid1 copies its code into txtfamanc instead
    // of opening the row.
    if (rules_.ancillaryPick)
        connect(DBGrid1, &ui::BoundGrid::rowActivated, this, &T_param::pickAncillary);
    else
        connectDoubleClick(DBGrid1);
    connect(DBGrid4, &ui::BoundGrid::rowActivated, this, &T_param::pick);

    auto* fields = fieldsLayout();
    Txtnum = addLineEdit("Txtnum", 3);
    txtlib = addLineEdit("txtlib", 30);
    txtlib->setMinimumWidth(txtlib->maximumWidth());  // room for the 30 characters
    Label3 = new QLabel("Compta", Frame1);
    Label3->setObjectName("Label3");
    Txtcpt = addLineEdit("Txtcpt", 9);
    cmdregf = addButton("cmdregf", "&Regroupt");
    txtregf = addLineEdit("txtregf", 3);
    cmdfamd = addButton("cmdfamd", "&Famille");
    txtfamd = addLineEdit("txtfamd", 3);
    cmdanc = addButton("cmdanc", "Fam Anc");
    txtfamanc = addLineEdit("txtfamanc", 3);
    txtcf = addLineEdit("txtcf", 3);
    // These boxes hold codes picked from a list, so only pick, pickAncillary and showRow fill
    // them.
    for (QLineEdit* picked : {txtregf, txtfamd, txtfamanc, txtcf}) picked->setReadOnly(true);
    fields->addWidget(new QLabel("Code", Frame1), 0, 0);
    fields->addWidget(Txtnum, 0, 1);
    fields->addWidget(new QLabel("Nom", Frame1), 0, 2);
    fields->addWidget(txtlib, 0, 3);
    fields->addWidget(Label3, 1, 0);
    fields->addWidget(Txtcpt, 1, 1);
    fields->addWidget(cmdregf, 1, 2);
    fields->addWidget(txtregf, 1, 3);
    fields->addWidget(txtcf, 1, 3);  // shown instead of txtregf, for sub-families
    fields->addWidget(cmdfamd, 2, 0);
    fields->addWidget(txtfamd, 2, 1);
    fields->addWidget(cmdanc, 2, 2);
    fields->addWidget(txtfamanc, 2, 3);
    fields->setColumnStretch(5, 1);  // the fields keep to the left, each label by its box
    cmdarticle = addButton("cmdarticle", "Mise a jour Compta des articles");
    cmdpan = addButton("cmdpan", "&Suite");
    // Both widgets are inserted at index 0, so cmdpan ends up before cmdarticle in the band.
    bandLayout_->insertWidget(0, cmdarticle);
    bandLayout_->insertWidget(0, cmdpan);

    // Each button looks up one strparam list by its letter into a grid, hiding the grids in the
    // last argument. The family button shows list B in DBGrid4, in place of DBGrid3.
    connect(cmdfamd, &QPushButton::clicked, this,
            [this] { lookUp("B", kNoFamily, DBGrid4, {DBGrid3}); });
    connect(cmdregf, &QPushButton::clicked, this, [this] {
        // For sub-families the button reads Famille and lists the A families, hiding DBGrid6 as
        // well. Every other list gets the G groupings.
        if (letter_ == "S")
            lookUp("A", kNoFamily, DBGrid4, {DBGrid3, DBGrid6});
        else
            lookUp("G", kNoGrouping, DBGrid4, {DBGrid3});
    });
    // The ancillary families, W, go to DBGrid1, which is bound to pickerStore_ when ancillary
    // picking is on. DBGrid7 is hidden meanwhile.
    connect(cmdanc, &QPushButton::clicked, this,
            [this] { lookUp("W", kNoFamily, DBGrid1, {DBGrid7}); });
    connect(cmdarticle, &QPushButton::clicked, this, &T_param::propagateAccount);
    connect(cmdpan, &QPushButton::clicked, this, &T_param::generatePanTable);
    // When Txtcpt loses focus, leaveAccount either rewrites the box in its normalised form or
    // reports the account as wrong and returns false.
    focusChecks_.add(Txtcpt, [this] { return leaveAccount(); });

    CmdModifier->hide();  // a row is modified by a double click in the list
    // Every list-dependent widget starts hidden. enterEdit and enterBrowse show back the ones each
    // mode needs.
    hideListDependent();
    // The caption is also the title of one grid: DBGrid3 for article families and depots,
    // DBGrid6 for sub-families, DBGrid1 otherwise; the others keep their own.
    ui::BoundGrid* titled = (letter_ == "A" || letter_ == "D") ? DBGrid3
                            : letter_ == "S"                   ? DBGrid6
                                                               : DBGrid1;
    titled->setTitle(caption);
    // On KB the article families also title DBGrid1, which then shows the ancillary families.
    if (letter_ == "A" && inst_ == "KB") DBGrid1->setTitle("les familles ancillaires");
    if (letter_ == "S") cmdregf->setText("Famille");
    // An empty letter leaves the window with no list grid. Otherwise the rules name the grid that
    // lists the rows.
    setListGrid(letter_.isEmpty() ? nullptr : gridOf(rules_.grid));
    if (isPanMode(selector_)) setUpPan();
}

// Only KD and KF installations get the strpan grid. On any other installation DBGrid5 stays null
// and the PAN mode shows no table.
void T_param::setUpPan() {
    DBGrid5 = nullptr;
    if (inst_ == "KD" || inst_ == "KF") {
        panStore_ =
            std::make_unique<ui::RecordStore>(db_, ui::RecordSpec{"strpan", {"pan_ref"}, {}});
        DBGrid5 =
            addGrid("DBGrid5",
                    {{"pan_ref", "Référence ", 1545},
                     {"pan_lib", "Libellé", 3495},
                     {"pan_pa", "Dernier PA", 1005},
                     {"pan_pan", "P.A.N.", 1005}},
                    // A reference may repeat in strpan: no key check on the rows written.
                    {true, true, nullptr, "strpan"}, "Les Prix Achat Normaux (statistiques)");
        // The grid reads these four columns over the whole of strpan, because the store has an
        // empty scope.
        DBGrid5->setQuery(db_.handle(),
                          panStore_->listSql({}, {"pan_ref", "pan_lib", "pan_pa", "pan_pan"}));
        DBGrid5->show();
    }
    // PAN mode hides the option frame. Only PAN1 offers the Suite button that runs
    // generatePanTable.
    Frmopt->hide();
    cmdpan->setVisible(selector_ == "PAN1");
}

// Grid1, and any value not named here, falls back to DBGrid1.
ui::BoundGrid* T_param::gridOf(ParamGrid g) const {
    switch (g) {
        case ParamGrid::Grid2:
            return DBGrid2;
        case ParamGrid::Grid3:
            return DBGrid3;
        case ParamGrid::Grid6:
            return DBGrid6;
        case ParamGrid::Grid7:
            return DBGrid7;
        case ParamGrid::Grid1:
            break;
    }
    return DBGrid1;
}

// Txtnum, txtlib and DBGrid5 are left out, so the code and label boxes and the PAN table keep
// their visibility.
void T_param::hideListDependent() {
    for (QWidget* w : std::initializer_list<QWidget*>{
             cmdanc, cmdpan, DBGrid1, DBGrid2, DBGrid3, DBGrid4, DBGrid6, DBGrid7, cmdarticle,
             Label3, Txtcpt, txtfamanc, cmdfamd, txtfamd, cmdregf, txtregf, txtcf})
        w->hide();
}

// The read-only picked boxes are cleared too, so a new row starts with no family, grouping or
// ancillary code.
void T_param::clearFields() {
    for (QLineEdit* box : {Txtnum, txtlib, Txtcpt, txtregf, txtfamd, txtfamanc, txtcf})
        box->clear();
}

void T_param::showRow(const db::Record& row) {
    // Which column fills each box depends on the letter and the installation, through
    // paramFieldsFromRow.
    const ParamFields f = paramFieldsFromRow(row, letter_, inst_);
    Txtnum->setText(f.code);
    txtlib->setText(f.label);
    Txtcpt->setText(f.account);
    txtcf->setText(f.parent);
    txtregf->setText(f.grouping);
    txtfamd->setText(f.depotFamily);
    txtfamanc->setText(f.ancillary);
}

// Works the reverse of showRow. All seven boxes go to paramRowToWrite, which is also told whether
// the row is being created.
db::Record T_param::rowToWrite() {
    ParamFields f;
    f.code = Txtnum->text();
    f.label = txtlib->text();
    f.account = Txtcpt->text();
    f.parent = txtcf->text();
    f.grouping = txtregf->text();
    f.depotFamily = txtfamd->text();
    f.ancillary = txtfamanc->text();
    return paramRowToWrite(f, letter_, inst_, mode() == Mode::Create);
}

bool T_param::checkFields() {
    // The code is checked before the label. The first empty box is refused, and refuse is given
    // that box.
    if (Txtnum->text().isEmpty()) {
        refuse(ui::msg::kCodeObligatoire, Txtnum);
        return false;
    }
    if (txtlib->text().isEmpty()) {
        refuse(ui::msg::kLibelleObligatoire, txtlib);
        return false;
    }
    return true;
}

QWidget* T_param::firstEditBox(bool creating) const {
    // The key is typed only when creating, so a modified row starts at its label.
    return creating ? static_cast<QWidget*>(Txtnum) : txtlib;
}

void T_param::enterEdit(bool creating) {
    // When creating, the account and pick widgets are hidden first, and each rule below shows back
    // the ones its list uses. When modifying, they start from the state that enterBrowse or
    // beforeModifyFromGrid left.
    if (creating)
        for (QWidget* w :
             std::initializer_list<QWidget*>{Txtcpt, txtfamd, txtregf, cmdfamd, cmdregf, txtcf})
            w->hide();
    // The parent of a sub-family is chosen through cmdregf, relabelled Famille, and shown in
    // txtcf.
    if (rules_.parentFamily) {
        cmdregf->setText("Famille");
        cmdregf->show();
        txtcf->show();
    }
    if (rules_.account) {
        Label3->show();
        Txtcpt->show();
        // While creating, the account propagation button is offered and DBGrid2 is hidden.
        if (creating) {
            cmdarticle->show();
            DBGrid2->hide();
        }
    }
    if (rules_.ancillaryPick) {
        cmdanc->show();
        txtfamanc->show();
    }
    if (rules_.depotFamilyPick) {
        cmdfamd->show();
        txtfamd->show();
    }
    if (rules_.groupingPick) {
        cmdregf->show();
        txtregf->show();
    }
}

// Browsing first resets to the all-hidden state, then shows only the list grid, if the letter gave
// one.
void T_param::enterBrowse() {
    hideListDependent();
    if (ui::BoundGrid* g = listGrid()) g->show();
}

// Editing from DBGrid1 or DBGrid2 hides that grid, and editing from DBGrid2 also offers the
// account propagation button. Other grids stay shown.
void T_param::beforeModifyFromGrid(ui::BoundGrid* grid) {
    Frame5->hide();
    if (grid == DBGrid1 || grid == DBGrid2) grid->hide();
    if (grid == DBGrid2) cmdarticle->show();
}

void T_param::lookUp(const QString& letter, const QString& emptyText, ui::BoundGrid* show,
                     std::initializer_list<QWidget*> hide) {
    act([&] {
        db::Record scope;
        scope.set("cod_par", letter);
        *pickerStore_ = ui::RecordStore(db_, ui::RecordSpec{"strparam", {"num_par"}, scope});
        pickerLetter_ = letter;
        // An empty list only informs the user. No grid is hidden or shown, yet the store keeps the
        // new, empty scope.
        if (pickerStore_->list().isEmpty()) {
            ctx_.messages.inform(emptyText);
            return;
        }
        // The grid shows the code and label of the list, with the store's own parameters for the
        // scope.
        show->setQuery(db_.handle(), pickerStore_->listSql({}, {"num_par", "lib_par"}),
                       pickerStore_->listParams());
        for (QWidget* w : hide) w->hide();
        show->show();
    });
}

void T_param::pick(int row) {
    act([&] {
        const QString code = DBGrid4->queryModel()->record(row).text("num_par");
        // Where the code goes depends on this window's list: D fills the depot family, S fills the
        // parent family, and any other letter fills the grouping. Example: while editing
        // sub-families, picking the row whose num_par is 12 puts 12 in txtcf.
        if (letter_ == "D")
            txtfamd->setText(code);
        else if (letter_ == "S")
            txtcf->setText(code);
        else
            txtregf->setText(code);
        DBGrid4->hide();
        ui::BoundGrid* back = letter_ == "S" ? DBGrid6 : DBGrid3;
        // The list grid comes back filtered by showOnlyKey to the row whose code is being edited.
        showOnlyKey(back, {Txtnum->text()});
        back->show();
    });
}

void T_param::pickAncillary(int row) {
    act([&] {
        // With no query model on DBGrid1, nothing is picked.
        if (!DBGrid1->queryModel()) return;
        txtfamanc->setText(DBGrid1->queryModel()->record(row).text("num_par"));
    });
}

bool T_param::leaveAccount() {
    // normaliseAccount gives no value for an account it rejects. An accepted account is written
    // back in its normalised form.
    const std::optional<QString> account = normaliseAccount(Txtcpt->text());
    if (!account) {
        ctx_.messages.inform(kBadAccount);
        return false;
    }
    Txtcpt->setText(*account);
    return true;
}

void T_param::propagateAccount() {
    act([&] {
        // The account must be exactly nine characters, or it is refused before any article is
        // touched.
        if (Txtcpt->text().size() != 9) {
            ctx_.messages.inform(kBadAccount);
            return;
        }
        int count = 0;
        {
            // The busy cursor lasts only for the update. count is the number of articles given the
            // account of the family whose code is in Txtnum.
            ui::BusyCursor busy;
            count = propagateFamilyAccount(db_, Txtnum->text(), Txtcpt->text());
        }
        if (count == 0) ctx_.messages.inform("Aucun article dans cette famille");
        // The button is hidden once it has run. enterEdit or beforeModifyFromGrid offers it again.
        cmdarticle->hide();
        ui::restoreNormalCursor();
        ctx_.messages.inform(QStringLiteral("Il y a eu %1 articles mis à jour ").arg(count));
    });
}

void T_param::generatePanTable() {
    act([&] {
        // The PAN commands are hidden and Frame5 is shown before the questions are asked.
        cmdpan->hide();
        Frmopt->hide();
        Cmdvisu->hide();
        Frame5->show();
        // The two steps are asked separately, so either can run alone, each under its own busy
        // cursor.
        if (ctx_.messages.ask("Voulez-vous mettre à jour la table des P.A.N.  ? ")) {
            ui::BusyCursor busy;
            generatePan(db_);
        }
        if (ctx_.messages.ask("Voulez vous recopier le PA dans le PAN (si PA<>0) ? ")) {
            ui::BusyCursor busy;
            copyPaToPan(db_);
        }
        // DBGrid5 exists only on KD and KF, so elsewhere no grid is refreshed.
        if (DBGrid5) DBGrid5->requery();
        ui::restoreNormalCursor();
    });
}

QString T_param::listViewOrder() {
    // A yes to kEditionTriee orders by num_par, and any other answer by lib_par.
    return ctx_.messages.ask(ui::msg::kEditionTriee, ui::Icon::Question)
               ? QStringLiteral("num_par")
               : QStringLiteral("lib_par");
}

ui::ListPrintLayout T_param::listPrintLayout() const {
    ui::ListPrintLayout layout;
    layout.title = windowTitle();
    layout.headerFont = "Courier New";
    layout.pageLimit = ui::kRowsOf57;
    // The column name is copied into the lambda, so printRow never reads rules_ after this
    // returns.
    const QString third = rules_.printColumn;
    layout.printRow = [third](print::Printer& p, const db::Record& row, double y) {
        p.printAt(200, y, row.text("num_par"));
        p.printAt(1000, y, row.text("lib_par"));
        // Code and label always print. The third value prints at 5000 only when the rules name a
        // column, the row has that column, and its value is not null.
        if (!third.isEmpty() && row.contains(third) && !row.value(third).isNull())
            p.printAt(5000, y, row.text(third));
    };
    return layout;
}

}  // namespace borvex::reference
