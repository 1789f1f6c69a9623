/*
 * Checks the printed journal and recap listings and the grouping that builds recap lines. Printing
 * goes through a Printer whose recording backend hands the finished document text to a Recorder.
 * That text is compared with stored golden files or counted for page headings. recapLines is
 * checked on its own: which accounts fold into 411000000 by installation, sorting by account, and
 * summing over pieces.
 */
#include "accounting/journal_listing.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "fixtures/golden.h"
#include "platform/print/printer.h"
#include "platform/print/recording_backend.h"

namespace borvex::accounting {
namespace {

// The backend's callback captures this, so a Recorder must stay where it was built; text keeps the
// last document printed.
struct Recorder {
    print::Printer printer{
        std::make_unique<print::RecordingBackend>([this](const QString& doc) { text = doc; }),
        {},
        QStringLiteral("test")};
    QString text;
    // Counts lines that start with "page ", one per printed page.
    int pages() const {
        return int(text.count(QRegularExpression("^page ", QRegularExpression::MultilineOption)));
    }
};

// A fixed company name and time keep the printed heading the same from run to run, as the golden
// files need.
const ListingHeading kHeading{"SOCIETE TEST", QDateTime(QDate(2026, 3, 31), QTime(9, 5))};

// The label carries the piece number padded to six digits, so piece 7 gives FACTURE N°
// 000007/CLINIQUE.
JournalEntry entry(int piece, const QString& account, double amount, const QString& side,
                   const QString& ledger = {}) {
    JournalEntry e;
    e.piece = piece;
    e.label = QStringLiteral("FACTURE N° %1/CLINIQUE").arg(piece, 6, 10, QChar('0'));
    e.account = account;
    e.clientLedger = ledger;
    e.amount = amount;
    e.side = side;
    e.date = "15/03/2026";
    return e;
}

// Each piece adds three entries: 120.005 on side D, 20 on side C and 100 on side X.
QVector<JournalEntry> pieces(int count) {
    QVector<JournalEntry> entries;
    for (int i = 1; i <= count; ++i)
        entries << entry(i, "4110042", 120.005, "D") << entry(i, "445711000", 20, "C")
                << entry(i, "706100000", 100, "X");
    return entries;
}

TEST(JournalListing, JournalPiecesTotalsAndPageBreaks) {
    Recorder one;
    printJournal(one.printer, kHeading, pieces(2));
    testing::expectGoldenFile("accounting/golden", "journal_2_pieces", one.text);

    // 22 pieces of three entries cross the first page.
    Recorder many;
    printJournal(many.printer, kHeading, pieces(22));
    // Sixty-six entries need a second page.
    EXPECT_EQ(many.pages(), 2);
    testing::expectGoldenFile("accounting/golden", "journal_22_pieces", many.text);
}

// Under KA, the 411 accounts and the entries whose ledger is 411 all fold into 411000000. That
// gives 120 + 30 + 30 = 180 of debit, with the 10 of 4110043 as credit. Under KM the ledger
// entries CCMX01 and CCMX02 keep their own lines. The 10.004 of piece 2 comes out with the 20 as
// 30.
TEST(JournalListing, RecapGroupsClientAccounts) {
    const QVector<JournalEntry> entries = {
        entry(1, "445711000", 20, "C"),     entry(2, "445711000", 10.004, "C"),
        entry(1, "706100000", 100, "C"),    entry(3, "C001", 50, "D"),
        entry(1, "4110042", 120, "D"),      entry(2, "4110043", 10, "C"),
        entry(4, "CCMX01", 30, "D", "411"), entry(5, "CCMX02", 30, "D", "411"),
    };
    const auto keys = [](const QVector<RecapLine>& lines) {
        QStringList out;
        for (const auto& l : lines)
            out << QStringLiteral("%1 %2 %3").arg(l.key).arg(l.debit).arg(l.credit);
        return out;
    };
    // In account order: the entries without ledger marker, then the client entries.
    EXPECT_EQ(keys(recapLines("KA", entries)),
              QStringList({"411000000 180 10", "445711000 0 30", "706100000 0 100", "C001 50 0"}));
    EXPECT_EQ(keys(recapLines("KM", entries)),
              QStringList({"411000000 120 10", "445711000 0 30", "706100000 0 100", "C001 50 0",
                           "CCMX01 30 0", "CCMX02 30 0"}));
}

// The transfer hands the entries over in journal order, piece after piece: each account is
// still one line, its amounts summed over every piece.
TEST(JournalListing, RecapSumsEachAccountOverEveryPieceInJournalOrder) {
    QVector<JournalEntry> entries;
    for (int i = 1; i <= 5; ++i) {
        entries << entry(i, QStringLiteral("41100%1").arg(i), 120, "D")
                << entry(i, "445712000", 20, "C") << entry(i, "706100000", 60, "C")
                << entry(i, i % 2 ? "707021000" : "708000000", 40, "C");
        // Piece 3 alone adds a cent on two more accounts, which still take their place in account
        // order.
        if (i == 3) entries << entry(i, "665000000", 0.01, "D") << entry(i, "445711000", 0.01, "C");
    }
    const QVector<RecapLine> lines = recapLines("KF", entries);
    QStringList keys;
    for (const RecapLine& l : lines)
        keys << QStringLiteral("%1 %2 %3").arg(l.key).arg(l.debit).arg(l.credit);
    // The five client accounts 411001 to 411005 make one 411000000 line of 5 x 120 = 600.
    // 707021000 gets pieces 1, 3 and 5 (3 x 40 = 120), and 708000000 gets pieces 2 and 4 (80).
    EXPECT_EQ(keys, QStringList({"411000000 600 0", "445711000 0 0.01", "445712000 0 100",
                                 "665000000 0.01 0", "706100000 0 300", "707021000 0 120",
                                 "708000000 0 80"}));
}

TEST(JournalListing, RecapPrintWithLabelsAndPageBreaks) {
    // Only 411000000 gets a label from this function; every other account is given an empty one.
    const auto label = [](const QString& account) {
        return account == "411000000" ? QStringLiteral("CLIENTS") : QString();
    };
    Recorder one;
    printRecap(one.printer, kHeading,
               {{"411000000", 120, 10}, {"445711000", 0, 30}, {"706100000", 50, 50}}, label);
    testing::expectGoldenFile("accounting/golden", "recap_3_accounts", one.text);

    QVector<RecapLine> many;
    // Eighty accounts don't fit one page, and each page repeats the N° COMPTE column heading.
    for (int i = 0; i < 80; ++i) many << RecapLine{QString::number(706000000 + i), 0, 1};
    Recorder two;
    printRecap(two.printer, kHeading, many, label);
    EXPECT_EQ(two.pages(), 2);
    EXPECT_EQ(two.text.count("N° COMPTE"), 2);
}

}  // namespace
}  // namespace borvex::accounting
