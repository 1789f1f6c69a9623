/*
 * Prints the instrument-set definitions as a table driven by kColumns. pageTop prints the page
 * header and the column titles and returns the first row's Y. printSetList prints one row per
 * record and starts a new page, with the header repeated, once Y passes kLastRow. A closing rule
 * follows the last row. Adding an entry to kColumns adds both its title and its cells.
 */
#include "sales/set_list_print.h"

#include "platform/print/printer.h"
#include "platform/text/dates.h"
#include "platform/text/format_patterns.h"
#include "platform/ui/record_print.h"
#include "sales/instrument_sets.h"

namespace borvex::sales {

namespace {

constexpr double kBodyTop = 1000;
constexpr double kRowHeight = 250;
constexpr double kLastRow = 10600;
constexpr double kRight = 15600;
constexpr double kBodySize = 7;

struct Column {
    const char* field;
    const char* title;
    double x;          // left edge; the right edge for amounts
    bool amount = false;
};

const Column kColumns[] = {
    {"anc_code", "Code", 0},            {"anc_lib", "Désignation", 1300},
    {"anc_stk", "Stock", 6500},         {"anc_depot", "Stock/Dépôt", 7100},
    {"anc_tva", "TVA", 8100},           {"anc_tar", "H/T", 8550},
    {"anc_ht", "HT", 9900, true},       {"anc_ttc", "TTC", 10900, true},
    {"anc_pa", "P.Achat", 11900, true}, {"anc_cpt", "Compte", 12100},
    {"anc_cpte", "Export", 13000},      {"anc_cpta", "Achat", 13900},
    {"anc_cpts", "Stocks", 14800},
};

// Right-aligns: for example, "HT" with x 9900 starts at 9900 minus its width and ends at 9900.
void printEndingAt(print::Printer& p, double x, double y, const QString& text) {
    p.printAt(x - p.textWidth(text), y, text);
}

// entete_liste, then the column titles; returns the first row's position.
double pageTop(print::Printer& p) {
    p.setFontName(QStringLiteral("VERDANA"));
    p.setFontBold(true);
    p.setFontSize(12);
    ui::printCentred(p, 600, QStringLiteral("LES ANCILLAIRES "));
    p.setFontSize(8);
    p.printAt(11500, 600,
              QStringLiteral("Edition du : ") + text::todayText() + QStringLiteral(" à ") +
                  text::formatTime(text::currentTime(), QStringLiteral("hh:mm")) +
                  QStringLiteral("  /  Page : ") + QString::number(p.page()));
    p.setFontSize(kBodySize);
    for (const Column& c : kColumns) {
        const QString title = QString::fromUtf8(c.title);
        if (c.amount)
            printEndingAt(p, c.x, kBodyTop, title);
        else
            p.printAt(c.x, kBodyTop, title);
    }
    // The rule sits 220 below the titles, and rows begin at 1300.
    p.line(0, kBodyTop + 220, kRight, kBodyTop + 220);
    p.setFontBold(false);
    return kBodyTop + 300;
}

}  // namespace

void printSetList(print::Printer& p, const QVector<db::Record>& rows) {
    double y = pageTop(p);
    for (const db::Record& r : rows) {
        // The test comes before a row is printed. With rows at 1300 + 250·k, the last row that
        // fits is at 10550 (k = 37), which gives 38 rows per page.
        if (y > kLastRow) {
            p.newPage();
            y = pageTop(p);
        }
        for (const Column& c : kColumns) {
            const QVariant v = r.value(QString::fromLatin1(c.field));
            if (c.amount)
                printEndingAt(p, c.x, y, v.isNull() ? QString() : text::format(v, kSetAmountPattern));
            else
                p.printAt(c.x, y, text::format(v, QString()));
        }
        y += kRowHeight;
    }
    // `y` already points one row past the last row, so the rule sits under it. An empty list draws
    // it at 1300.
    p.line(0, y, kRight, y);
}

}  // namespace borvex::sales
