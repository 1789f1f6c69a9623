// The non-tracked stock recalculation at size: articles of every genre, stock movements, and
// sales lines spread over the three sales folders (invoices with the rows recording the delivery
// notes they took in, credit notes, delivery notes invoiced or not). Times the window's
// recalculation (work table filled, then one grouped subtraction) against a raw-SQLite aggregate
// of the same stocks in the same run, checks both give the same stocks, and prints the ratio.
//
//   bench_recalculation [articles] [movements] [sales lines]   (defaults 100000 1000000 1000000)

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "data/install.h"
#include "data/layouts.h"
#include "nontracked/nontracked_recalc.h"
#include "platform/db/database.h"
#include "platform/db/schema.h"

using namespace borvex;

namespace {

// The three sales folders. Each holds its own vente.mdb, which the raw run attaches under the
// folder's name.
const char* const kFolders[] = {"KV", "KW", "KX"};

// Zero-padded to 6 digits, so 42 gives "REF000042".
QString ref(int a) {
    return QString::asprintf("REF%06d", a);
}

// Every article starts with stock 7. The raw run resets to the same value, so both runs start
// alike.
void fillArticlesAndMovements(db::Database& db, int articles, int movements) {
    db::Transaction tx(db);
    db::Statement article =
        db.prepareInsert("strarticle", {"art_ref", "art_li1", "art_aig", "art_stk"});
    // 85 % "K", 10 % tracked, 4 % not stocked, 1 % without genre.
    for (int a = 0; a < articles; ++a) {
        // a = 190 gives r = 90, so "O". a = 99 gives r = 99, so no genre.
        const int r = a % 100;
        const QVariant genre = r < 85   ? QVariant("K")
                               : r < 95 ? QVariant("O")
                               : r < 99 ? QVariant("N")
                                        : QVariant();
        article.exec({ref(a), QString::asprintf("Article %d", a), genre, 7.0});
    }
    db::Statement m = db.prepareInsert(
        "strmvtstk", {"ref_stk", "dat_stk", "tri_stk", "eta_stk", "qte_stk", "pri_stk", "com_stk"});
    const char* kinds[] = {"E", "S", "I"};
    for (int i = 0; i < movements; ++i) {
        const int day = 1 + i % 28, month = 1 + (i / 28) % 12;
        // The product is taken in 64 bits because i × 7919 exceeds int range beyond about 271,000
        // movements. Quantities run from 1 to 10.75 in quarter steps.
        m.exec({ref(int((qint64(i) * 7919) % articles)),
                QString::asprintf("%02d/%02d/2024", day, month),
                QString::asprintf("2024%02d%02d", month, day), kinds[i % 3], 1 + (i % 40) * 0.25,
                1.5, "mouvement"});
    }
    tx.commit();
}

// Documents of 10 lines: invoices (each third one recording a delivery note it took in),
// credit notes, delivery notes invoiced ("T") or not.
void fillSales(const QString& dataFolder, int articles, int lines) {
    // The counter runs across the three folders, so each folder's lines reach different articles.
    int line = 0;
    for (int f = 0; f < 3; ++f) {
        QDir(dataFolder).mkdir(kFolders[f]);
        db::Database sales =
            db::Database::openOrCreate(dataFolder + kFolders[f] + QStringLiteral("/vente.mdb"));
        db::upgrade(sales, data::salesTables());
        db::Transaction tx(sales);
        const QStringList head{"fac_aa",   "fac_no",   "fac_lg", "fac_clt",
                               "fac_datf", "tri_datf", "fac_cpt"};
        const QStringList body{"fac_aa", "fac_no", "fac_lg", "fac_clt", "fac_ref", "fac_qte"};
        db::Statement fh = sales.prepareInsert("strface", head);
        db::Statement fl = sales.prepareInsert("strfacl", body);
        db::Statement lh = sales.prepareInsert("strlive", head);
        db::Statement ll = sales.prepareInsert("strlivl", body);
        // Each document has 10 product lines, so lines / 30 documents per folder across three
        // folders make about `lines` in total.
        const int documents = lines / 30;
        for (int d = 0; d < documents; ++d) {
            const QString no = QString::asprintf("%06d", d + 1);
            const int day = 1 + d % 28, month = 1 + (d / 28) % 12;
            const QString date = QString::asprintf("%02d/%02d/2024", day, month);
            const QString key = QString::asprintf("2024%02d%02d", month, day);
            // d % 4 == 3 gives a delivery note, which is marked invoiced "T" when d % 8 == 3. So d
            // = 3 is "T" and d = 7 is "N". Documents with d % 10 == 9 carry negative quantities.
            const bool delivery = d % 4 == 3;
            const double sign = d % 10 == 9 ? -1 : 1;  // credit notes
            db::Statement& h = delivery ? lh : fh;
            db::Statement& l = delivery ? ll : fl;
            h.exec({"2024", no, "ENT", "000123", date, key, delivery && d % 8 == 3 ? "T" : "N"});
            if (!delivery && d % 3 == 0) h.exec({"2024", no, "F01", "000123", date, key, "N"});
            // A "000" line with no reference and quantity 0. The raw query excludes it by fac_lg.
            l.exec({"2024", no, "000", "000123", QVariant(), 0});
            // The tenth line references "TX", which the raw query leaves out of the stocks.
            // Quantities are 1 to 3, signed.
            for (int n = 1; n <= 10; ++n, ++line)
                l.exec(
                    {"2024", no, QString::asprintf("%03d", n), "000123",
                     n == 10 ? QStringLiteral("TX") : ref(int((qint64(line) * 104729) % articles)),
                     sign * (1 + line % 3)});
        }
        tx.commit();
    }
}

// SQLITE_DONE counts as success along with SQLITE_OK. Any other code prints the connection's
// message and ends with status 2.
void check(int rc, sqlite3* h, const char* what) {
    if (rc == SQLITE_OK || rc == SQLITE_DONE) return;
    std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(h));
    std::exit(2);
}

