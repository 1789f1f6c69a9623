// The engine's failures said in French: a damaged file with the way to repair it, a disk that
// fails, a file that cannot be opened named with the cause; the engine's words only after, in
// parentheses.
#include <sqlite3.h>

#include <QFile>
#include <QTemporaryDir>
#include <cerrno>

#include "db_fixture.h"

namespace borvex::db {
namespace {

const QString kRepair =
    QStringLiteral("est endommagée : réparez-la par Boite à outils, Réparation et compactage");

TEST(EngineText, CodesToMessages) {
    const struct {
        int code, systemError;
        const char* engine;
        const char* file;
        const char* expected;
    } cases[] = {
        {SQLITE_CORRUPT, 0, "database disk image is malformed", "/donnees/vente.mdb",
         "La base de données /donnees/vente.mdb est endommagée : réparez-la par Boite à outils, "
         "Réparation et compactage (database disk image is malformed)"},
        {SQLITE_NOTADB, 0, "file is not a database", "/donnees/vente.mdb",
         "La base de données /donnees/vente.mdb est endommagée : réparez-la par Boite à outils, "
         "Réparation et compactage (file is not a database)"},
        {SQLITE_CORRUPT_INDEX, 0, "database disk image is malformed", "",
         "La base de données est endommagée : réparez-la par Boite à outils, Réparation et "
         "compactage (database disk image is malformed)"},
        {SQLITE_IOERR_READ, EIO, "disk I/O error", "/donnees/vente.mdb",
         "Accès impossible à la base de données /donnees/vente.mdb : erreur de lecture ou "
         "d'écriture sur le disque (disk I/O error)"},
        {SQLITE_IOERR_WRITE, ENOSPC, "disk I/O error", "/donnees/vente.mdb",
         "Écriture impossible dans la base de données : disque plein"},
        {SQLITE_CANTOPEN, EACCES, "unable to open database file", "/donnees/vente.mdb",
         "Ouverture impossible de la base de données /donnees/vente.mdb : accès refusé (unable "
         "to open database file)"},
        {SQLITE_CANTOPEN, 0, "unable to open database file", "/nulle/part/vente.mdb",
         "Ouverture impossible de la base de données /nulle/part/vente.mdb : dossier introuvable "
         "(unable to open database file)"},
        {SQLITE_FULL, 0, "database or disk is full", "",
         "Écriture impossible dans la base de données : disque plein"},
        {SQLITE_CONSTRAINT_UNIQUE, 0, "UNIQUE constraint failed: t.x", "",
         "Erreur de la base de données : contrainte non respectée (UNIQUE constraint failed: "
         "t.x)"},
        {SQLITE_ERROR, 0, "no such table: strfac", "",
         "Erreur de la base de données : requête refusée (no such table: strfac)"},
        {SQLITE_BUSY, 0, "database is locked", "", ""},  // kBusyText, below
    };
    for (const auto& c : cases) {
        const DbError e = engineError(c.code, c.engine, c.systemError, c.file);
        const QString expected = c.code == SQLITE_BUSY ? kBusyText : QString::fromUtf8(c.expected);
        EXPECT_EQ(e.text(), expected) << c.code;
        EXPECT_EQ(e.number(), c.code);
        EXPECT_TRUE(e.fromEngine());
    }
}

// Whatever the code, the engine's English never stands alone nor first.
TEST(EngineText, EveryCodeSpeaksFrenchFirst) {
    const QString words = QStringLiteral("some engine words");
    for (int code = 1; code <= 28; ++code) {
        const QString text = engineText(code, words);
        EXPECT_FALSE(text.startsWith(words)) << code << " " << text.toStdString();
        EXPECT_TRUE(!text.contains(words) || text.endsWith(" (" + words + ")"))
            << code << " " << text.toStdString();
    }
    EXPECT_FALSE(engineText(err::kGeneric, words).startsWith(words));
}

class DamagedFile : public testing::DbTest {};

// A file whose pages are damaged, read.
TEST_F(DamagedFile, ReadSaysItIsDamaged) {
    db_.exec("CREATE TABLE t (x TEXT)");
    for (int i = 0; i < 200; ++i)
        db_.exec("INSERT INTO t VALUES (?)", {QString(300, QChar('a' + i % 26))});
    db_.close();
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(4096 * 2);  // past the schema page: the table's pages
        f.write(QByteArray(4096 * 4, '\xff'));
    }
    Database damaged = Database::openPath(path());
    try {
        damaged.scalar("SELECT COUNT(*) FROM t WHERE x LIKE 'z%'");
        ADD_FAILURE() << "read";
    } catch (const DbError& e) {
        EXPECT_EQ(e.number() & 0xff, SQLITE_CORRUPT);
        EXPECT_TRUE(e.text().startsWith("La base de données " + path() + " " + kRepair))
            << e.text().toStdString();
    }
}

TEST(EngineText, AFileThatCannotBeOpenedIsNamedWithTheCause) {
    QTemporaryDir dir;
    const QString nowhere = dir.filePath("absent/vente.mdb");
    try {
        Database::openOrCreate(nowhere);
        ADD_FAILURE() << "opened";
    } catch (const DbError& e) {
        EXPECT_EQ(e.number() & 0xff, SQLITE_CANTOPEN);
        EXPECT_TRUE(e.text().startsWith("Ouverture impossible de la base de données " + nowhere +
                                        " : dossier introuvable"))
            << e.text().toStdString();
    }
}

}  // namespace
}  // namespace borvex::db
