// Delivery-note exchange through the code the windows call (a 998-unit note exported to the work
// table, then integrated: numbering inside the write transaction, one unit, one movement and one
// article update per row) against raw prepared SQLite doing the same reads and writes in the
// same run. The articles are looked up by their supplier reference (art_rfou).
//
//   bench_exchange [articles] [units]      (default 100000 1000000)

#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

#include "data/install.h"
#include "exchange/integration.h"
#include "exchange/note_export.h"
#include "platform/db/database.h"
#include "platform/db/query_plan.h"

using namespace borvex;

namespace {

constexpr int kUnits = 998;

void check(int rc, sqlite3* h, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(h));
        std::exit(1);
    }
}

struct Dossier {
    QTemporaryDir dir;
    QString data, work;
    Dossier(int articles, int units) {
        data = dir.path() + "/donnees/";
        work = dir.path() + "/travail/";
        data::InitOptions o;
        o.dataFolder = data;
        o.workFolder = work;
        data::initDossier(o);
        db::Database db = db::Database::open(data, "borvex.mdb");
        db.exec("INSERT INTO strfournis (fou_cod, fou_nom) VALUES ('000017', 'IMPLANTS SA')");
        db::Transaction tx(db);
        db::Statement art = db.prepare(
            "INSERT INTO strarticle (art_ref, art_rfou, art_li1, art_typ, art_tar, art_pv1, "
            "art_stk, art_pam) VALUES (?, ?, 'ARTICLE', 'N', 'H', 100, 4, 10)");
        for (int i = 0; i < articles; ++i)
            art.exec({QString::asprintf("A%07d", i), QString::asprintf("RF%07d", i)});
        db::Statement unit = db.prepare(
            "INSERT INTO strproduit (pro_ann, imm_art, ref_art, tes_vte, fou_imm, pro_pac) "
            "VALUES ('20', ?, ?, 'L', '', 10)");
        for (int i = 0; i < units; ++i)
            unit.exec({QString::asprintf("%02d%02d%04d", 10 + i / 120000, 1 + (i / 10000) % 12,
                                         1 + i % 9999),
                       QString::asprintf("RF%07d", (i * 7) % articles)});
        tx.commit();
        // The note: its units are the first ones of 1001.
        db::Database sales = db::Database::open(data, "vente.mdb");
        db::Transaction stx(sales);
        sales.exec(
            "INSERT INTO strlive (fac_aa, fac_no, fac_lg, fac_mon) "
            "VALUES ('2024', '001234', 'ENT', 'EUR')");
        db::Statement line = sales.prepare(
            "INSERT INTO strlivl (fac_aa, fac_no, fac_lg, fac_imm, fac_ht) "
            "VALUES ('2024', '001234', ?, ?, 13)");
        for (int i = 0; i < kUnits; ++i)
            line.exec({QString::asprintf("%03d", i + 1), QString::asprintf("1001%04d", i + 1)});
        stx.commit();
    }
};

qint64 ours(Dossier& d, int round) {
    db::Database sales = db::Database::open(d.data, "vente.mdb");
    db::Database main = db::Database::open(d.data, "borvex.mdb");
    db::Database work = db::Database::open(d.work, "tripro.mdb");
    QElapsedTimer t;
    t.start();
    exchange::clearExchangeTable(work);
    if (exchange::takeDeliveryNote(sales, main, work, "001234", "KA").rows != kUnits) std::exit(2);
    const QVector<db::Record> rows = work.select("SELECT * FROM tripro ORDER BY rowid");
    const exchange::IntegrationHeader h{
        "001234", QString::asprintf("10/%02d/2024", round), "01/01/2024", "", "__/__/____", "17"};
    const auto r = exchange::integrateUnits(main, rows, h, {d.data, "KA", "", d.data});
    if (!r.ok() || r.created.size() != kUnits) std::exit(3);
    return t.nsecsElapsed();
}

QByteArray text(sqlite3_stmt* s, int col) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
    return p ? QByteArray(p) : QByteArray();
}

