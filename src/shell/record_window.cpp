/*
 * Builds a record window out of a fixed layout: list grids on top, a hidden frame of fields, then
 * a row holding the three bands and Cmdvisu. A subclass passes its set-up to load(), where it
 * calls openStore, addGrid and the field makers. It then gets a browse cursor over the store and
 * the list grid filled. Each button handler goes through act(). Add or Modifier puts the window in
 * an edit mode, Valider or Annuler returns it to browse through endEdit, and the list view ends in
 * printList or quitPrint, both of which close the window. setMode mirrors the mode into the shared
 * EditFlags, and setFlags_ records whether this window left them busy, so that only then does it
 * clear them.
 */
#include "shell/record_window.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "data/row_fit.h"
#include "platform/print/print_service.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/error_report.h"
#include "shell/window_look.h"

namespace borvex::shell {

namespace {

// Every band button has autoDefault turned off, so focusing a button never makes it the window's
// default button.
QPushButton* makeButton(QWidget* parent, QLayout* layout, const QString& name,
                        const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    layout->addWidget(b);
    return b;
}

// A titled group box with a horizontal layout; the band's buttons are added through that layout.
QGroupBox* makeBand(QWidget* parent, const QString& name, const QString& caption) {
    auto* band = new QGroupBox(caption, parent);
    band->setObjectName(name);
    band->setLayout(new QHBoxLayout);
    return band;
}

// Thrown inside an act() body when there is no row to modify or delete; guarded() reports it.
db::DbError noCurrentRecord() {
    return db::DbError(db::err::kNoCurrentRecord, "Aucun enregistrement en cours.");
}

}  // namespace

// For example, cod_inst "KG" gives true, so printList skips choix_imprimante and prints on the
// current printer.
bool listPrintWithoutDialog(const AppState& state) {
    return oneOf(state.cod_inst, {"KG", "KD"});
}

// Frame1, Frmmaj and Frame5 are hidden at the end, so the window opens showing only the Frmopt
// band, which matches Mode::Browse.
RecordWindow::RecordWindow(AppContext& ctx, EditFlags& flags, const QString& name,
                           QWidget* parent)
    : QWidget(parent), ctx_(ctx), flags_(flags), focusChecks_(ctx.messages, this) {
    setObjectName(name);
    auto* main = new QVBoxLayout(this);
    gridsLayout_ = new QVBoxLayout;
    main->addLayout(gridsLayout_, 1);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName("Frame1");
    fieldsLayout_ = new QGridLayout(Frame1);
    main->addWidget(Frame1);

    bandLayout_ = new QHBoxLayout;
    main->addLayout(bandLayout_);
    Frmopt = makeBand(this, "Frmopt", "Options");
    cmdFirst = makeButton(Frmopt, Frmopt->layout(), "cmdFirst", "|<&Début");
    CmdPrecede = makeButton(Frmopt, Frmopt->layout(), "CmdPrecede", "&Précédent");
    CmdSuivant = makeButton(Frmopt, Frmopt->layout(), "CmdSuivant", "&Suivant");
    cmdLast = makeButton(Frmopt, Frmopt->layout(), "cmdLast", "&Fin>|");
    CmdModifier = makeButton(Frmopt, Frmopt->layout(), "CmdModifier", "&Modifier");
    CmdAjout = makeButton(Frmopt, Frmopt->layout(), "CmdAjout", "&Ajouter");
    CmdSupprime = makeButton(Frmopt, Frmopt->layout(), "CmdSupprime", "&Supprimer");
    CmdQuitte = makeButton(Frmopt, Frmopt->layout(), "CmdQuitte", "Quitter");
    Frmmaj = makeBand(this, "Frmmaj", "Mise à jour");
    cmdannule = makeButton(Frmmaj, Frmmaj->layout(), "cmdannule", "&Annuler");
    cmdvalide = makeButton(Frmmaj, Frmmaj->layout(), "cmdvalide", "&Valider");
    Frame5 = makeBand(this, "Frame5", QString());
    Cmdquit = makeButton(Frame5, Frame5->layout(), "Cmdquit", "&Quitter");
    Cmdimp = makeButton(Frame5, Frame5->layout(), "Cmdimp", "&Editer");
    bandLayout_->addWidget(Frmopt);
    bandLayout_->addWidget(Frmmaj);
    bandLayout_->addWidget(Frame5);
    // Cmdvisu belongs to the window, not to a band, so it stays in the row whichever band shows;
    // updateVisu alone decides whether it is visible.
    Cmdvisu = makeButton(this, bandLayout_, "Cmdvisu", "Visu    Edition");
    Cmdvisu->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);  // beside the bands
    bandLayout_->addStretch();
    // Takes the height of the list grids while every one of them is hidden (a creation that
    // hides the list), so that the fields and the bands keep their own height.
    main->addStretch();

