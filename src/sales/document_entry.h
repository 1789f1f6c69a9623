#pragma once
// What the sales entry window (T_gestion) asks of the data beyond the writers of
// document_writer.h, tracked_lines.h, footer.h and note_integration.h: the header checks of
// "&Valider", the deletion of a line with its unit and stock put back, the deletion of a new
// document left without lines, the stock warning of a stocked article, the print window of the
// installation and the delivery addresses of blent.mdb.
//
// Deleting a line, in one transaction:
//  - a line taken from an integrated delivery note stays (the note is invoiced through it);
//  - a tracked unit goes back only while it stands where this document put it: on a sale, state
//    "L" (delivery note) or "O" (invoice, slip) with the document's number and client, which
//    then returns to stock ("N", the sale's fields emptied, its depot unchanged); on a credit
//    note, state "N" in the return depot with the document's number, which then returns to its
//    sale: state "O", the number, date and depot of the unit's latest sale line of the same
//    tables. Otherwise the line stays and the refusal says why;
//  - art_stk of a tracked ("O") or stocked ("K") article takes the line's quantity back;
//  - the line row goes; memo rows are lines of their own.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "data/unit_movements.h"
#include "platform/db/database.h"
#include "sales/header_boxes.h"  // orderDateToStore
#include "sales/document_kind.h"
#include "sales/document_writer.h"
#include "sales/outcome.h"

namespace borvex::shell {
struct AppState;
}

namespace borvex::sales {

class DocumentStore;

namespace msg {
inline const QString kOrderAfterDocument = QStringLiteral("Date commande > date du document");
inline const QString kLineOfNote = QStringLiteral(
    "Cette ligne vient d'un bon de livraison repris : elle ne peut pas être supprimée");
inline const QString kUnitElsewhere = data::msg::kUnitChangedSince;
inline const QString kSaleNotFound = QStringLiteral(
    "La vente d'origine de cette immatriculation est introuvable : ligne non supprimée");
inline const QString kLineGone = QStringLiteral("Cette ligne n'existe plus");
inline const QString kDocumentHasLines = QStringLiteral("Ce document a des lignes");
inline const QString kStockShort = QStringLiteral("Attention : stock insuffisant, en stock : ");
inline const QString kPrintUnavailable =
    QStringLiteral("L'édition de ce document n'est pas encore disponible (fenêtre %1).");
}  // namespace msg

// ---- Header ----

// A refused header: the message and the objectName of the box to correct.
struct HeaderRefusal {
    QString message;
    QString focus;
};
// The checks of the header's "&Valider", in this order: a client, an order date that is empty
// (or the empty mask) or a real date, a real document date, an order date not after the
// document's, a known currency.
std::optional<HeaderRefusal> checkHeaderEntry(db::Database& db, const HeaderValues& header);

// ---- Lines ----

struct LineDeleted {
    QString refusal;
    double ht = 0;  // the amount excluding VAT the document loses
    bool ok() const { return refusal.isEmpty(); }
};
LineDeleted deleteDocumentLine(DocumentStore& store, DocKind kind, const DocumentKey& key,
                               const QString& lineCode);

// Deletes a document that has no line (its header rows and its placeholder), in one
// transaction; refused for a document transferred or with lines.
Outcome deleteEmptyDocument(DocumentStore& store, DocKind kind, const DocumentKey& key);

// The stock of a stocked article ("K") when `qte` is more than it: the warning's figure.
std::optional<double> stockShortage(db::Database& db, const QString& ref, double qte);

// ---- Printing ----

// The print window of a document just entered: KD "T_docedt3" whatever the document; any other
// installation asks the barcode question: Yes "T_docbarre"; No "T_docedt" for KJ, KB and KF,
// nothing ("") for KE, "T_docedt2" otherwise.
QString entryPrintWindow(const QString& installation, const std::function<bool()>& askBarcode);

// ---- Delivery addresses (blent.mdb, installation KA with access code KR and a user code) ----

// blent.mdb in the user folder.
QString deliveryAddressPath(const shell::AppState& s);
// The five lines of a delivery note's address; nullopt without the file or the row.
std::optional<QStringList> readDeliveryAddress(const QString& path, const QString& number);
// Writes the note's address (one row, bl_cod the number), creating the file and its table when
// missing; the row of that number is replaced.
void saveDeliveryAddress(const QString& path, const QString& number, const QStringList& lines);

}  // namespace borvex::sales
