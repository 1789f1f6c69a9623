/*
 * Prints the unit and article inventories in portrait on a shared page layout. InventoryPage holds
 * the printer, the x positions of the column rules, the current line position and the page number.
 * For each page, top, headerBars and body are called in that order, then line before each row's
 * at, cell or right calls. UnitEdition walks the ordered units once by index, adding quantity and
 * value into group, depot and overall totals according to the chosen edition.
 * printArticleInventory makes one flat pass with its page count known in advance. Both finish with
 * a totals line between two rules, then end.
 */
#include "reports/inventory_print.h"

#include <QVector>
#include <initializer_list>

#include "platform/print/rule_clearance.h"
#include "platform/text/dates.h"
#include "platform/text/format_patterns.h"
#include "reports/inventory.h"
#include "reports/listings.h"

namespace borvex::reports {

namespace {

const QString kRule = QString(150, QLatin1Char('_'));
// body sets pos to 1350 and line adds 250 before printing, so the first line prints at 1600.
constexpr double kFirstLine = 1350;  // the first body line prints one step lower
constexpr double kLineStep = 250;
// From 1600 in steps of 250, the 50th line reaches 13850 and is the first past this limit, so a
// page holds 50 lines before a break check fires.
constexpr double kLastLine = 13800;  // a line printed lower ends the page
const QString kQuantity = QStringLiteral("## ##0.00");
const QString kUnitPrice = QStringLiteral("# ##0.00");
const QString kValue = QStringLiteral("### ##0.00");

// A quantity inside a text: without the pattern's leading blank.
QString quantityText(double q) {
    // For example, 3 is formatted by the pattern and then trimmed before it goes into a caption.
    return text::format(q, kQuantity).trimmed();
}

// What both inventories share: the top of the page, the rules, the right-aligned numbers.
struct InventoryPage {
    print::Printer& p;
    // The x positions of the rules drawn on every body line. They can differ from the header's
    // rules.
    QVector<double> bars;
    double pos = 0;
    int page = 0;

    // The company name follows 85 underscores on the top line. The edition date and time, and the
    // page text, go at the right.
    void top(const QString& company, const QString& txtSel, const QString& pageText,
             const QString& title) {
        p.setFontBold(true);
        p.setFontName(QStringLiteral("Arial Narrow"));
        p.setFontSize(10);
        p.printAt(0, 0, QString(85, QLatin1Char('_')) + company);
        p.printAt(8100, 250,
                  QStringLiteral("Edition du ") + text::todayText() + QStringLiteral(" à ") +
                      text::formatTime(text::currentTime(), QStringLiteral("hh:mm")));
        p.printAt(8100, 450, pageText);
        p.printAt(0, 250, txtSel);
        p.setFontSize(12);
        p.printAt(3000, 450, title);
        p.setFontSize(10);
        p.printAt(0, 700, kRule);
        p.printAt(0, 1100, kRule);
        p.setFontSize(9);
    }
    void headerBars(std::initializer_list<double> xs) {
        // The header's rules are drawn at three heights so they span the title band between the
        // two page rules.
        for (double y : {900, 1000, 1100})
            for (double x : xs) p.printAt(x, y, QStringLiteral("|"));
    }
    void body() {
        p.setFontBold(false);
        p.setFontSize(9);
        pos = kFirstLine;
    }
    // A new line with its column rules.
    void line() {
        // Advances first, then draws each rule from 100 above the new position down to it, so a
        // body line's rules join the previous line's.
        pos += kLineStep;
        for (double y : {pos - 100, pos})
            for (double x : bars) p.printAt(x, y, QStringLiteral("|"));
    }
    void at(double x, const QString& text) {
        // An empty text makes no printer call.
        if (!text.isEmpty()) p.printAt(x, pos, text);
    }
    // At x, or moved the least that keeps the text off the column rules.
    void cell(double x, const QString& text) {
        at(print::clearOfRules(x, p.textWidth(text), bars), text);
    }
    // A number ending at `x`, without the pattern's leading blank.
    void right(double x, const QString& number) {
        // The width is measured in the current font after trimming, so the text's right edge lands
        // on x.
        const QString text = number.trimmed();
        p.printAt(x - p.textWidth(text), pos, text);
    }
    void ruleAcross() {
        pos += kLineStep;
        p.printAt(0, pos, kRule);
    }
    void end() {
        // Portrait is restored after the document ends.
        p.endDoc();
        p.setOrientation(print::Orientation::Portrait);
    }
};

class UnitEdition {
public:
    // The body rules include 500 and 3900, which the header does not draw.
    UnitEdition(print::Printer& p, const QVector<db::Record>& units, const UnitEditionOptions& o)
        : page_{p, {500, 2100, 3900, 7700, 8700}}, units_(units), o_(o) {}

