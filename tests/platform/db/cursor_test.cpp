#include "platform/db/cursor.h"

#include "db_fixture.h"

namespace borvex::db {
namespace {

class CursorTest : public testing::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        db_.exec("CREATE TABLE t (k TEXT)");
        for (const char* k : {"a", "b", "c", "b"}) db_.insert("t", Record({"k"}, {k}));
    }
    static bool isB(const Record& r) { return r.text("k") == "b"; }
    static void expectNoCurrent(const Cursor& c) {
        try {
            c.current();
            FAIL() << "a current row at position " << c.position();
        } catch (const DbError& e) {
            EXPECT_EQ(e.number(), err::kNoCurrentRecord);
            EXPECT_EQ(e.text(), QStringLiteral("Aucun enregistrement en cours."));
        }
    }
};

TEST_F(CursorTest, EmptySetIsAtBothEndsAndEveryMoveFails) {
    Cursor c(db_, "SELECT rowid, k FROM t WHERE k = ?", {"none"});
    EXPECT_TRUE(c.empty());
    EXPECT_TRUE(c.bof());
    EXPECT_TRUE(c.eof());
    expectNoCurrent(c);
    for (auto move :
         {&Cursor::moveFirst, &Cursor::moveLast, &Cursor::moveNext, &Cursor::movePrevious}) {
        try {
            (c.*move)();
            FAIL() << "a move succeeded on an empty set";
        } catch (const DbError& e) {
            EXPECT_EQ(e.number(), err::kNoCurrentRecord);
        }
    }
    EXPECT_FALSE(c.findFirst(isB));
    EXPECT_TRUE(c.bof() && c.eof());
}

TEST_F(CursorTest, MovesPastEitherEndLeaveNoCurrentRowAndComeBack) {
    Cursor c(db_, "SELECT rowid, k FROM t ORDER BY rowid");
    ASSERT_EQ(c.count(), 4);
    EXPECT_FALSE(c.bof());
    EXPECT_EQ(c.text("k"), "a");  // opened on the first row

    c.moveLast();
    EXPECT_EQ(c.text("k"), "b");
    c.moveNext();
    EXPECT_TRUE(c.eof());
    EXPECT_FALSE(c.bof());
    EXPECT_EQ(c.position(), 4);
    expectNoCurrent(c);
    EXPECT_THROW(c.moveNext(), DbError);  // a second move past the end fails, as a dynaset does
    c.movePrevious();                     // the move the other way comes back to the table
    EXPECT_EQ(c.text("k"), "b");

    c.moveFirst();
    c.movePrevious();
    EXPECT_TRUE(c.bof());
    EXPECT_EQ(c.position(), -1);
    expectNoCurrent(c);
    EXPECT_THROW(c.movePrevious(), DbError);
    c.moveNext();
    EXPECT_EQ(c.text("k"), "a");
}

TEST_F(CursorTest, FindMovesToMatchesAndStaysOnNoMatch) {
    Cursor c(db_, "SELECT rowid, k FROM t ORDER BY rowid");
    ASSERT_TRUE(c.findFirst(isB));
    EXPECT_EQ(c.value("rowid").toInt(), 2);
    ASSERT_TRUE(c.findNext(isB));
    EXPECT_EQ(c.value("rowid").toInt(), 4);
    EXPECT_FALSE(c.findNext(isB));  // NoMatch: the current row does not change
    EXPECT_EQ(c.value("rowid").toInt(), 4);
    ASSERT_TRUE(c.findPrevious(isB));
    EXPECT_EQ(c.value("rowid").toInt(), 2);
    ASSERT_TRUE(c.findLast(isB));
    EXPECT_EQ(c.value("rowid").toInt(), 4);
    EXPECT_FALSE(c.findFirst([](const Record& r) { return r.text("k") == "z"; }));
    EXPECT_EQ(c.value("rowid").toInt(), 4);
    // From after the last row a forward search finds nothing, a backward one finds the last match.
    c.moveLast();
    c.moveNext();
    EXPECT_FALSE(c.findNext(isB));
    EXPECT_TRUE(c.eof());
    EXPECT_TRUE(c.findPrevious(isB));
    EXPECT_EQ(c.value("rowid").toInt(), 4);
}

TEST_F(CursorTest, RequeryShowsNewRowsFromTheFirst) {
    Cursor c(db_, "SELECT rowid, k FROM t ORDER BY k");
    c.moveLast();
    db_.insert("t", Record({"k"}, {"0"}));
    c.requery();
    EXPECT_EQ(c.count(), 5);
    EXPECT_EQ(c.text("k"), "0");
}

}  // namespace
}  // namespace borvex::db
