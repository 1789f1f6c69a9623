/*
 * Selects invoice headers for a period and shows or prints them as client statements. The headers
 * come from strface, either directly through selectPeriodHeaders or after gatherUserFolders copies
 * the period's rows from several folders' vente.mdb into the work file, with both paths using one
 * period filter. StatementScreen pages through the sales rows and then the nontracked rows,
 * keeping its position between calls to first and next. printStatements prints both lists in one
 * document. Rows are grouped by consecutive fac_clt, and a ClientFilter decides which clients get
 * a statement.
 */
#include "reports/statements.h"

#include <QDir>

#include "platform/db/attachment.h"
#include "platform/db/db_error.h"
#include "platform/text/codes.h"
#include "platform/text/format_patterns.h"
#include "printing/print_document.h"
#include "reports/period_choice.h"
#include "sales/footer.h"

namespace borvex::reports {

using printing::filled;
using printing::text;

namespace {

const QString kAmountPattern = QStringLiteral("#####0.00");

QString periodSql(const QString& table, const QString& client) {
    // Only 'ENT' rows whose tri_datf lies within the two keys, both ends included; kAllClients
    // drops the client test.
    QString sql =
        QStringLiteral("SELECT * FROM %1 WHERE fac_lg = 'ENT' AND tri_datf >= ? AND tri_datf <= ?")
            .arg(table);
    if (client != kAllClients) sql += QStringLiteral(" AND fac_clt = ?");
    // Ordering by client first keeps each client's rows together, which the screen and print
    // grouping by consecutive fac_clt require.
    return sql + QStringLiteral(" ORDER BY fac_clt, fac_no, rowid");
}

QVariantList periodParams(const QString& startKey, const QString& endKey, const QString& client) {
    QVariantList params{startKey, endKey};
    // Parameters follow the placeholders: start key, end key, then the client only when one is
    // chosen.
    if (client != kAllClients) params << client;
    return params;
}

}  // namespace

double documentBalance(const db::Record& h) {
    // Incl.-tax total minus the deposit: 120.00 with 20.00 paid gives 100.00.
    return printing::amount(h, "fac_ttc") - printing::amount(h, "fac_acpt");
}

QString documentLineText(const db::Record& h) {
    // A negative balance, e.g. 50.00 with 80.00 paid giving -30.00, names the line a credit note.
    const QString kind =
        documentBalance(h) < 0 ? QStringLiteral("Avoir N° : ") : QStringLiteral("Facture N° : ");
    return kind + text(h, "fac_no") + QStringLiteral(" du ") + text(h, "fac_datf");
}

bool totalsStored(const db::Record& h) {
    // The screen uses this test, so a header with totals whose balance is zero still shows an
    // amount there.
    return !printing::isNull(h, "fac_ttc");
}

bool balanceShownOnPaper(const db::Record& h) {
    // The paper uses this test instead: a fully paid document, with total equal to deposit, prints
    // kNotPrinted and adds nothing to the total.
    return text::roundCents(documentBalance(h)) != 0;
}

void printAmountEndingAt(print::Printer& printer, double edge, double y, double value,
                         const QString& after) {
    const QString number = text::format(value, kAmountPattern);
    // The number's text width is subtracted from the edge, so numbers right-align at `edge` and
    // `after` runs past it.
    printer.printAt(edge - printer.textWidth(number), y, number + after);
}

QVector<db::Record> selectPeriodHeaders(db::Database& db, const QString& startKey,
                                        const QString& endKey, const QString& client) {
    return db.select(periodSql(QStringLiteral("strface"), client),
                     periodParams(startKey, endKey, client));
}

void gatherUserFolders(db::Database& work, const QString& dataFolder, const QStringList& folders,
                       const QString& startKey, const QString& endKey, const QString& client) {
    QStringList paths;
    for (const QString& folder : folders) {
        // The path is dataFolder + folder + "vente.mdb" with no separator added, and backslashes
        // are turned into slashes.
        const QString dir = QString(dataFolder + folder).replace('\\', '/');
        // Every folder is checked before anything is attached or deleted, so a missing one leaves
        // the work table untouched.
        if (!QDir(dir).exists())
            throw db::DbError(db::err::kFileNotFound,
                              QStringLiteral("Dossier introuvable : %1").arg(dir));
        paths << dir + QStringLiteral("vente.mdb");
    }
    // The work table's own columns, quoted, are named in both the insert and the select, so each
    // source strface needs all of them.
    const QStringList columns = work.columns(QStringLiteral("strface"));
    QStringList quoted;
    for (const QString& c : columns) quoted << db::Database::quoted(c);
    const QString list = quoted.join(QStringLiteral(", "));
    // Attached one at a time: each source is only read, and the copy of all four is one
    // transaction of the work file.
    std::vector<std::unique_ptr<db::Attachment>> sources;
    for (int i = 0; i < paths.size(); ++i)
        sources.push_back(std::make_unique<db::Attachment>(
            work, paths[i], QStringLiteral("src%1").arg(i), true, db::Access::ReadOnly));
    db::Transaction tx(work);
    // The old rows are removed in the same transaction as the inserts, so the committed table
    // holds only this period's rows.
    work.exec(QStringLiteral("DELETE FROM strface"));
    for (int i = 0; i < paths.size(); ++i) {
        // The period query is wrapped as a subquery, its columns re-selected by name, and the same
        // parameters bound for every source.
        work.exec(QStringLiteral("INSERT INTO strface (%1) SELECT %1 FROM %2")
                      .arg(list, QStringLiteral("(%1)").arg(
                                     periodSql(QStringLiteral("src%1.strface").arg(i), client))),
                  periodParams(startKey, endKey, client));
    }
    tx.commit();
}

ClientFilter statementClients(db::Database& main) {
    // main is captured by reference, so the filter must not outlive that database.
    return [&main](const QString& client) {
        const auto row = main.selectOne(
            QStringLiteral("SELECT clt_edtr FROM strclient WHERE clt_cod = ?"), {client});
        // A client not found, or whose clt_edtr is not "O", gets no statement.
        return row && row->text("clt_edtr") == QLatin1String("O");
    };
}

// --- screen ---------------------------------------------------------------------------------

StatementScreen::StatementScreen(const StatementSelections& selections, ClientFilter accepts)
    : sel_(selections), accepts_(std::move(accepts)) {}

const QVector<db::Record>& StatementScreen::rows() const {
    return nontracked_ ? sel_.nontracked : sel_.sales;
}

void StatementScreen::first(print::PageView& view) {
    total_ = 0;
    newStatement_ = true;
    // With no sales rows, paging starts straight on the nontracked list.
    nontracked_ = sel_.sales.isEmpty() && !sel_.nontracked.isEmpty();
    pos_ = 0;
    next(view);
}

void StatementScreen::next(print::PageView& view) {
    if (!nontracked_ && atEnd()) {
        // With nothing left anywhere, the view is not cleared, so the last page stays on screen.
        if (sel_.nontracked.isEmpty()) return;
        nontracked_ = true;
        newStatement_ = true;
        pos_ = 0;
    }
    view.clear();
    print::Printer& screen = view.printer();
    screen.setFontSize(9);
    screen.setFontBold(true);
    if (newStatement_) {
        // Clients refused by the filter are skipped one whole group at a time; reaching the end
        // here returns with the view already cleared.
        for (;;) {
            if (atEnd()) return;
            client_ = text(rows()[pos_], "fac_clt");
            if (accepts_(client_)) break;
            while (!atEnd() && text(rows()[pos_], "fac_clt") == client_) ++pos_;
        }
        // The total is reset only when a new client starts; a continued page keeps adding to the
        // same running total.
        total_ = 0;
    }
    drawPage(screen);
}

void StatementScreen::drawPage(print::Printer& screen) {
    screen.printAt(5300, 200, QStringLiteral("Client : ") + client_);
    double y = 1000;
    QString currency;
    // The y < 6000 test comes before the step, so one page holds at most 17 documents, from 1300
    // up to 6100.
    while (!atEnd() && text(rows()[pos_], "fac_clt") == client_ && y < 6000) {
        const db::Record& h = rows()[pos_];
        y += 300;
        screen.printAt(100, y, documentLineText(h));
        if (!totalsStored(h)) {
            screen.printAt(6500, y, kNotPrinted);
        } else {
            printAmountEndingAt(screen, 7000, y, documentBalance(h),
                                QStringLiteral(" ") + text(h, "fac_mon"));
            total_ += documentBalance(h);
        }
        currency = text(h, "fac_mon");
        ++pos_;
    }
    // The statement total is printed only once the client's rows are exhausted; otherwise the next
    // call carries on with the same client.
    if (atEnd() || text(rows()[pos_], "fac_clt") != client_) {
        screen.printAt(100, y + 600, QStringLiteral("TOTAL DU RELEVE "));
        printAmountEndingAt(screen, 7000, y + 600, total_, QStringLiteral(" ") + currency);
        newStatement_ = true;
    } else {
        newStatement_ = false;
    }
}

// --- paper ----------------------------------------------------------------------------------

namespace {

class StatementPrint {
public:
    StatementPrint(print::Printer& p, db::Database& main, const StatementPrintSetup& setup)
        : p_(p), main_(main), s_(setup) {}

