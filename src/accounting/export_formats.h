#pragma once
// The lines of the accounting packages' import files, one writer per package, from the journal
// entries: first the work-table columns (kept in compta.mdb as the package's last export), then
// the file line from those columns. Amount texts never depend on the workstation's settings.

#include <QString>
#include <QStringList>

#include "accounting/journal_piece.h"

namespace borvex::accounting {

enum class Package { Ciel, Ccmx, Sage, Kor };

struct PackageFile {
    QString workTable;  // strciel, strccmx, strsage, strkor
    int columns = 0;
    QString fileName;  // in the work folder
    QString doneMessage;
    QStringList heading;  // lines before the entries
};
const PackageFile& packageFile(Package package);

// `amount` with `integerDigits` digits before the point and two after, zeros in front, a minus
// sign before them for a negative amount: (-5, 7) -> "-0000005.00".
QString paddedAmount(double amount, int integerDigits);

// An amount text as a whole number of hundredths with a comma before the last two digits:
// "0000075.00" -> "75,00", "0.05" -> "0,05", "-0.50" -> "-0,50".
QString decimalComma(const QString& amountText);

QStringList workColumns(Package package, const JournalEntry& entry);
QString fileLine(Package package, const QStringList& columns);

// The debit and credit amounts a work-table row adds to the totals.
struct Totals {
    double debit = 0, credit = 0;
};
void addToTotals(Package package, const QStringList& columns, Totals& totals);

}  // namespace borvex::accounting
