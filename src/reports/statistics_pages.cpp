/*
 * Draws a statistic's group lines page by page on a printer standing for the screen view, each
 * drawNext call going on from where the previous one stopped. drawNext prints the title block and
 * column head, then hands the page to oneLevel or twoLevels, and twoLevels hands statistic 52 to
 * families. next_, the running sums and 52's open family stay in the object between calls, so
 * pages must be drawn in order after a restart. The grand total goes on the page where next_
 * reaches the end.
 */
#include "reports/statistics_pages.h"

#include "platform/text/format_patterns.h"

namespace borvex::reports::stats {
namespace {

// One-level lines step 300 down from 1000, so the 17th lands at 6100 and ends the page; two-level
// lines step 200, so 25 fit (1000 + 25 × 200 = 6000).
constexpr double kPageFull = 6000;    // no new group line starts at or below it
// The amount head is aligned here too, and quantities end at 8000.
constexpr double kAmountEdge = 7000;  // the amounts end there
// Statistic 52 draws a started family below the page-full line, down to this line; a family
// still longer goes on at the next page under its heading again.
constexpr double kFamilyBottom = 7200;

struct ScreenTexts {
    const char* number;
    const char* title;
    const char* head;
};

const ScreenTexts kScreen[] = {
    {"1", "Statistiques par Client",
     "Code et Nom du Client                              C.A. réalisé"},
    {"2", "Statistiques par Article",
     "Code et Libellé Article                            C.A. réalisé"},
    {"3", "Statistiques par Famille Article",
     "Code et Libellé Famille Article                    C.A. réalisé"},
    {"4", "Statistiques par Famille Client",
     "Code et Libellé Famille Client                     C.A. réalisé"},
    {"5", "Statistiques par Client/Article",
     "Code et Libellé Article                            C.A. réalisé"},
    {"6", "Statistiques par Article/Client",
     "Code et Nom du Client                              C.A. réalisé"},
    {"7", "Statistiques par Famille Article/Article",
     "Code et Libellé Article                            C.A. réalisé"},
    {"8", "Statistiques par Famille Client/Client",
     "Code et Libellé Client                             C.A. réalisé"},
    {"9", "Statistiques par Représentant",
     "Code représentant                                  C.A. réalisé"},
    {"10", "Statistiques par Représentant/Client",
     "Code et nom Client                                C.A. réalisé"},
    {"11", "Statistiques par Famille Client/Article",
     "Code et Libellé Article                           C.A. réalisé"},
    {"12", "Statistiques par Famille Article/Client",
     "Code et nom client                                C.A. réalisé"},
    {"13", "Statistiques par Chirurgien",
     "Code et nom chirurgien                            C.A. réalisé"},
    {"14", "Statistiques par Chirurgien/Article",
     "Code et libellé article                           C.A. réalisé"},
    {"15", "Statistiques par Département",
     "Code Département                                  C.A. réalisé"},
    {"16", "Statistiques par Département/Article",
     "Code et Libellé Article                           C.A. réalisé"},
    {"17", "Statistiques par Département/Client",
     "Code et nom Client                                C.A. réalisé"},
    {"51", "Statistiques par Client/Famille article",
     "Code et Libellé Famille Article                    C.A. réalisé"},
    {"52", "Statistiques par Client/Famille article/N° facture",
     "N° Facture  Code et Libellé Famille Article        C.A. réalisé"},
    {"96", "Statistiques par Fournisseur/article",
     "Code et Libellé Article                           C.A. réalisé"},
    {"97", "Statistiques par Fournisseur",
     "Code et Libellé Fournisseur                       C.A. réalisé"},
    {"98", "Statistiques par Imputation Comptable",
     "Imputation comptable                              C.A. réalisé"},
    {"99", "C.A. PAR MOIS", ""},
};

// Compares the number with each entry in turn; nullptr when none matches, which screenTitle and
// screenColumnHead turn into an empty string.
const ScreenTexts* screenTexts(const QString& number) {
    for (const auto& t : kScreen)
        if (number == QLatin1String(t.number)) return &t;
    return nullptr;
}

// Subtracts the printed width of the two-decimal text from edge, so the figure ends exactly at
// edge whatever the font.
void rightAt(print::Printer& p, double edge, double y, double value) {
    const QString text = text::format(value, "####0.00");
    p.printAt(edge - p.textWidth(text), y, text);
}

// The column head: its name at X 0 and its amount head ending where the amounts end (the blanks
// between them are narrow in the view's font, so the text alone left the head far from its
// column).
void columnHead(print::Printer& p, const QString& head) {
    static const QString amountHead = QStringLiteral("C.A. réalisé");
    // A head without the amount head, such as the empty one of 99, is printed whole at X 0.
    if (!head.endsWith(amountHead)) {
        p.printAt(0, 900, head);
        return;
    }
    // chopped drops the amount head's length from the end, and trimmed drops the blanks that
    // padded the name.
    p.printAt(0, 900, head.chopped(amountHead.size()).trimmed());
    p.printAt(kAmountEdge - p.textWidth(amountHead), 900, amountHead);
}

void amounts(print::Printer& p, double y, double amount, double quantity) {
    rightAt(p, kAmountEdge, y, amount);
    rightAt(p, 8000, y, quantity);
}

// Numbers not listed here get the key alone.
QString outerHeading(const QString& n, const QString& key, const QString& name) {
    if (n == "5" || n == "51" || n == "52") return "Client " + key + ' ' + name;
    if (n == "6") return key + ' ' + name;
    if (n == "7" || n == "8" || n == "11" || n == "12") return "Famille " + key + name;
    if (n == "10") return "Représentant : " + key + name;
    if (n == "14") return "Chirurgien " + key + ' ' + name;
    if (n == "16" || n == "17") return "Département " + key;
    if (n == "96") return "Fournis " + key + ' ' + name;
    return key;
}

// Any other two-level number, such as 96, falls to the supplier text.
QString subtotalText(const QString& n) {
    if (n == "5" || n == "51" || n == "52") return "CA TOTAL DE CE CLIENT ";
    if (n == "6") return "CA TOTAL DE CET ARTICLE ";
    if (n == "7" || n == "8" || n == "11" || n == "12") return "CA TOTAL DE CETTE FAMILLE ";
    if (n == "10") return "CA TOTAL DE REPRESENTANT";
    if (n == "14") return "CA TOTAL DE CE CHIRURGIEN ";
    if (n == "16" || n == "17") return "CA TOTAL DE CE DEPARTEMENT ";
    return "CA TOTAL DE CE FOURNISSEUR ";
}

}  // namespace

QString screenTitle(const QString& number) {
    const ScreenTexts* t = screenTexts(number);
    return t ? QString::fromUtf8(t->title) : QString();
}

QString screenColumnHead(const QString& number) {
    const ScreenTexts* t = screenTexts(number);
    return t ? QString::fromUtf8(t->head) : QString();
}

// Clears started_ too, so the next drawNext draws page one again.
void ScreenPages::restart() {
    next_ = 0;
    cumCa_ = cumQte_ = totCa_ = totQte_ = 0;
    familyOpen_ = false;
    familyCa_ = familyQte_ = 0;
    started_ = false;
}

bool ScreenPages::drawNext(print::Printer& p, const QString& number, const QString& periodFrom,
                           const QString& periodTo, Names& names) {
    // A selection whose rows all lack the key still shows one page: its header and a 0 total.
    if (atEnd() && started_) return false;
    // Set before drawing, so that for an empty selection the second call returns false.
    started_ = true;
    p.setFontSize(9);
    p.setFontBold(true);
    p.printAt(5300, 0, screenTitle(number));
    p.printAt(5300, 20, QString(31, '_'));
    p.printAt(5300, 200, "Du " + periodFrom + " au " + periodTo);
    columnHead(p, screenColumnHead(number));
    p.setFontBold(false);
    double pos = 1000;
    if (levels(number) == 1)
        oneLevel(p, number, names, pos);
    else
        twoLevels(p, number, names, pos);
    // Tested after the lines, so the grand total is drawn only on the page that used up the last
    // line, 600 below it; for two levels totCa_ has already received the last subtotal.
    if (atEnd()) {
        p.setFontBold(true);
        p.printAt(0, pos + 600, "CA TOTAL REALISE ");
        amounts(p, pos + 600, totCa_, totQte_);
        p.setFontBold(false);
    }
    return true;
}

// Labels depend on the statistic number; each line's sums go straight into the grand totals.
void ScreenPages::oneLevel(print::Printer& p, const QString& n, Names& names, double& pos) {
    while (!atEnd() && pos < kPageFull) {
        const GroupLine& g = lines_[next_++];
        pos += 300;
        const QString& k = g.key1;
        if (n == "2") {
            p.printAt(0, pos, k);
            p.printAt(2000, pos, g.li1);
        } else {
            QString text;
            // Month key: characters five and six, a slash, then the first four.
            if (n == "99")
                text = k.mid(4, 2) + '/' + k.left(4);
            else if (n == "98")
                text = k;
            else if (n == "3")
                text = "Famille : " + k + names.articleFamily(k);
            else if (n == "4")
                text = "Famille Client : " + k + names.clientFamily(k);
            else if (n == "9")
                text = "Représentant : " + k + names.representative(k);
            else
                text = k + "  " + outerName(n, g, names, Medium::Screen);
            p.printAt(0, pos, text);
        }
        amounts(p, pos, g.sums.net, g.sums.qte);
        totCa_ += g.sums.net;
        totQte_ += g.sums.qte;
    }
}

// Draws only the outer group next_ points at, so a page never mixes two groups; a longer group
// resumes on the next page under its heading again, with cumCa_ and cumQte_ carried over.
void ScreenPages::twoLevels(print::Printer& p, const QString& n, Names& names, double& pos) {
    if (atEnd()) return;
    const QString outer = lines_[next_].key1;
    p.printAt(5300, 500,
              outerHeading(n, outer, outerName(n, lines_[next_], names, Medium::Screen)));
    pos = 1000;
    if (n == "52") {
        families(p, names, outer, pos);
    } else {
        while (!atEnd() && lines_[next_].key1 == outer && pos < kPageFull) {
            const GroupLine& g = lines_[next_++];
            pos += 200;
            p.printAt(0, pos, g.key2);
            p.printAt(2000, pos, innerName(n, g, names));
            amounts(p, pos, g.sums.net, g.sums.qte);
            cumCa_ += g.sums.net;
            cumQte_ += g.sums.qte;
        }
    }
    p.setFontBold(true);
    // The subtotal is drawn only where the group ends, when no line remains or the next key1
    // differs; it then moves into the grand total and cumCa_ restarts at 0.
    if (atEnd() || lines_[next_].key1 != outer) {
        pos += 600;
        p.printAt(0, pos, subtotalText(n));
        amounts(p, pos, cumCa_, cumQte_);
        totCa_ += cumCa_;
        totQte_ += cumQte_;
        cumCa_ = cumQte_ = 0;
    }
}

// For one client: per article family a heading, its invoice numbers (key3) at X 3000 with their
// sums, then a bold TOTAUX line. A new family starts only above kPageFull, but an open one draws
// down to kFamilyBottom.
void ScreenPages::families(print::Printer& p, Names& names, const QString& client, double& pos) {
    auto inClient = [&] { return !atEnd() && lines_[next_].key1 == client; };
    while (inClient() && (familyOpen_ || pos < kPageFull)) {
        p.setFontBold(false);
        const QString family = lines_[next_].key2;
        const QString name = names.articleFamily(family);
        pos += 200;
        p.printAt(0, pos, family);
        p.printAt(2000, pos, name);
        // A resumed family keeps the sums of the previous page, so its TOTAUX covers all its
        // invoices.
        if (!familyOpen_) familyCa_ = familyQte_ = 0;
        familyOpen_ = true;
        while (inClient() && lines_[next_].key2 == family) {
            // With pos at 7100 the next line would fall at 7300, past 7200: the page stops,
            // familyOpen_ stays true and twoLevels prints no subtotal, since the client has not
            // changed.
            if (pos + 200 > kFamilyBottom) return;  // the family goes on at the next page
            const GroupLine& g = lines_[next_++];
            pos += 200;
            p.printAt(3000, pos, g.key3);
            amounts(p, pos, g.sums.net, g.sums.qte);
            familyCa_ += g.sums.net;
            familyQte_ += g.sums.qte;
        }
        familyOpen_ = false;
        // A family's sums enter the client's subtotal once, when it closes.
        cumCa_ += familyCa_;
        cumQte_ += familyQte_;
        pos += 300;
        p.setFontBold(true);
        p.printAt(0, pos, "TOTAUX");
        p.printAt(2000, pos, name);
        rightAt(p, 9000, pos, familyCa_);
        rightAt(p, 10000, pos, familyQte_);
    }
}

}  // namespace borvex::reports::stats
