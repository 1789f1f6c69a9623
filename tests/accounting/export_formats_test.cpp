/*
 * Checks the text each export package makes from a journal entry: amounts as zero-padded and
 * decimal-comma strings, the Ciel, Ccmx, Sage and Kor lines, and the debit and credit totals. Each
 * line is built in two steps. workColumns turns an entry into a package's columns, and fileLine
 * joins those columns into the file's text, so the tests check both the columns and the joined
 * line. Totals are summed from the same columns, so they agree with what a file holds.
 */
#include "accounting/export_formats.h"

#include <gtest/gtest.h>

#include "platform/text/format_patterns.h"

namespace borvex::accounting {
namespace {

// Every entry is piece 7, entry 1, dated 15/03/2026 with sort key 20260315. Passing an empty due
// date shows what a package writes when none is set.
JournalEntry entry(const QString& label, const QString& account, double amount, const QString& side,
                   const QString& due = "15/04/2026") {
    JournalEntry e;
    e.piece = 7;
    e.entry = 1;
    e.label = label;
    e.account = account;
    e.amount = amount;
    e.side = side;
    e.date = "15/03/2026";
    e.dueDate = due;
    e.sortKey = "20260315";
    return e;
}

// Thirty characters long, so the expected lines show both the packages that keep the whole label
// and those that cut it.
const QString kLabel = QStringLiteral("FACTURE N° 000123/CLINIQUE DU ");

QString line(Package package, const JournalEntry& e) {
    return fileLine(package, workColumns(package, e));
}

// The integer part is padded to seven digits with the minus sign in front, and a wider value such
// as 12345678.9 keeps all eight digits. decimalComma then drops the leading zeros down to one and
// turns the point into a comma.
TEST(ExportFormats, AmountTexts) {
    const struct {
        double amount;
        const char* padded7;
        const char* comma;
    } cases[] = {
        {0, "0000000.00", "0,00"},
        {0.05, "0000000.05", "0,05"},
        {0.5, "0000000.50", "0,50"},
        {1234.56, "0001234.56", "1234,56"},
        {-0.5, "-0000000.50", "-0,50"},
        {-1234.56, "-0001234.56", "-1234,56"},
        {12345678.9, "12345678.90", "12345678,90"},
    };
    // A workstation with a decimal comma changes nothing.
    text::ScopedNumberSymbols comma(u',');
    for (const auto& c : cases) {
        EXPECT_EQ(paddedAmount(c.amount, 7), c.padded7) << c.amount;
        EXPECT_EQ(decimalComma(paddedAmount(c.amount, 7)), c.comma) << c.amount;
    }
}

// Ciel fields are separated by semicolons. The piece number is padded to five digits and followed
// by three spaces, so 123456 takes nine characters. Side D becomes 1 and any other side -1, and
// the label is cut to 25 characters.
TEST(ExportFormats, CielLine) {
    EXPECT_EQ(line(Package::Ciel, entry(kLabel, "4110042", 129.6, "D")),
              "VE    ;150326;000123;00007   ;4110042;129,60         ;1     ;FACTURE N° "
              "000123/CLINIQU");
    JournalEntry e = entry(kLabel, "7061000001234", 0.05, "X", "");
    e.piece = 123456;
    // The columns keep the whole 13-character account; only fileLine cuts it to nine.
    const QStringList columns = workColumns(Package::Ciel, e);
    EXPECT_EQ(columns[3], "20260315");  // no due date: the entry date
    EXPECT_EQ(columns[5], "7061000001234");
    EXPECT_EQ(fileLine(Package::Ciel, columns),
              "VE    ;150326;000123;123456   ;706100000;0,05           ;-1    ;FACTURE N° "
              "000123/CLINIQU");
}

// Fixed width: 35 characters up to the amount, the label padded to 30, and the due date as
// ddmmyyyy, so 35 + 30 + 8 = 73. With no due date the last eight characters are spaces.
TEST(ExportFormats, CcmxLineOf73Characters) {
    const QString debit = line(Package::Ccmx, entry(kLabel, "4110042", 129.6, "D"));
    EXPECT_EQ(debit, "VT15032026     4110042  D0000129.60" + kLabel + "15042026");
    EXPECT_EQ(debit.size(), 73);
    const QString noDue = line(Package::Ccmx, entry("FACTURE", "706100000", 5, "C", ""));
    EXPECT_EQ(noDue, "VT15032026     706100000C0000005.00FACTURE" + QString(23 + 8, u' '));
    EXPECT_EQ(noDue.size(), 73);
}

// A zero amount is written on side C even for a D entry. The field after the account holds the
// label's first six characters, and the label is padded or cut to 30 characters inside its quotes.
TEST(ExportFormats, SageLines) {
    const QString label = "000123/CLINIQUE DU PARC SAINT-JEAN";
    EXPECT_EQ(line(Package::Sage, entry(label, "445711000", 19.6, "C")),
              "\t15/03/2026 V 44571100 \"000123 \" \"000123/CLINIQUE DU PARC SAINT-\" C 19,60 E");
    EXPECT_EQ(
        line(Package::Sage, entry("000124/X", "C01", 75, "D")),
        "\t15/03/2026 V C01      \"000124 \" \"000124/X" + QString(22, u' ') + "\" D 75,00 E");
    EXPECT_EQ(
        line(Package::Sage, entry("000124/X", "4110042001", 0, "D")),
        "\t15/03/2026 V 4110042001 \"000124 \" \"000124/X" + QString(22, u' ') + "\" C 0,00 E");
    // The file heading is the word ECRITURES followed by an empty line.
    EXPECT_EQ(packageFile(Package::Sage).heading, QStringList({"ECRITURES", ""}));
}

// The 87 fixed characters run: journal, date and due date as yymmdd, document number in 13,
// general account in 13, auxiliary account in 17, then debit and credit in 13 each; the label
// follows uncut. CLI042 goes to the auxiliary field behind 41100000, while 700000000 (cut to
// eight) and 000042 fill the general field.
TEST(ExportFormats, KorLinesOf87CharactersAndTheLabel) {
    const QString client = line(Package::Kor, entry(kLabel, "CLI042", 129.6, "D"));
    EXPECT_EQ(client,
              "VENTES260315260415000123       41100000     CLI042           "
              "0000000129,600000000000,00" +
                  kLabel);
    EXPECT_EQ(client.size(), 87 + kLabel.size());
    // Without a due date the entry date is written twice.
    EXPECT_EQ(line(Package::Kor, entry(kLabel, "700000000", 0.05, "C", "")),
              "VENTES260315260315000123       70000000     " + QString(17, u' ') +
                  "0000000000,000000000000,05" + kLabel);
    EXPECT_EQ(line(Package::Kor, entry(kLabel, "000042", 0, "D")).mid(31, 56),
              "000042       " + QString(17, u' ') + "0000000000,000000000000,00");
}

// The same debit of 120 and credit of 100 must come out of every package's columns.
TEST(ExportFormats, TotalsByPackage) {
    const JournalEntry d = entry(kLabel, "4110042", 120, "D"), c = entry(kLabel, "706", 100, "C");
    for (Package p : {Package::Ciel, Package::Ccmx, Package::Sage, Package::Kor}) {
        Totals totals;
        addToTotals(p, workColumns(p, d), totals);
        addToTotals(p, workColumns(p, c), totals);
        EXPECT_DOUBLE_EQ(totals.debit, 120) << int(p);
        EXPECT_DOUBLE_EQ(totals.credit, 100) << int(p);
    }
}

}  // namespace
}  // namespace borvex::accounting
