/*
 * Prints a statistic on paper through one PaperRun per call, which keeps the printer, names,
 * options and the texts found by statistic number. run takes the one-level path, where lines flow
 * across pages with a header on each, or the outer-group path, where each group starts a fresh
 * page with its own heading and ends with a framed total; statistic 52 splits each group into
 * families and invoices. pos_ is the shared vertical position, moved down by each line and reset
 * by header, and total_ gathers sums through groupLine until a framed total prints them.
 */
#include "reports/statistics_print.h"

#include "platform/print/rule_clearance.h"
#include "platform/text/format_patterns.h"

namespace borvex::reports::stats {
namespace {

struct PaperTexts {
    const char* number;
    const char* title;
    const char* groupLabel;  // nullptr: no group heading
    const char* head;        // 32 characters; nullptr for 98 and 99
};

const PaperTexts kTexts[] = {
    {"1", "Statistiques par Client", nullptr, "Code et Nom du Client           "},
    {"2", "Statistiques par Article", nullptr, "Code et Libellé Article         "},
    {"3", "Statistiques par Famille Article", nullptr, "Code et Libellé Famille Article "},
    {"4", "Statistiques par Famille Client", nullptr, "Code et Libellé Famille Client  "},
    {"5", "Statistiques par Client/Article", "Client : ", "Code et Libellé Article         "},
    {"51", "Statistiques par Client/Famille Article",
     "Client : ", "Code et Libellé Famille Article "},
    {"52", "Statistiques par Client/Famille Article",
     "Client : ", "Code et Libellé Famille Article "},
    {"6", "Statistiques par Article/Client", "Article : ", "Code et Nom du Client           "},
    {"7", "Statistiques par Famille Article/Article",
     "famille article : ", "Code et Libellé Article         "},
    {"8", "Statistiques par Famille Client/Client",
     "famille client : ", "Code et Libellé Client          "},
    {"9", "Statistiques par Représentant", nullptr, "Code représentant               "},
    {"10", "Statistiques par Représentant/Client",
     "représentant : ", "Code et nom Client              "},
    {"11", "Statistiques par Famille Client/Article",
     "famille client : ", "Code et Libellé Article         "},
    {"12", "Statistiques par Famille Article/Client",
     "famille article : ", "Code et nom client              "},
    {"13", "Statistiques par Chirurgien", nullptr, "Code et nom chirurgien          "},
    {"14", "Statistiques par Chirurgien/Article",
     "Chirurgien : ", "Code et Libellé Article         "},
    {"15", "Statistiques par Département", nullptr, "Code Département                "},
    // Grouped by département on paper too: the heading names it.
    {"16", "Statistiques par Département/Article",
     "Département : ", "Code et Libellé Article         "},
    {"17", "Statistiques par Département/Client",
     "Département : ", "Code et nom client              "},
    {"96", "Statistiques par Fournisseur/Article",
     "Fournisseur : ", "Code et Libellé Article         "},
    {"97", "Statistiques par Fournisseur", nullptr, "Code et Nom du Fournisseur      "},
    {"98", "Statistiques par Imputation Comptable", nullptr, nullptr},
    {"99", "C.A. PAR MOIS", nullptr, nullptr},
};

// An unknown number falls back to the first entry, the texts of statistic 1.
const PaperTexts& textsOf(const QString& number) {
    for (const auto& t : kTexts)
        if (number == QLatin1String(t.number)) return t;
    return kTexts[0];
}

// Three decimals serve KD's purchase and margin columns.
QString amount(double value, bool threeDecimals = false) {
    return text::format(value, threeDecimals ? "####0.000" : "####0.00");
}

class PaperRun {
public:
    // KF and KD print no gross column, and KD alone prints purchase and margin with three
    // decimals. Landscape breaks past 10000 instead of 14300 and widens the frame to 13700 for the
    // unit prices.
    PaperRun(print::Printer& p, Names& names, const PrintOptions& o)
        : p_(p), names_(names), o_(o), texts_(textsOf(o.number)) {
        noGross_ = o.installation == "KF" || o.installation == "KD";
        kd_ = o.installation == "KD";
        // Lines step 300 from 1000: portrait breaks after the 45th (14500 > 14300), landscape
        // after the 31st (10300 > 10000).
        limit_ = o.landscape ? 10000 : 14300;
        right_ = o.landscape ? 13700 : 11500;
        // Left side and column rules; right_ is appended last in both orientations, and rightAt
        // keeps figures off every X in the list.
        rules_ = {0, 5000, 6200, 7400, 8600, 9730, 10400};
        if (o.landscape) rules_ << 11500 << 12600;
        rules_ << right_;
    }

    void run(const QVector<GroupLine>& lines) {
        if (levels(o_.number) == 1)
            oneLevel(lines);
        else
            byOuterGroup(lines);
        closingTotal();
    }

private:
    // A figure ending at `edge`, or moved the least that keeps it off the frame's rules.
    void rightAt(double edge, const QString& text) {
        const double width = p_.textWidth(text);
        p_.printAt(print::clearOfRules(edge - width, width, rules_, print::kLineClearance), pos_,
                   text);
    }

