#pragma once
// The journal of a tracked unit's movements (strmouvement of borvex.mdb): every write that moves
// a unit (stock entry, transfer slip line, sales document line, credit line, delivery note
// invoiced, instrument set pick, removal or deposit) adds one row, in the same transaction as
// the unit and the line, naming where it was written and the unit's columns it replaced (before)
// and wrote (after).
//
// The rows of one unit are numbered 1, 2, 3 ... (mvt_seq) in the order they were written, so the
// unit's latest movement is always known, whatever document numbers the series share. Replaying
// a unit's movements in that order gives its current state, depot and document columns.
//
// A line may be deleted only while its movement is the unit's latest: the deletion puts back
// exactly the columns that movement replaced and removes the row, so the movement before it is
// the latest again. Lines written before the journal existed have no row ("legacy" lines); their
// writers decide with the rule of the older data (sales/unit_moves.h).

#include <QString>
#include <QStringList>
#include <optional>

#include "platform/db/database.h"
#include "platform/db/schema.h"

namespace borvex::data {

namespace msg {
inline const QString kUnitTakenLater =
    QStringLiteral("Cette immatriculation est passée ensuite sur %1 : ligne non supprimée");
inline const QString kUnitChangedSince = QStringLiteral(
    "Cette immatriculation n'est plus là où ce document l'a mise : ligne non supprimée");
}  // namespace msg

inline const QString kMovementsTable = QStringLiteral("strmouvement");

// Kinds of movement (mvt_typ): the stock entry, a set pick or removal, a batch correction of
// the product listing; the documents' own codes
// ("BTR", "LIV", "FAC", "AVO", "CSG", "AVG") for their lines.
inline const QString kEntryMovement = QStringLiteral("ENT");
inline const QString kSetMovement = QStringLiteral("ANC");
inline const QString kCorrectionMovement = QStringLiteral("COR");  // a batch correction

// strmouvement, in borvex.mdb and historic.mdb (archived units keep their movements).
db::TableDef strmouvementTable();

// The unit columns a movement may change: state, depot, consignment, sale and patient.
const QStringList& movedUnitColumns();

// Where a movement was written: the kind, the table of the line (strproduit for a stock entry),
// the document's year and number and the line code.
struct MovementPlace {
    QString kind;
    QString table;
    QString year;
    QString number;
    QString line;
};

struct StoredMovement {
    qint64 rowid = 0;
    int seq = 0;
    QString proAnn;
    QString immArt;
    MovementPlace place;
    db::Record before;  // the columns the movement replaced, as they were
    db::Record after;   // the same columns as it wrote them
};

// Writes movements on one connection (prepared once; create one per write transaction).
class MovementJournal {
public:
    explicit MovementJournal(db::Database& db);
    ~MovementJournal();
    MovementJournal(const MovementJournal&) = delete;
    MovementJournal& operator=(const MovementJournal&) = delete;

    // `unit` is the strproduit row as read before the write (pro_ann, imm_art and the columns
    // `changes` names); `changes` the values written. Columns outside movedUnitColumns() are
    // left out of the journal.
    void record(const db::Record& unit, const db::Record& changes, const MovementPlace& place);
    // A unit created: its first movement, nothing before it.
    void recordCreation(const QString& proAnn, const QString& immArt, const db::Record& state,
                        const MovementPlace& place);

private:
    void insertEncoded(const QString& proAnn, const QString& immArt, int seq,
                       const MovementPlace& place, const QString& before, const QString& after);
    db::Database& db_;
    db::Statement insert_;
    // The units of one stock entry share their first state: encoded once.
    db::Record creationState_;
    QString creationJson_;
    db::Statement latestSeq_;
    QString today_;
};

// The unit's latest movement; nullopt when it has none.
std::optional<StoredMovement> latestMovement(db::Database& db, const QString& proAnn,
                                             const QString& immArt);
// The unit's movement written by that line (the latest one when it took the unit twice).
std::optional<StoredMovement> movementAt(db::Database& db, const QString& proAnn,
                                         const QString& immArt, const MovementPlace& place);
// Every movement of a unit, first first.
QVector<StoredMovement> unitMovements(db::Database& db, const QString& proAnn,
                                      const QString& immArt);

// A line's movement undone, or why not.
struct MovementUndo {
    QString refusal;
    bool legacy = false;  // the line has no movement: written before the journal
    qint64 rowid = 0;     // the movement to remove
    db::Record restore;   // the unit's columns to write back
    bool ok() const { return refusal.isEmpty(); }
};
// The undoing of the movement that `place` wrote for `unit` (a strproduit row): refused when a
// later movement took the unit on (the refusal names that document) or when the unit no longer
// stands as the movement left it.
// `changedRefusal` is the writer's own text for a unit moved behind the journal's back.
MovementUndo undoMovement(db::Database& db, const db::Record& unit, const MovementPlace& place,
                          const QString& changedRefusal = msg::kUnitChangedSince);
void removeMovement(db::Database& db, qint64 rowid);

// "la facture N° 000003", "le bon de transfert N° 000002", ... for the refusals.
QString movementDocumentText(const MovementPlace& place);

// Line codes of a document renumbered: the movements follow their lines.
void renameMovementLine(db::Database& db, const QString& immArt, const MovementPlace& from,
                        const QString& newLine);
// The lines of `document` (its table of lines, year and number) numbered `from` and above are
// about to move down by `by`: so do their units' movements. Call before moving the lines.
void shiftMovementLines(db::Database& db, const MovementPlace& document, int from, int by);
// A unit deleted: its movements go with it.
void forgetUnitMovements(db::Database& db, const QString& proAnn, const QString& immArt);


}  // namespace borvex::data
