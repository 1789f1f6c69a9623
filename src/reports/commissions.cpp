/*
 * Prints the commission statement, one section per representative, from the statd rows of tri.mdb.
 * The helpers read the period covered by statd, pick the vente.mdb to use, count invoice headers
 * in a range, rebuild statd from the main file and that sales file, and select the rows sorted by
 * representative. CommissionPrint walks those sorted rows while keeping a vertical position y_ in
 * shared state. Each representative starts on a new page, each line adds its commission to per-VAT
 * totals, and the totals close the section.
 */
#include "reports/commissions.h"

#include <algorithm>
#include <map>

#include "platform/text/codes.h"
#include "platform/text/dates.h"
#include "platform/text/format_patterns.h"
#include "printing/print_document.h"
#include "reports/statistics_rebuild.h"
#include "sales/pricing.h"
#include "shell/app_state.h"

namespace borvex::reports {

using printing::text;

// First and last follow rowid, so insertion order rather than date order. sta_datf is stored as a
// sort key and turned back into display text. An empty statd gives nullopt.
std::optional<StatdPeriod> currentStatdPeriod(db::Database& tri) {
    const auto first =
        tri.selectOne(QStringLiteral("SELECT sta_no, sta_datf FROM statd ORDER BY rowid LIMIT 1"));
    if (!first) return std::nullopt;
    const auto last = tri.selectOne(
        QStringLiteral("SELECT sta_no, sta_datf FROM statd ORDER BY rowid DESC LIMIT 1"));
    auto caption = [](const db::Record& r, const QString& date) {
        return QStringLiteral("Facture n° ") + text(r, "sta_no") + QStringLiteral(" du ") + date;
    };
    StatdPeriod p;
    p.start = text::fromSortKey(text(*first, "sta_datf"));
    p.end = text::fromSortKey(text(*last, "sta_datf"));
    p.firstCaption = caption(*first, p.start);
    p.lastCaption = caption(*last, p.end);
    return p;
}

// An install "KF" with access "KS" reads from rep_alt, a KR user folder reads from rep_uti, and
// every other case reads from rep_don; backslashes become slashes in the returned path.
QString commissionSalesPath(const shell::AppState& s) {
    QString folder = s.rep_don;
    if (s.cod_inst == QLatin1String("KF") && s.cod_acc == QLatin1String("KS"))
        folder = s.rep_alt;
    else if (shell::isUserFolderKR(s))
        folder = s.rep_uti;
    return QString(folder + QStringLiteral("vente.mdb")).replace('\\', '/');
}

// Counts only the "ENT" header lines whose tri_datf lies within both bounds inclusive; the keys
// are compared as text, so they must use the same sort-key form.
int periodHeaderCount(const QString& salesPath, const QString& startKey, const QString& endKey) {
    db::Database sales = db::Database::openPath(salesPath);
    return sales
        .scalar(QStringLiteral("SELECT COUNT(*) FROM strface WHERE fac_lg = 'ENT' AND "
                               "tri_datf >= ? AND tri_datf <= ?"),
                {startKey, endKey})
        .toInt();
}

int rebuildCommissionStatistics(db::Database& tri, const shell::AppState& s,
                                const QString& startKey, const QString& endKey) {
    const QString main = QString(s.rep_don + QStringLiteral("borvex.mdb")).replace('\\', '/');
    return rebuildStatistics(tri, main, {StatisticsSource{QString(), commissionSalesPath(s)}},
                             {startKey, endKey});
}

// The pair "000"/"999" means every representative and drops the WHERE; any other pair is an
// inclusive text range. Sorting by sta_rep first is what lets run group rows by representative.
QVector<db::Record> selectCommissionRows(db::Database& tri, const QString& first,
                                         const QString& last) {
    const QString order = QStringLiteral(" ORDER BY sta_rep, sta_no, sta_lg, rowid");
    if (first == QLatin1String("000") && last == QLatin1String("999"))
        return tri.select(QStringLiteral("SELECT * FROM statd") + order);
    return tri.select(
        QStringLiteral("SELECT * FROM statd WHERE sta_rep >= ? AND sta_rep <= ?") + order,
        {first, last});
}

// A zero net or rate returns an exact 0. Otherwise, e.g. a net of 1234.56 at 5 gives 61.728, which
// is then passed to cutCents.
double lineCommission(double net, double rate) {
    if (net == 0 || rate == 0) return 0;
    return text::cutCents(net * rate / 100);
}

namespace {

const QString kRule = QString(120, QLatin1Char('_'));

// Commissions of one representative: those not subject to VAT, and per VAT code ("1", "2")
// and rate the commissions and their VAT.
struct RepTotals {
    double free = 0;
    struct Taxed {
        double commission = 0;
        double vat = 0;
    };
    // Keyed by VAT code and rate, so one code met at two rates (lines from different years) gives
    // two total groups; the map lists them by code, then by rate.
    std::map<std::pair<QString, double>, Taxed> taxed;
};

class CommissionPrint {
public:
    CommissionPrint(print::Printer& p, db::Database& main, const QString& start, const QString& end)
        : p_(p), main_(main), start_(start), end_(end) {}

