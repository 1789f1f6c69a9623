#include "accounting/journal_export.h"

#include <QDir>
#include <algorithm>

#include "accounting/batch_insert.h"
#include "platform/os/text_file.h"

namespace borvex::accounting {

namespace {

// Read in the piece index's order; the month goes first by a stable sort in memory, cheaper
// than SQLite sorting every row by an expression.
const QString kJournalOrder = QStringLiteral(
    "SELECT mvt_pie, mvt_mvt, mvt_lib, mvt_cpt, mvt_cpcl, mvt_mon, mvt_cod, dte_mvt, dech_mvt, "
    "tri_mvt FROM strecrit WHERE mvt_num = ? ORDER BY mvt_pie, mvt_mvt");

bool journalEmpty(db::Database& compta) {
    return !compta.selectOne("SELECT 1 FROM strecrit WHERE mvt_num = ? LIMIT 1", {kSalesJournal});
}

// By position, in kJournalOrder's column order.
JournalEntry toEntry(const db::Record& r) {
    JournalEntry e;
    e.piece = r.value(0).toInt();
    e.entry = r.value(1).toInt();
    e.label = r.value(2).toString();
    e.account = r.value(3).toString();
    e.clientLedger = r.value(4).toString();
    e.amount = r.value(5).toDouble();
    e.side = r.value(6).toString();
    e.date = r.value(7).toString();
    e.dueDate = r.value(8).toString();
    e.sortKey = r.value(9).toString();
    return e;
}

}  // namespace

QVector<JournalEntry> journalEntries(db::Database& compta) {
    QVector<JournalEntry> entries;
    const QVector<db::Record> rows = compta.select(kJournalOrder, {kSalesJournal});
    entries.reserve(rows.size());
    for (const db::Record& r : rows) entries << toEntry(r);
    const auto byMonth = [](const JournalEntry& a, const JournalEntry& b) {
        return QStringView(a.sortKey).left(6) < QStringView(b.sortKey).left(6);
    };
    // Pieces are numbered in date order: the journal is nearly always in month order already.
    if (!std::is_sorted(entries.begin(), entries.end(), byMonth))
        std::stable_sort(entries.begin(), entries.end(), byMonth);
    return entries;
}

QStringList removeNegativePieces(db::Database& compta) {
    QStringList messages;
    QList<int> removed;
    for (const JournalEntry& e : journalEntries(compta)) {
        if (e.amount >= 0 || removed.contains(e.piece)) continue;
        messages
            << QStringLiteral("la piece comptable %1 n'est pas enregistrée en compta").arg(e.label);
        removed << e.piece;
        compta.exec("DELETE FROM strecrit WHERE mvt_num = ? AND mvt_pie = ?",
                    {kSalesJournal, e.piece});
    }
    return messages;
}

ExportResult exportJournal(db::Database& compta, Package package, const QString& workFolder) {
    ExportResult result;
    const PackageFile& file = packageFile(package);
    db::Transaction transaction(compta);
    if (journalEmpty(compta)) {
        result.refusal = kNoEntries;
        return result;
    }
    if (package == Package::Ccmx) result.removed = removeNegativePieces(compta);
    const QVector<JournalEntry> entries = journalEntries(compta);
    if (entries.isEmpty()) {
        // The removals stand: those pieces are never to be imported.
        transaction.commit();
        result.refusal = kNoEntries;
        return result;
    }

    compta.exec(QStringLiteral("DELETE FROM %1").arg(file.workTable));
    QStringList names;
    for (int i = 1; i <= file.columns; ++i) names << QStringLiteral("c%1").arg(i);
    BatchInsert insert(compta, file.workTable, names);
    result.path = QDir(workFolder).filePath(file.fileName);
    // The file's text is made whole and encoded once: one encoding a line costs more than the
    // line itself.
    const QString lineEnd = QStringLiteral("\r\n");
    QString text;
    text.reserve(entries.size() * 96);
    for (const QString& heading : file.heading) text += heading + lineEnd;
    QVariantList values;
    for (const JournalEntry& e : entries) {
        const QStringList columns = workColumns(package, e);
        values.clear();
        for (const QString& c : columns) values << c;
        insert.add(values);
        addToTotals(package, columns, result.totals);
        text += fileLine(package, columns);
        text += lineEnd;
    }
    insert.flush();
    os::TextFileWriter writer(result.path);
    writer.write(text);
    if (!writer.close()) {
        result.refusal = QStringLiteral("Le fichier %1 n'a pas pu être écrit : %2")
                             .arg(QDir::toNativeSeparators(result.path), writer.errorString());
        // Rolled back: the journal and the work table stay those of the last file written.
        return result;
    }
    transaction.commit();
    return result;
}

}  // namespace borvex::accounting
