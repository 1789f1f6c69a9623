/*
 * Builds the client listing window on ListingWindow. setUp adds the criteria frame of four code
 * boxes and the hidden band for the layout choice. makeSelection turns every criteria box into a
 * client selection. The print button hides itself and reveals the layout choice, whose Edition
 * button prints the current selection. load is handed setUp as a callback, so these widgets exist
 * only after it has run.
 */
#include "partners/t_cltedt.h"

#include <QGridLayout>
#include <QHBoxLayout>

#include "partners/pickers.h"
#include "shell/window_look.h"

namespace borvex::partners {

t_cltedt::t_cltedt(shell::AppContext& ctx, QWidget* parent)
    : ListingWindow(ctx, QStringLiteral("t_cltedt"), Partner::Client, parent) {
    load("Visualisation / Edition des Clients", clientListingColumns(), [this] { setUp(); });
}

void t_cltedt::setUp() {
    auto* Frame3 = new QGroupBox(this);
    Frame3->setObjectName("Frame3");
    auto* grid = new QGridLayout(Frame3);
    const struct {
        QLineEdit** box;
        const char* name;
        const char* caption;
        int maxLength;
    } boxes[] = {{&txtfam, "txtfam", "Code famille :", 3},
                 {&txtdep, "txtdep", "Code dépôt :", 3},
                 {&Txtrep, "Txtrep", "Code représentant :", 3},
                 {&txtrem, "txtrem", "Code remise :", 1}};
    // The counter lays the boxes out two to a grid row. Entries 0 and 1 go in row 0 at columns 0–1
    // and 2–3; entries 2 and 3 go in row 1 at the same columns.
    int row = 0;
    for (const auto& b : boxes) {
        *b.box = addBox(Frame3, b.name, b.maxLength);
        grid->addWidget(new QLabel(b.caption, Frame3), row / 2, (row % 2) * 2);
        grid->addWidget(*b.box, row / 2, (row % 2) * 2 + 1);
        ++row;
    }
    criteria()->addWidget(Frame3, 0, 2);

    Frame6 = new QGroupBox("CHOIX DE L'EDITION", this);
    Frame6->setObjectName("Frame6");
    auto* choice = new QHBoxLayout(Frame6);
    Option2_0 = new QRadioButton("Edition Simplifiée", Frame6);
    Option2_0->setObjectName("Option2_0");
    Option2_1 = new QRadioButton("Edition Complète", Frame6);
    Option2_1->setObjectName("Option2_1");
    Option2_0->setChecked(true);
    Cmdok = shell::namedButton("Cmdok", "&Edition", Frame6);
    Cmdok->setAutoDefault(false);
    choice->addWidget(Option2_0);
    choice->addWidget(Option2_1);
    choice->addWidget(Cmdok);
    // The choice band sits at position 1 among the bands and stays hidden until chooseLayout.
    bands()->insertWidget(1, Frame6);
    Frame6->hide();

    connect(Cmdimp, &QPushButton::clicked, this, &t_cltedt::chooseLayout);
    connect(Cmdok, &QPushButton::clicked, this, &t_cltedt::print);
}

Selection t_cltedt::makeSelection() const {
    ClientCriteria c;
    c.codeFrom = Txtcoddeb->text();
    c.codeTo = Txtcodfin->text();
    c.nameFrom = Txtnomdeb->text();
    c.nameTo = Txtnomfin->text();
    c.family = txtfam->text();
    c.depot = txtdep->text();
    c.representative = Txtrep->text();
    c.discount = txtrem->text();
    c.byName = byName();
    return clientSelection(c);
}

void t_cltedt::chooseLayout() {
    // Nothing in this window shows Cmdimp again once the layout choice is shown.
    Cmdimp->hide();
    Frame6->show();
}

void t_cltedt::print() {
    // The layout is Simplified unless the second option is checked; setUp checks Option2_0 first.
    const ClientLayout layout =
        Option2_1->isChecked() ? ClientLayout::Complete : ClientLayout::Simplified;
    // The page size follows the chosen layout. The lambda prints each batch of rows with the
    // company name and the text of the current selection.
    printSelection("LISTE DES CLIENTS", clientsPerPage(layout),
                   [&](print::Printer& printer, const QVector<db::Record>& rows) {
                       printClientListing(printer, rows, layout, ctx_.state.nom_soc,
                                          selection().text);
                   });
}

}  // namespace borvex::partners