    void run() {
        page_.p.setOrientation(print::Orientation::Portrait);
        header();
        // Any edition other than the first three gives the depot recap.
        switch (o_.edition) {
            case ByImmatriculation:
                byImmatriculation();
                break;
            case ByReference:
                byReference(false);
                break;
            case ByDepotReference:
                byReference(true);
                break;
            default:
                depotRecap();
                break;
        }
        page_.ruleAcross();
        page_.line();
        page_.at(4000,
                 QStringLiteral("TOTAUX DE L'INVENTAIRE : QUANTITE ") + quantityText(totQte_));
        page_.right(10500, text::format(totVal_, kValue));
        page_.ruleAcross();
        page_.end();
    }

private:
    // Reads from the current unit, so it must only be called while remains() is true.
    QString field(const char* name) const { return units_[i_].text(QString::fromLatin1(name)); }
    bool remains() const { return i_ < units_.size(); }

    void header() {
        ++page_.page;
        page_.top(
            o_.company, o_.txtSel,
            QStringLiteral("Page : ") + text::format(double(page_.page), QStringLiteral("##0")),
            QStringLiteral("INVENTAIRE PRODUITS"));
        page_.headerBars({2100, 7700, 8700});
        print::Printer& p = page_.p;
        p.printAt(100, 1050, QStringLiteral("Dépôt / Référence"));
        p.printAt(2200, 1050, QStringLiteral("Immatriculation"));
        p.printAt(4000, 1050, QStringLiteral("Désignation"));
        // The detailed edition shows the purchase price in this column instead of a quantity.
        p.printAt(7800, 1050, o_.detailed ? QStringLiteral("P.Achat") : QStringLiteral("Quantité"));
        p.printAt(8800, 1050, QStringLiteral("Valeur du Stock"));
        page_.body();
    }

    // The current unit's value: its purchase price, 0 without one.
    double unitValue() const {
        const QVariant pac = units_[i_].value(QStringLiteral("pro_pac"));
        // A Null or empty pro_pac counts as 0 in the value.
        return pac.isNull() || pac.toString().isEmpty() ? 0 : pac.toDouble();
    }

    void unitLine() {
        page_.line();
        page_.at(100, field("num_dep"));
        page_.at(600, field("ref_art"));
        page_.at(2200, field("pro_ann") + field("imm_art"));
        page_.at(4000, field("pro_li1"));
        const QVariant pac = units_[i_].value(QStringLiteral("pro_pac"));
        if (!pac.isNull() && !pac.toString().isEmpty()) {
            // A single unit's value is its purchase price, so the same price is printed as the
            // unit price and as the value.
            page_.right(8600, text::format(pac.toDouble(), kUnitPrice));
            page_.right(10500, text::format(pac.toDouble(), kValue));
        }
    }

    // Counts the current unit into the group and moves on; a new page when a unit remains
    // and the page is full.
    void count() {
        // The quantity is one per unit. The break check runs after the index moves on, so no page
        // is started after the last unit.
        grpQte_ += 1;
        grpVal_ += unitValue();
        ++i_;
        if (remains() && page_.pos > kLastLine) {
            page_.p.newPage();
            header();
        }
    }

    void byImmatriculation() {
        while (remains()) {
            unitLine();
            count();
        }
        // This edition has a single group, so the overall totals are simply the group's totals.
        totQte_ = grpQte_;
        totVal_ = grpVal_;
    }

    void referenceLine(const QString& ref, const QString& designation) {
        // Bold is used only in the detailed edition, to set group lines apart from the unit lines
        // above them.
        if (o_.detailed) page_.p.setFontBold(true);
        page_.line();
        page_.at(600, ref);
        if (o_.detailed) {
            page_.at(4000, QStringLiteral("Quantité : ") + quantityText(grpQte_));
        } else {
            page_.at(4000, designation);
            page_.right(8600, text::format(grpQte_, kQuantity));
        }
        page_.right(10500, text::format(grpVal_, kValue));
        if (o_.detailed) page_.p.setFontBold(false);
    }

    void depotLine(const QString& depot) {
        if (o_.detailed) page_.p.setFontBold(true);
        page_.line();
        page_.at(100, depot);
        // depotLabel is an optional callback, called only when set.
        if (o_.depotLabel) page_.at(4000, o_.depotLabel(depot));
        // The detailed caption may be wider than the column, so cell moves it clear of the rules.
        if (o_.detailed)
            page_.cell(7800, QStringLiteral("Quantité : ") + quantityText(depQte_));
        else
            page_.right(8600, text::format(depQte_, kQuantity));
        page_.right(10500, text::format(depVal_, kValue));
        if (o_.detailed) page_.p.setFontBold(false);
        // The depot is added into the overall totals and then reset, so its group totals must be
        // added to depQte_ before this call.
        totQte_ += depQte_;
        totVal_ += depVal_;
        depQte_ = depVal_ = 0;
    }

