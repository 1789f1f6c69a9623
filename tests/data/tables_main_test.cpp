/*
 * Checks the main table layouts returned by data::mainTables, together with societeTable.
 * findTable and findColumn look tables and columns up by exact name. The tests cover unique names
 * without regard to case, non-unique indexes on existing columns, a count of 19 tables, the full
 * strproduit unit layout and its key index, the type and width of key columns, and the
 * one-character option flags of the profile.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "data/layouts.h"

using namespace borvex;

namespace {

// societeTable is added so that strsociete can be looked up with the main tables in the type
// checks.
std::vector<db::TableDef> everyMainTable() {
    std::vector<db::TableDef> tables = data::mainTables();
    tables.push_back(data::societeTable());
    return tables;
}

// Matches the exact name and returns the first match, or nullptr when none matches.
const db::TableDef* findTable(const std::vector<db::TableDef>& tables, const QString& name) {
    for (const db::TableDef& t : tables)
        if (t.name == name) return &t;
    return nullptr;
}

const db::ColumnDef* findColumn(const db::TableDef& table, const QString& name) {
    for (const db::ColumnDef& c : table.columns)
        if (c.name == name) return &c;
    return nullptr;
}

// SQLite compares table, column and index names without case.
TEST(MainTables, NamesAreUniqueAndIndexesNameExistingColumns) {
    const std::vector<db::TableDef> tables = data::mainTables();
    QSet<QString> tableNames;
    // Unlike the table and column sets, this set is never reset, so no two tables may declare the
    // same index name.
    QSet<QString> indexNames;  // global in one database file
    for (const db::TableDef& t : tables) {
        EXPECT_FALSE(tableNames.contains(t.name.toLower()))
            << "table twice: " << t.name.toStdString();
        tableNames.insert(t.name.toLower());
        QSet<QString> columns;
        for (const db::ColumnDef& c : t.columns) {
            EXPECT_FALSE(columns.contains(c.name.toLower()))
                << t.name.toStdString() << "." << c.name.toStdString();
            columns.insert(c.name.toLower());
        }
        for (const db::IndexDef& i : t.indexes) {
            EXPECT_FALSE(indexNames.contains(i.name.toLower())) << i.name.toStdString();
            indexNames.insert(i.name.toLower());
            // No index of the main tables may be unique.
            EXPECT_FALSE(i.unique) << i.name.toStdString();
            EXPECT_FALSE(i.columns.isEmpty()) << i.name.toStdString();
            for (const QString& c : i.columns)
                EXPECT_TRUE(columns.contains(c.toLower()))
                    << i.name.toStdString() << " names " << c.toStdString();
        }
    }
    EXPECT_EQ(tables.size(), 19u);
}

TEST(MainTables, StrproduitIsTheFullUnitLayout) {
    const db::TableDef unit = data::strproduitTable();
    ASSERT_EQ(unit.name, "strproduit");
    // 56 fields of the unit record, then the two expiry follow-up dates.
    ASSERT_EQ(unit.columns.size(), 58u);
    EXPECT_EQ(unit.columns.front().name, "imm_art");
    EXPECT_EQ(unit.columns[43].name, "pro_ann");
    EXPECT_EQ(unit.columns.back().name, "dat_rel");

    const std::vector<db::TableDef> main = data::mainTables();
    const db::TableDef* inMain = findTable(main, "strproduit");
    ASSERT_NE(inMain, nullptr);
    // The strproduit inside mainTables must have the same column count as the standalone layout.
    EXPECT_EQ(inMain->columns.size(), unit.columns.size());

    bool keyIndexed = false;
    for (const db::IndexDef& i : unit.indexes)
        keyIndexed |= i.columns == QStringList{"pro_ann", "imm_art"};
    EXPECT_TRUE(keyIndexed);
}

TEST(MainTables, KeyColumnsHaveTheirTypes) {
    struct Case {
        const char* table;
        const char* column;
        db::ColumnType type;
        int width;  // 0: not checked
    };
    const Case cases[] = {
        {"strproduit", "pro_ann", db::ColumnType::Text, 2},
        {"strproduit", "imm_art", db::ColumnType::Text, 8},
        {"strproduit", "pro_vte", db::ColumnType::Number, 0},
        {"strproduit", "pie_art", db::ColumnType::Number, 0},
        {"strarticle", "art_ref", db::ColumnType::Text, 13},
        {"strarticle", "art_pv1", db::ColumnType::Number, 0},
        {"strarticle", "art_stk", db::ColumnType::Number, 0},
        {"strclient", "clt_cod", db::ColumnType::Text, 6},
        {"strfournis", "fou_cod", db::ColumnType::Text, 6},
        {"strparam", "num_par", db::ColumnType::Text, 3},
        {"strparfac", "par1_tx", db::ColumnType::Number, 0},
        {"strparrgt", "B", db::ColumnType::Number, 0},
        {"strmonnaie", "mon_euro", db::ColumnType::Number, 0},
        {"strmvtstk", "qte_stk", db::ColumnType::Number, 0},
        {"strconform", "conf_imm", db::ColumnType::Text, 8},
        {"strspecif", "spe_cod", db::ColumnType::Text, 2},
        {"strparfac", "PAR1_MAX", db::ColumnType::Number, 0},
        {"strclient", "CLT_CP", db::ColumnType::Text, 0},
        {"strclient", "CLT_VIL", db::ColumnType::Text, 0},
        {"strfournis", "fou_vil", db::ColumnType::Text, 0},
        {"strsociete", "soc_utilisateur", db::ColumnType::Text, 2},
    };
    const std::vector<db::TableDef> tables = everyMainTable();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        const db::TableDef* t = findTable(tables, c.table);
        ASSERT_NE(t, nullptr);
        // findColumn compares names exactly, so entries such as PAR1_MAX and CLT_CP require the
        // column to be declared in that case.
        const db::ColumnDef* col = findColumn(*t, c.column);
        ASSERT_NE(col, nullptr);
        EXPECT_EQ(col->type, c.type);
        // A width of 0 in a case skips the width check, so only the type is compared.
        if (c.width) {
            EXPECT_EQ(col->width, c.width);
        }
    }
}

// The start-up reads the three option flags of the profile.
TEST(MainTables, ProfileHoldsEveryOptionFlag) {
    const std::vector<db::TableDef> tables = data::mainTables();
    const db::TableDef* profile = findTable(tables, "strspecif");
    ASSERT_NE(profile, nullptr);
    for (const char* flag : {"spe_btl", "spe_cdc", "spe_cns"}) {
        const db::ColumnDef* c = findColumn(*profile, flag);
        ASSERT_NE(c, nullptr) << flag;
        // Each flag is one character wide, matching values such as "O" and "N".
        EXPECT_EQ(c->width, 1) << flag;
    }
}

}  // namespace
