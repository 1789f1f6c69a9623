#include "platform/db/collation.h"

#include <sqlite3.h>

#include <QSqlQuery>
#include <QUuid>

#include "db_fixture.h"
#include "platform/db/schema.h"

namespace borvex::db::testing {
namespace {

const QStringList kWords = {"Zèbre", "Écluse", "écrou", "Deuxième", "Dépôt", "abc", "ABD"};
const QStringList kFrench = {"abc", "ABD", "Dépôt", "Deuxième", "Écluse", "écrou", "Zèbre"};

QStringList firstColumn(const QVector<Record>& rows) {
    QStringList out;
    for (const Record& r : rows) out << r.value(0).toString();
    return out;
}

class FrenchOrder : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        upgrade(db_, {{"strliste", {text("lib", 30), number("qte"), text("cod", 6)}, {}}});
        const QList<double> quantities = {9, 100, 10, -2, 0.5, 1e6, 20};
        for (int i = 0; i < kWords.size(); ++i)
            db_.exec("INSERT INTO strliste (lib, qte, cod) VALUES (?, ?, ?)",
                     {kWords[i], quantities[i], QString::number(i + 1).rightJustified(6, '0')});
    }
};

TEST_F(FrenchOrder, TextSortsInFrenchWithoutCaseWhereNoCaseDoesNot) {
    EXPECT_EQ(firstColumn(db_.select("SELECT lib FROM strliste ORDER BY lib COLLATE FRENCH")),
              kFrench);
    EXPECT_EQ(firstColumn(db_.select(
                  "SELECT lib FROM strliste ORDER BY lib COLLATE FRENCH DESC")),
              QStringList(kFrench.rbegin(), kFrench.rend()));
    // The column's own collation puts accented initials after Z: why lists use FRENCH.
    const QStringList noCase = firstColumn(db_.select("SELECT lib FROM strliste ORDER BY lib"));
    EXPECT_LT(noCase.indexOf("Zèbre"), noCase.indexOf("Écluse"));
    // Case is ignored, accents are not: equal only when the letters and accents are.
    EXPECT_EQ(db_.scalar("SELECT 'ÉCLUSE' = 'écluse' COLLATE FRENCH").toInt(), 1);
    EXPECT_EQ(db_.scalar("SELECT 'Ecluse' = 'écluse' COLLATE FRENCH").toInt(), 0);
    EXPECT_LT(compareFrench(u"Dépôt", u"Deuxième"), 0);
    EXPECT_EQ(compareFrench(u"abc", u"ABC"), 0);
}

TEST_F(FrenchOrder, OrderTermsFollowTheDeclaredTypes) {
    const QStringList textual = textColumns(db_, "strliste");
    EXPECT_EQ(textual, (QStringList{"lib", "cod"}));
    EXPECT_FALSE(isTextType("REAL"));
    EXPECT_TRUE(isTextType("varchar(30)"));
    // A number column keeps its numeric order (9 before 10 before 100).
    const QString byNumber = "SELECT qte FROM strliste ORDER BY " +
                             orderTerm("qte", textual.contains("qte")) + ", rowid";
    QList<double> numbers;
    for (const Record& r : db_.select(byNumber)) numbers << r.value(0).toDouble();
    EXPECT_EQ(numbers, (QList<double>{-2, 0.5, 9, 10, 20, 100, 1e6}));
    EXPECT_EQ(orderTerm("lib", true, true), "lib COLLATE FRENCH DESC");
    // Zero-padded codes keep their order.
    EXPECT_EQ(firstColumn(db_.select("SELECT cod FROM strliste ORDER BY " +
                                     orderTerm("cod", true))),
              (QStringList{"000001", "000002", "000003", "000004", "000005", "000006", "000007"}));
}

// The schema never names FRENCH: the file opens and sorts in any SQLite tool.
TEST_F(FrenchOrder, FilesStayReadableWithoutTheCollation) {
    const QByteArray file = path().toUtf8();
    db_.close();
    sqlite3* plain = nullptr;
    ASSERT_EQ(sqlite3_open(file.constData(), &plain), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(plain, "SELECT lib FROM strliste ORDER BY lib", -1, &st, nullptr),
              SQLITE_OK);
    int rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) ++rows;
    EXPECT_EQ(rows, kWords.size());
    sqlite3_finalize(st);
    EXPECT_EQ(sqlite3_exec(plain, "PRAGMA integrity_check", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(plain);
}

// A QSQLITE connection opened elsewhere gets the same order once registered.
TEST_F(FrenchOrder, RegistersOnAQtConnection) {
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase qt = QSqlDatabase::addDatabase("QSQLITE", name);
        qt.setDatabaseName(path());
        ASSERT_TRUE(qt.open());
        ASSERT_TRUE(registerFrenchCollation(qt));
        QSqlQuery q(qt);
        ASSERT_TRUE(q.exec("SELECT lib FROM strliste ORDER BY lib COLLATE FRENCH"));
        QStringList got;
        while (q.next()) got << q.value(0).toString();
        EXPECT_EQ(got, kFrench);
        q.finish();
        qt.close();
    }
    QSqlDatabase::removeDatabase(name);
    EXPECT_FALSE(registerFrenchCollation(static_cast<sqlite3*>(nullptr)));
}

}  // namespace
}  // namespace borvex::db::testing
