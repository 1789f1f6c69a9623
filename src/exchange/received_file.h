#pragma once
// A received delivery-note file (tripro.mdb of the sender) is outside input: it is copied to a
// private temporary file, opened read-only there, and checked (its integrity, a tripro table with
// every unit column) before a row is read. The original is never opened nor touched.

#include <QString>
#include <QVector>

#include "platform/db/database.h"

namespace borvex::exchange {

inline const QString kExchangeTable = QStringLiteral("tripro");
inline const QString kMissingExchangeFile = QStringLiteral("Fichier d'échange introuvable : %1");
inline const QString kDamagedExchangeFile =
    QStringLiteral("Fichier d'échange endommagé ou illisible : %1");
inline const QString kForeignExchangeFile =
    QStringLiteral("Ce fichier n'est pas un fichier d'échange de bons de livraison : %1");

struct ReceivedFile {
    QString error;             // a French message; empty when the rows were read
    QVector<db::Record> rows;  // tripro, in the table's order
    bool ok() const { return error.isEmpty(); }
};

// Never throws: every failure is the message of `error`.
ReceivedFile readReceivedFile(const QString& path);

// Replaces the rows of the exchange table of `work` (the integration's work file) by `rows`, so
// that the window's grid shows them; one transaction.
void storeReceivedRows(db::Database& work, const QVector<db::Record>& rows);

}  // namespace borvex::exchange
