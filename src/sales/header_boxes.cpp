/*
 * Moves header values between stored rows and entry-window boxes. A Null column leaves the box as
 * it was, and an empty date mask goes back to storage as the empty text.
 */
#include "sales/header_boxes.h"

#include "platform/text/dates.h"
#include "platform/text/format_patterns.h"

namespace borvex::sales {

bool isStoredDate(const QString& stored) {
    // Three forms count as no date: the empty text, the old "  /  /" form, and the current mask.
    return !stored.isEmpty() && stored != QLatin1String("  /  /") &&
           stored != text::kEmptyDateMask;
}

void copyText(QString& box, const db::Record& row, const char* column) {
    if (!row.value(column).isNull()) box = row.text(column);
}

void copyNumber(QString& box, const db::Record& row, const char* column, const QString& pattern) {
    if (!row.value(column).isNull()) box = text::format(row.number(column), pattern);
}

QString orderDateToStore(const QString& box) {
    return box == text::kEmptyDateMask ? QString(QLatin1String("")) : box;
}

}  // namespace borvex::sales
