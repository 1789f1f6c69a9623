#include "platform/db/keyset.h"

#include <QSet>
#include <algorithm>

#include "db_fixture.h"
#include "platform/db/collation.h"

namespace borvex::db {
namespace {

// Texts tied in French order (case, the same word twice), accents that sort among the plain
// letters, empty texts and Nulls; quantities with duplicates and Nulls.
class KeysetTest : public testing::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        db_.exec("CREATE TABLE t (nom TEXT COLLATE NOCASE, qte REAL)");
        const QVariantList noms{QVariant(), "Écluse", "ecluse", "Ecluse", "Dépôt",     "Deuxième",
                                "dépôt",    "Zèbre",  "abc",    "ABC",    QString(""), QVariant(),
                                "Œuvre",    "oeuvre", "écluse", "Zebre",  "Dépôt"};
        const QVariantList qtes{2.0, QVariant(), 1.5, 2.0, -1.0, 10.0, QVariant()};
        for (int i = 0; i < 41; ++i)
            db_.insert(
                "t", Record({"nom", "qte"}, {noms[i % noms.size()], qtes[(i * 5) % qtes.size()]}));
    }

    static constexpr const char* kSource = "SELECT rowid, nom, qte FROM t";

    QList<qint64> ordered(const KeysetOrder& order, PageDirection direction) {
        QList<qint64> rowids;
        for (const Record& r :
             db_.select(QStringLiteral("SELECT rowid FROM t ORDER BY ") + order.orderBy(direction)))
            rowids << r.value(0).toLongLong();
        return rowids;
    }

    // Every page read from the end of the one before; `fields` are the query's columns that
    // hold the keys' values.
    QList<qint64> pageThrough(const KeysetOrder& order, const QStringList& fields, int size,
                              PageDirection direction) {
        QList<qint64> rowids;
        QVariantList last;
        for (int pages = 0; pages < 100; ++pages) {
            QVariantList params;
            const QString sql = order.pageSql(kSource, last, size, params, direction);
            const QVector<Record> page = db_.select(sql, params);
            for (const Record& r : page) rowids << r.value("rowid").toLongLong();
            if (page.size() < size) return rowids;
            last.clear();
            for (const QString& f : fields) last << page.last().value(f);
        }
        ADD_FAILURE() << "paging does not end";
        return rowids;
    }
};

TEST_F(KeysetTest, PagesVisitEveryRowOnceInTheQueryOrderBothWays) {
    const QString french = QStringLiteral("nom COLLATE ") + kFrenchCollation;
    const struct {
        const char* name;
        QList<SortKey> keys;
        QStringList fields;
    } cases[] = {
        {"text up", {{french}, {"rowid"}}, {"nom", "rowid"}},
        {"text down", {{french, true}, {"rowid"}}, {"nom", "rowid"}},
        {"number up, text down", {{"qte"}, {french, true}, {"rowid"}}, {"qte", "nom", "rowid"}},
        {"number down", {{"qte", true}, {"rowid"}}, {"qte", "rowid"}},
        {"text down, number up", {{french, true}, {"qte"}, {"rowid"}}, {"nom", "qte", "rowid"}},
        {"table order", {{"rowid"}}, {"rowid"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const KeysetOrder order(c.keys);
        const QList<qint64> forward = ordered(order, PageDirection::Forward);
        ASSERT_EQ(forward.size(), 41);
        EXPECT_EQ(QSet<qint64>(forward.begin(), forward.end()).size(), 41);
        QList<qint64> backward = forward;
        std::reverse(backward.begin(), backward.end());
        EXPECT_EQ(ordered(order, PageDirection::Backward), backward);
        for (const int size : {1, 2, 3, 7, 41, 50}) {
            SCOPED_TRACE(size);
            EXPECT_EQ(pageThrough(order, c.fields, size, PageDirection::Forward), forward);
            EXPECT_EQ(pageThrough(order, c.fields, size, PageDirection::Backward), backward);
        }
    }
}

TEST_F(KeysetTest, TextKeysSortInFrenchOrderWithNullsFirstGoingUp) {
    const KeysetOrder order({{QStringLiteral("nom COLLATE ") + kFrenchCollation}, {"rowid"}});
    QStringList noms;
    for (const Record& r :
         db_.select(QStringLiteral("SELECT nom, nom IS NULL FROM t ORDER BY ") + order.orderBy()))
        noms << (r.value(1).toBool() ? QStringLiteral("<null>") : r.value(0).toString());
    noms.removeDuplicates();
    const auto at = [&](const char* nom) { return noms.indexOf(QString::fromUtf8(nom)); };
    EXPECT_EQ(noms.first(), "<null>");
    EXPECT_EQ(at(""), 1);
    EXPECT_LT(at("Deuxième"), at("Écluse"));  // with the E's, not after the Z's
    EXPECT_LT(at("Écluse"), at("Zèbre"));
    EXPECT_LT(at("Dépôt"), at("Deuxième"));
}

}  // namespace
}  // namespace borvex::db