    // Each run of consecutive rows with the same fac_clt is one statement; refused clients' runs
    // are skipped whole.
    void run(const QVector<db::Record>& rows, const ClientFilter& accepts, bool nontracked) {
        int i = 0;
        while (i < rows.size()) {
            const QString client = text(rows[i], "fac_clt");
            int end = i;
            while (end < rows.size() && text(rows[end], "fac_clt") == client) ++end;
            if (accepts(client)) statement(rows, i, end, nontracked);
            i = end;
        }
    }

private:
    void statement(const QVector<db::Record>& rows, int from, int to, bool nontracked) {
        const db::Record& first = rows[from];
        header(nontracked ? rows[from] : first, nontracked);
        // Document lines start at 7600, 300 apart, just below the header's rule at 7100.
        double y = 7300;
        double total = 0;
        QString currency, mode, due;
        for (int i = from; i < to; ++i) {
            const db::Record& h = rows[i];
            y += 300;
            p_.printAt(1000, y, documentLineText(h));
            if (!balanceShownOnPaper(h)) {
                p_.printAt(6500, y, kNotPrinted);
            } else {
                printAmountEndingAt(p_, 7000, y, documentBalance(h),
                                    QStringLiteral(" ") + text(h, "fac_mon"));
                total += documentBalance(h);
            }
            currency = text(h, "fac_mon");
            // The last non-empty payment mode and due date of the client's documents are the ones
            // printed.
            if (filled(h, "fac_rglt")) mode = text(h, "fac_rglt");
            if (filled(h, "fac_ech")) due = text(h, "fac_ech");
            // Rows remaining in the selection, of this client or the next, turn the page.
            if (i + 1 < rows.size() && y > 14300) {
                // For nontracked rows the address is taken from the next row, clamped to the
                // group's last; sales pages reuse the first row.
                header(nontracked ? rows[std::min(i + 1, to - 1)] : first, nontracked);
                y = 7300;
            }
        }
        p_.setFontBold(true);
        y += 800;
        p_.printAt(1000, y, QStringLiteral("TOTAL DU RELEVE "));
        printAmountEndingAt(p_, 7000, y, total, QStringLiteral(" ") + currency);
        QString payment = QStringLiteral("Mode de Règlement : ");
        if (!mode.isEmpty())
            if (const auto m = sales::findPaymentMode(main_, mode)) payment += m->label;
        payment += QStringLiteral(" - Echéance : ") + due;
        y += 400;
        p_.setFontSize(8);
        p_.printAt(1000, y, payment);
        footer();
    }

