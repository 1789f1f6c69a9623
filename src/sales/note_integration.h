#pragma once
// Invoicing delivery notes: an invoice or a consignment slip takes over delivery notes of its
// client that are not yet invoiced.
//
// Integrating one note, in one transaction:
//  - its "ENT" row is copied into the document's header table as the next row "F01", "F02", ..
//    under the document's year and number: the note's own date, order, patient, carriage, its
//    fac_cpt as it stood and its fac_clm, with fac_blv the note's number;
//  - its lines (placeholder left out) are copied after the document's lines, one number each,
//    with fac_nbl the note's number; refused when they would pass line 998;
//  - the units it delivered (state "L" on that note) become "O" with the document's number and
//    date and reg_pat "BL/" followed by the note's patient;
//  - the note is marked fac_cpt "T".
// The document's own lines come first and the notes follow in rising number order: a note whose
// number is below one already integrated takes its place among them (the later rows move on).
// The note is checked again inside the transaction (same client, not "T"), so it is never
// invoiced twice.

#include <QString>
#include <QVector>

#include "platform/db/database.h"
#include "sales/document_kind.h"

namespace borvex::sales {

class DocumentStore;

inline const QString kPatientOfNote = QStringLiteral("BL/");
inline constexpr int kLastIntegratedLine = 998;
inline constexpr int kMaxNoteRows = 99;  // "F01" .. "F99"

// The client's delivery notes not yet invoiced ("ENT" rows with fac_cpt not "T") that have at
// least one line (a note still being entered, or left empty, is never offered), by number.
QVector<DocumentKey> openDeliveryNotes(db::Database& db, const QString& client);
// The same selection with the given columns of strlive (alias h), for a grid; one parameter,
// the client.
QString openNotesSelect(const QString& columns);

// The notes a document integrated given back (their mark "T" cleared), when the document or
// its note row `headerRow` ("F01"..; empty for every one) is deleted. Inside the caller's
// transaction.
void releaseIntegratedNotes(db::Database& db, DocKind kind, const DocumentKey& key,
                            const QString& headerRow = {});

struct NoteIntegrated {
    QString refusal;
    QString headerRow;  // "F01", ...
    int lines = 0;      // lines copied
    int units = 0;      // units set to "O"
    bool ok() const { return refusal.isEmpty(); }
};

// `kind` is Invoice or Consignment.
NoteIntegrated integrateDeliveryNote(DocumentStore& store, DocKind kind, const DocumentKey& key,
                                     const DocumentKey& note);

}  // namespace borvex::sales
