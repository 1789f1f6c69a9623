/*
 * Edits the cross discount table strparrem, whose rows are keyed by an article family and a client
 * family. setUp builds a single grid bound to the store and uses it as the list. It hides the
 * navigation, add and delete buttons, and reroutes the Modifier button to modifySelected, which
 * opens the pair selected in the grid. The rate is shown with the pattern 00.00 and parsed back as
 * a number when the row is written.
 */
#include "reference/T_parrem.h"

#include <QGridLayout>
#include <QLabel>

#include "platform/text/format_patterns.h"
#include "platform/text/number_text.h"
#include "platform/ui/error_report.h"

namespace borvex::reference {

T_parrem::T_parrem(shell::AppContext& ctx, QWidget* parent)
    : shell::RecordWindow(ctx, ctx.state.par, QStringLiteral("T_parrem"), parent) {
    load([this] { setUp(); });
}

void T_parrem::setUp() {
    setWindowTitle("Tableau des remises croisées");
    openStore({"strparrem", {"rem_art", "rem_clt"}, {}});
    DBGrid1 = addGrid("DBGrid1",
                      {{"rem_art", "Famille Article", 1545},
                       {"rem_clt", "Famille Client", 1545},
                       {"rem_rem", "Taux de Remise", 1545, "Fixed"},
                       {"rem_lib", "", 3495}},
                      {true, false, store_.get(), {}});
    setListGrid(DBGrid1);
    // Without add and delete, existing pairs can only be modified.
    for (QPushButton* b : {cmdFirst, CmdPrecede, CmdSuivant, cmdLast, CmdAjout, CmdSupprime})
        b->hide();
    // The base modify slot is disconnected, so only modifySelected runs on a click.
    disconnect(CmdModifier, &QPushButton::clicked, this, &RecordWindow::modify);
    connect(CmdModifier, &QPushButton::clicked, this, &T_parrem::modifySelected);

    auto* f = fieldsLayout();
    Txtcodart = addLineEdit("Txtcodart", 3);
    Txtcodclt = addLineEdit("Txtcodclt", 3);
    txtrem = addLineEdit("txtrem", 0);
    txtlib = addLineEdit("txtlib", 0);
    f->addWidget(new QLabel("Famille Article", Frame1), 0, 0);
    f->addWidget(Txtcodart, 0, 1);
    f->addWidget(new QLabel("Famille Client", Frame1), 0, 2);
    f->addWidget(Txtcodclt, 0, 3);
    f->addWidget(new QLabel("Taux de Remise", Frame1), 1, 0);
    f->addWidget(txtrem, 1, 1);
    f->addWidget(txtlib, 2, 0, 1, 4);
}

// With no current row, a DbError with kNoCurrentRecord is thrown inside act. Otherwise the key of
// the current row, article then client family, goes to modifyKey.
void T_parrem::modifySelected() {
    act([&] {
        if (DBGrid1->currentRecordRow() < 0)
            throw db::DbError(db::err::kNoCurrentRecord, "Aucun enregistrement en cours.");
        modifyKey(store_->keyOf(DBGrid1->currentRecord()));
    });
}

void T_parrem::clearFields() {
    Txtcodart->clear();
    Txtcodclt->clear();
    txtlib->clear();
    // The rate starts at 0 rather than empty.
    txtrem->setText("0");
}

void T_parrem::showRow(const db::Record& row) {
    Txtcodart->setText(row.text("rem_art"));
    Txtcodclt->setText(row.text("rem_clt"));
    // A null rate leaves the box with its previous text.
    if (!row.value("rem_rem").isNull())
        txtrem->setText(text::format(row.value("rem_rem"), "00.00"));
    txtlib->setText(row.text("rem_lib"));
}

db::Record T_parrem::rowToWrite() {
    // A rate that does not parse throws a type mismatch, so no row is built.
    const std::optional<double> rate = text::parseNumber(txtrem->text());
    if (!rate) throw db::typeMismatch();
    db::Record r;
    r.set("rem_art", Txtcodart->text());
    r.set("rem_clt", Txtcodclt->text());
    r.set("rem_rem", *rate);
    r.set("rem_lib", txtlib->text());
    return r;
}

bool T_parrem::checkFields() {
    if (Txtcodart->text().isEmpty()) {
        refuse(ui::msg::kCodeObligatoire, Txtcodart);
        return false;
    }
    if (Txtcodclt->text().isEmpty()) {
        refuse(ui::msg::kCodeObligatoire, Txtcodclt);
        return false;
    }
    // Only an empty rate is refused here. A non-numeric rate gets past this check and is refused
    // by rowToWrite.
    if (txtrem->text().isEmpty()) {
        refuse(" Remise obligatoire", txtrem);
        return false;
    }
    return true;
}

ui::ListPrintLayout T_parrem::listPrintLayout() const {
    ui::ListPrintLayout layout;
    layout.title = "LISTE DES REMISES ";
    layout.fontAfterHeader = 7;
    layout.pageLimit = ui::kRowsOf57;
    // One line per pair: article family, client family, then the formatted rate.
    layout.printRow = [](print::Printer& p, const db::Record& row, double y) {
        p.printAt(0, y,
                  row.text("rem_art") + " / " + row.text("rem_clt") + "  :  " +
                      text::format(row.value("rem_rem"), "00.00"));
    };
    return layout;
}

}  // namespace borvex::reference
