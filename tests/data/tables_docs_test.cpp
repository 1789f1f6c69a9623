/*
 * Checks the table layouts declared in data/layouts.h for every database apart from the main
 * tables. declaredTables gathers each table with the file it belongs to, and find looks a table up
 * by file and table name among given database definitions. The tests cover case-insensitive
 * uniqueness of columns and index names, the line layout shared by the sales tables, the header
 * and transfer slip layouts, the work copies of the unit layout, fixed column counts, the folder
 * of each database, and indexes on the columns look-ups filter on.
 */
#include <gtest/gtest.h>

#include <QSet>
#include <algorithm>
#include <map>

#include "data/layouts.h"

using namespace borvex;

namespace {

// Names come in declared order, so comparing two of these lists also compares column order.
QStringList columnNames(const db::TableDef& t) {
    QStringList names;
    for (const db::ColumnDef& c : t.columns) names << c.name;
    return names;
}

// Holds a copy of the TableDef together with the name of the file that declares it.
struct Located {
    QString file;
    db::TableDef table;
};

// Every table this module declares, with the file it belongs to.
std::vector<Located> declaredTables() {
    std::vector<Located> all;
    // Every sales table is attributed to vente.mdb and strbl to blent.mdb, while the other and
    // work databases carry their own file names.
    for (const db::TableDef& t : data::salesTables()) all.push_back({"vente.mdb", t});
    all.push_back({"blent.mdb", data::strblTable()});
    for (const auto& list : {data::otherDatabases(), data::workDatabases()})
        for (const db::DatabaseDef& d : list)
            for (const db::TableDef& t : d.tables) all.push_back({d.fileName, t});
    return all;
}

// The result points into dbs, so callers keep the vector in a named variable for as long as they
// use the pointer; a temporary vector would leave it dangling.
const db::TableDef* find(const std::vector<db::DatabaseDef>& dbs, const QString& file,
                         const QString& table) {
    for (const db::DatabaseDef& d : dbs)
        if (d.fileName == file)
            for (const db::TableDef& t : d.tables)
                if (t.name == table) return &t;
    // The first matching file and table wins; names are compared exactly, and nullptr comes back
    // when nothing matches.
    return nullptr;
}

}  // namespace

// SQLite compares column and index names without case, so duplicates are checked that way.
TEST(TableLayouts, ColumnsAreUniqueAndIndexesNameExistingColumns) {
    // Index names are gathered per file, so indexes of different tables in one file must not share
    // a name, while two files may reuse one.
    std::map<QString, QSet<QString>> indexNamesPerFile;
    for (const Located& l : declaredTables()) {
        const std::string where = (l.file + " " + l.table.name).toStdString();
        EXPECT_FALSE(l.table.columns.empty()) << where;
        QSet<QString> seen;
        for (const db::ColumnDef& c : l.table.columns) {
            EXPECT_FALSE(seen.contains(c.name.toLower())) << where << " " << c.name.toStdString();
            seen.insert(c.name.toLower());
        }
        for (const db::IndexDef& ix : l.table.indexes) {
            EXPECT_FALSE(ix.columns.isEmpty()) << where << " " << ix.name.toStdString();
            // The columns of the table are all collected before the indexes are checked, so an
            // index may name a column declared anywhere in the table.
            for (const QString& col : ix.columns)
                EXPECT_TRUE(seen.contains(col.toLower()))
                    << where << " index " << ix.name.toStdString() << " on " << col.toStdString();
            QSet<QString>& names = indexNamesPerFile[l.file];
            EXPECT_FALSE(names.contains(ix.name.toLower()))
                << where << " " << ix.name.toStdString();
            names.insert(ix.name.toLower());
        }
    }
}