    // Draws the header and frame and sets pos_ back to 1000; for grouped statistics outerKey_ and
    // outerName_ must be set first, as the heading is built from them.
    void header() {
        p_.setFontBold(true);
        p_.setFontName("Courier New");
        p_.setFontSize(12);
        p_.setCurrentX(20);
        p_.setCurrentY(0);
        p_.printText(
            QString::fromUtf8(texts_.title) + " Du " + o_.periodFrom + " au " + o_.periodTo, false);
        p_.setFontSize(8);
        p_.setCurrentX(10000);
        p_.setCurrentY(0);
        p_.printText("Page : ", false);
        p_.setCurrentX(11000);
        p_.print(" " + QString::number(p_.page()));
        // Without a group label the heading is 150 blanks; with one it is padded to 120
        // characters, a longer one printed as it is.
        QString heading(150, ' ');
        if (texts_.groupLabel) {
            heading = QString::fromUtf8(texts_.groupLabel) + outerKey_ + ' ' + outerName_;
            if (heading.size() < 120) heading = heading.leftJustified(120, ' ');
        }
        p_.printAt(0, 300, heading);
        // The column head starts clear of the frame's left side.
        const QString head = texts_.head ? QString::fromUtf8(texts_.head) : QString(150, ' ');
        // 98 and 99 have no column head: 150 blanks are printed from X 0 instead.
        p_.setCurrentX(
            texts_.head ? print::clearOfRules(0, p_.textWidth(head), rules_, print::kLineClearance)
                        : 0);
        p_.setCurrentY(800);
        p_.printText(head, false);
        if (o_.number == "98") {
            p_.printAt(6500, 800, "Montant");
        } else {
            if (!noGross_) p_.printAt(5300, 800, "MT BRUT");
            p_.printAt(6500, 800, "MT NET");
            p_.printAt(7600, 800, "MT ACHAT");
            p_.printAt(9100, 800, "MARGE");
            p_.printAt(9900, 800, " % ");
            p_.printAt(10600, 800, "QTE");
            if (o_.landscape) {
                p_.printAt(11700, 800, "PU/NET");
                p_.printAt(12800, 800, "PU/ACHAT");
            }
        }
        p_.setForeColor(Qt::black);
        // The frame covers the column-head band (500 to 1000) and the body down to the page
        // bottom, with a vertical rule at each inner X of rules_.
        const double bottom = o_.landscape ? 10500 : 15000;
        p_.box(0, 500, right_, 1000);
        p_.box(0, 1000, right_, bottom);
        for (double x : rules_)
            if (x != 0 && x != right_) p_.line(x, 500, x, bottom);
        p_.setFontBold(false);
        pos_ = 1000;
    }

    // A group line 300 below the previous one; its sums go into the totals.
    void groupLine(const QString& label, const Sums& s) {
        pos_ += 300;
        p_.printAt(50, pos_, label);
        // Statistic 98 prints and totals the net amount alone.
        if (o_.number == "98") {
            rightAt(7200, amount(s.net));
            total_.net += s.net;
            return;
        }
        if (!noGross_) rightAt(6000, amount(s.brut));
        rightAt(7200, amount(s.net));
        rightAt(8400, amount(s.achat, kd_));
        rightAt(9600, amount(s.marge, kd_));
        rightAt(10300, text::format(s.rate(), "##0.00"));
        rightAt(11100, amount(s.qte));
        total_.add(s);
        if (o_.landscape) {
            // Net and purchase divided by quantity, 0 when either term is 0, so no division by
            // zero; net 150 over quantity 3 prints 50.00.
            const double puNet = (s.net != 0 && s.qte != 0) ? s.net / s.qte : 0;
            const double puAchat = (s.achat != 0 && s.qte != 0) ? s.achat / s.qte : 0;
            rightAt(12500, text::format(puNet, "##0.00"));
            rightAt(13700, text::format(puAchat, "##0.00"));
        }
    }

    // Draws a frame 700 high starting 200 below the last line and writes TOTAL 300 further down,
    // with total_'s sums in the group-line columns; the frame is 11500 wide in both orientations.
    void framedTotal(bool netOnly) {
        p_.setFontBold(true);
        pos_ += 200;
        p_.box(0, pos_, 11500, pos_ + 700);
        pos_ += 300;
        p_.printAt(50, pos_, "TOTAL : ");
        if (netOnly) {
            rightAt(7200, amount(total_.net));
            return;
        }
        if (!noGross_) rightAt(6000, amount(total_.brut));
        rightAt(7200, amount(total_.net));
        rightAt(8400, amount(total_.achat));
        rightAt(9600, amount(total_.marge));
        rightAt(10300, text::format(total_.rate(), "##0.00"));
        rightAt(11100, amount(total_.qte));
    }

