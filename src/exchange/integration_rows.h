#pragma once
// A received file's rows taken as typed input before any of them becomes a unit: its numbers
// read by the reader of the typed boxes (finite, within the amounts), its texts cut to the widths
// the layout gives the unit's columns, its year one the units' key knows, its sterilisation and
// expiry months in the stored form, and the supplier serials the units would carry found neither
// twice in the file nor on a unit of the same supplier. One refused row refuses the whole file,
// with a French message naming the row and the column.

#include <QString>
#include <QVector>

#include "platform/db/database.h"

namespace borvex::exchange {

// The longest text kept of a column whose layout gives no width: what a text field of the
// sender's database holds at most.
inline constexpr int kLongestReceivedText = 255;

// "Fichier refusé, rien n'a été intégré : ligne 3, zone pro_vte (abc) : montant incorrect".
QString receivedRowRefusal(int rowNumber, const QString& column, const QVariant& value,
                           const QString& why);

// Brings `row` (the rowNumber-th of the file, from 1) to what a window would have written:
// the numbers of the unit's number columns as doubles, every text cut. The sterilisation and
// expiry months (dat_ste, dat_per) are empty or a year and month as the unit window stores them
// ("2026/10"), checked before any cut. "" when the row is taken, otherwise the refusal (`row` is
// then left part-fitted).
QString fitReceivedRow(db::Record& row, int rowNumber);

// The columns of a received row its unit takes its supplier serial (fou_imm) and supplier
// reference (fou_ref) from: the row's own fou_imm and fou_ref when fou_imm holds a serial (Null
// or "" is none), else the sender's immatriculation (imm_art) and reference (ref_art).
struct SupplierColumns {
    QString serial;
    QString reference;
};
SupplierColumns supplierColumnsOf(const db::Record& row);

// The supplier serial the unit of a row carries ("" for Null).
QString unitSerialOf(const db::Record& row);

// The look-up key of a row's article (art_rfou): the supplier reference its unit carries ("" for
// Null, an empty key names no article).
QString articleKeyOf(const db::Record& row);

// The refusal of a serial that two rows give, or that a unit of `supplier` in strproduit of `db`
// already carries; "" when every serial is new. One query for the whole file.
QString checkReceivedSerials(db::Database& db, const QVector<db::Record>& rows,
                             const QString& supplier);

}  // namespace borvex::exchange
