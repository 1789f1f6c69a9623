#pragma once
// The barcode labels of T_etibarre: one label per record of etiq, down one column every 3470
// twips on landscape pages, three a page; the LPP code as a Code 128 symbol with its label, or
// the TIPS code with its label, then the reference, the immatriculation, the origin, the
// reimbursement tariff and the sale price.

#include <QVector>

#include "platform/db/database.h"
#include "platform/print/printer.h"

namespace borvex::reports {

inline constexpr double kLabelPitch = 3470;

// Prints every label and ends the document; the printer is left in portrait. A Null column
// prints blank; a label that would pass the printable height starts a new page.
void printLabels(print::Printer& printer, const QVector<db::Record>& labels);

}  // namespace borvex::reports
