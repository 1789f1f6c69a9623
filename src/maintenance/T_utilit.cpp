/*
 * Builds and runs the batch-utility window in the mode copied from sel_param at construction. The
 * constructor opens borvex.mdb in rep_don and builds the chosen mode inside ui::guarded; any
 * exception makes loadFailed() true. For FAM, double-clicks in the family grid pick the old and
 * then the new code, a first Valider shows the old family's articles, and a second runs
 * changeArticleFamily. ANG is a single grid with only the English label editable. For PRO, nine
 * O/N boxes are checked as they are left and then passed to updateUnitsFromArticles. STK does its
 * recount while the constructor runs.
 */
#include "maintenance/T_utilit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "maintenance/batch_updates.h"
#include "platform/text/format_patterns.h"
#include "platform/text/number_text.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/error_report.h"
#include "platform/ui/grid_setup.h"

namespace borvex::maintenance {

namespace {

// The object name; closeWindow looks the window up in the registry by it.
const QString kName = QStringLiteral("T_utilit");

// A grid of `columns` (the query's first field is the rowid, hidden); only the `editable`
// fields are written back to `table` when their row is left.
ui::BoundGrid* makeGrid(shell::AppContext& ctx, QWidget* parent, const QString& name,
                        const QList<ui::GridColumn>& columns, const QString& table = {},
                        const QStringList& editable = {}) {
    auto* grid = new ui::BoundGrid(ctx.messages, parent);
    grid->setObjectName(name);
    ui::configureGrid(grid, columns, {}, ctx.messages);
    if (!editable.isEmpty()) {
        ui::QueryModel::Editing e;
        e.table = table;
        e.fields = editable;
        grid->setEditing(e);
    }
    return grid;
}

QLabel* label(const QString& text, QWidget* parent, const QString& name = {}) {
    auto* l = new QLabel(text, parent);
    if (!name.isEmpty()) l->setObjectName(name);
    return l;
}

QPushButton* button(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

// A group holding the buttons "&Valider" (`ok`) and "&Annuler" (`cancel`) side by side.
QGroupBox* validateCancel(const QString& name, const QString& caption, QWidget* parent,
                          const QString& ok, const QString& cancel) {
    auto* group = new QGroupBox(caption, parent);
    group->setObjectName(name);
    auto* row = new QHBoxLayout(group);
    row->addWidget(button(ok, "&Valider", group));
    row->addWidget(button(cancel, "&Annuler", group));
    row->addStretch();
    return group;
}

QPushButton* buttonOf(QWidget* group, const QString& name) {
    // Returns null when the group has no button of that name; every caller uses a name given to
    // validateCancel.
    return group->findChild<QPushButton*>(name);
}

QLineEdit* box(const QString& name, int maxLength, QWidget* parent) {
    auto* b = new QLineEdit(parent);
    b->setObjectName(name);
    b->setMaxLength(maxLength);
    return b;
}

}  // namespace

T_utilit::T_utilit(shell::AppContext& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx), mode_(ctx.state.sel_param), focusChecks_(ctx.messages) {
    setObjectName(kName);
    setWindowTitle(QStringLiteral("Utilitaires"));
    // Created empty here; each build function reaches it through layout(), cast back to
    // QVBoxLayout.
    new QVBoxLayout(this);
    // loaded_ takes guarded's result: false when opening the database or building threw. A mode
    // other than the four builds nothing and still counts as loaded.
    loaded_ = ui::guarded(ctx_.messages, [&] {
        db_ = db::Database::open(ctx_.state.rep_don, QStringLiteral("borvex.mdb"));
        if (mode_ == QLatin1String("FAM")) {
            buildFamilyMode();
        } else if (mode_ == QLatin1String("ANG")) {
            buildEnglishMode();
        } else if (mode_ == QLatin1String("PRO")) {
            buildUnitMode();
            init_reponses();
        } else if (mode_ == QLatin1String("STK")) {
            ctx_.messages.inform(kDebutTraitement);
            {
                ui::BusyCursor busy;
                recountTrackedStock(db_);
            }
            ui::restoreNormalCursor();
            ctx_.messages.inform(kFinTraitement);
            // STK leaves only an empty window of this size behind.
            resize(420, 120);
        }
    });
    // Restores the cursor once more, for a throw that skipped the call inside the STK branch.
    ui::restoreNormalCursor();
}

T_utilit::~T_utilit() {
    // The grids' models use the database connection: they go before it closes.
    for (ui::BoundGrid* g : {DBGrid7, DBGrid1, DBGrid2}) delete g;
}

// A window registered under its name is unloaded through the registry; any other is only closed.
void T_utilit::closeWindow() {
    if (ctx_.windows.find(objectName()) == this)
        ctx_.windows.unload(objectName());
    else
        close();
}

// ---- "FAM": change of an article family code ----

void T_utilit::buildFamilyMode() {
    setWindowTitle(QStringLiteral("Modification d'un code famille article"));
    // Only the parameters with cod_par 'A' are listed; lib_par and fam_anc are the fields written
    // back to strparam.
    DBGrid7 = makeGrid(
        ctx_, this, "DBGrid7",
        {{"num_par", "Code ", 600}, {"lib_par", "Libellé", 3500}, {"fam_anc", "Ancillaire", 1000}},
        "strparam", {"lib_par", "fam_anc"});
    DBGrid1 = makeGrid(ctx_, this, "DBGrid1",
                       {{"art_ref", "Référence", 1500},
                        {"art_li1", "Désignation ", 4000},
                        {"art_fam", "Famille", 800}});
    Frame5 = new QGroupBox(this);
    Frame5->setObjectName("Frame5");
    txtfam1 = box("txtfam1", 3, Frame5);
    txtfam2 = box("txtfam2", 3, Frame5);
    for (QLineEdit* b : {txtfam1, txtfam2}) b->setMaximumWidth(60);
    Label17 = label(QString(), Frame5, "Label17");
    frmmaj = validateCancel("frmmaj", {}, Frame5, "cmdval_fam", "cmdann_fam");
    Frame6 = validateCancel("Frame6", QStringLiteral("Lancement du traitement"), Frame5,
                            "cmdval_art", "cmdann_art");

    auto* sentence = new QHBoxLayout;
    sentence->addWidget(
        label(QStringLiteral("Nous allons remplacer le code famille :"), Frame5, "Label18"));
    sentence->addWidget(txtfam1);
    sentence->addWidget(label(QStringLiteral("par le code"), Frame5));
    sentence->addWidget(txtfam2);
    sentence->addStretch();
    auto* frameLayout = new QVBoxLayout(Frame5);
    frameLayout->addLayout(sentence);
    frameLayout->addWidget(Label17);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(frmmaj);
    buttons->addWidget(Frame6);
    buttons->addStretch();
    frameLayout->addLayout(buttons);

    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    layout->addWidget(DBGrid7, 1);
    layout->addWidget(Frame5);
    layout->addWidget(DBGrid1, 1);

    DBGrid7->setQuery(db_.handle(),
                      "SELECT rowid, num_par, lib_par, fam_anc FROM strparam "
                      "WHERE cod_par = 'A' ORDER BY rowid");
    // At the start only the family grid and the prompt show; the rest appears step by step.
    DBGrid1->hide();
    Frame6->hide();
    frmmaj->hide();
    Label17->setText(kChoisirFamille);
    resize(620, 460);

    connect(DBGrid7, &ui::BoundGrid::rowActivated, this,
            [this](int row) { ui::guarded(ctx_.messages, [&] { DBGrid7_DblClick(row); }); });
    connect(buttonOf(frmmaj, "cmdval_fam"), &QPushButton::clicked, this,
            [this] { ui::guarded(ctx_.messages, [&] { cmdval_fam_Click(); }); });
    connect(buttonOf(Frame6, "cmdval_art"), &QPushButton::clicked, this, [this] {
        // cmdval_art_Click hides Frame6 first, so a failed run shows it again for another try.
        if (!ui::guarded(ctx_.messages, [&] { cmdval_art_Click(); })) Frame6->show();
    });
    connect(buttonOf(frmmaj, "cmdann_fam"), &QPushButton::clicked, this, [this] { closeWindow(); });
    connect(buttonOf(Frame6, "cmdann_art"), &QPushButton::clicked, this, [this] { closeWindow(); });
}

void T_utilit::DBGrid7_DblClick(int row) {
    const QString code = DBGrid7->queryModel()->record(row).text("num_par");
    // The first activation fills the old code. Every later one replaces the new code: after 12
    // then 15, a third pick of 17 makes the pair 12 and 17. txtfam1 changes afterwards only by
    // typing.
    if (txtfam1->text().isEmpty()) {
        txtfam1->setText(code);
        Label17->setText(kChoisirRemplacement);
    } else {
        txtfam2->setText(code);
        Label17->clear();
        frmmaj->show();
    }
}

void T_utilit::cmdval_fam_Click() {
    // Pending edits in the family grid are saved before the articles are read; if saving fails,
    // the articles stay hidden.
    if (!DBGrid7->commitPending()) return;
    // The article list is bound to the old code as a parameter.
    DBGrid1->setQuery(db_.handle(),
                      "SELECT rowid, art_ref, art_li1, art_fam FROM strarticle "
                      "WHERE art_fam = ? ORDER BY rowid",
                      {txtfam1->text()});
    DBGrid1->show();
    Frame6->show();
}

void T_utilit::cmdval_art_Click() {
    // Hidden so the run cannot be started twice.
    Frame6->hide();
    ctx_.messages.inform(QStringLiteral("debut du traitement"));
    {
        ui::BusyCursor busy;
        changeArticleFamily(db_, txtfam1->text(), txtfam2->text());
    }
    ui::restoreNormalCursor();
    ctx_.messages.inform(QStringLiteral("fin du traitement"));
    // The window closes once the closing message has been acknowledged.
    closeWindow();
}

// ---- "ANG": English labels ----

void T_utilit::buildEnglishMode() {
    setWindowTitle(QStringLiteral("Libellés en anglais des articles"));
    DBGrid2 = makeGrid(ctx_, this, "DBGrid2",
                       {{"art_ref", "Référence", 1500},
                        {"art_li1", "Désignation ", 4000},
                        {"art_ang", "Libellé en anglais", 4500}},
                       "strarticle", {"art_ang"});
    layout()->addWidget(DBGrid2);
    DBGrid2->setQuery(db_.handle(),
                      "SELECT rowid, art_ref, art_li1, art_ang FROM strarticle ORDER BY rowid");
    resize(760, 480);
}

// ---- "PRO": unit fields from their articles ----

void T_utilit::buildUnitMode() {
    setWindowTitle(QStringLiteral("Modification des produits à partir des articles"));
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName("Frame1");
    auto* f1 = new QVBoxLayout(Frame1);
    f1->addWidget(
        label(QStringLiteral(" Nous allons modifier les zones des fiches PRODUITS par "
                             "leurs valeurs connues dans les fiches référence Articles. "),
              Frame1, "Label1"));
    f1->addWidget(label(QStringLiteral("Nous modifierons seulement les produits NON VENDUS "),
                        Frame1, "Label2"));
    auto* warning = label(QStringLiteral("ATTENTION : ces produits peuvent être déjà livrés"),
                          Frame1, "Label3");
    QFont bold = warning->font();
    bold.setBold(true);
    warning->setFont(bold);
    f1->addWidget(warning);

    // One entry per answer box: where to store it, its object name and caption. Their order gives
    // both the grid rows and the tab order.
    const struct {
        QLineEdit** box;
        const char* name;
        const char* caption;
    } answers[] = {
        {&txttip, "txttip", "Code TIPS"},       {&txtfou, "txtfou", "Code Fournisseur"},
        {&txttar, "txttar", "Prix de Vente"},   {&txtpac, "txtpac", "Prix d'Achat"},
        {&txtnho, "txtnho", "N° Homologation"}, {&txtlib, "txtlib", "Libellé 2"},
        {&txtdes, "txtdes", "Désignation"},     {&txtlpp, "txtlpp", "Code LPP"},
        {&txtang, "txtang", "Libellé Anglais"},
    };
    auto* grid = new QGridLayout;
    int row = 0;
    QWidget* previous = nullptr;
    for (const auto& a : answers) {
        *a.box = box(a.name, 1, Frame1);
        (*a.box)->setMaximumWidth(30);
        grid->addWidget(label(QString::fromUtf8(a.caption), Frame1), row, 0);
        grid->addWidget(*a.box, row, 1);
        if (previous) setTabOrder(previous, *a.box);
        previous = *a.box;
        QLineEdit* answer = *a.box;
        // answer is captured per iteration, so each check sees its own box.
        focusChecks_.add(answer, [this, answer] { return answerLeft(answer); });
        ++row;
    }
    grid->setColumnStretch(2, 1);
    f1->addLayout(grid);
    Frame4 = validateCancel("Frame4", {}, Frame1, "cmdvalide", "cmdannule");
    f1->addWidget(Frame4);

    Frame2 = new QGroupBox(this);
    Frame2->setObjectName("Frame2");
    auto* f2 = new QVBoxLayout(Frame2);
    f2->addWidget(label(QStringLiteral("2ème libellé = 2ème libellé + Nom du fournisseur"), Frame2,
                        "Label4"));

    Frame3 = new QGroupBox(this);
    Frame3->setObjectName("Frame3");
    txtimmdeb = box("txtimmdeb", 8, Frame3);
    txtimmfin = box("txtimmfin", 8, Frame3);
    for (QLineEdit* b : {txtimmdeb, txtimmfin}) b->setMaximumWidth(110);
    Option1_0 = new QRadioButton(QStringLiteral("Tous"), Frame3);
    Option1_0->setObjectName("Option1_0");
    Option1_1 = new QRadioButton(QStringLiteral("Ceux = 0"), Frame3);
    Option1_1->setObjectName("Option1_1");
    // Preset to "Ceux = 0", so everyPrice is false unless "Tous" is picked.
    Option1_1->setChecked(true);
    auto* f3 = new QGridLayout(Frame3);
    f3->addWidget(label(QStringLiteral("Nous modifierons les immatriculations :"), Frame3), 0, 0, 1,
                  2);
    f3->addWidget(label(QStringLiteral("Immatriculation Début :"), Frame3), 1, 0);
    f3->addWidget(txtimmdeb, 1, 1);
    f3->addWidget(label(QStringLiteral("Immatriculation Fin :"), Frame3), 2, 0);
    f3->addWidget(txtimmfin, 2, 1);
    f3->addWidget(label(QStringLiteral("Nous modifierons les prix d'achat :   "), Frame3), 3, 0, 1,
                  2);
    f3->addWidget(Option1_0, 4, 0);
    f3->addWidget(Option1_1, 4, 1);
    f3->setRowStretch(5, 1);
    f3->setColumnStretch(2, 1);

    auto* side = new QVBoxLayout;
    side->addWidget(Frame2);
    side->addWidget(Frame3);
    side->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addWidget(Frame1, 3);
    columns->addLayout(side, 2);
    static_cast<QVBoxLayout*>(layout())->addLayout(columns);
    // Both side frames stay hidden until answerLeft shows them.
    Frame2->hide();
    Frame3->hide();

    focusChecks_.add(txtimmdeb, [this] { return txtimmdeb_LostFocus(); });
    focusChecks_.add(txtimmfin, [this] { return txtimmfin_LostFocus(); });
    // A failed run changed nothing: the buttons come back.
    connect(buttonOf(Frame4, "cmdvalide"), &QPushButton::clicked, this, [this] {
        if (!ui::guarded(ctx_.messages, [&] { cmdvalide_Click(); })) Frame4->show();
    });
    connect(buttonOf(Frame4, "cmdannule"), &QPushButton::clicked, this,
            [this] { cmdannule_Click(); });
}

void T_utilit::init_reponses() {
    Frame1->show();
    // Every box starts at "N", so an untouched box counts as no.
    for (QLineEdit* b : {txttip, txtfou, txttar, txtpac, txtnho, txtlib, txtdes, txtlpp, txtang})
        b->setText(QStringLiteral("N"));
}

bool T_utilit::answerLeft(QLineEdit* answer) {
    // Upper-cased first, so "o" counts as "O". Anything else, empty included, is cleared and the
    // check returns false.
    answer->setText(answer->text().toUpper());
    if (answer->text() != QLatin1String("O") && answer->text() != QLatin1String("N")) {
        ctx_.messages.inform(kTaperOuiNon);
        answer->clear();
        return false;
    }
    // Shown on either valid answer, O or N; the same holds for Frame3 below.
    if (answer == txtlib) Frame2->show();
    if (answer == txtpac) {
        Frame3->show();
        // The range box is preset to its widest span, and the focus moves into it.
        txtimmdeb->setText(QStringLiteral("00000000"));
        txtimmfin->setText(QStringLiteral("09999999"));
        txtimmdeb->setFocus(Qt::OtherFocusReason);
    }
    return true;
}

bool T_utilit::txtimmdeb_LostFocus() {
    // Padded to eight digits, e.g. "123" becomes "00000123".
    txtimmdeb->setText(text::format(txtimmdeb->text(), QStringLiteral("00000000")));
    txtimmfin->setFocus(Qt::OtherFocusReason);
    return true;
}

bool T_utilit::txtimmfin_LostFocus() {
    txtimmfin->setText(text::format(txtimmfin->text(), QStringLiteral("00000000")));
    // rangeKeys_ is set only when the end box is left; until then the choice carries no range.
    rangeKeys_ = std::make_pair(unitRangeKey(txtimmdeb->text()), unitRangeKey(txtimmfin->text()));
    // The keys are compared as numbers; a start above the end shows the message and sends the
    // focus back to the start.
    if (text::val(rangeKeys_->first) > text::val(rangeKeys_->second)) {
        ctx_.messages.inform(kTrancheImpossible);
        txtimmdeb->setFocus(Qt::OtherFocusReason);
    }
    return true;
}

void T_utilit::cmdvalide_Click() {
    // Only "O" counts as yes; the answer checks leave only "O" or "N" in a box that was left.
    const auto yes = [](QLineEdit* b) { return b->text() == QLatin1String("O"); };
    UnitFieldChoice c;
    c.tips = yes(txttip);
    c.supplier = yes(txtfou);
    c.salePrice = yes(txttar);
    c.purchasePrice = yes(txtpac);
    c.homologation = yes(txtnho);
    c.secondLabel = yes(txtlib);
    c.label = yes(txtdes);
    c.lpp = yes(txtlpp);
    c.english = yes(txtang);
    c.everyPrice = Option1_0->isChecked();
    c.range = rangeKeys_;

    ctx_.messages.inform(kDebutTraitement);
    // Hidden during the run; the click handler shows it again when the run throws.
    Frame4->hide();
    {
        ui::BusyCursor busy;
        updateUnitsFromArticles(db_, c, ctx_.state.cod_inst);
    }
    ui::restoreNormalCursor();
    // Success ends the same way as Annuler, with the end message and the window closing.
    cmdannule_Click();
}

// "Fin du traitement" is shown even when Annuler ends the window with nothing run.
void T_utilit::cmdannule_Click() {
    ctx_.messages.inform(kFinTraitement);
    closeWindow();
}

}  // namespace borvex::maintenance
