// Tracked-unit lines of a sales document: a range of units checked again, moved, written as lines
// and taken out of the article stock, all in one transaction, among many other units and lines.
// Prints the time of the range write and of the range query.
//
//   bench_sales_tracked_lines [units] [other units]      (defaults 300 and 200000)

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

#include "data/install.h"
#include "platform/db/database.h"
#include "sales/document_store.h"
#include "sales/document_writer.h"
#include "sales/tracked_lines.h"

using namespace borvex;

namespace {

QString immatriculation(int i) {
    // Builds an eight-character key from three zero-padded fields of i, so the keys sort as
    // strings in the same order as i and stay distinct; i = 0 gives "10010000" and i = 200299
    // gives "11090299" (10 + 1, then 1 + 20 % 12, then 299).
    return QString::asprintf("%02d%02d%04d", 10 + i / 120000, 1 + (i / 10000) % 12, i % 10000);
}

// `count` units of article `ref` from immatriculation number `from`, in depot 001.
void addUnits(db::Database& db, int from, int count, const QString& ref) {
    // All rows go in under one transaction that is committed once after the loop, so the fill does
    // not pay for one commit per unit.
    db::Transaction tx(db);
    db::Statement insert = db.prepareInsert(
        "strproduit", {"pro_ann", "imm_art", "ref_art", "tes_vte", "num_dep", "pro_li1", "pro_typ",
                       "lot_art", "num_ste", "dat_ste", "dat_per", "fou_imm", "fou_ref"});
    for (int i = from; i < from + count; ++i)
        insert.exec({"20", immatriculation(i), ref, "N", "001", "Prothèse de hanche", "N",
                     "LOT" + QString::number(i), "S1", "2024/01", "2029/01",
                     "F" + QString::number(i), "REF-F"});
    tx.commit();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int units = argc > 1 ? std::atoi(argv[1]) : 300;
    const int others = argc > 2 ? std::atoi(argv[2]) : 200000;

    QTemporaryDir dir;
    data::InitOptions o;
    o.dataFolder = dir.path() + "/donnees/";
    o.workFolder = dir.path() + "/travail/";
    data::initDossier(o);
    sales::DocumentStore store(o.dataFolder + "vente.mdb", o.dataFolder + "borvex.mdb");
    db::Database& db = store.db();
    // Seeds what the document and pricing read: the currency, tax code '1', the client with its
    // depot '101', and two articles. PROTH's art_stk is bound to `units`, so the stock printed at
    // the end can be set against the lines written.
    db.exec("INSERT INTO strmonnaie (mon_cle, mon_euro) VALUES ('EUR', 1)");
    db.exec("INSERT INTO strparfac (par1_cde, par1_tx) VALUES ('1', 5.5)");
    db.exec(
        "INSERT INTO strclient (clt_cod, clt_nom, clt_exp, clt_dep) VALUES "
        "('000001', 'CLINIQUE', 'N', '101')");
    db.exec(
        "INSERT INTO strarticle (art_ref, art_li1, art_tva, art_tar, art_pv1, art_aig, "
        "art_stk, art_lpp) VALUES ('AUTRE', 'Autre', '1', 'H', 50, 'O', 0, '1111111'), "
        "('PROTH', 'Prothèse', '1', 'H', 1000, 'O', ?, '2222222')",
        {units});
    // AUTRE takes keys 0 to others - 1 and PROTH the next `units` keys, so the PROTH units form
    // one contiguous key range after all the others.
    addUnits(db, 0, others, "AUTRE");
    addUnits(db, others, units, "PROTH");
    // Other documents' lines, so the line table is not empty.
    {
        db::Transaction tx(db);
        db::Statement line =
            db.prepareInsert("strfacl", {"fac_aa", "fac_no", "fac_lg", "fac_imm", "fac_ref"});
        for (int i = 0; i < others; ++i)
            line.exec({"2023", QString::asprintf("%06d", 1 + i / 300),
                       QString::asprintf("%03d", 1 + i % 300), immatriculation(i), "AUTRE"});
        tx.commit();
    }

    sales::HeaderValues h;
    sales::fillFromClient(h, *sales::findClient(db, "000001"));
    h.date = "15/03/2024";
    h.currency = "EUR";
    // The invoice is created before the timer starts, and only its key is kept for the write
    // below.
    const sales::DocumentKey key = sales::createDocument(store, sales::DocKind::Invoice, h).key;

    sales::TrackedLines lines;
    // The article is priced for the client on the document's date, 15/03/2024. The result is
    // dereferenced, so a price must be found.
    lines.price = *sales::priceArticle(db, "PROTH", {"000001", "", "N", "20240315"});
    lines.depots = sales::allowedDepots(sales::DocKind::Invoice, "N", "101", "");
    lines.range = true;

    QElapsedTimer timer;
    timer.start();
    // Queries from the first PROTH key to the last, filtered by article, depots and client. With
    // the defaults this runs from immatriculation(200000) to immatriculation(200299).
    const QVector<sales::UnitKey> range =
        sales::rangeUnits(db, sales::DocKind::Invoice, immatriculation(others),
                          immatriculation(others + units - 1), "PROTH", lines.depots, "000001");
    const double queryMs = timer.nsecsElapsed() / 1e6;
    timer.restart();
    // Timed apart from the query, because restart() set the timer back to zero.
    const sales::TrackedWritten w =
        sales::writeTrackedLines(store, sales::DocKind::Invoice, key, range, lines);
    const double writeMs = timer.nsecsElapsed() / 1e6;

    std::printf("units in the range        %d (of %d units, %d other lines)\n",
                static_cast<int>(range.size()), others + units, others);
    std::printf("range query               %.1f ms\n", queryMs);
    std::printf("lines written             %d (lines %03d to %03d%s)\n", w.written, w.first, w.last,
                w.full ? ", document full" : "");
    // The per-unit figure falls back to 0 when nothing was written, so there is no division by
    // zero.
    std::printf("one transaction           %.1f ms (%.3f ms per unit)\n", writeMs,
                w.written ? writeMs / w.written : 0.0);
    std::printf("article stock left        %g\n",
                db.scalar("SELECT art_stk FROM strarticle WHERE art_ref = 'PROTH'").toDouble());
    // The exit status follows the write result and is 1 when the write did not succeed.
    return w.ok() ? 0 : 1;
}
