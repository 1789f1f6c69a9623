// The trace of one immatriculation through the code the window calls (the look-up in the unit
// database and the archive, then the six line lists of vente.mdb and historic.mdb) on a small
// dossier and on a large one; and the work copy and the labels of 100,000 units against raw
// prepared SQLite inserting the same number of rows in one transaction.
//
//   bench_trace [units of the large dossier] [lines a unit]     (default 1000000 10)
//
// Prints "trace 1M/10k time: R" (the time of a trace on the large dossier over that on the
// dossier of 10,000 units), the copy and label rates and their ratio to the raw rate.

#include <sqlite3.h>

#include <QElapsedTimer>
#include <algorithm>
#include <QTemporaryDir>
#include <cstdio>
#include <random>

#include "data/install.h"
#include "data/layouts.h"
#include "platform/db/database.h"
#include "platform/db/schema.h"
#include "reports/labels.h"
#include "reports/trace.h"
#include "reports/work_copy.h"

using namespace borvex;

namespace {

// Fails hard on any SQLite result other than OK, DONE or ROW, so one check covers open, exec,
// prepare and step. It prints the connection's last error under the `what` label and exits with
// status 1.
void check(int rc, sqlite3* h, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(h));
        std::exit(1);
    }
}

// Sets the rollback-journal mode on this connection so that the bulk loads and the raw timings run
// the same way whatever journal mode the file was left in.
sqlite3* openRaw(const QString& path) {
    sqlite3* h = nullptr;
    check(sqlite3_open(path.toUtf8().constData(), &h), h, "open");
    check(sqlite3_exec(h, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr), h, "journal");
    return h;
}

// The SQL text itself is the label in the error message, so a failing DROP INDEX or DELETE is
// printed in full.
void exec(sqlite3* h, const char* sql) {
    check(sqlite3_exec(h, sql, nullptr, nullptr, nullptr), h, sql);
}

// Gives unit 42 the immatriculation "10000042". Every unit below 90,000,000 gets eight digits, so
// text order matches unit order, and the "imm_art < ?" selection in main relies on that.
QByteArray immOf(int unit) {
    return QByteArray::number(10000000 + unit);
}

// Drops the indexes of `tables` (bulk rows go in faster without them); the layout's upgrade
// creates them again afterwards.
void dropIndexes(sqlite3* h, const std::vector<db::TableDef>& tables) {
    for (const db::TableDef& t : tables)
        for (const db::IndexDef& ix : t.indexes)
            exec(h, ("DROP INDEX IF EXISTS " + db::Database::quoted(ix.name)).toUtf8().constData());
}

// The dossier lives in a temporary directory that is removed with the object. Building it fills
// borvex.mdb first, then vente.mdb and historic.mdb, each by raw inserts followed by the layout
// upgrade.
struct Dossier {
    QTemporaryDir dir;
    QString data, work;

    Dossier(int units, int linesPerUnit) {
        data = dir.path() + "/donnees/";
        work = dir.path() + "/travail/";
        data::InitOptions o;
        o.dataFolder = data;
        o.workFolder = work;
        data::initDossier(o);
        fillUnits(units);
        // Lines of each unit: slips, notes and invoices in vente.mdb, the older ones in
        // historic.mdb, in random unit order as documents follow one another.
        const int archived = linesPerUnit * 4 / 10;
        // With 10 lines a unit, archived is 10 * 4 / 10 = 4, so vente.mdb gets 6 lines a unit and
        // historic.mdb 4. The seeds 1 and 2 draw different unit orders for the two files.
        fillLines("vente.mdb", data::salesTables(), units, linesPerUnit - archived, 1);
        // The archive also gets the unit table's layout so that historic.mdb can serve as the
        // archive base of the look-up. fillLines writes no rows into it.
        auto archive = data::salesTables();
        archive.push_back(data::strproduitTable());
        fillLines("historic.mdb", archive, units, archived, 2);
    }

