/*
 * Prints two portrait listings on one page frame: the traceability listing of implanted units and
 * the product listing, plain or one client a page. Each print function fills a Listing with its
 * title and column bar positions. It redraws the header through a lambda that calls top, prints
 * its own headings and then calls headingsDone. Each row calls rowStart, which moves posY down 300
 * twips, and prints its fields at posY. Once posY passes kPageBottom a new page and header follow,
 * and close ends the job.
 */
#include "reports/listings.h"

#include <vector>

#include "platform/ui/record_print.h"

namespace borvex::reports {

int pageCount(int rows, int perPage) {
    // Rounds up: 45 rows at 44 a page give (45 + 43) / 44 = 2, 44 rows give 1 and 0 rows give 0.
    return (rows + perPage - 1) / perPage;
}

namespace {

// 150 underscores from the left edge, used for the two header rules and the closing rule.
const QString kRule = QString(150, QLatin1Char('_'));
constexpr double kPageBottom = 14500;  // a row printed lower ends the page

// The page frame shared by the listings: header, rows of column bars, closing rule.
struct Listing {
    print::Printer& p;
    QString company;
    QString title;
    std::vector<double> headerBars;
    std::vector<double> rowBars;
    double decal = 0;  // the whole header moved down (KM)
    // Incremented by top before it prints, so the first page is numbered 1.
    int page = 0;
    // The y of the current row's text; headingsDone sets it to decal + 1350 and each rowStart adds
    // 300.
    double posY = 0;

    // One "|" per column position at the same y; rows of bars 150 twips apart read as continuous
    // column rules.
    void bars(const std::vector<double>& xs, double y) {
        for (double x : xs) p.printAt(x, y, QStringLiteral("|"));
    }

    // Everything above the headings; `pages` < 0 prints no page total.
    void top(const QString& secondLine, int pages) {
        ui::printDatedListTop(p, company, 8100, ++page, pages, 85, decal);
        p.printAt(0, decal + 250, secondLine);
        p.setFontSize(12);
        ui::printCentred(p, decal + 450, title);
        p.setFontSize(10);
        p.printAt(0, decal + 700, kRule);
        p.printAt(0, decal + 1100, kRule);
        p.setFontSize(9);
        // Bars at decal + 900, 1050 and 1200 join the two rules around the headings.
        for (double y = 900; y < 1350; y += 150) bars(headerBars, decal + y);
    }

    void headingsDone() {
        p.setFontBold(false);
        p.setFontSize(9);
        posY = decal + 1350;
    }

    // Two lines of bars join into the column rules; the row's text goes on the second.
    void rowStart() {
        // First row: bars at decal + 1500 and 1650, text at 1650; row k's text sits at decal +
        // 1350 + 300k.
        posY += 150;
        bars(rowBars, posY);
        posY += 150;
        bars(rowBars, posY);
    }

    void field(double x, const QVariant& v) {
        if (!v.isNull()) p.printAt(x, posY, v.toString());
    }

