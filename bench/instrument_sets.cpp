// Instrument sets among many units: the unit picker of an assembly (the units of one article in
// stock at the main depot, oldest expiry first) with its query plan, a set of 332 units assembled
// pick by pick, and its deposit at a client (slip, set rows, units and article stocks in one
// transaction over vente.mdb, borvex.mdb and ancillaire.mdb).
//
//   bench_instrument_sets [units]      (default 1000000)

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

#include "data/install.h"
#include "platform/db/database.h"
#include "platform/db/query_plan.h"
#include "platform/ui/query_model.h"
#include "sales/instrument_sets.h"
#include "sales/set_stock.h"

using namespace borvex;

namespace {

// Each article gets 1000 consecutive units, so the article of unit i depends only on i / 1000.
constexpr int kUnitsPerArticle = 1000;
// The set size is the most units a deposit slip allows, so the deposit below fills one slip to its
// limit.
constexpr int kSetUnits = sales::kMostUnitsOnDepositSlip;

// For example, i = 130000 gives 11, then 02, then 0000, i.e. 11020000.
QString immatriculation(int i) {
    return QString::asprintf("%02d%02d%04d", 10 + i / 120000, 1 + (i / 10000) % 12, i % 10000);
}

// For example, i = 333333 gives REF00333.
QString article(int i) {
    return QString::asprintf("REF%05d", i / kUnitsPerArticle);
}

// Returns the milliseconds since the last start or restart and restarts the timer, so consecutive
// calls time consecutive steps.
double ms(QElapsedTimer& t) {
    const double v = t.nsecsElapsed() / 1e6;
    t.restart();
    return v;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int units = argc > 1 ? std::atoi(argv[1]) : 1000000;

    QTemporaryDir dir;
    data::InitOptions o;
    o.dataFolder = dir.path() + "/donnees/";
    o.workFolder = dir.path() + "/travail/";
    data::initDossier(o);
    sales::SetFiles files(o.dataFolder);
    db::Database& db = files.db();
    // The courier COU and client 000001 are the ones the deposit below names.
    db.exec("INSERT INTO strparam (cod_par, num_par, lib_par) VALUES ('E', 'COU', 'COURSIER')");
    db.exec("INSERT INTO strclient (clt_cod, clt_nom, clt_dep) VALUES ('000001', 'CLINIQUE', "
            "'101')");
    QElapsedTimer t;
    t.start();
    {
        db::Transaction tx(db);
        // Every tenth unit has tes_vte O and every seventh sits at depot 101, the rest at 001.
        // Expiry years run from 2025 to 2034 and months from 1 to 12, so the picker's oldest-first
        // order has real sorting to do.
        db::Statement insert = db.prepareInsert(
            "strproduit", {"pro_ann", "imm_art", "ref_art", "tes_vte", "num_dep", "pro_li1",
                           "pro_typ", "lot_art", "num_ste", "dat_ste", "dat_per"});
        for (int i = 0; i < units; ++i)
            insert.exec({"20", immatriculation(i), article(i), i % 10 == 0 ? "O" : "N",
                         i % 7 == 0 ? "101" : "001", "Ecarteur", "N",
                         "LOT" + QString::number(i / 50), "S1", "2024/01",
                         QString::asprintf("20%02d/%02d", 25 + i % 10, 1 + i % 12)});
        db::Statement articles =
            db.prepareInsert("strarticle", {"art_ref", "art_li1", "art_aig", "art_stk"});
        // a runs to units / 1000 inclusive, one article more than the units fill.
        for (int a = 0; a <= units / kUnitsPerArticle; ++a)
            articles.exec({QString::asprintf("REF%05d", a), "Ecarteur", "O", kUnitsPerArticle});
        // The set article is not tracked (art_aig N), starts with no stock and is marked with
        // art_anc X.
        articles.exec({"SET332", "BOITE DE 332 INSTRUMENTS", "N", 0});
        db.exec("UPDATE strarticle SET art_anc = 'X' WHERE art_ref = 'SET332'");
        tx.commit();
    }
    std::printf("units                            %d (%.0f ms to load)\n", units, ms(t));

    // The picker of one article, as the assembly opens it.
    const QString ref = article(units / 3);
    const shell::GridQuery q = sales::unitsToPickQuery(ref);
    t.restart();
    // Building the model fetches the first page; the total count is requested and timed
    // separately.
    ui::QueryModel model(db.handle(), q.sql, q.params);
    const double page = ms(t);
    const int count = model.totalCount();
    const double counted = ms(t);
    std::printf("picker of one article            first page %d rows %.1f ms, count %d %.1f ms\n",
                model.rowCount(), page, count, counted);
    std::printf("  plan: %s\n", qPrintable(db::queryPlan(db, q.sql, q.params).replace('\n', " | ")));
    t.restart();
    const bool any = sales::unitsToPick(db, ref);
    std::printf("any unit to pick                 %s %.2f ms\n", any ? "yes" : "no", ms(t));

    // A set of 332 units of one article, picked one at a time as the user would.
    sales::refreshSetDefinitions(db);
    sales::openNomenclature(db, "SET332", "BOITE DE 332 INSTRUMENTS");
    // The set's one component is this article, and its quantity is raised to kSetUnits before the
    // nomenclature is closed.
    const QString line = sales::addComponent(db, "SET332", "BOITE", ref, "Ecarteur");
    db.exec("UPDATE strnomenclature SET anc_qte = ? WHERE anc_lg = ?", {kSetUnits, line});
    sales::closeNomenclature(db, "SET332");
    // Every unit of the article is put back in stock at depot 001, so all 1000 are offered and the
    // picks have more than enough.
    db.exec("UPDATE strproduit SET tes_vte = 'N', num_dep = '001' WHERE ref_art = ?", {ref});
    const sales::SetStarted set = sales::startSet(db, "SET332");
    // Takes the first kSetUnits units in the picker's own order, using the picker's parameters
    // with the limit appended.
    const QVector<db::Record> offered = db.select(q.sql + " LIMIT ?", q.params + QVariantList{kSetUnits});
    t.restart();
    int picked = 0;
    for (const db::Record& r : offered)
        picked += sales::pickUnit(db, set.serial, {r.text("pro_ann"), r.text("imm_art")}).ok();
    const double picks = ms(t);
    std::printf("set assembled, one pick each     %d units %.1f ms, %.2f ms a pick\n", picked, picks,
                picked ? picks / picked : 0.0);

    t.restart();
    // The checks are timed on their own; the deposit's time starts where they stop.
    const sales::DepositCheck check = sales::checkDeposit(db, set.serial);
    const double checked = ms(t);
    const sales::DepositDone done =
        sales::depositSet(files.documents(), {set.serial, "000001", "COU", "", "02/05/2024"});
    const double deposited = ms(t);
    std::printf("deposit checks                   %s %.1f ms\n",
                check.ok() ? "passed" : qPrintable(check.refusal), checked);
    std::printf("deposit of %d units, one transaction  slip %s, %d lines, %.1f ms\n", kSetUnits,
                qPrintable(done.slip.number), done.lines, deposited);
    // The exit status is 0 only if the deposit succeeded.
    return done.ok() ? 0 : 1;
}
