// Stock entry through the code the window calls (validation, numbering inside the write
// transaction over borvex.mdb and the attached archive, one unit row and one conformity row per
// unit, the article update) against raw prepared SQLite writing the same rows in the same run.
// Prints the milliseconds, the ratio and the query plans of the numbering, the unit searches and
// the recount.
//
//   bench_stock_entry [preloaded units]      (default 200000)

#include "stock/stock_entry.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

#include "data/install.h"
#include "platform/db/database.h"
#include "platform/db/prefix_match.h"
#include "platform/db/query_plan.h"
#include "platform/text/dates.h"
#include "stock/immat_numbering.h"
#include "stock/stock_recount.h"
#include "stock/unit_record.h"

using namespace borvex;

namespace {

// Treats OK, DONE and ROW as success. Any other code prints SQLite's message for `what` and ends
// the process with status 1.
void check(int rc, sqlite3* h, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(h));
        std::exit(1);
    }
}

// A fresh dossier in a temporary folder, removed along with the object. main makes one per side,
// so both sides start on the same tables.
struct Dossier {
    QTemporaryDir dir;
    QString data;
    explicit Dossier(int preloaded) {
        data = dir.path() + "/donnees/";
        data::InitOptions o;
        o.dataFolder = data;
        o.workFolder = dir.path() + "/travail/";
        data::initDossier(o);
        db::Database db = db::Database::open(data, "borvex.mdb");
        // Adds the depot 001, supplier 000017 and article PROTH-F rows that the entry refers to.
        // The article starts with a stock of 10.
        db.exec("INSERT INTO strparam (cod_par, num_par, lib_par) VALUES ('D', '001', 'DEPOT')");
        db.exec("INSERT INTO strfournis (fou_cod, fou_nom) VALUES ('000017', 'IMPLANTS SA')");
        db.exec(
            "INSERT INTO strarticle (art_ref, art_li1, art_typ, art_aig, art_ste, art_gpie, "
            "art_pv1, art_tar, art_stk, art_pam, art_rfou) VALUES ('PROTH-F', 'PROTHESE "
            "HANCHE', 'F', 'O', 'O', 'O', 900, 'H', 10, 15, 'RF-100')");
        // Units of earlier months and other articles, so that the look-ups work on a real table.
        db::Transaction tx(db);
        // For up to 240000 units the preloaded keys begin with 10 or 11, so none falls under the
        // "2405" prefix the numbering searches. The first entry therefore starts the month's
        // numbering.
        db::Statement ins = db.prepare(
            "INSERT INTO strproduit (pro_ann, imm_art, ref_art, tes_vte, fou_imm, pro_pac) "
            "VALUES ('20', ?, ?, ?, ?, 10)");
        // The last four digits are 1 + i % 9999, from 0001 to 9999. References run from REF00000
        // to REF00699, and every unit with i % 3 == 0 gets 'O' in tes_vte.
        for (int i = 0; i < preloaded; ++i)
            ins.exec({QString::asprintf("%02d%02d%04d", 10 + i / 120000, 1 + (i / 10000) % 12,
                                        1 + i % 9999),
                      QStringLiteral("REF%1").arg(i % 700, 5, 10, QChar('0')), i % 3 ? "N" : "O",
                      QString::asprintf("%08d", i)});
        tx.commit();
    }
};

// Fills the entry form the way the window would, starting from a cleared entry. The article must
// exist, because the load result is dereferenced.
stock::EntryInput entry(db::Database& db, int quantity) {
    stock::EntryInput in = stock::clearedEntry();
    in.article = *stock::loadEntryArticle(db, "PROTH-F", "KA");
    in.Txtdepstk = "001";
    // The quantity is passed as text, like a typed field.
    in.Txtnumpro = QString::number(quantity);
    in.Txtnlivstk = "BL77";
    in.Mskdlivstk = "10/05/2024";
    in.Mskdlvstk = "09/05/2024";
    in.txtncdestk = "C12";
    in.Mskdcdestk = "02/05/2024";
    in.Txtfoustk = "000017";
    in.Txtpacstk = "20,00";
    in.Txtinocerstk = "CM1";
    in.Txtpeecerstk = "CM2";
    in.txtnofartstk = "OF9";
    in.txtregartstk = "REG";
    in.txtpieartstk = "0";
    in.txtfabconstk = "O";
    in.Txtnumstestk = "ST1";
    in.txtdstestk = "05/2024";
    in.txtdperstk = "04/2029";
    return in;
}

