/*
 * Builds the parts the client and supplier record windows share on the RecordWindow skeleton, and
 * drives their list view, code pickers and return to browsing. setUpPartner has to run first. It
 * opens the record store, puts a grid layout holding Frame1 and Frame8 in place of the skeleton's
 * field frame, and creates DBGrid1 and the hidden pick area. addDocuments, placePickArea and
 * addPicker then add to that grid, and setRecordCells moves the grids over the record. The current
 * PartnerSearch is kept in search_ so a header click reruns the same search in another order.
 * returnCode_ is written by showRow and afterSave and read by enterBrowse to place the cursor.
 */
#include "partners/partner_window.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "platform/ui/picker_bar.h"
#include "platform/ui/window_setup.h"
#include "shell/window_look.h"

namespace borvex::partners {

PartnerWindow::PartnerWindow(shell::AppContext& ctx, shell::EditFlags& flags, const QString& name,
                             Partner kind, QString listing, QWidget* parent)
    : shell::RecordWindow(ctx, flags, name, parent), kind_(kind), listing_(std::move(listing)) {}

void PartnerWindow::setUpPartner(const QString& caption, const QList<ui::GridColumn>& listColumns,
                                 bool listEditable) {
    inst_ = ctx_.state.cod_inst;
    ui::init_fenetre(*this, caption);
    // The store has to exist before DBGrid1 is made, because the in-place editing below hands
    // store_.get() to the list grid.
    openStore(partnerSpec(kind_));

    // The skeleton's bands under this window's names; its list band is never used here (and
    // Frame5 is the phones' frame).
    Frmmaj->setObjectName("frmmaj");
    CmdQuitte->setObjectName("Cmdquitte");
    Frame5->setObjectName("FrameListe");

    // The record frames take the place of the skeleton's field frame.
    auto* main = qobject_cast<QVBoxLayout*>(layout());
    // The record widget takes Frame1's old index in the main layout, so the bands keep their
    // order, and its stretch of 1 gives it the free height.
    const int at = main->indexOf(Frame1);
    main->removeWidget(Frame1);
    auto* record = new QWidget(this);
    record->setObjectName("record");
    recordLayout_ = new QGridLayout(record);
    recordLayout_->setContentsMargins(0, 0, 0, 0);
    main->insertWidget(at, record, 1);
    recordLayout_->addWidget(Frame1, 0, 0);
    Frame1->show();  // the record stays on screen while browsing
    Frame1->setTitle(kind_ == Partner::Client ? "Fiche client" : "Fiche fournisseur");
    Txtcod = addBox("Txtcod", kCodeWidth);
    Txtnom = addBox("Txtnom", 30);
    addField(fieldsLayout(), 0, 0, "Code", Txtcod);
    addField(fieldsLayout(), 1, 0, "Nom ", Txtnom);
    fieldsLayout()->setRowStretch(4, 1);  // the rows kept together at the top

    Frame8 = new QGroupBox(this);
    Frame8->setObjectName("Frame8");
    auto* buttons = new QVBoxLayout(Frame8);
    buttons->setSpacing(2);  // up to seven buttons: the record stays within a laptop screen
    Cmdcpt = addButton("Cmdcpt", "Compte ");
    // Cmdvisu leaves the skeleton's band to join the search buttons in Frame8; the fixed vertical
    // policy keeps it at its own height in that column.
    bandLayout_->removeWidget(Cmdvisu);
    Cmdvisu->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    cmdreccod = addButton("cmdreccod", "Recherche code");
    Cmdrecnom = addButton("Cmdrecnom", "Recherche nom");
    for (QPushButton* b : {Cmdcpt, Cmdvisu, cmdreccod, Cmdrecnom}) buttons->addWidget(b);
    recordLayout_->addWidget(Frame8, 0, 1);

    listColumns_ = listColumns;
    // An editable list writes its cells through store_, where partnerSpec's key check refuses
    // empty or duplicate codes; a read-only list gets a default GridEditing.
    const ui::GridEditing inPlace{true, false, store_.get(), {}};
    DBGrid1 = addGrid("DBGrid1", listColumns, listEditable ? inPlace : ui::GridEditing{});
    // Listed in overRecord_ so that setRecordCells later moves it over all the record's cells.
    overRecord_ << DBGrid1;
    connect(DBGrid1, &ui::BoundGrid::rowActivated, this, &PartnerWindow::pickFromList);
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &PartnerWindow::sortList);

