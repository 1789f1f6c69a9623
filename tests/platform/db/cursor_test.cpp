#include "platform/db/cursor.h"

#include "db_fixture.h"

namespace borvex::db {
namespace {

class CursorTest : public testing::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        db_.exec("CREATE TABLE t (k TEXT, n REAL)");
        // rowids 1..5
        const QVariantList ns{3.0, QVariant(), 1.0, 2.0, 5.0};
        const QStringList ks{"a", "b", "c", "b", "d"};
        for (int i = 0; i < ks.size(); ++i) db_.insert("t", Record({"k", "n"}, {ks[i], ns[i]}));
    }
    Cursor all(const QString& orderBy = {}) {
        return Cursor(db_, {.table = "t", .orderBy = orderBy});
    }
    static qint64 at(const Cursor& c) { return c.value("rowid").toLongLong(); }
    // The rowids from the current row to the end.
    static QList<qint64> walk(Cursor& c) {
        QList<qint64> seen;
        while (!c.eof()) {
            seen << at(c);
            c.moveNext();
        }
        return seen;
    }
    static void expectNoCurrent(const Cursor& c) {
        try {
            c.current();
            FAIL() << "a current row at position " << c.position();
        } catch (const DbError& e) {
            EXPECT_EQ(e.number(), err::kNoCurrentRecord);
            EXPECT_EQ(e.text(), QStringLiteral("Aucun enregistrement en cours."));
        }
        EXPECT_THROW(c.key(), DbError);
    }
};

TEST_F(CursorTest, EmptySetIsAtBothEndsAndEveryMoveFails) {
    Cursor c(db_, {.table = "t", .where = "k = ?", .params = {"none"}});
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
    EXPECT_FALSE(c.findFirst("k = ?", {"b"}));
    EXPECT_FALSE(c.findLast("k = ?", {"b"}));
    EXPECT_TRUE(c.bof() && c.eof());
}

TEST_F(CursorTest, MovesPastEitherEndLeaveNoCurrentRowAndComeBack) {
    Cursor c = all();
    ASSERT_EQ(c.count(), 5);
    EXPECT_FALSE(c.bof());
    EXPECT_EQ(c.text("k"), "a");  // opened on the first row
    EXPECT_EQ(c.key(), 1);

    c.moveLast();
    EXPECT_EQ(c.text("k"), "d");
    c.moveNext();
    EXPECT_TRUE(c.eof());
    EXPECT_FALSE(c.bof());
    EXPECT_EQ(c.position(), 5);
    expectNoCurrent(c);
    EXPECT_THROW(c.moveNext(), DbError);  // a second move past the end fails
    c.movePrevious();                     // the move the other way comes back to the table
    EXPECT_EQ(c.text("k"), "d");

    c.moveFirst();
    c.movePrevious();
    EXPECT_TRUE(c.bof());
    EXPECT_EQ(c.position(), -1);
    expectNoCurrent(c);
    EXPECT_THROW(c.movePrevious(), DbError);
    c.moveNext();
    EXPECT_EQ(c.text("k"), "a");
}

TEST_F(CursorTest, RowsComeInTheGivenOrderWithTheirColumns) {
    struct Case {
        const char* orderBy;
        QList<qint64> rowids;
    };
    // Nulls first going up; equal values keep table order.
    for (const Case& t :
         {Case{"", {1, 2, 3, 4, 5}}, Case{"n", {2, 3, 4, 1, 5}}, Case{"n DESC", {5, 1, 4, 3, 2}},
          Case{"k DESC", {5, 3, 2, 4, 1}}, Case{"k, n DESC", {1, 4, 2, 3, 5}}}) {
        Cursor c = all(t.orderBy);
        EXPECT_EQ(walk(c), t.rowids) << t.orderBy;
    }
    Cursor some(db_, {.table = "t", .where = "k <> ?", .params = {"b"}, .columns = {"k"}});
    EXPECT_EQ(walk(some), (QList<qint64>{1, 3, 5}));
    some.moveFirst();
    EXPECT_EQ(some.current().names(), (QStringList{"rowid", "k"}));
}

