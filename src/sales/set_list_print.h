#pragma once
// The printed list of the instrument-set definitions, on landscape pages in "VERDANA".
//
// Page header: "LES ANCILLAIRES " (bold, size 12) centred at Y 600; at X 11500, Y 600 (size 8)
// "Edition du : dd/mm/yyyy à hh:mm  /  Page : n". The body starts at Y 1000: the column titles
// of the list (code, label, the two counters, VAT code, price basis, the three amounts, the four
// accounts) over a rule, then one definition every 250 twips in code order, amounts "#####0.00"
// ending at their column's right edge. A page is full past Y 10600: the next one repeats the
// header and the titles. A rule closes the list. An empty list prints the header and titles.

#include <QVector>

#include "platform/db/database.h"

namespace borvex::print {
class Printer;
}

namespace borvex::sales {

// Prints the definitions (rows of strancillaire) and leaves the document open.
void printSetList(print::Printer& printer, const QVector<db::Record>& definitions);

}  // namespace borvex::sales
