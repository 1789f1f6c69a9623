#pragma once
// The list print of the record windows: a centred title over a rule on each page, one row
// every 200 twips in size 7 from Y 900, a new page once the line position reaches the page's
// limit (12001: 57 rows a page; 15001: 72 rows), and a closing rule under the last row.

#include <QString>
#include <QVector>
#include <functional>

#include "platform/db/database.h"
#include "platform/print/printer.h"

namespace borvex::ui {

struct ListPrintLayout {
    QString title;
    QString headerFont;          // "" keeps the printer's current font
    double fontAfterHeader = 0;  // size set after the header's rule (0: none)
    double pageLimit = 12001;    // line position from which the next row goes on a new page
    // Prints one row at line position `y` (font size 7 already set).
    std::function<void(print::Printer&, const db::Record&, double y)> printRow;
};

inline constexpr double kRowsOf57 = 12001;
inline constexpr double kRowsOf72 = 15001;

// Prints the rows; an empty list prints nothing. Does not end the document.
void printRecordList(print::Printer& printer, const ListPrintLayout& layout,
                     const QVector<db::Record>& rows);

// The page header alone (title centred at Y 0, 150 "_" at Y 250); returns the line position 700.
double printListHeader(print::Printer& printer, const ListPrintLayout& layout);

// A text centred across the printable width at `y`, in the current font.
void printCentred(print::Printer& printer, double y, const QString& text);

// The top of the dated list pages (article lists, conversion errors, unit listings): in Arial
// Narrow bold 10, `rule` "_" followed by the company name at (0, 0), then
// "Edition du <today>   Page : n/total" at (editionX, 250), without "/total" when `pages` is
// negative. `top` moves both lines down. The font stays set.
void printDatedListTop(print::Printer& printer, const QString& company, double editionX, int page,
                       int pages, int rule = 130, double top = 0);

}  // namespace borvex::ui