TEST(TableLayouts, DocumentTablesShareOneLineLayout) {
    const QStringList common = columnNames(data::documentLineTable("strbtrl"));
    // Every line table is compared with this 32-column list.
    ASSERT_EQ(common.size(), 32);
    for (const db::TableDef& t : data::salesTables()) {
        // Only names ending in "l" are line tables here; headers such as strface are skipped.
        if (!t.name.endsWith('l')) continue;
        QStringList cols = columnNames(t);
        // fac_imp must be the last column of strfacl; once it is removed, the remaining columns
        // must match the common layout in order.
        if (t.name == "strfacl") {
            // Invoice lines add the revenue account written by the accounting transfer.
            ASSERT_FALSE(cols.isEmpty());
            EXPECT_EQ(cols.last(), "fac_imp");
            cols.removeLast();
        }
        EXPECT_EQ(cols, common) << t.name.toStdString();
        // No index of a line table may be unique.
        for (const db::IndexDef& ix : t.indexes) EXPECT_FALSE(ix.unique) << ix.name.toStdString();
    }
    // documentLineTable adds fac_imp for strfacl alone, so delivery lines lack it.
    EXPECT_TRUE(columnNames(data::documentLineTable("strfacl")).contains("fac_imp"));
    EXPECT_FALSE(columnNames(data::documentLineTable("strlivl")).contains("fac_imp"));
}

TEST(TableLayouts, DocumentHeadersHoldTheWholeHeaderLayout) {
    for (const char* name : {"strlive", "strface", "strcsge"}) {
        // The three header names get the same 41 columns, from fac_aa to tri_datf.
        const db::TableDef t = data::documentHeaderTable(name);
        const QStringList cols = columnNames(t);
        EXPECT_EQ(cols.size(), 41) << name;
        EXPECT_EQ(cols.first(), "fac_aa");
        EXPECT_EQ(cols.last(), "tri_datf");
        for (const char* amount : {"fac_ttc", "fac_ht", "fac_rem", "fac_eur", "fac_tv1"}) {
            // The amount columns are found by exact name and must be Number, not Text.
            const auto it = std::find_if(t.columns.begin(), t.columns.end(),
                                         [&](const db::ColumnDef& c) { return c.name == amount; });
            ASSERT_NE(it, t.columns.end()) << amount;
            EXPECT_EQ(it->type, db::ColumnType::Number) << amount;
        }
    }
}

TEST(TableLayouts, TransferSlipColumnsExist) {
    const db::TableDef header = data::transferHeaderTable();
    // All 17 header columns of the transfer slip are Text.
    EXPECT_EQ(header.columns.size(), 17u);
    for (const db::ColumnDef& c : header.columns)
        EXPECT_EQ(c.type, db::ColumnType::Text) << c.name.toStdString();

    // Slip lines use the shared line layout, taken here from strbtrl.
    const QStringList line = columnNames(data::documentLineTable("strbtrl"));
    for (const char* c :
         {"fac_aa", "fac_no", "fac_lg", "fac_imm", "fac_ref", "fac_ste", "fac_dst", "fac_dpr",
          "fac_li1", "fac_id1", "fac_id2", "fac_pvt", "fac_typ", "fac_fimm", "fac_fref"})
        EXPECT_TRUE(line.contains(c)) << c;
    // The return of an instrument set also fills these on slip lines.
    for (const char* c :
         {"fac_li2", "fac_qte", "fac_pa", "fac_px", "fac_remx", "fac_pv", "fac_ht", "fac_tva",
          "fac_clt", "fac_nho", "fac_tip", "fac_dep", "fac_tar", "fac_ttc", "fac_nbl", "fac_cpt"})
        EXPECT_TRUE(line.contains(c)) << c;
}

TEST(TableLayouts, UnitWorkTablesFollowTheUnitLayout) {
    const QStringList units = columnNames(data::strproduitTable());
    const auto work = data::workDatabases();
    // Both files hold a table named tripro, so the file name is what tells them apart.
    const db::TableDef* exchange = find(work, "tripro.mdb", "tripro");
    const db::TableDef* listing = find(work, "tri.mdb", "tripro");
    ASSERT_TRUE(exchange && listing);
    EXPECT_EQ(columnNames(*exchange), units);
    // The listing copy has the unit columns in the same order, followed by e_llpp.
    EXPECT_EQ(columnNames(*listing), units + QStringList{"e_llpp"});
    const auto other = data::otherDatabases();
    const db::TableDef* virtualUnits = find(other, "virtuel.mdb", "strproduit");
    ASSERT_TRUE(virtualUnits);
    EXPECT_EQ(columnNames(*virtualUnits), units);
}

