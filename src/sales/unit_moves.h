#pragma once
// The sales side of the units' movement journal (data/unit_movements.h): where a document or
// slip line's movement is written, and the rule for lines written before the journal existed.

#include <QString>

#include "data/unit_movements.h"
#include "platform/db/database.h"
#include "sales/document_kind.h"

namespace borvex::sales {

// The movement of a line of a delivery note, invoice, credit note or consignment slip.
data::MovementPlace documentLinePlace(DocKind kind, const DocumentKey& key, const QString& line);
// The movement of a transfer slip line.
data::MovementPlace slipLinePlace(const DocumentKey& key, const QString& line);

// A line without movement (written before the journal) may give its unit back only when nothing
// took the unit after it: no movement in the journal, no later line of its own table (higher
// rowid), no line of another series dated the same day or later (the order between series is
// not known for older lines, so a tie refuses). The refusal names that document; "" when none.
QString laterUseOfOlderLine(db::Database& db, const QString& immArt, const QString& table,
                            qint64 lineRowid, const QString& dateKey);

// The date key "yyyymmdd" of a document of `table`'s series (documents or slips); "" unknown.
QString lineDocumentDateKey(db::Database& db, const QString& linesTable, const DocumentKey& key);

// Writes the unit's new values and their movement; `unit` is its row as read (with rowid).
void moveUnit(db::Database& db, data::MovementJournal& journal, const db::Record& unit,
              const db::Record& changes, const data::MovementPlace& place);

}  // namespace borvex::sales