    connect(cmdFirst, &QPushButton::clicked, this, &RecordWindow::first);
    connect(CmdPrecede, &QPushButton::clicked, this, &RecordWindow::previous);
    connect(CmdSuivant, &QPushButton::clicked, this, &RecordWindow::next);
    connect(cmdLast, &QPushButton::clicked, this, &RecordWindow::last);
    connect(CmdModifier, &QPushButton::clicked, this, &RecordWindow::modify);
    connect(CmdAjout, &QPushButton::clicked, this, &RecordWindow::add);
    connect(CmdSupprime, &QPushButton::clicked, this, &RecordWindow::remove);
    connect(CmdQuitte, &QPushButton::clicked, this, &RecordWindow::quitBrowse);
    connect(cmdvalide, &QPushButton::clicked, this, &RecordWindow::validate);
    connect(cmdannule, &QPushButton::clicked, this, &RecordWindow::cancel);
    connect(Cmdimp, &QPushButton::clicked, this, &RecordWindow::printList);
    connect(Cmdquit, &QPushButton::clicked, this, &RecordWindow::quitPrint);
    connect(Cmdvisu, &QPushButton::clicked, this, &RecordWindow::listView);

    Frame1->hide();
    Frmmaj->hide();
    Frame5->hide();
}

// Flags are cleared only when this window's own last setMode left them busy, so another window's
// edit in the same family is left as it is.
RecordWindow::~RecordWindow() {
    if (setFlags_) flags_.clear();
    // The grids' models hold the database connection: they go before the database does.
    for (ui::BoundGrid* grid : findChildren<ui::BoundGrid*>()) delete grid;
}

// Meant to be called from the set-up passed to load(). The store works on db_, which this window
// holds, so the store has to be created after db_ is opened.
void RecordWindow::openStore(ui::RecordSpec definition) {
    db_ = db::Database::open(ctx_.state.rep_don, QStringLiteral("borvex.mdb"));
    store_ = std::make_unique<ui::RecordStore>(db_, std::move(definition));
}

// configureGrid returns the grid's field names and gridFields_ keeps them, because listSql and
// keySql later build their queries from that list. Grids start hidden; showList shows the list
// grid.
ui::BoundGrid* RecordWindow::addGrid(const QString& name, const QList<ui::GridColumn>& columns,
                                     const ui::GridEditing& editing, const QString& title) {
    auto* grid = new ui::BoundGrid(ctx_.messages, this);
    grid->setObjectName(name);
    gridFields_[grid] = ui::configureGrid(grid, columns, editing, ctx_.messages);
    gridsLayout_->addWidget(grid);
    grid->setTitle(title);
    grid->hide();
    return grid;
}

QStringList RecordWindow::gridColumns(ui::BoundGrid* grid) const {
    return gridFields_.value(grid);
}

QLineEdit* RecordWindow::addLineEdit(const QString& name, int maxLength) {
    return namedBox(name, maxLength, Frame1);
}

QPushButton* RecordWindow::addButton(const QString& name, const QString& caption) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

// guarded() returns true only when the set-up and the opening steps all ran. On any failure
// loaded_ stays false and every later act() does nothing. The normal cursor is restored whatever
// the outcome.
void RecordWindow::load(const std::function<void()>& setUp) {
    loaded_ = ui::guarded(ctx_.messages, [&] {
        setUp();
        showList();
        if (!cursor_->empty()) goLast();
        mode_ = Mode::Browse;
        updateVisu();
    });
    ui::restoreNormalCursor();
}

