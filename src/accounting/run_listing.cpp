/*
 * Prints a plain monospaced listing that moves down one shared vertical position, 200 twips a
 * line. The constructor sets the font and prints the first heading, so lines follow it directly.
 * pieceLeftOut starts a new page with a fresh heading when the position runs past the limit;
 * untransferred never breaks a page.
 */
#include "accounting/run_listing.h"

#include "platform/print/printer.h"
#include "platform/text/format_patterns.h"

namespace borvex::accounting {

namespace {

constexpr double kHeadingPosition = 500;
constexpr double kLastPosition = 14000;

}  // namespace

RunListing::RunListing(print::Printer& printer) : printer_(printer) {
    printer_.setOrientation(print::Orientation::Portrait);
    printer_.setFontBold(false);
    printer_.setFontName(QStringLiteral("Courier New"));
    printer_.setFontSize(12);
    heading();
}

void RunListing::heading() {
    printer_.printAt(0, 200, QStringLiteral("LISTE DES ECRITURES NON EQUILIBREES"));
    // With the title at 200 and each line adding 200 before it prints, the first line after a
    // heading lands at 700.
    y_ = kHeadingPosition;
}

void RunListing::line(const QString& text) {
    y_ += 200;
    printer_.printAt(0, y_, text);
}

void RunListing::pieceLeftOut(const Piece& piece) {
    for (const JournalEntry& e : piece.entries) {
        // The test runs before a line moves the position. At exactly 14000 one more line still
        // prints, at 14200, and the next entry starts the new page.
        if (y_ > kLastPosition) {
            printer_.newPage();
            heading();
        }
        line(e.label + u' ' + e.date + u' ' + e.side + u' ' +
             text::format(e.amount, QStringLiteral("General Number")));
    }
}

void RunListing::untransferred(const QStringList& numbers) {
    if (numbers.isEmpty()) return;
    line(QStringLiteral("LES FACTURES SUIVANTES NE SONT PAS TRANSFEREES"));
    line(QStringLiteral("SOIT LEURS MONTANTS SONT NULS, SOIT VOUS DEVEZ LES REEDITER"));
    line(QStringLiteral("VOUS DEVEZ LES VERIFIER, ET SI BESOIN LES PASSER MANUELLEMENT EN COMPTA"));
    for (const QString& number : numbers) line(QStringLiteral("FACTURE N° ") + number);
}

}  // namespace borvex::accounting
