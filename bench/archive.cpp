// Archiving through the move code against raw SQLite moving the same rows set-based in one
// transaction, same run: documents (ten rows each: "ENT", "F01" and lines "000".."009") and
// units with two movements each. Prints the times and "archive ours/raw: R" (goal: at most 2).
//
//   bench_archive [documents] [units]      (default 100000 100000)

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "data/layouts.h"
#include "data/unit_movements.h"
#include "maintenance/archive_moves.h"
#include "platform/db/attachment.h"
#include "platform/db/database.h"
#include "platform/db/schema.h"

using namespace borvex;

namespace {

QString number(int i) {
    return QString::number(i).rightJustified(6, '0');
}
QString immat(int i) {
    return QString::number(20000000 + i);
}

struct Files {
    QString sales, main, archive;
};

Files makeFiles(const QString& dir, int documents, int units) {
    Files f{dir + "/vente.mdb", dir + "/borvex.mdb", dir + "/historic.mdb"};
    auto unitTables = std::vector<db::TableDef>{data::strproduitTable(), data::strmouvementTable()};
    auto archiveTables = data::salesTables();
    archiveTables.insert(archiveTables.end(), unitTables.begin(), unitTables.end());
    auto sales = db::Database::openOrCreate(f.sales);
    db::upgrade(sales, data::salesTables());
    auto main = db::Database::openOrCreate(f.main);
    db::upgrade(main, unitTables);
    auto archive = db::Database::openOrCreate(f.archive);
    db::upgrade(archive, archiveTables);
    {
        db::Transaction tx(sales);
        auto header = sales.prepareInsert(
            "strface", {"fac_aa", "fac_no", "fac_lg", "fac_cpt", "fac_nom", "fac_ht"});
        auto line = sales.prepareInsert(
            "strfacl", {"fac_aa", "fac_no", "fac_lg", "fac_imm", "fac_li1", "fac_pv", "fac_cpt"});
        for (int i = 1; i <= documents; ++i) {
            for (const char* lg : {"ENT", "F01"})
                header.exec({"2024", number(i), lg, "T", "CLINIQUE DU PARC", 1234.5});
            for (int l = 0; l < 10; ++l)
                line.exec({"2024", number(i), number(l).right(3), immat(i), "PROTHESE", 99.9, "T"});
        }
        tx.commit();
    }
    {
        db::Transaction tx(main);
        auto unit = main.prepareInsert("strproduit", {"pro_ann", "imm_art", "ref_art", "tes_vte"});
        auto mvt = main.prepareInsert("strmouvement", {"pro_ann", "imm_art", "mvt_seq", "mvt_typ"});
        for (int i = 1; i <= units; ++i) {
            unit.exec({"20", immat(i), "R0000001", "O"});
            mvt.exec({"20", immat(i), 1, "ENT"});
            mvt.exec({"20", immat(i), 2, "FAC"});
        }
        tx.commit();
    }
    return f;
}

QString columns(const db::TableDef& t) {
    QStringList c;
    for (const auto& col : t.columns) c << col.name;
    return c.join(',');
}

double raw(const Files& f, int units) {
    QElapsedTimer t;
    t.start();
    auto db = db::Database::openPath(f.sales);
    db::attach(db, f.archive, "h");
    db::attach(db, f.main, "m");
    {
        db::Transaction tx(db);
        for (const auto& [table, def] :
             {std::pair{QString("strface"), data::documentHeaderTable("strface")},
              std::pair{QString("strfacl"), data::documentLineTable("strfacl")}}) {
            const QString c = columns(def);
            db.exec(QString("INSERT INTO h.%1 (%2) SELECT %2 FROM main.%1 WHERE fac_aa = ?")
                        .arg(table, c),
                    {"2024"});
            db.exec(QString("DELETE FROM main.%1 WHERE fac_aa = ?").arg(table), {"2024"});
        }
        for (const auto& def : {data::strproduitTable(), data::strmouvementTable()}) {
            const QString c = columns(def);
            db.exec(QString("INSERT INTO h.%1 (%2) SELECT %2 FROM m.%1 WHERE pro_ann = ?")
                        .arg(def.name, c),
                    {"20"});
            db.exec(QString("DELETE FROM m.%1 WHERE pro_ann = ?").arg(def.name), {"20"});
        }
        tx.commit();
    }
    (void)units;
    return t.elapsed();
}

double ours(const Files& f, int units) {
    QElapsedTimer t;
    t.start();
    const auto r =
        maintenance::moveDocuments(f.sales, f.archive, sales::DocKind::Invoice,
                                   maintenance::MoveDirection::Archive, "2024", "000000", "999999");
    QVector<maintenance::UnitKey> keys;
    for (int i = 1; i <= units; ++i) keys.push_back({"20", immat(i)});
    const auto u =
        maintenance::moveUnits(f.main, f.archive, maintenance::MoveDirection::Archive, keys);
    std::printf("moved %d documents, %d units\n", r.moved, u.moved);
    return t.elapsed();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int documents = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int units = argc > 2 ? std::atoi(argv[2]) : 100000;
    QTemporaryDir rawDir, oursDir;
    const Files rawFiles = makeFiles(rawDir.path(), documents, units);
    const Files oursFiles = makeFiles(oursDir.path(), documents, units);
    const double rawMs = raw(rawFiles, units);
    const double oursMs = ours(oursFiles, units);
    std::printf("%d documents (%d lines), %d units\n", documents, documents * 10, units);
    std::printf("raw: %.0f ms, ours: %.0f ms\n", rawMs, oursMs);
    std::printf("archive ours/raw: %.2f\n", rawMs > 0 ? oursMs / rawMs : 0.0);
    return 0;
}
