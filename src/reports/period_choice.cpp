/*
 * Derives the period's sort keys and its list of refusals from the typed boxes, and fills client
 * codes through the shared text helpers.
 */
#include "reports/period_choice.h"

#include "platform/text/codes.h"
#include "platform/text/dates.h"

namespace borvex::reports {

QString PeriodChoice::startKey() const {
    return text::toSortKey(start);
}

QString PeriodChoice::endKey() const {
    return text::toSortKey(end);
}

QStringList PeriodChoice::errors() const {
    QStringList out;
    const bool startEmpty = start == text::kEmptyDateMask;
    const bool endEmpty = end == text::kEmptyDateMask;
    if (startEmpty || endEmpty) out << msg::kDateRequired;
    if (!startEmpty && !text::isValidDate(start)) out << msg::kStartInvalid;
    if (!endEmpty && !text::isValidDate(end)) out << msg::kEndInvalid;
    // Compared even when a box is empty or invalid, as plain texts.
    if (endKey() < startKey()) out << msg::kEndBeforeStart;
    return out;
}

QString clientCode(const QString& typed) {
    return text::padCode(typed, 6);
}

}  // namespace borvex::reports
