/*
 * Prints unbalanced pieces and untransferred document numbers through RunListing to a recording
 * print service, then reads the recorded text to check at what height each line lands and when a
 * new page begins.
 */
#include "accounting/run_listing.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/print/print_service.h"
#include "platform/print/printer.h"

namespace borvex::accounting {
namespace {

// Builds piece 1 with `entries` lines of 120 each, the first on the debit side and every later one
// on the credit side.
Piece pieceOf(int entries) {
    Piece piece;
    for (int i = 1; i <= entries; ++i) {
        JournalEntry e;
        e.piece = 1;
        e.entry = i;
        e.label = "FACTURE N° 000001/CLINIQUE";
        e.date = "10/03/2026";
        e.side = i == 1 ? kDebit : kCredit;
        e.amount = 120;
        piece.entries.push_back(e);
    }
    return piece;
}

class RunListingTest : public ::testing::Test {
protected:
    RunListingTest() : print_(dir_.path()) {
        print_.setRecording(true);
        printer_ = print_.createPrinter("Transfert");
    }
    // Ends the printer's document, then returns the service's last recording, so each test reads
    // it once, after all its printing.
    QString recorded() {
        printer_->endDoc();
        return print_.lastRecording();
    }
    QTemporaryDir dir_;
    print::PrintService print_;
    std::unique_ptr<print::Printer> printer_;
};

TEST_F(RunListingTest, SixtyEightEntriesAPageUnderTheHeading) {
    RunListing listing(*printer_);
    listing.pieceLeftOut(pieceOf(69));
    const QString doc = recorded();
    EXPECT_EQ(doc.count("\"LISTE DES ECRITURES NON EQUILIBREES\""), 2);
    EXPECT_EQ(doc.count("\npage "), 2);
    // The 68th entry stands at 14100; the 69th starts the next page at 700.
    EXPECT_TRUE(
        doc.contains("text 0 14100 \"Courier New\" 12 \"FACTURE N° 000001/CLINIQUE "
                     "10/03/2026 C 120\""))
        << doc.toStdString();
    // 700 + 67 × 200 = 14100, so a page's 68 entries run in steps of 200 from 700. indexOf gives
    // -1 when the text is missing, and -1 fails the check below.
    const int secondPage = doc.indexOf("page 2");
    EXPECT_EQ(doc.indexOf("text 0 700 ", secondPage) > secondPage, true);
    EXPECT_EQ(listing.position(), 700);
}

TEST_F(RunListingTest, UntransferredDocumentsFollowWithoutPageBreak) {
    RunListing listing(*printer_);
    listing.pieceLeftOut(pieceOf(2));
    // The list follows the two entries at 700 and 900 on the same page, its heading at 1100.
    listing.untransferred({"000007", "000009"});
    // An empty list prints nothing: the position stays at 1900, the height of the last number's
    // line.
    listing.untransferred({});
    const QString doc = recorded();
    EXPECT_TRUE(
        doc.contains("text 0 1100 \"Courier New\" 12 \"LES FACTURES SUIVANTES NE SONT PAS "
                     "TRANSFEREES\""))
        << doc.toStdString();
    EXPECT_TRUE(doc.contains("text 0 1900 \"Courier New\" 12 \"FACTURE N° 000009\""));
    EXPECT_EQ(listing.position(), 1900);
}

}  // namespace
}  // namespace borvex::accounting
