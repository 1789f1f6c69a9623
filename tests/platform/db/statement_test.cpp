// Prepared statements run on the SQLite handle itself: they must store and read values exactly
// as the Qt SQL path does, report engine failures the same way and survive their connection.

#include "db_fixture.h"

namespace borvex::db {
namespace {

using testing::DbTest;

class StatementTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        db_.exec("CREATE TABLE t (k TEXT UNIQUE, v)");
    }
};

TEST_F(StatementTest, ValuesRoundTripAsTheQtPathStoresAndReadsThem) {
    struct Case {
        const char* what;
        QVariant in;
    };
    const Case cases[] = {
        {"never written", QVariant()},
        {"null text", QVariant(QString())},
        {"empty text", QVariant(QString(""))},
        {"accents", QVariant(QStringLiteral("Prothèse de hanche « Ø 28 » €"))},
        {"quotes", QVariant(QStringLiteral("x'); DROP TABLE t; --\""))},
        {"real", QVariant(1234.5)},
        {"int", QVariant(7)},
        {"int64", QVariant(qint64(1) << 40)},
        {"bool", QVariant(true)},
        {"blob", QVariant(QByteArray("a\0b", 3))},
    };
    Statement ins = db_.prepareInsert("t", {"k", "v"});
    Statement byKey = db_.prepare("SELECT k, v, typeof(v) AS kind FROM t WHERE k = ?");
    for (const Case& c : cases) {
        const QString key = QString::fromLatin1(c.what);
        // Written once through each path, read back through each path: all four must agree.
        ins.exec({key, c.in});
        db_.insert("t", Record({"k", "v"}, {key + "/qt", c.in}));
        const QVector<Record> native = byKey.select({key});
        ASSERT_EQ(native.size(), 1) << c.what;
        const Record qtRead =
            *db_.selectOne("SELECT k, v, typeof(v) AS kind FROM t WHERE k = ?", {key});
        const Record fromQtWrite = byKey.select({key + "/qt"}).value(0);

        EXPECT_EQ(native[0].names(), qtRead.names()) << c.what;
        for (const Record& r : {qtRead, fromQtWrite}) {
            EXPECT_EQ(native[0].value("kind"), r.value("kind")) << c.what;
            EXPECT_EQ(native[0].value("v").isNull(), r.value("v").isNull()) << c.what;
            EXPECT_EQ(native[0].value("v").typeId(), r.value("v").typeId()) << c.what;
            EXPECT_EQ(native[0].value("v"), r.value("v")) << c.what;
        }
    }
    // The kinds the windows rely on.
    const auto kind = [&](const char* key) { return byKey.select({key}).value(0).value("v"); };
    EXPECT_FALSE(kind("never written").isValid());
    EXPECT_FALSE(kind("null text").isValid());
    EXPECT_EQ(kind("empty text").typeId(), QMetaType::QString);
    EXPECT_FALSE(kind("empty text").isNull());
    EXPECT_EQ(kind("accents").toString(), QStringLiteral("Prothèse de hanche « Ø 28 » €"));
    EXPECT_EQ(kind("real").typeId(), QMetaType::Double);
    EXPECT_EQ(kind("int64").toLongLong(), qint64(1) << 40);
    // Column names as the query gives them, quotes removed as Qt SQL removes them.
    EXPECT_EQ(db_.prepare("SELECT \"k\", count(\"v\") FROM t").select({}).value(0).names(),
              QStringList({"k", "count(v)"}));
}

