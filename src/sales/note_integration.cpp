/*
 * Lets an invoice or consignment slip take over a client's open delivery notes, and gives them
 * back. openNotesSelect and openDeliveryNotes choose the notes that may be offered.
 * integrateDeliveryNote runs in one transaction: it copies the note's header as an "F.." row,
 * copies its lines, renumbering them with the numbering helpers, moves the delivered units, and
 * marks the note transferred. releaseIntegratedNotes undoes that mark when the document or one of
 * its "F.." rows is deleted, inside the caller's transaction.
 */
#include "sales/note_integration.h"

#include "platform/text/codes.h"
#include "platform/text/dates.h"
#include "sales/document_rows.h"
#include "sales/document_store.h"
#include "sales/numbering.h"
#include "sales/outcome.h"
#include "sales/unit_moves.h"

namespace borvex::sales {

namespace {

// Pads the number to two digits: 1 gives "F01" and 12 gives "F12".
QString noteRowLabel(int n) {
    return QStringLiteral("F") + text::padCode(n, 2);
}

// The "F01".. rows of a document, in label order.
QVector<db::Record> noteRows(db::Database& db, const QString& table, const DocumentKey& key) {
    // The GLOB keeps only note copies and leaves out the "ENT" row. The rowid is selected so that
    // later rows can be deleted by it.
    return db.select(QStringLiteral("SELECT rowid, * FROM %1 WHERE fac_aa = ? AND fac_no = ? AND "
                                    "fac_lg GLOB 'F[0-9][0-9]' ORDER BY fac_lg")
                         .arg(db::Database::quoted(table)),
                     {key.year, key.number});
}

// Copies every column except rowid, compared without case, so the record inserts as a new row.
db::Record withoutRowid(const db::Record& row) {
    db::Record r;
    for (int i = 0; i < row.size(); ++i)
        if (row.names()[i].compare(QLatin1String("rowid"), Qt::CaseInsensitive) != 0)
            r.set(row.names()[i], row.value(i));
    return r;
}

}  // namespace

// Takes one parameter, the client. A NULL fac_cpt counts as open, because "<> 'T'" is never true
// for NULL. EXISTS requires a line other than the placeholder "000".
QString openNotesSelect(const QString& columns) {
    return QStringLiteral(
               "SELECT %1 FROM strlive h WHERE h.fac_clt = ? AND h.fac_lg = 'ENT' AND "
               "(h.fac_cpt IS NULL OR h.fac_cpt <> 'T') AND EXISTS (SELECT 1 FROM strlivl l "
               "WHERE l.fac_aa = h.fac_aa AND l.fac_no = h.fac_no AND l.fac_lg <> '000') "
               "ORDER BY h.fac_no, h.fac_aa")
        .arg(columns);
}

QVector<DocumentKey> openDeliveryNotes(db::Database& db, const QString& client) {
    QVector<DocumentKey> notes;
    for (const db::Record& r : db.select(openNotesSelect(QStringLiteral("h.fac_aa, h.fac_no")),
                                         {client}))
        notes.append({r.text("fac_aa"), r.text("fac_no")});
    return notes;
}

// Reads the document's "F.." rows, or only `headerRow` when it is given. Each row's fac_blv names
// the note it came from.
void releaseIntegratedNotes(db::Database& db, DocKind kind, const DocumentKey& key,
                            const QString& headerRow) {
    const DocTables doc = tablesOf(kind);
    QString sql = QStringLiteral("SELECT fac_blv, fac_datf, fac_clt FROM %1 WHERE fac_aa = ? AND fac_no = ? AND "
                                 "fac_lg GLOB 'F[0-9][0-9]'")
                      .arg(db::Database::quoted(doc.header));
    QVariantList params{key.year, key.number};
    if (!headerRow.isEmpty()) {
        sql += QStringLiteral(" AND fac_lg = ?");
        params << headerRow;
    }
    // The row is a copy of the note's header: its date gives the note's year.
    for (const db::Record& r : db.select(sql, params))
        db.exec(QStringLiteral("UPDATE strlive SET fac_cpt = ? WHERE fac_aa = ? AND fac_no = ? "
                               "AND fac_lg = ? AND fac_clt = ? AND fac_cpt = ?"),
                {kNewMark, r.text("fac_datf").right(4), r.text("fac_blv"), kHeaderRow,
                 r.text("fac_clt"), kTransferredMark});
}

NoteIntegrated integrateDeliveryNote(DocumentStore& store, DocKind kind, const DocumentKey& key,
                                     const DocumentKey& note) {
    // Only invoices and consignment slips may integrate notes. Every refusal below returns before
    // commit, so nothing is committed.
    if (kind != DocKind::Invoice && kind != DocKind::Consignment)
        return refusedWith<NoteIntegrated>(msg::kNotAnInvoice);
    db::Database& db = store.db();
    const DocTables doc = tablesOf(kind);
    const DocTables notes = tablesOf(DocKind::Delivery);
    NoteIntegrated out;

    db::Transaction tx(db);
    const WritableHeader header = writableHeader(db, kind, key);
    if (!header.row) return refusedWith<NoteIntegrated>(header.refusal);
    // The note is checked inside the transaction. A missing note, one already transferred, or one
    // of another client is refused.
    const std::optional<db::Record> noteHeader = headerRow(db, DocKind::Delivery, note);
    if (!noteHeader || noteHeader->text("fac_cpt") == kTransferredMark ||
        noteHeader->text("fac_clt") != header.row->text("fac_clt"))
        return refusedWith<NoteIntegrated>(msg::kNoteNotOpen);

    const QVector<db::Record> integrated = noteRows(db, doc.header, key);
    // Labels run from "F01" to "F99", so a 100th note is refused.
    if (integrated.size() >= kMaxNoteRows) return refusedWith<NoteIntegrated>(msg::kTooManyNotes);
    const QVector<db::Record> noteLines =
        db.select(QStringLiteral("SELECT * FROM %1 WHERE fac_aa = ? AND fac_no = ? AND fac_lg <> ? "
                                 "ORDER BY fac_lg")
                      .arg(db::Database::quoted(notes.lines)),
                  {note.year, note.number, kPlaceholderLine});
    const int count = noteLines.size();
    // A note still being entered on another workstation, or left empty, is not invoiced.
    if (count == 0) return refusedWith<NoteIntegrated>(msg::kNoteEmpty);
    const int last = lastLineNumber(db, doc.lines, key);
    if (last + count > kLastIntegratedLine) return refusedWith<NoteIntegrated>(msg::kDocumentFull);

    // Notes of higher numbers already integrated: this one goes before them.
    QVector<db::Record> later;
    // Later notes are those with a higher fac_blv. The comparison is on text, which follows number
    // order for codes of equal width.
    for (const db::Record& r : integrated)
        if (r.text("fac_blv") > note.number) later.append(r);
    // Example: with three notes integrated, one of them later, this note gets label 2 + 1 = 3
    // ("F03"), and the later note becomes "F04".
    const int label = integrated.size() - later.size() + 1;
    int firstLine = last + 1;
    // firstLine becomes the lowest line of the later notes. shiftLines moves those lines down by
    // count to free firstLine..firstLine+count-1. When the later notes have no lines, the new
    // lines go after the last one.
    if (!later.isEmpty()) {
        QVariantList params{key.year, key.number};
        QStringList marks;
        for (const db::Record& r : later) {
            params << r.text("fac_blv");
            marks << QStringLiteral("?");
        }
        const QVariant first = db.scalar(
            QStringLiteral("SELECT MIN(CAST(fac_lg AS INTEGER)) FROM %1 WHERE fac_aa = ? AND "
                           "fac_no = ? AND fac_nbl IN (%2)")
                .arg(db::Database::quoted(doc.lines), marks.join(',')),
            params);
        if (!first.isNull()) {
            firstLine = first.toInt();
            shiftLines(db, doc.lines, key, firstLine, count);
        }
        // The later rows go after the new one, in the table's order as in their labels.
        for (const db::Record& r : later) db.deleteRowid(doc.header, r.value("rowid").toLongLong());
    }

    // The note's header is copied with its own columns kept and only the document's key, the new
    // label and the note's number changed.
    db::Record row = withoutRowid(*noteHeader);
    row.set("fac_aa", key.year);
    row.set("fac_no", key.number);
    row.set("fac_lg", noteRowLabel(label));
    row.set("fac_blv", note.number);
    db.insert(doc.header, row);
    // The later rows are inserted again, with labels after the new one.
    for (int i = 0; i < later.size(); ++i) {
        db::Record moved = withoutRowid(later[i]);
        moved.set("fac_lg", noteRowLabel(label + 1 + i));
        db.insert(doc.header, moved);
    }

    ensurePlaceholder(db, doc.lines, key);
    const QString date = header.row->text("fac_datf");
    const QString patient = kPatientOfNote + noteHeader->text("fac_pat");
    // These fields are written on each delivered unit: state "O", the document's number, its date
    // and sort key, and the patient prefixed "BL/".
    db::Record invoiced;
    invoiced.set("tes_vte", QStringLiteral("O"));
    invoiced.set("num_vte", key.number);
    invoiced.set("dat_vte", date);
    invoiced.set("tri_vte", text::toSortKey(date));
    invoiced.set("reg_pat", patient);
    data::MovementJournal journal(db);
    // Each copied line takes number firstLine+i and carries the note's number in fac_nbl. Lines
    // without an immatriculation move no unit.
    for (int i = 0; i < count; ++i) {
        db::Record line = noteLines[i];
        line.set("fac_aa", key.year);
        line.set("fac_no", key.number);
        line.set("fac_lg", lineCode(firstLine + i));
        line.set("fac_nbl", note.number);
        db.insert(doc.lines, line);
        const QString imm = line.text("fac_imm");
        if (imm.isEmpty()) continue;
        // Only units of that immatriculation still delivered ("L") on this note are moved. Each
        // goes to the document line just written and is counted.
        const QVector<db::Record> units =
            db.select("SELECT rowid, * FROM strproduit WHERE imm_art = ? AND tes_vte = 'L' AND "
                      "num_vte = ?",
                      {imm, note.number});
        for (const db::Record& unit : units) {
            moveUnit(db, journal, unit, invoiced,
                     documentLinePlace(kind, key, lineCode(firstLine + i)));
            ++out.units;
        }
    }
    // The note is marked transferred last, in the same transaction, so a refusal or failure above
    // leaves it open.
    db.exec(QStringLiteral("UPDATE %1 SET fac_cpt = ? WHERE fac_aa = ? AND fac_no = ? AND "
                           "fac_lg = ?")
                .arg(db::Database::quoted(notes.header)),
            {kTransferredMark, note.year, note.number, kHeaderRow});
    tx.commit();
    // headerRow, lines and units report what was written once the commit has succeeded.
    out.headerRow = noteRowLabel(label);
    out.lines = count;
    return out;
}

}  // namespace borvex::sales
