#pragma once
// The connection the sales code works on: a documents file (vente.mdb, proforma.mdb or
// veldanor.mdb) with the main database borvex.mdb attached, so that a unit, a document line and
// an article's stock are written in one transaction.
//
// Table names stay unqualified in the queries: the document tables are found in the documents
// file, the articles, units and reference tables in the main database (neither file holds the
// other's tables). Every writer takes its transaction on db(), so it locks the files in the one
// order of platform/db/lock_order.h (documents file, then main database, then any file attached
// for the run), and two workstations never wait on each other crosswise.
//
// The archive historic.mdb is never part of these transactions: the numbering reads the numbers
// it holds before each transaction begins (ArchivedNumbers), so a workstation holding the
// archive makes a writer of the documents wait only when it changed the archive meanwhile.

#include <QString>
#include <memory>

#include "platform/db/database.h"
#include "sales/archived_numbers.h"

namespace borvex::shell {
struct AppState;
}

namespace borvex::sales {

// How the documents of a file are numbered (numbering.h).
enum class NumberSeries {
    AfterLastRow,  // the last header row's number + 1, past the numbers used in the same year
    Continuous,    // the highest number of the file + 1: one series that never starts again
    AfterLastRowAllYears,  // the last header row's number + 1, past the numbers used in any
                           // year (documents found by their number alone: the proformas)
};

class DocumentStore {
public:
    // `archivePath`: historic.mdb beside the documents, whose numbers the numbering keeps clear
    // of when it exists (empty for files without an archive). Throws DbError when a documents or
    // main file is missing.
    DocumentStore(const QString& documentsPath, const QString& mainPath,
                  const QString& archivePath = {},
                  NumberSeries series = NumberSeries::AfterLastRow);

    db::Database& db() { return db_; }
    const QString& documentsPath() const { return documentsPath_; }
    const QString& archivePath() const { return archivePath_; }
    NumberSeries series() const { return series_; }
    // The archive's numbers, read before each transaction on db(); null without an archive.
    ArchivedNumbers* archivedNumbers() { return archived_.get(); }

private:
    db::Database db_;
    QString documentsPath_;
    QString archivePath_;
    NumberSeries series_;
    std::shared_ptr<ArchivedNumbers> archived_;
};

// vente.mdb and historic.mdb lie where the sales-database location rule says (the same file for
// the entry, its prints and the transfer slips); borvex.mdb in the data folder.
QString salesDatabasePath(const shell::AppState& s);
QString archiveDatabasePath(const shell::AppState& s);
QString mainDatabasePath(const shell::AppState& s);

// The sales documents of the dossier: vente.mdb by the location rule, with borvex.mdb.
DocumentStore openSalesDocuments(const shell::AppState& s);

}  // namespace borvex::sales