    void header(const db::Record& addressRow, bool nontracked) {
        // The first header skips newPage, so each later statement and each page turn starts on a
        // fresh sheet.
        if (started_) p_.newPage();
        started_ = true;
        if (!s_.header.isNull()) {
            // KA prints the header picture at 200,200, at half size unless access is KR; other
            // installations print it full size at the origin.
            if (s_.inst == QLatin1String("KA")) {
                const QSizeF size = print::Printer::pictureSizeTwips(s_.header);
                if (s_.access == QLatin1String("KR"))
                    p_.paintPicture(s_.header, 200, 200);
                else
                    p_.paintPicture(s_.header, 200, 200, size.width() / 2, size.height() / 2);
            } else {
                p_.paintPicture(s_.header, 0, 0);
            }
        }
        p_.setFontName(QStringLiteral("Arial Narrow"));
        p_.setFontSize(12);
        p_.setFontBold(true);
        // KM sales statements place the address at 6500,2900; all others place it at 6000,3300,
        // with fac_l1 to fac_l5 following 300 apart.
        const bool km = !nontracked && s_.inst == QLatin1String("KM");
        const double x = km ? 6500 : 6000;
        double y = km ? 2900 : 3300;
        p_.printAt(x, y, text(addressRow, "fac_nom"));
        for (int i = 1; i <= 5; ++i) {
            y += 300;
            p_.printAt(x, y, text(addressRow, QStringLiteral("fac_l%1").arg(i)));
        }
        // From the default 3300, the title lands at 6800 with its rule at 7100.
        y += 2000;
        p_.printAt(2000, y,
                   QStringLiteral("RELEVE DE FACTURES  Du ") + s_.startText +
                       QStringLiteral(" au ") + s_.endText);
        p_.printAt(0, y + 300, QString(100, QLatin1Char('_')));
        p_.setFontBold(false);
        p_.setFontSize(10);
    }

    void footer() {
        if (s_.footer.isNull()) return;
        // Only KB and KA print a footer picture; other installations print none even when one is
        // set up.
        if (s_.inst == QLatin1String("KB")) {
            p_.paintPicture(s_.footer, 0, 14200);
        } else if (s_.inst == QLatin1String("KA")) {
            const QSizeF size = print::Printer::pictureSizeTwips(s_.footer);
            p_.paintPicture(s_.footer, s_.access == QLatin1String("KR") ? 500 : 2000, 15100,
                            size.width() / 2, size.height() / 2);
        }
    }

    print::Printer& p_;
    db::Database& main_;
    const StatementPrintSetup& s_;
    bool started_ = false;
};

}  // namespace

void printStatements(print::Printer& printer, const StatementSelections& selections,
                     db::Database& main, const ClientFilter& accepts,
                     const StatementPrintSetup& setup) {
    // One StatementPrint serves both lists, so the first-page state carries over and nontracked
    // statements follow the sales ones in a single document closed once.
    StatementPrint run(printer, main, setup);
    run.run(selections.sales, accepts, false);
    run.run(selections.nontracked, accepts, true);
    printer.endDoc();
}

}  // namespace borvex::reports
