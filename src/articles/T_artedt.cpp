/*
 * Builds a window that filters articles by radio-button groups and typed codes, shows the matching
 * rows with their count, and prints them in one of three layouts. optionGroup records each group's
 * radio buttons in options_, keyed by group number. chosen reads those buttons back, and criteria
 * gathers the boxes and choices into a ListingCriteria. Valider turns the criteria into selection_
 * and fills the result grid; Editer reads selection_ again with only the printed columns and
 * closes the window after printing. Picker grids fill the code boxes when a row is activated, and
 * the handlers go through act, which does nothing until the database has opened.
 */
#include "articles/T_artedt.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/print/print_service.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/controls.h"
#include "platform/ui/error_report.h"
#include "platform/ui/grid_setup.h"
#include "platform/ui/window_setup.h"

namespace borvex::articles {

namespace {

// A frame of a typed criterion: its button (or caption), its box and the name found for it.
QGroupBox* criterionFrame(QWidget* parent, const QString& name) {
    auto* f = new QGroupBox(parent);
    f->setObjectName(name);
    f->setFlat(true);
    // The frame owns a margin-free QGridLayout. Callers cast Frame->layout() back to QGridLayout
    // to place their widgets, so it must stay that type.
    auto* row = new QGridLayout(f);
    row->setContentsMargins(0, 0, 0, 0);
    // The frame starts hidden; an option handler shows it when the matching choice of its group is
    // picked.
    f->hide();
    return f;
}

// Each entry is field, caption and width. Index 2 is the LPP column, and the article picker drops
// it by position (removeAt(2), mid(0,2)+mid(3)). A column inserted before it would shift what
// those calls remove.
const QList<ui::GridColumn> kResultColumns{{"art_ref", "Référence", 1500},
                                           {"art_li1", "désignation", 3500},
                                           {"art_lpp", "code LPP", 900},
                                           {"art_tip", "Code T.I.P.S.", 1300},
                                           {"art_typ", "Type", 500},
                                           {"art_hom", "Hom.", 500},
                                           {"art_ste", "Stér.", 500},
                                           {"art_fam", "Famille", 700},
                                           {"art_fou", "Fournis.", 800},
                                           {"art_nho", "Homologation", 1300},
                                           {"art_aig", "genre", 500},
                                           {"art_ori", "Origine", 600},
                                           {"art_li2", "Désignation  Suite", 3000},
                                           {"art_memo", "Memo", 2000}};

// The result grid of installation KB shows the EAN code second.
QList<ui::GridColumn> resultColumns(bool ean) {
    // The constant list is copied so it stays unchanged. With ean true, the EAN column goes at
    // index 1, between reference and designation, which gives 15 columns instead of 14.
    QList<ui::GridColumn> columns = kResultColumns;
    if (ean) columns.insert(1, {"art_ean", "Gencode", 1300});
    return columns;
}

// Returns the field names in column order. Callers pass them to withColumns so a query reads
// exactly the columns its grid shows.
QStringList fieldsOf(const QList<ui::GridColumn>& columns) {
    QStringList fields;
    for (const ui::GridColumn& c : columns) fields << c.field;
    return fields;
}

}  // namespace

T_artedt::T_artedt(shell::AppContext& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx), focusChecks_(ctx.messages, this) {
    setObjectName("T_artedt");
    // inst_ is read before any widget is built: resultColumns, typeOption and the Frame24
    // visibility all depend on it.
    inst_ = articleInstallation(ctx.state);
    ui::init_fenetre(*this, QStringLiteral("Visualisation / Edition des articles"));
    auto* main = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    main->addLayout(grid);

    // References.
    QGroupBox* refs =
        optionGroup(1, "Sélection des références",
                    {"Une référence", "Toutes les références", "Une tranche de  références"}, 1);
    // Frame2 holds the single-reference box and Frame3 the range boxes; referenceOption shows one
    // of them according to the choice in group 1.
    Frame2 = criterionFrame(refs, "Frame2");
    Cmdref = ui::namedButton(Frame2, "Cmdref", "Référence");
    txtref = ui::namedBox(Frame2, "txtref", 13);
    // The static_cast relies on criterionFrame having given the frame a QGridLayout.
    auto* f2 = static_cast<QGridLayout*>(Frame2->layout());
    f2->addWidget(Cmdref, 0, 0);
    f2->addWidget(txtref, 0, 1);
    Frame3 = criterionFrame(refs, "Frame3");
    Cmdrefdeb = ui::namedButton(Frame3, "Cmdrefdeb", "Référence début");
    cmdreffin = ui::namedButton(Frame3, "cmdreffin", "Référence fin");
    Txtrefdeb = ui::namedBox(Frame3, "Txtrefdeb", 13);
    Txtreffin = ui::namedBox(Frame3, "Txtreffin", 13);
    auto* f3 = static_cast<QGridLayout*>(Frame3->layout());
    f3->addWidget(Cmdrefdeb, 0, 0);
    f3->addWidget(Txtrefdeb, 0, 1);
    f3->addWidget(cmdreffin, 1, 0);
    f3->addWidget(Txtreffin, 1, 1);
    refs->layout()->addWidget(Frame2);
    refs->layout()->addWidget(Frame3);
    grid->addWidget(refs, 0, 0);

    // Family, supplier, commission code.
    QGroupBox* family =
        optionGroup(2, "Sélection  famille ", {"Une famille", "Toutes les familles"}, 1);
    Frame5 = criterionFrame(family, "Frame5");
    cmdfam = ui::namedButton(Frame5, "cmdfam", "Famille");
    txtfam = ui::namedBox(Frame5, "txtfam", 3);
    Label5 = ui::namedLabel(Frame5, "Label5");
    auto* f5 = static_cast<QGridLayout*>(Frame5->layout());
    f5->addWidget(cmdfam, 0, 0);
    f5->addWidget(txtfam, 0, 1);
    f5->addWidget(Label5, 1, 0, 1, 2);
    family->layout()->addWidget(Frame5);
    grid->addWidget(family, 1, 0);

    QGroupBox* supplier =
        optionGroup(8, "Séléction Fournisseur", {"Un fournisseur", "Tous les fournisseurs"}, 1);
    Frame13 = criterionFrame(supplier, "Frame13");
    cmdfou = ui::namedButton(Frame13, "cmdfou", "Fournisseur");
    txtfou = ui::namedBox(Frame13, "txtfou", 6);
    Label9 = ui::namedLabel(Frame13, "Label9");
    auto* f13 = static_cast<QGridLayout*>(Frame13->layout());
    f13->addWidget(cmdfou, 0, 0);
    f13->addWidget(txtfou, 0, 1);
    f13->addWidget(Label9, 1, 0, 1, 2);
    supplier->layout()->addWidget(Frame13);
    grid->addWidget(supplier, 2, 0);

    QGroupBox* commission =
        optionGroup(10, "Séléction Commission Reprsentant", {"Un code", "Tous les codes"}, 1);
    Frame16 = criterionFrame(commission, "Frame16");
    txtcom = ui::namedBox(Frame16, "txtcom", 3);
    auto* f16 = static_cast<QGridLayout*>(Frame16->layout());
    f16->addWidget(ui::namedLabel(Frame16, "Label10", "Code"), 0, 0);
    f16->addWidget(txtcom, 0, 1);
    commission->layout()->addWidget(Frame16);
    grid->addWidget(commission, 0, 1);

    // Types, marking, sterilisation, genre.
    QGroupBox* type = optionGroup(3, "Sélection  type article",
                                  {"Fabriqué", "Négoce", "Greffon", "Tous Types"}, 3);
    // Frame23 is the untitled group 15, built with no button checked (-1). chosen(15) therefore
    // gives -1 until the user picks Avec or Sans Gencode.
    Frame23 = optionGroup(15, QString(), {"Avec Gencode", "Sans Gencode"}, -1);
    Frame23->setObjectName("Frame23");
    // Reparenting puts the Gencode group inside the type box, so it sits with the type choices.
    // Its buttons stay exclusive among themselves, apart from the type buttons, because radio
    // buttons are exclusive only among siblings.
    Frame23->setParent(type);
    type->layout()->addWidget(Frame23);
    grid->addWidget(type, 1, 1);
    grid->addWidget(optionGroup(4, "Sélection  homologation", {"Oui", "Non", "Oui /Non"}, 2), 2, 1);
    grid->addWidget(optionGroup(5, "Sélection stérilisation", {"Oui", "Non", "Oui /Non"}, 2), 0, 2);
    grid->addWidget(optionGroup(6, "Sélection Genre d'article",
                                {"Tenu en Stock et Suivi", "Tenu en Stock et non Suivi",
                                 "Non tenu en Stock et non Suivi", "Texte", "Tous les genres"},
                                4),
                    1, 2);

    // Reimbursement codes, origin, category, article type, sort and layout.
    QGroupBox* codes = optionGroup(7, "Sélection TIPS / LPP",
                                   {"Un code TIPS", "Tous les TIPS", "Un LPP", "Tous les LPP"}, 3);
    Frame11 = criterionFrame(codes, "Frame11");
    Cmdtips = ui::namedButton(Frame11, "Cmdtips", "T.I.P.S.");
    txttip = ui::namedBox(Frame11, "txttip", 21);
    cmdlpp = ui::namedButton(Frame11, "cmdlpp", "LPP");
    txtlpp = ui::namedBox(Frame11, "txtlpp", 7);
    Label7 = ui::namedLabel(Frame11, "Label7");
    Label7->setWordWrap(true);
    auto* f11 = static_cast<QGridLayout*>(Frame11->layout());
    f11->addWidget(Cmdtips, 0, 0);
    f11->addWidget(txttip, 0, 1);
    f11->addWidget(cmdlpp, 1, 0);
    f11->addWidget(txtlpp, 1, 1);
    f11->addWidget(Label7, 2, 0, 1, 2);
    codes->layout()->addWidget(Frame11);
    grid->addWidget(codes, 0, 3);
    grid->addWidget(optionGroup(11, "Sélection de l'origine",
                                {"Humaine", "Animale", "Sans origine", "Toutes les origines"}, 3),
                    2, 2);
    grid->addWidget(optionGroup(14, "Catégorie", {"TIPS", "LPP", "Multiple", "Toutes"}, 3), 1, 3);
    // Group 16 starts on "Tous". The constructor's end shows it only for installations with
    // ancillary articles, and select hides it for the rest of the window's life.
    Frame24 = optionGroup(16, "Séléction Type Article", {"Article", "Ancillaire", "Tous"}, 2);
    Frame24->setObjectName("Frame24");
    grid->addWidget(Frame24, 2, 3);
    grid->addWidget(optionGroup(12, "TRI DE LA SELECTION", {"Par Référence", "Par Libellé"}, 0), 0,
                    4);
    // Group 13 is not part of criteria(); print reads it to choose the layout: 0 Liste, 1 Tarif, 2
    // Réapprovisionnement.
    grid->addWidget(optionGroup(13, "Type d'édition", {"Liste", "Tarif", "Réapprovisionnement"}, 0),
                    1, 4);

    // Valider / Annuler, the count, Editer / Quitter.
    Frame19 = new QGroupBox(this);
    Frame19->setObjectName("Frame19");
    auto* f19 = new QHBoxLayout(Frame19);
    cmdvalide = ui::namedButton(Frame19, "cmdvalide", "&Valider");
    cmdannule = ui::namedButton(Frame19, "cmdannule", "&Annuler");
    f19->addWidget(cmdvalide);
    f19->addWidget(cmdannule);
    Frame20 = new QGroupBox(this);
    Frame20->setObjectName("Frame20");
    auto* f20 = new QHBoxLayout(Frame20);
    Cmdimp = ui::namedButton(Frame20, "Cmdimp", "&Editer");
    Cmdquitte = ui::namedButton(Frame20, "Cmdquitte", "&Quitter");
    f20->addWidget(Cmdimp);
    f20->addWidget(Cmdquitte);
    // Label11 shows first the number of rows selected, then the number of rows printed.
    Label11 = ui::namedLabel(this, "Label11");
    auto* actions = new QVBoxLayout;
    actions->addWidget(Frame19);
    actions->addWidget(Label11);
    actions->addWidget(Frame20);
    grid->addLayout(actions, 2, 4, Qt::AlignBottom);

    // lists_ holds every grid below the criteria, each with stretch 1. makeGrid hides each one
    // until a query fills it.
    lists_ = new QVBoxLayout;
    main->addLayout(lists_, 1);
    // These are the two result grids; select uses DBGrid1KB when the installation has EAN codes
    // and DBGrid1 otherwise.
    DBGrid1 = makeGrid("DBGrid1", kResultColumns);
    DBGrid1KB = makeGrid("DBGrid1KB", resultColumns(true));
    // The article picker's columns are the result columns minus the LPP column at index 2.
    QList<ui::GridColumn> picker = kResultColumns;
    picker.removeAt(2);  // no LPP column
    DBGrid1b = makeGrid("DBGrid1b", picker);
    DBGrid2 = makeGrid(
        "DBGrid2", {{"num_par", "Code Famille", 1100}, {"lib_par", "Libellé de la famille", 3500}});
    DBGrid3 = makeGrid("DBGrid3", {{"fou_cod", "Code", 800},
                                   {"fou_nom", "Nom Fournisseur", 3000},
                                   {"fou_resp", "responsable", 2000},
                                   {"fou_l5", "Ville", 2000}});
    DBGrid4 = makeGrid(
        "DBGrid4", {{"cod_tips", "Code T.I.PS.", 1500}, {"lib_tips", "Libellé  du T.I.PS.", 4000}});
    DBGrid8 = makeGrid("DBGrid8", {{"lpp_code", "Code LPP", 1000},
                                   {"lpp_tips", "Code TIPS", 1500},
                                   {"lpp_lib", "Libellé   du  LPP", 4000}});
    main->addStretch();

    connect(cmdvalide, &QPushButton::clicked, this, &T_artedt::select);
    connect(cmdannule, &QPushButton::clicked, this, &T_artedt::quit);
    connect(Cmdquitte, &QPushButton::clicked, this, &T_artedt::quit);
    connect(Cmdimp, &QPushButton::clicked, this, &T_artedt::print);
    // Only groups 1, 2, 3, 7, 8 and 10 react to a click; the other groups are read only when
    // Valider or Editer is pressed.
    const std::pair<int, void (T_artedt::*)()> handlers[] = {
        {1, &T_artedt::referenceOption}, {2, &T_artedt::familyOption},
        {3, &T_artedt::typeOption},      {7, &T_artedt::tipsLppOption},
        {8, &T_artedt::supplierOption},  {10, &T_artedt::commissionOption}};
    // Every button of a group gets the same handler, which re-reads chosen() for its group. The
    // member pointer is copied into the lambda because the handlers array is local to the
    // constructor. act keeps the handler from running before the database has loaded.
    for (const auto& [group, handler] : handlers)
        for (QRadioButton* o : options_[group])
            connect(o, &QRadioButton::clicked, this,
                    [this, handler = handler] { act([&] { (this->*handler)(); }); });
    // The mode string tells pickArticle which box receives the chosen reference.
    connect(Cmdref, &QPushButton::clicked, this, [this] { openArticles("REF1"); });
    connect(Cmdrefdeb, &QPushButton::clicked, this, [this] { openArticles("REFD"); });
    connect(cmdreffin, &QPushButton::clicked, this, [this] { openArticles("REFF"); });
    connect(DBGrid1b, &ui::BoundGrid::rowActivated, this, &T_artedt::pickArticle);
    connect(cmdfam, &QPushButton::clicked, this, [this] {
        showPicker(DBGrid2, familyListQuery("A"), {"num_par", "lib_par"});
    });
    connect(cmdfou, &QPushButton::clicked, this, [this] {
        showPicker(DBGrid3, supplierListQuery(), {"fou_cod", "fou_nom", "fou_resp", "fou_l5"});
    });
    connect(Cmdtips, &QPushButton::clicked, this, [this] {
        showPicker(DBGrid4, tipsListQuery(), {"cod_tips", "lib_tips"});
    });
    connect(cmdlpp, &QPushButton::clicked, this, [this] {
        showPicker(DBGrid8, lppListQuery(), {"lpp_code", "lpp_tips", "lpp_lib"});
    });
    // The four code pickers share pickCode, which tells them apart by grid pointer.
    for (ui::BoundGrid* g : {DBGrid2, DBGrid3, DBGrid4, DBGrid8})
        connect(g, &ui::BoundGrid::rowActivated, this, [this, g](int row) { pickCode(g, row); });
    // Leaving one of these boxes looks the code up and names it in the label beside it. checkCode
    // returns true in every case, so focus is never held.
    for (QLineEdit* box : {txtfam, txtfou, txttip, txtlpp})
        focusChecks_.add(box, [this, box] { return checkCode(box); });

    // loaded_ is true only if opening the database and setting the default selection both succeed.
    // If not, act and print return at once and loadFailed reports the failure.
    loaded_ = ui::guarded(ctx.messages, [&] {
        main_ = db::Database::open(ctx.state.rep_don, QStringLiteral("borvex.mdb"));
        // The default selection is the whole strarticle table in rowid order, with no parameters.
        selection_ = {QStringLiteral("SELECT rowid, * FROM strarticle ORDER BY rowid"), {}};
    });
    // Every criterion frame, Frame20 and the Gencode group start hidden; typeOption alone shows
    // Frame23 again.
    for (QWidget* w : std::initializer_list<QWidget*>{Frame2, Frame3, Frame5, Frame11, Frame13,
                                                      Frame16, Frame20, Frame23, Frame24})
        w->hide();
    // Frame24 was hidden just above and comes back only when the installation has ancillary
    // articles.
    Frame24->setVisible(inst_.ancillary());
    ui::restoreNormalCursor();
    resize(1200, 820);
}

// Members such as main_ are destroyed after this body runs but before QWidget deletes its
// children. That is why the grids cannot be left for Qt to delete.
T_artedt::~T_artedt() {
    // The grids' models hold the connection: they go before the database does.
    for (ui::BoundGrid* grid : findChildren<ui::BoundGrid*>()) delete grid;
}

// Buttons are appended to options_[group] in caption order, so a button's index there is the value
// chosen() returns. A chosen value of -1 leaves every button unchecked. Calling this twice with
// the same group number appends to the same vector.
QGroupBox* T_artedt::optionGroup(int group, const QString& title, const QStringList& captions,
                                 int chosen) {
    auto* box = new QGroupBox(title, this);
    box->setObjectName(QStringLiteral("GroupOption%1").arg(group));
    auto* v = new QVBoxLayout(box);
    auto& options = options_[group];
    for (int i = 0; i < captions.size(); ++i) {
        auto* o = new QRadioButton(captions[i], box);
        o->setObjectName(QStringLiteral("Option%1_%2").arg(group).arg(i));
        o->setChecked(i == chosen);
        v->addWidget(o);
        options.push_back(o);
    }
    return box;
}

// Returns the checked button's index, or -1 when the group was never built or has nothing checked
// (for example group 15 before a Gencode choice).
int T_artedt::chosen(int group) const {
    const auto it = options_.find(group);
    if (it == options_.end()) return -1;
    for (std::size_t i = 0; i < it->second.size(); ++i)
        if (it->second[i]->isChecked()) return int(i);
    return -1;
}

// The grid takes its messages from ctx_ and is added to lists_ hidden; a setQuery followed by show
// makes it appear.
ui::BoundGrid* T_artedt::makeGrid(const QString& name, const QList<ui::GridColumn>& columns) {
    auto* grid = new ui::BoundGrid(ctx_.messages, this);
    grid->setObjectName(name);
    ui::configureGrid(grid, columns, {}, ctx_.messages);
    lists_->addWidget(grid, 1);
    grid->hide();
    return grid;
}

// Before a successful load, returns false without running body; otherwise returns ui::guarded's
// result. Nested calls, such as openArticles calling showPicker, each go through the guard again.
bool T_artedt::act(const std::function<void()>& body) {
    if (!loaded_) return false;
    return ui::guarded(ctx_.messages, body);
}

// Copies each text box and the chosen index of groups 3 to 6, 11, 12 and 14 to 16. Groups 1, 2, 7,
// 8 and 10 are not passed: their choice reaches the criteria only through the boxes their handlers
// show or clear.
ListingCriteria T_artedt::criteria() const {
    ListingCriteria c;
    c.txtref = txtref->text();
    c.txtrefdeb = Txtrefdeb->text();
    c.txtreffin = Txtreffin->text();
    c.txtfam = txtfam->text();
    c.txtfou = txtfou->text();
    c.txtcom = txtcom->text();
    c.txttip = txttip->text();
    c.txtlpp = txtlpp->text();
    c.option3 = chosen(3);
    c.option4 = chosen(4);
    c.option5 = chosen(5);
    c.option6 = chosen(6);
    c.option11 = chosen(11);
    c.option12 = chosen(12);
    c.option14 = chosen(14);
    c.option15 = chosen(15);
    c.option16 = chosen(16);
    return c;
}

// --- Options ---

void T_artedt::referenceOption() {
    // Choice 0 shows the single box and empties the range. Choice 1 (all) empties all three boxes.
    // Choice 2 shows the range and empties the single box.
    switch (chosen(1)) {
        case 0:
            Frame2->show();
            Frame3->hide();
            Txtrefdeb->clear();
            Txtreffin->clear();
            txtref->setFocus();
            break;
        case 1:
            Frame2->hide();
            Frame3->hide();
            for (QLineEdit* box : {txtref, Txtrefdeb, Txtreffin}) box->clear();
            break;
        case 2:
            Frame2->hide();
            Frame3->show();
            txtref->clear();
            Txtrefdeb->setFocus();
            break;
    }
}

// Choosing all families also clears Label5, so no name from an earlier pick stays shown.
void T_artedt::familyOption() {
    if (chosen(2) == 0) {
        Frame5->show();
        txtfam->setFocus();
    } else {
        Frame5->hide();
        Label5->clear();
        txtfam->clear();
    }
}

void T_artedt::supplierOption() {
    if (chosen(8) == 0) {
        Frame13->show();
        txtfou->setFocus();
    } else {
        Frame13->hide();
        txtfou->clear();
        Label9->clear();
    }
}

void T_artedt::commissionOption() {
    if (chosen(10) == 0) {
        Frame16->show();
        txtcom->setFocus();
    } else {
        Frame16->hide();
        txtcom->clear();
    }
}

void T_artedt::tipsLppOption() {
    // Both code rows are hidden and emptied first, so switching between TIPS and LPP never leaves
    // the other code typed. Label7 is shared by both codes.
    for (QWidget* w : std::initializer_list<QWidget*>{Cmdtips, cmdlpp, txttip, txtlpp}) w->hide();
    Label7->clear();
    txttip->clear();
    txtlpp->clear();
    const int option = chosen(7);
    // Frame11 shows only for choice 0 (one TIPS) and choice 2 (one LPP). Choices 1 and 3 leave it
    // hidden with both boxes empty.
    Frame11->setVisible(option == 0 || option == 2);
    if (option == 0) {
        Cmdtips->show();
        txttip->show();
        txttip->setFocus();
    } else if (option == 2) {
        cmdlpp->show();
        txtlpp->show();
        txtlpp->setFocus();
    }
}

void T_artedt::typeOption() {
    // "Avec / Sans Gencode" goes with manufactured articles, in KB only.
    if (!inst_.ean()) return;
    // Only choice 0 of group 3 shows the Gencode group. A Gencode choice made earlier stays
    // checked while the group is hidden, so criteria still reads it.
    Frame23->setVisible(chosen(3) == 0);
}

// --- Selection ---

void T_artedt::select() {
    // selection_ is stored before the grid query runs. A print therefore reads the new criteria
    // even when the grid query fails or finds no rows.
    act([&] {
        ui::BusyCursor busy;
        // The article-type choice is made once; it stays in force until the window closes.
        Frame24->hide();
        // buildSelection also gives lib_sel, which print passes to printListing with the rows.
        const Selection s = buildSelection(criteria(), inst_);
        selection_ = s.query;
        libSel_ = s.lib_sel;
        ui::BoundGrid* result = inst_.ean() ? DBGrid1KB : DBGrid1;
        // The grid reads only the columns it shows: 15 fields with EAN, 14 without.
        const ArticleQuery shown = withColumns(s.query, fieldsOf(resultColumns(inst_.ean())));
        // On a failed query the window keeps its previous state: no new count, and Frame20
        // unchanged.
        if (!result->setQuery(main_.handle(), shown.sql, shown.params)) return;
        const int count = result->queryModel()->totalCount();
        // With zero rows the normal cursor is restored before the message box, so the pointer is
        // not busy while the message waits.
        if (count == 0) {
            ui::restoreNormalCursor();
            ctx_.messages.inform(msg::kEditionVide);
            return;
        }
        Label11->setText(selectionCountText(count));
        Frame20->show();
        // Every picker grid is hidden, so only the result grid shows below the criteria.
        for (ui::BoundGrid* g : {DBGrid1b, DBGrid2, DBGrid3, DBGrid4, DBGrid8}) g->hide();
        result->show();
    });
}

// --- Printing ---

void T_artedt::print() {
    if (!loaded_) return;
    // Only what the layouts print is read: a selection may hold the whole file.
    const ArticleQuery printed = withColumns(selection_, printedColumns());
    QVector<db::Record> rows;
    // A failed read is reported by guarded and leaves the window open.
    if (!ui::guarded(ctx_.messages, [&] { rows = main_.select(printed.sql, printed.params); }))
        return;
    if (rows.isEmpty()) {
        // Nothing to print: the window stays for another selection.
        ctx_.messages.inform(msg::kEditionVide);
        return;
    }
    // This counts the printed rows, which may differ from the grid's count when selection_ came
    // from the article picker.
    Label11->setText(printCountText(rows.size()));
    const int layout = chosen(13);
    // For example, layout 1 gives Tarif, 2 gives Reappro, and 0 or no choice (-1) gives Liste.
    const ListLayout chosenLayout = layout == 1   ? ListLayout::Tarif
                                    : layout == 2 ? ListLayout::Reappro
                                                  : ListLayout::Liste;
    ui::guarded(ctx_.messages, [&] {
        if (!inst_.noPrintDialog()) ctx_.print.choix_imprimante(this);  // Cancel: silent
        // Portrait is set before the printer is created, so the printer starts in portrait.
        ctx_.print.setOrientation(print::Orientation::Portrait);
        std::unique_ptr<print::Printer> printer =
            ctx_.print.createPrinter(QStringLiteral("Liste des articles"));
        printListing(*printer, chosenLayout, rows, libSel_, ctx_.state.nom_soc);
    });
    // Portrait is set again after the guarded block, whether printing succeeded or threw, and the
    // window then closes in either case.
    ctx_.print.setOrientation(print::Orientation::Portrait);
    quit();
}

void T_artedt::quit() {
    // close hides the window; deleteLater destroys it once control returns to the event loop, so a
    // slot still running on this object can finish.
    close();
    deleteLater();
}

// --- Pickers ---

void T_artedt::showPicker(ui::BoundGrid* grid, const ArticleQuery& query,
                          const QStringList& columns) {
    // The picker appears only when its query succeeds. The listed columns are the ones the grid
    // was built with.
    act([&] {
        const ArticleQuery q = withColumns(query, columns);
        if (grid->setQuery(main_.handle(), q.sql, q.params)) grid->show();
    });
}

void T_artedt::openArticles(const QString& mode) {
    act([&] {
        // The article list also becomes the selection a print reads.
        selection_ = pickerArticlesQuery();
        // mode_ref_ is kept until an article is picked, and decides which reference box receives
        // it.
        mode_ref_ = mode;
        // mid(0,2)+mid(3) drops index 2, the LPP column, to match DBGrid1b's columns.
        showPicker(DBGrid1b, selection_,
                   fieldsOf(kResultColumns.mid(0, 2) + kResultColumns.mid(3)));
    });
}

void T_artedt::pickArticle(int row) {
    act([&] {
        const QString reference = DBGrid1b->queryModel()->record(row).text("art_ref");
        // REFD fills the range start and REFF the range end; REF1, or any other mode, fills the
        // single reference box.
        QLineEdit* box = mode_ref_ == QLatin1String("REFD")   ? Txtrefdeb
                         : mode_ref_ == QLatin1String("REFF") ? Txtreffin
                                                              : txtref;
        box->setText(reference);
        DBGrid1b->hide();
    });
}

void T_artedt::pickCode(ui::BoundGrid* grid, int row) {
    act([&] {
        const db::Record r = grid->queryModel()->record(row);
        // Any grid other than DBGrid2, DBGrid3 or DBGrid4 falls into the LPP branch; only the four
        // code pickers are connected here.
        if (grid == DBGrid2) {
            txtfam->setText(r.text("num_par"));
            Label5->setText(r.text("lib_par"));
        } else if (grid == DBGrid3) {
            txtfou->setText(r.text("fou_cod"));
            Label9->setText(r.text("fou_nom"));
        } else if (grid == DBGrid4) {
            txttip->setText(r.text("cod_tips"));
            Label7->setText(r.text("lib_tips"));
        } else {
            txtlpp->setText(r.text("lpp_code"));
            // The TIPS and LPP names share Label7; tipsLppOption shows only one of the two boxes
            // at a time.
            Label7->setText(r.text("lpp_lib"));
        }
        grid->hide();
    });
}

bool T_artedt::checkCode(QLineEdit* box) {
    // Returns true even before the load, and for unknown codes, so focus always moves on.
    if (!loaded_) return true;
    // The code stays as typed either way: a code that does not exist only selects nothing.
    QString label;
    QLabel* shown = nullptr;
    CodeLookup found;
    if (box == txtfam) {
        shown = Label5;
        found = lookupFamily(main_, box->text(), QStringLiteral("A"));
    } else if (box == txtfou) {
        // supplierCode rewrites the supplier code before the lookup, so the box shows the form
        // that was looked up.
        box->setText(supplierCode(box->text()));
        shown = Label9;
        found = lookupSupplier(main_, box->text());
    } else if (box == txttip) {
        shown = Label7;
        found = lookupTips(main_, box->text());
    } else {
        shown = Label7;
        found = lookupLpp(main_, box->text());
    }
    // showLookup works on a copy of the label's current text, using the lookup result, and that
    // copy is written back to the label.
    label = shown->text();
    showLookup(label, found);
    shown->setText(label);
    return true;
}

}  // namespace borvex::articles
