// Database::exec/select/... keep their statements prepared by SQL text: results must match what
// Qt SQL reads on the same connection, and a kept statement must never hold a lock, go stale
// after a schema change or outlive its connection.

#include <QSqlQuery>
#include <QSqlRecord>

#include "db_fixture.h"

namespace borvex::db {
namespace {

using testing::DbTest;

class QueryCacheTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        db_.exec("CREATE TABLE t (k TEXT, n REAL, i INTEGER, b BLOB)");
        db_.insert("t", Record({"k", "n", "i", "b"}, {"a", 1.5, 7, QByteArray("x\0y", 3)}));
        db_.insert("t", Record({"k"}, {"b"}));
    }

    // The same statement read by Qt SQL on the same connection.
    QVector<Record> readByQt(const QString& sql, const QVariantList& params = {}) {
        QSqlQuery q(db_.handle());
        EXPECT_TRUE(q.prepare(sql)) << sql.toStdString();
        for (int i = 0; i < params.size(); ++i) q.bindValue(i, params[i]);
        EXPECT_TRUE(q.exec()) << sql.toStdString();
        QVector<Record> rows;
        while (q.next()) {
            QStringList names;
            QVariantList values;
            for (int c = 0; c < q.record().count(); ++c) {
                names << q.record().fieldName(c);
                values << (q.isNull(c) ? QVariant() : q.value(c));
            }
            rows << Record(names, values);
        }
        return rows;
    }
};

TEST_F(QueryCacheTest, ResultsMatchQtSqlNamesTypesAndValues) {
    const QString queries[] = {
        "SELECT * FROM t ORDER BY k",
        "SELECT t.k, \"n\" AS \"the n\", i + 1, typeof(b), b FROM t ORDER BY k",
        "SELECT COUNT(*), MAX(n), group_concat(k, '') FROM t",
        "SELECT name FROM pragma_table_info('t')",
    };
    for (const QString& sql : queries) {
        for (int run = 0; run < 2; ++run) {  // prepared, then kept
            const QVector<Record> ours = db_.select(sql);
            const QVector<Record> qt = readByQt(sql);
            ASSERT_EQ(ours.size(), qt.size()) << sql.toStdString();
            for (int r = 0; r < ours.size(); ++r) {
                EXPECT_EQ(ours[r].names(), qt[r].names()) << sql.toStdString();
                for (int c = 0; c < qt[r].size(); ++c) {
                    EXPECT_EQ(ours[r].value(c).typeId(), qt[r].value(c).typeId())
                        << sql.toStdString() << " column " << c;
                    EXPECT_EQ(ours[r].value(c), qt[r].value(c)) << sql.toStdString();
                }
            }
        }
    }
}

TEST_F(QueryCacheTest, ExecCountsOnlyTheRowsThisStatementChanged) {
    EXPECT_EQ(db_.exec("UPDATE t SET n = 2"), 2);
    // Each of these changes no row: the previous count must not show through.
    const QString nothing[] = {"UPDATE t SET n = 3 WHERE k = 'none'",
                               "CREATE TABLE u (x)",
                               "BEGIN IMMEDIATE",
                               "COMMIT",
                               "PRAGMA user_version = 3",
                               "SELECT * FROM t",
                               "DELETE FROM u"};
    for (const QString& sql : nothing) {
        EXPECT_EQ(db_.exec("UPDATE t SET n = 2"), 2);
        EXPECT_EQ(db_.exec(sql), 0) << sql.toStdString();
    }
    EXPECT_EQ(db_.insert("u", Record({"x"}, {1})), 1);
    EXPECT_EQ(db_.insert("u", Record()), 2);
    EXPECT_EQ(db_.scalar("PRAGMA user_version").toInt(), 3);
}

TEST_F(QueryCacheTest, KeptStatementsFollowSchemaChanges) {
    const QString all = "SELECT * FROM t WHERE k = ?";
    EXPECT_EQ(db_.selectOne(all, {"a"})->names(), QStringList({"k", "n", "i", "b"}));
    db_.exec("ALTER TABLE t ADD COLUMN extra TEXT DEFAULT 'z'");
    const Record after = *db_.selectOne(all, {"a"});
    EXPECT_EQ(after.names(), QStringList({"k", "n", "i", "b", "extra"}));
    EXPECT_EQ(after.text("extra"), "z");
    db_.exec("ALTER TABLE t RENAME COLUMN extra TO other");
    EXPECT_EQ(db_.select(all, {"a"}).value(0).names().last(), "other");
    EXPECT_EQ(db_.columns("t").last(), "other");
    db_.exec("DROP TABLE t");
    EXPECT_FALSE(db_.tableExists("t"));
    EXPECT_THROW(db_.select(all, {"a"}), DbError);
}

TEST_F(QueryCacheTest, AStatementLeftMidRowsNeverBlocksCommit) {
    for (int i = 0; i < 20; ++i) db_.insert("t", Record({"k"}, {QString::number(i)}));
    Transaction tx(db_);
    // Many rows, only the first read: the kept statement must be reset all the same.
    EXPECT_TRUE(db_.selectOne("SELECT k FROM t ORDER BY k"));
    EXPECT_EQ(db_.scalar("SELECT k FROM t ORDER BY k").toString(), "0");
    EXPECT_THROW(db_.exec("INSERT INTO t (k) VALUES (?)", {}), DbError);  // missing value
    EXPECT_THROW(db_.exec("INSERT INTO nowhere VALUES (1)"), DbError);
    db_.exec("DELETE FROM t WHERE k = ?", {"a"});
    // Qt SQL on the same connection sees the uncommitted change.
    EXPECT_EQ(readByQt("SELECT COUNT(*) FROM t WHERE k = ?", {"a"}).value(0).value(0).toInt(), 0);
    tx.commit();
    Database other = Database::openPath(path());
    EXPECT_EQ(other.scalar("SELECT COUNT(*) FROM t").toInt(), 21);
    EXPECT_EQ(other.exec("DELETE FROM t WHERE k = ?", {"b"}), 1);  // nothing left locked
}

TEST_F(QueryCacheTest, ManyTextsThenCloseFinalizesEveryStatement) {
    // More texts than are kept: the oldest are dropped and prepared again when they return.
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 150; ++i)
            ASSERT_EQ(
                db_.scalar(QStringLiteral("SELECT %1 + COUNT(*) FROM t WHERE k = ?").arg(i), {"a"})
                    .toInt(),
                i + 1);
    const int before = QSqlDatabase::connectionNames().size();
    db_.close();
    EXPECT_EQ(QSqlDatabase::connectionNames().size(), before - 1);
    try {
        db_.select("SELECT * FROM t");
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("Base de données non ouverte."));
    }
    db_ = Database::openPath(path());
    EXPECT_EQ(db_.scalar("SELECT COUNT(*) FROM t").toInt(), 2);
}

}  // namespace
}  // namespace borvex::db
