#include "platform/db/schema.h"

#include "db_fixture.h"

namespace borvex::db {
namespace {

class SchemaTest : public testing::DbTest {
protected:
    static TableDef article(bool withPrice) {
        TableDef t{"strarticle", {text("art_ref", 15), text("art_lib", 40)}, {}};
        if (withPrice) t.columns.push_back(number("art_pxa"));
        t.indexes.push_back({"ix_art_ref", {"art_ref"}, false});
        return t;
    }
};

TEST_F(SchemaTest, CreatesTablesWithTheirTypesAndIndexes) {
    const UpgradeReport r = upgrade(db_, {article(true)});
    EXPECT_EQ(r.tablesCreated, QStringList({"strarticle"}));
    EXPECT_TRUE(r.columnsAdded.isEmpty());
    EXPECT_EQ(r.indexesCreated, QStringList({"strarticle.ix_art_ref"}));
    const QString sql =
        db_.scalar("SELECT sql FROM sqlite_master WHERE name = 'strarticle'").toString();
    EXPECT_EQ(sql, R"(CREATE TABLE "strarticle" ("art_ref" TEXT COLLATE NOCASE, )"
                   R"("art_lib" TEXT COLLATE NOCASE, "art_pxa" REAL))");
    const QString plan =
        db_.select("EXPLAIN QUERY PLAN SELECT * FROM strarticle WHERE art_ref = ?", {"x"})
            .value(0)
            .text("detail");
    EXPECT_TRUE(plan.contains("ix_art_ref")) << plan.toStdString();
}

TEST_F(SchemaTest, AddsMissingColumnsKeepingRowsAndIsIdempotent) {
    upgrade(db_, {article(false)});
    db_.insert("strarticle", Record({"art_ref", "art_lib"}, {"REF1", "Prothèse"}));

    const UpgradeReport r = upgrade(db_, {article(true)});
    EXPECT_TRUE(r.tablesCreated.isEmpty());
    EXPECT_EQ(r.columnsAdded, QStringList({"strarticle.art_pxa"}));
    EXPECT_TRUE(r.indexesCreated.isEmpty());
    const Record row = *db_.selectOne("SELECT * FROM strarticle");
    EXPECT_EQ(row.text("art_lib"), "Prothèse");
    EXPECT_TRUE(row.value("art_pxa").isNull());

    const QString schemaBefore =
        db_.scalar("SELECT group_concat(sql, ';') FROM sqlite_master").toString();
    const UpgradeReport again = upgrade(db_, {article(true)});
    EXPECT_TRUE(again.tablesCreated.isEmpty() && again.columnsAdded.isEmpty() &&
                again.indexesCreated.isEmpty());
    EXPECT_EQ(db_.scalar("SELECT group_concat(sql, ';') FROM sqlite_master").toString(),
              schemaBefore);
    EXPECT_EQ(db_.scalar("SELECT COUNT(*) FROM strarticle").toInt(), 1);
}

TEST_F(SchemaTest, NeverDropsWhatTheLayoutDoesNotName) {
    db_.exec("CREATE TABLE strarticle (art_ref TEXT, art_old TEXT)");
    db_.insert("strarticle", Record({"art_ref", "art_old"}, {"R", "gardé"}));
    upgrade(db_, {article(true)});
    EXPECT_EQ(db_.columns("strarticle"), QStringList({"art_ref", "art_old", "art_lib", "art_pxa"}));
    EXPECT_EQ(db_.scalar("SELECT art_old FROM strarticle").toString(), "gardé");
}

TEST_F(SchemaTest, AnIndexNameUsedByAnotherTableStillGetsItsIndex) {
    TableDef a{"strface", {text("fac_no")}, {{"PrimaryKey", {"fac_no"}, false}}};
    TableDef b{"strfacl", {text("fac_no")}, {{"PrimaryKey", {"fac_no"}, false}}};
    const UpgradeReport r = upgrade(db_, {a, b});
    EXPECT_EQ(r.indexesCreated, QStringList({"strface.PrimaryKey", "strfacl.strfacl_PrimaryKey"}));
    EXPECT_TRUE(upgrade(db_, {a, b}).indexesCreated.isEmpty());
}

TEST_F(SchemaTest, AFailedUpgradeChangesNothing) {
    db_.exec("CREATE TABLE strarticle (art_ref TEXT)");
    db_.insert("strarticle", Record({"art_ref"}, {"R"}));
    db_.insert("strarticle", Record({"art_ref"}, {"R"}));
    TableDef t = article(true);
    t.indexes = {{"ux_ref", {"art_ref"}, true}};  // duplicates: the unique index fails
    EXPECT_THROW(upgrade(db_, {TableDef{"strnew", {text("x")}, {}}, t}), DbError);
    EXPECT_FALSE(db_.tableExists("strnew"));
    EXPECT_EQ(db_.columns("strarticle"), QStringList({"art_ref"}));
}

}  // namespace
}  // namespace borvex::db