// The input is built before the timer starts, so only the createUnits calls are timed. A failed
// entry ends the process with status 2.
qint64 ours(Dossier& d, int entries, int quantity) {
    db::Database db = db::Database::open(d.data, "borvex.mdb");
    stock::EntryContext ctx;
    ctx.rep_don = d.data;
    ctx.cod_inst = "KA";
    ctx.mon_soc = "EUR";
    ctx.archiveFolder = d.data;
    ctx.Mskdatjour = "15/06/2024";
    ctx.jour_tri = "20240615";
    const stock::EntryInput in = entry(db, quantity);
    QElapsedTimer t;
    t.start();
    for (int e = 0; e < entries; ++e)
        if (!stock::createUnits(db, in, ctx).ok()) std::exit(2);
    return t.nsecsElapsed();
}

// The same rows written with SQLite's own calls: the month's highest number in both files, the
// units, their conformity rows and the article, in one IMMEDIATE transaction per entry.
qint64 raw(Dossier& d, int entries, int quantity) {
    // A 10-second busy timeout and the DELETE journal mode are set before timing starts.
    sqlite3* h = nullptr;
    check(sqlite3_open((d.data + "borvex.mdb").toUtf8().constData(), &h), h, "open");
    sqlite3_busy_timeout(h, 10000);
    check(sqlite3_exec(h, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr), h, "journal");
    // The column names come from newUnitColumns, so the insert lists the same columns as the
    // module does. `fixed` below must hold one value per column, in the same order, because
    // binding walks fixed.size() columns.
    QStringList quoted, marks;
    for (const QString& n : stock::newUnitColumns())
        quoted << db::Database::quoted(n), marks << "?";
    const QByteArray unitSql = QStringLiteral("INSERT INTO strproduit (%1) VALUES (%2)")
                                   .arg(quoted.join(','), marks.join(','))
                                   .toUtf8();
    const char* confSql =
        "INSERT INTO strconform (conf_imm, conf_ann, conf_li1, conf_typ, conf_cau, conf_lca, "
        "conf_date, conf_dat, conf_lib) VALUES (?, '20', 'PROTHESE HANCHE', 'O', '', '', "
        "'15/06/2024', '20240615', 'Conforme')";
    // The month's highest key is the first row of a descending range scan over keys from "2405" up
    // to, but not including, "2406". %s is replaced by main or arch.
    const char* maxSql =
        "SELECT imm_art FROM %s.strproduit WHERE imm_art >= '2405' AND imm_art < '2406' "
        "ORDER BY imm_art DESC LIMIT 1";
    // Attaching the archive is part of each timed entry. It is detached after the commit, so the
    // next entry can attach it again under the same name.
    const QByteArray attach = ("ATTACH DATABASE '" + d.data + "historic.mdb' AS arch").toUtf8();
    // Fixed values of every unit, in column order; the immatriculation and piece vary.
    const QVariantList fixed{QVariant(), "PROTH-F",
                             "C12",      "02/05/2024",
                             "20240502", "000017",
                             "BL77",     "10/05/2024",
                             "20240510", "09/05/2024",
                             "20240509", "F",
                             "CM1",      "CM2",
                             "REG",      QVariant(),
                             "",         "OF9",
                             "O",        "",
                             "ST1",      "2024/05",
                             "2029/04",  "001",
                             "",         "",
                             "",         "N",
                             "",         "",
                             "",         20.0,
                             900.0,      "PROTHESE HANCHE",
                             "",         "",
                             "",         "H",
                             "",         "",
                             "",         "",
                             "",         "20",
                             "EUR",      "20240615",
                             "",         QVariant(),
                             QVariant(), QVariant()};
    // Holds the UTF-8 bytes of each fixed value for the whole run, because with SQLITE_STATIC
    // SQLite uses the buffers without copying them.
    QVector<QByteArray> utf8;
    for (const QVariant& v : fixed) utf8 << v.toString().toUtf8();

    QElapsedTimer t;
    t.start();
    for (int e = 0; e < entries; ++e) {
        check(sqlite3_exec(h, attach.constData(), nullptr, nullptr, nullptr), h, "attach");
        check(sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), h, "begin");
        // Reads the highest key in both the main file and the archive, so the numbers continue
        // after whichever is higher.
        qint64 highest = 0;
        for (const char* schema : {"main", "arch"}) {
            sqlite3_stmt* m = nullptr;
            const QByteArray sql = QByteArray(maxSql).replace("%s", schema);
            check(sqlite3_prepare_v2(h, sql.constData(), -1, &m, nullptr), h, "max");
            if (sqlite3_step(m) == SQLITE_ROW)
                highest = qMax(highest,
                               QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(m, 0)))
                                   .toLongLong());
            sqlite3_finalize(m);
        }
        // With no key yet the numbering starts at 24050001; otherwise it continues from the
        // highest key. A second entry of 999 units therefore starts at 24051000.
        const qint64 first = highest > 0 ? highest + 1 : 24050001;
        sqlite3_stmt* u = nullptr;
        sqlite3_stmt* c = nullptr;
        check(sqlite3_prepare_v2(h, unitSql.constData(), -1, &u, nullptr), h, "prepare unit");
        check(sqlite3_prepare_v2(h, confSql, -1, &c, nullptr), h, "prepare conf");
        for (int i = 0; i < quantity; ++i) {
            // Pads the key with zeros to eight characters, the width of the imm_art keys.
            const QByteArray imm = QByteArray::number(first + i).rightJustified(8, '0');
            // Column 0 takes the key and column 15 takes the loop index. Every other column binds
            // null, a double or text according to the QVariant's type.
            for (int col = 0; col < fixed.size(); ++col) {
                const QVariant& v = fixed[col];
                if (col == 0)
                    sqlite3_bind_text(u, 1, imm.constData(), imm.size(), SQLITE_STATIC);
                else if (col == 15)
                    sqlite3_bind_double(u, col + 1, i);
                else if (v.isNull())
                    sqlite3_bind_null(u, col + 1);
                else if (v.typeId() == QMetaType::Double)
                    sqlite3_bind_double(u, col + 1, v.toDouble());
                else
                    sqlite3_bind_text(u, col + 1, utf8[col].constData(), utf8[col].size(),
                                      SQLITE_STATIC);
            }
            // Each statement is reset after its step so it can run again for the next unit. Every
            // parameter is bound again each time.
            check(sqlite3_step(u), h, "unit");
            sqlite3_reset(u);
            sqlite3_bind_text(c, 1, imm.constData(), imm.size(), SQLITE_STATIC);
            check(sqlite3_step(c), h, "conf");
            sqlite3_reset(c);
        }
        sqlite3_finalize(u);
        sqlite3_finalize(c);
        // The article update uses fixed values and adds 999 to the stock, the quantity main
        // passes.
        check(sqlite3_exec(h,
                           "UPDATE strarticle SET art_stk = art_stk + 999, art_dpa = 20, "
                           "art_pam = 16 WHERE art_ref = 'PROTH-F'",
                           nullptr, nullptr, nullptr),
              h, "article");
        check(sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr), h, "commit");
        // Detaching lets the next entry attach under the name arch without hitting an existing
        // schema.
        check(sqlite3_exec(h, "DETACH DATABASE arch", nullptr, nullptr, nullptr), h, "detach");
    }
    const qint64 ns = t.nsecsElapsed();
    sqlite3_close(h);
    return ns;
}

