/*
 * Gives sales documents their numbers and their lines their places. takeSeriesNumber either
 * follows a continuous series or moves past numbers used in the table and its archive; number
 * taking must run inside a write transaction. lineLayout reads where a document's own lines and
 * its integrated notes' lines stand. reserveSingleLine and reserveRange use that layout and
 * shiftLines to keep own lines before note lines. memoRows cuts a memo into printable rows.
 */
#include "sales/numbering.h"

#include <QRegularExpression>
#include <algorithm>
#include <optional>

#include "data/document_series.h"
#include "data/unit_movements.h"
#include "platform/text/codes.h"
#include "platform/text/label_lines.h"
#include "sales/document_store.h"
#include "sales/outcome.h"

namespace borvex::sales {

namespace {

// The highest six-digit number. Past it the series has no free number.
constexpr qint64 kLastDocumentNumber = 999999;

// With AllYears, any row of the table carrying the number counts. With Year, only rows of the same
// fac_aa count.
bool numberUsed(db::Database& db, const QString& table, const QString& number,
                const QString& year, NumberScope scope) {
    if (scope == NumberScope::AllYears)
        return db
            .scalar(QStringLiteral("SELECT 1 FROM %1 WHERE fac_no = ? LIMIT 1")
                        .arg(db::Database::quoted(table)),
                    {number})
            .isValid();
    return db
        .scalar(QStringLiteral("SELECT 1 FROM %1 WHERE fac_no = ? AND fac_aa = ? LIMIT 1")
                    .arg(db::Database::quoted(table)),
                {number, year})
        .isValid();
}

// The highest six-digit number of the table plus one (its fac_no index gives it at once).
qint64 afterHighestNumber(db::Database& db, const QString& table) {
    // The highest number is read and the header then stored in the same write transaction; outside
    // one, this throws instead.
    if (!db.inWriteTransaction())
        throw db::DbError(db::err::kGeneric,
                          QStringLiteral("Numérotation impossible hors d'une transaction "
                                         "d'écriture (fac_no de %1).")
                              .arg(table));
    // The GLOB keeps only six-digit numeric codes, for which the text MAX is also the numeric one.
    // For example, "000041" gives 42, and an empty table gives 1.
    const QVariant highest = db.scalar(
        QStringLiteral(
            "SELECT MAX(fac_no) FROM %1 WHERE fac_no GLOB '[0-9][0-9][0-9][0-9][0-9][0-9]'")
            .arg(db::Database::quoted(table)));
    return highest.isNull() ? 1 : highest.toString().toLongLong() + 1;
}

}  // namespace

QString takeDocumentNumber(DocumentStore& store, DocKind kind, const QString& year) {
    // Only the AfterLastRowAllYears series checks numbers across all years.
    const NumberScope scope = store.series() == NumberSeries::AfterLastRowAllYears
                                  ? NumberScope::AllYears
                                  : NumberScope::Year;
    return takeSeriesNumber(store, tablesOf(kind).header, year, scope);
}

QString takeSeriesNumber(DocumentStore& store, const QString& table, const QString& year,
                         NumberScope scope) {
    // A continuous series ignores the year and the archive. Above 999999 it throws.
    if (store.series() == NumberSeries::Continuous) {
        const qint64 next = afterHighestNumber(store.db(), table);
        if (next > kLastDocumentNumber) throw db::DbError(db::err::kGeneric, msg::kNoFreeNumber);
        return text::padCode(next, 6);
    }
    // The search starts from the series' next number, at least 1, and skips each number used in
    // the table within the scope or held in the archive. For example, if "000041" is used this
    // year, 42 is tried next.
    qint64 n = data::nextSeriesNumber(store.db(), table);
    // Read before the transaction began; read here only when the archive changed since.
    const ArchivedNumbers::Series* archived =
        store.archivedNumbers() ? &store.archivedNumbers()->series(table) : nullptr;
    const bool anyYear = scope == NumberScope::AllYears;
    for (n = std::max<qint64>(n, 1); n <= kLastDocumentNumber; ++n) {
        const QString number = text::padCode(n, 6);
        if (numberUsed(store.db(), table, number, year, scope)) continue;
        if (archived && archived->holds(number, year, anyYear)) continue;
        return number;
    }
    throw db::DbError(db::err::kGeneric, msg::kNoFreeNumber);
}

int lastLineNumber(db::Database& db, const QString& linesTable, const DocumentKey& key) {
    // The GLOB and "<> '000'" leave out the placeholder and non-numeric codes before the cast.
    const QVariant last =
        db.scalar(QStringLiteral("SELECT MAX(CAST(fac_lg AS INTEGER)) FROM %1 WHERE fac_aa = ? AND "
                                 "fac_no = ? AND fac_lg GLOB '[0-9][0-9][0-9]' AND fac_lg <> '000'")
                      .arg(db::Database::quoted(linesTable)),
                  {key.year, key.number});
    return last.isNull() ? 0 : last.toInt();
}

bool lineNumberUsed(db::Database& db, const QString& linesTable, const DocumentKey& key, int n) {
    return db
        .scalar(QStringLiteral("SELECT 1 FROM %1 WHERE fac_aa = ? AND fac_no = ? AND fac_lg = ? "
                               "LIMIT 1")
                    .arg(db::Database::quoted(linesTable)),
                {key.year, key.number, lineCode(n)})
        .isValid();
}

QString lineCode(int n) {
    return text::padCode(n, 3);
}

LineLayout lineLayout(db::Database& db, const QString& linesTable, const DocumentKey& key) {
    const std::optional<db::Record> r = db.selectOne(
        QStringLiteral(
            "SELECT MAX(CASE WHEN %2 THEN n END) AS own, MAX(n) AS last, "
            "MIN(CASE WHEN NOT (%2) THEN n END) AS note FROM (SELECT CAST(fac_lg AS INTEGER) AS n, "
            "fac_nbl FROM %1 WHERE fac_aa = ? AND fac_no = ? AND fac_lg GLOB '[0-9][0-9][0-9]' "
            "AND fac_lg <> '000')")
            .arg(db::Database::quoted(linesTable),
                 QStringLiteral("fac_nbl IS NULL OR fac_nbl IN ('', '000000')")),
        {key.year, key.number});
    LineLayout l;
    if (!r) return l;
    l.lastOwn = r->value("own").toInt();
    l.lastAll = r->value("last").toInt();
    l.firstNote = r->value("note").toInt();
    return l;
}

void shiftLines(db::Database& db, const QString& linesTable, const DocumentKey& key, int from,
                int by) {
    // A zero or negative shift does nothing. This is also the case when there are no note lines.
    if (by <= 0) return;
    // Only the lines of integrated delivery notes ever move, and those exist on the sales
    // documents alone: the units' movements follow their lines.
    data::shiftMovementLines(db, {QString(), linesTable, key.year, key.number, QString()}, from,
                             by);
    // The movement lines are shifted first, then the line codes. The codes are padded back to
    // three digits, so 7 + 3 gives "010".
    db.exec(QStringLiteral("UPDATE %1 SET fac_lg = substr('000' || (CAST(fac_lg AS INTEGER) + ?), "
                           "-3) WHERE fac_aa = ? AND fac_no = ? AND fac_lg <> '000' AND "
                           "CAST(fac_lg AS INTEGER) >= ?")
                .arg(db::Database::quoted(linesTable)),
            {by, key.year, key.number, from});
}

namespace {

// Own lines go before the notes' lines, unless older data already mixed them.
bool ownLinesFirst(const LineLayout& l) {
    // False when there are no note lines or when an own line already sits after a note line.
    return l.firstNote != 0 && l.lastOwn < l.firstNote;
}

}  // namespace

LineSlot reserveSingleLine(db::Database& db, const QString& linesTable, const DocumentKey& key,
                           int rows, int insertAt) {
    // At least one row is reserved.
    rows = std::max(rows, 1);
    const LineLayout l = lineLayout(db, linesTable, key);
    const bool notesAfter = ownLinesFirst(l);
    int first = insertAt;
    // To append, the base is the last own line when notes follow, otherwise the last line. For
    // example, lastOwn 9 gives first 12; an empty document gives 1.
    if (insertAt <= 0) {
        const int base = notesAfter ? l.lastOwn : l.lastAll;
        if (base > kLastSingleBase) return {0, msg::kDocumentFull};
        first = base == 0 ? 1 : base + kSingleStep;
    } else if (notesAfter && insertAt >= l.firstNote) {
        return {0, msg::kAmongNotes};
    }
    const int end = first + rows - 1;
    if (end > kMaxLine) return {0, msg::kDocumentFull};
    // Example: first 12, 2 rows, firstNote 13. Then end is 13, shift is 1, and the note lines move
    // to 14.., provided the last line stays within 999.
    const int shift = notesAfter && end >= l.firstNote ? end - l.firstNote + 1 : 0;
    if (l.lastAll + shift > kMaxLine) return {0, msg::kDocumentFull};
    if (insertAt > 0) {
        // Only the numbers below the note lines must be free; numbers from firstNote on are freed
        // by the shift.
        for (int n = first; n <= std::min(end, notesAfter ? l.firstNote - 1 : end); ++n)
            if (lineNumberUsed(db, linesTable, key, n)) return {0, msg::kLineExists};
    }
    shiftLines(db, linesTable, key, l.firstNote, shift);
    return {first, {}};
}

RangeSlots reserveRange(db::Database& db, const QString& linesTable, const DocumentKey& key,
                        int wanted) {
    const LineLayout l = lineLayout(db, linesTable, key);
    // Without note lines after the own lines, the range runs from after the last line up to 999.
    if (!ownLinesFirst(l)) return {l.lastAll + 1, kMaxLine};
    const int room = l.firstNote - 1 - l.lastOwn;
    // The shift covers what the gap lacks, clamped so the last line stays within 999. Example:
    // lastOwn 5, firstNote 8, lastAll 10, 6 wanted. Room is 2 and shift is 4, so the notes start
    // at 12 and the range is 6..11.
    const int shift = std::clamp(wanted - room, 0, kMaxLine - l.lastAll);
    shiftLines(db, linesTable, key, l.firstNote, shift);
    return {l.lastOwn + 1, l.firstNote - 1 + shift};
}

QStringList memoRows(const QString& memo) {
    if (memo.isEmpty()) return {};
    QStringList lines = memo.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    // Drops the empty piece a final break leaves. Example: "AB\r\n\r\nCD\r\n" gives "AB", "",
    // "CD".
    if (lines.size() > 1 && lines.last().isEmpty()) lines.removeLast();
    QStringList rows;
    for (const QString& line : lines) {
        if (line.isEmpty()) {
            rows << QString();
            continue;
        }
        // A non-empty line may give several rows, each at most 40 characters.
        rows << text::wrapLines(line, kMemoRowWidth);
    }
    return rows;
}

}  // namespace borvex::sales
