/*
 * Turns a journal entry into a package's import-file line in two steps: workColumns lays the entry
 * out as the package's work-table columns, then fileLine builds the text from those columns alone,
 * and addToTotals reads the amounts back from the same columns. Both later steps find values by
 * position, so they depend on the column order workColumns gives for the same package. Amounts are
 * paddedAmount texts, with a point and zero-filled digits; decimalComma and the Kor layout turn
 * them into comma forms.
 */
#include "accounting/export_formats.h"

#include "accounting/cents.h"
#include "platform/text/decimal_text.h"

namespace borvex::accounting {

namespace {

// Zero in paddedAmount's 7- and 10-digit forms. Sage and Kor put it in the side an entry does not
// use, and fileLine finds the entry's side by comparing against it.
const QString kZero7 = QStringLiteral("0000000.00");
const QString kZero10 = QStringLiteral("0000000000.00");
// Texts every row of a package repeats, made once.
const QString kVT = QStringLiteral("VT");
const QString kYes = QStringLiteral("O");
const QString kSpaces5 = QString(5, u' ');
const QString kSpaces6 = QString(6, u' ');
const QString kSpaces12 = QString(12, u' ');
const QString kSpaces34 = QString(34, u' ');

// Spaces are added on the right. A longer text is kept whole, so it widens the line instead of
// being cut.
QString padded(const QString& text, int width) {
    return text.leftJustified(width, u' ');
}

bool isEmptyDate(const QString& date) {
    return date.trimmed().isEmpty();
}

// Empty or blank text fails the parse, so it counts as not a number.
bool readsAsNumber(const QString& text) {
    bool ok = false;
    text.trimmed().toDouble(&ok);
    return ok;
}

// The value of an amount text of paddedAmount() ("-0000123.45"), read digit by digit: the
// totals read every row, and a general number parse costs more than the row's other work.
double amountOf(const QString& text) {
    // The point must be third from the end. For "-0000123.45": size 11, point at 8, and the digits
    // 000012345 give 12345 hundredths, so -123.45. Shorter texts or any other character fall back
    // to the general parse.
    const qsizetype point = text.size() - 3;
    if (point < 1 || text[point] != u'.') return text.trimmed().toDouble();
    const bool negative = text[0] == u'-';
    qint64 hundredths = 0;
    for (qsizetype i = negative ? 1 : 0; i < text.size(); ++i) {
        if (i == point) continue;
        if (!text[i].isDigit()) return text.trimmed().toDouble();  // not our form
        hundredths = hundredths * 10 + text[i].digitValue();
    }
    return (negative ? -hundredths : hundredths) / 100.0;
}

}  // namespace

// Indexed by the enum's value, so the rows must stay in Package's order. Each row's column count
// matches what workColumns returns for that package, and only Sage has heading lines.
const PackageFile& packageFile(Package package) {
    static const PackageFile files[] = {
        {"strciel", 13, "ExportecrituresAPI.txt", "FICHIER ExportecrituresAPI.txt TERMINE", {}},
        {"strccmx", 8, "ECRIT.TXT", "FICHIER CCMX TERMINE", {}},
        {"strsage", 8, "sage.TXT", "FICHIER sage TERMINE", {"ECRITURES", ""}},
        {"strkor", 9, "kor.TXT", "FICHIER sage TERMINE", {}},
    };
    return files[static_cast<int>(package)];
}

// With a whole count of hundredths and at most 16 integer digits, digits are written right to left
// into a buffer: (-5, 7) gives 500, then "00", ".", "0000005" and the sign. Otherwise
// toDecimalDigits rounds to two decimals, halves away from zero.
QString paddedAmount(double amount, int integerDigits) {
    const std::optional<qint64> n = integerDigits <= 16 ? exactHundredths(amount) : std::nullopt;
    if (n) {
        // Digits from the right: two decimals, the point, then the integer part zero-filled.
        qint64 rest = *n < 0 ? -*n : *n;
        QChar digits[32];
        int at = 32;
        for (int i = 0; i < 2; ++i, rest /= 10) digits[--at] = QChar(u'0' + int(rest % 10));
        digits[--at] = u'.';
        // Runs on while digits remain, so an amount wider than integerDigits keeps all its digits
        // instead of being cut.
        for (int i = 0; i < integerDigits || rest > 0; ++i, rest /= 10)
            digits[--at] = QChar(u'0' + int(rest % 10));
        if (*n < 0) digits[--at] = u'-';
        return QString(digits + at, 32 - at);
    }
    const text::DecimalDigits d =
        text::toDecimalDigits(amount, 2, text::Rounding::HalfAwayFromZero);
    return (d.negative ? QStringLiteral("-") : QString()) +
           d.integerDigits.rightJustified(integerDigits, u'0') + u'.' + d.fractionDigits;
}

// Drops the point and the leading zeros, then puts the comma before the last two digits, so it
// expects exactly two decimals: "-0000000.50" leaves "50", giving "-0,50". An all-zero amount,
// signed or not, gives "0,00".
QString decimalComma(const QString& amountText) {
    QStringView text = QStringView(amountText).trimmed();
    const bool negative = text.startsWith(u'-');
    if (negative) text = text.mid(1);
    QString digits;
    digits.reserve(text.size() + 3);
    for (const QChar c : text)
        if (c != u'.' && (c != u'0' || !digits.isEmpty())) digits += c;
    if (digits.isEmpty()) return QStringLiteral("0,00");
    while (digits.size() < 3) digits.prepend(u'0');  // "5" -> "005": "0,05"
    digits.insert(digits.size() - 2, u',');
    if (negative) digits.prepend(u'-');
    return digits;
}

// fileLine and addToTotals index by this column order. label.mid(11, 6) takes the six characters
// after the eleven-character prefix that pieceLabel gives outside KN, KA and KM.
QStringList workColumns(Package package, const JournalEntry& e) {
    const bool credit = e.side == kCredit;
    switch (package) {
        case Package::Ciel: {
            // Characters 6-9, 3-4 and 0-1 of a dd/mm/yyyy due date are joined as yyyymmdd. A blank
            // due date takes sortKey instead.
            const QString due = isEmptyDate(e.dueDate)
                                    ? e.sortKey
                                    : e.dueDate.mid(6, 4) + e.dueDate.mid(3, 2) + e.dueDate.left(2);
            return {QString::number(e.piece).rightJustified(5, u'0'),
                    kVT,
                    e.sortKey,
                    due,
                    e.label.mid(11, 6),
                    e.account,
                    e.label.left(25),
                    paddedAmount(e.amount, 10),
                    e.side,
                    kSpaces12,
                    kSpaces6,
                    kSpaces34,
                    kYes};
        }
        case Package::Ccmx:
            return {kVT,
                    e.sortKey.mid(6, 2) + e.sortKey.mid(4, 2) + e.sortKey.left(4),
                    kSpaces5,
                    e.account,
                    e.side,
                    paddedAmount(e.amount, 7),
                    e.label.left(30),
                    e.dueDate.left(2) + e.dueDate.mid(3, 2) + e.dueDate.mid(6, 4)};
        case Package::Sage:
            return {e.date,
                    "V",
                    e.account.size() == 9 ? e.account.left(8) : e.account,
                    e.label.left(6),
                    e.label.left(30),
                    credit ? kZero7 : paddedAmount(e.amount, 7),
                    credit ? paddedAmount(e.amount, 7) : kZero7,
                    "E"};
        case Package::Kor: {
            // The last six characters of sortKey. The due date is rebuilt as two-digit year, month
            // and day from positions 8-9, 3-4 and 0-1.
            const QString date = e.sortKey.right(6);
            const QString due = isEmptyDate(e.dueDate)
                                    ? date
                                    : e.dueDate.mid(8, 2) + e.dueDate.mid(3, 2) + e.dueDate.left(2);
            return {"VENTES",
                    date,
                    due,
                    e.label.mid(11, 6),
                    e.account,
                    QString(),
                    credit ? kZero10 : paddedAmount(e.amount, 10),
                    credit ? paddedAmount(e.amount, 10) : kZero10,
                    e.label.left(35)};
        }
    }
    return {};
}

QString fileLine(Package package, const QStringList& c) {
    switch (package) {
        case Package::Ciel: {
            QString line;
            line.reserve(96);
            line += QLatin1String("VE    ;");
            line += QStringView(c[2]).mid(6, 2);
            line += QStringView(c[2]).mid(4, 2);
            line += QStringView(c[2]).mid(2, 2);
            line += u';';
            line += QStringView(c[4]).left(8);
            line += u';';
            line += c[0];
            line += QLatin1String("   ;");
            line += QStringView(c[5]).left(9);
            line += u';';
            line += padded(decimalComma(c[7]), 15);
            line += u';';
            // Any side other than kDebit is written as -1.
            line += c[8] == kDebit ? QLatin1String("1     ;") : QLatin1String("-1    ;");
            line += c[6];
            return line;
        }
        case Package::Ccmx:
            return c[0] + c[1] + c[2] + padded(c[3], 9) + c[4] + c[5] + padded(c[6], 30) +
                   padded(c[7], 8);
        case Package::Sage: {
            // The side is read from which amount column holds kZero7, and the amount then comes
            // from the other column.
            const bool credit = c[5] == kZero7;
            return QStringLiteral("\t") + c[0] + u' ' + c[1] + u' ' + padded(c[2], 8) + " \"" +
                   c[3] + " \" \"" + padded(c[4], 30) + "\" " + (credit ? "C" : "D") + u' ' +
                   decimalComma(credit ? c[6] : c[5]) + u' ' + c[7];
        }
        case Package::Kor: {
            // A numeric account goes in the first 13-wide field, cut to eight characters, with 17
            // spaces after it. Any other account puts a fixed account in the first field and
            // itself, padded to 17, in the second.
            const bool number = readsAsNumber(c[4]);
            const bool credit = c[6] == kZero10;
            const QString amount = QString(credit ? c[7] : c[6]).replace(u'.', u',');
            const QString zero = QString(kZero10).replace(u'.', u',');
            return c[0] + c[1] + c[2] + padded(c[3], 13) +
                   (number ? padded(c[4].left(8), 13) : QStringLiteral("41100000     ")) +
                   (number ? QString(17, u' ') : padded(c[4], 17)) + (credit ? zero : amount) +
                   (credit ? amount : zero) + c[8];
        }
    }
    return {};
}

// Amounts are read back from the column texts, so the totals add exactly what the file shows. In
// Ciel and Ccmx, a side other than kDebit or kCredit adds nothing; Sage and Kor add both columns,
// the unused one being zero.
void addToTotals(Package package, const QStringList& c, Totals& totals) {
    switch (package) {
        case Package::Ciel:
            if (c[8] == kDebit) totals.debit += amountOf(c[7]);
            if (c[8] == kCredit) totals.credit += amountOf(c[7]);
            break;
        case Package::Ccmx:
            if (c[4] == kDebit) totals.debit += amountOf(c[5]);
            if (c[4] == kCredit) totals.credit += amountOf(c[5]);
            break;
        case Package::Sage:
            totals.debit += amountOf(c[5]);
            totals.credit += amountOf(c[6]);
            break;
        case Package::Kor:
            totals.debit += amountOf(c[6]);
            totals.credit += amountOf(c[7]);
            break;
    }
}

}  // namespace borvex::accounting
