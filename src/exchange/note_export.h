#pragma once
// The export of delivery notes to an exchange file: the tracked units of each note taken go
// into the work table tripro (one row per line whose unit exists), then the work file is copied
// to the exchange folder as EXBL + the first note's number + ".mdb".

#include <QString>
#include <QStringList>
#include <optional>

#include "platform/db/database.h"

namespace borvex::exchange {

inline const QString kUnknownNote = QStringLiteral("Bon Livraison inconnu");
inline const QString kNoteWithoutLines = QStringLiteral("Aucune ligne sur ce Bon Livraison");

// The tripro columns an exported row writes, in the order they are filled; the last three only
// in the installations KJ, KB, KF and KD.
const QStringList& exportColumns(const QString& cod_inst);

// One exchange row from a unit (a strproduit row) and its delivery-note line (fac_ht, fac_ttc):
// the sender's purchase price is never sent (pro_pac 0), the line's amount is the price
// (pro_vte: fac_ht, the exchange table giving pro_tar no default), the note's currency
// `fac_mon` replaces the unit's, and an empty lot goes as two spaces (Null stays Null).
QVariantList exportRow(const db::Record& unit, const db::Record& line, const QVariant& fac_mon,
                       const QString& cod_inst);

// "EXBL" + the file number + ".mdb"; "EXBL.mdb" when no note was found.
QString exchangeFileName(const QString& fileNumber);

// The number box's text formatted "000000"; nullopt when it holds anything but digits.
std::optional<QString> noteNumber(const QString& typed);

struct NoteTaken {
    QString refusal;  // kUnknownNote, kNoteWithoutLines; empty when taken
    bool headerFound = false;
    int rows = 0;  // rows added to tripro
};

// The export sends the units as they stand; the extraction puts the note's client, number and
// date into clt_dep, num_vte and dat_vte.
enum class NoteUse { Export, Extraction };

// Adds the units of delivery note `number` ("000000" text) to the exchange table of `work`
// (tripro.mdb), reading its header and lines from `sales` (vente.mdb) and the units from `main`
// (borvex.mdb; may be the same connection). The rows of one note go in together or not at all.
NoteTaken takeDeliveryNote(db::Database& sales, db::Database& main, db::Database& work,
                           const QString& number, const QString& cod_inst,
                           NoteUse use = NoteUse::Export);

// Empties the exchange table (the window's loading).
void clearExchangeTable(db::Database& work);

}  // namespace borvex::exchange
