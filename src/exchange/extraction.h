#pragma once
// The extraction of delivery notes to a comma-separated file for another program: the units
// gathered in the work table tripro (takeDeliveryNote with NoteUse::Extraction), one line each,
// in the data folder as "Mvtbl" + the first note's number + ".csv" (cp1252, CR LF).
//
// A field holding a comma, a double quote or a line break is quoted (RFC 4180), so that a
// label or a price written with the decimal comma ("1234,5") does not shift the columns; every
// other field is written exactly as stored.

#include <QString>
#include <QStringList>

#include "platform/db/database.h"

namespace borvex::exchange {

inline const QString kExtractionHeader = QStringLiteral(
    "immat-borvex,immat_frs,reference,lot,LPP,nho,peremption,num-ste,type-doc,no-doc,date-doc,"
    "no-client,nom-client,P-Vente,tarif");

// rep_don + "Mvtbl" + the first note's number + ".csv".
QString extractionPath(const QString& dataFolder, const QString& firstNumber);

// One field as the file holds it.
QString csvField(const QString& value);

// The line of one tripro row (fifteen fields).
QString extractionLine(const db::Record& row);

// The header line and one line per row of tripro, by note number then reference.
QStringList extractionLines(db::Database& work);

struct Extraction {
    int rows = 0;
    QString message;  // "FICHIER " + path + "TERMINE", or why the file was not written
    bool ok = false;
};
// Writes the file whole (or leaves the previous one as it was).
Extraction writeExtraction(db::Database& work, const QString& path);

}  // namespace borvex::exchange
