/*
 * Prints a transfer's journal and its account recap through print::Printer coordinates.
 * printJournal writes a block at each change of piece and one line per entry, with amounts in the
 * debit or credit column, then the journal totals. recapLines merges the entries into one line per
 * account key, and printRecap prints those lines with their balance and totals. Both start a new
 * page with the heading once y passes kLastLine.
 */
#include "accounting/journal_listing.h"

#include <QHash>
#include <algorithm>

#include "platform/print/printer.h"
#include "platform/text/codes.h"
#include "platform/text/format_patterns.h"

namespace borvex::accounting {

namespace {

const QString kCourier = QStringLiteral("Courier New");
const QString kAmount = QStringLiteral("####0.00");
// Checked after a line is printed, so the line that passes it stays on its page.
constexpr double kLastLine = 14000;

QString amountText(double amount) {
    return text::format(amount, kAmount);
}

// x is the right edge: the text's width is taken off before printing.
void printRight(print::Printer& p, double x, double y, const QString& text) {
    p.printAt(x - p.textWidth(text), y, text);
}

// Company, date and page number over two rules; the line position after it.
double pageHeading(print::Printer& p, const ListingHeading& h) {
    p.setFontBold(true);
    p.setFontName(kCourier);
    p.setFontSize(15);
    p.printAt(600, 200, h.company);
    p.setFontSize(8);
    p.printAt(6000, 200,
              QStringLiteral("Edition du : ") + h.printedAt.toString("dd/MM/yyyy") +
                  QStringLiteral(" à ") + h.printedAt.toString("hh:mm"));
    p.printAt(10000, 200, QStringLiteral("Page : "));
    p.printAt(11000, 200, QString::number(p.page()));
    p.printAt(0, 500, QString(120, u'_'));
    p.printAt(0, 800, QString(120, u'_'));
    return 1000;
}

void columnRules(print::Printer& p, double y) {
    // Bars at y - 100 and at y join those of the line above into continuous column borders.
    for (double x : {400, 1500, 4500, 6900, 8000, 9600}) {
        p.printAt(x, y - 100, QStringLiteral("|"));
        p.printAt(x, y, QStringLiteral("|"));
    }
}

const QString kSeparator = QString(150, u'-');
const QString kTotals = QStringLiteral("TOTAUX DU JOURNAL");

}  // namespace

// A piece is told apart only by a change of number from the previous entry, so entries must come
// grouped by piece, as journalEntries gives them.
void printJournal(print::Printer& p, const ListingHeading& heading,
                  const QVector<JournalEntry>& entries) {
    p.newPage();
    double debit = 0, credit = 0;
    double y = pageHeading(p, heading);
    int piece = 0;
    for (const JournalEntry& e : entries) {
        y += 200;
        if (e.piece != piece) {
            p.printAt(0, y, kSeparator);
            columnRules(p, y);
            y += 200;
            piece = e.piece;
            p.printAt(100, y, text::format(double(e.piece), "###0"));
            p.printAt(500, y, e.date);
            p.printAt(1600, y, e.label);
        }
        p.printAt(7000, y, e.account);
        const bool isDebit = e.side == kDebit;
        printRight(p, isDebit ? 9000 : 10800, y, amountText(e.amount));
        (isDebit ? debit : credit) += e.amount;
        columnRules(p, y);
        if (y > kLastLine) {
            p.newPage();
            y = pageHeading(p, heading);
        }
    }
    // There is no page check before the totals, so they can run past kLastLine.
    y += 200;
    p.printAt(0, y, kSeparator);
    columnRules(p, y);
    y += 200;
    p.printAt(1600, y, kTotals);
    printRight(p, 9000, y, amountText(debit));
    printRight(p, 10800, y, amountText(credit));
    columnRules(p, y);
    y += 200;
    p.printAt(0, y, kSeparator);
    columnRules(p, y);
    p.endDoc();
}

// In KA the key starts with the ledger's first three characters, and any key starting with 411
// merges: KA, ledger "411" and account "C01" give "411C01", then "411000000".
QVector<RecapLine> recapLines(const QString& installation, const QVector<JournalEntry>& entries) {
    const bool withMarker = installation == QLatin1String("KA");
    const auto keyOf = [&](const JournalEntry& e) {
        const QString key = (withMarker ? e.clientLedger.left(3) : QString()) + e.account;
        return key.startsWith(QLatin1String("411")) ? QStringLiteral("411000000") : key;
    };
    // The lines stand in account order (ledger marker, then account, without regard to case as
    // the journal table compares them), whatever order the entries come in.
    QVector<const JournalEntry*> ordered;
    ordered.reserve(entries.size());
    for (const JournalEntry& e : entries) ordered << &e;
    // A stable sort on pointers. Each key's line stands where its first entry falls in that order,
    // with lineOf mapping the key to its index in lines.
    std::stable_sort(
        ordered.begin(), ordered.end(), [](const JournalEntry* a, const JournalEntry* b) {
            const int byLedger = a->clientLedger.compare(b->clientLedger, Qt::CaseInsensitive);
            return byLedger != 0 ? byLedger < 0
                                 : a->account.compare(b->account, Qt::CaseInsensitive) < 0;
        });
    QVector<RecapLine> lines;
    QHash<QString, qsizetype> lineOf;
    for (const JournalEntry* e : ordered) {
        const QString key = keyOf(*e);
        auto it = lineOf.constFind(key);
        if (it == lineOf.cend()) {
            it = lineOf.insert(key, lines.size());
            lines << RecapLine{key};
        }
        RecapLine& line = lines[*it];
        // Rounded as the journal prints it, so the recap adds up to the printed amounts.
        (e->side == kDebit ? line.debit : line.credit) += text::roundCents(e->amount);
    }
    return lines;
}

void printRecap(print::Printer& p, const ListingHeading& heading, const QVector<RecapLine>& lines,
                const std::function<QString(const QString&)>& label) {
    // Reprints the heading and captions and turns bold off, so the rows are plain. It returns
    // 1600, and the first row prints at 1800.
    const auto captions = [&] {
        pageHeading(p, heading);
        p.printAt(500, 1200, QStringLiteral("N° COMPTE"));
        p.printAt(5500, 1200, QStringLiteral("DEBIT"));
        p.printAt(7500, 1200, QStringLiteral("CREDIT"));
        p.printAt(9500, 1200, QStringLiteral("SOLDES"));
        p.printAt(0, 1400, QString(120, u'_'));
        p.setFontBold(false);
        p.setFontSize(8);
        return 1600.0;
    };
    p.newPage();
    double y = captions();
    double debit = 0, credit = 0;
    for (const RecapLine& line : lines) {
        // The recap breaks its pages as the journal does, headings and captions again.
        if (y > kLastLine) {
            p.newPage();
            y = captions();
        }
        y += 200;
        p.printAt(600, y, line.key);
        const QString name = label(line.key);
        if (!name.isEmpty()) p.printAt(2000, y, name);
        printRight(p, 6000, y, amountText(line.debit));
        printRight(p, 8000, y, amountText(line.credit));
        debit += line.debit;
        credit += line.credit;
        // When both sides are equal, 0.00 prints in the credit balance column at 11000.
        if (line.debit > line.credit)
            printRight(p, 10000, y, amountText(line.debit - line.credit));
        else
            printRight(p, 11000, y, amountText(line.credit - line.debit));
    }
    // The totals add the lines' amounts, which recapLines has already rounded to cents.
    y += 200;
    p.printAt(0, y, kSeparator);
    y += 200;
    p.printAt(1000, y, kTotals);
    printRight(p, 6000, y, amountText(debit));
    printRight(p, 8000, y, amountText(credit));
    p.endDoc();
}

}  // namespace borvex::accounting
