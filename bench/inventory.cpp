// The stock inventory on a large dossier: the article inventory at a past date through the code
// the window calls (its count for the grid, then the rows the edition prints), against raw
// SQLite running the same grouped count joined to the articles in the same run. The units have
// their movements, so the count puts back those moved after the date.
//
//   bench_inventory [articles] [units]     (default 100000 1000000)
//
// Prints "stock at date ours/raw: R" (the time of ours over the raw time; goal R <= 2).

#include "reports/inventory.h"

#include <sqlite3.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>

#include "data/install.h"
#include "data/layouts.h"
#include "data/unit_movements.h"
#include "platform/db/database.h"
#include "platform/db/schema.h"

using namespace borvex;

namespace {

// Ends the program with status 1 on any SQLite result other than OK, DONE or ROW.
void check(int rc, sqlite3* h, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(h));
        std::exit(1);
    }
}

// The SQL text itself is the label of any error.
void exec(sqlite3* h, const char* sql) {
    check(sqlite3_exec(h, sql, nullptr, nullptr, nullptr), h, sql);
}

// For example, 42 gives REF000042.
QByteArray refOf(int article) {
    return "REF" + QByteArray::number(article).rightJustified(6, '0');
}

// A data folder whose borvex.mdb holds `articles` tracked articles and `units` units spread
// over them, entered over 2012-2015, a third of them invoiced at some later day; each unit has
// its stock entry's movement, each invoiced one its invoice's, and one in five of the others
// was invoiced and taken back twenty days later by a credit note (two movements more).
struct Dossier {
    QTemporaryDir dir;
    // The data folder path ends in a slash, so file names are appended directly.
    QString data;

