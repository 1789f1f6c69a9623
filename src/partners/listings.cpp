/*
 * Turns listing criteria into a parameterised SQL selection with a readable summary, and prints
 * the selected rows as landscape listings. SelectionBuilder adds, for each box that is not empty,
 * a WHERE condition, its bound value and a summary fragment together, so placeholders, values and
 * text stay in step; build then joins them to the table and the chosen order. printListing drives
 * the pages: a header and column heads on each page, then one block per row through a
 * ListingLayout's callbacks, with a new page once a block ends below kPageBreakAfter. The client
 * and supplier print functions only choose the title, the rows per page and the head and block
 * functions.
 */
#include "partners/listings.h"

#include <functional>

#include "platform/db/collation.h"
#include "platform/db/prefix_match.h"
#include "platform/text/dates.h"
#include "platform/text/format_patterns.h"

namespace borvex::partners {

namespace {

// Builds the query and the summary, criterion by criterion, in the window's order.
class SelectionBuilder {
public:
    SelectionBuilder(const QString& table, const QString& codeColumn, const QString& nameColumn)
        : table_(table), code_(codeColumn), name_(nameColumn) {}

    void codes(const QString& from, const QString& to) {
        add(from, code_ + " >= ?", from, "code >= '", from);
        // Codes are compared as text: a from of "000012" adds "clt_cod >= ?" bound to "000012" and
        // "code >= '000012' et " to the summary.
        add(to, code_ + " <= ?", to, "code <= '", to);
    }
    // The first n characters of the name against the trimmed text (n its length): at least the
    // text is the name at least the text; at most the text is the name below the text followed
    // by the highest character. Written so, the name index serves both.
    void names(const QString& from, const QString& to) {
        // Only the untrimmed box decides whether the criterion applies, so a box of spaces adds a
        // condition on the empty text; the summary shows "nom <= '...'" while the query uses "<"
        // on the bound afterPrefix builds.
        add(from, name_ + " >= ?", from.trimmed(), "nom >= '", from.trimmed());
        add(to, name_ + " < ?", db::afterPrefix(to.trimmed()), "nom <= '", to.trimmed());
    }
    void equals(const QString& box, const QString& column, const QString& caption) {
        // An exact text match on the column; caption is the word the summary shows for it.
        add(box, column + " = ?", box, caption + " = '", box);
    }

    Selection build(bool byName) const {
        Selection s;
        s.from = " FROM " + table_;
        // Without criteria there is no WHERE clause and every row of the table is selected.
        if (!where_.isEmpty()) s.from += " WHERE " + where_.join(" AND ");
        // Codes in the code index's order, names in French order.
        s.from += " ORDER BY " + (byName ? db::orderTerm(name_, true) : code_) + ", rowid";
        // sql selects every column for the print; sqlOf reuses from with the grid's columns.
        s.sql = "SELECT rowid, *" + s.from;
        s.params = params_;
        // Each fragment ends in "' et "; trimming drops the last space and the chop drops the last
        // "et", giving "Sélection : code >= '000012' ". With no criteria the text is "Sélection
        // :", which does not end in "et".
        s.text = text_.trimmed();
        if (s.text.endsWith(QLatin1String("et"))) s.text.chop(2);
        return s;
    }

private:
    void add(const QString& box, const QString& condition, const QVariant& value,
             const QString& fragment, const QString& shown) {
        // An empty box adds nothing to the conditions, the values or the summary, so the nth "?"
        // always matches the nth value.
        if (box.isEmpty()) return;
        where_ << condition;
        params_ << value;
        text_ += fragment + shown + "' et ";
    }

