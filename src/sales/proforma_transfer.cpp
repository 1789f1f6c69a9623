/*
 * Turns a proforma into a delivery note of the sales documents. transferRefusal reads proforma.mdb
 * on its own and reports why a transfer would be refused. transferToDeliveryNote opens the sales
 * documents, attaches proforma.mdb under the alias kAlias, and inside one transaction rereads the
 * header and applies the same refusal rules. It then takes a note number, writes the header copy,
 * marks the proforma and copies the carried line rows. Because the refusal is checked before
 * takeDocumentNumber, a refused proforma takes no note number.
 */
#include "sales/proforma_transfer.h"

#include "platform/db/attachment.h"
#include "platform/text/dates.h"
#include "sales/document_rows.h"
#include "sales/document_store.h"
#include "sales/numbering.h"
#include "sales/proforma_documents.h"
#include "shell/app_state.h"

namespace borvex::sales::proforma {

namespace {

const QString kAlias = QStringLiteral("prf");
const QString kNoteHeaders = QStringLiteral("strlive");
const QString kNoteLines = QStringLiteral("strlivl");

// `schema` is empty when proforma.mdb is opened directly and "prf." when it is attached. If
// several ENT rows share a year and number, the earliest rowid wins.
std::optional<db::Record> proformaHeader(db::Database& db, const QString& schema,
                                         const DocumentKey& key) {
    return db.selectOne(QStringLiteral("SELECT rowid, * FROM %1strface WHERE fac_aa = ? AND "
                                       "fac_no = ? AND fac_lg = 'ENT' ORDER BY rowid LIMIT 1")
                            .arg(schema),
                        {key.year, key.number});
}

std::optional<QString> refusalOf(const std::optional<db::Record>& header) {
    if (!header) return msg::kUnknownProforma;
    if (header->text("fac_cpt") == kTransferredMark) return msg::kTransferred;
    return std::nullopt;
}

// Every column of `target` that the source row holds, but those the transfer sets itself.
db::Record copied(const db::Record& source, const QStringList& target, const QStringList& own) {
    db::Record r;
    // Columns in `own` are matched without regard to case. A target column the source row lacks
    // stays unset. For example, with target fac_aa, fac_ref, fac_qte and own {fac_aa}, only
    // fac_ref and fac_qte are copied.
    for (const QString& column : target)
        if (!own.contains(column, Qt::CaseInsensitive) && source.contains(column))
            r.set(column, source.value(column));
    return r;
}

// A row of the proforma goes into the note: the placeholder, a free text, a non-tracked article.
bool carried(const db::Record& row) {
    // The placeholder and "TX" rows pass before any article test, so they are carried even when no
    // article matches their reference. An article row needs a matching article (known = 1) whose
    // genre, taken from the first match by rowid, is neither empty nor "O".
    if (row.text("fac_lg") == kPlaceholderLine) return true;
    if (row.text("fac_ref") == QLatin1String("TX")) return true;
    const QString genre = row.text("genre");
    return row.value("known").toInt() == 1 && !genre.isEmpty() && genre != QLatin1String("O");
}

}  // namespace

std::optional<QString> transferRefusal(const shell::AppState& s, const DocumentKey& proforma) {
    // Opened without the sales database, so the header is read with an empty schema prefix.
    db::Database db = db::Database::openPath(proformaPath(s));
    return refusalOf(proformaHeader(db, QString(), proforma));
}

NoteTransfer transferToDeliveryNote(const shell::AppState& s, const DocumentKey& proforma,
                                    const QString& today) {
    NoteTransfer out;
    DocumentStore sales = openSalesDocuments(s);
    db::Database& db = sales.db();
    db::Attachment attached(db, proformaPath(s), kAlias);
    const QString prf = kAlias + QLatin1Char('.');

    // The header is read again inside the transaction, not taken from an earlier transferRefusal
    // call, so the check and the "T" mark belong to the same transaction.
    db::Transaction tx(db);
    const std::optional<db::Record> header = proformaHeader(db, prf, proforma);
    if (const std::optional<QString> refusal = refusalOf(header)) {
        out.refusal = *refusal;
        return out;
    }
    // `today` is "dd/mm/yyyy", so its last four characters, "yyyy", become the note's year.
    out.note.year = today.right(4);
    out.note.number = takeDocumentNumber(sales, DocKind::Delivery, out.note.year);

    db::Record note = copied(*header, db.columns(kNoteHeaders),
                             {"fac_aa", "fac_no", "fac_lg", "fac_datf", "tri_datf", "fac_blv"});
    note.set("fac_aa", out.note.year);
    note.set("fac_no", out.note.number);
    note.set("fac_lg", kHeaderRow);
    note.set("fac_datf", today);
    note.set("tri_datf", text::toSortKey(today));
    note.set("fac_blv", proforma.number);
    db.insert(kNoteHeaders, note);

    // Only the header row that was read is marked, located by its rowid.
    db.exec(QStringLiteral("UPDATE %1strface SET fac_cpt = ? WHERE rowid = ?").arg(prf),
            {kTransferredMark, header->value("rowid")});

    const QStringList noteColumns = db.columns(kNoteLines);
    QStringList own{"fac_aa", "fac_no", "fac_nbl"};
    // fac_li3 is neither copied nor set unless the user folder is KR, so the third label reaches
    // the note only there.
    if (!shell::isUserFolderKR(s)) own << "fac_li3";
    const QVector<db::Record> rows = db.select(
        QStringLiteral("SELECT l.*, (SELECT art_aig FROM strarticle a WHERE a.art_ref = l.fac_ref "
                       "ORDER BY a.rowid LIMIT 1) AS genre, EXISTS (SELECT 1 FROM strarticle a "
                       "WHERE a.art_ref = l.fac_ref) AS known FROM %1strfacl l WHERE l.fac_aa = ? "
                       "AND l.fac_no = ? ORDER BY l.fac_lg, l.rowid")
            .arg(prf),
        {proforma.year, proforma.number});
    bool placeholder = false;
    for (const db::Record& row : rows) {
        if (!carried(row)) continue;
        if (row.text("fac_lg") == kPlaceholderLine) {
            // Later placeholder rows are skipped and not counted in out.lines.
            if (placeholder) continue;  // a document has one placeholder
            placeholder = true;
        }
        db::Record line = copied(row, noteColumns, own);
        line.set("fac_aa", out.note.year);
        line.set("fac_no", out.note.number);
        line.set("fac_nbl", proforma.number);
        db.insert(kNoteLines, line);
        ++out.lines;
    }
    // Every document has its placeholder, also when the proforma's was lost.
    if (!placeholder) {
        // The added placeholder is counted as well, so out.lines equals the number of rows
        // written.
        ensurePlaceholder(db, kNoteLines, out.note);
        ++out.lines;
    }
    // An exception thrown before this point skips the commit.
    tx.commit();
    return out;
}

}  // namespace borvex::sales::proforma
