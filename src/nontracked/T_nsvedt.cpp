/*
 * Builds the stock movement report window for non-tracked articles. A selection frame gives the
 * movement kind, a date range, and all articles or one reference; below it come the movement list
 * and a frame to choose one of four reports. Valider checks the selection with
 * movements::checkSelection, keeps the resulting query in query_, and fills the grid. Header
 * clicks change only query_.orderBy and rerun it; Ok prints the chosen layout from query_ and then
 * closes the window. showList swaps the selection frame for the list and its buttons, so only one
 * side shows at a time. The database opens in the constructor, and loaded_ records whether that
 * worked.
 */
#include "nontracked/T_nsvedt.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include "nontracked/nontracked_form.h"
#include "platform/print/print_service.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/date_box.h"
#include "platform/ui/error_report.h"
#include "platform/ui/window_setup.h"

namespace borvex::stock {

using namespace form;

T_nsvedt::T_nsvedt(shell::AppContext& ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx), focusChecks_(ctx.messages) {
    setObjectName(QStringLiteral("T_nsvedt"));
    auto* page = new QVBoxLayout(this);

    Frame1 = group(this, "Frame1", QStringLiteral("Sélection"));
    auto* sel = new QGridLayout(Frame1);
    QGroupBox* kinds = group(Frame1, "Frame2", QStringLiteral("Type de mouvements"));
    auto* kindRow = new QHBoxLayout(kinds);
    const char* kindCaptions[] = {"Tous", "Inventaire", "Entrées", "Sorties"};
    for (int i = 0; i < 4; ++i) {
        Option2[i] = option(kinds, QStringLiteral("Option2_%1").arg(i), kindCaptions[i]);
        kindRow->addWidget(Option2[i]);
    }
    // A button's index is the kind number selection() passes on, so the captions must keep this
    // order; "Tous" (0) is the default.
    Option2[0]->setChecked(true);
    Mskdeb = new ui::DateBox(Frame1);
    Mskdeb->setObjectName("Mskdeb");
    Mskfin = new ui::DateBox(Frame1);
    Mskfin->setObjectName("Mskfin");
    for (ui::DateBox* d : {Mskdeb, Mskfin}) d->setLongDisplay(true);
    QGroupBox* articles = group(Frame1, "Frame4", QStringLiteral("Articles"));
    auto* articleRow = new QHBoxLayout(articles);
    Option1[0] = option(articles, "Option1_0", QStringLiteral("Tous"));
    Option1[1] = option(articles, "Option1_1", QStringLiteral("Un"));
    Option1[0]->setChecked(true);
    Frame16 = group(articles, "Frame16");
    txtselref = box(Frame16, "txtselref", 13);
    (new QHBoxLayout(Frame16))->addWidget(txtselref);
    articleRow->addWidget(Option1[0]);
    articleRow->addWidget(Option1[1]);
    articleRow->addWidget(Frame16);
    QPushButton* cmdval = button(Frame1, "cmdval", QStringLiteral("&Valider"));
    QPushButton* cmdann = button(Frame1, "cmdann", QStringLiteral("&Annuler"));
    sel->addWidget(kinds, 0, 0, 1, 4);
    sel->addWidget(label(Frame1, QStringLiteral("Date début :")), 1, 0);
    sel->addWidget(Mskdeb, 1, 1);
    sel->addWidget(label(Frame1, QStringLiteral("Date fin :")), 1, 2);
    sel->addWidget(Mskfin, 1, 3);
    sel->addWidget(articles, 2, 0, 1, 4);
    sel->addWidget(cmdval, 3, 2);
    sel->addWidget(cmdann, 3, 3);

    // The grid's first query field is the hidden rowid, which is why DBGrid1_HeadClick shifts the
    // section by one.
    DBGrid1 = grid(ctx_.messages, this, "DBGrid1",
                   {{"ref_stk", "Référence"},
                    {"eta_stk", "E/S", 400},
                    {"qte_stk", "Quantité", 900, "General Number"},
                    {"pri_stk", "Prix", 900, "#####0.000"},
                    {"tri_stk", "", 200},
                    {"dat_stk", "Date", 1100},
                    {"com_stk", "Commentaires", 2500},
                    {"memo_stk", "COMMENTAIRES", 2500}});
    Label1 = label(this, movements::msg::kPrintWarning, "Label1");
    Frame3 = group(this, "Frame3");
    auto* actions = new QHBoxLayout(Frame3);
    QPushButton* cmdautre = button(Frame3, "cmdautre", QStringLiteral("&Autre sélection"));
    QPushButton* cmdedt = button(Frame3, "cmdedt", QStringLiteral("&Editer"));
    QPushButton* Cmdquitte = button(Frame3, "Cmdquitte", QStringLiteral("&Quitter"));
    for (QPushButton* b : {cmdautre, cmdedt, Cmdquitte}) actions->addWidget(b);
    Frame5 = group(this, "Frame5", QStringLiteral("Choix de l'édition :"));
    auto* choice = new QVBoxLayout(Frame5);
    const char* reports[] = {"Cumul quantité par référence", "Cumul quantité global",
                             "Cumul valorisé par référence", "Cumul valorisé global"};
    for (int i = 0; i < 4; ++i) {
        Option3[i] = option(Frame5, QStringLiteral("Option3_%1").arg(i), reports[i]);
        choice->addWidget(Option3[i]);
    }
    // The last report is the default here, and Cmdok_Click falls back to the same index 3.
    Option3[3]->setChecked(true);
    QPushButton* Cmdok = button(Frame5, "Cmdok", QStringLiteral("&Ok"));
    choice->addWidget(Cmdok);
    for (QWidget* w : {static_cast<QWidget*>(Frame1), static_cast<QWidget*>(DBGrid1),
                       static_cast<QWidget*>(Label1), static_cast<QWidget*>(Frame3),
                       static_cast<QWidget*>(Frame5)})
        page->addWidget(w);

    // Choosing "Tous" empties the typed reference, so a hidden reference never reaches
    // selection().
    connect(Option1[0], &QRadioButton::toggled, this, [this](bool on) {
        if (!on) return;
        txtselref->clear();
        Frame16->hide();
    });
    connect(Option1[1], &QRadioButton::toggled, this, [this](bool on) { Frame16->setVisible(on); });
    // The reference is upper-cased on leaving the field and is never held back.
    focusChecks_.add(txtselref, [this] {
        txtselref->setText(txtselref->text().toUpper());
        return true;
    });
    onClick(cmdval, ctx_.messages, [this] { cmdval_Click(); });
    onClick(cmdann, ctx_.messages, [this] { closeWindow(); });
    onClick(cmdautre, ctx_.messages, [this] { cmdautre_Click(); });
    // Editer only shows the report choice; printing waits for Ok.
    onClick(cmdedt, ctx_.messages, [this] { Frame5->show(); });
    onClick(Cmdquitte, ctx_.messages, [this] { closeWindow(); });
    onClick(Cmdok, ctx_.messages, [this] { Cmdok_Click(); });
    // The grid does not sort itself. A header click reruns the query with a new ORDER BY, so
    // query_ always holds the order the list shows.
    DBGrid1->setSortOnHeaderClick(false);
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        ui::guarded(ctx_.messages, [&] { DBGrid1_HeadClick(section); });
    });

    ui::init_fenetre(*this, QString());
    // A failed open is reported and leaves loaded_ false; loadFailed() then says so, and Valider
    // does nothing.
    loaded_ = ui::guarded(ctx_.messages, [&] {
        db_ = db::Database::open(ctx_.state.rep_don, QStringLiteral("borvex.mdb"));
    });
    // The window starts on the selection: the reference box, the list side and the report choice
    // are hidden.
    Frame16->hide();
    showList(false);
    Frame5->hide();
    ui::restoreNormalCursor();
}