    // After a line: a new page with its header once the limit is passed and rows remain.
    void pageRule(bool rowsRemain) {
        // Runs after a line, and only when more lines follow, so the last line never opens an
        // empty page.
        if (!rowsRemain || pos_ <= limit_) return;
        p_.newPage();
        pos_ = 100;
        header();
    }

    QString oneLevelLabel(const GroupLine& g) {
        const QString& n = o_.number;
        // Month key: characters five and six, a slash, then the first four.
        if (n == "99") return g.key1.mid(4, 2) + '/' + g.key1.left(4);
        if (n == "98") {
            // An account missing from names_ is written Compte inconnu; the VAT rate text follows
            // in both cases.
            const std::optional<QString> account = names_.account(g.key1);
            return g.key1 +
                   (account ? " - " + *account + " - tva : " : " - Compte inconnu - tva : ") +
                   names_.vatRateText(g.vat, g.vatNull);
        }
        return g.key1 + "  " + innerName(n, g, names_);
    }

    void oneLevel(const QVector<GroupLine>& lines) {
        header();
        for (int i = 0; i < lines.size(); ++i) {
            groupLine(oneLevelLabel(lines[i]), lines[i].sums);
            pageRule(i + 1 < lines.size());
        }
    }

    // For each run of equal key1: sets outerKey_ and outerName_ for the header, prints the run's
    // lines (or families for 52), then its framed total; total_ is cleared so the next group
    // starts at 0, and a new page opens only when another run follows.
    void byOuterGroup(const QVector<GroupLine>& lines) {
        for (int i = 0; i < lines.size();) {
            outerKey_ = lines[i].key1;
            outerName_ = outerName(o_.number, lines[i], names_, Medium::Paper);
            header();
            // A group is a run of adjacent lines with the same key1; equal keys that are not
            // adjacent make separate groups.
            int end = i;
            while (end < lines.size() && lines[end].key1 == outerKey_) ++end;
            if (o_.number == "52")
                families(lines, i, end);
            else
                for (; i < end; ++i) {
                    groupLine(lines[i].key2 + "  " + innerName(o_.number, lines[i], names_),
                              lines[i].sums);
                    pageRule(i + 1 < lines.size());
                }
            // Needed after families, which takes its bounds by value and leaves i as it was.
            i = end;
            framedTotal(false);
            total_ = {};
            if (i < lines.size()) {
                p_.newPage();
                pos_ = 100;
            }
        }
    }

    // Statistic 52: per family its heading, its invoice lines, a framed family line.
    void families(const QVector<GroupLine>& lines, int from, int end) {
        // Each family is a run of equal key2 in [from, end), headed 400 below the last line and
        // followed by one row per invoice at X 4000.
        for (int i = from; i < end;) {
            const QString family = lines[i].key2;
            const QString name = innerName(o_.number, lines[i], names_);
            pos_ += 400;
            p_.setFontBold(false);
            p_.printAt(50, pos_, family + "  " + name);
            Sums familySums;
            for (; i < end && lines[i].key2 == family; ++i) {
                const Sums& s = lines[i].sums;
                pos_ += 200;
                p_.printAt(4000, pos_, lines[i].key3);
                rightAt(6000, amount(s.brut));
                rightAt(7200, amount(s.net));
                rightAt(8400, amount(s.achat));
                rightAt(9600, amount(s.marge));
                rightAt(10300, text::format(s.rate(), "##0.00"));
                rightAt(11100, amount(s.qte));
                // The family's sums then reach the client's total_ only through the groupLine
                // below.
                familySums.add(s);
                pageRule(i + 1 < lines.size());
            }
            p_.box(0, pos_ + 200, 11500, pos_ + 500);
            groupLine(family + "  " + name, familySums);
            pageRule(i < lines.size());
        }
    }

    // A net-only total for 98. For the others it is skipped while the gross sum is 0, as it always
    // is after byOuterGroup, which clears total_ after each group.
    void closingTotal() {
        if (o_.number == "98")
            framedTotal(true);
        else if (total_.brut != 0)
            framedTotal(false);
    }

    print::Printer& p_;
    Names& names_;
    const PrintOptions& o_;
    const PaperTexts& texts_;
    bool noGross_ = false, kd_ = false;
    // Once pos_ passes this, pageRule opens a new page.
    double limit_ = 14300;
    double right_ = 11500;   // the frame's right side
    QVector<double> rules_;  // the frame's sides and column rules
    double pos_ = 0;
    // The outer group of the current page, read by header.
    QString outerKey_, outerName_;
    Sums total_;
};

}  // namespace

// The temporary PaperRun keeps references to the printer, names and options, and lives only for
// this call.
void printStatistic(print::Printer& printer, const QVector<GroupLine>& lines, Names& names,
                    const PrintOptions& options) {
    PaperRun(printer, names, options).run(lines);
}

}  // namespace borvex::reports::stats
