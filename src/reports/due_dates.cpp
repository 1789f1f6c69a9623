/*
 * Copies the "ENT" headers of one or more sales files into the work table strface with a sortable
 * due-date key, then reads a period back by client for the window or for paper. copyDueDateHeaders
 * attaches each source read-only and inserts from all of them in one transaction, and
 * selectDueDates returns the copies ordered by client, key and number. DueDateScreen pages through
 * those rows: first, then any number of next calls, with its position, current client and running
 * total kept between calls. DueDatePrint writes the whole listing in one run, with a header on
 * each page.
 */
#include "reports/due_dates.h"

#include "platform/db/attachment.h"
#include "platform/text/format_patterns.h"
#include "printing/print_document.h"
#include "reports/period_choice.h"
#include "reports/statements.h"

namespace borvex::reports {

using printing::text;

namespace {

// One list serves as both the INSERT columns and the SELECT columns, so the values always land in
// the columns of the same name.
const QString kCopiedColumns =
    QStringLiteral("fac_no, fac_clt, fac_nom, fac_datf, fac_acpt, fac_ttc, fac_ech");

}  // namespace

// Clears strface so that a new copy does not add to the rows of an earlier one.
void emptyDueDateCopy(db::Database& tridu) {
    tridu.exec(QStringLiteral("DELETE FROM strface"));
}

int copyDueDateHeaders(db::Database& tridu, const QStringList& sources, const QString& client) {
    // kAllClients asks for every client; any other value adds a bound fac_clt condition for each
    // source.
    const bool one = client != kAllClients;
    // Each source is attached under the alias src0, src1 and so on, in list order. The attachments
    // are declared before the transaction, so they are destroyed after it.
    std::vector<std::unique_ptr<db::Attachment>> attached;
    for (int i = 0; i < sources.size(); ++i)
        attached.push_back(std::make_unique<db::Attachment>(
            tridu, sources[i], QStringLiteral("src%1").arg(i), true, db::Access::ReadOnly));
    int found = 0;
    // All the sources are inserted inside one transaction, which is committed only after the last
    // source.
    db::Transaction tx(tridu);
    for (int i = 0; i < sources.size(); ++i) {
        const QString where = QStringLiteral(" FROM src%1.strface WHERE fac_lg = 'ENT'%2")
                                  .arg(i)
                                  .arg(one ? QStringLiteral(" AND fac_clt = ?") : QString());
        const QVariantList params = one ? QVariantList{client} : QVariantList{};
        // The due date's key as the boxes' keys are made: characters 7-10, 4-5, 1-2.
        found += tridu.exec(
            QStringLiteral("INSERT INTO strface (%1, tri_datf) SELECT %1, "
                           "substr(fac_ech, 7, 4) || substr(fac_ech, 4, 2) || substr(fac_ech, 1, 2)"
                           "%2 ORDER BY fac_clt, fac_no")
                .arg(kCopiedColumns, where),
            params);
    }
    tx.commit();
    return found;
}

// Comparing the yyyymmdd keys as strings gives date order. rowid comes last in the sort so that
// copies with equal keys keep a fixed order.
QVector<db::Record> selectDueDates(db::Database& tridu, const QString& startKey,
                                   const QString& endKey, const QString& client) {
    QString sql = QStringLiteral("SELECT * FROM strface WHERE tri_datf >= ? AND tri_datf <= ?");
    QVariantList params{startKey, endKey};
    if (client != kAllClients) {
        sql += QStringLiteral(" AND fac_clt = ?");
        params << client;
    }
    return tridu.select(sql + QStringLiteral(" ORDER BY fac_clt, tri_datf, fac_no, rowid"), params);
}

// Resets the position, the client and the total, then shows the first page.
void DueDateScreen::first(print::PageView& view) {
    total_ = 0;
    newClient_ = true;
    pos_ = 0;
    next(view);
}

// Past the last row, the call returns without clearing, so the last page stays on view. When the
// previous page ended its client, the client is taken from the current row and the total restarts;
// otherwise the total carries over to the next page.
void DueDateScreen::next(print::PageView& view) {
    if (pos_ >= rows_.size()) return;
    view.clear();
    print::Printer& screen = view.printer();
    screen.setFontSize(9);
    screen.setFontBold(true);
    if (newClient_) {
        client_ = text(rows_[pos_], "fac_clt");
        total_ = 0;
    }
    screen.printAt(5300, 200, QStringLiteral("Client : ") + client_);
    double y = 1000;
    // y starts at 1000 and grows by 300 before each row, so the 17th row sets y to 6100 and is the
    // last one on the page.
    while (pos_ < rows_.size() && text(rows_[pos_], "fac_clt") == client_ && y < 6000) {
        const db::Record& h = rows_[pos_];
        y += 300;
        screen.printAt(100, y, documentLineText(h));
        // A document whose totals are not stored shows kNotPrinted and is left out of the client
        // total.
        if (!totalsStored(h)) {
            screen.printAt(6500, y, kNotPrinted);
        } else {
            printAmountEndingAt(screen, 7000, y, documentBalance(h));
            total_ += documentBalance(h);
        }
        screen.printAt(8000, y, text(h, "fac_ech"));
        ++pos_;
    }
    // The client is finished when no row remains or the next row belongs to another client; only
    // then is its total printed, 600 below the last row.
    newClient_ = pos_ >= rows_.size() || text(rows_[pos_], "fac_clt") != client_;
    if (newClient_) {
        screen.printAt(100, y + 600, QStringLiteral("TOTAL DU CLIENT "));
        printAmountEndingAt(screen, 7000, y + 600, total_);
    }
}

namespace {

// run and header share the page counter and the vertical position y_. Each call to header resets
// y_ to 500.
class DueDatePrint {
public:
    DueDatePrint(print::Printer& p, const QString& start, const QString& end)
        : p_(p), start_(start), end_(end) {}

