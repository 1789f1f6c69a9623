#pragma once
// Where a document series goes on from. A header table holds the "ENT" row of each document and,
// in the invoice and slip tables, the "F01".. copies of the delivery notes integrated into a
// document: such a copy is written after newer documents yet carries its invoice's older number.
// So the series goes on from the newest "ENT" row only: the newest document, or the placeholder
// the renumbering writes (an "ENT" row numbered one less than the number wanted next, which also
// makes a series start again in a new year).

#include <QString>

#include "platform/db/database.h"

namespace borvex::data {

// The rows a series numbers from, as a condition on the header table.
inline const QString kSeriesRowCondition = QStringLiteral("fac_lg = 'ENT'");

// The newest "ENT" row's fac_no plus one (1 when there is none). Inside a write transaction.
qint64 nextSeriesNumber(db::Database& db, const QString& headerTable);

}  // namespace borvex::data
