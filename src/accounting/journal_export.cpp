#include "accounting/journal_export.h"

#include <QDir>

#include "platform/os/text_file.h"

namespace borvex::accounting {

namespace {

const QString kJournalOrder = QStringLiteral(
    "SELECT mvt_pie, mvt_mvt, mvt_lib, mvt_cpt, mvt_cpcl, mvt_mon, mvt_cod, dte_mvt, dech_mvt, "
    "tri_mvt FROM strecrit WHERE mvt_num = ? ORDER BY substr(tri_mvt, 1, 6), mvt_pie, mvt_mvt");

bool journalEmpty(db::Database& compta) {
    return !compta.selectOne("SELECT 1 FROM strecrit WHERE mvt_num = ? LIMIT 1", {kSalesJournal});
}

JournalEntry toEntry(const db::Record& r) {
    JournalEntry e;
    e.piece = r.value("mvt_pie").toInt();
    e.entry = r.value("mvt_mvt").toInt();
    e.label = r.value("mvt_lib").toString();
    e.account = r.value("mvt_cpt").toString();
    e.clientLedger = r.value("mvt_cpcl").toString();
    e.amount = r.value("mvt_mon").toDouble();
    e.side = r.value("mvt_cod").toString();
    e.date = r.value("dte_mvt").toString();
    e.dueDate = r.value("dech_mvt").toString();
    e.sortKey = r.value("tri_mvt").toString();
    return e;
}

}  // namespace

QVector<JournalEntry> journalEntries(db::Database& compta) {
    QVector<JournalEntry> entries;
    for (const db::Record& r : compta.select(kJournalOrder, {kSalesJournal})) entries << toEntry(r);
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
    db::Statement insert = compta.prepareInsert(file.workTable, names);
    result.path = QDir(workFolder).filePath(file.fileName);
    os::TextFileWriter writer(result.path);
    for (const QString& heading : file.heading) writer.writeLine(heading);
    for (const JournalEntry& e : entries) {
        const QStringList columns = workColumns(package, e);
        insert.exec(QVariantList(columns.begin(), columns.end()));
        addToTotals(package, columns, result.totals);
        writer.writeLine(fileLine(package, columns));
    }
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