bool RecordWindow::commitGrids() {
    return ui::commitGrids(this);
}

// A window that failed to load, or a grid edit the user refused, stops the handler before its body
// runs.
bool RecordWindow::act(const std::function<void()>& body) {
    if (!loaded_ || !commitGrids()) return false;
    return ui::guarded(ctx_.messages, body);
}

// The key comes from gridKey, which a subclass may override per grid. A grid that has never been
// given a query has no model, so the double click is ignored.
void RecordWindow::connectDoubleClick(ui::BoundGrid* grid) {
    connect(grid, &ui::BoundGrid::rowActivated, this, [this, grid](int row) {
        act([&] {
            if (!grid->queryModel()) return;
            const QStringList key = gridKey(grid, grid->queryModel()->record(row));
            beforeModifyFromGrid(grid);
            modifyKey(key);
        });
    });
}

// Navigation follows the list grid's current header sort; with no list grid the store's own order
// is used.
void RecordWindow::refreshCursor() {
    const QString sort =
        listGrid_ && listGrid_->queryModel() ? listGrid_->queryModel()->sortField() : QString();
    openCursor(store_->cursorQuery(sort));
}

void RecordWindow::openCursor(const db::CursorQuery& query) {
    cursor_.reset();  // before a new one reads the same database
    cursor_ = std::make_unique<db::Cursor>(db_, query);
    // For example, with three rows the cursor starts before the first, so a first Suivant shows
    // row one.
    if (!cursor_->empty()) cursor_->movePrevious();  // before the first row
    // Nothing to go to or to change in an empty list; the first record saved brings them back.
    for (QPushButton* b : {cmdFirst, CmdPrecede, CmdSuivant, cmdLast, CmdModifier, CmdSupprime})
        b->setEnabled(!cursor_->empty());
}

// The list grid and the cursor are both reloaded, so each shows rows saved or deleted since the
// last load.
void RecordWindow::showList() {
    if (listGrid_) {
        listGrid_->setQuery(db_.handle(), store_->listSql({}, gridColumns(listGrid_)),
                            store_->listParams());
        listGrid_->show();
    }
    refreshCursor();
}

// A null grid is ignored.
void RecordWindow::showOnlyKey(ui::BoundGrid* grid, const QStringList& key) {
    if (grid)
        grid->setQuery(db_.handle(), store_->keySql(gridColumns(grid)), store_->keyParams(key));
}

// A row of a shared file may hold texts of any length: shown cut to their columns' widths, as
// the boxes would have taken them.
void RecordWindow::showFitted(const db::Record& row) {
    showRow(data::fittedToLayout(row, store_->definition().table));
}

// The fields are emptied first, so a cursor standing before the first row or past the last leaves
// them blank.
void RecordWindow::showCurrent() {
    clearFields();
    if (!cursor_->bof() && !cursor_->eof()) showFitted(cursor_->current());
}

void RecordWindow::first() {
    act([&] {
        if (cursor_->bof()) return;
        cursor_->moveFirst();
        showCurrent();
    });
}

void RecordWindow::previous() {
    act([&] {
        if (cursor_->bof()) return;
        cursor_->movePrevious();  // before the first row: the fields are emptied, no report
        showCurrent();
    });
}

void RecordWindow::next() {
    act([&] {
        if (cursor_->eof()) return;
        cursor_->moveNext();
        showCurrent();
    });
}

void RecordWindow::last() {
    act([&] { goLast(); });
}

void RecordWindow::goLast() {
    if (cursor_->eof()) return;
    cursor_->moveLast();
    showCurrent();
}

// Create sets ajout and clears modif; Modify does the reverse; Browse and ListView clear both.
// setFlags_ takes flags_.busy() right after.
void RecordWindow::setMode(Mode mode) {
    mode_ = mode;
    flags_.modif = mode == Mode::Modify;
    flags_.ajout = mode == Mode::Create;
    setFlags_ = flags_.busy();
}

