/*
 * Turns the listing window's criteria into a query with bound values and a readable selection
 * text, and prints the rows in one of three layouts. criteria() collects Piece records through
 * typed() for text boxes and choose() for option groups. buildSelection joins their conditions
 * with AND, their values in the same order, and their labels into lib_sel. printListing sends the
 * restocking layout to printRestocking and the two list layouts to ListPrint, which repeats a
 * header on each page.
 */
#include "articles/listing.h"

#include "articles/messages.h"
#include "platform/text/dates.h"
#include "platform/text/format_patterns.h"
#include "platform/ui/record_print.h"

namespace borvex::articles {

namespace {

// One criterion: its condition with its bound values, and its piece of lib_sel.
struct Piece {
    // SQL fragment with "?" placeholders, one per entry of params.
    QString condition;
    QVariantList params;
    // Label appended to lib_sel, normally ending with a connecting "et".
    QString text;
};

// A choice among fixed values of an option group: the value and text of the chosen index.
struct Choice {
    const char* value;
    const char* text;
};

void choose(QVector<Piece>& pieces, const QString& column, int option,
            std::initializer_list<Choice> choices) {
    // An index past the list, such as option3 = 3 with three choices or option15 = -1, adds no
    // piece; this is how "all" choices select everything.
    if (option < 0 || option >= int(choices.size())) return;
    // std::initializer_list has no operator[], hence the iterator arithmetic.
    const Choice& c = *(choices.begin() + option);
    pieces.push_back({column + " = ?", {QString::fromUtf8(c.value)}, QString::fromUtf8(c.text)});
}

void typed(QVector<Piece>& pieces, const QString& value, const char* condition, const char* label) {
    // Only an empty box is skipped; a box of spaces is bound as typed.
    if (value.isEmpty()) return;
    pieces.push_back({QString::fromLatin1(condition),
                      {value},
                      QString::fromUtf8(label) + value + QStringLiteral("' et ")});
}

QVector<Piece> criteria(const ListingCriteria& c, const ArticleInstallation& inst) {
    QVector<Piece> p;
    if (!c.txtref.isEmpty()) {
        typed(p, c.txtref, "art_ref = ?", "référence = '");
        return p;  // a single reference excludes every other criterion
    }
    // Each call appends at the end, so the order of conditions and the order of bound values stay
    // aligned.
    typed(p, c.txtrefdeb, "art_ref >= ?", "référence >= '");
    typed(p, c.txtreffin, "art_ref <= ?", "référence <= '");
    typed(p, c.txtfam, "art_fam = ?", "famille = '");
    typed(p, c.txtfou, "art_fou = ?", "fournisseur = '");
    typed(p, c.txtcom, "art_crp = ?", "commssion = '");
    typed(p, c.txttip, "art_tip = ?", "code T.I.P.S. = '");
    typed(p, c.txtlpp, "art_lpp = ?", "code LPP = '");
    choose(p, "art_typ", c.option3,
           {{"F", "Type Fabriqué et "}, {"N", "Type Négoce et "}, {"G", "Type Greffon et "}});
    choose(p, "art_hom", c.option4,
           {{"O", "Soumis à homologation et "}, {"N", "Non soumis à homologation et "}});
    choose(p, "art_ste", c.option5,
           {{"O", "Soumis à stérilisation et "}, {"N", "Non Soumis à stérilisation et "}});
    choose(p, "art_aig", c.option6,
           {{"O", "Tenu en stock/Suivi et"},
            {"K", "Tenu en stock/Non Suivi et "},
            {"N", "Non Tenu en stock/Non Suivi et "},
            {"T", "Texte et"}});
    if (c.option11 == 2) {
        // Articles without an origin: the window stores an empty one, older rows a blank.
        p.push_back({"trim(coalesce(art_ori, '')) = ''",
                     {},
                     QStringLiteral("Origine ni Humaine ni Animale et ")});
    } else {
        // Only 0 (H) and 1 (A) reach this call with a choice; 3 falls past the two entries and
        // adds nothing.
        choose(p, "art_ori", c.option11,
               {{"H", "Origine Huamine et "}, {"A", "Origine Animale et "}});
    }
    choose(p, "art_cat", c.option14,
           {{"T", "Cat.TIPS et "}, {"L", "Cat.LPP et "}, {"M", "LPP Multiple et "}});
    // The gencode filter applies only for KB with "Fabriqué" chosen; with option15 at -1 neither
    // branch adds a piece.
    if (inst.ean() && c.option3 == 0) {
        // A NULL art_ean fails the <> comparison, so this also leaves out rows with no code.
        if (c.option15 == 0) p.push_back({"art_ean <> ''", {}, QStringLiteral("Avec Gencode et ")});
        if (c.option15 == 1)
            p.push_back({"coalesce(art_ean, '') = ''", {}, QStringLiteral("Sans Gencode et ")});
    }
    if (inst.ancillary())
        choose(p, "art_anc", c.option16, {{"A", "Articles "}, {"X", "Ancillaires "}});
    return p;
}

}  // namespace

Selection buildSelection(const ListingCriteria& c, const ArticleInstallation& inst) {
    const QVector<Piece> pieces = criteria(c, inst);
    Selection s;
    QStringList conditions;
    QString lib = QStringLiteral("Sélection : ");
    for (const Piece& p : pieces) {
        conditions << p.condition;
        // Values are appended in piece order, matching the order of the "?" in the joined
        // conditions.
        s.query.params += p.params;
        lib += p.text;
    }
    s.query.sql = QStringLiteral("SELECT rowid, * FROM strarticle");
    // With no piece there is no WHERE, and every article is selected.
    if (!conditions.isEmpty()) s.query.sql += " WHERE " + conditions.join(" AND ");
    // Any option12 other than 0 sorts by designation; rowid breaks ties either way.
    s.query.sql += c.option12 == 0 ? QStringLiteral(" ORDER BY art_ref, rowid")
                                   : QStringLiteral(" ORDER BY art_li1, rowid");
    lib = lib.trimmed();
    // Trimming and then chopping drop the trailing connective: "Sélection : famille = '12' et "
    // becomes "Sélection : famille = '12' ". Labels such as "Articles " keep their last word.
    if (lib.endsWith(QLatin1String("et"))) lib.chop(2);
    s.lib_sel = lib;
    return s;
}

ArticleQuery pickerArticlesQuery() {
    return {QStringLiteral("SELECT rowid, * FROM strarticle ORDER BY art_ref, rowid"), {}};
}

QString selectionCountText(int count) {
    return msg::kNbreSelection + QString::number(count);
}

int listPageCount(int count) {
    // Rounds up: 0 gives 0 pages, 31 gives 1 and 32 gives 2.
    return (count + kArticlesPerListPage - 1) / kArticlesPerListPage;
}

QString printCountText(int count) {
    return selectionCountText(count) + QStringLiteral(" / nbre de pages : ") +
           QString::number(listPageCount(count));
}

// --- Printing ---

namespace {

// A value printed only when the field is not null.
void optional(print::Printer& p, double x, double y, const db::Record& row, const char* column) {
    const QVariant v = row.value(column);
    if (!v.isNull()) p.printAt(x, y, v.toString());
}

void optionalPrice(print::Printer& p, double x, double y, const db::Record& row,
                   const char* column) {
    const QVariant v = row.value(column);
    if (!v.isNull()) p.printAt(x, y, text::format(v, QStringLiteral("#### ##0.00")));
}

struct ListPrint {
    print::Printer& p;
    ListLayout layout;
    QString libSel;
    QString company;
    // pages is set by run() before the first header; header() increments page, so the first page
    // prints 1.
    int pages = 0;
    int page = 0;

