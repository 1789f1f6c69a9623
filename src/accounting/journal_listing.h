#pragma once
// The two listings of a transfer's journal, printed on the transfer's job from a new page and
// ending it: the journal piece by piece, or the recap by account with the chart's labels.

#include <QDateTime>
#include <QString>
#include <QVector>
#include <functional>

#include "accounting/journal_piece.h"

namespace borvex::print {
class Printer;
}

namespace borvex::accounting {

struct ListingHeading {
    QString company;  // nom_soc
    QDateTime printedAt;
};

// Entries in journal order (journalEntries()).
void printJournal(print::Printer& printer, const ListingHeading& heading,
                  const QVector<JournalEntry>& entries);

// One recap line: an account, or every client account starting with "411" as "411000000".
struct RecapLine {
    QString key;
    double debit = 0, credit = 0;
};

// One line per account, in account order (ledger marker, then account), the entries taken in
// any order; in KA the marker is part of the key.
QVector<RecapLine> recapLines(const QString& installation, const QVector<JournalEntry>& entries);

// `label` looks an account up in the chart ("" when it is not there).
void printRecap(print::Printer& printer, const ListingHeading& heading,
                const QVector<RecapLine>& lines,
                const std::function<QString(const QString&)>& label);

}  // namespace borvex::accounting