TEST(TableLayouts, ColumnCountsOfTheFixedLayouts) {
    const auto other = data::otherDatabases();
    const auto work = data::workDatabases();
    // Each case refers to the other or work vector kept above, so the pointers find returns stay
    // valid during the loop.
    const struct {
        const std::vector<db::DatabaseDef>& dbs;
        const char* file;
        const char* table;
        int columns;
    } cases[] = {
        {other, "gencode.mdb", "strgencode", 2},
        {other, "ancillaire.mdb", "strancillaire", 14},
        {other, "ancillaire.mdb", "strnomenclature", 6},
        {other, "ancillaire.mdb", "strstock", 14},
        {other, "mail.mdb", "strmail", 3},
        {other, "tristk.mdb", "strtristk", 6},
        {other, "stocks.mdb", "strmvtstk", 9},
        {other, "compta.mdb", "strplan", 3},
        {other, "compta.mdb", "strecrit", 15},
        {other, "compta.mdb", "strciel", 13},
        {other, "compta.mdb", "strccmx", 8},
        {other, "compta.mdb", "strsage", 8},
        {other, "compta.mdb", "strkor", 9},
        {work, "tri.mdb", "statd", 52},
        {work, "tri.mdb", "etiq", 26},
        {work, "tridu.mdb", "strface", 8},
        {work, "documents.mdb", "strdocs", 1},
    };
    for (const auto& c : cases) {
        const db::TableDef* t = find(c.dbs, c.file, c.table);
        ASSERT_TRUE(t) << c.file << " " << c.table;
        EXPECT_EQ(int(t->columns.size()), c.columns) << c.file << " " << c.table;
    }
    // strbl is declared on its own rather than in a database list, so its count is checked
    // directly.
    EXPECT_EQ(data::strblTable().columns.size(), 6u);
}

TEST(TableLayouts, DatabasesLieInTheirFolders) {
    // Every other database lies in the data folder and every work database in the work folder.
    for (const db::DatabaseDef& d : data::otherDatabases())
        EXPECT_EQ(d.folder, db::Folder::Data) << d.fileName.toStdString();
    for (const db::DatabaseDef& d : data::workDatabases())
        EXPECT_EQ(d.folder, db::Folder::Work) << d.fileName.toStdString();
}

// The columns most look-ups filter on carry an index that starts with them, in every file.
TEST(TableLayouts, LookUpColumnsAreIndexed) {
    const struct {
        const char* file;
        const char* table;
        const char* column;
    } cases[] = {
        {"borvex.mdb", "strproduit", "imm_art"},   {"borvex.mdb", "strproduit", "ref_art"},
        {"borvex.mdb", "strproduit", "pro_ann"},   {"borvex.mdb", "strarticle", "art_ref"},
        {"borvex.mdb", "strclient", "clt_cod"},    {"borvex.mdb", "strfournis", "fou_cod"},
        {"borvex.mdb", "strclient", "clt_nom"},    {"borvex.mdb", "strfournis", "fou_nom"},
        {"borvex.mdb", "strparam", "cod_par"},     {"vente.mdb", "strfacl", "fac_imm"},
        {"vente.mdb", "strlivl", "fac_imm"},       {"vente.mdb", "strcsgl", "fac_imm"},
        {"vente.mdb", "strbtrl", "fac_imm"},       {"vente.mdb", "strface", "fac_no"},
        {"vente.mdb", "strface", "tri_datf"},      {"vente.mdb", "strface", "fac_clt"},
        {"vente.mdb", "strlive", "fac_clt"},       {"vente.mdb", "strbtre", "fac_no"},
        {"historic.mdb", "strproduit", "imm_art"}, {"historic.mdb", "strfacl", "fac_imm"},
        {"proforma.mdb", "strface", "fac_no"},     {"veldanor.mdb", "strfacl", "fac_no"},
        {"virtuel.mdb", "strproduit", "imm_art"},  {"compta.mdb", "strecrit", "mvt_num"},
    };
    // An index counts when the column comes first in it, so a composite index also serves a
    // look-up on its leading column.
    const std::vector<db::DatabaseDef> all = data::allDatabases();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.table + "." + c.column);
        const db::TableDef* t = find(all, c.file, c.table);
        ASSERT_TRUE(t);
        const bool indexed =
            std::any_of(t->indexes.begin(), t->indexes.end(), [&](const db::IndexDef& ix) {
                // The comparison is exact, so the column must be named in the index in the same
                // case.
                return !ix.columns.isEmpty() && ix.columns.first() == QLatin1String(c.column);
            });
        EXPECT_TRUE(indexed);
    }
}
