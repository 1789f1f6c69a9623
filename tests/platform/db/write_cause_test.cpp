// The database files' write failures in French: a full disk, a read-only folder.
#include <sqlite3.h>

#include <QTemporaryDir>
#include <cerrno>

#include "db_fixture.h"
#include "fixtures/small_volume.h"
#include "platform/db/backup.h"

namespace borvex::db {
namespace {

TEST(EngineWriteCause, EngineCodesAndSystemErrors) {
    const struct {
        int code, systemError;
        const char* cause;
    } cases[] = {
        {SQLITE_FULL, 0, "disque plein"},
        {SQLITE_FULL, ENOSPC, "disque plein"},
        {SQLITE_FULL, EFBIG, "fichier trop volumineux pour le système"},
        {SQLITE_READONLY, 0, "dossier en lecture seule"},
        {SQLITE_READONLY_DIRECTORY, 0, "dossier en lecture seule"},
        {SQLITE_READONLY, EACCES, "accès refusé"},
        {SQLITE_IOERR_WRITE, ENOSPC, "disque plein"},
        {SQLITE_IOERR_WRITE, EROFS, "dossier en lecture seule"},
        {SQLITE_CANTOPEN, EACCES, "accès refusé"},
        {SQLITE_PERM, 0, "accès refusé"},
        {SQLITE_IOERR_WRITE, EIO, ""},  // names no remedy: the engine's words stay
        {SQLITE_CONSTRAINT_UNIQUE, 0, ""},
        {SQLITE_ERROR, 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(engineWriteCause(c.code, c.systemError), QString::fromUtf8(c.cause))
            << c.code << " " << c.systemError;

    const DbError full = engineError(SQLITE_FULL, "database or disk is full");
    EXPECT_EQ(full.number(), SQLITE_FULL);
    EXPECT_TRUE(full.fromEngine());
    EXPECT_EQ(full.text(), "Écriture impossible dans la base de données : disque plein");
    EXPECT_EQ(engineError(SQLITE_CONSTRAINT_UNIQUE, "UNIQUE constraint failed").text(),
              "Erreur de la base de données : contrainte non respectée (UNIQUE constraint "
              "failed)");
}

#ifdef BORVEX_HAS_SMALL_VOLUME
TEST(EngineWriteCause, FullDiskUnderADatabaseAndABackup) {
    borvex::testing::SmallVolume volume(128);
    if (!volume.mounted()) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
    QTemporaryDir dir;
    const QString source = dir.filePath("vente.mdb");
    {
        Database db = Database::openOrCreate(source);
        db.exec("CREATE TABLE t (x TEXT)");
        db.exec("INSERT INTO t VALUES (?)", {QString(200000, u'x')});
    }
    const BackupResult copy = backupDatabase(source, volume.filePath("vente.mdb"));
    EXPECT_FALSE(copy.ok);
    EXPECT_TRUE(copy.message.endsWith("disque plein")) << copy.message.toStdString();

    Database db = Database::openOrCreate(volume.filePath("small.mdb"));
    db.exec("CREATE TABLE t (x TEXT)");
    try {
        db.exec("INSERT INTO t VALUES (?)", {QString(200000, u'x')});
        ADD_FAILURE() << "the volume took 200 KB";
    } catch (const DbError& e) {
        EXPECT_EQ(e.number() & 0xff, SQLITE_FULL);
        EXPECT_EQ(e.text(), "Écriture impossible dans la base de données : disque plein");
    }
}

TEST(EngineWriteCause, BackupToAReadOnlyFolder) {
    borvex::testing::SmallVolume volume(64);
    if (!volume.mounted()) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
    ASSERT_TRUE(volume.makeReadOnly());
    QTemporaryDir dir;
    const QString source = dir.filePath("vente.mdb");
    Database::openOrCreate(source).exec("CREATE TABLE t (x TEXT)");
    const BackupResult copy = backupDatabase(source, volume.filePath("vente.mdb"));
    EXPECT_FALSE(copy.ok);
    EXPECT_EQ(copy.message, "la copie ne peut pas être créée : dossier en lecture seule");
}
#endif

}  // namespace
}  // namespace borvex::db