    // Unit i gets ref "REF" + i % 700, matching the 700 articles inserted below. It gets tes_vte
    // "O" when i % 3 is nonzero, one num_vte for each five units, and a non-empty reg_pat on odd
    // units. For example, unit 7 gets "10000007", "REF7", "O" and num_vte "100001".
    void fillUnits(int units) {
        sqlite3* h = openRaw(data + "borvex.mdb");
        dropIndexes(h, {data::strproduitTable()});
        exec(h, "BEGIN");
        sqlite3_stmt* s = nullptr;
        check(sqlite3_prepare_v2(h,
                                 "INSERT INTO strproduit (pro_ann, imm_art, ref_art, pro_li1, tes_vte, "
                                 "num_vte, pro_typ, lot_art, pro_mon, pro_vte, reg_pat, tri_vte) "
                                 "VALUES ('20', ?, ?, 'PROTHESE DE HANCHE', ?, ?, 'N', ?, 'EUR', "
                                 "120.5, ?, '20240115')",
                                 -1, &s, nullptr),
              h, "prepare units");
        for (int i = 0; i < units; ++i) {
            const QByteArray imm = immOf(i);
            const QByteArray ref = "REF" + QByteArray::number(i % 700);
            const QByteArray num = QByteArray::number(100000 + i / 5);
            sqlite3_bind_text(s, 1, imm.constData(), imm.size(), SQLITE_TRANSIENT);
            sqlite3_bind_text(s, 2, ref.constData(), ref.size(), SQLITE_TRANSIENT);
            // String literals outlive the statement, so SQLITE_STATIC spares the copy that
            // TRANSIENT makes for the per-row byte arrays.
            sqlite3_bind_text(s, 3, i % 3 ? "O" : "N", 1, SQLITE_STATIC);
            sqlite3_bind_text(s, 4, num.constData(), num.size(), SQLITE_TRANSIENT);
            sqlite3_bind_text(s, 5, ref.constData(), ref.size(), SQLITE_TRANSIENT);
            sqlite3_bind_text(s, 6, i % 2 ? "DUPONT" : "", -1, SQLITE_STATIC);
            check(sqlite3_step(s), h, "unit");
            // The reset is needed before the statement can be stepped again. Every parameter is
            // bound anew on each row.
            sqlite3_reset(s);
        }
        sqlite3_finalize(s);
        exec(h, "COMMIT");
        sqlite3_close(h);
        // The raw handle is closed before the layout connection opens, so the upgrade sees the
        // committed rows.
        db::Database db = db::Database::open(data, "borvex.mdb");
        db::upgrade(db, data::mainTables());
        // One currency row with rate 1 under the code that every unit carries in pro_mon, which is
        // also the currency given to writeLabels.
        db.exec("INSERT INTO strmonnaie (mon_cle, mon_euro) VALUES ('EUR', 1)");
        for (int r = 0; r < 700; ++r)
            db.exec("INSERT INTO strarticle (art_ref, art_li1, art_pv1, art_res, art_ori) "
                    "VALUES (?, 'PROTHESE', 100, 0, 'H')",
                    {QStringLiteral("REF%1").arg(r)});
    }

