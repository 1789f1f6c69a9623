/*
 * Prints record lists a page at a time through one shared Printer. printRecordList calls
 * printListHeader at the top of each page and asks the layout's printRow for each row.
 * printCentred places the title. printDatedListTop draws the dated top lines used by other lists.
 */
#include "platform/ui/record_print.h"

#include "platform/text/dates.h"
#include "platform/text/format_patterns.h"

namespace borvex::ui {

void printCentred(print::Printer& p, double y, const QString& text) {
    // The left edge is half the space left over: with a width of 11000 and a text of 3000, X is
    // 4000. It is negative when the text is the wider.
    p.printAt((p.scaleWidth() - p.textWidth(text)) / 2, y, text);
}

void printDatedListTop(print::Printer& p, const QString& company, double editionX, int page,
                       int pages, int rule, double top) {
    p.setFontName("Arial Narrow");
    p.setFontBold(true);
    p.setFontSize(10);
    p.printAt(0, top, QString(rule, '_') + company);
    QString edition = "Edition du " + text::todayText() + "   Page : " + text::format(double(page), "##0");
    // When pages is negative, the line ends at "Page : n".
    if (pages >= 0) edition += "/" + text::format(double(pages), "##0");
    p.printAt(editionX, top + 250, edition);
}

double printListHeader(print::Printer& p, const ListPrintLayout& layout) {
    if (!layout.headerFont.isEmpty()) p.setFontName(layout.headerFont);
    p.setFontSize(12);
    printCentred(p, 0, layout.title);
    p.printAt(0, 250, QString(150, '_'));
    if (layout.fontAfterHeader > 0) p.setFontSize(layout.fontAfterHeader);
    // The first row lands at 900, because the loop adds 200 before each row.
    return 700;
}

void printRecordList(print::Printer& p, const ListPrintLayout& layout,
                     const QVector<db::Record>& rows) {
    if (rows.isEmpty()) return;
    double y = printListHeader(p, layout);
    for (int i = 0; i < rows.size(); ++i) {
        p.setFontSize(7);
        y += 200;
        layout.printRow(p, rows[i], y);
        // Rows fall at 700 + 200k, so with a limit of 12001 the 57th row (at 12100) ends the page.
        // The i + 1 test stops a page holding only a header from following the last row.
        if (i + 1 < rows.size() && y >= layout.pageLimit) {
            p.newPage();
            y = printListHeader(p, layout);
        }
    }
    // The closing rule sits 250 below the last row.
    y += 250;
    p.printAt(0, y, QString(170, '_'));
}

}  // namespace borvex::ui