    // A child of the record widget, placed by placePickArea; it stays hidden until updatePickArea
    // finds one of its own grids shown.
    pickArea_ = new QWidget(record);
    pickArea_->setObjectName("pickArea");
    pickArea_->setAutoFillBackground(true);
    pickLayout_ = new QVBoxLayout(pickArea_);
    pickLayout_->setContentsMargins(0, 0, 0, 0);
    pickArea_->hide();

    // Code and name go last in the keyboard order so far: the boxes the window adds next follow
    // the name, and a Tab from it never lands on the search buttons ("Recherche nom" empties
    // the record being typed, a space presses it). Qt orders only widgets that take the focus.
    QWidget* last = previousInFocusChain();
    while (last != this && last->focusPolicy() == Qt::NoFocus) last = last->previousInFocusChain();
    setTabOrder(last, Txtcod);
    setTabOrder(Txtcod, Txtnom);

    connect(Cmdcpt, &QPushButton::clicked, this, [] {});  // no action
    connect(cmdreccod, &QPushButton::clicked, this, &PartnerWindow::searchByCode);
    connect(Cmdrecnom, &QPushButton::clicked, this, &PartnerWindow::startNameSearch);
    // Both checks return true, so leaving the code or name box is never blocked; they act only in
    // a creation or in name-search mode.
    focusChecks_.add(Txtcod, [this] { return leaveCode(); });
    focusChecks_.add(Txtnom, [this] { return leaveName(); });
}

void PartnerWindow::addDocuments(const QString& caption, int rows) {
    documents_ = new DocumentsFrames(ctx_, this, caption);
    // The documents frame and its picker share one cell in a new column after those in use: with
    // only Frame1 and Frame8 placed, columnCount is 2, so both go in column 2, spanning `rows`
    // rows.
    const int column = recordLayout_->columnCount();
    recordLayout_->addWidget(documents_->frame(), 0, column, rows, 1);
    recordLayout_->addWidget(documents_->picker(), 0, column, rows, 1);
}

void PartnerWindow::setRecordCells(int rows, int columns) {
    // A last, empty row takes the height the frames leave; the grids over the record span it.
    recordLayout_->setRowStretch(rows, 1);
    // Every record column gets the same stretch, so the columns share the width equally.
    for (int c = 0; c < columns; ++c) recordLayout_->setColumnStretch(c, 1);
    // Each grid over the record leaves gridsLayout_ and spans every row, the stretch row included.
    // With rows 3 and columns 2 it covers 4 by 2 cells from (0, 0). A picker must be added before
    // this call to be moved.
    for (ui::BoundGrid* grid : overRecord_) {
        gridsLayout_->removeWidget(grid);
        recordLayout_->addWidget(grid, 0, 0, rows + 1, columns);
    }
}

QLineEdit* PartnerWindow::addBox(const QString& name, int maxLength) {
    // For maxLength 6 the minimum width is the advance of "NNNNNN" plus 12 pixels; shorter limits
    // are measured on four Ns; it never exceeds the box's maximum width, and 0 leaves the width to
    // the layout.
    QLineEdit* box = addLineEdit(name, maxLength);
    // Room for its longest ordinary text (capitals), never squeezed below it by the layout.
    if (maxLength > 0)
        box->setMinimumWidth(qMin(box->maximumWidth(), box->fontMetrics().horizontalAdvance(QString(
                                                           qMax(maxLength, 4), QLatin1Char('N'))) +
                                                           12));
    return box;
}

void PartnerWindow::placePickArea(int row, int column, int rowSpan, int columnSpan) {
    recordLayout_->addWidget(pickArea_, row, column, rowSpan, columnSpan);
}

