// Archive and reactivation runs killed (SIGKILL) at random points by a child process: after each
// kill every document, slip and unit is whole in exactly one of the two files, and a new run
// completes.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <iostream>

#include "data/layouts.h"
#include "data/unit_movements.h"
#include "maintenance/archive_moves.h"
#include "platform/db/database.h"
#include "platform/db/schema.h"

namespace borvex::maintenance {
namespace {

constexpr int kItems = 60;
// Items per transaction in the killed runs: several batches per family, so that kills land
// between batches and inside them.
constexpr int kBatch = 7;
const char* kChildVariable = "BORVEX_ARCHIVE_KILL_DIR";

QString number(int i) {
    return QString::number(i).rightJustified(6, '0');
}
QString immat(int i) {
    return QString::number(20000000 + i);
}

QVector<UnitKey> allUnits() {
    QVector<UnitKey> units;
    for (int i = 1; i <= kItems; ++i) units.push_back({"20", immat(i)});
    return units;
}

void fill(const QString& dir) {
    auto units = std::vector<db::TableDef>{data::strproduitTable(), data::strmouvementTable()};
    auto archiveTables = data::salesTables();
    archiveTables.insert(archiveTables.end(), units.begin(), units.end());
    auto sales = db::Database::openOrCreate(dir + "/vente.mdb");
    db::upgrade(sales, data::salesTables());
    auto main = db::Database::openOrCreate(dir + "/borvex.mdb");
    db::upgrade(main, units);
    auto archive = db::Database::openOrCreate(dir + "/historic.mdb");
    db::upgrade(archive, archiveTables);
    db::Transaction ts(sales);
    db::Transaction tm(main);
    for (int i = 1; i <= kItems; ++i) {
        for (const char* lg : {"ENT", "F01"})
            sales.exec("INSERT INTO strcsge (fac_aa, fac_no, fac_lg) VALUES ('2024', ?, ?)",
                       {number(i), lg});
        for (const char* lg : {"000", "001"})
            sales.exec("INSERT INTO strcsgl (fac_aa, fac_no, fac_lg) VALUES ('2024', ?, ?)",
                       {number(i), lg});
        sales.exec("INSERT INTO strbtre (fac_aa, fac_no, fac_lg) VALUES ('2024', ?, 'ENT')",
                   {number(i)});
        sales.exec("INSERT INTO strbtrl (fac_aa, fac_no, fac_lg) VALUES ('2024', ?, '001')",
                   {number(i)});
        main.exec("INSERT INTO strproduit (pro_ann, imm_art, tes_vte) VALUES ('20', ?, 'O')",
                  {immat(i)});
        for (int seq : {1, 2})
            main.exec("INSERT INTO strmouvement (pro_ann, imm_art, mvt_seq) VALUES ('20', ?, ?)",
                      {immat(i), seq});
    }
    ts.commit();
    tm.commit();
}

// Each family, there and back.
void runAll(const QString& dir) {
    const QString sales = dir + "/vente.mdb", main = dir + "/borvex.mdb",
                  archive = dir + "/historic.mdb";
    for (auto direction : {MoveDirection::Archive, MoveDirection::Reactivate}) {
        moveDocuments(sales, archive, sales::DocKind::Consignment, direction, "2024", "000000",
                      "999999");
        moveSlips(sales, archive, direction, "2024", "000000", "999999");
        moveUnits(main, archive, direction, allUnits());
    }
}

int rows(db::Database& db, const QString& sql, const QVariantList& key) {
    return db.scalar(sql, key).toInt();
}

// Every item whole (its rows all in one file) and in exactly one file. Returns whether some
// family lay in both files, a run stopped between two of its batches.
bool expectEachItemWholeOnce(const QString& dir, int round) {
    auto sales = db::Database::openPath(dir + "/vente.mdb");
    auto main = db::Database::openPath(dir + "/borvex.mdb");
    auto archive = db::Database::openPath(dir + "/historic.mdb");
    const struct {
        const char* what;
        QString sql;
        int whole;
        bool units;
    } families[] = {
        {"document",
         "SELECT (SELECT COUNT(*) FROM strcsge WHERE fac_aa = '2024' AND fac_no = ?1) * 10 + "
         "(SELECT COUNT(*) FROM strcsgl WHERE fac_aa = '2024' AND fac_no = ?1)",
         22, false},
        {"slip",
         "SELECT (SELECT COUNT(*) FROM strbtre WHERE fac_aa = '2024' AND fac_no = ?1) * 10 + "
         "(SELECT COUNT(*) FROM strbtrl WHERE fac_aa = '2024' AND fac_no = ?1)",
         11, false},
        {"unit",
         "SELECT (SELECT COUNT(*) FROM strproduit WHERE imm_art = ?1) * 10 + "
         "(SELECT COUNT(*) FROM strmouvement WHERE imm_art = ?1)",
         12, true},
    };
    bool split = false;
    for (const auto& f : families) {
        int archived = 0;
        for (int i = 1; i <= kItems; ++i) {
            const QVariantList key{f.units ? immat(i) : number(i)};
            const int here = rows(f.units ? main : sales, f.sql, key);
            const int there = rows(archive, f.sql, key);
            EXPECT_TRUE((here == f.whole && there == 0) || (here == 0 && there == f.whole))
                << f.what << ' ' << i << " round " << round << ": " << here << '/' << there;
            if (there > 0) ++archived;
        }
        split = split || (archived > 0 && archived < kItems);
    }
    return split;
}

// A rollback journal left by the kill: it landed inside a transaction.
bool journalLeft(const QString& dir) {
    for (const char* file : {"vente.mdb", "borvex.mdb", "historic.mdb"})
        if (QFileInfo::exists(dir + '/' + file + "-journal")) return true;
    return false;
}

TEST(ArchiveKill, ChildRun) {
    const QString dir = qEnvironmentVariable(kChildVariable);
    if (dir.isEmpty()) GTEST_SKIP() << "run by ArchiveKill.EveryItemWholeInOneFile";
    setItemsPerTransaction(kBatch);
    for (;;) runAll(dir);
}

TEST(ArchiveKill, EveryItemWholeInOneFile) {
    QTemporaryDir dir;
    fill(dir.path());
    int insideBatch = 0, betweenBatches = 0;
    for (int round = 0; round < 12; ++round) {
        QProcess child;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(kChildVariable, dir.path());
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=ArchiveKill.ChildRun"});
        ASSERT_TRUE(child.waitForStarted());
        QThread::msleep(QRandomGenerator::global()->bounded(80, 600));
        child.kill();  // SIGKILL: no cleanup, a hot journal may stay behind
        child.waitForFinished();
        insideBatch += journalLeft(dir.path());
        betweenBatches += expectEachItemWholeOnce(dir.path(), round);
    }
    // The kills stopped runs part way: inside a batch, and between the batches of a family.
    EXPECT_GT(insideBatch, 0);
    EXPECT_GT(betweenBatches, 0);
    std::cout << "kills inside a batch: " << insideBatch
              << ", with a family split between the files: " << betweenBatches << '\n';
    setItemsPerTransaction(kBatch);
    runAll(dir.path());
    setItemsPerTransaction(0);
    expectEachItemWholeOnce(dir.path(), -1);
}

}  // namespace
}  // namespace borvex::maintenance
