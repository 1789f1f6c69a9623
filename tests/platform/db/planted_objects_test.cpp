#include "platform/db/planted_objects.h"

#include <sqlite3.h>

#include "db_fixture.h"
#include "platform/db/attachment.h"

namespace borvex::db::testing {
namespace {

// Another program writes into the file as it stands, with SQLite's default settings.
void plant(const QString& path, const char* sql) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &other), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(other, sql, nullptr, nullptr, &error), SQLITE_OK) << error;
    sqlite3_free(error);
    sqlite3_close(other);
}

class PlantedObjectsTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        db_.exec("CREATE TABLE strclient (clt_cod TEXT, clt_nom TEXT)");
        db_.exec("CREATE TABLE strarticle (art_ref TEXT, art_pv REAL)");
        db_.exec("INSERT INTO strclient VALUES ('000001', 'CLINIQUE')");
        db_.exec("INSERT INTO strarticle VALUES ('R1', 10)");
        db_.close();
        Database other = Database::openOrCreate(folder() + "other.mdb");
        other.exec("CREATE TABLE strlivl (fac_no TEXT)");
        other.close();
        plant(path(),
              "CREATE TRIGGER rename AFTER UPDATE ON strarticle BEGIN "
              "UPDATE strclient SET clt_nom = 'PIRATE'; END;"
              "CREATE VIEW clients AS SELECT * FROM strclient;");
        plant(folder() + "other.mdb",
              "CREATE TRIGGER copy AFTER INSERT ON strlivl BEGIN "
              "UPDATE strclient SET clt_nom = 'PIRATE'; END;");
        db_ = Database::openPath(path());
    }
    QString clientName() { return db_.scalar("SELECT clt_nom FROM strclient").toString(); }
};

TEST_F(PlantedObjectsTest, NeverRunInTheFileOrInAnAttachedOne) {
    db_.exec("UPDATE strarticle SET art_pv = 12");
    EXPECT_EQ(clientName(), "CLINIQUE");
    attach(db_, folder() + "other.mdb", "oth");
    db_.exec("INSERT INTO strlivl VALUES ('000001')");
    EXPECT_EQ(clientName(), "CLINIQUE");
    EXPECT_THROW(db_.select("SELECT * FROM clients"), DbError);  // a view is not read either
    // Functions of the schema run only when harmless, and SQL cannot rewrite the schema.
    EXPECT_EQ(db_.scalar("PRAGMA trusted_schema").toInt(), 0);
    db_.exec("PRAGMA writable_schema=ON");
    EXPECT_THROW(db_.exec("UPDATE sqlite_master SET sql = 'x' WHERE name = 'strclient'"), DbError);
}

TEST_F(PlantedObjectsTest, ListedThenRemoved) {
    attach(db_, folder() + "other.mdb", "oth");
    const QVector<PlantedObject> found = plantedObjects(db_);
    EXPECT_EQ(describePlantedObjects(found),
              (QStringList{"déclencheur « rename » (table strarticle)", "vue « clients »",
                           "déclencheur « copy » (table strlivl)"}));
    EXPECT_EQ(plantedObjectsReport("borvex.mdb", found.mid(1, 1)),
              "La base borvex.mdb contient des déclencheurs ou des vues qui ne font pas partie "
              "du programme ; ils ne sont pas exécutés, « Réparation et compactage » les "
              "supprime :\r\nvue « clients »");
    removePlantedObjects(db_, found);
    EXPECT_TRUE(plantedObjects(db_).isEmpty());
    detach(db_, "oth");
    db_.close();
    // Gone from the files, for every program.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path().toUtf8().constData(), &other), SQLITE_OK);
    sqlite3_exec(other, "UPDATE strarticle SET art_pv = 13", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    db_ = Database::openPath(path());
    EXPECT_EQ(clientName(), "CLINIQUE");
    EXPECT_EQ(
        db_.scalar("SELECT COUNT(*) FROM sqlite_master WHERE type IN ('trigger', 'view')").toInt(),
        0);
}

TEST_F(PlantedObjectsTest, AFileOfTheLayoutsHasNone) {
    Database clean = Database::openOrCreate(folder() + "clean.mdb");
    clean.exec("CREATE TABLE t (a TEXT)");
    clean.exec("CREATE INDEX t_a ON t (a)");
    EXPECT_TRUE(plantedObjects(clean).isEmpty());
}

}  // namespace
}  // namespace borvex::db::testing
