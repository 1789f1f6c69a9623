#include <QSet>
#include <atomic>
#include <stdexcept>
#include <thread>

#include "db_fixture.h"
#include "platform/db/schema.h"

namespace borvex::db {
namespace {

class TransactionTest : public testing::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        upgrade(db_, {{"strpiece", {text("pie_no"), text("pie_typ"), number("pie_mt")}, {}}});
    }
    int rows() { return db_.scalar("SELECT COUNT(*) FROM strpiece").toInt(); }
    void addPiece(const QVariant& no, const QString& type = "BL") {
        db_.insert("strpiece", Record({"pie_no", "pie_typ"}, {no, type}));
    }
};

TEST_F(TransactionTest, AFailureMidWayLeavesNothing) {
    try {
        Transaction tx(db_);
        addPiece("000001");
        addPiece("000002");
        throw std::runtime_error("panne entre deux écritures");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(rows(), 0);

    // The same connection takes a new transaction afterwards, and a commit is seen by others.
    {
        Transaction tx(db_);
        addPiece("000001");
        tx.commit();
    }
    Database other = Database::openPath(path());
    EXPECT_EQ(other.scalar("SELECT COUNT(*) FROM strpiece").toInt(), 1);
}

TEST_F(TransactionTest, ADatabaseErrorInsideRollsBackWhatCameBefore) {
    db_.exec("CREATE UNIQUE INDEX ux ON strpiece (pie_no)");
    addPiece("000001");
    EXPECT_THROW(
        {
            Transaction tx(db_);
            addPiece("000002");
            addPiece("000001");  // duplicate: fails
            tx.commit();
        },
        DbError);
    EXPECT_EQ(rows(), 1);
}

// The hook runs before BEGIN: another workstation may still take the file meanwhile; a hook
// that throws leaves no transaction behind.
TEST_F(TransactionTest, TheHookRunsBeforeTheLocksAreTaken) {
    Database other = Database::openPath(path());
    int runs = 0;
    db_.setBeforeTransaction([&] {
        ++runs;
        Transaction elsewhere(other);
        other.insert("strpiece", Record({"pie_no"}, {"000007"}));
        elsewhere.commit();
    });
    {
        Transaction tx(db_);
        EXPECT_EQ(rows(), 1);
        addPiece("000008");
        tx.commit();
    }
    EXPECT_EQ(runs, 1);
    db_.setBeforeTransaction([] { throw DbError(err::kGeneric, "archive illisible"); });
    EXPECT_THROW(Transaction tx(db_), DbError);
    EXPECT_FALSE(db_.inWriteTransaction());
    db_.setBeforeTransaction({});
    Transaction again(db_);
    EXPECT_TRUE(db_.inWriteTransaction());
}

TEST_F(TransactionTest, NoNestingOnOneConnection) {
    Transaction outer(db_, Transaction::Mode::Deferred);
    EXPECT_THROW(Transaction inner(db_), DbError);
    addPiece("000001");
    outer.commit();
    EXPECT_EQ(rows(), 1);
    EXPECT_THROW(outer.commit(), DbError);
}

struct NumberCase {
    const char* name;
    std::vector<QVariant> numbers;  // in insertion order
    const char* type;               // numbering among the documents of this type; null for all rows
    qint64 expected;
};

class NextNumberTest : public TransactionTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(NextNumberTest, LastRowPlusOne) {
    const NumberCase& c = GetParam();
    for (size_t i = 0; i < c.numbers.size(); ++i) addPiece(c.numbers[i], i % 2 ? "FA" : "BL");
    Transaction tx(db_);
    const qint64 n = c.type ? nextNumber(db_, "strpiece", "pie_no", "pie_typ = ?", {c.type})
                            : nextNumber(db_, "strpiece", "pie_no");
    EXPECT_EQ(n, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NextNumberTest,
    // Rows alternate types: BL, FA, BL, ...
    ::testing::Values(NumberCase{"empty", {}, nullptr, 1},
                      NumberCase{"zeroPaddedText", {"000122", "000123"}, nullptr, 124},
                      NumberCase{"byRowidNotByValue", {"000200", "000007"}, nullptr, 8},
                      NumberCase{"numberColumnValue", {QVariant(41.0)}, nullptr, 42},
                      NumberCase{"textWithSuffix", {"000012A"}, nullptr, 13},
                      NumberCase{"textWithTwoPoints", {"12.5.3"}, nullptr, 13},
                      // A row whose number was never written does not restart the numbering.
                      NumberCase{"lastIsNull", {"000005", QVariant()}, nullptr, 6},
                      NumberCase{"lastTwoNullOrBlank", {"000007", QVariant(), "  "}, nullptr, 8},
                      NumberCase{"onlyNulls", {QVariant(), QVariant()}, nullptr, 1},
                      NumberCase{"filteredLastIsNull", {"000010", "000500", QVariant()}, "BL", 11},
                      NumberCase{"filtered", {"000010", "000500", "000011"}, "BL", 12},
                      NumberCase{"filteredNone", {"000010"}, "FA", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A number read without the write lock could be read by two workstations at once.
TEST_F(TransactionTest, NumberingRefusesToRunOutsideAWriteTransaction) {
    addPiece("000041");
    auto refused = [&] {
        try {
            nextNumber(db_, "strpiece", "pie_no");
        } catch (const DbError& e) {
            EXPECT_EQ(e.text(), QStringLiteral("Numérotation impossible hors d'une transaction "
                                               "d'écriture (pie_no de strpiece) : le numéro "
                                               "pourrait être attribué deux fois."));
            return true;
        }
        return false;
    };
    EXPECT_TRUE(refused());
    {
        Transaction read(db_, Transaction::Mode::Deferred);
        EXPECT_EQ(rows(), 1);
        EXPECT_TRUE(refused());  // reading holds no write lock
        addPiece("000042");      // a deferred transaction that has written holds it
        EXPECT_EQ(nextNumber(db_, "strpiece", "pie_no"), 43);
    }
    {
        Transaction tx(db_);
        EXPECT_EQ(nextNumber(db_, "strpiece", "pie_no"), 42);
        tx.commit();
    }
    EXPECT_TRUE(refused());  // and not after the commit
}

// Two workstations numbering documents at once: each takes the number and writes its row
// inside one immediate transaction, so no number is handed out twice.
TEST_F(TransactionTest, ConcurrentWritersNeverShareANumber) {
    constexpr int kPerWriter = 200;
    std::atomic<int> failures{0};
    auto writer = [&](const QString& type) {
        try {
            Database db = Database::openPath(path());
            fast(db);
            for (int i = 0; i < kPerWriter; ++i) {
                Transaction tx(db);
                const qint64 n = nextNumber(db, "strpiece", "pie_no");
                db.insert("strpiece", Record({"pie_no", "pie_typ"},
                                             {QString("%1").arg(n, 6, 10, QChar('0')), type}));
                tx.commit();
            }
        } catch (const DbError& e) {
            ADD_FAILURE() << e.number() << " " << e.text().toStdString();
            ++failures;
        }
    };
    std::thread a(writer, "A");
    std::thread b(writer, "B");
    a.join();
    b.join();
    ASSERT_EQ(failures, 0);

    const QVector<Record> all = db_.select("SELECT pie_no FROM strpiece ORDER BY rowid");
    ASSERT_EQ(all.size(), 2 * kPerWriter);
    QSet<QString> seen;
    for (int i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].text("pie_no"), QString("%1").arg(i + 1, 6, 10, QChar('0')));
        seen.insert(all[i].text("pie_no"));
    }
    EXPECT_EQ(seen.size(), 2 * kPerWriter);
    // Both really wrote (interleaving is up to the scheduler).
    EXPECT_EQ(db_.scalar("SELECT COUNT(DISTINCT pie_typ) FROM strpiece").toInt(), 2);
}

}  // namespace
}  // namespace borvex::db
