#include "platform/db/collation.h"

#include <sqlite3.h>

#include <QCollator>
#include <QRandomGenerator>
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

int sign(int v) {
    return (v > 0) - (v < 0);
}

// The short cut for plain ASCII gives the collator's own answer, on texts sharing prefixes,
// mixing cases, digits, punctuation, accents and a combining accent: compared in memory, and
// sorted by SQLite (its UTF-8 texts).
TEST_F(FrenchOrder, ComparisonsAgreeWithTheCollatorItself) {
    QCollator collator(QLocale(QLocale::French, QLocale::France));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    QString ascii;
    for (char16_t c = 0x20; c < 0x7f; ++c) ascii += QChar(c);
    const QString others = QString::fromUtf8("éÉèàçœŒ\u00a0\t") + QChar(0x0301);
    QRandomGenerator rng(20261213);
    auto randomText = [&](int length) {
        QString t;
        for (int i = 0; i < length; ++i)
            t += rng.bounded(10) == 0 ? others[rng.bounded(int(others.size()))]
                                      : ascii[rng.bounded(int(ascii.size()))];
        return t;
    };
    int disagreements = 0;
    for (int i = 0; i < 20000; ++i) {
        const QString a = randomText(rng.bounded(7));
        QString b = a.left(rng.bounded(int(a.size()) + 1)) + randomText(rng.bounded(3));
        if (rng.bounded(3) == 0) b = rng.bounded(2) ? b.toUpper() : b.toLower();
        if (sign(compareFrench(a, b)) != sign(collator.compare(a, b)) && ++disagreements < 5)
            ADD_FAILURE() << "\"" << a.toStdString() << "\" / \"" << b.toStdString() << '"';
        if (i % 4 == 0) db_.exec("INSERT INTO strliste (lib) VALUES (?)", {a});
    }
    EXPECT_EQ(disagreements, 0);
    const QVector<Record> sorted = db_.select("SELECT lib FROM strliste ORDER BY lib COLLATE FRENCH");
    for (int i = 1; i < sorted.size(); ++i) {
        const QString before = sorted[i - 1].text("lib");
        const QString after = sorted[i].text("lib");
        if (collator.compare(before, after) > 0 && ++disagreements < 5)
            ADD_FAILURE() << "\"" << before.toStdString() << "\" before \"" << after.toStdString()
                          << '"';
    }
    EXPECT_EQ(disagreements, 0);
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