    // Line n goes to table n % 3, with fac_no 100000 + (n / 7) % 900000 and fac_lg (n % 7 + 1)
    // padded to three digits. For example, n = 15 goes to strbtrl as "100002", line "002". The
    // unit of each line is drawn at random, so a unit has linesPerUnit lines only on average.
    void fillLines(const QString& file, const std::vector<db::TableDef>& tables, int units,
                   int linesPerUnit, unsigned seed) {
        sqlite3* h = openRaw(data + file);
        dropIndexes(h, tables);
        exec(h, "BEGIN");
        const char* names[] = {"strbtrl", "strlivl", "strfacl"};
        sqlite3_stmt* s[3];
        for (int t = 0; t < 3; ++t)
            check(sqlite3_prepare_v2(
                      h,
                      QStringLiteral("INSERT INTO %1 (fac_aa, fac_no, fac_lg, fac_imm, fac_ref, "
                                     "fac_li1, fac_qte, fac_pv) VALUES ('2024', ?, ?, ?, ?, "
                                     "'PROTHESE DE HANCHE', 1, 120.5)")
                          .arg(names[t])
                          .toUtf8()
                          .constData(),
                      -1, &s[t], nullptr),
                  h, "prepare lines");
        // The fixed seed makes two runs build the same dossier.
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> anyUnit(0, units - 1);
        // The product is taken in 64 bits so that large command-line values do not overflow int.
        const qint64 total = qint64(units) * linesPerUnit;
        for (qint64 n = 0; n < total; ++n) {
            sqlite3_stmt* st = s[n % 3];
            const QByteArray no = QByteArray::number(100000 + n / 7 % 900000);
            const QByteArray lg = QByteArray::number(n % 7 + 1).rightJustified(3, '0');
            const QByteArray imm = immOf(anyUnit(random));
            const QByteArray ref = "REF" + QByteArray::number(n % 700);
            sqlite3_bind_text(st, 1, no.constData(), no.size(), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, lg.constData(), lg.size(), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 3, imm.constData(), imm.size(), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 4, ref.constData(), ref.size(), SQLITE_TRANSIENT);
            check(sqlite3_step(st), h, "line");
            sqlite3_reset(st);
        }
        for (sqlite3_stmt* st : s) sqlite3_finalize(st);
        exec(h, "COMMIT");
        sqlite3_close(h);
        db::Database db = db::Database::open(data, file);
        // The upgrade recreates the indexes that dropIndexes removed, after all rows are in.
        db::upgrade(db, tables);
    }
};

// Nanoseconds of one trace (look-up and six lists), averaged over `count` random units.
double traceTime(Dossier& d, int units, int count) {
    // All three databases are opened once, outside the timed rounds, so the times cover only the
    // look-up and the six lists.
    db::Database main = db::Database::open(d.data, "borvex.mdb");
    db::Database sales = db::Database::open(d.data, "vente.mdb");
    db::Database archive = db::Database::open(d.data, "historic.mdb");
    // Seed 7 draws the same sequence of units on every run, and for both dossiers sizes
    // permitting.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> anyUnit(0, units - 1);
    qint64 lines = 0;
    const auto one = [&] {
        const QString typed = QString::fromLatin1(immOf(anyUnit(random)));
        // The look-up starts from the main unit base with the archive as fallback. Its box is what
        // the trace follows into the line lists.
        const reports::UnitLookUp found =
            reports::lookUpUnit(&main, &archive, typed, reports::UnitBase::Main);
        const reports::Trace trace = reports::traceImmatriculation(sales, &archive, found.box);
        for (const auto& list : trace.lines) lines += list.size();
    };
    for (int i = 0; i < 200; ++i) one();  // warm the caches
    // The best of three rounds: other work on the machine only ever adds time.
    double ns = 0;
    for (int round = 0; round < 3; ++round) {
        // Cleared each round, so the printed line count is that of the last round alone.
        lines = 0;
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < count; ++i) one();
        const double roundNs = double(t.nsecsElapsed()) / count;
        // The first round sets the value and later rounds can only lower it. For example, rounds
        // of 12.0, 11.5 and 11.8 us report 11.5.
        ns = round == 0 ? roundNs : std::min(ns, roundNs);
    }
    std::printf("  %d units: %.1f us a trace (%lld lines a round)\n", units, ns / 1000, lines);
    return ns;
}

