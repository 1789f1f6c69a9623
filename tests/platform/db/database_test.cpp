#include <QFile>

#include "db_fixture.h"
#include "platform/db/schema.h"

namespace borvex::db {
namespace {

using testing::DbTest;

TEST_F(DbTest, OpenRefusesAMissingFileWithoutCreatingIt) {
    const QString windowsStyle = QString(folder()).replace('/', '\\');
    try {
        Database::open(windowsStyle, QStringLiteral("absent.mdb"));
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_EQ(e.number(), err::kFileNotFound);
        EXPECT_EQ(e.text(), QStringLiteral("Fichier introuvable : %1absent.mdb").arg(folder()));
    }
    EXPECT_FALSE(QFile::exists(folder() + "absent.mdb"));
}

TEST_F(DbTest, OpenTurnsBackslashesIntoSlashesAndKeepsTheFileName) {
    db_.exec("CREATE TABLE t (a TEXT)");
    Database other = Database::open(QString(folder()).replace('/', '\\'), "test.mdb");
    EXPECT_EQ(other.path(), path());
    EXPECT_TRUE(other.tableExists("T"));
    EXPECT_EQ(other.scalar("PRAGMA journal_mode").toString(), "delete");
    EXPECT_EQ(other.scalar("PRAGMA busy_timeout").toInt(), 10000);
}

TEST_F(DbTest, AFileThatIsNotADatabaseFailsAtOpen) {
    QFile f(folder() + "casse.mdb");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    try {
        Database::open(folder(), "casse.mdb");
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_EQ(e.number(), 26);  // SQLITE_NOTADB passes through as the driver gives it
        // Said in French, the file named, with the repair to run.
        EXPECT_TRUE(e.text().startsWith("La base de données " + folder() +
                                        "casse.mdb est endommagée : réparez-la par Boite à "
                                        "outils, Réparation et compactage (file is not a "
                                        "database"))
            << e.text().toStdString();
    }
}

TEST_F(DbTest, QuotesNullsAndEmptyTextsTravelAsTheyAre) {
    upgrade(db_, {{"strclient", {text("clt_cod"), text("clt_nom"), number("clt_rem")}, {}}});
    const QStringList names = {"l'Hôpital", "a \"quoted\" name", "x'); DROP TABLE strclient; --",
                               "é'\"\\%_"};
    for (const QString& n : names) db_.insert("strclient", Record({"clt_cod", "clt_nom"}, {n, n}));
    Record blank;
    blank.set("clt_cod", "NUL");
    blank.set("clt_nom", QVariant());  // never written
    blank.set("clt_rem", QVariant());
    db_.insert("strclient", blank);
    db_.insert("strclient", Record({"clt_cod", "clt_nom"}, {"VIDE", QString("")}));

    for (const QString& n : names) {
        auto r = db_.selectOne("SELECT * FROM strclient WHERE clt_nom = ?", {n});
        ASSERT_TRUE(r) << n.toStdString();
        EXPECT_EQ(r->text("clt_cod"), n);
    }
    EXPECT_EQ(db_.scalar("SELECT COUNT(*) FROM strclient WHERE clt_nom IS NULL").toInt(), 1);
    EXPECT_EQ(db_.scalar("SELECT COUNT(*) FROM strclient WHERE clt_nom = ''").toInt(), 1);
    const Record nul = *db_.selectOne("SELECT * FROM strclient WHERE clt_cod = ?", {"nul"});
    EXPECT_TRUE(nul.value("clt_nom").isNull());
    EXPECT_EQ(nul.text("clt_nom"), "");
    EXPECT_EQ(nul.number("CLT_REM"), 0.0);
    const Record vide = *db_.selectOne("SELECT * FROM strclient WHERE clt_cod = 'VIDE'");
    EXPECT_FALSE(vide.value("clt_nom").isNull());
    EXPECT_EQ(vide.value("clt_nom").toString(), "");
}

TEST_F(DbTest, TextComparesWithoutCaseInLayoutTables) {
    upgrade(db_, {{"strarticle", {text("art_ref")}, {}}});
    db_.insert("strarticle", Record({"art_ref"}, {"ABC-12"}));
    EXPECT_EQ(db_.scalar("SELECT COUNT(*) FROM strarticle WHERE art_ref = ?", {"abc-12"}).toInt(),
              1);
}

TEST_F(DbTest, RowHelpersByRowidAndByKey) {
    upgrade(db_, {{"strproduit", {text("pro_ann"), text("imm_art"), text("tes_vte")}, {}}});
    const qint64 a = db_.insert("strproduit",
                                Record({"pro_ann", "imm_art", "tes_vte"}, {"20", "24010001", "N"}));
    const qint64 b = db_.insert(
        "strproduit", Record({"pro_ann", "imm_art", "tes_vte"}, {"20", "24010002", QVariant()}));
    EXPECT_EQ(b, a + 1);

    EXPECT_EQ(db_.updateRowid("strproduit", a, Record({"tes_vte"}, {"O"})), 1);
    EXPECT_EQ(db_.update("strproduit", Record({"pro_ann", "imm_art"}, {"20", "24010002"}),
                         Record({"tes_vte"}, {"V"})),
              1);
    EXPECT_EQ(db_.scalar("SELECT group_concat(tes_vte, '') FROM "
                         "(SELECT tes_vte FROM strproduit ORDER BY rowid)")
                  .toString(),
              "OV");

    // A null key value designates the rows where nothing was written.
    db_.insert("strproduit", Record({"pro_ann", "imm_art"}, {QVariant(), "X"}));
    EXPECT_EQ(db_.remove("strproduit", Record({"pro_ann"}, {QVariant()})), 1);
    EXPECT_EQ(db_.deleteRowid("strproduit", a), 1);
    EXPECT_EQ(db_.scalar("SELECT COUNT(*) FROM strproduit").toInt(), 1);
    // An empty key would touch every row: refused.
    EXPECT_THROW(db_.remove("strproduit", Record()), DbError);
    EXPECT_THROW(db_.update("strproduit", Record(), Record({"tes_vte"}, {"Z"})), DbError);
    EXPECT_EQ(db_.scalar("SELECT COUNT(*) FROM strproduit").toInt(), 1);
}

TEST_F(DbTest, FailuresCarryTheDriverCodeAndText) {
    db_.exec("CREATE TABLE t (k TEXT UNIQUE)");
    db_.insert("t", Record({"k"}, {"a"}));
    try {
        db_.insert("t", Record({"k"}, {"a"}));
        FAIL() << "no error";
    } catch (const DbError& e) {
        // The driver's extended code as it is: SQLITE_CONSTRAINT_UNIQUE, primary SQLITE_CONSTRAINT.
        EXPECT_EQ(e.number(), 2067);
        EXPECT_EQ(e.number() & 0xff, 19);
        EXPECT_TRUE(e.text().contains("UNIQUE")) << e.text().toStdString();
    }
    try {
        db_.select("SELECT * FROM nowhere");
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_NE(e.number(), 0);
        EXPECT_TRUE(e.text().contains("nowhere")) << e.text().toStdString();
    }
    EXPECT_THROW(Record().value("absent"), DbError);
}

TEST_F(DbTest, ColumnsAndTableExistence) {
    EXPECT_FALSE(db_.tableExists("t"));
    db_.exec("CREATE TABLE t (a TEXT, \"b c\" REAL)");
    EXPECT_TRUE(db_.tableExists("T"));
    EXPECT_EQ(db_.columns("t"), QStringList({"a", "b c"}));
    EXPECT_TRUE(db_.columns("absent").isEmpty());
}

TEST_F(DbTest, PreparedStatementRebindsForEveryRow) {
    db_.exec("CREATE TABLE t (a TEXT, n REAL)");
    Statement ins = db_.prepareInsert("t", {"a", "n"});
    for (int i = 0; i < 50; ++i) ins.exec({QString::number(i), i});
    EXPECT_EQ(ins.lastInsertRowid(), 50);
    Statement sel = db_.prepare("SELECT a FROM t WHERE n = ?");
    EXPECT_EQ(sel.select({7}).value(0).text("a"), "7");
    EXPECT_EQ(sel.select({8}).value(0).text("a"), "8");
    EXPECT_TRUE(sel.select({99}).isEmpty());
}

TEST_F(DbTest, ConnectionsAreReleasedWithTheirObjects) {
    const int before = QSqlDatabase::connectionNames().size();
    {
        Database a = Database::openPath(path());
        Database b = std::move(a);
        EXPECT_FALSE(a.isOpen());
        EXPECT_TRUE(b.isOpen());
        EXPECT_EQ(QSqlDatabase::connectionNames().size(), before + 1);
    }
    EXPECT_EQ(QSqlDatabase::connectionNames().size(), before);
}

}  // namespace
}  // namespace borvex::db
