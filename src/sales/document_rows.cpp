/*
 * Reads one document's rows by year and number, in the table pair its kind selects. writableHeader
 * is the gate each writer passes inside its transaction before changing a row, ensurePlaceholder
 * keeps the "000" line present before a line goes in, and documentKind reads the lines to tell a
 * sale from a credit.
 */
#include "sales/document_rows.h"

#include "sales/outcome.h"

namespace borvex::sales {

std::optional<db::Record> headerRow(db::Database& db, DocKind kind, const DocumentKey& key) {
    // When "ENT" rows repeat, the oldest by rowid is taken; rowid is selected so that updateHeader
    // can rewrite that exact row.
    return db.selectOne(QStringLiteral("SELECT rowid, * FROM %1 WHERE fac_aa = ? AND fac_no = ? "
                                       "AND fac_lg = ? ORDER BY rowid LIMIT 1")
                            .arg(db::Database::quoted(tablesOf(kind).header)),
                        {key.year, key.number, kHeaderRow});
}

WritableHeader writableHeader(db::Database& db, DocKind kind, const DocumentKey& key) {
    WritableHeader w;
    w.row = headerRow(db, kind, key);
    if (!w.row)
        w.refusal = msg::kUnknownDocument;
    else if (w.row->text("fac_cpt") == kTransferredMark)
        w.refusal = msg::kTransferred;
    // The row is dropped on any refusal, so callers test `row` alone; only the message tells
    // unknown from transferred.
    if (!w.refusal.isEmpty()) w.row.reset();
    return w;
}

void ensurePlaceholder(db::Database& db, const QString& linesTable, const DocumentKey& key) {
    const QVariant present = db.scalar(
        QStringLiteral("SELECT 1 FROM %1 WHERE fac_aa = ? AND fac_no = ? AND fac_lg = ? LIMIT 1")
            .arg(db::Database::quoted(linesTable)),
        {key.year, key.number, kPlaceholderLine});
    // Repeated line writes thus never add a second "000".
    if (present.isValid()) return;
    db::Record row;
    row.set("fac_aa", key.year);
    row.set("fac_no", key.number);
    row.set("fac_lg", kPlaceholderLine);
    db.insert(linesTable, row);
}

DocKind documentKind(db::Database& db, DocKind kind, const DocumentKey& key) {
    // The placeholder is left out of the test; memo and free-text rows hold quantity 0, so only a
    // line with a negative quantity makes the document a credit.
    const QVariant negative = db.scalar(
        QStringLiteral("SELECT 1 FROM %1 WHERE fac_aa = ? AND fac_no = ? AND fac_lg <> ? AND "
                       "fac_qte < 0 LIMIT 1")
            .arg(db::Database::quoted(tablesOf(kind).lines)),
        {key.year, key.number, kPlaceholderLine});
    return kindByLines(kind, negative.isValid());
}

}  // namespace borvex::sales