void PartnerWindow::setDocumentOpener(os::DocumentOpener opener) {
    if (documents_) documents_->setOpener(std::move(opener));
}

// A line edit is looked for first, then a plain-text memo; a name that matches neither gives a
// null string, and setBoxText then changes nothing.
QString PartnerWindow::boxText(const QString& name) const {
    if (auto* box = findChild<QLineEdit*>(name)) return box->text();
    if (auto* memo = findChild<QPlainTextEdit*>(name)) return memo->toPlainText();
    return {};
}

void PartnerWindow::setBoxText(const QString& name, const QString& text) {
    if (auto* box = findChild<QLineEdit*>(name))
        box->setText(text);
    else if (auto* memo = findChild<QPlainTextEdit*>(name))
        memo->setPlainText(text);
}

QLabel* PartnerWindow::label(const QString& name) const {
    return findChild<QLabel*>(name);
}

void PartnerWindow::addField(QGridLayout* grid, int row, int column, const QString& caption,
                             QWidget* box) {
    // An empty caption leaves the cell at (row, column) empty; the box always goes one column to
    // the right.
    if (!caption.isEmpty()) grid->addWidget(new QLabel(caption, grid->parentWidget()), row, column);
    grid->addWidget(box, row, column + 1);
}

ui::BoundGrid* PartnerWindow::addPicker(Picker which, bool inPickArea) {
    const PickerDef& def = picker(which);
    ui::GridEditing editing;
    if (def.editable) {
        // Each editable picker gets its own RecordStore on def.keys, owned by pickerStores_ for
        // the window's life, while the grid only holds its pointer.
        pickerStores_.push_back(std::make_unique<ui::RecordStore>(db_, def.keys));
        editing = {true, false, pickerStores_.back().get(), {}};
    }
    ui::BoundGrid* grid = nullptr;
    // In the pick area the grid is stacked in pickLayout_ and starts hidden; otherwise it joins
    // overRecord_ and covers the record once setRecordCells runs.
    if (inPickArea) {
        grid = new ui::BoundGrid(ctx_.messages, pickArea_);
        grid->setObjectName(def.grid);
        ui::configureGrid(grid, def.columns, editing, ctx_.messages);
        pickLayout_->addWidget(grid);
        grid->setTitle(def.caption);
        grid->hide();
    } else {
        grid = addGrid(def.grid, def.columns, editing, def.caption);
        overRecord_ << grid;
    }
    // Keyed by the enum's value; adding the same picker twice replaces the first grid in pickers_.
    pickers_.insert(int(which), grid);
    // The way back: nothing chosen, the focus on the picker's button.
    ui::addPickerBar(grid, [this, which] {
        act([&] {
            hidePicker(which);
            if (auto* button = findChild<QWidget*>(picker(which).button))
                if (button->isVisible()) button->setFocus(Qt::OtherFocusReason);
        });
    });
    // A double click copies the row into the record; a header click sorts, closes or does nothing,
    // as def.header says.
    connect(grid, &ui::BoundGrid::rowActivated, this, [this, which](int row) { take(which, row); });
    connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this, which](int section) { headerClicked(which, section); });
    return grid;
}

void PartnerWindow::openPicker(Picker which, std::initializer_list<ui::BoundGrid*> hide) {
    act([&] {
        const PickerDef& def = picker(which);
        ui::BoundGrid* grid = pickerGrid(which);
        // Null entries and the picker's own grid are skipped; when the query fails, the grid is
        // not shown and the area is not updated.
        for (ui::BoundGrid* other : hide)
            if (other && other != grid) other->hide();
        if (!grid->setQuery(db_.handle(), pickerSql(db_, def), pickerParams(def))) return;
        grid->show();
        updatePickArea();
    });
}

void PartnerWindow::hidePicker(Picker which) {
    if (ui::BoundGrid* grid = pickerGrid(which)) grid->hide();
    updatePickArea();
}

