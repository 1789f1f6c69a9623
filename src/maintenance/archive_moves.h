#pragma once
// Moves between the working files and the archive historic.mdb: sales documents and transfer
// slips (vente.mdb), sold units with their movement journal (borvex.mdb).
//
// One algorithm for both directions: only the source and destination schemas swap. Each item
// (a document with all its header rows "ENT", "F01".. and all its lines "000".., a slip, a unit
// with its strmouvement rows) is copied whole then deleted at its source, inside one transaction
// spanning both files in rollback-journal mode, so that a stop at any point leaves it whole in
// exactly one file. Several items share a transaction to keep the commits few; none waits on
// the user; between two transactions the files are left free a moment for the other
// workstations. Every column of the layouts moves as stored, Null included.
//
// Numbering: a series goes on from its newest "ENT" row (data/document_series.h). A document or
// slip brought back is stored before every header row of vente.mdb (rowids below the lowest), so
// it never becomes that row: the next number stays the one after the newest document written
// there, a renumbering restart in a new year included.
//
// A missing file throws db::DbError (kFileNotFound); the caller shows the data error report.

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

#include "sales/document_kind.h"

namespace borvex::maintenance {

enum class MoveDirection { Archive, Reactivate };

namespace msg {
inline const QString kDocumentInDestination =
    QStringLiteral("Document %1/%2 déjà présent dans la base de destination : non déplacé");
inline const QString kSlipInDestination =
    QStringLiteral("Bon de transfert %1/%2 déjà présent dans la base de destination : non déplacé");
inline const QString kUnitInDestination = QStringLiteral("immat en double ");
inline const QString kNotRollbackJournal =
    QStringLiteral("La base %1 n'est pas en mode journal : déplacement impossible");
}  // namespace msg

// What a move did: the items moved and a French message for each one left where it was.
struct MoveResult {
    int moved = 0;
    QStringList refusals;
};

// Whether the transfer mark "T" of the "ENT" row chooses the documents: archiving delivery
// notes, invoices and credit notes.
bool transferMarkChooses(sales::DocKind kind, MoveDirection direction);

// The documents of `kind`'s tables, year `year`, numbers `first`..`last` (six-digit texts),
// chosen by their "ENT" row: marked "T" when delivery notes or invoices are archived, any mark
// for consignment slips and for every reactivation.
MoveResult moveDocuments(const QString& salesPath, const QString& archivePath, sales::DocKind kind,
                         MoveDirection direction, const QString& year, const QString& first,
                         const QString& last);
// The documents that moveDocuments would take, by number (the count of the windows).
QStringList documentsToMove(const QString& salesPath, const QString& archivePath,
                            sales::DocKind kind, MoveDirection direction, const QString& year,
                            const QString& first, const QString& last);

// The transfer slips of year `year`, numbers `first`..`last`, headers strbtre and lines strbtrl;
// then the lines of the range whose header is not in the source. `moved` counts the slips.
MoveResult moveSlips(const QString& salesPath, const QString& archivePath, MoveDirection direction,
                     const QString& year, const QString& first, const QString& last);
QStringList slipsToMove(const QString& salesPath, const QString& archivePath,
                        MoveDirection direction, const QString& year, const QString& first,
                        const QString& last);

// A unit by its key (pro_ann, imm_art).
struct UnitKey {
    QString year;
    QString immat;
};
// The sold units (tes_vte "O") whose key, century then immatriculation, lies between the
// ten-character keys `first` and `last`, in the order of their immatriculation.
QVector<UnitKey> unitsToMove(const QString& mainPath, const QString& archivePath,
                             MoveDirection direction, const QString& first, const QString& last);
// The units `units` of strproduit, each with its strmouvement rows (mvt_seq kept): those still
// sold (tes_vte "O") when their transaction runs.
MoveResult moveUnits(const QString& mainPath, const QString& archivePath, MoveDirection direction,
                     const QVector<UnitKey>& units);

// Items per transaction (0: as many as hold the files about a second). Tests make batches
// small, so that a stop lands between and inside them.
void setItemsPerTransaction(int items);

}  // namespace borvex::maintenance
