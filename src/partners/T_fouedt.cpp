/*
 * Builds the supplier listing window on the listing skeleton. setUp adds a three-character family
 * box to the criteria, makeSelection turns every criteria box into a SupplierCriteria, and print
 * sends the selected rows to the supplier listing printer.
 */
#include "partners/T_fouedt.h"

#include <QGridLayout>

#include "partners/pickers.h"

namespace borvex::partners {

T_fouedt::T_fouedt(shell::AppContext& ctx, QWidget* parent)
    : ListingWindow(ctx, QStringLiteral("T_fouedt"), Partner::Supplier, parent) {
    load("Visualisation / Edition des fournisseurs", supplierListingColumns(), [this] { setUp(); });
}

void T_fouedt::setUp() {
    auto* Frame3 = new QGroupBox(this);
    Frame3->setObjectName("Frame3");
    auto* grid = new QGridLayout(Frame3);
    // The box takes at most 3 characters; it sits in column 2 of the criteria row.
    txtfam = addBox(Frame3, "txtfam", 3);
    grid->addWidget(new QLabel("Famille", Frame3), 0, 0);
    grid->addWidget(txtfam, 0, 1);
    criteria()->addWidget(Frame3, 0, 2);
    connect(Cmdimp, &QPushButton::clicked, this, &T_fouedt::print);
}

Selection T_fouedt::makeSelection() const {
    SupplierCriteria c;
    c.codeFrom = Txtcoddeb->text();
    c.codeTo = Txtcodfin->text();
    c.nameFrom = Txtnomdeb->text();
    c.nameTo = Txtnomfin->text();
    c.family = txtfam->text();
    c.byName = byName();
    return supplierSelection(c);
}

// Frame3, which holds the family box, is not in this list, so it stays visible.
void T_fouedt::selectionFound() {
    // The selection is made: it is printed or the window closed.
    for (QWidget* w : {static_cast<QWidget*>(Frame1), static_cast<QWidget*>(Frame2),
                       static_cast<QWidget*>(Frame4), static_cast<QWidget*>(frmmaj)})
        w->hide();
}

void T_fouedt::print() {
    // kSuppliersPerPage rows go to each printed page, with the company name and the selection's
    // text.
    printSelection("LISTE DES FOURNISSEURS", kSuppliersPerPage,
                   [&](print::Printer& printer, const QVector<db::Record>& rows) {
                       printSupplierListing(printer, rows, ctx_.state.nom_soc, selection().text);
                   });
}

}  // namespace borvex::partners