// Only grids whose parent is the pick area count, so grids over the record never show or hide it;
// raise() keeps the area above the frames it overlaps in the record grid.
void PartnerWindow::updatePickArea() {
    bool shown = false;
    for (ui::BoundGrid* grid : pickers_)
        shown = shown || (grid->parentWidget() == pickArea_ && !grid->isHidden());
    pickArea_->setVisible(shown);
    if (shown) pickArea_->raise();
}

void PartnerWindow::take(Picker which, int row) {
    act([&] {
        ui::BoundGrid* grid = pickerGrid(which);
        // A grid with no query or a row below zero does nothing.
        if (!grid->queryModel() || row < 0) return;
        const PickerDef& def = picker(which);
        const Pick p = pickFrom(def, grid->queryModel()->record(row));
        setBoxText(def.codeBox, p.code);
        // The label is written only when pickFrom gave one and the picker names a label box; the
        // discount picker has neither. The grid is hidden before the subclass's picked hook runs.
        if (p.label && !def.labelBox.isEmpty()) label(def.labelBox)->setText(*p.label);
        hidePicker(which);
        picked(which);
    });
}

void PartnerWindow::headerClicked(Picker which, int section) {
    act([&] {
        const PickerDef& def = picker(which);
        ui::BoundGrid* grid = pickerGrid(which);
        if (!grid->queryModel()) return;
        switch (def.header) {
            case HeaderClick::Sort:
                // The field name comes from the clicked section. A section past the fields gives
                // an empty name, and pickerSql then keeps the picker's own order.
                grid->setQuery(db_.handle(),
                               pickerSql(db_, def, grid->queryModel()->fieldNames().value(section)),
                               pickerParams(def));
                break;
            case HeaderClick::Close:
                hidePicker(which);
                break;
            case HeaderClick::None:
                break;
        }
    });
}

void PartnerWindow::setListView(bool on) {
    listView_ = on;
    // The record frames and DBGrid1 are shown opposite to each other; entering the list view also
    // hides every picker, and updatePickArea then hides the area.
    for (QWidget* w : recordFrames()) w->setVisible(!on);
    DBGrid1->setVisible(on);
    if (on) {
        for (ui::BoundGrid* grid : pickers_) grid->hide();
        updatePickArea();
    }
}

void PartnerWindow::showRecord() {
    setListView(false);
}

void PartnerWindow::searchByCode() {
    act([&] {
        // search_ is replaced before the query, so a later header sort reorders this search. When
        // the query fails, the view stays as it was.
        search_ = PartnerSearch::byCode(kind_);
        if (!DBGrid1->setQuery(db_.handle(), search_.sql(fieldsOf(listColumns_)), search_.params()))
            return;
        setListView(true);
        Frmopt->hide();  // the edit band keeps its state
    });
}

void PartnerWindow::startNameSearch() {
    act([&] {
        // The marker code in Txtcod is what nameSearchMode tests; the search itself runs only when
        // Txtnom is left.
        clearFields();
        Txtcod->setText(kNameSearchCode);
        Txtnom->setFocus();
    });
}

bool PartnerWindow::leaveName() {
    // Outside name-search mode, leaving the name does nothing. Unlike the code search, both Frmopt
    // and Frmmaj are hidden here.
    if (!nameSearchMode()) return true;
    search_ = PartnerSearch::byName(kind_, Txtnom->text());
    if (!DBGrid1->setQuery(db_.handle(), search_.sql(fieldsOf(listColumns_)), search_.params()))
        return true;
    setListView(true);
    Frmopt->hide();
    Frmmaj->hide();
    return true;
}

void PartnerWindow::sortList(int section) {
    act([&] {
        if (!DBGrid1->queryModel()) return;
        const QString field = DBGrid1->queryModel()->fieldNames().value(section);
        // The same search with the clicked field as orderBy; PartnerSearch::sql keeps the search's
        // own order when that field is not one of the list columns.
        DBGrid1->setQuery(db_.handle(), search_.sql(fieldsOf(listColumns_), field),
                          search_.params());
    });
}

