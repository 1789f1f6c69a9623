#include "platform/db/repair.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <thread>

#include "db_fixture.h"
#include "fixtures/write_failure.h"
#include "platform/db/native_statement.h"

namespace borvex::db {
namespace {

class RepairTest : public testing::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        db_.exec("CREATE TABLE strproduit (imm_art TEXT, pro_li1 TEXT)");
        Transaction tx(db_);
        Statement ins = db_.prepareInsert("strproduit", {"imm_art", "pro_li1"});
        for (int i = 0; i < 3000; ++i) ins.exec({QString::number(i), QString(200, 'x')});
        tx.commit();
        db_.exec("DELETE FROM strproduit WHERE CAST(imm_art AS INTEGER) >= 100");
    }
    QByteArray bytes() const {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList leftovers() const {
        return QDir(folder()).entryList({"test.mdb?*"}, QDir::AllEntries | QDir::NoDotAndDotDot);
    }
};

TEST_F(RepairTest, CompactsAndKeepsEveryRow) {
    db_.close();
    const RepairResult r = repairAndCompact(path());
    EXPECT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_FALSE(r.originalDamaged);
    EXPECT_LT(r.sizeAfter, r.sizeBefore / 4);
    EXPECT_EQ(r.message, QStringLiteral("Base réparée et compactée : %1").arg(path()));
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
    Database again = Database::openPath(path());
    EXPECT_EQ(again.scalar("SELECT COUNT(*) FROM strproduit").toInt(), 100);
    EXPECT_EQ(again.scalar("PRAGMA integrity_check").toString(), "ok");
}

TEST_F(RepairTest, TheOriginalStaysWhenTheCopyCannotBeMade) {
    db_.close();
    const QByteArray before = bytes();
    RepairResult r;
    {
        borvex::testing::FileSizeLimit full(8192);  // the disk fills up during the copy
        r = repairAndCompact(path());
    }
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.startsWith("La copie n'a pas pu être créée")) << r.message.toStdString();
    EXPECT_TRUE(r.message.endsWith("Le fichier d'origine est conservé."))
        << r.message.toStdString();
    EXPECT_EQ(bytes(), before);
    EXPECT_FALSE(QFile::exists(path() + ".bak"));
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
}

// Another user of the shared folder plants links where the copy and the kept file used to go,
// pointing elsewhere: nothing is written through them, and the repair goes on.
TEST_F(RepairTest, LinksPlantedBesideTheFileAreNeverWrittenThrough) {
    db_.exec("CREATE INDEX ix_imm ON strproduit (imm_art)");
    // Another tool, without this program's defensive mode, damages the file.
    sqlite3_db_config(detail::nativeHandle(db_.handle()), SQLITE_DBCONFIG_DEFENSIVE, 0, nullptr);
    db_.exec("PRAGMA writable_schema=ON");
    db_.exec("UPDATE sqlite_master SET sql = ? WHERE name = ?",
             {"CREATE INDEX ix_imm ON strproduit (imm_art DESC)", "ix_imm"});
    db_.close();
    QTemporaryDir elsewhere;
    const QString stolen = elsewhere.filePath("stolen.mdb");
    const QString stolenBackup = elsewhere.filePath("stolen.bak");
    ASSERT_TRUE(QFile::link(stolen, path() + ".compact.tmp"));  // dangling
    ASSERT_TRUE(QFile::link(stolenBackup, path() + ".bak"));

    const RepairResult r = repairAndCompact(path());
    EXPECT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.keptBackup, path() + ".bak1");
    EXPECT_FALSE(QFileInfo::exists(stolen));
    EXPECT_FALSE(QFileInfo::exists(stolenBackup));
    EXPECT_TRUE(QFileInfo(path() + ".compact.tmp").isSymLink());
    EXPECT_EQ(QDir(folder()).entryList({"*.compact-*"}, QDir::AllEntries | QDir::System),
              QStringList());
    Database again = Database::openPath(path());
    EXPECT_EQ(again.scalar("PRAGMA integrity_check").toString(), "ok");
}

TEST_F(RepairTest, AFileInUseIsRefusedAndLeftAlone) {
    Transaction busy(db_);  // another workstation writing
    const QByteArray before = bytes();
    const RepairResult r = repairAndCompact(path());
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.inUse);
    EXPECT_EQ(bytes(), before);
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
}

