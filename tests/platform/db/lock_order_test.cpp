#include "platform/db/lock_order.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "db_fixture.h"
#include "platform/db/attachment.h"

namespace borvex::db::testing {
namespace {

class LockOrderTest : public DbTest {
protected:
    // An empty database `name` in the test folder with a table `t`.
    QString file(const QString& name) {
        Database d = Database::openOrCreate(folder() + name);
        d.exec("CREATE TABLE IF NOT EXISTS t (a)");
        return folder() + name;
    }
    // The aliases of the files attached to `db`, in the order their locks are taken.
    static QStringList attachedOrder(Database& db) {
        QStringList names;
        for (const Record& r : db.select("SELECT name FROM pragma_database_list ORDER BY seq"))
            if (r.text("name") != "main" && r.text("name") != "temp") names << r.text("name");
        return names;
    }
};

TEST_F(LockOrderTest, DocumentsThenMainThenArchiveThenTheRest) {
    const QStringList order{
        "C:\\DOSSIER\\VENTE.MDB", "x/proforma.mdb", "veldanor.mdb", "/d/Borvex.mdb",
        "historic.mdb",           "ancillaire.mdb", "tri.mdb"};
    for (int i = 0; i + 1 < order.size(); ++i)
        EXPECT_LE(lockRank(order[i]), lockRank(order[i + 1])) << order[i].toStdString();
    EXPECT_LT(lockRank("vente.mdb"), lockRank("proforma.mdb"));
    EXPECT_LT(lockRank("veldanor.mdb"), lockRank("borvex.mdb"));
    EXPECT_LT(lockRank("borvex.mdb"), lockRank("historic.mdb"));
    EXPECT_LT(lockRank("historic.mdb"), lockRank("compta.mdb"));
    EXPECT_EQ(lockRank("compta.mdb"), lockRank("tri.mdb"));
}

// Attached in any order, the files are held in the lock order; the aliases and the read-only
// attachments stay as they were.
TEST_F(LockOrderTest, AttachKeepsTheOrder) {
    Database db = Database::openPath(file("vente.mdb"));
    attach(db, file("ancillaire.mdb"), "anc");
    attach(db, file("historic.mdb"), "hist", Access::ReadOnly);
    attach(db, file("borvex.mdb"), "bvx");
    attach(db, file("proforma.mdb"), "prf", Access::ReadOnly);
    EXPECT_EQ(attachedOrder(db), (QStringList{"prf", "bvx", "hist", "anc"}));
    db.exec("INSERT INTO bvx.t VALUES (1)");
    db.exec("INSERT INTO anc.t VALUES (2)");
    EXPECT_THROW(db.exec("INSERT INTO hist.t VALUES (3)"), DbError);  // still read-only
    EXPECT_THROW(db.exec("INSERT INTO prf.t VALUES (4)"), DbError);
    EXPECT_EQ(db.scalar("PRAGMA anc.journal_mode").toString(), "delete");
    detach(db, "bvx");
    EXPECT_EQ(attachedOrder(db), (QStringList{"prf", "hist", "anc"}));
}

TEST_F(LockOrderTest, AFileThatLocksFirstIsNeverAttachedForWriting) {
    Database main = Database::openPath(file("borvex.mdb"));
    try {
        attach(main, file("vente.mdb"), "vte");
        FAIL() << "vente.mdb attached for writing to borvex.mdb";
    } catch (const DbError& e) {
        EXPECT_EQ(e.number(), err::kGeneric);
    }
    EXPECT_TRUE(attachedOrder(main).isEmpty());
    attach(main, file("vente.mdb"), "vte", Access::ReadOnly);  // read only: no write lock
    EXPECT_EQ(attachedOrder(main), QStringList{"vte"});
}

// A read-only file takes no write lock: another workstation writes it during the transaction.
TEST_F(LockOrderTest, AReadOnlyFileStaysFreeForWriters) {
    attach(db_, file("historic.mdb"), "hist", Access::ReadOnly);
    Database other = Database::openPath(folder() + "historic.mdb");
    other.exec("PRAGMA busy_timeout=0");
    Transaction tx(db_);
    EXPECT_EQ(db_.scalar("SELECT COUNT(*) FROM hist.t").toInt(), 0);
    other.exec("BEGIN IMMEDIATE");
    other.exec("INSERT INTO t VALUES (1)");
    other.exec("ROLLBACK");
}

// A workstation stopped in the middle of a commit leaves a journal that only a writer can roll
// back: the read-only attachment has it rolled back first and reads the file as it was.
TEST_F(LockOrderTest, AReadOnlyFileWithAnInterruptedCommitIsMadeWholeFirst) {
    {
        Database d = Database::openOrCreate(folder() + "source.mdb");
        d.exec("CREATE TABLE t (n, v)");
        d.exec(
            "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 2000) "
            "INSERT INTO t SELECT n, zeroblob(500) FROM c");
    }
    {
        // Changes larger than the page cache go to the file before the commit, the old pages to
        // the journal; the copy taken then is what a stopped workstation leaves.
        Database writer = Database::openPath(folder() + "source.mdb");
        writer.exec("PRAGMA cache_size=10");
        writer.exec("BEGIN IMMEDIATE");
        writer.exec("UPDATE t SET n = -n, v = randomblob(500)");
        ASSERT_TRUE(QFile::exists(folder() + "source.mdb-journal"));
        ASSERT_TRUE(QFile::copy(folder() + "source.mdb", folder() + "historic.mdb"));
        ASSERT_TRUE(
            QFile::copy(folder() + "source.mdb-journal", folder() + "historic.mdb-journal"));
        writer.exec("ROLLBACK");
    }
    ASSERT_TRUE(QFile::exists(folder() + "historic.mdb-journal"));
    attach(db_, folder() + "historic.mdb", "hist", Access::ReadOnly);
    EXPECT_EQ(db_.scalar("SELECT COUNT(*) FROM hist.t WHERE n > 0").toInt(), 2000);
    EXPECT_FALSE(QFile::exists(folder() + "historic.mdb-journal"));
}

// One connection over the files a writer spans, opened on the first of the order; a file that is
// not required may be absent.
TEST_F(LockOrderTest, OrderedFilesOpenOnTheFirstFileOfTheOrder) {
    OrderedFiles files({{file("historic.mdb"), "hist", false},
                        {file("borvex.mdb"), "bvx"},
                        {folder() + "vente.mdb", "vte", false}});
    EXPECT_FALSE(files.has("vte"));
    EXPECT_EQ(files.schema("bvx"), "\"main\"");
    EXPECT_EQ(files.schema("hist"), "\"hist\"");
    EXPECT_THROW(files.schema("vte"), DbError);
    files.db().exec("INSERT INTO " + files.schema("hist") + ".t VALUES (1)");

    OrderedFiles all({{folder() + "historic.mdb", "hist"},
                      {folder() + "borvex.mdb", "bvx"},
                      {file("vente.mdb"), "vte"}});
    EXPECT_EQ(all.schema("vte"), "\"main\"");
    EXPECT_EQ(attachedOrder(all.db()), (QStringList{"bvx", "hist"}));
    EXPECT_EQ(all.db().scalar("SELECT COUNT(*) FROM hist.t").toInt(), 1);

    try {
        OrderedFiles missing({{folder() + "absent.mdb", "abs"}, {folder() + "borvex.mdb", "bvx"}});
        FAIL() << "a required file was missing";
    } catch (const DbError& e) {
        EXPECT_EQ(e.number(), err::kFileNotFound);
    }
    EXPECT_FALSE(QFileInfo::exists(folder() + "absent.mdb"));
}

}  // namespace
}  // namespace borvex::db::testing
