// The accounting transfer at full size: 20,000 printed documents of 10 lines each posted to the
// sales journal (line accounts, pieces, marks) and exported to the Ciel file, against raw
// SQLite making the same reads and writes in one transaction. Prints both times, the best of
// three rounds each, and their ratio (goal: at most 1.5).
//
//   bench_transfer [documents]      (default 20000)

#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

#include "accounting/journal_export.h"
#include "accounting/transfer_run.h"
#include "data/layouts.h"
#include "platform/db/attachment.h"
#include "platform/db/database.h"
#include "platform/db/schema.h"
#include "sales/document_store.h"

using namespace borvex;

namespace {

// Payable lines a document. fill also writes a "000" line ahead of them, and the raw side leaves
// that line out of the accounts and amounts.
constexpr int kLines = 10;
constexpr int kRounds = 3;

// Returns the table layouts listed for compta.mdb, or an empty list when no database of that file
// name is listed.
std::vector<db::TableDef> comptaTables() {
    for (const db::DatabaseDef& d : data::otherDatabases())
        if (d.fileName == QLatin1String("compta.mdb")) return d.tables;
    return {};
}

// The main database sits in its own block so that its transaction commits and its connection
// closes before compta.mdb and vente.mdb are opened.
void fill(const QString& folder, int documents) {
    {
        db::Database main = db::Database::openOrCreate(folder + "/borvex.mdb");
        db::upgrade(main, data::mainTables());
        db::Transaction tx(main);
        // The VAT account stored here is the same account the raw side writes into its second
        // entry of each piece.
        main.exec("INSERT INTO strparfac (par1_cde, par1_cpt) VALUES ('1', '445711000')");
        db::Statement client =
            main.prepare("INSERT INTO strclient (clt_cod, clt_cpt, clt_exp) VALUES (?, ?, 'N')");
        // Client c is "C0007" for c = 7 with account "7", and the raw side prefixes its account
        // with "411".
        for (int c = 0; c < 500; ++c)
            client.exec({QStringLiteral("C%1").arg(c, 4, 10, QChar('0')), QString::number(c)});
        db::Statement article =
            main.prepare("INSERT INTO strarticle (art_ref, art_cpt) VALUES (?, ?)");
        // Article a gets the account "7061" followed by a % 9 on five digits. For example, a = 13
        // gives "706100004", so lines spread over nine revenue accounts.
        for (int a = 0; a < 2000; ++a)
            article.exec({QStringLiteral("REF%1").arg(a),
                          QStringLiteral("7061%1").arg(a % 9, 5, 10, QChar('0'))});
        tx.commit();
    }
    {
        db::Database compta = db::Database::openOrCreate(folder + "/compta.mdb");
        db::upgrade(compta, comptaTables());
    }
    db::Database sales = db::Database::openOrCreate(folder + "/vente.mdb");
    db::upgrade(sales, data::salesTables());
    db::Transaction tx(sales);
    db::Statement header = sales.prepare(
        "INSERT INTO strface (fac_aa, fac_no, fac_lg, fac_clt, fac_nom, fac_datf, fac_ech, "
        "tri_datf, fac_mon, fac_ht, fac_tv1, fac_ttc, fac_cpt) VALUES ('2026', ?, 'ENT', ?, "
        "'CLIENT', '15/03/2026', '15/04/2026', '20260315', 'EUR', ?, ?, ?, 'N')");
    db::Statement line = sales.prepare(
        "INSERT INTO strfacl (fac_aa, fac_no, fac_lg, fac_ref, fac_ht) VALUES ('2026', ?, ?, ?, "
        "?)");
    for (int d = 0; d < documents; ++d) {
        const QString no = QStringLiteral("%1").arg(d + 1, 6, 10, QChar('0'));
        // Each header is for client d % 500, with HT 1000, VAT 200 and TTC 1200 for ten lines, and
        // is marked 'N' as not yet transferred.
        header.exec({no, QStringLiteral("C%1").arg(d % 500, 4, 10, QChar('0')), 100.0 * kLines,
                     20.0 * kLines, 120.0 * kLines});
        line.exec({no, "000", QString(), QVariant()});
        for (int l = 1; l <= kLines; ++l)
            line.exec({no, QStringLiteral("%1").arg(l, 3, 10, QChar('0')),
                       QStringLiteral("REF%1").arg((d * 7 + l) % 2000), 100.0});
    }
    tx.commit();
}

// The copies on the disk before a round: a side's first commit does not wait for them.
void settle() {
#ifdef Q_OS_UNIX
    ::sync();
#endif
}

struct OursTimes {
    qint64 transfer = 0, exported = 0;
    qint64 total() const { return transfer + exported; }
};

// The time covers opening the store and attaching compta.mdb, then the transfer, then the export,
// split at the restart.
OursTimes ours(const QString& folder) {
    QElapsedTimer t;
    t.start();
    sales::DocumentStore store(folder + "/vente.mdb", folder + "/borvex.mdb");
    db::attach(store.db(), folder + "/compta.mdb", "cpta");
    accounting::TransferSettings settings{"KB", "EUR"};
    const auto result = accounting::runTransfer(store.db(), settings, "20260331", true, false);
    OursTimes times;
    times.transfer = t.restart();
    const auto exported = accounting::exportJournal(store.db(), accounting::Package::Ciel, folder);
    times.exported = t.elapsed();
    // A round that kept no piece or whose export was refused stops the benchmark with status 3
    // instead of reporting a fast time.
    if (!exported.refusal.isEmpty() || result.piecesKept == 0) {
        std::printf("ours: %d pieces, export %s\n", result.piecesKept,
                    qPrintable(exported.refusal));
        std::exit(3);
    }
    return times;
}

void run(sqlite3* db, const char* sql) {
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// The same reads and writes by hand: the line accounts from the articles; the entries with
// the client's account from its row, the label with the client's name, every column the run
// writes, the revenue entries from each header and its lines read by key; the marks; the work
// table with all its columns; then the file from the columns its line takes.
qint64 raw(const QString& folder) {
    // Timed from the open to the close, including the file write.
    QElapsedTimer t;
    t.start();
    sqlite3* db = nullptr;
    sqlite3_open(qPrintable(folder + "/vente.mdb"), &db);
    run(db, qPrintable("ATTACH '" + folder + "/borvex.mdb' AS bvx"));
    run(db, qPrintable("ATTACH '" + folder + "/compta.mdb' AS cpta"));
    run(db, "BEGIN IMMEDIATE");
    run(db, "DELETE FROM strecrit");
    // Lines other than "000" take their article's account, or the fixed default account when no
    // article has the ref.
    run(db,
        "UPDATE strfacl SET fac_imp = coalesce((SELECT art_cpt FROM strarticle WHERE art_ref = "
        "strfacl.fac_ref), '707021000') WHERE fac_lg <> '000'");
    const char* entry =
        "INSERT INTO strecrit (mvt_num, mvt_pie, mvt_mvt, mvt_lib, mvt_licp, mvt_cpt, mvt_mon, "
        "mvt_cod, mvt_let, mvt_rel1, mvt_rel2, dte_mvt, dech_mvt, tri_mvt) ";
    // First entry of each piece: the client's debit for TTC. The LEFT JOIN keeps headers without a
    // client row, and their account is then NULL, since '411' || NULL is NULL.
    run(db, (QByteArray(entry) +
             "SELECT '02', f.fac_no, 1, 'FACTURE N° ' || f.fac_no || '/' || f.fac_nom, '', '411' "
             "|| c.clt_cpt, f.fac_ttc, 'D', '', '', '', f.fac_datf, f.fac_ech, f.tri_datf FROM "
             "strface f LEFT JOIN strclient c ON c.clt_cod = f.fac_clt WHERE f.fac_lg = 'ENT'")
                .constData());
    run(db, (QByteArray(entry) +
             "SELECT '02', fac_no, 2, 'FACTURE N° ' || fac_no || '/' || fac_nom, '', '445711000', "
             "fac_tv1, 'C', '', '', '', fac_datf, fac_ech, tri_datf FROM strface WHERE fac_lg = "
             "'ENT'")
                .constData());
    // Third entries: one credit for each distinct line account of a document, summing its lines. A
    // document whose ten lines span three accounts gets three such entries.
    run(db, (QByteArray(entry) +
             "SELECT '02', f.fac_no, 3, 'FACTURE N° ' || f.fac_no || '/' || f.fac_nom, '', "
             "l.fac_imp, sum(l.fac_ht), 'C', '', '', '', f.fac_datf, f.fac_ech, f.tri_datf FROM "
             "strface f CROSS JOIN strfacl l ON l.fac_aa = f.fac_aa AND l.fac_no = f.fac_no AND "
             "l.fac_lg <> '000' WHERE f.fac_lg = 'ENT' GROUP BY f.fac_no, l.fac_imp")
                .constData());
    run(db, "UPDATE strface SET fac_cpt = 'T' WHERE fac_lg = 'ENT'");
    run(db, "DELETE FROM strciel");
    // With a label such as "FACTURE N° 000001/CLIENT", substr(mvt_lib, 12, 6) takes "000001". Due
    // date "15/04/2026" becomes "20260415", TTC 1200 prints as "0000001200.00", and piece "000001"
    // prints as "00001".
    run(db,
        "INSERT INTO strciel (c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12, c13) SELECT "
        "printf('%05d', mvt_pie), 'VT', tri_mvt, substr(dech_mvt, 7, 4) || substr(dech_mvt, 4, 2) "
        "|| substr(dech_mvt, 1, 2), substr(mvt_lib, 12, 6), mvt_cpt, substr(mvt_lib, 1, 25), "
        "printf('%013.2f', mvt_mon), mvt_cod, '            ', '      ', "
        "'                                  ', 'O' FROM strecrit ORDER BY mvt_pie, mvt_mvt");
    // The file is written after the commit, reading the committed strciel rows outside the
    // transaction.
    run(db, "COMMIT");
    QFile out(folder + "/raw.txt");
    out.open(QIODevice::WriteOnly);
    sqlite3_stmt* st = nullptr;
    // Columns come in the file's field order. Each field is followed by ';' and each line ends
    // with CRLF.
    const char* lines = "SELECT c3, c5, c1, c6, c8, c9, c7 FROM strciel ORDER BY rowid";
    sqlite3_prepare_v2(db, lines, -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        QByteArray line;
        for (int i = 0; i < 7; ++i) {
            line += reinterpret_cast<const char*>(sqlite3_column_text(st, i));
            line += ';';
        }
        out.write(line + "\r\n");
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return t.elapsed();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int documents = argc > 1 ? std::atoi(argv[1]) : 20000;
    QTemporaryDir filled;
    fill(filled.path(), documents);
    // Each round on fresh copies of the same files; the best round of each side counts.
    qint64 r = 0;
    OursTimes o;
    for (int round = 0; round < kRounds; ++round) {
        // Each round copies the filled files afresh into a for our run and b for the raw run, so
        // neither side reads the other's writes or the previous round's.
        QTemporaryDir a, b;
        for (const QTemporaryDir* to : {&a, &b})
            for (const char* f : {"vente.mdb", "borvex.mdb", "compta.mdb"})
                QFile::copy(filled.path() + "/" + f, to->path() + "/" + f);
        settle();
        const qint64 rawTime = raw(b.path());
        const OursTimes oursTimes = ours(a.path());
        if (round == 0 || rawTime < r) r = rawTime;
        // The best round is chosen on each side separately, by total time on our side, so the two
        // best times may come from different rounds.
        if (round == 0 || oursTimes.total() < o.total()) o = oursTimes;
    }
    std::printf("ours: transfer %lld ms, export %lld ms (best of %d rounds)\n", o.transfer,
                o.exported, kRounds);
    std::printf("%d documents, %d lines: ours %lld ms, raw %lld ms\n", documents,
                documents * kLines, o.total(), r);
    // A raw time of 0 ms prints a ratio of 0 rather than dividing by zero.
    std::printf("transfer ours/raw: %.2f\n", r > 0 ? double(o.total()) / r : 0.0);
    return 0;
}