    Dossier(int articles, int units) {
        data = dir.path() + "/donnees/";
        data::InitOptions o;
        o.dataFolder = data;
        o.workFolder = dir.path() + "/travail/";
        data::initDossier(o);
        sqlite3* h = nullptr;
        check(sqlite3_open((data + "borvex.mdb").toUtf8().constData(), &h), h, "open");
        // The indexes of strproduit and strmouvement are dropped so the bulk inserts do not
        // maintain them. db::upgrade at the end is handed the main table definitions.
        for (const db::TableDef& t : {data::strproduitTable(), data::strmouvementTable()})
            for (const db::IndexDef& ix : t.indexes)
                exec(
                    h,
                    ("DROP INDEX IF EXISTS " + db::Database::quoted(ix.name)).toUtf8().constData());
        // A single transaction holds every article, unit and movement insert.
        exec(h, "BEGIN");
        sqlite3_stmt* a = nullptr;
        check(sqlite3_prepare_v2(
                  h,
                  "INSERT INTO strarticle (art_ref, art_li1, art_aig, art_stk, art_pam) "
                  "VALUES (?, 'PROTHESE DE HANCHE', 'O', ?, 42.5)",
                  -1, &a, nullptr),
              h, "prepare articles");
        for (int i = 0; i < articles; ++i) {
            const QByteArray ref = refOf(i);
            sqlite3_bind_text(a, 1, ref.constData(), ref.size(), SQLITE_TRANSIENT);
            // The current stock is i % 11, from 0 to 10.
            sqlite3_bind_int(a, 2, i % 11);
            check(sqlite3_step(a), h, "article");
            sqlite3_reset(a);
        }
        sqlite3_finalize(a);
        sqlite3_stmt* u = nullptr;
        check(sqlite3_prepare_v2(
                  h,
                  "INSERT INTO strproduit (pro_ann, imm_art, ref_art, num_dep, tes_vte, "
                  "tri_liv, tri_vte, pro_pac) VALUES ('20', ?, ?, '001', ?, ?, ?, 100)",
                  -1, &u, nullptr),
              h, "prepare units");
        sqlite3_stmt* m = nullptr;
        check(sqlite3_prepare_v2(
                  h,
                  "INSERT INTO strmouvement (pro_ann, imm_art, mvt_seq, mvt_typ, mvt_tab, mvt_aa, "
                  "mvt_no, mvt_lg, mvt_avant, mvt_apres, mvt_dat) VALUES ('20', ?, ?, ?, ?, "
                  "'2013', '000123', '001', ?, ?, ?)",
                  -1, &m, nullptr),
              h, "prepare movements");
        // Binds and writes one strmouvement row. mvt_aa, mvt_no and mvt_lg are fixed in the
        // statement, and kind and table are string literals, hence SQLITE_STATIC.
        auto movement = [&](const QByteArray& imm, int seq, const char* kind, const char* table,
                            const QByteArray& before, const QByteArray& after,
                            const QByteArray& written) {
            sqlite3_bind_text(m, 1, imm.constData(), imm.size(), SQLITE_TRANSIENT);
            sqlite3_bind_int(m, 2, seq);
            sqlite3_bind_text(m, 3, kind, -1, SQLITE_STATIC);
            sqlite3_bind_text(m, 4, table, -1, SQLITE_STATIC);
            sqlite3_bind_text(m, 5, before.constData(), before.size(), SQLITE_TRANSIENT);
            sqlite3_bind_text(m, 6, after.constData(), after.size(), SQLITE_TRANSIENT);
            sqlite3_bind_text(m, 7, written.constData(), written.size(), SQLITE_TRANSIENT);
            check(sqlite3_step(m), h, "movement");
            sqlite3_reset(m);
        };
        // The columns as a document line writes them.
        auto sold = [](const char* state, const QDate& day) {
            return QByteArray("{\"tes_vte\":\"") + state +
                   "\",\"num_dep\":\"001\",\"num_vte\":\"000123\",\"dat_vte\":\"" +
                   day.toString("dd/MM/yyyy").toLatin1() + "\",\"tri_vte\":\"" +
                   day.toString("yyyyMMdd").toLatin1() + "\",\"clt_vte\":\"000123\"}";
        };
        const QByteArray inStock = "{\"tes_vte\":\"N\",\"num_dep\":\"001\"}";
        // A fixed seed, so every run builds the same dossier.
        std::mt19937 random(11);
        std::uniform_int_distribution<int> anyArticle(0, articles - 1);
        // Entry days fall up to 1460 days after 1 January 2012, i.e. through 31 December 2015.
        std::uniform_int_distribution<int> anyDay(0, 4 * 365);
        const QDate start(2012, 1, 1);
        for (int i = 0; i < units; ++i) {
            const QByteArray imm = QByteArray::number(10000000 + i);
            const QByteArray ref = refOf(anyArticle(random));
            const QDate entered = start.addDays(anyDay(random));
            const QByteArray liv = entered.toString("yyyyMMdd").toLatin1();
            // The sale key falls 0 to 365 days after entry and is stored in tri_vte for every
            // unit, sold or not.
            const QByteArray vte =
                entered.addDays(anyDay(random) / 4).toString("yyyyMMdd").toLatin1();
            // Units with i % 3 == 0 are invoiced (O); of the rest, i % 7 == 0 is L and the others
            // are N. For example, i = 21 is O, i = 7 is L and i = 5 is N.
            const char* state = i % 3 == 0 ? "O" : i % 7 == 0 ? "L" : "N";
            sqlite3_bind_text(u, 1, imm.constData(), imm.size(), SQLITE_TRANSIENT);
            sqlite3_bind_text(u, 2, ref.constData(), ref.size(), SQLITE_TRANSIENT);
            sqlite3_bind_text(u, 3, state, 1, SQLITE_STATIC);
            sqlite3_bind_text(u, 4, liv.constData(), liv.size(), SQLITE_TRANSIENT);
            sqlite3_bind_text(u, 5, vte.constData(), vte.size(), SQLITE_TRANSIENT);
            check(sqlite3_step(u), h, "unit");
            sqlite3_reset(u);
            movement(imm, 1, "ENT", "strproduit", "{}", inStock, liv);
            const QDate saleDay = QDate::fromString(QString::fromLatin1(vte), "yyyyMMdd");
            // Invoiced units, and every fifth unit, get the invoice movement on the sale day.
            if (*state == 'O' || i % 5 == 0)
                movement(imm, 2, "FAC", "strfacl", inStock, sold("O", saleDay), vte);
            // A fifth unit not left invoiced is credited: it returns to N twenty days after the
            // sale, and the movement is written three days after that. So i = 5 gets three
            // movements, while i = 15 gets two because it stays O.
            if (*state != 'O' && i % 5 == 0) {
                const QDate back = saleDay.addDays(20);
                movement(imm, 3, "AVO", "strfacl", sold("O", saleDay), sold("N", back),
                         back.addDays(3).toString("yyyyMMdd").toLatin1());
            }
        }
        sqlite3_finalize(u);
        sqlite3_finalize(m);
        exec(h, "COMMIT");
        sqlite3_close(h);
        db::Database db = db::Database::open(data, "borvex.mdb");
        // Runs after the raw load, on the program's own connection.
        db::upgrade(db, data::mainTables());
    }
};