// The same stocks straight from the movements and the sales databases, in one transaction, with
// no work table.
void rawRecalculation(const QString& dataFolder) {
    sqlite3* h = nullptr;
    check(sqlite3_open((dataFolder + "borvex.mdb").toUtf8().constData(), &h), h, "open");
    for (const char* f : kFolders) {
        const QByteArray sql = QStringLiteral("ATTACH DATABASE '%1%2/vente.mdb' AS %2")
                                   .arg(dataFolder, QString::fromLatin1(f))
                                   .toUtf8();
        check(sqlite3_exec(h, sql.constData(), nullptr, nullptr, nullptr), h, "attach");
    }
    // Invoices are joined on fac_no but filtered on header 'ENT', so the extra "F01" header row
    // does not count their lines twice. Delivery notes marked "T" are left out.
    QString lines;
    for (const char* f : kFolders) {
        if (!lines.isEmpty()) lines += " UNION ALL ";
        lines +=
            QStringLiteral(
                "SELECT l.fac_ref, l.fac_qte FROM %1.strface h JOIN %1.strfacl l ON l.fac_no = "
                "h.fac_no WHERE h.fac_lg = 'ENT' AND h.tri_datf BETWEEN '20240101' AND "
                "'20241231' AND l.fac_lg <> '000' UNION ALL SELECT l.fac_ref, l.fac_qte FROM "
                "%1.strlive h JOIN %1.strlivl l ON l.fac_no = h.fac_no WHERE h.tri_datf "
                "BETWEEN '20240101' AND '20241231' AND h.fac_cpt <> 'T' AND l.fac_lg <> '000'")
                .arg(QString::fromLatin1(f));
    }
    // NULL <> 'O' is not true in SQL, so articles without a genre keep stock 7. For a "K" article
    // with E 2 and S 1.25, the stock becomes 0.75. After 3 are sold it is -2.25.
    const QByteArray sql =
        QStringLiteral(
            "BEGIN IMMEDIATE;"
            "UPDATE strarticle SET art_stk = 0 WHERE art_aig <> 'O';"
            "UPDATE strarticle SET art_stk = m.q FROM (SELECT ref_stk, round(TOTAL(CASE eta_stk "
            "WHEN 'S' THEN -qte_stk WHEN 'E' THEN qte_stk WHEN 'I' THEN qte_stk END), 2) AS q "
            "FROM strmvtstk WHERE tri_stk BETWEEN '20240101' AND '20241231' GROUP BY ref_stk) m "
            "WHERE art_ref = m.ref_stk AND art_aig = 'K';"
            "UPDATE strarticle SET art_stk = art_stk - s.q FROM (SELECT fac_ref, TOTAL(fac_qte) "
            "AS q FROM (%1) WHERE fac_ref <> 'TX' GROUP BY fac_ref) s "
            "WHERE art_ref = s.fac_ref AND art_aig = 'K';"
            "COMMIT;")
            .arg(lines)
            .toUtf8();
    check(sqlite3_exec(h, sql.constData(), nullptr, nullptr, nullptr), h, "recalculation");
    sqlite3_close(h);
}

// Weighting each stock by rowid % 97 + 1 lets stocks moved between articles change the sum, so one
// number stands for the whole table.
double stockChecksum(db::Database& db) {
    return db.scalar("SELECT TOTAL(art_stk * (rowid % 97 + 1)) FROM strarticle").toDouble();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int articles = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int movements = argc > 2 ? std::atoi(argv[2]) : 1000000;
    const int lines = argc > 3 ? std::atoi(argv[3]) : 1000000;

    QTemporaryDir dir;
    data::InitOptions o;
    o.dataFolder = dir.path() + "/donnees/";
    o.workFolder = dir.path() + "/travail/";
    data::initDossier(o);
    QElapsedTimer timer;
    timer.start();
    // This time covers opening the database and both fills.
    db::Database db = db::Database::openPath(o.dataFolder + "borvex.mdb");
    fillArticlesAndMovements(db, articles, movements);
    fillSales(o.dataFolder, articles, lines);
    std::printf("articles %d, movements %d, sales lines %d in 3 folders (filled in %.1f s)\n",
                articles, movements, lines, timer.nsecsElapsed() / 1e9);

    timer.restart();
    const stock::recalc::RecalcResult r =
        stock::recalc::recalculateNonTrackedStock(db, o.dataFolder, "20240101", "20241231");
    const double oursMs = timer.nsecsElapsed() / 1e6;
    const double ours = stockChecksum(db);
    std::printf(
        "recalculation ours            %8.0f ms (%d reset, %d from movements, %d lines "
        "gathered, %d sold)\n",
        oursMs, r.reset, r.fromMovements, r.salesLines, r.soldArticles);

    // Restores the starting stock of 7 everywhere, so the raw run starts from the same state.
    db.exec("UPDATE strarticle SET art_stk = 7");
    timer.restart();
    rawRecalculation(o.dataFolder);
    const double rawMs = timer.nsecsElapsed() / 1e6;
    const double raw = stockChecksum(db);
    std::printf("recalculation raw             %8.0f ms\n", rawMs);
    // The tolerance is relative, with a floor of 1. When raw is 0 the sums must differ by less
    // than 1e-6.
    const bool same = std::abs(ours - raw) < 1e-6 * std::max(1.0, std::abs(raw));
    std::printf("same stocks                   %s\n", same ? "yes" : "NO");
    std::printf("recalculation ours/raw: %.2f\n", oursMs / rawMs);
    return same ? 0 : 1;
}