// A workstation keeps committing while the file is compacted: every commit it was told about is
// in the file afterwards, its connection and one opened before the repair go on reading and
// writing, and the repair either ran whole or was refused.
TEST_F(RepairTest, ARepairRacingAWriterLosesNoCommitAndOpenConnectionsGoOn) {
    ASSERT_EQ(db_.scalar("SELECT COUNT(*) FROM strproduit").toInt(), 100);  // read before
    std::atomic<bool> stop{false};
    std::atomic<int> committed{0};
    std::thread writer([&] {
        try {
            Database w = Database::openPath(path());
            fast(w);
            while (!stop) {
                Transaction tx(w);
                w.insert("strproduit", Record({"imm_art", "pro_li1"},
                                              {QString("W%1").arg(committed.load()), "écrit"}));
                tx.commit();
                // Pauses of every length, so that commits fall before, during and after each
                // step of the repair.
                static constexpr int kPauseUs[] = {300, 1000, 5000, 20000};
                std::this_thread::sleep_for(std::chrono::microseconds(kPauseUs[committed++ % 4]));
            }
        } catch (const DbError& e) {
            ADD_FAILURE() << "writer: " << e.number() << " " << e.text().toStdString();
        }
    });
    auto waitForCommits = [&](int n) {
        for (int i = 0; i < 2000 && committed < n; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    int repaired = 0;
    for (int round = 1; round <= 4; ++round) {
        waitForCommits(round * 12);
        const RepairResult r = repairAndCompact(path());
        if (r.ok)
            ++repaired;
        else
            EXPECT_TRUE(r.inUse) << r.message.toStdString();
    }
    waitForCommits(committed + 12);  // the writer goes on after the last repair
    stop = true;
    writer.join();
    EXPECT_GE(repaired, 1);

    const int n = committed;
    EXPECT_EQ(db_.scalar("SELECT COUNT(*) FROM strproduit WHERE imm_art LIKE 'W%'").toInt(), n);
    EXPECT_EQ(db_.scalar("SELECT COUNT(DISTINCT imm_art) FROM strproduit WHERE imm_art LIKE 'W%'")
                  .toInt(),
              n);
    EXPECT_TRUE(
        db_.selectOne("SELECT 1 FROM strproduit WHERE imm_art = ?", {QString("W%1").arg(n - 1)}));
    db_.insert("strproduit", Record({"imm_art"}, {"après"}));
    EXPECT_EQ(db_.scalar("SELECT COUNT(*) FROM strproduit").toInt(), 100 + n + 1);
    EXPECT_EQ(db_.scalar("PRAGMA integrity_check").toString(), "ok");
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
}

TEST_F(RepairTest, ADamagedOriginalIsRepairedAndKeptBeside) {
    // An index whose declared order no longer matches its entries: rows are missing from it.
    db_.exec("CREATE INDEX ix_imm ON strproduit (imm_art)");
    // Another tool, without this program's defensive mode, damages the file.
    sqlite3_db_config(detail::nativeHandle(db_.handle()), SQLITE_DBCONFIG_DEFENSIVE, 0, nullptr);
    db_.exec("PRAGMA writable_schema=ON");
    db_.exec("UPDATE sqlite_master SET sql = ? WHERE name = ?",
             {"CREATE INDEX ix_imm ON strproduit (imm_art DESC)", "ix_imm"});
    db_.close();
    {
        Database damaged = Database::openPath(path());
        ASSERT_NE(damaged.scalar("PRAGMA integrity_check").toString(), "ok");
    }
    const QByteArray before = bytes();

    const RepairResult r = repairAndCompact(path());
    EXPECT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_TRUE(r.originalDamaged);
    EXPECT_EQ(r.keptBackup, path() + ".bak");
    EXPECT_EQ(r.message, QStringLiteral("Le fichier %1 était endommagé : il est réparé et "
                                        "compacté, l'ancien fichier est gardé sous %1.bak.")
                             .arg(path()));
    QFile kept(r.keptBackup);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), before);
    Database again = Database::openPath(path());
    EXPECT_EQ(again.scalar("PRAGMA integrity_check").toString(), "ok");
    EXPECT_EQ(again.scalar("SELECT COUNT(*) FROM strproduit WHERE imm_art >= ''").toInt(), 100);
}

TEST_F(RepairTest, AMissingFileIsReported) {
    const RepairResult r = repairAndCompact(folder() + "absent.mdb");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, QStringLiteral("Fichier introuvable : %1absent.mdb").arg(folder()));
}

}  // namespace
}  // namespace borvex::db
