// The depot family of the units of the main and archive databases, from the depot list.
#include "maintenance/depot_family.h"

#include <gtest/gtest.h>

#include "maintenance_fixture.h"
#include "shell/menu_table.h"

namespace borvex::maintenance {
namespace {

using Ctx = testing::MaintenanceContext;

// The depot list has rows of type "D" whose family sits in the third extra value. d05 and D05
// differ only in case and only the second has a family. A type "B" row with code D01 must never be
// read as a depot.
class DepotFamily : public ::testing::Test {
protected:
    void SetUp() override {
        t.addParam("D", "D01", "Dépôt 1", {QVariant(), QVariant(), "B1"});
        t.addParam("D", "D02", "Dépôt 2", {QVariant(), QVariant(), "B2"});
        t.addParam("D", "D03", "Dépôt sans famille");  // Null family
        t.addParam("D", "D04", "Dépôt famille vide", {QVariant(), QVariant(), ""});
        t.addParam("D", "d05", "Premier D05, sans famille");
        t.addParam("D", "D05", "Second D05", {QVariant(), QVariant(), "B5"});
        t.addParam("B", "D01", "Une famille, pas un dépôt", {QVariant(), QVariant(), "XX"});
        // The archive database in the data folder, seeded and read beside the main one.
        archive = t.dossier.open("historic.mdb");
    }
    QString path(const QString& name) { return t.dossier.dataFolder() + name; }
    QVariant family(db::Database& db, const QString& imm) {
        return db.scalar("SELECT fam_dep FROM strproduit WHERE imm_art = ?", {imm});
    }

    Ctx t;
    db::Database archive;
};

// Depot codes match regardless of case, so d02 finds D02. For D05 the first row, which has no
// family, is the one used. A Null family leaves "OLD" while an empty one writes "". Three units
// change in each database: 20000001, 20000002 and 20000004.
TEST_F(DepotFamily, UnitsOfBothDatabasesTakeTheirDepotsFamily) {
    const struct {
        const char* imm;
        QVariant depot;
        QVariant expected;  // the family afterwards; every unit starts with "OLD"
    } cases[] = {
        {"20000001", "D01", "B1"},       {"20000002", "d02", "B2"},  // a depot code in lower case
        {"20000003", "D03", "OLD"},                                  // the depot's family is Null
        {"20000004", "D04", ""},          // an empty family empties the unit's
        {"20000005", "D05", "OLD"},       // the first row of the code has no family
        {"20000006", "D99", "OLD"},       // no such depot
        {"20000007", QVariant(), "OLD"},  // no depot
    };
    for (const auto& c : cases) {
        Ctx::addUnit(t.db, c.imm, {{"num_dep", c.depot}, {"fam_dep", "OLD"}});
        Ctx::addUnit(archive, c.imm, {{"num_dep", c.depot}, {"fam_dep", "OLD"}});
    }
    const DepotFamilyReport r = updateDepotFamilies(t.db, path("historic.mdb"));
    EXPECT_EQ(r.mainUnits, 3);
    EXPECT_EQ(r.archiveUnits, 3);
    for (const auto& c : cases) {
        EXPECT_EQ(family(t.db, c.imm), c.expected) << c.imm;
        EXPECT_EQ(family(archive, c.imm), c.expected) << "archive " << c.imm;
    }
    // A second run finds nothing to change.
    EXPECT_EQ(updateDepotFamilies(t.db, path("historic.mdb")).mainUnits, 0);
}

// The archive unit would match D01, yet with no unit in the main database the archive is not
// treated and keeps "OLD".
TEST_F(DepotFamily, NoUnitInTheMainDatabaseLeavesTheArchiveAlone) {
    Ctx::addUnit(archive, "20000001", {{"num_dep", "D01"}, {"fam_dep", "OLD"}});
    const DepotFamilyReport r = updateDepotFamilies(t.db, path("historic.mdb"));
    EXPECT_FALSE(r.archiveTreated);
    EXPECT_EQ(family(archive, "20000001"), "OLD");
}

// Neither a missing path nor a database without the units table is created or changed; each
// throws. The main unit keeps "OLD", and a later successful run on the same connection still sets
// B1.
TEST_F(DepotFamily, AnArchiveThatFailsChangesNothingInEither) {
    t.addUnit("20000001", {{"num_dep", "D01"}, {"fam_dep", "OLD"}});
    EXPECT_THROW(updateDepotFamilies(t.db, path("absent/historic.mdb")), db::DbError);
    EXPECT_FALSE(QFile::exists(path("absent/historic.mdb")));
    db::Database::openOrCreate(path("other.mdb")).exec("CREATE TABLE strparam (cod_par TEXT)");
    EXPECT_THROW(updateDepotFamilies(t.db, path("other.mdb")), db::DbError);  // no units table
    EXPECT_EQ(family(t.db, "20000001"), "OLD");
    // The connection is usable again, the archive detached.
    updateDepotFamilies(t.db, path("historic.mdb"));
    EXPECT_EQ(family(t.db, "20000001"), "B1");
}

// Read from the rows: KF with KS gives the alternate folder "a", KA with KR and a user gives the
// user folder "u", and every other row gives the data folder "d".
TEST(DepotFamilyArchive, FolderByLogIn) {
    const struct {
        const char* inst;
        const char* acc;
        const char* user;
        const char* folder;
    } cases[] = {
        {"KF", "KS", "P1", "a"}, {"KA", "KR", "P1", "u"}, {"KA", "KR", "", "d"},
        {"KF", "", "P1", "d"},   {"KB", "", "", "d"},
    };
    for (const auto& c : cases) {
        const shell::AppState s = testing::logIn(c.inst, c.acc, c.user);
        EXPECT_EQ(depotFamilyArchiveFolder(s), c.folder) << c.inst << c.acc << c.user;
    }
}

// Opening the menu entry shows no frame and no message, and leaves nothing loaded once events
// settle. It still updates both databases: D02 gives B2 in the main database and D01 gives B1 in
// the archive.
TEST_F(DepotFamily, TheMenuRunsItWithoutFrameOrMessage) {
    t.addUnit("20000001", {{"num_dep", "D02"}});
    Ctx::addUnit(archive, "90000001", {{"num_dep", "D01"}});
    QWidget* w = t.windows.open(shell::frames::kDepotFamily);
    EXPECT_TRUE(w == nullptr || !w->isVisible());
    testing::settle();
    EXPECT_FALSE(t.windows.isLoaded(shell::frames::kDepotFamily));
    EXPECT_TRUE(t.messages.shown.isEmpty());
    EXPECT_EQ(family(t.db, "20000001"), "B2");
    EXPECT_EQ(family(archive, "90000001"), "B1");
}

}  // namespace
}  // namespace borvex::maintenance
