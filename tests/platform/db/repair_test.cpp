#include "platform/db/repair.h"

#include <QDir>
#include <QFile>

#include "db_fixture.h"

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
    // Something that is not a file stands where the copy goes.
    ASSERT_TRUE(QDir(folder()).mkpath("test.mdb.compact.tmp/occupied"));
    const QByteArray before = bytes();
    const RepairResult r = repairAndCompact(path());
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.endsWith("Le fichier d'origine est conservé."))
        << r.message.toStdString();
    EXPECT_EQ(bytes(), before);
    EXPECT_FALSE(QFile::exists(path() + ".bak"));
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

TEST_F(RepairTest, AMissingFileIsReported) {
    const RepairResult r = repairAndCompact(folder() + "absent.mdb");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, QStringLiteral("Fichier introuvable : %1absent.mdb").arg(folder()));
}

}  // namespace
}  // namespace borvex::db
