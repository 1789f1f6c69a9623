/*
 * Edits the chart of accounts kept in strplan of compta.mdb through the shared record window.
 * setUp runs once from load: it opens the store, builds the grid and the edit boxes, and reroutes
 * Modifier. The base window then calls the overrides: showRow fills the boxes from a record,
 * rowToWrite builds the record back from them, checkFields gates the write and clearFields
 * prepares a new entry. selectedAccount picks the account Modifier and remove act on. It reads the
 * grid while the grid is shown, and the navigation cursor while one account is shown alone.
 */
#include "accounting/T_plan.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

namespace borvex::accounting {

namespace {

// Edition-mode codes stored in cpt_edt. showRow ticks an option button only for these two values,
// and rowToWrite writes them back from the buttons.
const QString kDetailed = QStringLiteral("D");
const QString kCentralised = QStringLiteral("C");

}  // namespace

T_plan::T_plan(shell::AppContext& ctx, QWidget* parent)
    : shell::RecordWindow(ctx, ctx.state.gen, QStringLiteral("T_plan"), parent) {
    // The widgets are built inside load. enterBrowse runs only when loaded() reports success,
    // because it sorts DBGrid1, which setUp creates.
    load([this] { setUp(); });
    if (loaded()) enterBrowse();
}

// The grid lists the accounts by number whenever the list comes back.
void T_plan::enterBrowse() {
    DBGrid1->sortByField(QStringLiteral("cpt_aff"));
}

void T_plan::setUp() {
    setWindowTitle(QStringLiteral("Le Plan Comptable"));
    // strplan is opened with cpt_aff as its key field: the single value that typedKey, modifyKey
    // and removeFirst work with.
    openStore({"strplan", {"cpt_aff"}, {}}, QStringLiteral("compta.mdb"));
    // Three columns: the account number, its label and the one-letter edition mode.
    DBGrid1 = addGrid("DBGrid1",
                      {{"cpt_aff", "N° Compte", 1500},
                       {"cpt_lib", "Intitulé du Compte", 4500},
                       {"cpt_edt", "G/D", 600}},
                      {true, false, nullptr, "strplan"});
    setListGrid(DBGrid1);
    // Activating a row shows that account alone instead of opening it for modification.
    connect(DBGrid1, &ui::BoundGrid::rowActivated, this, &T_plan::showFromGrid);
    // Modifier takes the account of the grid's current row, not the navigation's.
    disconnect(CmdModifier, &QPushButton::clicked, this, &RecordWindow::modify);
    // Disconnecting the base modify first means one click runs only modifySelected, not both.
    connect(CmdModifier, &QPushButton::clicked, this, &T_plan::modifySelected);

    auto* f = fieldsLayout();
    // The length of nine matches the account number that the focus check below pads to nine
    // characters.
    Txtcod = addLineEdit("Txtcod", 9);
    txtlib = addLineEdit("txtlib", 30);
    Txtedt = addLineEdit("Txtedt", 1);
    // Txtedt stays hidden. It carries the stored code so that rowToWrite can write it back when
    // neither option button is ticked.
    Txtedt->hide();
    auto* Frame2 = new QGroupBox(QStringLiteral("Edition Détaillé ou centralisée"), Frame1);
    Frame2->setObjectName("Frame2");
    auto* options = new QHBoxLayout(Frame2);
    const char* captions[] = {"Détaillée", "Centralisée"};
    for (int i = 0; i < 2; ++i) {
        Option1[i] = new QRadioButton(QString::fromUtf8(captions[i]), Frame2);
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        options->addWidget(Option1[i]);
    }
    f->addWidget(new QLabel("Code", Frame1), 0, 0);
    f->addWidget(Txtcod, 0, 1);
    f->addWidget(new QLabel("Libellé", Frame1), 1, 0);
    f->addWidget(txtlib, 1, 1);
    f->addWidget(Frame2, 2, 0, 1, 2);
    f->addWidget(Txtedt, 3, 0);

    // A short account number is filled with "0" up to nine characters when the box is left.
    focusChecks_.add(Txtcod, [this] {
        // leftJustified pads on the right, so "411" becomes "411000000". Returning true lets the
        // focus leave.
        if (Txtcod->text().size() < 9) Txtcod->setText(Txtcod->text().leftJustified(9, u'0'));
        return true;
    });
}

// A double click shows the account alone, with the navigation buttons over every account in
// table order, not in modification.
void T_plan::showFromGrid(int row) {
    act([&] {
        const auto* model = DBGrid1->queryModel();
        // The model may be absent or hold fewer rows than the index, so both are checked before
        // the account is read.
        if (!model || row < 0 || row >= model->rowCount()) return;
        const QString account = model->record(row).text("cpt_aff");
        Txtcod->setText(account);
        Frame5->hide();
        Frmmaj->hide();
        // showList switches to the list state first. Hiding the grid afterwards is what makes
        // selectedAccount read the cursor instead of the grid.
        showList();
        DBGrid1->hide();
        Frame1->show();
        Frmopt->show();
        // With an empty table there is nothing to search, so showCurrent is skipped and only the
        // number is in the box.
        if (cursor().empty()) return;
        // When the account is not found, stepping past the last record leaves the cursor at end of
        // file. showCurrent and selectedAccount then see no current record.
        if (!cursor().findFirst(QStringLiteral("cpt_aff = ?"), {account})) {
            cursor().moveLast();
            cursor().moveNext();  // gone meanwhile: no account shown
        }
        showCurrent();
    });
}

// The grid's current account; after a refresh, which leaves no row current, its first one.
// With the grid hidden (an account shown alone), the account shown.
std::optional<QString> T_plan::selectedAccount() const {
    if (DBGrid1->isHidden()) {
        // bof or eof means the cursor sits past an end, as showFromGrid leaves it for an account
        // that is gone.
        if (cursor().bof() || cursor().eof()) return std::nullopt;
        return cursor().text("cpt_aff");
    }
    // currentRecordRow is negative when no row is current.
    if (DBGrid1->currentRecordRow() >= 0) return DBGrid1->currentRecord().text("cpt_aff");
    const auto* model = DBGrid1->queryModel();
    // An absent or empty model gives no account. modifySelected and remove turn that into the
    // no-current-record error.
    if (!model || model->rowCount() == 0) return std::nullopt;
    return model->record(0).text("cpt_aff");
}

void T_plan::modifySelected() {
    act([&] {
        const std::optional<QString> account = selectedAccount();
        // With no account there is nothing to modify, so kNoCurrentRecord is raised instead of
        // calling modifyKey.
        if (!account)
            throw db::DbError(db::err::kNoCurrentRecord, "Aucun enregistrement en cours.");
        modifyKey({*account});
    });
}

void T_plan::remove() {
    act([&] {
        const std::optional<QString> account = selectedAccount();
        if (!account)
            throw db::DbError(db::err::kNoCurrentRecord, "Aucun enregistrement en cours.");
        const QString question =
            QStringLiteral("Etes-vous sûr de vouloir supprimer le compte %1? ").arg(*account);
        // The account is removed only on a yes answer. cancel runs whichever answer was given.
        if (ctx_.messages.ask(question, ui::Icon::Question)) store_->removeFirst({*account});
        cancel();
    });
}

void T_plan::clearFields() {
    // The option buttons stay as they were: a new account takes the mode last ticked.
    Txtcod->clear();
    txtlib->clear();
    // Txtedt is reset to "D". If no option button is ticked, rowToWrite then writes the detailed
    // mode.
    Txtedt->setText(kDetailed);
}

void T_plan::showRow(const db::Record& row) {
    Txtcod->setText(row.text("cpt_aff"));
    if (!row.value("cpt_lib").isNull()) txtlib->setText(row.text("cpt_lib"));
    const QString mode = row.text("cpt_edt");
    Txtedt->setText(mode);
    // Any other code ticks neither button, so whichever button was ticked before stays ticked.
    if (mode == kDetailed) Option1[0]->setChecked(true);
    if (mode == kCentralised) Option1[1]->setChecked(true);
}

db::Record T_plan::rowToWrite() {
    db::Record r;
    r.set("cpt_aff", Txtcod->text());
    r.set("cpt_lib", txtlib->text());
    // A ticked option wins. With none ticked, the code held in Txtedt is written back, for example
    // "D" after clearFields.
    r.set("cpt_edt", Option1[0]->isChecked()   ? kDetailed
                     : Option1[1]->isChecked() ? kCentralised
                                               : Txtedt->text());
    return r;
}

bool T_plan::checkFields() {
    // The code is checked before the label, so an empty code is the one reported and focused
    // first.
    if (Txtcod->text().isEmpty()) {
        refuse(ui::msg::kCodeObligatoire, Txtcod);
        return false;
    }
    if (txtlib->text().isEmpty()) {
        refuse(ui::msg::kLibelleObligatoire, txtlib);
        return false;
    }
    return true;
}

QWidget* T_plan::firstEditBox(bool creating) const {
    // When modifying, the key box is skipped and focus starts on the label. The cast gives both
    // branches the type QWidget*.
    return creating ? static_cast<QWidget*>(Txtcod) : txtlib;
}

ui::ListPrintLayout T_plan::listPrintLayout() const {
    ui::ListPrintLayout layout;
    layout.title = QStringLiteral("LISTE DU PLAN COMPTABLE ");
    layout.headerFont = QStringLiteral("Courier New");
    layout.fontAfterHeader = 7;
    layout.pageLimit = ui::kRowsOf57;
    // Number and label are printed as one string at x 0, and the mode at 6500 on the same line, at
    // font size 9.
    layout.printRow = [](print::Printer& p, const db::Record& row, double y) {
        p.setFontSize(9);
        p.printAt(0, y, row.text("cpt_aff") + u' ' + row.text("cpt_lib"));
        p.printAt(6500, y, row.text("cpt_edt"));
    };
    return layout;
}

}  // namespace borvex::accounting
