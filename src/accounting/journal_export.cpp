#include "accounting/journal_export.h"

#include <QDir>
#include <algorithm>
#include <memory>

#include "accounting/batch_insert.h"
#include "platform/os/text_file.h"

namespace borvex::accounting {

namespace {

// Read in the piece index's order; the month goes first, put there in memory (the journal is
// nearly always in month order already), cheaper than SQLite sorting every row by an
// expression.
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

// Entries of the same month keep the piece index's order; the month goes first.
bool beforeInMonth(const JournalEntry& a, const JournalEntry& b) {
    return QStringView(a.sortKey).left(6) < QStringView(b.sortKey).left(6);
}

}  // namespace

QVector<JournalEntry> journalEntries(db::Database& compta) {
    QVector<JournalEntry> entries;
    compta.forEachRow(kJournalOrder, {kSalesJournal}, [&](const db::Record& r) {
        entries.push_back(toEntry(r));
        return true;
    });
    if (!std::is_sorted(entries.begin(), entries.end(), beforeInMonth))
        std::stable_sort(entries.begin(), entries.end(), beforeInMonth);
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

namespace {

// The work table's rows, the file and the totals, made an entry at a time in journal order.
class PackageWriter {
public:
    PackageWriter(db::Database& compta, Package package, const QString& path)
        : compta_(compta),
          package_(package),
          file_(packageFile(package)),
          path_(path),
          insert_(compta, file_.workTable, columnNames(file_.columns)) {}

    // Empties the work table and starts the file again.
    void start() {
        insert_.discard();
        compta_.exec(QStringLiteral("DELETE FROM %1").arg(file_.workTable));
        out_.reset();  // what it wrote is dropped
        out_ = std::make_unique<os::TextFileWriter>(path_);
        text_.clear();
        for (const QString& heading : file_.heading) text_ += heading + kLineEnd;
        totals_ = {};
    }

    void add(const JournalEntry& e) {
        const QStringList columns = workColumns(package_, e);
        insert_.add(columns);
        addToTotals(package_, columns, totals_);
        text_ += fileLine(package_, columns);
        text_ += kLineEnd;
        if (text_.size() >= kTextChunk) writeText();
    }

    // Writes what waits; false when the file could not be written (errorString()).
    bool finish() {
        insert_.flush();
        writeText();
        return out_->close();
    }

    QString errorString() const { return out_->errorString(); }
    const Totals& totals() const { return totals_; }

private:
    static inline const QString kLineEnd = QStringLiteral("\r\n");
    // The file's text is encoded and written by pieces of many lines: one encoding a line costs
    // more than the line itself, and the whole text at once would be held twice in memory.
    static constexpr qsizetype kTextChunk = 1 << 16;

    static QStringList columnNames(int count) {
        QStringList names;
        for (int i = 1; i <= count; ++i) names << QStringLiteral("c%1").arg(i);
        return names;
    }

    void writeText() {
        out_->write(text_);
        text_.resize(0);  // keeps its room
    }

    db::Database& compta_;
    Package package_;
    const PackageFile& file_;
    QString path_;
    BatchInsert insert_;
    std::unique_ptr<os::TextFileWriter> out_;
    QString text_;
    Totals totals_;
};

// Writes the journal in journal order. The entries are written as the piece index gives them,
// without being kept, while their months follow each other; the rare journal where a piece
// numbered later holds an earlier month is written again from the entries sorted. False when
// the file could not be written.
bool writeJournal(db::Database& compta, PackageWriter& writer) {
    writer.start();
    QString month;
    bool inMonthOrder = true;
    compta.forEachRow(kJournalOrder, {kSalesJournal}, [&](const db::Record& r) {
        const JournalEntry e = toEntry(r);
        const QStringView entryMonth = QStringView(e.sortKey).left(6);
        if (entryMonth < month) return inMonthOrder = false;
        if (entryMonth != month) month = entryMonth.toString();
        writer.add(e);
        return true;
    });
    if (!inMonthOrder) {
        writer.start();
        for (const JournalEntry& e : journalEntries(compta)) writer.add(e);
    }
    return writer.finish();
}

}  // namespace

ExportResult exportJournal(db::Database& compta, Package package, const QString& workFolder) {
    ExportResult result;
    db::Transaction transaction(compta);
    if (journalEmpty(compta)) {
        result.refusal = kNoEntries;
        return result;
    }
    if (package == Package::Ccmx) {
        result.removed = removeNegativePieces(compta);
        if (journalEmpty(compta)) {
            // The removals stand: those pieces are never to be imported.
            transaction.commit();
            result.refusal = kNoEntries;
            return result;
        }
    }
    result.path = QDir(workFolder).filePath(packageFile(package).fileName);
    PackageWriter writer(compta, package, result.path);
    const bool written = writeJournal(compta, writer);
    result.totals = writer.totals();
    if (!written) {
        result.refusal = QStringLiteral("Le fichier %1 n'a pas pu être écrit : %2")
                             .arg(QDir::toNativeSeparators(result.path), writer.errorString());
        // Rolled back: the journal and the work table stay those of the last file written.
        return result;
    }
    transaction.commit();
    return result;
}

}  // namespace borvex::accounting
