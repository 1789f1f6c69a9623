#pragma once
// Document numbers and line numbers of the sales documents.
//
// Document numbers. Each header table is one series (invoices with credit notes, slips with their
// credit notes, delivery notes; the proformas of proforma.mdb, the non-tracked invoices of
// veldanor.mdb). A new document takes the number of the series' last "ENT" row (the highest
// rowid) plus one: never the "F01".. copy of an integrated delivery note, which keeps its
// invoice's older number (data/document_series.h); the newest "ENT" row may be the placeholder
// the renumbering utility adds, so the next document follows it, also when it makes the series
// start again in a new year. That number then moves on past any number already used in the same
// year, in the file and in its archive historic.mdb: a document brought back from the archive, or
// the archiving of the latest documents, never makes a number come twice. The archive's numbers
// are read before the write transaction begins (ArchivedNumbers), under its locks only when the
// archive changed meanwhile. A file numbered as one continuous series (NumberSeries::Continuous:
// the non-tracked invoices) takes the highest number of its header table plus one instead,
// "000001" for the first, whatever the years. The number is taken inside the write transaction
// that stores the header, so two workstations never get the same one.
//
// Line numbers. A document's rows are the placeholder "000" and the lines "001" to "999". A single
// line goes 3 after the last line ("001" for the first), leaving room for insertions; it is
// refused ("Document plein - ligne non crée") when the last line is above 996. The units of a
// range and the rows of an integrated delivery note follow by steps of 1 (range: while the last
// line is at most 998). The memo rows of a line take the numbers right after it; a line whose
// rows would pass 999 is refused whole. The document's own lines stay before the lines of the
// delivery notes it integrated, which the prints announce note by note.

#include <QString>
#include <QStringList>

#include "platform/db/database.h"
#include "sales/document_kind.h"

namespace borvex::sales {

class DocumentStore;

inline constexpr int kLastSingleBase = 996;  // a single line is added while the last is <= 996
inline constexpr int kLastRangeBase = 998;   // a unit of a range while the last is <= 998
inline constexpr int kMaxLine = 999;
inline constexpr int kSingleStep = 3;

// The number "000000" of a new document of `kind`'s series dated in `year` ("yyyy"), free in
// that year (in any year for a store numbered AfterLastRowAllYears). Must run inside a write
// transaction on store.db(). Throws DbError when the series is exhausted.
QString takeDocumentNumber(DocumentStore& store, DocKind kind, const QString& year);

// The same rule for any header table. `Scope::Year`: a number is free when no document of that
// year carries it (the sales documents, told apart by fac_aa). `Scope::AllYears`: a number is
// free when no document of any year carries it (the transfer slips, found by their number alone
// and named by it on the units they moved): after a restart in a new year the series moves on
// past the numbers still in use.
enum class NumberScope { Year, AllYears };
QString takeSeriesNumber(DocumentStore& store, const QString& headerTable, const QString& year,
                         NumberScope scope);

// The highest line number of a document ("000" and non-numeric codes left out); 0 without lines.
int lastLineNumber(db::Database& db, const QString& linesTable, const DocumentKey& key);
bool lineNumberUsed(db::Database& db, const QString& linesTable, const DocumentKey& key, int n);
// "007".
QString lineCode(int n);

// How a document's lines stand: its own lines come first, the lines of the delivery notes it
// integrated (fac_nbl other than "000000") after them.
struct LineLayout {
    int lastOwn = 0;    // highest number of the document's own lines
    int lastAll = 0;    // highest line number
    int firstNote = 0;  // lowest number of an integrated note's line; 0 without any
};
LineLayout lineLayout(db::Database& db, const QString& linesTable, const DocumentKey& key);

// Moves the lines numbered `from` and above down by `by` numbers.
void shiftLines(db::Database& db, const QString& linesTable, const DocumentKey& key, int from,
                int by);

// Numbers for `rows` consecutive rows of a new single line: 3 after the document's last own line
// (`insertAt` 0) or at the free number `insertAt`. Inside the write transaction: the lines of
// integrated delivery notes move down when the new rows need their numbers, so the document's
// own lines stay first. `first` is 0 and `refusal` says why when the rows do not fit.
struct LineSlot {
    int first = 0;
    QString refusal;
};
LineSlot reserveSingleLine(db::Database& db, const QString& linesTable, const DocumentKey& key,
                           int rows, int insertAt = 0);

// Numbers for up to `wanted` units of a range, one after the other from `first` up to `limit`
// (999, or before the integrated notes' lines, which move down as far as the document allows).
struct RangeSlots {
    int first = 1;
    int limit = kMaxLine;
};
RangeSlots reserveRange(db::Database& db, const QString& linesTable, const DocumentKey& key,
                        int wanted);

// The memo text of a line as rows of at most 40 characters: one text line a row, a longer text
// line going on over further rows, cut after the last blank that fits (label_lines.h wrapLines:
// a word is cut only when longer than a row); an empty text line gives an empty row, a final
// line break no row, an empty memo none. Line breaks are CR LF (a lone CR or LF counts too).
inline constexpr int kMemoRowWidth = 40;
QStringList memoRows(const QString& memo);

}  // namespace borvex::sales