    void close() {
        // The closing rule goes 250 twips under the last row's text.
        posY += 250;
        p.printAt(0, posY, kRule);
        p.endDoc();
        p.setOrientation(print::Orientation::Portrait);
    }
};

QString immatriculation(const db::Record& r) {
    return r.text("pro_ann") + r.text("imm_art");
}

}  // namespace

void printImplantedListing(print::Printer& printer, const QVector<db::Record>& units,
                           const QString& txtSel, const QString& company) {
    printer.setOrientation(print::Orientation::Portrait);
    Listing l{printer, company, QStringLiteral("TRACABILITE"), {1400, 3100, 7400, 9900},
              {1400, 3100, 7400, 9900}};
    const int pages = pageCount(units.size(), kUnitsPerPage);
    const auto header = [&] {
        l.top(txtSel, pages);
        static const std::pair<double, const char*> headings[] = {{100, "N° Immatriculation"},
                                                                  {2000, "Référence"},
                                                                  {5000, "Désignation"},
                                                                  {7500, "Patient"},
                                                                  {10000, "Date Pose"}};
        for (const auto& [x, heading] : headings) printer.printAt(x, 1050, QString::fromUtf8(heading));
        l.headingsDone();
    };
    // Printed even for an empty selection, which then gives one page holding only the header and
    // the closing rule.
    header();
    for (int i = 0; i < units.size(); ++i) {
        const db::Record& u = units[i];
        l.rowStart();
        printer.printAt(300, l.posY, immatriculation(u));
        printer.printAt(1700, l.posY, u.text("ref_art"));
        l.field(3200, u.value("pro_li1"));
        l.field(7600, u.value("reg_pat"));
        l.field(10200, u.value("reg_dat"));
        // The end of the selection comes before the page break: no page of a header alone.
        if (i + 1 < units.size() && l.posY > kPageBottom) {
            printer.newPage();
            header();
        }
    }
    l.close();
}

// KM's header sits 1700 lower, which puts row k at 3050 + 300k: row 39 at 14750 is the first past
// 14500.
int productRowsPerPage(const QString& inst) {
    return inst == QLatin1String("KM") ? 39 : 44;
}

void printProductListing(print::Printer& printer, const QVector<db::Record>& rows,
                         const QString& txtSel, const QString& company, const QString& inst,
                         bool byClient) {
    const bool ka = inst == QLatin1String("KA");
    const bool kf = inst == QLatin1String("KF");
    // These installations print the lot in the 9100 column and move the expiry right, from 10200
    // to 10500.
    const bool lotInPieceColumn = kf || inst == QLatin1String("KM") || inst == QLatin1String("KD");
    printer.setOrientation(print::Orientation::Portrait);
    // The header has a seventh bar at 9900 that the rows do not draw.
    Listing l{printer, company, QStringLiteral("LISTE DES PRODUITS"),
              {1400, 3100, 7400, 8200, 8700, 9000, 9900}, {1400, 3100, 7400, 8200, 8700, 9000}};
    l.decal = inst == QLatin1String("KM") ? 1700 : 0;
    const int pages = pageCount(rows.size(), productRowsPerPage(inst));
    // The client named in the header: taken from the first row, then from each next row whose
    // client differs.
    QString client;
    const auto header = [&] {
        // One client a page: no page total, and an empty client code reads "Dépôt Initial".
        if (byClient)
            l.top(client.isEmpty() ? QStringLiteral("Dépôt Initial") : "Client : " + client, -1);
        else
            l.top(txtSel, pages);
        const double y = l.decal + 1050;
        printer.printAt(100, y, QStringLiteral("N° Immatriculation"));
        printer.printAt(2000, y, QStringLiteral("Référence"));
        printer.printAt(5000, y, QStringLiteral("Désignation"));
        printer.printAt(7500, y,
                        byClient ? QStringLiteral("Fournis")
                        : kf     ? QStringLiteral("Imm Frs")
                        : ka     ? QStringLiteral("N° Lot")
                                 : QStringLiteral("Fournis"));
        printer.printAt(8300, y, QStringLiteral("Dép"));
        printer.printAt(8800, y, QStringLiteral("V"));
        printer.printAt(9100, y, lotInPieceColumn ? QStringLiteral("N° Lot") : QStringLiteral("N° Pièce"));
        printer.printAt(10000, y, QStringLiteral("Péremption"));
        printer.setFontSize(10);
        l.headingsDone();
    };
    // With no rows no header is printed, and close alone ends the job.
    if (!rows.isEmpty()) {
        client = rows[0].text("clt_vte");
        header();
    }
    for (int i = 0; i < rows.size(); ++i) {
        const db::Record& r = rows[i];
        l.rowStart();
        printer.printAt(300, l.posY, immatriculation(r));
        printer.printAt(1700, l.posY, r.text("ref_art"));
        l.field(3200, r.value("pro_li1"));
        // One client a page always shows fou_cde at 7600, whatever the installation.
        if (!byClient && ka)
            l.field(7500, r.value("lot_art"));
        else if (!byClient && kf)
            l.field(7500, r.value("fou_imm"));
        else
            l.field(7600, r.value("fou_cde"));
        l.field(8400, r.value("num_dep"));
        l.field(8800, r.value("tes_vte"));
        l.field(9200, r.value(lotInPieceColumn ? "lot_art" : "num_vte"));
        const QString expiry = r.text("dat_per");
        // dat_per is kept year first, so "2005/06" prints as "06/2005".
        if (!expiry.isEmpty())
            printer.printAt(lotInPieceColumn ? 10500 : 10200, l.posY,
                            expiry.right(2) + "/" + expiry.left(4));
        // The last row never starts a page, so no page carries a header alone.
        if (i + 1 == rows.size()) break;
        // A new client (a unit without one stays with the client before) starts a page.
        const QVariant next = rows[i + 1].value("clt_vte");
        // A Null next client keeps the current one; an empty but non-Null code that differs
        // switches to "Dépôt Initial".
        if (byClient && !next.isNull() && next.toString() != client) {
            client = next.toString();
            l.posY += 250;
            printer.printAt(0, l.posY, kRule);
            // 15000 is past kPageBottom, which forces the page break below; its header names the
            // new client.
            l.posY = 15000;
        }
        if (l.posY > kPageBottom) {
            printer.newPage();
            header();
        }
    }
    l.close();
}

}  // namespace borvex::reports