// Rows read one at a time must be the rows select() gives, whatever a column holds from one row
// to the next, and a row kept by the visitor must stay as it was read.
TEST_F(StatementTest, RowsReadOneAtATimeAreTheRowsSelectGives) {
    const QVariant values[] = {
        "même", "même", "autre",         QVariant(), "même", 7, "7", 2.5, QByteArray("m\0x", 3),
        "",     "",     QString("même"), QVariant(), "même"};
    db_.exec("CREATE TABLE u (x)");
    Statement ins = db_.prepareInsert("t", {"k", "v"});
    for (int i = 0; i < int(std::size(values)); ++i)
        ins.exec({QStringLiteral("k%1").arg(i, 2, 10, QChar('0')), values[i]});
    const QString sql = QStringLiteral("SELECT k, v, typeof(v) AS kind FROM t ORDER BY k");
    const QVector<Record> selected = db_.select(sql);

    QVector<Record> kept;
    db_.forEachRow(sql, {}, [&](const Record& r) {
        kept << r;
        db_.exec("INSERT INTO u (x) VALUES (?)", {r.value("k")});  // other statements meanwhile
        return true;
    });
    ASSERT_EQ(kept.size(), selected.size());
    for (int i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(kept[i].names(), selected[i].names()) << i;
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(kept[i].value(c).typeId(), selected[i].value(c).typeId()) << i << c;
            EXPECT_EQ(kept[i].value(c), selected[i].value(c)) << i << c;
        }
    }
    EXPECT_EQ(db_.scalar("SELECT count(*) FROM u").toInt(), kept.size());

    // Stopped by the visitor: no row after, and the statement is free for the next read.
    int seen = 0;
    db_.forEachRow(sql, {}, [&](const Record&) { return ++seen < 3; });
    EXPECT_EQ(seen, 3);
    EXPECT_THROW(db_.forEachRow("SELECT * FROM nowhere", {}, [](const Record&) { return true; }),
                 DbError);
}

TEST_F(StatementTest, EngineFailuresCarryTheirCodeAndLeaveTheStatementUsable) {
    Transaction tx(db_);
    Statement ins = db_.prepareInsert("t", {"k", "v"});
    ins.exec({"a", 1});
    try {
        ins.exec({"a", 2});
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_EQ(e.number(), 2067);  // SQLITE_CONSTRAINT_UNIQUE, as the Qt path reports it
        EXPECT_TRUE(e.fromEngine());
        EXPECT_TRUE(e.text().contains("UNIQUE")) << e.text().toStdString();
    }
    EXPECT_EQ(ins.exec({"b", 2}), 1);
    EXPECT_EQ(ins.lastInsertRowid(), 2);
    tx.commit();  // the failed run left no statement busy
    EXPECT_EQ(db_.scalar("SELECT group_concat(k, '') FROM t").toString(), "ab");

    try {
        db_.prepare("SELECT * FROM nowhere");
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_EQ(e.number(), 1);
        EXPECT_TRUE(e.fromEngine());
        EXPECT_TRUE(e.text().contains("nowhere")) << e.text().toStdString();
    }
    Statement sel = db_.prepare("SELECT k FROM t WHERE v = ?");
    EXPECT_THROW(sel.select({}), DbError);      // too few values
    EXPECT_THROW(sel.select({1, 2}), DbError);  // too many
    EXPECT_THROW(db_.prepare("DELETE FROM t; DELETE FROM t"), DbError);
    EXPECT_EQ(db_.scalar("SELECT COUNT(*) FROM t").toInt(), 2);
}

TEST_F(StatementTest, StatementsFollowAMovedDatabaseAndAreFinalizedWhenItCloses) {
    auto other = std::make_unique<Database>(Database::openPath(path()));
    Statement ins = other->prepareInsert("t", {"k", "v"});
    Database moved = std::move(*other);
    EXPECT_EQ(ins.exec({"a", 1}), 1);  // still on the same connection after the move
    other.reset();

    Statement sel = moved.prepare("SELECT k FROM t");
    moved.close();
    for (Statement* s : {&ins, &sel}) {
        try {
            s->exec({"b", 2});
            FAIL() << "no error";
        } catch (const DbError& e) {
            EXPECT_EQ(e.number(), err::kGeneric);
            EXPECT_EQ(e.text(), QStringLiteral("Base de données non ouverte."));
        }
    }
    EXPECT_EQ(ins.lastInsertRowid(), 0);

    // A Database destroyed while a statement lives: the statement is simply dead.
    std::optional<Statement> orphan;
    {
        Database scoped = Database::openPath(path());
        orphan.emplace(scoped.prepare("SELECT k FROM t"));
    }
    EXPECT_THROW(orphan->select({}), DbError);
    orphan.reset();
    EXPECT_EQ(db_.scalar("SELECT COUNT(*) FROM t").toInt(), 1);
}

}  // namespace
}  // namespace borvex::db
