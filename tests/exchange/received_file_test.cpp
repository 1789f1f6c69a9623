#include "exchange/received_file.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "data/layouts.h"
#include "fixtures/dossier.h"
#include "platform/db/schema.h"

namespace borvex::exchange {
namespace {

db::TableDef triproLayout() {
    db::TableDef def = data::strproduitTable();
    def.name = kExchangeTable;
    def.indexes.clear();
    return def;
}

// A sender's file with `units` rows.
QString writeSentFile(const QTemporaryDir& dir, const QStringList& units) {
    const QString path = dir.filePath("tripro.mdb");
    db::Database db = db::Database::openOrCreate(path);
    db::upgrade(db, {triproLayout()});
    for (const QString& imm : units)
        db.exec("INSERT INTO tripro (pro_ann, imm_art, ref_art) VALUES ('20', ?, 'R')", {imm});
    return path;
}

TEST(ReceivedFile, RowsReadInOrderAndTheOriginalUntouched) {
    QTemporaryDir dir;
    const QString path = writeSentFile(dir, {"23110009", "23110002", "23110005"});
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    const ReceivedFile r = readReceivedFile(path);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    ASSERT_EQ(r.rows.size(), 3);
    EXPECT_EQ(r.rows[0].text("imm_art"), "23110009");
    EXPECT_EQ(r.rows[2].text("imm_art"), "23110005");
    EXPECT_TRUE(r.rows[0].value("fou_imm").isNull());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

TEST(ReceivedFile, MissingForeignOrCorruptFilesRefused) {
    QTemporaryDir dir;
    EXPECT_EQ(readReceivedFile(dir.filePath("absent.mdb")).error,
              kMissingExchangeFile.arg(dir.filePath("absent.mdb")));

    const QString foreign = dir.filePath("autre.mdb");
    {
        db::Database db = db::Database::openOrCreate(foreign);
        db.exec("CREATE TABLE tripro (imm_art TEXT, ref_art TEXT)");  // not the unit columns
    }
    EXPECT_EQ(readReceivedFile(foreign).error, kForeignExchangeFile.arg("autre.mdb"));

    const QString text = dir.filePath("texte.mdb");
    QFile t(text);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write(QByteArray(4096, 'x'));
    t.close();
    EXPECT_EQ(readReceivedFile(text).error, kDamagedExchangeFile.arg("texte.mdb"));

    // A real file damaged in its pages.
    QStringList many;
    for (int i = 0; i < 2000; ++i) many << QString::number(23110000 + i);
    const QString sent = writeSentFile(dir, many);
    QFile d(sent);
    ASSERT_TRUE(d.open(QIODevice::ReadWrite));
    const qint64 size = d.size();
    d.seek(size / 2);
    d.write(QByteArray(8192, '\xff'));
    d.close();
    const ReceivedFile r = readReceivedFile(sent);
    EXPECT_EQ(r.error, kDamagedExchangeFile.arg("tripro.mdb"));
    EXPECT_TRUE(r.rows.isEmpty());
}

}  // namespace
}  // namespace borvex::exchange

namespace borvex::exchange {
namespace {

// Each exchange window has its own work file, made by the install step, and the integration's
// look-up by supplier reference reads an index.
TEST(ExchangeWorkFiles, OneFileEachAndTheSupplierReferenceIndexed) {
    testing::TestDossier dossier;
    for (const char* file : {"tripro.mdb", "tridkliv.mdb", "triextract.mdb"}) {
        db::Database work = dossier.openWork(file);
        EXPECT_TRUE(work.tableExists("tripro")) << file;
    }
    db::Database main = dossier.open("borvex.mdb");
    QString plan;
    for (const db::Record& r :
         main.select("EXPLAIN QUERY PLAN SELECT art_ref FROM strarticle WHERE art_rfou = ?",
                     {"RF-100"}))
        plan += r.text("detail");
    EXPECT_TRUE(plan.contains("USING INDEX")) << plan.toStdString();
}

}  // namespace
}  // namespace borvex::exchange
