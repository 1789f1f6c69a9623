#pragma once
// The printed transfer slip: a portrait page in absolute twips, font "Arial Narrow".
//
// Page header (every page of a copy): the ent_ picture by installation; the client's name and
// address at X 6500 from height 2300, 300 apart; "CLIENT N° : ..." (size 11, bold) at 4400;
// "BON DE TRANSFERT N° : ... du ..." at 4900; size 8 regular below: "(Renouvellement de dépôt)"
// for source depot 001 at 5200; the source depot with its label and the patient at 5500; the
// column titles between two rules of "_" (5700, 6200), three rows of "|" rules; the lines start
// below 6300.
// Lines, 250 twips apart, each with its row of "|" rules: a unit (immatriculation or supplier
// serial, reference, label, identification by type, sterilisation number and date, expiry) and
// a second line with the article's second label (and a graft's date of removal); a free text;
// the rows of a text article as a block of labels. Under the recap sort the units are counted
// by reference and lot, one recap line per group. A page is full past height 13000: "Page : n"
// at 14000, the footer text (bold) and the pied_ picture, then a new page with the full header.
// The slip ends with a rule, the shipping mode and voucher, "Page : n" and the page bottom.
//
// Slips are printed in number order, from the first number not below the first asked to the
// last asked; each copy starts a page and counts its pages from 1.

#include <QImage>
#include <QString>

#include "platform/db/database.h"
#include "sales/transfer_slips.h"

namespace borvex::print {
class Printer;
}

namespace borvex::sales {

enum class SlipSort {
    ByLine,       // "Trié par n° ligne"
    ByReference,  // "Trié par référence"
    Recap,        // "Récap/référence/lot"
};

struct SlipPrintOptions {
    SlipSort sort = SlipSort::ByLine;
    int copies = 1;
    SlipInstallation inst;
    QString footerText;    // pied_doc, bold at the bottom of every page
    QImage headerPicture;  // ent_ picture, null when there is none
    QImage footerPicture;  // pied_ picture
};

// The picture `prefix` + code + ".BMP" of the program folder (name compared without regard to
// case); null when there is no such file. Throws DbError (481) for a file that is no picture.
QImage programPicture(const QString& programFolder, const QString& prefix, const QString& code);

// Prints the slips of `db` (vente.mdb with borvex.mdb attached) numbered from `first` to `last`
// (six-digit texts) and ends the document. A renumbering placeholder (a header without depots
// nor client) is no slip and is left out. Returns the number of slips printed.
int printSlips(print::Printer& printer, db::Database& db, const QString& first, const QString& last,
               const SlipPrintOptions& options);

}  // namespace borvex::sales