    double header() {
        ui::printDatedListTop(p, company, 12500, ++page, pages);
        p.printAt(0, 250, libSel);
        p.setFontSize(12);
        ui::printCentred(p, 350, QStringLiteral("LISTE DES ARTICLES"));
        p.setFontSize(10);
        p.printAt(0, 600, QString(250, '_'));
        p.setFontSize(9);
        p.printAt(0, 900, "Référence");
        p.printAt(1800, 900, "Désignation ");
        p.printAt(6000, 900, "Désignation suite");
        p.printAt(10000, 900, "Code T.I.P.S. / LPP");
        p.printAt(12000, 900, "Homologation");
        if (layout == ListLayout::Liste) {
            p.printAt(13600, 900, "Stér.");
            p.printAt(14000, 900, "Fam.");
            p.printAt(14300, 900, "Type");
            p.printAt(14800, 900, "H/A");
            p.printAt(15100, 900, "Genre");
        } else {
            p.printAt(13600, 900, "Prix HT");
            p.printAt(14500, 900, "Prix TTC");
        }
        p.setFontSize(10);
        p.printAt(0, 1100, QString(250, '_'));
        p.setFontSize(9);
        // Rows start here; run() adds 300 before each row, so the first row sits at 1500.
        return 1200;
    }

    void line(const db::Record& row, double y) {
        p.printAt(50, y, row.text("art_ref"));
        p.printAt(1500, y, row.text("art_li1"));
        optional(p, 5500, y, row, "art_li2");
        optional(p, 9500, y, row, "art_tip");
        optional(p, 11000, y, row, "art_lpp");
        optional(p, 12000, y, row, "art_nho");
        if (layout == ListLayout::Liste) {
            optional(p, 13600, y, row, "art_ste");
            optional(p, 14000, y, row, "art_fam");
            optional(p, 14500, y, row, "art_typ");
            optional(p, 14800, y, row, "art_ori");
            optional(p, 15100, y, row, "art_aig");
        } else {
            optionalPrice(p, 13600, y, row, "art_pv1");
            optionalPrice(p, 14500, y, row, "art_ttc");
        }
    }

