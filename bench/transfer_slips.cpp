// Transfer slips among many units: a range of units moved and written as slip lines in one
// transaction, and the unit pickers of the slip window (first page and count of the units of a
// reference, of the source depot, and after a first immatriculation), with their query plans.
//
//   bench_transfer_slips [range] [units]      (defaults 300 and 1000000)

#include "sales/transfer_slips.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

#include "data/install.h"
#include "platform/db/database.h"
#include "platform/db/query_plan.h"
#include "platform/ui/query_model.h"
#include "sales/document_store.h"
#include "shell/document_window.h"

using namespace borvex;

namespace {

constexpr int kUnitsPerArticle = 1000;

// Unit 123456 becomes "11013456": 10 + 1, then 1 + 12 % 12, then 3456. Text order follows i while
// the first field stays at two digits, which the range's bounds rely on.
QString immatriculation(int i) {
    return QString::asprintf("%02d%02d%04d", 10 + i / 120000, 1 + (i / 10000) % 12, i % 10000);
}

// One article for each 1000 consecutive units. For example, unit 500000 gets "REF00500".
QString article(int i) {
    return QString::asprintf("REF%05d", i / kUnitsPerArticle);
}

// Returns the milliseconds since the last call and restarts, so consecutive calls time consecutive
// steps.
double ms(QElapsedTimer& t) {
    const double v = t.nsecsElapsed() / 1e6;
    t.restart();
    return v;
}

void picker(db::Database& db, const char* what, const shell::UnitFilter& filter) {
    const QStringList fields{"pro_ann", "imm_art", "ref_art", "fou_cde", "num_dep", "tes_vte",
                             "num_vte", "dat_vte", "dat_per", "lot_art", "pro_li1"};
    const shell::GridQuery q = shell::unitPickerQuery(filter, fields);
    QElapsedTimer t;
    t.start();
    // Building the model fetches its first page, so this step is timed apart from the total count.
    ui::QueryModel model(db.handle(), q.sql, q.params);
    const double page = ms(t);
    const int count = model.totalCount();
    const double counted = ms(t);
    std::printf("%-32s first page %d rows %.1f ms, count %d %.1f ms\n", what, model.rowCount(),
                page, count, counted);
    std::printf("  plan: %s\n",
                qPrintable(db::queryPlan(db, q.sql, q.params).replace('\n', " | ")));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int range = argc > 1 ? std::atoi(argv[1]) : 300;
    const int units = argc > 2 ? std::atoi(argv[2]) : 1000000;

    QTemporaryDir dir;
    data::InitOptions o;
    o.dataFolder = dir.path() + "/donnees/";
    o.workFolder = dir.path() + "/travail/";
    data::initDossier(o);
    sales::DocumentStore store(o.dataFolder + "vente.mdb", o.dataFolder + "borvex.mdb");
    db::Database& db = store.db();
    db.exec(
        "INSERT INTO strparam (cod_par, num_par, lib_par) VALUES ('D', '001', 'PRINCIPAL'), "
        "('D', '101', 'CLINIQUE')");
    db.exec(
        "INSERT INTO strclient (clt_cod, clt_nom, clt_dep) VALUES ('000001', 'CLINIQUE', "
        "'101')");
    QElapsedTimer t;
    t.start();
    {
        db::Transaction tx(db);
        db::Statement insert = db.prepareInsert(
            "strproduit", {"pro_ann", "imm_art", "ref_art", "tes_vte", "num_dep", "pro_li1",
                           "pro_typ", "lot_art", "num_ste", "dat_ste", "dat_per"});
        // Every tenth unit gets tes_vte "O" and every seventh goes to depot 101, and the lot
        // changes every 50 units.
        for (int i = 0; i < units; ++i)
            insert.exec({"20", immatriculation(i), article(i), i % 10 == 0 ? "O" : "N",
                         i % 7 == 0 ? "101" : "001", "Prothèse de hanche", "N",
                         "LOT" + QString::number(i / 50), "S1", "2024/01", "2029/01"});
        tx.commit();
    }
    std::printf("units                            %d (%.0f ms to load)\n", units, ms(t));

    sales::SlipHeader h;
    h.date = "15/03/2024";
    h.sourceDepot = "001";
    h.client = "000001";
    h.address = QStringList(5, QString());
    sales::fillSlipFromClient(h, *sales::slipClient(db, "000001"), true);
    const sales::DocumentKey key = sales::createSlip(store, h).key;

    // A range of `range` units of one article in depot 001 (its other units are elsewhere).
    const int firstOfRange = units / 2;
    const QString ref = article(firstOfRange);
    db.exec(
        "UPDATE strproduit SET num_dep = '001', tes_vte = 'N', ref_art = ? WHERE imm_art >= ? "
        "AND imm_art <= ?",
        {ref, immatriculation(firstOfRange), immatriculation(firstOfRange + range - 1)});
    sales::SlipLineEntry e;
    e.ref = ref;
    e.rangeFirst = immatriculation(firstOfRange);
    e.rangeLast = immatriculation(firstOfRange + range - 1);
    t.restart();
    const sales::SlipLinesWritten w = sales::writeSlipLines(store, key, e, {"KJ", ""});
    const double written = ms(t);
    std::printf(
        "range written, one transaction   %d lines (%03d to %03d%s) %.1f ms, %.3f ms a unit\n",
        w.written, w.first, w.last, w.full ? ", slip full" : "", written,
        w.written ? written / w.written : 0.0);

    shell::UnitFilter byRef;
    byRef.depots = {"001"};
    byRef.state = "N";
    // With a million units, this picks REF00333, the units 333000 to 333999, filtered to depot 001
    // and state N.
    byRef.ref = article(units / 3);
    byRef.order = shell::UnitFilter::Order::Immatriculation;
    picker(db, "units of a reference", byRef);
    shell::UnitFilter byDepot;
    byDepot.depots = {"001"};
    byDepot.state = "N";
    picker(db, "units of the source depot", byDepot);
    shell::UnitFilter after = byRef;
    // Starts the listing after the immatriculation of unit units / 3 + 10, inside the same
    // reference's units.
    after.after = immatriculation(units / 3 + 10);
    picker(db, "units after a first one", after);
    // The exit status is 0 only when the slip lines were written without failure.
    return w.ok() ? 0 : 1;
}