// The same work with SQLite's own calls: the note's lines and units copied to tripro, then the
// month's highest number, and per row the article, the unit, its movement and the article update.
qint64 raw(Dossier& d, int round) {
    sqlite3* h = nullptr;
    check(sqlite3_open((d.data + "borvex.mdb").toUtf8().constData(), &h), h, "open");
    sqlite3_busy_timeout(h, 10000);
    const QByteArray attach = ("ATTACH DATABASE '" + d.data + "vente.mdb' AS v; ATTACH DATABASE '" +
                               d.work + "tripro.mdb' AS w")
                                  .toUtf8();
    check(sqlite3_exec(h, attach.constData(), nullptr, nullptr, nullptr), h, "attach");
    QElapsedTimer t;
    t.start();
    check(sqlite3_exec(h, "BEGIN IMMEDIATE; DELETE FROM w.tripro", nullptr, nullptr, nullptr), h,
          "clear");
    sqlite3_stmt *lines, *unit, *put;
    sqlite3_prepare_v2(h,
                       "SELECT fac_imm, fac_ht FROM v.strlivl WHERE fac_no = '001234' "
                       "AND fac_lg <> '000' ORDER BY fac_no, fac_lg",
                       -1, &lines, nullptr);
    sqlite3_prepare_v2(h,
                       "SELECT imm_art, ref_art, pro_ann, fou_imm FROM strproduit "
                       "WHERE imm_art = ? LIMIT 1",
                       -1, &unit, nullptr);
    sqlite3_prepare_v2(h,
                       "INSERT INTO w.tripro (imm_art, ref_art, pro_ann, fou_imm, pro_pac, "
                       "pro_vte, pro_mon) VALUES (?, ?, ?, ?, 0, ?, 'EUR')",
                       -1, &put, nullptr);
    while (sqlite3_step(lines) == SQLITE_ROW) {
        const QByteArray imm = text(lines, 0);
        sqlite3_bind_text(unit, 1, imm.constData(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(unit) == SQLITE_ROW) {
            for (int c = 0; c < 4; ++c)
                sqlite3_bind_text(put, c + 1, text(unit, c).constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(put, 5, sqlite3_column_double(lines, 1));
            check(sqlite3_step(put), h, "tripro");
            sqlite3_reset(put);
        }
        sqlite3_reset(unit);
    }
    check(sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr), h, "commit");
    for (auto* s : {lines, unit, put}) sqlite3_finalize(s);

    check(sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), h, "begin");
    const QByteArray prefix = QByteArray::number(2400 + round);
    sqlite3_stmt *highest, *rows, *article, *insert, *move, *update;
    sqlite3_prepare_v2(h,
                       "SELECT imm_art FROM strproduit WHERE imm_art >= ? AND imm_art < ? "
                       "ORDER BY imm_art DESC LIMIT 1",
                       -1, &highest, nullptr);
    sqlite3_bind_text(highest, 1, prefix.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(highest, 2, QByteArray::number(prefix.toInt() + 1).constData(), -1,
                      SQLITE_TRANSIENT);
    qint64 next = prefix.toLongLong() * 10000 + 1;
    if (sqlite3_step(highest) == SQLITE_ROW) next = text(highest, 0).toLongLong() + 1;
    sqlite3_prepare_v2(h, "SELECT ref_art, pro_vte, imm_art FROM w.tripro ORDER BY rowid", -1,
                       &rows, nullptr);
    sqlite3_prepare_v2(h,
                       "SELECT rowid, art_ref, art_stk, art_pam FROM strarticle "
                       "WHERE art_rfou = ? LIMIT 1",
                       -1, &article, nullptr);
    sqlite3_prepare_v2(h,
                       "INSERT INTO strproduit (imm_art, ref_art, pro_ann, pro_pac, fou_imm, "
                       "num_dep, tes_vte, num_liv) VALUES (?, ?, '20', ?, ?, '001', 'N', "
                       "'001234')",
                       -1, &insert, nullptr);
    sqlite3_prepare_v2(h,
                       "INSERT INTO strmouvement (pro_ann, imm_art, mvt_seq, mvt_typ, "
                       "mvt_tab, mvt_aa, mvt_no, mvt_lg, mvt_avant, mvt_apres) VALUES "
                       "('20', ?, 1, 'ENT', 'strproduit', '2024', '001234', '', '', "
                       "'{\"num_dep\":\"001\",\"tes_vte\":\"N\"}')",
                       -1, &move, nullptr);
    sqlite3_prepare_v2(h,
                       "UPDATE strarticle SET art_stk = ?, art_dpa = ?, art_pam = ? "
                       "WHERE rowid = ?",
                       -1, &update, nullptr);
    for (; sqlite3_step(rows) == SQLITE_ROW; ++next) {
        const QByteArray key = text(rows, 0);
        const double price = sqlite3_column_double(rows, 1);
        sqlite3_bind_text(article, 1, key.constData(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(article) == SQLITE_ROW) {
            const QByteArray imm = QByteArray::number(next).rightJustified(8, '0');
            sqlite3_bind_text(insert, 1, imm.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, text(article, 1).constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(insert, 3, price);
            sqlite3_bind_text(insert, 4, text(rows, 2).constData(), -1, SQLITE_TRANSIENT);
            check(sqlite3_step(insert), h, "unit");
            sqlite3_reset(insert);
            sqlite3_bind_text(move, 1, imm.constData(), -1, SQLITE_TRANSIENT);
            check(sqlite3_step(move), h, "move");
            sqlite3_reset(move);
            const double n = sqlite3_column_double(article, 2) + 1;
            const double m = ((n - 1) * sqlite3_column_double(article, 3) + price) / n;
            sqlite3_bind_double(update, 1, n);
            sqlite3_bind_double(update, 2, price);
            sqlite3_bind_double(update, 3, m);
            sqlite3_bind_int64(update, 4, sqlite3_column_int64(article, 0));
            check(sqlite3_step(update), h, "article");
            sqlite3_reset(update);
        }
        sqlite3_reset(article);
    }
    check(sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr), h, "commit");
    const qint64 ns = t.nsecsElapsed();
    for (auto* s : {highest, rows, article, insert, move, update}) sqlite3_finalize(s);
    sqlite3_close(h);
    return ns;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int articles = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int units = argc > 2 ? std::atoi(argv[2]) : 1000000;
    Dossier d(articles, units);
    {
        db::Database main = db::Database::open(d.data, "borvex.mdb");
        std::printf(
            "article look-up plan: %s\n",
            qPrintable(db::queryPlan(main, "SELECT rowid FROM strarticle WHERE art_rfou = ?",
                                     {QString("RF0000001")})));
    }
    qint64 o = 0, r = 0;
    for (int round = 1; round <= 3; ++round) {  // months 01 to 03 for ours, 04 to 06 raw
        o += ours(d, round);
        r += raw(d, round + 3);
    }
    std::printf("exchange ours: %.1f ms, raw: %.1f ms (%d units x 3)\n", o / 1e6, r / 1e6, kUnits);
    std::printf("exchange ours/raw: %.2f\n", double(o) / double(r));
    return 0;
}