    void run(const QVector<db::Record>& rows) {
        pages = listPageCount(rows.size());
        p.setOrientation(print::Orientation::Landscape);
        double y = header();
        for (int i = 0; i < rows.size(); ++i) {
            y += 300;
            line(rows[i], y);
            // Row n of a page sits at 1200 + 300n and passes 10200 at n = 31, so each page holds
            // 31 rows, as kArticlesPerListPage counts. The check on i + 1 means no page is started
            // when no row follows.
            if (i + 1 < rows.size() && y > 10200) {
                p.newPage();
                y = header();
            }
        }
        // Closing rule under the last row.
        y += 250;
        p.printAt(0, y, QString(250, '_'));
    }
};

double restockingHeader(print::Printer& p) {
    p.setFontName("VERDANA");
    p.setFontBold(true);
    p.setFontSize(8);
    p.printAt(100, 50, "LES REAPPROVISIONNEMENTS");
    p.printAt(7000, 300,
              "Edition du : " + text::todayText() + " à " +
                  text::formatTime(text::currentTime(), "hh:mm") +
                  "  /  Page : " + QString::number(p.page()));
    // Frames the page and separates the reference, designation, stock and minimum columns.
    p.box(50, 500, 11500, 15000);
    p.line(50, 850, 11500, 850);
    for (double x : {1600.0, 7100.0, 8100.0}) p.line(x, 500, x, 15000);
    p.printAt(200, 600, "REF.");
    p.printAt(1800, 600, "DESIGNATION");
    p.printAt(7300, 600, "STOCK");
    p.printAt(8300, 600, "MINI");
    p.setFontBold(false);
    return 1000;
}

// A number whose text ends at x.
void printEndingAt(print::Printer& p, double x, double y, const QString& text) {
    // Right-aligns the text by starting it one text width before x.
    p.printAt(x - p.textWidth(text), y, text);
}

void printRestocking(print::Printer& p, const QVector<db::Record>& rows) {
    double y = restockingHeader(p);
    // Set once y has passed 14000. The page is changed only when the next article to print
    // arrives.
    bool pageFull = false;
    for (const db::Record& row : rows) {
        const double stock = row.number("art_stk");
        const double minimum = row.number("art_min");
        if (stock < minimum) {
            // A new page only for an article to print on it: never a page with no article.
            if (pageFull) {
                p.newPage();
                restockingHeader(p);
                // Later pages start lower than the first page's 1000, so their first row prints at
                // 900.
                y = 700;
                pageFull = false;
            }
            y += 200;
            p.printAt(100, y, row.text("art_ref"));
            optional(p, 1700, y, row, "art_li1");
            printEndingAt(p, 7800, y, text::format(stock, "###0.00"));
            printEndingAt(p, 9000, y, text::format(minimum, "###0.00"));
        }
        // Checked after every row, whether or not it was printed.
        if (y > 14000) pageFull = true;
    }
    y += 250;
    p.printAt(0, y, QString(170, '_'));
}

}  // namespace

// Covers the columns of both list layouts and of the restocking layout.
const QStringList& printedColumns() {
    static const QStringList columns{"art_ref", "art_li1", "art_li2", "art_tip", "art_lpp",
                                     "art_nho", "art_ste", "art_fam", "art_typ", "art_ori",
                                     "art_aig", "art_pv1", "art_ttc", "art_stk", "art_min"};
    return columns;
}

bool printListing(print::Printer& printer, ListLayout layout, const QVector<db::Record>& rows,
                  const QString& libSel, const QString& company) {
    // Nothing is sent to the printer, not even endDoc.
    if (rows.isEmpty()) return false;
    // printRestocking keeps this portrait orientation, and ListPrint::run switches to landscape,
    // which is why portrait is set again after its endDoc.
    printer.setOrientation(print::Orientation::Portrait);
    if (layout == ListLayout::Reappro) {
        printRestocking(printer, rows);
        printer.endDoc();
        return true;
    }
    ListPrint{printer, layout, libSel, company}.run(rows);
    printer.endDoc();
    printer.setOrientation(print::Orientation::Portrait);
    return true;
}

}  // namespace borvex::articles