// Rows a second inserted by raw prepared SQLite in one transaction, `columns` texts a row.
double rawRate(const QString& path, const char* table, const QStringList& columns, int rows) {
    // The table is emptied before the timing and again after it. The timed insert starts empty,
    // and the real copy that follows in main does not meet these rows.
    sqlite3* h = openRaw(path);
    exec(h, QStringLiteral("DELETE FROM %1").arg(table).toUtf8().constData());
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i) marks << "?";
    const QByteArray sql =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(','), marks.join(',')).toUtf8();
    QElapsedTimer t;
    t.start();
    // The timer covers the transaction, the prepare and the commit, but not the open or the
    // deletes. For example, 100,000 rows in 0.25 s give 400,000 rows/s.
    exec(h, "BEGIN IMMEDIATE");
    sqlite3_stmt* s = nullptr;
    check(sqlite3_prepare_v2(h, sql.constData(), -1, &s, nullptr), h, "prepare raw");
    for (int r = 0; r < rows; ++r) {
        // Every column of a row gets the same text, 10000000 + r, whatever the column.
        const QByteArray value = QByteArray::number(10000000 + r);
        for (int c = 0; c < columns.size(); ++c)
            sqlite3_bind_text(s, c + 1, value.constData(), value.size(), SQLITE_TRANSIENT);
        check(sqlite3_step(s), h, "raw row");
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    exec(h, "COMMIT");
    const double rate = rows / (t.nsecsElapsed() / 1e9);
    exec(h, QStringLiteral("DELETE FROM %1").arg(table).toUtf8().constData());
    sqlite3_close(h);
    return rate;
}

}  // namespace

int main(int argc, char** argv) {
    // Arguments go through atoi without checks. The small dossier always has 10,000 units, and
    // only the large one follows the first argument.
    const int largeUnits = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int linesPerUnit = argc > 2 ? std::atoi(argv[2]) : 10;
    constexpr int kSmallUnits = 10000;

    std::printf("trace of one unit, %d lines a unit\n", linesPerUnit);
    Dossier small(kSmallUnits, linesPerUnit);
    const double smallTime = traceTime(small, kSmallUnits, 5000);
    QElapsedTimer built;
    built.start();
    Dossier large(largeUnits, linesPerUnit);
    std::printf("  large dossier built in %.0f s\n", built.elapsed() / 1000.0);
    const double largeTime = traceTime(large, largeUnits, 5000);
    // A ratio near 1 means the trace time does not grow with the size of the dossier.
    std::printf("trace 1M/10k time: %.2f\n", largeTime / smallTime);

    // Work copy and labels of 100,000 units (every unit of the selection).
    constexpr int kUnits = 100000;
    db::Database main = db::Database::open(large.data, "borvex.mdb");
    db::Database tri = db::Database::open(large.work, "tri.mdb");
    // immOf(100000) is "10100000", and units 0 to 99,999 run from "10000000" to "10099999". The
    // condition therefore selects exactly those units when the large dossier has at least 100,000
    // of them.
    const reports::UnitQuery selection =
        reports::UnitQuery::of({{"imm_art < ?", {QString::fromLatin1(immOf(kUnits))}}}, "imm_art");

    // One column list serves both the raw insert and the real copy, so the ratio compares the same
    // writes to tripro.
    const QStringList copyColumns = reports::productCopyColumns("KA", false);
    const double rawCopy = rawRate(large.work + "tri.mdb", "tripro", copyColumns, kUnits);
    QElapsedTimer t;
    t.start();
    reports::copyToWorkTable(tri, true, {{main.path(), selection, copyColumns}});
    // The rate divides by kUnits rather than by a count returned from the copy, so it assumes the
    // selection held that many units.
    const double copyRate = kUnits / (t.nsecsElapsed() / 1e9);
    std::printf("work copy: %.0f units/s, raw insert %.0f rows/s, ratio %.2f\n", copyRate, rawCopy,
                copyRate / rawCopy);

    const double rawLabels = rawRate(large.work + "tri.mdb", "etiq", reports::labelColumns(), kUnits);
    t.restart();
    const int written = reports::writeLabels(
        tri, main, true,
        {{&main, selection, reports::labelRules(reports::LabelCaller::Generation, "KA", false)}}, "EUR");
    // Unlike the copy rate, this divides by the number of labels writeLabels reports.
    const double labelRate = written / (t.nsecsElapsed() / 1e9);
    std::printf("labels: %.0f labels/s, raw insert %.0f rows/s, ratio %.2f\n", labelRate, rawLabels,
                labelRate / rawLabels);
    return 0;
}