// originalKey_ is emptied so that validate() saves a new row under the key typed in the fields.
void RecordWindow::add() {
    act([&] {
        clearFields();
        originalKey_.clear();
        setMode(Mode::Create);
        Frame1->show();
        enterEdit(true);
        Frmopt->hide();
        updateVisu();
        Frame5->hide();
        Frmmaj->show();
        ui::restoreNormalCursor();
        if (QWidget* w = firstEditBox(true)) w->setFocus();
    });
}

void RecordWindow::modify() {
    act([&] { modifyKey(store_->keyOf(cursor_->current())); });
}

// The row is read again by its key, not taken from the cursor. originalKey_ comes from that row,
// so the save still finds the record when the user changes the key in the fields.
void RecordWindow::modifyKey(const QStringList& key) {
    const std::optional<db::Record> row = store_->find(key);
    if (!row) throw noCurrentRecord();
    if (listGrid_ && listGrid_->isVisible()) showOnlyKey(listGrid_, key);
    clearFields();
    showFitted(*row);
    originalKey_ = store_->keyOf(*row);
    setMode(Mode::Modify);
    Frame1->show();
    enterEdit(false);
    Frmopt->hide();
    updateVisu();
    Frame5->hide();
    Frmmaj->show();
    if (QWidget* w = firstEditBox(false)) w->setFocus();
}

// Both modes start on the first key box.
QWidget* RecordWindow::firstEditBox(bool creating) const {
    return keyBox(0);
}

// The first empty part of the key is refused, with the focus on its box. For a key {"", "A"} the
// refusal points at keyBox(0).
bool RecordWindow::checkFields() {
    const QStringList key = typedKey();
    for (int i = 0; i < key.size(); ++i) {
        if (key[i].isEmpty()) {
            refuse(ui::msg::kCodeObligatoire, keyBox(i));
            return false;
        }
    }
    return true;
}

void RecordWindow::refuse(const QString& text, QWidget* focus) {
    ui::restoreNormalCursor();
    ctx_.messages.inform(text);
    if (focus) focus->setFocus();
}

// An edit-mode check comes first, so Valider does nothing while browsing or in the list view. A
// modification saves under originalKey_, while a creation passes an empty key.
void RecordWindow::validate() {
    act([&] {
        ui::BusyCursor busy;
        if (mode_ != Mode::Create && mode_ != Mode::Modify) return;
        if (!checkFields()) return;
        const bool creating = mode_ == Mode::Create;
        const ui::SaveOutcome outcome =
            store_->save(creating ? QStringList() : originalKey_, rowToWrite());
        if (outcome == ui::SaveOutcome::AlreadyExists ||
            outcome == ui::SaveOutcome::DoesNotExist) {
            // The entry stays open as typed, to be corrected or cancelled.
            refuse(outcome == ui::SaveOutcome::AlreadyExists ? existsMessage() : missingMessage(),
                   keyBox(0));
            return;
        }
        // The save succeeded: afterSave runs while mode_ still tells a creation from a
        // modification, and only then does endEdit return to browse.
        ui::restoreNormalCursor();
        afterSave(creating);
        endEdit();
    });
}

