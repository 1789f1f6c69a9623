#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSet>
#include <QTemporaryDir>

#include "platform/db/collation.h"
#include "platform/db/database.h"
#include "platform/ui/query_model.h"

namespace borvex::ui {
namespace {

// Units over several pages: names tied in French order (case, accents, the same name many
// times), empty names and Nulls; quantities with duplicates and Nulls.
class PagingTest : public ::testing::Test {
protected:
    static constexpr int kRows = 3 * QueryModel::kPageSize + 57;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        db = db::Database::openOrCreate(dir.filePath("borvex.mdb"));
        db.exec("CREATE TABLE unit (imm TEXT COLLATE NOCASE, nom TEXT COLLATE NOCASE, qte REAL)");
        const QVariantList noms{QVariant(), "Écluse", "ecluse", "Ecluse", "Dépôt",     "Deuxième",
                                "dépôt",    "Zèbre",  "abc",    "ABC",    QString(""), "Œuvre"};
        const QVariantList qtes{2.0, QVariant(), 1.5, 2.0, -1.0, 10.0, QVariant()};
        db::Transaction tx(db);
        for (int i = 0; i < kRows; ++i)
            db.insert("unit", db::Record({"imm", "nom", "qte"},
                                         {QString::asprintf("%08d", i), noms[(i * 7) % noms.size()],
                                          qtes[i % qtes.size()]}));
        tx.commit();
    }

    // The rowids as the query orders them, the rowid breaking ties.
    QList<qint64> expected(const QString& orderBy) {
        QList<qint64> rowids;
        for (const db::Record& r :
             db.select("SELECT rowid FROM unit ORDER BY " + orderBy + ", rowid"))
            rowids << r.value(0).toLongLong();
        return rowids;
    }
    static QList<qint64> loaded(const QueryModel& model) {
        QList<qint64> rowids;
        for (int r = 0; r < model.loadedCount(); ++r)
            rowids << model.value(r, "rowid").toLongLong();
        return rowids;
    }

    QTemporaryDir dir;
    db::Database db;
};

TEST_F(PagingTest, SortedPagesVisitEveryRowOnceInOrder) {
    const QString french = QStringLiteral(" COLLATE ") + db::kFrenchCollation;
    const struct {
        const char* field;
        Qt::SortOrder order;
        QString orderBy;
    } cases[] = {
        {"nom", Qt::AscendingOrder, "nom" + french},
        {"nom", Qt::DescendingOrder, "nom" + french + " DESC"},
        {"qte", Qt::AscendingOrder, "qte"},
        {"qte", Qt::DescendingOrder, "qte DESC"},
        {"rowid", Qt::DescendingOrder, "rowid DESC"},
    };
    QueryModel model(db.handle(), "SELECT rowid, imm, nom, qte FROM unit");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orderBy.toStdString());
        ASSERT_TRUE(model.sortBy(c.field, c.order));
        EXPECT_EQ(model.loadedCount(), QueryModel::kPageSize);
        model.fetchAll();
        const QList<qint64> seen = loaded(model);
        EXPECT_EQ(QSet<qint64>(seen.begin(), seen.end()).size(), kRows);
        EXPECT_EQ(seen, expected(c.orderBy));
    }
}

TEST_F(PagingTest, AQueryWithoutRowidStillReadsEveryRow) {
    QueryModel model(db.handle(), "SELECT imm, nom FROM unit");
    ASSERT_TRUE(model.sortBy("nom", Qt::DescendingOrder));
    model.fetchAll();
    QSet<QString> imms;
    for (int r = 0; r < model.loadedCount(); ++r) imms << model.value(r, "imm").toString();
    EXPECT_EQ(imms.size(), kRows);
}

// The next page starts after the last row as it was read: rows written meanwhile before that
// point, and a change to that row itself, neither repeat rows already shown nor hide the rest.
TEST_F(PagingTest, WritesBetweenPagesNeitherRepeatNorLoseRows) {
    QueryModel model(db.handle(), "SELECT rowid, imm, nom FROM unit");
    QueryModel::Editing editing;
    editing.table = "unit";
    editing.fields = {"imm", "nom"};
    model.setEditing(editing);
    ASSERT_TRUE(model.sortBy("imm"));
    const QList<qint64> before = expected("imm");
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);

    // Rows that sort first come in, some of those shown go away.
    db::Transaction tx(db);
    for (int i = 0; i < 20; ++i)
        db.insert("unit", db::Record({"imm", "nom"}, {QString::asprintf("-%03d", i), "Nouveau"}));
    for (int r = 0; r < 30; ++r) db.deleteRowid("unit", model.value(r, "rowid").toLongLong());
    tx.commit();
    // The last row shown moves to the top of the order.
    const int last = model.loadedCount() - 1;
    ASSERT_TRUE(model.setData(model.index(last, model.fieldIndex("imm")), "!"));
    ASSERT_TRUE(model.submitRow(last));

    model.fetchAll();
    EXPECT_EQ(loaded(model), before);
}

}  // namespace
}  // namespace borvex::ui