void PartnerWindow::pickFromList(int row) {
    act([&] {
        if (!DBGrid1->queryModel() || row < 0) return;
        // The code is read from the table's code column, so the list's query has to include it.
        const QString code = DBGrid1->queryModel()->record(row).text(partnerTable(kind_).code);
        // Order matters: the frames come back, the subclass fills its extra boxes, the mode
        // returns to Browse, and only then is the cursor put on the picked code.
        Txtcod->setText(code);
        showRecord();
        Frmmaj->hide();
        Frmopt->show();
        afterListPick();
        // What was being created or modified is left: the window browses again.
        setMode(Mode::Browse);
        showList();
        showCode(code);
    });
}

void PartnerWindow::showCode(const QString& code) {
    // An empty cursor leaves the display untouched; a code with no row, or a rowid the cursor
    // cannot reach, falls back to the last row.
    if (cursor().empty()) return;
    const std::optional<RowPosition> at = findCode(db_, kind_, code);
    if (!at || !cursor().moveToKey(at->rowid)) cursor().moveLast();
    showCurrent();
}

bool PartnerWindow::leaveCode() {
    if (mode() != Mode::Create) return true;
    const NewCodeCheck c = checkNewCode(db_, kind_, Txtcod->text());
    // The box gets the code as stored, e.g. "12" becomes "000012". An existing code only brings a
    // message, and the subclass is told only about a free code.
    Txtcod->setText(c.code);
    if (c.exists)
        ctx_.messages.inform(msg::kCodeExiste);  // Valider refuses it again
    else
        codeAccepted(c.code);
    return true;
}

bool PartnerWindow::refused(const std::optional<Refusal>& refusal) {
    if (!refusal) return false;
    // findChild gives null when no control has the refusal's focus name.
    refuse(refusal->message, findChild<QWidget*>(refusal->focus));
    return true;
}

bool PartnerWindow::leaveParamCode(Picker which) {
    if (nameSearchMode()) return true;
    hidePicker(which);
    const PickerDef& def = picker(which);
    // The code is looked up in the picker's parameter list. A label is set only when the lookup
    // gives one, and a not-found message does not keep the focus.
    const CodeLookup l = checkParamCode(db_, which, boxText(def.codeBox));
    if (l.label) label(def.labelBox)->setText(*l.label);
    if (!l.message.isEmpty()) ctx_.messages.inform(l.message);
    return true;
}

void PartnerWindow::showRow(const db::Record& row) {
    // Every row shown becomes the return code, so a cancellation goes back to the record last
    // displayed.
    returnCode_ = row.text(partnerTable(kind_).code);
    showPartner(row);
}

void PartnerWindow::enterEdit(bool creating) {
    showRecord();
    if (creating) {
        // A creation proposes the next free code and tells the subclass at once; a modification
        // rewrites the shown code in stored form, the same form typedKey sends.
        Txtcod->setText(proposeCode(db_, kind_));
        codeAccepted(Txtcod->text());
    } else {
        Txtcod->setText(storedCode(Txtcod->text()));
    }
}

void PartnerWindow::enterBrowse() {
    // The first code at least returnCode_, or the last row when there is none. For example, after
    // "000015" is deleted, "000020" is shown if it is the next code. The record frames come back
    // only outside the list view, so a search list stays on screen.
    const std::optional<RowPosition> at = returnPosition(db_, kind_, returnCode_);
    if (!cursor().empty()) {
        if (!at || !cursor().moveToKey(at->rowid)) cursor().moveLast();
    }
    showCurrent();
    if (!listView_) showRecord();
}

void PartnerWindow::afterSave(bool) {
    // The saved code, in stored form, becomes the return code, so enterBrowse lands on the record
    // just written, whether created or modified.
    returnCode_ = storedCode(Txtcod->text());
}

std::optional<QStringList> PartnerWindow::keyToRemove() const {
    const db::Cursor& c = cursor();
    // Before the first row or past the last one there is no record to delete.
    if (c.bof() || c.eof()) return std::nullopt;
    return store_->keyOf(c.current());
}

void PartnerWindow::listView() {
    act([&] { ctx_.windows.open(listing_); });
}

}  // namespace borvex::partners
