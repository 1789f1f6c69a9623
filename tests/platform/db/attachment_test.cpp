#include "platform/db/attachment.h"

#include <QFileInfo>

#include "db_fixture.h"

namespace borvex::db::testing {
namespace {

class AttachmentTest : public DbTest {};

TEST_F(AttachmentTest, OneTransactionOverTwoFiles) {
    Database other = Database::openOrCreate(folder() + "other.mdb");
    other.exec("CREATE TABLE units (imm TEXT)");
    other.close();
    db_.exec("CREATE TABLE lines (imm TEXT)");
    attach(db_, folder() + "other.mdb", "oth");
    {
        Transaction tx(db_);
        db_.exec("INSERT INTO lines VALUES ('1')");
        db_.exec("INSERT INTO units VALUES ('1')");  // found in the attached file
    }                                                // rolled back: neither file keeps its row
    EXPECT_EQ(db_.scalar("SELECT COUNT(*) FROM lines").toInt(), 0);
    EXPECT_EQ(db_.scalar("SELECT COUNT(*) FROM oth.units").toInt(), 0);
    EXPECT_EQ(db_.scalar("PRAGMA oth.journal_mode").toString(), "delete");
    detach(db_, "oth");
    EXPECT_THROW(db_.scalar("SELECT COUNT(*) FROM oth.units"), DbError);
    detach(db_, "oth");  // twice is harmless
}

TEST_F(AttachmentTest, MissingFileIsNeverCreated) {
    try {
        attach(db_, folder() + "absent.mdb", "abs");
        FAIL() << "attached a missing file";
    } catch (const DbError& e) {
        EXPECT_EQ(e.number(), err::kFileNotFound);
    }
    EXPECT_FALSE(QFileInfo::exists(folder() + "absent.mdb"));
    Attachment optional(db_, folder() + "absent.mdb", "abs", false);
    EXPECT_FALSE(optional.attached());
    {
        Attachment scoped(db_, path(), "self");
        EXPECT_TRUE(scoped.attached());
    }
    EXPECT_THROW(db_.scalar("SELECT 1 FROM self.sqlite_master"), DbError);
}

}  // namespace
}  // namespace borvex::db::testing