    // Rows must already be grouped by client, as selectDueDates returns them, because a group is a
    // run of equal fac_clt values.
    void run(const QVector<db::Record>& rows) {
        header();
        double all = 0;
        int i = 0;
        while (i < rows.size()) {
            const QString client = text(rows[i], "fac_clt");
            double total = 0;
            QString name;
            while (i < rows.size() && text(rows[i], "fac_clt") == client) {
                const db::Record& h = rows[i];
                y_ += 300;
                // The client total line uses the name of the group's last row.
                name = text(h, "fac_nom");
                p_.printAt(500, y_, name);
                p_.printAt(4000, y_, documentLineText(h));
                if (!balanceShownOnPaper(h)) {
                    p_.printAt(8000, y_, kNotPrinted);
                } else {
                    printAmountEndingAt(p_, 9000, y_, documentBalance(h));
                    total += documentBalance(h);
                }
                p_.printAt(10000, y_, text(h, "fac_ech"));
                ++i;
                // header leaves y_ at 1100, so rows print from 1400; the 45th row reaches 14600
                // and ends the sheet. A break happens only when a row remains.
                if (i < rows.size() && y_ > 14300) header();
            }
            p_.setFontBold(true);
            y_ += 500;
            p_.printAt(500, y_, QStringLiteral("TOTAL DU CLIENT : ") + name);
            printAmountEndingAt(p_, 9000, y_, total);
            all += total;
            p_.setFontBold(false);
            y_ += 300;
        }
        p_.setFontBold(true);
        y_ += 500;
        p_.printAt(500, y_, QStringLiteral("TOTAL DE L'ENSEMBLE : "));
        printAmountEndingAt(p_, 9000, y_, all);
        p_.setFontBold(false);
        p_.endDoc();
    }

private:
    // newPage is called only from the second page on; the first page is the document's own.
    void header() {
        ++page_;
        if (page_ > 1) p_.newPage();
        p_.setFontName(QStringLiteral("Arial Narrow"));
        p_.setFontSize(12);
        p_.setFontBold(true);
        y_ = 500;
        p_.printAt(2000, y_,
                   QStringLiteral("RELEVE DE FACTURES - ECHEANCES   Du ") + start_ +
                       QStringLiteral(" au ") + end_);
        p_.setFontBold(false);
        p_.setFontSize(10);
        p_.printAt(9000, y_, QStringLiteral("   Page : ") + text::format(double(page_), "##0"));
        y_ += 300;
        p_.printAt(0, y_, QString(200, QLatin1Char('_')));
        y_ += 300;
    }

    print::Printer& p_;
    QString start_, end_;
    int page_ = 0;
    double y_ = 0;
};

}  // namespace

// Builds a temporary printer object and runs the whole listing, which ends the document.
void printDueDates(print::Printer& printer, const QVector<db::Record>& rows,
                   const QString& startText, const QString& endText) {
    DueDatePrint(printer, startText, endText).run(rows);
}

}  // namespace borvex::reports
