#include "platform/db/file_stamp.h"

#include "db_fixture.h"

namespace borvex::db::testing {
namespace {

class FileStampTest : public DbTest {};

// Every commit moves the stamp on, even one that leaves the size as it was; reading, or a write
// still in progress or rolled back, does not.
TEST_F(FileStampTest, MovesOnWithEveryCommitOnly) {
    db_.exec("CREATE TABLE t (a)");
    db_.exec("INSERT INTO t VALUES ('x')");
    const FileStamp before = fileStamp(path());
    EXPECT_TRUE(before.exists);
    db_.scalar("SELECT COUNT(*) FROM t");
    EXPECT_EQ(fileStamp(path()), before);
    {
        Transaction tx(db_);
        db_.exec("UPDATE t SET a = 'y'");
        EXPECT_EQ(fileStamp(path()), before);
    }
    EXPECT_EQ(fileStamp(path()), before);
    db_.exec("UPDATE t SET a = 'z'");
    const FileStamp after = fileStamp(path());
    EXPECT_EQ(after.size, before.size);
    EXPECT_NE(after, before);
    EXPECT_FALSE(fileStamp(folder() + "absent.mdb").exists);
}

}  // namespace
}  // namespace borvex::db::testing