// Prints the plan indented under its label, one line per plan line.
void plan(db::Database& db, const char* what, const QString& sql, const QVariantList& params) {
    std::printf("  plan of %s:\n    %s\n", what,
                qPrintable(db::queryPlan(db, sql, params).replace("\n", "\n    ")));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int preloaded = argc > 1 ? QString(argv[1]).toInt() : 200000;
    // Fixes the code's notion of today to 15/06/2024, the day the context and the raw rows use.
    text::ScopedToday today(QDate(2024, 6, 15));
    struct Run {
        const char* name;
        int entries;
    } runs[] = {{"one entry of 999 units", 1}, {"five entries of 999 units", 5}};
    for (const Run& r : runs) {
        // Two dossiers are built the same way, one per side, so neither side writes into units the
        // other added.
        Dossier a(preloaded), b(preloaded);
        const qint64 o = ours(a, r.entries, 999);
        const qint64 w = raw(b, r.entries, 999);
        std::printf("%s (%d units already in the table): ours %.1f ms, raw %.1f ms\n", r.name,
                    preloaded, o / 1e6, w / 1e6);
        std::printf("stock entry ours/raw time: %.2f\n", double(o) / double(w));
    }

    // A third fresh dossier, holding only the preloaded units, is used for the plans and the
    // recount.
    Dossier d(preloaded);
    db::Database db = db::Database::open(d.data, "borvex.mdb");
    std::printf("query plans:\n");
    // The parameters come from beginsWithBounds("2405"), the same month prefix the raw side scans.
    plan(db, "the month's highest number", stock::highestNumberSql(), db::beginsWithBounds("2405"));
    plan(db, "a unit at or after an immatriculation",
         "SELECT pro_ann, imm_art FROM strproduit WHERE pro_ann = ? AND imm_art >= ? "
         "ORDER BY pro_ann, imm_art LIMIT 1",
         {"20", "24050001"});
    plan(db, "units of a supplier serial", stock::unitsOfSupplierSerial("00000123").sql,
         {"00000123"});
    plan(db, "units with a supplier serial", stock::unitsWithSupplierSerial().sql, {});
    plan(db, "units of a reference", stock::unitsOfReference("REF00001").sql, {"REF00001"});
    plan(db, "the recount's grouped count", stock::groupedCountSql(), {});
    QElapsedTimer t;
    t.start();
    // The recount is timed on its own, and the line prints how many tracked articles it found.
    const stock::RecountResult r = stock::recountTrackedStock(db);
    std::printf("recount: %d tracked articles in %.1f ms\n", r.articles, t.nsecsElapsed() / 1e6);
    return 0;
}
