/*
 * Tests for how immatriculations are numbered. immatPrefix turns a delivery date and a data folder
 * into a four-digit year-month prefix and a first sequence. nextImmatriculations, inside a
 * transaction with historic.mdb attached through ArchivedUnits, and peekNextImmatriculations, with
 * no transaction, find the next free number and how many remain in the month. checkRoom compares
 * that block with a quantity. The tests also cover missing or damaged archives, the index used by
 * the lookup, and the folder in which entries look for the archive.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "platform/db/prefix_match.h"
#include "platform/db/query_plan.h"
#include "stock/immat_numbering.h"
#include "stock/stock_entry.h"
#include "stock_fixture.h"

namespace borvex::stock {
namespace {

using testing::StockContext;

// The prefix is the two-digit year followed by the month. In a folder whose last component is
// exactly "quorna" (case-sensitive), 1000 is added, so 2405 becomes 3405 and 0504 becomes 1504,
// and sequences start at 1001.
TEST(ImmatNumbering, PrefixOfTheDeliveryDate) {
    struct Case {
        const char* date;
        const char* folder;
        const char* prefix;
        int first;
    } cases[] = {
        {"10/05/2024", "D:\\borvex\\", "2405", 1},
        {"03/12/2005", "D:\\borvex\\", "0512", 1},
        {"10/05/2024", "D:\\dossiers\\quorna\\", "3405", 1001},
        {"10/04/2005", "/srv/quorna/", "1504", 1001},
        {"10/05/2024", "D:\\dossiers\\QUORNA\\", "2405", 1},  // exact case
        {"10/05/2024", "D:\\quorna\\x\\", "2405", 1},
    };
    for (const Case& c : cases) {
        const auto p = immatPrefix(c.date, c.folder);
        ASSERT_TRUE(p) << c.date;
        EXPECT_EQ(p->text, c.prefix) << c.folder;
        EXPECT_EQ(p->firstSequence, c.first) << c.folder;
    }
    EXPECT_FALSE(immatPrefix("__/__/____", "D:\\"));
    EXPECT_FALSE(immatPrefix("31/02/2024", "D:\\"));
    // 9505 + 1000 = 10505 has five digits, so immatPrefix returns no value instead of a malformed
    // prefix.
    EXPECT_FALSE(immatPrefix("10/05/2095", "D:\\quorna\\"));  // 9505 + 1000 has five digits
}

// The next number of a month, with units already in borvex.mdb and in the archive.
TEST(ImmatNumbering, NextNumberOfAMonth) {
    struct Case {
        const char* name;
        QStringList units;     // borvex.mdb
        QStringList archived;  // historic.mdb
        const char* folder;
        qint64 first;
        int available;
    } cases[] = {
        {"first of a month", {"24040007", "24060001"}, {}, "/d/", 24050001, 9999},
        {"next", {"24050001", "24050041", "24050002"}, {}, "/d/", 24050042, 9958},
        {"archived units", {"24050003"}, {"24050040", "24040999"}, "/d/", 24050041, 9959},
        {"only archived", {}, {"24050012"}, "/d/", 24050013, 9987},
        {"month full", {"24059999"}, {}, "/d/", 24060000, 0},
        {"not eight digits ignored", {"2405001", "2405ABCD"}, {}, "/d/", 24050001, 9999},
        {"quorna first", {"24050001"}, {}, "/d/quorna/", 34051001, 8999},
        {"quorna next", {"34051001"}, {"34051005"}, "/d/quorna/", 34051006, 8994},
    };
    for (const Case& c : cases) {
        StockContext t;
        db::Database archive = t.dossier.open("historic.mdb");
        for (const QString& imm : c.units) t.addUnit(imm);
        for (const QString& imm : c.archived) t.addUnit(archive, imm);
        const ImmatPrefix prefix = *immatPrefix("10/05/2024", c.folder);
        const QString path = archivePath(t.dossier.dataFolder());
        NumberBlock block;
        {
            ArchivedUnits attached(t.db, path);
            EXPECT_TRUE(attached.attached());
            db::Transaction inside(t.db);
            block = nextImmatriculations(t.db, inside, attached, prefix);
        }
        EXPECT_EQ(block.first, c.first) << c.name;
        EXPECT_EQ(block.available, c.available) << c.name;
        // The peek opens the archive from its path and must agree with the numbering done inside a
        // transaction.
        const NumberBlock peeked = peekNextImmatriculations(t.db, path, prefix);
        EXPECT_EQ(peeked.first, c.first) << c.name;
    }
}

TEST(ImmatNumbering, ArchiveAbsentOrWithoutUnits) {
    StockContext t;
    t.addUnit("24050004");
    const ImmatPrefix prefix = *immatPrefix("10/05/2024", "/d/");
    EXPECT_EQ(peekNextImmatriculations(t.db, t.dossier.root() + "/none/historic.mdb", prefix).first,
              24050005);
    // A file without strproduit is not attached, and detaching leaves the connection usable.
    db::Database other = db::Database::openOrCreate(t.dossier.root() + "/empty.mdb");
    other.exec("CREATE TABLE x (a TEXT)");
    {
        ArchivedUnits attached(t.db, t.dossier.root() + "/empty.mdb");
        EXPECT_FALSE(attached.attached());
    }
    {
        ArchivedUnits attached(t.db, archivePath(t.dossier.dataFolder()));
        EXPECT_TRUE(attached.attached());
    }
    EXPECT_EQ(t.db.scalar("SELECT COUNT(*) FROM pragma_database_list").toInt(), 1);
    // A damaged archive is reported, and leaves nothing attached.
    QFile bad(t.dossier.root() + "/bad.mdb");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write(QByteArray(4096, 'x'));
    bad.close();
    // A file that is not a database makes ArchivedUnits throw. The list count that follows shows
    // it left nothing attached.
    EXPECT_THROW(ArchivedUnits(t.db, t.dossier.root() + "/bad.mdb"), db::DbError);
    EXPECT_EQ(t.db.scalar("SELECT COUNT(*) FROM pragma_database_list").toInt(), 1);
}

TEST(ImmatNumbering, RoomInTheMonth) {
    // checkRoom returns no value when the quantity fits and a refusal otherwise. The refusal names
    // the room left, or gives kMonthFullMessage when none is left.
    EXPECT_FALSE(checkRoom({24059990, 10}, 10));
    const auto passing = checkRoom({24059990, 10}, 11);
    ASSERT_TRUE(passing);
    EXPECT_TRUE(passing->message.contains("10 immatriculation(s)"));
    const auto full = checkRoom({24060000, 0}, 1);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->message, kMonthFullMessage);
}

TEST(ImmatNumbering, LookUpReadsTheIndex) {
    StockContext t;
    // beginsWithBounds turns the prefix into range parameters, so the highest-number query can use
    // an index instead of scanning strproduit.
    const QString plan = db::queryPlan(t.db, highestNumberSql(), db::beginsWithBounds("2405"));
    EXPECT_TRUE(plan.contains("INDEX")) << plan.toStdString();
    EXPECT_FALSE(plan.contains("SCAN strproduit\n")) << plan.toStdString();
}

}  // namespace
}  // namespace borvex::stock

namespace borvex::stock {
namespace {

// The stock entry numbers past the archived units where the unit archive puts them: in KA with
// KR and a user code, the data folder, not the user folder of vente.mdb.
TEST(UnitArchiveFolder, EntryLooksWhereTheUnitsAreArchived) {
    // With KA and KR the archive folder is rep_don whatever the user code. With KF and KS it is
    // rep_alt. entryContext carries the same folder.
    const struct {
        const char* inst;
        const char* acc;
        const char* user;
        const char* folder;
    } cases[] = {{"KA", "KR", "P1", "d"}, {"KA", "KR", "", "d"}, {"KF", "KS", "P1", "a"}};
    for (const auto& c : cases) {
        shell::AppState s;
        s.cod_inst = c.inst;
        s.cod_acc = c.acc;
        s.cod_uti = c.user;
        s.rep_don = "d";
        s.rep_alt = "a";
        s.rep_uti = "u";
        EXPECT_EQ(unitArchiveFolder(s), c.folder) << c.inst << c.acc << c.user;
        EXPECT_EQ(entryContext(s, QDate(2026, 1, 5)).archiveFolder, c.folder);
    }
}

}  // namespace
}  // namespace borvex::stock