// Finds are SQL conditions with bound values; each case runs from a starting row. Forward and
// backward finds in table order and in an order of their own (its reverse is built from it).
TEST_F(CursorTest, FindsMoveToMatchesInTheCursorsOrderAndStayOnNoMatch) {
    using Find = bool (Cursor::*)(const QString&, const QVariantList&);
    const Find First = &Cursor::findFirst, Next = &Cursor::findNext, Last = &Cursor::findLast,
               Previous = &Cursor::findPrevious;
    struct Case {
        const char* orderBy;
        qint64 from;  // rowid to start on; 0 = before the first row, -1 = after the last
        Find find;
        const char* condition;
        QVariantList params;
        qint64 expected;  // rowid found; 0 = no match
    };
    const Case cases[] = {
        {"", 5, First, "k = ?", {"b"}, 2},
        {"", 2, Next, "k = ?", {"b"}, 4},
        {"", 4, Next, "k = ?", {"b"}, 0},
        {"", 4, Previous, "k = ?", {"b"}, 2},
        {"", 2, Previous, "k = ?", {"b"}, 0},
        {"", 1, Last, "k = ?", {"b"}, 4},
        {"", 1, First, "k = ?", {"z"}, 0},
        {"", 0, Next, "k = ?", {"b"}, 2},       // from before the first: the first match
        {"", -1, Next, "k = ?", {"b"}, 0},      // from after the last: nothing forward
        {"", -1, Previous, "k = ?", {"b"}, 4},  // ... and the last match backward
        {"", 1, First, "n IS NULL", {}, 2},
        {"", 1, Last, "n > ? AND k <> ?", {1.5, "d"}, 4},
        {"n DESC", 5, Next, "n < ?", {4.0}, 1},  // order: 5 1 4 3 2
        {"n DESC", 1, Next, "n < ?", {4.0}, 4},
        {"n DESC", 3, Previous, "n < ?", {4.0}, 4},
        {"n DESC", 5, Last, "n < ?", {4.0}, 3},  // 2 (null) is last but does not match
        {"n DESC", 5, Last, "n IS NULL OR n < ?", {4.0}, 2},
        {"n DESC", 2, Previous, "k = ?", {"b"}, 4},
        {"k, n DESC", 2, First, "k >= ?", {"b"}, 4},  // order: 1 4 2 3 5
        {"k, n DESC", 4, Next, "k >= ?", {"b"}, 2},
        {"k, n DESC", 5, Previous, "k = ?", {"b"}, 2},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(std::string(t.orderBy) + " / " + t.condition + " from " +
                     std::to_string(t.from));
        Cursor c = all(t.orderBy);
        if (t.from > 0) {
            ASSERT_TRUE(c.moveToKey(t.from));
        } else if (t.from == 0) {
            c.moveFirst();
            c.movePrevious();
        } else {
            c.moveLast();
            c.moveNext();
        }
        const int before = c.position();
        const bool found = (c.*t.find)(t.condition, t.params);
        EXPECT_EQ(found, t.expected != 0);
        if (t.expected) {
            EXPECT_EQ(at(c), t.expected);
        } else {
            EXPECT_EQ(c.position(), before);  // NoMatch: the cursor stays
            if (t.from > 0) {
                EXPECT_EQ(at(c), t.from);
            }
        }
    }
}

TEST_F(CursorTest, FindsSeeOnlyTheCursorsRowsAsTheyAreNow) {
    Cursor c(db_, {.table = "t", .where = "k <> ?", .params = {"c"}});  // rowids 1 2 4 5
    db_.insert("t", Record({"k"}, {"b"}));                              // 6: not in the cursor
    db_.updateRowid("t", 3, Record({"k"}, {"b"}));                      // 3: left out by where
    db_.updateRowid("t", 5, Record({"k"}, {"b"}));                      // 5: now matches
    EXPECT_TRUE(c.findLast("k = ?", {"b"}));
    EXPECT_EQ(at(c), 5);
    EXPECT_TRUE(c.findPrevious("k = ?", {"b"}));
    EXPECT_EQ(at(c), 4);
}

// Another connection writes after the cursor was filled: a changed row is read as it is when it
// becomes current; a deleted row is stepped over and leaves the cursor.
TEST_F(CursorTest, RowsAreReadWhenTheyBecomeCurrentAndDeletedOnesAreSkipped) {
    Cursor c = all("k");  // order: 1 2 4 3 5
    ASSERT_EQ(c.count(), 5);
    Database other = Database::openPath(path());
    other.updateRowid("t", 2, Record({"k"}, {"B changé"}));
    other.deleteRowid("t", 4);
    other.deleteRowid("t", 5);
    c.moveNext();
    EXPECT_EQ(c.text("k"), "B changé");  // read now; its place in the order stays
    c.moveNext();
    EXPECT_EQ(at(c), 3);  // 4 was deleted: stepped over
    EXPECT_EQ(c.count(), 4);
    c.moveNext();  // 5 was deleted too: the end
    EXPECT_TRUE(c.eof());
    EXPECT_EQ(c.count(), 3);
    c.moveLast();
    EXPECT_EQ(at(c), 3);

    // The current row deleted under the cursor: refresh goes on to what follows.
    c.moveFirst();
    other.deleteRowid("t", 1);
    EXPECT_EQ(c.text("k"), "a");  // what was read stays until the row is read again
    c.refresh();
    EXPECT_EQ(at(c), 2);
    other.updateRowid("t", 2, Record({"k"}, {"b"}));
    c.refresh();
    EXPECT_EQ(c.text("k"), "b");

    // Every remaining row deleted: moves end at EOF / BOF without a current row.
    other.exec("DELETE FROM t");
    c.moveLast();
    EXPECT_TRUE(c.empty());
    expectNoCurrent(c);
    EXPECT_FALSE(c.moveToKey(2));
}

TEST_F(CursorTest, RequeryTakesNewRowsAndLeavesDeletedOnes) {
    Cursor c = all("k");
    c.moveLast();
    db_.insert("t", Record({"k"}, {"0"}));
    db_.deleteRowid("t", 5);
    c.requery();
    EXPECT_EQ(c.count(), 5);
    EXPECT_EQ(c.text("k"), "0");
    EXPECT_FALSE(c.moveToKey(5));
    EXPECT_EQ(c.text("k"), "0");  // a bookmark that is gone leaves the cursor where it was
    EXPECT_TRUE(c.moveToKey(3));
    EXPECT_EQ(c.text("k"), "c");
}

TEST_F(CursorTest, AClosedDatabaseIsReportedNotTouched) {
    Cursor c = all();
    db_.close();
    EXPECT_THROW(c.moveNext(), DbError);
    EXPECT_THROW(c.findFirst("k = ?", {"b"}), DbError);
    EXPECT_THROW(c.requery(), DbError);
}

}  // namespace
}  // namespace borvex::db
