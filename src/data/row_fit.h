#pragma once
// A row brought to its table's layout before it is written: a text longer than the width the
// layout gives its column is cut to that width, as the boxes of the windows cut what is typed.
// Every writer of a row with free texts (names, addresses, patients, references, labels) calls
// it, so a row written by a workstation that bypassed the window holds what a window would have.

#include <QString>

#include "platform/db/database.h"

namespace borvex::data {

// The width of a text column of `table` in the layouts (case-insensitive names); 0 when the
// layout gives none, or for an unknown table or column.
int layoutWidth(const QString& table, const QString& column);

// Cuts each text of `row` to its column's width in the layout of `table`; Null values, numbers
// and columns without a width stay as they are.
void fitToLayout(db::Record& row, const QString& table);
db::Record fittedToLayout(db::Record row, const QString& table);

}  // namespace borvex::data
