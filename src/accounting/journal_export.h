#pragma once
// Writing the sales-journal entries of compta.mdb into the import file of a package: the work
// table refilled, the totals, the file in the work folder written whole or not at all. The CCMX
// package first removes the pieces that hold a negative amount.

#include <QString>
#include <QStringList>
#include <QVector>

#include "accounting/export_formats.h"
#include "platform/db/database.h"

namespace borvex::accounting {

inline const QString kNoEntries = QStringLiteral("Aucune ecriture");

// The entries of the sales journal by month, piece and entry (the journal listing's order).
QVector<JournalEntry> journalEntries(db::Database& compta);

// Removes every piece holding a negative amount; the message of each, in the entries' order.
QStringList removeNegativePieces(db::Database& compta);

struct ExportResult {
    QString refusal;      // kNoEntries, or why the file could not be written (old file kept)
    QStringList removed;  // CCMX: "la piece comptable ... n'est pas enregistrée en compta"
    Totals totals;
    QString path;  // the file written
};

// On `compta` (compta.mdb alone, or attached as the main schema's neighbour: table names are
// unqualified). Throws DbError with nothing changed.
ExportResult exportJournal(db::Database& compta, Package package, const QString& workFolder);

}  // namespace borvex::accounting
