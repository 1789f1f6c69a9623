#pragma once
// The demo dossier: a small orthopaedic-implant distributor, ORTHO-DISTRIBUTION SUD, written
// through the same data code the windows call, so it obeys every rule of a real dossier:
//  - the installation (KA) with the euro and the options a consignment business needs (delivery
//    notes take units from the depot typed on them, conformity codes printed on the lines);
//  - the parameter lists (depots, families, representative, surgeons, carriers), VAT codes and
//    payment modes, LPP and TIPS codes;
//  - two suppliers (implants, bone grafts) and three clinics, each with its consignment depot;
//  - a dozen articles: tracked implants with their LPP codes, grafts with a TIPS code, stocked
//    supplies and a text article;
//  - tracked units received over five months, supplies received by stock movement;
//  - transfer slips stocking the clinics' depots, delivery notes of implanted units, invoices
//    that integrate the notes, a direct invoice, a credit note and a proforma;
//  - the delivery notes, invoices and credit note printed to PDF in the program folder's PDF
//    folder, which stores their totals;
//  - in the exchange folder, a delivery note the implant supplier sent, its rows naming the
//    supplier references the articles hold, waiting to be integrated; the installation's town
//    for the invoice extract in the settings.
// Dates run back from today: the dossier always looks current.

#include <QString>
#include <QStringList>

namespace borvex::app {

struct DemoOptions {
    QString programFolder;
    QString dataFolder;  // must hold no dossier yet
    QString workFolder;
};

// What was done, a line each. Throws db::DbError when the folder already holds a dossier, and
// for any failure or refusal (a refusal of the data code is a fault of the demo itself).
QStringList buildDemoDossier(const DemoOptions& options);

}  // namespace borvex::app
