#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "data/install.h"
#include "data/layouts.h"
#include "platform/db/database.h"

using namespace borvex;

namespace {

// Schema and row counts of every database of a folder, as one comparable text.
QString snapshot(const QString& folder) {
    QString out;
    const QStringList files = QDir(folder).entryList({"*.mdb"}, QDir::Files, QDir::Name);
    for (const QString& f : files) {
        db::Database db = db::Database::openPath(folder + f);
        out += f + '\n';
        for (const db::Record& r :
             db.select("SELECT type, name, sql FROM sqlite_master ORDER BY type, name")) {
            out += r.text("type") + ' ' + r.text("name") + ' ' + r.text("sql") + '\n';
            if (r.text("type") == "table")
                out += QString::number(
                           db.scalar(QString("SELECT COUNT(*) FROM \"%1\"").arg(r.text("name")))
                               .toLongLong()) +
                       '\n';
        }
    }
    return out;
}

struct Folders {
    QTemporaryDir tmp;
    data::InitOptions options() const {
        data::InitOptions o;
        o.programFolder = tmp.path() + "/prg";
        o.dataFolder = tmp.path() + "/data";
        o.workFolder = tmp.path() + "/work";
        o.installation = "KB";
        o.company = "L'OUEST MEDICAL";
        return o;
    }
};

TEST(InitDossier, CreatesEveryDatabaseAndTheProfileOnce) {
    Folders f;
    data::initDossier(f.options());
    for (const db::DatabaseDef& def : data::allDatabases()) {
        if (def.folder == db::Folder::Program) continue;
        const QString folder = def.folder == db::Folder::Work ? "/work/" : "/data/";
        EXPECT_TRUE(QFile::exists(f.tmp.path() + folder + def.fileName)) << def.fileName.toStdString();
    }
    db::Database main = db::Database::open(f.tmp.path() + "/data/", "borvex.mdb");
    auto profile = main.selectOne("SELECT spe_cod, spe_nom, spe_btl FROM strspecif");
    ASSERT_TRUE(profile.has_value());
    EXPECT_EQ(profile->text("spe_cod"), "KB");
    EXPECT_EQ(profile->text("spe_nom"), "L'OUEST MEDICAL");  // quote kept as typed
    EXPECT_EQ(profile->text("spe_btl"), "N");
    EXPECT_TRUE(QFile::exists(f.tmp.path() + "/prg/CHEMIN.QH"));
    EXPECT_TRUE(QFile::exists(f.tmp.path() + "/prg/TRI.QH"));
}

TEST(InitDossier, RunTwiceLeavesTheSameFiles) {
    Folders f;
    data::initDossier(f.options());
    const QString data1 = snapshot(f.tmp.path() + "/data/");
    const QString work1 = snapshot(f.tmp.path() + "/work/");
    QFile chemin(f.tmp.path() + "/prg/CHEMIN.QH");
    ASSERT_TRUE(chemin.open(QIODevice::ReadOnly));
    const QByteArray path1 = chemin.readAll();
    chemin.close();

    const QStringList second = data::initDossier(f.options());
    EXPECT_EQ(second, QStringList{"rien à faire : le dossier est à jour"});
    EXPECT_EQ(snapshot(f.tmp.path() + "/data/"), data1);
    EXPECT_EQ(snapshot(f.tmp.path() + "/work/"), work1);
    ASSERT_TRUE(chemin.open(QIODevice::ReadOnly));
    EXPECT_EQ(chemin.readAll(), path1);
}

TEST(InitDossier, AddsAMissingColumnAndKeepsTheRows) {
    Folders f;
    QDir().mkpath(f.tmp.path() + "/data");
    {
        // An older borvex.mdb: strclient with only its code column and one row.
        db::Database old = db::Database::openOrCreate(f.tmp.path() + "/data/borvex.mdb");
        old.exec("CREATE TABLE strclient (clt_cod TEXT COLLATE NOCASE)");
        old.exec("INSERT INTO strclient (clt_cod) VALUES (?)", {"000042"});
    }
    const QStringList done = data::initDossier(f.options());
    EXPECT_TRUE(done.join('\n').contains("colonne ajoutée : borvex.mdb strclient."));
    db::Database db = db::Database::open(f.tmp.path() + "/data/", "borvex.mdb");
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM strclient").toInt(), 1);
    EXPECT_EQ(db.scalar("SELECT clt_cod FROM strclient").toString(), "000042");
    EXPECT_TRUE(db.columns("strclient").contains("clt_nom", Qt::CaseInsensitive));
}

TEST(InitDossier, FailureIsReportedNotFatal) {
    QTemporaryDir tmp;
    QFile blocker(tmp.path() + "/file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    data::InitOptions o;
    o.dataFolder = tmp.path() + "/file/data";  // below a plain file: cannot be made
    o.workFolder = tmp.path() + "/work";
    EXPECT_THROW(data::initDossier(o), db::DbError);
}

}  // namespace
