// The statements' two bulk writes at full size, each against raw SQLite writing the same rows
// in the same run: the commission rebuild of statd over 1,000,000 invoice lines (100,000
// documents of 10 lines) and the due-date copy of 1,000,000 headers into tridu.mdb. Prints
// both times and their ratios (goal: at most 2).
//
//   bench_statements [lines]        (default 1000000; BORVEX_BENCH_ROWS also sets it)

#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

#include "data/layouts.h"
#include "platform/db/database.h"
#include "platform/db/schema.h"
#include "reports/commissions.h"
#include "reports/due_dates.h"
#include "reports/period_choice.h"
#include "shell/app_state.h"

using namespace borvex;

namespace {

// Lines per invoice. main divides the requested line count by this to get the number of documents.
constexpr int kLines = 10;

// Returns the table definitions of the named work database. When no definition has that file name
// it returns an empty list, and upgrade then gets no tables.
std::vector<db::TableDef> workTables(const char* file) {
    for (const db::DatabaseDef& d : data::workDatabases())
        if (d.fileName == QLatin1String(file)) return d.tables;
    return {};
}

// `headers` documents of 10 lines in one year, a due date on each.
void fill(const QString& folder, int headers) {
    {
        // The main database is opened in its own scope, so it is closed before the work and sales
        // files are opened.
        db::Database main = db::Database::openOrCreate(folder + "/borvex.mdb");
        db::upgrade(main, data::mainTables());
        db::Transaction tx(main);
        main.exec("INSERT INTO strparfac (par1_cde, par1_tx) VALUES ('1', 5.5), ('2', 19.6)");
        db::Statement client = main.prepare(
            "INSERT INTO strclient (clt_cod, clt_nom, clt_fam, clt_l5) VALUES (?, ?, '001', "
            "'13000 MARSEILLE')");
        // Adds 500 clients coded 000000 to 000499 and 2000 articles REF0 to REF1999. The header
        // and line fills below use h % 500 and % 2000, so every client and reference they name
        // exists.
        for (int c = 0; c < 500; ++c)
            client.exec({QStringLiteral("%1").arg(c, 6, 10, QChar('0')),
                         QStringLiteral("CLIENT %1").arg(c)});
        db::Statement article = main.prepare(
            "INSERT INTO strarticle (art_ref, art_fam, art_fou, art_crp) VALUES (?, '002', "
            "'000017', 'A')");
        for (int a = 0; a < 2000; ++a) article.exec({QStringLiteral("REF%1").arg(a)});
        tx.commit();
    }
    // Creates tri.mdb and tridu.mdb with empty work tables, for the rebuild and the copy.
    for (const char* file : {"tri.mdb", "tridu.mdb"}) {
        db::Database work = db::Database::openOrCreate(folder + "/" + file);
        db::upgrade(work, workTables(file));
    }
    db::Database sales = db::Database::openOrCreate(folder + "/vente.mdb");
    db::upgrade(sales, data::salesTables());
    db::Transaction tx(sales);
    db::Statement header = sales.prepare(
        "INSERT INTO strface (fac_aa, fac_no, fac_lg, fac_clt, fac_nom, fac_datf, tri_datf, "
        "fac_mon, fac_eur, fac_rep, fac_rem, fac_ttc, fac_acpt, fac_ech) VALUES "
        "('2024', ?, 'ENT', ?, 'CLIENT', ?, ?, 'EUR', 100000, '001', 0, 120, 0, ?)");
    db::Statement line = sales.prepare(
        "INSERT INTO strfacl (fac_aa, fac_no, fac_lg, fac_imm, fac_ref, fac_li1, fac_qte, fac_pa, "
        "fac_px, fac_pv, fac_ht, fac_tva, fac_clt, fac_tar, fac_ttc, fac_tip) VALUES "
        "('2024', ?, ?, ?, ?, 'LIBELLE', 1, 40, 119.6, 100, 100, '2', ?, 'T', 119.6, '3102204')");
    // Header h gets number h % 1000000, client h % 500 and day 1 + h % 28 of March, due the same
    // day of April. For h = 1234567 that is number 234567, client 000067, date 20/03/2024, due
    // 20/04/2024 and tri_datf 20240320.
    for (int h = 0; h < headers; ++h) {
        const QString no = QStringLiteral("%1").arg(h % 1000000, 6, 10, QChar('0'));
        const QString client = QStringLiteral("%1").arg(h % 500, 6, 10, QChar('0'));
        const int day = 1 + h % 28;
        const QString date = QStringLiteral("%1/03/2024").arg(day, 2, 10, QChar('0'));
        const QString due = QStringLiteral("%1/04/2024").arg(day, 2, 10, QChar('0'));
        header.exec(
            {no, client, date, QStringLiteral("202403%1").arg(day, 2, 10, QChar('0')), due});
        for (int l = 1; l <= kLines && headers * kLines > 0; ++l)
            line.exec({no, QStringLiteral("%1").arg(l, 3, 10, QChar('0')),
                       QStringLiteral("24%1").arg(h % 1000000, 6, 10, QChar('0')),
                       QStringLiteral("REF%1").arg((h + l) % 2000), client});
    }
    // One transaction holds every header and line of the sales fill.
    tx.commit();
}

double ms(QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

// Prints SQLite's message and carries on, so the caller keeps running and timing after a failed
// statement.
void run(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::printf("raw: %s\n", error);
        sqlite3_free(error);
    }
}

// The same statd rows by hand: the lines of the period with their header's, article's and
// client's fields and the computed amounts, replacing the table in one transaction.
double rawCommissionRebuild(const QString& folder) {
    sqlite3* db = nullptr;
    sqlite3_open(qPrintable(folder + "/tri.mdb"), &db);
    // vente.mdb is attached as v and borvex.mdb as m before the timer starts, so only the
    // transaction is timed.
    run(db, qPrintable("ATTACH '" + folder + "/vente.mdb' AS v"));
    run(db, qPrintable("ATTACH '" + folder + "/borvex.mdb' AS m"));
    QElapsedTimer t;
    t.start();
    run(db, "BEGIN IMMEDIATE");
    // Emptying statd happens inside the transaction and the timer. The due-date copy differs: it
    // empties its table before starting the clock.
    run(db, "DELETE FROM statd");
    // Keeps 'ENT' headers of March 2024 and drops lines '000' and lines with a zero or null
    // quantity. Missing article, client and rate fields get defaults. It computes the net after
    // the header discount, the gross without tax at the line's rate (19.6 when there is none), the
    // purchase, the margin and the margin percent. From fill's rows (px 119.6, rate 19.6, ht 100,
    // pa 40) that gives net 100, gross 100, purchase 40, margin 60 and 60 %.
    run(db,
        "INSERT INTO statd (sta_aa, sta_no, sta_lg, sta_imm, sta_ref, sta_li1, sta_li2, sta_id1, "
        "sta_id2, sta_pvt, sta_typ, sta_ste, sta_dst, sta_dpr, sta_qte, sta_pa, sta_px, sta_remx, "
        "sta_pv, sta_ht, sta_tva, sta_clt, sta_nho, sta_tip, sta_dep, sta_tar, sta_ttc, sta_nbl, "
        "sta_cpt, sta_fimm, sta_fref, sta_imp, sta_datf, sta_mon, sta_eur, sta_rep, sta_mac, "
        "sta_rem, sta_chr, sta_fam, sta_fou, sta_crp, sta_cdf, sta_nom, sta_cp, sta_vil, "
        "sta_net, sta_brut, sta_achat, sta_marge, sta_pourc) "
        "SELECT l.fac_aa, l.fac_no, l.fac_lg, l.fac_imm, l.fac_ref, l.fac_li1, l.fac_li2, "
        "l.fac_id1, l.fac_id2, l.fac_pvt, l.fac_typ, l.fac_ste, l.fac_dst, l.fac_dpr, l.fac_qte, "
        "l.fac_pa, l.fac_px, l.fac_remx, l.fac_pv, l.fac_ht, l.fac_tva, l.fac_clt, l.fac_nho, "
        "l.fac_tip, l.fac_dep, l.fac_tar, l.fac_ttc, l.fac_no, l.fac_cpt, l.fac_fimm, "
        "l.fac_fref, coalesce(l.fac_imp, '000000000'), h.tri_datf, h.fac_mon, h.fac_eur, "
        "coalesce(h.fac_rep, '000'), 'EUR', h.fac_rem, h.fac_chr, coalesce(a.art_fam, '000'), "
        "coalesce(a.art_fou, '000000'), coalesce(a.art_crp, '000'), coalesce(c.clt_fam, '000'), "
        "coalesce(c.clt_nom, ''), coalesce(substr(c.clt_l5, 1, 5), '00000'), "
        "coalesce(substr(c.clt_l5, 7), ''), "
        "round(l.fac_ht * (100 - coalesce(h.fac_rem, 0)) / 100, 2), "
        "round(round(l.fac_px / (100 + coalesce(p.par1_tx, 19.6)) * 100, 2) * l.fac_qte, 2), "
        "round(round(l.fac_pa, 2) * l.fac_qte, 2), "
        "round(l.fac_ht - round(l.fac_pa, 2) * l.fac_qte, 2), "
        "round((l.fac_ht - l.fac_pa * l.fac_qte) / nullif(l.fac_ht, 0) * 100, 2) "
        "FROM v.strface h JOIN v.strfacl l ON l.fac_aa = h.fac_aa AND l.fac_no = h.fac_no "
        "LEFT JOIN m.strarticle a ON a.art_ref = l.fac_ref "
        "LEFT JOIN m.strclient c ON c.clt_cod = h.fac_clt "
        "LEFT JOIN m.strparfac p ON p.par1_cde = l.fac_tva "
        "WHERE h.fac_lg = 'ENT' AND h.tri_datf >= '20240301' AND h.tri_datf <= '20240331' "
        "AND l.fac_lg <> '000' AND coalesce(l.fac_qte, 0) <> 0 ORDER BY h.fac_aa, h.fac_no");
    // The timer stops after COMMIT, so the time includes writing the rows out.
    run(db, "COMMIT");
    const double elapsed = ms(t);
    sqlite3_close(db);
    return elapsed;
}

// Copies every 'ENT' header into tridu.mdb, ordered by client then number. It builds tri_datf from
// the dd/mm/yyyy due date, so "20/04/2024" gives "20240420".
double rawDueDateCopy(const QString& folder) {
    sqlite3* db = nullptr;
    sqlite3_open(qPrintable(folder + "/tridu.mdb"), &db);
    run(db, qPrintable("ATTACH '" + folder + "/vente.mdb' AS v"));
    // The table is emptied outside the timer and outside the transaction, so the time covers the
    // insert alone.
    run(db, "DELETE FROM strface");
    QElapsedTimer t;
    t.start();
    run(db, "BEGIN IMMEDIATE");
    run(db,
        "INSERT INTO strface (fac_no, fac_clt, fac_nom, fac_datf, fac_acpt, fac_ttc, fac_ech, "
        "tri_datf) SELECT fac_no, fac_clt, fac_nom, fac_datf, fac_acpt, fac_ttc, fac_ech, "
        "substr(fac_ech, 7, 4) || substr(fac_ech, 4, 2) || substr(fac_ech, 1, 2) "
        "FROM v.strface WHERE fac_lg = 'ENT' ORDER BY fac_clt, fac_no");
    run(db, "COMMIT");
    const double elapsed = ms(t);
    sqlite3_close(db);
    return elapsed;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The command-line argument wins over BORVEX_BENCH_ROWS, which wins over the default.
    int lines = 1000000;
    if (qEnvironmentVariableIsSet("BORVEX_BENCH_ROWS"))
        lines = qEnvironmentVariableIntValue("BORVEX_BENCH_ROWS");
    if (argc > 1) lines = std::atoi(argv[1]);
    // There is at least one document. lines = 25 gives 2 documents and 20 lines, the count printed
    // below.
    const int documents = std::max(1, lines / kLines);
    QTemporaryDir dir;
    const QString folder = dir.path();

    // Commissions: 100,000 documents of 10 lines.
    fill(folder, documents);
    // The rebuild gets the dossier folder, with a trailing slash, and the installation code
    // through this state.
    shell::AppState state;
    state.rep_don = folder + "/";
    state.cod_inst = "KA";
    double ours = 0;
    {
        db::Database tri = db::Database::open(folder + "/", "tri.mdb");
        QElapsedTimer t;
        t.start();
        // Rebuilds March 2024, the month every header from fill falls in, and returns the row
        // count printed below.
        const int rows = reports::rebuildCommissionStatistics(tri, state, "20240301", "20240331");
        ours = ms(t);
        std::printf("commission rebuild: %d rows\n", rows);
    }
    // The raw side runs second on the same files and empties statd itself before writing it again.
    const double raw = rawCommissionRebuild(folder);
    std::printf("%d lines: ours %.0f ms, raw %.0f ms\n", documents * kLines, ours, raw);
    // A raw time of zero prints a ratio of 0 instead of dividing by zero.
    std::printf("commission rebuild ours/raw: %.2f\n", raw > 0 ? ours / raw : 0.0);

    // Due dates: as many headers as lines (a second dossier of headers only).
    QTemporaryDir headersDir;
    // A separate folder holds only headers, one per requested line, so the copy is measured at the
    // same size as the line count.
    const QString hf = headersDir.path();
    {
        db::Database sales = db::Database::openOrCreate(hf + "/vente.mdb");
        db::upgrade(sales, data::salesTables());
        db::Database tridu = db::Database::openOrCreate(hf + "/tridu.mdb");
        db::upgrade(tridu, workTables("tridu.mdb"));
        db::Transaction tx(sales);
        db::Statement header = sales.prepare(
            "INSERT INTO strface (fac_aa, fac_no, fac_lg, fac_clt, fac_nom, fac_datf, tri_datf, "
            "fac_ttc, fac_acpt, fac_ech) VALUES ('2024', ?, 'ENT', ?, 'CLIENT', '05/03/2024', "
            "'20240305', 120, 0, ?)");
        // Due days run from 1 to 28 April 2024, and clients from 000000 to 000499.
        for (int h = 0; h < lines; ++h)
            header.exec({QStringLiteral("%1").arg(h % 1000000, 6, 10, QChar('0')),
                         QStringLiteral("%1").arg(h % 500, 6, 10, QChar('0')),
                         QStringLiteral("%1/04/2024").arg(1 + h % 28, 2, 10, QChar('0'))});
        tx.commit();
    }
    double oursCopy = 0;
    {
        db::Database tridu = db::Database::open(hf + "/", "tridu.mdb");
        QElapsedTimer t;
        t.start();
        const int copied =
            reports::copyDueDateHeaders(tridu, {hf + "/vente.mdb"}, reports::kAllClients);
        oursCopy = ms(t);
        QElapsedTimer s;
        s.start();
        // Client 000007 due 08/04/2024 matches the headers with h % 500 = 7 and h % 28 = 7, that
        // is h % 3500 = 7. That is 286 of the default 1,000,000.
        const int selected =
            reports::selectDueDates(tridu, "20240408", "20240408", "000007").size();
        std::printf("due-date copy: %d headers; one client's day selected in %.0f ms (%d)\n",
                    copied, ms(s), selected);
    }
    // Raw runs after ours on the same tridu.mdb, once it has emptied that file's strface.
    const double rawCopy = rawDueDateCopy(hf);
    std::printf("%d headers: ours %.0f ms, raw %.0f ms\n", lines, oursCopy, rawCopy);
    std::printf("due-date copy ours/raw: %.2f\n", rawCopy > 0 ? oursCopy / rawCopy : 0.0);
    return 0;
}