    // rows must be sorted by sta_rep. Every representative after the first starts a page. With no
    // rows the loop is skipped and only endDoc runs.
    void run(const QVector<db::Record>& rows) {
        int i = 0;
        while (i < rows.size()) {
            const QString rep = text(rows[i], "sta_rep");
            if (i > 0) p_.newPage();
            header(rep);
            RepTotals totals;
            while (i < rows.size() && text(rows[i], "sta_rep") == rep) {
                line(rows[i], rep, totals);
                ++i;
                // The page is broken only when another line of the same representative follows, so
                // a representative's last line never opens a page of its own.
                if (i < rows.size() && text(rows[i], "sta_rep") == rep && y_ > 15000) {
                    p_.newPage();
                    header(rep);
                }
            }
            // The totals stay with their representative.
            if (y_ > 15000) {
                p_.newPage();
                header(rep);
            }
            printTotals(totals);
        }
        p_.endDoc();
    }

private:
    void at(double x, double y, const QString& s) { p_.printAt(x, y, s); }
    // Right-aligns number so that it ends at edge; the suffix is printed past the edge.
    void endingAt(double edge, const QString& number, const QString& after = {}) {
        at(edge - p_.textWidth(number), y_, number + after);
    }

    // Positions are absolute from the top of the page. y_ ends at 1000, so the first line, moved
    // down 250 by line(), prints at 1250.
    void header(const QString& rep) {
        p_.setFontName(QStringLiteral("Courier New"));
        p_.setFontBold(true);
        p_.setFontSize(12);
        at(20, 0,
           QStringLiteral("RELEVE DES COMMISSIONS  Du ") + start_ + QStringLiteral(" au ") + end_);
        p_.setFontSize(8);
        at(10000, 0, QStringLiteral("Page : "));
        at(11000, 0, QString::number(p_.page()));
        const auto name = main_.selectOne(
            QStringLiteral("SELECT lib_par FROM strparam WHERE cod_par = 'R' AND num_par = ?"),
            {rep});
        at(0, 300,
           QStringLiteral("Représentant : ") + rep + QStringLiteral(" ") +
               (name ? text(*name, "lib_par") : QStringLiteral("INCONNU")));
        at(0, 500, kRule);
        at(0, 800, QStringLiteral(" N° FACTURE / DATE       REFERENCE/LIBELLE"));
        at(6600, 800, QStringLiteral("QUANTITE"));
        at(7400, 800, QStringLiteral("   C.A."));
        at(8200, 800, QStringLiteral("TVA"));
        at(8700, 800, QStringLiteral("TAUX"));
        at(9200, 800, QStringLiteral(" MT COMM."));
        at(10300, 800, QStringLiteral("TVA/COMM."));
        at(0, 1000, kRule);
        p_.setFontBold(false);
        y_ = 1000;
    }

