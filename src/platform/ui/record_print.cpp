#include "platform/ui/record_print.h"

namespace borvex::ui {

double printListHeader(print::Printer& p, const ListPrintLayout& layout) {
    if (!layout.headerFont.isEmpty()) p.setFontName(layout.headerFont);
    p.setFontSize(12);
    p.printAt((p.scaleWidth() - p.textWidth(layout.title)) / 2, 0, layout.title);
    p.printAt(0, 250, QString(150, '_'));
    if (layout.fontAfterHeader > 0) p.setFontSize(layout.fontAfterHeader);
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
        if (i + 1 < rows.size() && y >= layout.pageLimit) {
            p.newPage();
            y = printListHeader(p, layout);
        }
    }
    y += 250;
    p.printAt(0, y, QString(170, '_'));
}

}  // namespace borvex::ui
