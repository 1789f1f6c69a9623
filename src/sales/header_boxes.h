#pragma once
// A stored document header into the boxes of an entry window, and the boxes back into it: what
// the proforma and non-tracked invoice windows share.

#include <QString>

#include "platform/db/database.h"

namespace borvex::sales {

// A stored date to show: not empty, neither the old empty "  /  /" nor the empty box's mask.
bool isStoredDate(const QString& stored);
// A text column into a box: a Null leaves the box as it was.
void copyText(QString& box, const db::Record& row, const char* column);
// A number column into a box in a display pattern: a Null leaves the box as it was.
void copyNumber(QString& box, const db::Record& row, const char* column, const QString& pattern);
// An order date box left empty is stored as the empty text.
QString orderDateToStore(const QString& box);

}  // namespace borvex::sales
