#pragma once
// Reading and checking the rows of one document, inside or outside a transaction.
//
// A document is its "ENT" header row (fac_aa, fac_no, fac_lg "ENT"), the "F01".. rows of the
// delivery notes it integrated, the placeholder line "000" and its lines "001".."999". A document
// whose fac_cpt is "T" (transferred to accounting, or a delivery note invoiced) is never written
// again.

#include <QString>
#include <optional>

#include "platform/db/database.h"
#include "sales/document_kind.h"

namespace borvex::sales {

inline const QString kHeaderRow = QStringLiteral("ENT");
inline const QString kPlaceholderLine = QStringLiteral("000");
inline const QString kTransferredMark = QStringLiteral("T");
inline const QString kNewMark = QStringLiteral("N");  // fac_cpt of a document not transferred
inline const QString kNoSourceNumber = QStringLiteral("000000");

// The document's "ENT" row with its "rowid"; nullopt when there is none.
std::optional<db::Record> headerRow(db::Database& db, DocKind kind, const DocumentKey& key);

// The "ENT" row of a document that may be written, or the refusal (unknown, transferred).
struct WritableHeader {
    std::optional<db::Record> row;
    QString refusal;
};
WritableHeader writableHeader(db::Database& db, DocKind kind, const DocumentKey& key);

// Adds the placeholder line "000" when the document has none.
void ensurePlaceholder(db::Database& db, const QString& linesTable, const DocumentKey& key);

// The kind of the document shown: for the invoice and slip tables, a credit note as soon as one
// of its lines has a negative quantity.
DocKind documentKind(db::Database& db, DocKind kind, const DocumentKey& key);

}  // namespace borvex::sales