T_nsvedt::~T_nsvedt() {
    delete DBGrid1;  // its model reads the connection, which closes after it
}

// Only the instance the registry holds under this name is unloaded through it; any other instance
// simply closes.
void T_nsvedt::closeWindow() {
    if (ctx_.windows.find(objectName()) == this)
        ctx_.windows.unload(objectName());
    else
        close();
}

void T_nsvedt::showList(bool on) {
    Frame1->setVisible(!on);
    for (QWidget* w : {static_cast<QWidget*>(DBGrid1), static_cast<QWidget*>(Label1),
                       static_cast<QWidget*>(Frame3)})
        w->setVisible(on);
}

movements::ReportSelection T_nsvedt::selection() const {
    movements::ReportSelection s;
    // Radio buttons in one group box are exclusive, so at most one index is taken as the kind.
    for (int i = 0; i < 4; ++i)
        if (Option2[i]->isChecked()) s.kind = i;
    s.start = Mskdeb->value();
    s.end = Mskfin->value();
    s.oneReference = Option1[1]->isChecked();
    s.reference = txtselref->text();
    return s;
}

void T_nsvedt::cmdval_Click() {
    if (!loaded_) return;
    const movements::ReportSelection s = selection();
    // A refusal names the widget to focus by object name, which is why the constructor names each
    // field.
    if (const std::optional<Refusal> r = movements::checkSelection(s)) {
        ctx_.messages.inform(r->message, ui::Icon::None, QLatin1String(""));
        if (QWidget* w = findChild<QWidget*>(r->focus)) w->setFocus(Qt::OtherFocusReason);
        return;
    }
    query_ = movements::selectionQuery(s);
    const ListQuery q = movements::listQuery(query_);
    // Only a query that runs switches to the list; otherwise the selection frame stays on screen.
    if (!DBGrid1->setQuery(db_.handle(), q.sql, q.params)) return;
    showList(true);
}

void T_nsvedt::DBGrid1_HeadClick(int section) {
    // The list's first field is the hidden rowid.
    const std::optional<QString> field = movements::sortField(section - 1);
    // A section for which sortField gives nothing is refused with a message, and the current order
    // is kept.
    if (!field) {
        ctx_.messages.inform(movements::msg::kCannotSort, ui::Icon::None, QLatin1String(""));
        return;
    }
    // Only the order changes; the selection stored by cmdval_Click is reused, so the list shows
    // the same rows.
    query_.orderBy = *field;
    const ListQuery q = movements::listQuery(query_);
    DBGrid1->setQuery(db_.handle(), q.sql, q.params);
}

void T_nsvedt::cmdautre_Click() {
    showList(false);
}

void T_nsvedt::Cmdok_Click() {
    Frame5->hide();
    // Index 3 is used if no option is checked. The index is cast to movements::ReportLayout, so
    // the option order follows that enum.
    int layout = 3;
    for (int i = 0; i < 4; ++i)
        if (Option3[i]->isChecked()) layout = i;
    // The window closes after the print, after a cancelled dialog and after a failure alike.
    ui::guarded(ctx_.messages, [&] {
        // The printer choice runs before the busy cursor is set, so the dialog shows with the
        // normal cursor.
        ctx_.print.choix_imprimante(this);
        ui::BusyCursor busy;
        std::unique_ptr<print::Printer> printer =
            ctx_.print.createPrinter(QStringLiteral("Mouvements de stock"));
        movements::printReport(*printer, db_, query_, static_cast<movements::ReportLayout>(layout));
    });
    // The normal cursor is put back whatever the print did, before the window goes.
    ui::restoreNormalCursor();
    closeWindow();
}

}  // namespace borvex::stock
