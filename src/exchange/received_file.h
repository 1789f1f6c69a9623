#pragma once
// A received delivery-note file (tripro.mdb of the sender) is outside input: it is copied to a
// private temporary file, opened read-only there, and checked (a tripro table with every unit
// column, no more rows than the month has numbers left, its integrity) before a row is read.
// The rows are then read a piece at a time, each texts cut and values checked as it comes
// (integration_rows.h), so a file of a million rows or of ten-megabyte texts is refused or read
// within a bounded memory. The original is never opened nor touched.

#include <QString>
#include <QVector>
#include <functional>

#include "platform/db/database.h"

namespace borvex::exchange {

inline const QString kExchangeTable = QStringLiteral("tripro");
inline const QString kMissingExchangeFile = QStringLiteral("Fichier d'échange introuvable : %1");
inline const QString kDamagedExchangeFile =
    QStringLiteral("Fichier d'échange endommagé ou illisible : %1");
inline const QString kForeignExchangeFile =
    QStringLiteral("Ce fichier n'est pas un fichier d'échange de bons de livraison : %1");

inline const QString kLongExchangeFile = QStringLiteral(
    "Fichier d'échange trop long : %1 produits pour %2 immatriculations libres ce mois-ci, rien "
    "n'est intégré");

// The most rows a file may hold: the numbers one month has.
inline constexpr int kMostReceivedRows = 9999;

// The numbers left in the month of the file's first delivery-note date (its first row's
// dat_vte, Null read as ""), at most kMostReceivedRows.
using RoomForFile = std::function<int(const QString& firstNoteDate)>;
// Rows read so far, of `total`.
using ReadProgress = std::function<void(int read, int total)>;

struct ReceivedFile {
    QString error;             // a French message; empty when the rows were read
    QVector<db::Record> rows;  // tripro, in the table's order
    bool ok() const { return error.isEmpty(); }
};

// Never throws: every failure is the message of `error`. Without `room` a file may hold
// kMostReceivedRows rows.
ReceivedFile readReceivedFile(const QString& path, const RoomForFile& room = {},
                              const ReadProgress& progress = {});

// Replaces the rows of the exchange table of `work` (the integration's work file) by `rows`, so
// that the window's grid shows them; one transaction.
void storeReceivedRows(db::Database& work, const QVector<db::Record>& rows);

}  // namespace borvex::exchange