    QString table_, code_, name_;
    QStringList where_;
    QVariantList params_;
    QString text_ = QStringLiteral("Sélection : ");
};

constexpr double kPageBreakAfter = 10200;  // a row ending lower starts a new page
const QString kRule = QString(250, QLatin1Char('_'));

struct ListingLayout {
    QString title;
    int perPage = 1;
    // After the common header (font size 10): the font and the column titles; returns the
    // line position.
    std::function<double(print::Printer&)> columnHeads;
    // One row at line position p; returns the line position after it.
    std::function<double(print::Printer&, const db::Record&, double p)> block;
};

// Every page gets the same header; only the page number changes between calls.
void header(print::Printer& p, const ListingLayout& layout, int page, int pages,
            const QString& company, const QString& selectionText) {
    p.setFontName("Arial Narrow");
    p.setFontBold(true);
    p.setFontSize(10);
    p.printAt(0, 0, QString(130, QLatin1Char('_')) + company);
    p.printAt(12500, 250,
              "Edition du " + text::todayText() + "   Page : " + text::format(double(page), "##0") +
                  "/" + text::format(double(pages), "##0"));
    p.printAt(0, 250, selectionText);
    p.setFontSize(12);
    // The title's width is measured after the size is set to 12, so the centring uses the printed
    // size.
    p.printAt((p.scaleWidth() - p.textWidth(layout.title)) / 2, 350, layout.title);
    p.setFontSize(10);
    p.printAt(0, 600, kRule);
}

int printListing(print::Printer& p, const QVector<db::Record>& rows, const ListingLayout& layout,
                 const QString& company, const QString& selectionText) {
    // An empty list returns 0 without touching the printer: no orientation change and no endDoc.
    if (rows.isEmpty()) return 0;
    // The page total shown in the headers comes from perPage, while the breaks themselves follow
    // the line position.
    const int pages = listingPages(rows.size(), layout.perPage);
    p.setOrientation(print::Orientation::Landscape);
    int page = 1;
    header(p, layout, page, pages, company, selectionText);
    double y = layout.columnHeads(p);
    for (int i = 0; i < rows.size(); ++i) {
        // Each block starts 300 below the position the previous one, or the column heads,
        // returned.
        y = layout.block(p, rows[i], y + 300);
        // The test comes after a row is printed, so a row may end past the limit and only the next
        // row moves; after the last row no page is added.
        if (i + 1 < rows.size() && y > kPageBreakAfter) {
            p.newPage();
            header(p, layout, ++page, pages, company, selectionText);
            y = layout.columnHeads(p);
        }
    }
    // The closing rule sits 250 below the last row's returned position.
    p.printAt(0, y + 250, kRule);
    p.endDoc();
    p.setOrientation(print::Orientation::Portrait);
    // The count of pages actually started, which may differ from the header's total.
    return page;
}

// A field is printed only when it is not Null.
void field(print::Printer& p, double x, double y, const db::Record& row, const char* column) {
    // A column missing from the record or holding Null prints nothing at all.
    if (row.contains(column) && !row.value(column).isNull()) p.printAt(x, y, row.text(column));
}

void codeAndName(print::Printer& p, double y, const db::Record& row, const char* code,
                 const char* name) {
    // Code and name are printed whatever their values, joined by one space.
    p.printAt(0, y, row.text(code) + ' ' + row.text(name));
}

double simplifiedHeads(print::Printer& p) {
    p.setFontSize(9);
    // No column titles: the first row starts at 700 + 300 = 1000.
    return 700;
}

double simplifiedClient(print::Printer& p, const db::Record& r, double y) {
    codeAndName(p, y, r, "clt_cod", "clt_nom");
    field(p, 4200, y, r, "clt_l1");
    field(p, 7700, y, r, "clt_l2");
    field(p, 10800, y, r, "clt_l5");
    field(p, 0, y + 200, r, "clt_resp");
    // The returned position is the second line, so the next client starts 300 below it.
    return y + 200;
}

double completeHeads(print::Printer& p) {
    p.setFontSize(8);
    p.printAt(0, 900, "Code et Nom du Client");
    p.printAt(3500, 900, "Téléphone");
    p.printAt(5000, 900, "Télécopie");
    p.printAt(6500, 900, "Adresse du Client");
    p.printAt(9500, 900, "Adresse de Livraison");
    p.printAt(12800, 900, "Adresse de Facturation");
    p.setFontSize(10);
    p.printAt(0, 1100, kRule);
    p.setFontSize(8);
    return 1200;
}

double completeClient(print::Printer& p, const db::Record& r, double y) {
    static const char* const kColumns[][6] = {
        {nullptr, "clt_tel1", "clt_fax1", "clt_l1", "clt_liv1", "clt_fac1"},
        {"clt_resp", "clt_tel2", "clt_fax2", "clt_l2", "clt_liv2", "clt_fac2"},
        {nullptr, nullptr, nullptr, "clt_l3", "clt_liv3", "clt_fac3"},
        {nullptr, nullptr, nullptr, "clt_l4", "clt_liv4", "clt_fac4"},
        {nullptr, nullptr, nullptr, "clt_l5", "clt_liv5", "clt_fac5"},
    };
    static const double kX[] = {0, 3500, 5000, 6500, 9500, 12800};
    codeAndName(p, y, r, "clt_cod", "clt_nom");
    for (int line = 0; line < 5; ++line)
        for (int col = 0; col < 6; ++col)
            if (kColumns[line][col]) field(p, kX[col], y + 200 * line, r, kColumns[line][col]);
    // The rule under five lines sits at y + 950; the next client starts at y + 1250.
    p.printAt(0, y + 950, kRule);
    return y + 950;
}

double supplierBlock(print::Printer& p, const db::Record& r, double y) {
    codeAndName(p, y, r, "fou_cod", "fou_nom");
    field(p, 3500, y, r, "fou_tel1");
    field(p, 5000, y, r, "fou_fax1");
    field(p, 6500, y, r, "fou_l1");
    field(p, 10800, y, r, "fou_l5");
    field(p, 0, y + 200, r, "fou_resp");
    field(p, 3500, y + 200, r, "fou_tel2");
    field(p, 5000, y + 200, r, "fou_fax2");
    field(p, 6500, y + 200, r, "fou_l2");
    field(p, 6500, y + 400, r, "fou_l3");
    field(p, 6500, y + 600, r, "fou_l4");
    // Lines at y, +200, +400 and +600, then the rule at +800.
    p.printAt(0, y + 800, kRule);
    return y + 800;
}

}  // namespace

QString Selection::sqlOf(const QStringList& columns) const {
    // Same FROM, WHERE and ORDER BY as sql, with the given columns after rowid.
    return "SELECT rowid, " + columns.join(", ") + from;
}

Selection clientSelection(const ClientCriteria& c) {
    SelectionBuilder b("strclient", "clt_cod", "clt_nom");
    b.codes(c.codeFrom, c.codeTo);
    b.names(c.nameFrom, c.nameTo);
    b.equals(c.family, "clt_fam", "famille");
    b.equals(c.depot, "clt_dep", "depôt");
    b.equals(c.representative, "clt_rep", "représentant");
    b.equals(c.discount, "clt_rem", "remise");
    return b.build(c.byName);
}

Selection supplierSelection(const SupplierCriteria& c) {
    SelectionBuilder b("strfournis", "fou_cod", "fou_nom");
    b.codes(c.codeFrom, c.codeTo);
    b.names(c.nameFrom, c.nameTo);
    b.equals(c.family, "fou_fam", "famille");
    return b.build(c.byName);
}

int clientsPerPage(ClientLayout layout) {
    return layout == ClientLayout::Simplified ? 20 : 8;
}

int listingPages(int rows, int perPage) {
    // Rounded up: 21 rows at 20 a page give (21 + 19) / 20 = 2; zero or negative rows give 0.
    return rows <= 0 ? 0 : (rows + perPage - 1) / perPage;
}

QString countText(int rows) {
    return "Nbre sélection : " + QString::number(rows);
}

QString countText(int rows, int pages) {
    return countText(rows) + " / nbre de pages : " + QString::number(pages);
}

int printClientListing(print::Printer& printer, const QVector<db::Record>& rows,
                       ClientLayout layout, const QString& company, const QString& selectionText) {
    ListingLayout l;
    l.title = QStringLiteral("LISTE DES CLIENTS");
    // The rows per page here only feed the header's page total.
    l.perPage = clientsPerPage(layout);
    if (layout == ClientLayout::Simplified) {
        l.columnHeads = simplifiedHeads;
        l.block = simplifiedClient;
    } else {
        l.columnHeads = completeHeads;
        l.block = completeClient;
    }
    return printListing(printer, rows, l, company, selectionText);
}

int printSupplierListing(print::Printer& printer, const QVector<db::Record>& rows,
                         const QString& company, const QString& selectionText) {
    ListingLayout l;
    l.title = QStringLiteral("LISTE DES FOURNISSEURS");
    l.perPage = kSuppliersPerPage;
    l.columnHeads = simplifiedHeads;  // size 9 from line 700, no column titles
    l.block = supplierBlock;
    return printListing(printer, rows, l, company, selectionText);
}

}  // namespace borvex::partners