    // Reference groups, within depots when `byDepot`. A group runs while the unit's keys
    // equal those of its first unit, so units without reference or depot make their own runs.
    void byReference(bool byDepot) {
        // Example with units A, A and B in depot 1, then A in depot 2, by depot: group A (2),
        // group B (1), then depot 1 (3) because the next depot differs; then group A (1) and depot
        // 2 (1) because nothing remains.
        while (remains()) {
            const QString ref = field("ref_art");
            const QString designation = field("pro_li1");
            const QString depot = field("num_dep");
            while (remains() && field("ref_art") == ref &&
                   (!byDepot || field("num_dep") == depot)) {
                if (o_.detailed) unitLine();
                count();
            }
            // The designation shown is the one of the group's first unit.
            referenceLine(ref, designation);
            if (!byDepot) {
                totQte_ += grpQte_;
                totVal_ += grpVal_;
            } else {
                depQte_ += grpQte_;
                depVal_ += grpVal_;
            }
            // The group counters restart for the next group, after being moved into the depot or
            // the overall totals.
            grpQte_ = grpVal_ = 0;
            if (byDepot && (!remains() || field("num_dep") != depot)) depotLine(depot);
        }
    }

    // Prints only depot lines: the group counters only carry each depot's count into depQte_.
    void depotRecap() {
        while (remains()) {
            const QString depot = field("num_dep");
            while (remains() && field("num_dep") == depot) count();
            depQte_ += grpQte_;
            depVal_ += grpVal_;
            grpQte_ = grpVal_ = 0;
            depotLine(depot);
        }
    }

    InventoryPage page_;
    const QVector<db::Record>& units_;
    const UnitEditionOptions& o_;
    int i_ = 0;
    // The totals add up upward: each group goes into its depot, or straight into the overall total
    // when there are no depots; each depot goes into the overall total in depotLine.
    double totQte_ = 0, totVal_ = 0, depQte_ = 0, depVal_ = 0, grpQte_ = 0, grpVal_ = 0;
};

}  // namespace

void printUnitInventory(print::Printer& printer, const QVector<db::Record>& units,
                        const UnitEditionOptions& options) {
    UnitEdition(printer, units, options).run();
}

void printArticleInventory(print::Printer& printer, const QVector<db::Record>& articles,
                           const QString& txtSel, const QString& company, const QString& date) {
    printer.setOrientation(print::Orientation::Portrait);
    InventoryPage page{printer, {2100, 6600, 7700, 8700}};
    // The page count is worked out in advance from the number of articles, so each header can
    // print "page/pages".
    const int pages = pageCount(int(articles.size()), kInventoryLinesPerPage);
    const QString title = date.isEmpty() ? QStringLiteral("INVENTAIRE ARTICLES")
                                         : QStringLiteral("INVENTAIRE ARTICLES AU ") + date;
    // The header is a lambda over the shared page state, so both the first page and every break
    // print the same header.
    const auto header = [&] {
        ++page.page;
        page.top(company, txtSel,
                 QStringLiteral("Page : ") +
                     text::format(double(page.page), QStringLiteral("##0")) + QStringLiteral("/") +
                     text::format(double(pages), QStringLiteral("##0")),
                 title);
        page.headerBars({2100, 6600, 7700, 8700});
        static const std::pair<double, const char*> titles[] = {{300, "Référence"},
                                                                {2400, "Désignation"},
                                                                {6700, "Quantité"},
                                                                {7800, "P.A.Moyen"},
                                                                {8800, "Valeur du Stock"}};
        for (const auto& [x, t] : titles) printer.printAt(x, 1050, QString::fromUtf8(t));
        page.body();
    };
    header();
    double totQte = 0, totVal = 0;
    for (int i = 0; i < articles.size(); ++i) {
        const db::Record& a = articles[i];
        page.line();
        page.at(500, a.text("art_ref"));
        page.at(2200, a.text("art_li1"));
        double q = 0, pam = 0;
        // A Null stock prints nothing and counts as 0, which makes the line's value 0.
        if (const QVariant stk = a.value("art_stk"); !stk.isNull()) {
            q = stk.toDouble();
            page.right(7600, text::format(q, QStringLiteral("# ##0.00")));
            totQte += q;
        }
        if (const QVariant v = a.value("art_pam"); !v.isNull()) {
            pam = v.toDouble();
            page.right(8600, text::format(pam, QStringLiteral("# ##0.000")));
        }
        // For example, a stock of 3 at an average price of 2.5 gives a value of 7.500.
        const double value = q * pam;
        totVal += value;
        page.right(10500, text::format(value, QStringLiteral("## ##0.000")));
        // The end of the selection comes before the page break: no page of a header alone.
        if (i + 1 < articles.size() && page.pos > kLastLine) {
            printer.newPage();
            header();
        }
    }
    page.ruleAcross();
    page.line();
    page.at(2200, QStringLiteral("TOTAUX DE L'INVENTAIRE"));
    // The totals are the sums of the printed quantities and values; a Null stock or price added
    // nothing.
    page.right(7600, text::format(totQte, kQuantity));
    page.right(10500, text::format(totVal, QStringLiteral("### ##0.000")));
    page.ruleAcross();
    page.end();
}

}  // namespace borvex::reports