// The question is asked only of a loaded window in Create or Modify; a "no" keeps the window open
// and closeWindow() then stops.
void RecordWindow::closeEvent(QCloseEvent* event) {
    const bool editing = mode_ == Mode::Create || mode_ == Mode::Modify;
    if (loaded_ && editing && !ctx_.messages.ask(ui::msg::kAbandonSaisie, ui::Icon::Question)) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void RecordWindow::cancel() {
    act([&] { endEdit(); });
}

// The list is reloaded and the cursor put on its last row. setFlags_ is then forced false, so a
// later close leaves the flags alone.
void RecordWindow::endEdit() {
    showList();
    if (!cursor_->empty()) cursor_->moveLast();
    setMode(Mode::Browse);
    setFlags_ = false;
    ui::restoreNormalCursor();
    // Bands are hidden before others show: both shown at once would widen the window.
    Frmmaj->hide();
    Frame5->hide();
    Frmopt->show();
    updateVisu();
    Frame1->hide();  // before the hook, which may show it again
    enterBrowse();
}

QStringList RecordWindow::gridKey(ui::BoundGrid*, const db::Record& row) const {
    return store_->keyOf(row);
}

// Answering no to the question also ends the edit. When there is no key, the edit is ended before
// the throw, so the error is reported over the browse band.
void RecordWindow::remove() {
    act([&] {
        if (!ctx_.messages.ask(ui::msg::kSupprimer, ui::Icon::Question)) {
            endEdit();
            return;
        }
        const std::optional<QStringList> key = keyToRemove();
        if (!key) {
            endEdit();
            throw noCurrentRecord();
        }
        store_->removeFirst(*key);
        endEdit();
    });
}

std::optional<QStringList> RecordWindow::keyToRemove() const {
    if (!listGrid_ || listGrid_->currentRecordRow() < 0) return std::nullopt;
    return gridKey(listGrid_, listGrid_->currentRecord());
}

// A "yes" sorts on the first key field; a "no" returns "", which keeps the list's current order.
QString RecordWindow::listViewOrder() {
    const bool byCode = ctx_.messages.ask(ui::msg::kEditionTriee, ui::Icon::Question);
    return byCode ? store_->definition().keyFields.value(0) : QString();
}

// After this, Cmdvisu and the browse band are hidden and Frame5's Editer and Quitter are the only
// way forward.
void RecordWindow::listView() {
    act([&] {
        const QString order = listViewOrder();
        if (listGrid_) {
            listGrid_->setQuery(db_.handle(), store_->listSql({}, gridColumns(listGrid_)),
                                store_->listParams());
            if (!order.isEmpty()) listGrid_->sortByField(order);
            listGrid_->show();
        }
        refreshCursor();
        setMode(Mode::ListView);
        setFlags_ = false;
        Frame1->hide();
        Frmopt->hide();
        updateVisu();
        Frmmaj->hide();
        Frame5->show();
    });
}

// An empty result means printList creates no printer at all.
QVector<db::Record> RecordWindow::rowsToPrint() {
    // Whole rows, in the order the list shows them.
    if (!listGrid_ || !listGrid_->queryModel()) return {};
    return store_->list(listGrid_->queryModel()->sortField());
}

ui::ListPrintLayout RecordWindow::listPrintLayout() const {
    ui::ListPrintLayout layout;
    layout.title = printTitle();
    return layout;
}

bool RecordWindow::listPrintWithoutDialog() const {
    return shell::listPrintWithoutDialog(ctx_.state);
}

// This does not go through act() because the window closes after the print whatever its outcome, a
// reported failure included. The orientation is set back to Portrait after the guarded body as
// well.
void RecordWindow::printList() {
    if (!loaded_ || !commitGrids()) return;
    ui::guarded(ctx_.messages, [&] {
        if (!listPrintWithoutDialog()) ctx_.print.choix_imprimante(this);
        ctx_.print.setOrientation(print::Orientation::Portrait);
        const QVector<db::Record> rows = rowsToPrint();
        if (!rows.isEmpty()) {
            std::unique_ptr<print::Printer> printer = ctx_.print.createPrinter(printTitle());
            printer->setOrientation(print::Orientation::Portrait);
            ui::printRecordList(*printer, listPrintLayout(), rows);
            printer->endDoc();
        }
    });
    ctx_.print.setOrientation(print::Orientation::Portrait);
    closeWindow();
}

void RecordWindow::quitBrowse() {
    closeWindow();
}
void RecordWindow::quitPrint() {
    closeWindow();
}

// close() returns false when closeEvent ignored the close, and in that case the flags and the
// window are kept.
void RecordWindow::closeWindow() {
    // The close writes the grids' pending edits first, and stops on a refusal.
    if (!close()) return;
    if (setFlags_) flags_.clear();
    setFlags_ = false;
    deleteLater();
}

}  // namespace borvex::shell
