// The maintenance batches on a large dossier: the depot-family update, the unit pass of the
// batch-utility window and the recount, through our layer, against the same work written as
// plain SQL on a raw sqlite3 handle. Each is timed twice from the same starting state and the
// best time counts. Prints seconds and the ratio.
//
//   bench_maintenance_batches [units] [articles]      (defaults 1000000 and 5000)

#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

#include "data/install.h"
#include "maintenance/batch_updates.h"
#include "maintenance/depot_family.h"
#include "platform/db/database.h"

using namespace borvex;

namespace {

// The number of depots; `depot()` wraps any index modulo this number, so units cycle over depots
// D00 to D39.
constexpr int kDepots = 40;

// The recount as plain SQL.
#define kRawRecount                                                                \
    "UPDATE strarticle SET art_stk = 0 WHERE art_aig = 'O';"                       \
    "UPDATE strarticle SET art_stk = u.n, art_pam = u.s / u.n, art_dpa = u.p "     \
    "FROM (SELECT ref_art, count(*) n, total(pro_pac) s, max(imm_art), pro_pac p " \
    "FROM strproduit WHERE tes_vte <> 'O' GROUP BY ref_art) u "                    \
    "WHERE art_aig = 'O' AND art_ref = u.ref_art;"

// The value is zero-padded to two digits, so index 57 gives 57 % 40 = 17, which is "D17", and
// index 3 gives "D03".
QString depot(int i) {
    return QStringLiteral("D%1").arg(i % kDepots, 2, 10, QChar('0'));
}
// Wraps the index modulo `articles`, so every unit points at an existing article. For example,
// 12345 with 5000 articles gives "REF002345". `articles` must be positive.
QString reference(int i, int articles) {
    return QStringLiteral("REF%1").arg(i % articles, 6, 10, QChar('0'));
}

// Writes the whole data set in one transaction. This covers 40 depot parameters with families "B0"
// to "B6" (d % 7), then the articles, all tracked ('O') with art_dpa from 10 to 59, then the
// units.
void fill(db::Database& db, int units, int articles) {
    db::Transaction tx(db);
    db::Statement param = db.prepare(
        "INSERT INTO strparam (cod_par, num_par, lib_par, fam_dep) VALUES ('D', ?, ?, ?)");
    for (int d = 0; d < kDepots; ++d)
        param.exec({depot(d), QStringLiteral("Dépôt %1").arg(d), QStringLiteral("B%1").arg(d % 7)});
    db::Statement article = db.prepare(
        "INSERT INTO strarticle (art_ref, art_li1, art_tip, art_lpp, art_fou, art_tar, art_pv1, "
        "art_ttc, art_nho, art_dpa, art_aig) VALUES (?, ?, 'T', 'L', '000001', 'H', 10, 12, 'CE', "
        "?, 'O')");
    for (int a = 0; a < articles; ++a)
        article.exec({reference(a, articles), QStringLiteral("Prothèse %1").arg(a), 10.0 + a % 50});
    db::Statement unit = db.prepare(
        "INSERT INTO strproduit (imm_art, pro_ann, ref_art, num_dep, tes_vte, pro_pac, pro_li1) "
        "VALUES (?, '20', ?, ?, ?, ?, 'ancien')");
    // Units take these states in turn by i % 4, so every fourth unit is 'O'. The raw SQL skips
    // those through `tes_vte <> 'O'`.
    const char* states[] = {"N", "L", "A", "O"};
    // imm_art is the index padded to 8 digits. Two units in three (i % 3 != 0) get a lowercase
    // depot, so unit 1 gets "d01" while unit 0 gets "D00". Every fifth unit has pro_pac 0; the
    // rest have 20.
    for (int i = 0; i < units; ++i)
        unit.exec({QString::asprintf("%08d", i), reference(i, articles),
                   i % 3 ? depot(i).toLower() : depot(i), QString(states[i % 4]),
                   i % 5 ? 20.0 : 0.0});
    tx.commit();
}

// Any SQLite error prints the message and the statement, then ends the process with status 1. This
// way no time is reported for a batch that did not run.
void rawExec(sqlite3* h, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(h, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n  %s\n", error, sql);
        std::exit(1);
    }
}

// Best of two runs, each from `reset`.
double best(const std::function<void()>& reset, const std::function<void()>& run) {
    // Starts far above any real time, so the first round always replaces it.
    double seconds = 1e100;
    for (int round = 0; round < 2; ++round) {
        // Reset runs before the timer starts, so it is not counted. It gives both rounds the same
        // starting state.
        reset();
        QElapsedTimer t;
        t.start();
        run();
        seconds = std::min(seconds, t.nsecsElapsed() / 1e9);
    }
    return seconds;
}

// The ratio is ours over raw, so a value above 1 means our layer took longer.
void report(const char* what, double ours, double raw) {
    std::printf("%-40s ours %7.2f s   raw %7.2f s   ratio %.2f\n", what, ours, raw, ours / raw);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // `std::atoi` yields 0 for text that is not a number, which would make the fill write nothing.
    const int units = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int articles = argc > 2 ? std::atoi(argv[2]) : 5000;
    QTemporaryDir dir;
    data::InitOptions o;
    o.dataFolder = dir.filePath("donnees");
    o.workFolder = dir.filePath("travail");
    data::initDossier(o);
    const QString mainPath = o.dataFolder + "/borvex.mdb";
    const QString archivePath = o.dataFolder + "/historic.mdb";
    db::Database db = db::Database::openPath(mainPath);
    // This timer covers only the fill, not opening the dossier.
    QElapsedTimer t;
    t.start();
    fill(db, units, articles);
    std::printf("%d units, %d articles, %d depots written in %.1f s (SQLite %s)\n", units, articles,
                kDepots, t.nsecsElapsed() / 1e9, sqlite3_libversion());

    // A second, plain connection to the same main file. The 10-second busy timeout makes it wait
    // for a lock held by `db` instead of failing at once.
    sqlite3* raw = nullptr;
    if (sqlite3_open(mainPath.toUtf8().constData(), &raw) != SQLITE_OK) return 1;
    sqlite3_busy_timeout(raw, 10000);
    // Clears fam_dep on every unit, so each round of either side starts from units that have no
    // family.
    const auto resetFamilies = [&] { db.exec("UPDATE strproduit SET fam_dep = NULL"); };

    report("depot family (main + empty archive)",
           best(resetFamilies, [&] { maintenance::updateDepotFamilies(db, archivePath); }),
           best(resetFamilies, [&] {
               // BEGIN IMMEDIATE takes the write lock at the start. Only units whose num_dep
               // equals a 'D' parameter with a non-null family are updated; each gets that
               // parameter's fam_dep.
               rawExec(raw,
                       "BEGIN IMMEDIATE;"
                       "UPDATE strproduit SET fam_dep = (SELECT p.fam_dep FROM strparam p "
                       "WHERE p.cod_par = 'D' AND p.num_par = strproduit.num_dep) "
                       "WHERE num_dep IN (SELECT num_par FROM strparam WHERE cod_par = 'D' "
                       "AND fam_dep IS NOT NULL);"
                       "COMMIT;");
           }));

    // Enables every field of the choice and restricts the units to the keys built from "00000000"
    // to "09999999".
    maintenance::UnitFieldChoice c;
    c.tips = c.supplier = c.salePrice = c.homologation = c.label = c.lpp = true;
    c.purchasePrice = c.everyPrice = true;
    c.range = std::make_pair(maintenance::unitRangeKey("00000000"),
                             maintenance::unitRangeKey("09999999"));
    // Rewrites every label, so the label copy changes rows again in the second round.
    const auto resetUnits = [&] { db.exec("UPDATE strproduit SET pro_li1 = 'ancien'"); };
    report("unit fields from articles, then recount",
           best(resetUnits, [&] { maintenance::updateUnitsFromArticles(db, c, "KA"); }),
           best(resetUnits, [&] {
               // pro_vte takes art_pv1 when art_tar is 'H', otherwise art_ttc. pro_pac becomes
               // art_dpa only when pro_ann || imm_art lies in the range. Unit 42 gives
               // '2000000042', which is inside it. 'O' units are left out, and the recount runs in
               // the same transaction.
               rawExec(raw,
                       "BEGIN IMMEDIATE;"
                       "UPDATE strproduit SET pro_tip = a.art_tip, fou_cde = a.art_fou, "
                       "pro_tar = a.art_tar, pro_vte = CASE WHEN a.art_tar = 'H' THEN a.art_pv1 "
                       "ELSE a.art_ttc END, pro_nho = a.art_nho, pro_li1 = a.art_li1, "
                       "pro_lpp = a.art_lpp, pro_pac = CASE WHEN pro_ann || imm_art BETWEEN "
                       "'2000000000' AND '2009999999' THEN a.art_dpa ELSE pro_pac END "
                       "FROM strarticle a WHERE strproduit.ref_art = a.art_ref "
                       "AND strproduit.tes_vte <> 'O';" kRawRecount "COMMIT;");
           }));

    // The recount first zeroes art_stk on tracked articles and then sets it from the units, so its
    // stock result does not depend on the previous run.
    const auto noReset = [] {};
    // In the raw recount, art_pam is total(pro_pac) / count. For units with pac 20, 20 and 0 that
    // is 40 / 3 = 13.33. Because max(imm_art) appears in the grouped SELECT, SQLite takes
    // art_dpa's pro_pac from the row with the highest imm_art.
    report("recount of stock and purchase prices",
           best(noReset, [&] { maintenance::recountTrackedStock(db); }),
           best(noReset, [&] { rawExec(raw, "BEGIN IMMEDIATE;" kRawRecount "COMMIT;"); }));
    sqlite3_close(raw);
    return 0;
}
