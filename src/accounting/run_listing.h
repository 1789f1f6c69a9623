#pragma once
// The list a transfer prints on the job its window holds from its load: under the heading
// "LISTE DES ECRITURES NON EQUILIBREES", the entries of the pieces left out (unbalanced, or in
// a currency without a usable rate), then the documents of the period left untransferred.

#include <QStringList>

#include "accounting/journal_piece.h"

namespace borvex::print {
class Printer;
}

namespace borvex::accounting {

class RunListing {
public:
    // Prints the heading on the first page: portrait, Courier New 12, not bold.
    explicit RunListing(print::Printer& printer);

    // One line a entry; a new page with its heading once the position passes 14000 twips.
    void pieceLeftOut(const Piece& piece);
    // The three title lines and one line a document, running on without page break.
    void untransferred(const QStringList& numbers);
    // The vertical position of the last line printed.
    double position() const { return y_; }

private:
    void heading();
    void line(const QString& text);

    print::Printer& printer_;
    double y_ = 0;
};

}  // namespace borvex::accounting