    // A representative with no rate for this code gets 0, which makes the line's commission 0.
    double rate(const QString& rep, const QString& code) {
        const auto row = main_.selectOne(
            QStringLiteral("SELECT c_tau FROM strtauxrep WHERE c_rep = ? AND c_ref = ?"),
            {rep, code});
        return row ? printing::amount(*row, "c_tau") : 0;
    }

    void line(const db::Record& r, const QString& rep, RepTotals& totals) {
        const double net = printing::amount(r, "sta_net");
        const double taux = rate(rep, text(r, "sta_crp"));
        const double commission = lineCommission(net, taux);
        const QString code = text(r, "sta_tva");
        double vat = 0;
        // VAT applies only to codes "1" and "2". The rate depends on the year given by the first
        // four characters of sta_datf, and the VAT is not cut to cents: a commission of 61.72 at a
        // 20 % rate gives 12.344.
        if (code == QLatin1String("1") || code == QLatin1String("2")) {
            const double vatRate = sales::lineVatRate(main_, code, QStringLiteral("N"),
                                                      text(r, "sta_datf").left(4).toInt());
            vat = commission * vatRate / 100;
            RepTotals::Taxed& t = totals.taxed[{code, vatRate}];
            t.commission += commission;
            t.vat += vat;
        } else {
            totals.free += commission;
        }
        y_ += 250;
        at(0, y_,
           text(r, "sta_no") + QStringLiteral(" |") + text::fromSortKey(text(r, "sta_datf")) +
               QStringLiteral("| ") + text(r, "sta_ref"));
        at(3300, y_, QStringLiteral("|") + text(r, "sta_li1").left(30));
        at(6500, y_, QStringLiteral("|"));
        endingAt(7200, text::format(printing::amount(r, "sta_qte"), "####0.00"), "|");
        endingAt(8000, text::format(net, "####0.00"), "|");
        // The code's bar ends before a two-digit rate begins (at 8400 a bar stood in its first
        // digit).
        const QString vatCell = code + QStringLiteral("|");
        at(std::min(8400.0, 9000 - p_.textWidth(QStringLiteral("00.00")) - p_.textWidth(vatCell)),
           y_, vatCell);
        endingAt(9000, text::format(taux, "#0.00"), "%|");
        endingAt(10000, text::format(commission, "###0.00"), " |");
        endingAt(11000, text::format(vat, "##0.00"));
    }

    void amountLine(const QString& label, double value, double x = 0) {
        at(x, y_, label);
        endingAt(6000, text::format(value, "## ### ##0.00"));
    }

    // Net adds the untaxed commissions and each group's commission plus VAT. A group whose
    // commissions sum to 0 is not printed, but its VAT still counts. E.g. 100 free plus a group
    // with 50 commission and 10 VAT gives a net of 160.
    void printTotals(const RepTotals& totals) {
        p_.setFontBold(true);
        p_.setFontSize(8);
        y_ += 200;
        at(0, y_, kRule);
        y_ += 300;
        double net = totals.free;
        if (totals.free != 0) {
            amountLine(QStringLiteral("COMMISSIONS SUR C.A. NON SOUMIS A TVA : "), totals.free);
            y_ += 300;
        }
        for (const auto& [key, t] : totals.taxed) {
            net += t.commission + t.vat;
            if (t.commission == 0) continue;
            amountLine(QStringLiteral("COMMISSIONS SUR C.A. SOUMIS A TVA ") +
                           text::format(key.second, "#0.00") + QStringLiteral(" % : "),
                       t.commission);
            y_ += 300;
            amountLine(QStringLiteral("TVA AFFERENTE : "), t.vat);
            y_ += 300;
        }
        amountLine(QStringLiteral("NET A PAYER : "), net, 4000);
        p_.setFontBold(false);
    }

    print::Printer& p_;
    db::Database& main_;
    QString start_, end_;
    double y_ = 0;
};

}  // namespace

// The printer is held only for this call, and the document is ended even when rows is empty.
void printCommissions(print::Printer& printer, const QVector<db::Record>& rows, db::Database& main,
                      const QString& startText, const QString& endText) {
    CommissionPrint(printer, main, startText, endText).run(rows);
}

}  // namespace borvex::reports
