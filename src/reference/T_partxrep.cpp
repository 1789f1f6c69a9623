#include "reference/T_partxrep.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>

#include "platform/text/format_patterns.h"
#include "platform/text/number_text.h"
#include "platform/ui/error_report.h"

namespace borvex::reference {

T_partxrep::T_partxrep(shell::AppContext& ctx, QWidget* parent)
    : shell::RecordWindow(ctx, ctx.state.gen, QStringLiteral("T_partxrep"), parent) {
    load([this] { setUp(); });
}

void T_partxrep::setUp() {
    setWindowTitle("Les Taux de Commissions représentants");
    openStore({"strtauxrep", {"c_rep"}, {}});
    db::Record r;
    r.set("cod_par", "R");
    representatives_ =
        std::make_unique<ui::RecordStore>(db_, ui::RecordSpec{"strparam", {"num_par"}, r});
    DBGrid1 = addGrid("DBGrid1",
                      {{"c_rep", "Code Représentant", 1545},
                       {"c_nom", "Nom de représentant", 4005},
                       {"c_ref", "Comm. Art", 1005},
                       {"c_tau", "Taux", 1005, "Fixed"}},
                      {true, false, store_.get(), {}});
    DBGrid2 = addGrid("DBGrid2",
                      {{"num_par", "Nom représentant", 600}, {"lib_par", "Nom Représentant", 4005}},
                      {true, false, representatives_.get(), {}});
    setListGrid(DBGrid1);
    connectDoubleClick(DBGrid1);

    auto* f = fieldsLayout();
    auto* Cmdrep = new QPushButton("représentant", Frame1);
    Cmdrep->setObjectName("Cmdrep");
    Txtrep = addLineEdit("Txtrep", 3);
    Txtnom = addLineEdit("Txtnom", 30);
    txtref = addLineEdit("txtref", 3);
    Txttau = addLineEdit("Txttau", 0);
    f->addWidget(Cmdrep, 0, 0);
    f->addWidget(Txtrep, 0, 1);
    f->addWidget(new QLabel("Nom", Frame1), 0, 2);
    f->addWidget(Txtnom, 0, 3);
    f->addWidget(new QLabel("Commission  Article", Frame1), 1, 0);
    f->addWidget(txtref, 1, 1);
    f->addWidget(new QLabel("Taux ", Frame1), 1, 2);
    f->addWidget(Txttau, 1, 3);
    f->setRowStretch(2, 1);  // the fields stay at the top when the list is hidden

    connect(Cmdrep, &QPushButton::clicked, this, [this] {
        DBGrid2->setQuery(db_.handle(), representatives_->listSql({}, {"num_par", "lib_par"}),
                          representatives_->listParams());
        DBGrid2->show();
    });
    connect(DBGrid2, &ui::BoundGrid::rowActivated, this, [this](int row) {
        act([&] {
            const db::Record r = DBGrid2->queryModel()->record(row);
            Txtrep->setText(r.text("num_par"));
            Txtnom->setText(r.text("lib_par"));
            DBGrid2->hide();
        });
    });
    connect(DBGrid2->horizontalHeader(), &QHeaderView::sectionClicked, DBGrid2, &QWidget::hide);
    focusChecks_.add(Txtrep, [this] { return leaveCode(); });
}

bool T_partxrep::leaveCode() {
    if (Txtrep->text().isEmpty()) return true;
    DBGrid2->hide();
    const std::optional<db::Record> rep = representatives_->find({Txtrep->text()});
    if (rep) {
        Txtnom->setText(rep->text("lib_par"));
        return true;
    }
    ctx_.messages.inform(ui::msg::kCodeInexistant);
    return false;
}

QWidget* T_partxrep::firstEditBox(bool creating) const {
    return creating ? Txtrep : Txtnom;
}

void T_partxrep::enterBrowse() {
    DBGrid1->show();
    DBGrid2->hide();
}

void T_partxrep::clearFields() {
    for (QLineEdit* b : {Txtrep, Txtnom, txtref}) b->clear();
    Txttau->setText("0");
}

void T_partxrep::showRow(const db::Record& row) {
    Txtrep->setText(row.text("c_rep"));
    Txttau->setText(text::format(row.value("c_tau"), "General Number"));
    Txtnom->setText(row.text("c_nom"));
    txtref->setText(row.text("c_ref"));
}

db::Record T_partxrep::rowToWrite() {
    const std::optional<double> rate = text::parseNumber(Txttau->text());
    if (!rate) throw db::typeMismatch();
    db::Record r;
    r.set("c_rep", Txtrep->text());
    r.set("c_nom", Txtnom->text());
    r.set("c_ref", txtref->text());
    r.set("c_tau", *rate);
    return r;
}

}  // namespace borvex::reference