// The best of three rounds, in milliseconds: other work on the machine only ever adds time.
double bestOf3(const std::function<void()>& run) {
    double best = 0;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer t;
        t.start();
        run();
        const double ms = t.nsecsElapsed() / 1e6;
        // The first round sets best; later rounds can only lower it.
        best = round == 0 ? ms : std::min(best, ms);
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    const int articles = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int units = argc > 2 ? std::atoi(argv[2]) : 1000000;
    QElapsedTimer built;
    built.start();
    Dossier d(articles, units);
    std::printf("dossier of %d articles and %d units built in %.0f s\n", articles, units,
                built.elapsed() / 1000.0);

    // The same day twice: in the form the criteria take, and as the yyyyMMdd key the raw SQL
    // binds.
    const QString date = QStringLiteral("31/12/2013");
    const QByteArray key = "20131231";
    db::Database main = db::Database::open(d.data, "borvex.mdb");
    int oursCount = 0;
    qint64 oursRows = 0;
    double oursStock = 0;
    reports::ArticleInventoryCriteria criteria;
    criteria.Option4 = 0;
    criteria.Mskdat = date;
    // Each round builds the criteria, counts, selects and adds up art_stk; the figures kept for
    // the comparison are the last round's.
    const double ours = bestOf3([&] {
        const reports::ArticleInventory s = reports::buildArticleInventory(criteria);
        oursCount = reports::countArticles(main, s);
        const QVector<db::Record> rows = reports::selectArticles(main, s);
        oursRows = rows.size();
        oursStock = 0;
        for (const db::Record& r : rows) oursStock += r.number("art_stk");
    });

    // The same figures, straight through SQLite: the count, then every row read.
    sqlite3* h = nullptr;
    check(sqlite3_open((d.data + "borvex.mdb").toUtf8().constData(), &h), h, "open raw");
    // Joins stockAtDateSql's grouped stock per ref_art to the tracked articles. Column 3, s.n, is
    // the stock at the date that the raw total adds up.
    const QByteArray join = ("SELECT a.rowid, a.art_ref, a.art_li1, s.n, a.art_pam FROM "
                             "strarticle a JOIN (" +
                             reports::stockAtDateSql() +
                             ") s ON s.ref_art = a.art_ref WHERE art_aig = 'O' ORDER BY "
                             "a.art_ref, a.rowid")
                                .toUtf8();
    // The same join, wrapped in a count, gives the figure the grid's count gives.
    const QByteArray count = "SELECT COUNT(*) FROM (" + join + ")";
    {
        sqlite3_stmt* plan = nullptr;
        // Column 3 of an EXPLAIN QUERY PLAN row is the step's description.
        check(sqlite3_prepare_v2(h, "EXPLAIN QUERY PLAN " + join, -1, &plan, nullptr), h, "plan");
        while (sqlite3_step(plan) == SQLITE_ROW)
            std::printf("  plan: %s\n",
                        reinterpret_cast<const char*>(sqlite3_column_text(plan, 3)));
        sqlite3_finalize(plan);
    }
    // Every parameter of the count is the date key.
    auto bindDate = [&](sqlite3_stmt* st) {
        for (int i = 1; i <= sqlite3_bind_parameter_count(st); ++i)
            sqlite3_bind_text(st, i, key.constData(), key.size(), SQLITE_STATIC);
    };
    int rawCount = 0;
    qint64 rawRows = 0;
    double rawStock = 0;
    // Preparation happens inside each timed round, so its cost is counted every time.
    const double raw = bestOf3([&] {
        sqlite3_stmt* c = nullptr;
        check(sqlite3_prepare_v2(h, count.constData(), -1, &c, nullptr), h, "prepare count");
        bindDate(c);
        check(sqlite3_step(c), h, "count");
        rawCount = sqlite3_column_int(c, 0);
        sqlite3_finalize(c);
        sqlite3_stmt* s = nullptr;
        check(sqlite3_prepare_v2(h, join.constData(), -1, &s, nullptr), h, "prepare rows");
        bindDate(s);
        rawRows = 0;
        rawStock = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            ++rawRows;
            rawStock += sqlite3_column_double(s, 3);
        }
        sqlite3_finalize(s);
    });
    sqlite3_close(h);

    std::printf("stock at %s: %d articles, %lld read, %.0f units (raw: %d, %lld, %.0f)\n",
                date.toLatin1().constData(), oursCount, oursRows, oursStock, rawCount, rawRows,
                rawStock);
    std::printf("  ours %.0f ms, raw %.0f ms\n", ours, raw);
    std::printf("stock at date ours/raw: %.2f\n", ours / raw);
    // The exit status is 0 only when the article counts and the stock totals agree; the row counts
    // are printed but not compared.
    return oursCount == rawCount && oursStock == rawStock ? 0 : 1;
}
