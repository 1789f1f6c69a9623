/*
 * Tests readReceivedFile, which opens a sender's exchange file and returns its rows or a refusal
 * message, and checks the exchange work files of a dossier. writeSentFile builds a file with the
 * strproduit layout under the exchange table name, and each test then damages, fills or edits that
 * file before reading it. The reader is checked for row order and an untouched file, for the
 * refusals of missing, foreign and damaged files, and for refusal from the row count against a
 * month's room before any row is read. It is also checked for reading in pieces of 500 with a
 * progress call per piece, values cut to size and refusal of a bad field.
 */
#include "exchange/received_file.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

#include "data/layouts.h"
#include "fixtures/dossier.h"
#include "platform/db/schema.h"

namespace borvex::exchange {
namespace {

// Takes the strproduit layout, gives it the name kExchangeTable, which the INSERTs below address
// as tripro, and drops its indexes, so a sent file holds one table with no index.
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
    // All rows go in one transaction committed at the end; each unit becomes a row with pro_ann
    // '20' and ref_art 'R', and every other column stays Null.
    db::Transaction tx(db);
    for (const QString& imm : units)
        db.exec("INSERT INTO tripro (pro_ann, imm_art, ref_art) VALUES ('20', ?, 'R')", {imm});
    tx.commit();
    return path;
}

TEST(ReceivedFile, RowsReadInOrderAndTheOriginalUntouched) {
    QTemporaryDir dir;
    const QString path = writeSentFile(dir, {"23110009", "23110002", "23110005"});
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Keeps the file's bytes so the last check can show that reading changed nothing in it.
    const QByteArray before = f.readAll();
    f.close();
    const ReceivedFile r = readReceivedFile(path);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    ASSERT_EQ(r.rows.size(), 3);
    // Rows come back in the order they were inserted, not sorted: 23110009 first, 23110005 last.
    EXPECT_EQ(r.rows[0].text("imm_art"), "23110009");
    EXPECT_EQ(r.rows[2].text("imm_art"), "23110005");
    // A column the sender never filled reads as a Null value, not as an empty string.
    EXPECT_TRUE(r.rows[0].value("fou_imm").isNull());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

TEST(ReceivedFile, MissingForeignOrCorruptFilesRefused) {
    QTemporaryDir dir;
    // A missing file is named by its full path, while the refusals below name only the file name.
    EXPECT_EQ(readReceivedFile(dir.filePath("absent.mdb")).error,
              kMissingExchangeFile.arg(dir.filePath("absent.mdb")));

    const QString foreign = dir.filePath("autre.mdb");
    {
        // A database whose tripro table lacks the layout's columns counts as foreign, not damaged.
        db::Database db = db::Database::openOrCreate(foreign);
        db.exec("CREATE TABLE tripro (imm_art TEXT, ref_art TEXT)");  // not the unit columns
    }
    EXPECT_EQ(readReceivedFile(foreign).error, kForeignExchangeFile.arg("autre.mdb"));

    const QString text = dir.filePath("texte.mdb");
    QFile t(text);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' are no database at all, and the reader reports them as damaged.
    t.write(QByteArray(4096, 'x'));
    t.close();
    EXPECT_EQ(readReceivedFile(text).error, kDamagedExchangeFile.arg("texte.mdb"));

    // A real file damaged in its pages.
    QStringList many;
    // 2000 rows make the file span many pages, so 8192 bytes of 0xff written from its middle land
    // inside them; the reader must refuse the file and hand back no partial rows.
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

// A file longer than the month can take is refused from its count, before a row is read; the
// longest one it can take is read in pieces, each shown. BORVEX_LONG_FILE_ROWS=1000000 measures
// the million-row file (about 110 MB).
TEST(ReceivedFile, ALongFileRefusedBeforeItIsRead) {
    // A positive environment variable replaces the default of kMostReceivedRows rows, so one run
    // can time a far longer file.
    const qint64 rows = qEnvironmentVariableIntValue("BORVEX_LONG_FILE_ROWS") > 0
                            ? qEnvironmentVariableIntValue("BORVEX_LONG_FILE_ROWS")
                            : kMostReceivedRows;
    QTemporaryDir dir;
    const QString path = writeSentFile(dir, {});
    {
        db::Database db = db::Database::openPath(path);
        // A recursive CTE inserts every row in one statement: x runs from 1 to rows, imm_art is
        // printf('%08d', x), so 42 gives 00000042, and every row has the sale date 10/05/2024.
        db.exec(
            "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < ?) "
            "INSERT INTO tripro (pro_ann, imm_art, ref_art, lot_art, pro_li1, dat_vte, pro_vte) "
            "SELECT '20', printf('%08d', x), 'RF-100', 'LOT-' || x, "
            "'PROTHESE TOTALE DE HANCHE CIMENTEE TAILLE ' || (x % 9), '10/05/2024', 13 FROM n",
            {rows});
    }
    QElapsedTimer clock;
    clock.start();
    QVector<int> shown;
    const auto progress = [&](int read, int total) { shown << read << total; };
    const ReceivedFile r = readReceivedFile(
        path, [](const QString& date) { return date == "10/05/2024" ? 120 : 0; }, progress);
    std::printf("%lld rows, %lld bytes refused in %lld ms\n", rows, QFileInfo(path).size(),
                clock.elapsed());
    EXPECT_EQ(r.error, kLongExchangeFile.arg(rows).arg(120));
    EXPECT_TRUE(r.rows.isEmpty());
    // No progress call at all: the refusal comes from the count, before any piece is read.
    EXPECT_TRUE(shown.isEmpty());

    // Within the room it is read in pieces of 500 rows, each shown.
    const ReceivedFile whole = readReceivedFile(
        path, [](const QString&) { return 99999; }, progress);
    // With room 99999 the effective limit is kMostReceivedRows: a file within it is read, and a
    // longer one, possible only through the environment variable, is refused naming that limit.
    if (rows <= kMostReceivedRows) {
        ASSERT_TRUE(whole.ok()) << whole.error.toStdString();
        EXPECT_EQ(whole.rows.size(), rows);
        QVector<int> expected;
        // One pair (rows read, total) per piece of 500, the last capped at the total.
        for (qint64 read = 500; read < rows + 500; read += 500)
            expected << int(qMin(read, rows)) << int(rows);
        EXPECT_EQ(shown, expected);
        // With 9999 rows there are 20 pieces and 40 values, the last two pairs being 9500,9999 and
        // then 9999,9999 for the short final piece.
        if (rows == kMostReceivedRows) {
            EXPECT_EQ(shown.size(), 2 * 20);
            EXPECT_EQ(shown.mid(36), (QVector<int>{9500, 9999, 9999, 9999}));
        }
    } else {
        EXPECT_EQ(whole.error, kLongExchangeFile.arg(rows).arg(kMostReceivedRows));
        EXPECT_TRUE(shown.isEmpty());
    }
}

TEST(ReceivedFile, ReadInPiecesCutAndChecked) {
    QTemporaryDir dir;
    QStringList units;
    for (int i = 0; i < 1201; ++i) units << QString::number(23110000 + i);
    const QString path = writeSentFile(dir, units);
    {
        db::Database db = db::Database::openPath(path);
        // A 10 MB lot_art in the first row checks that an oversized value is cut rather than
        // refused.
        db.exec("UPDATE tripro SET lot_art = ? WHERE rowid = 1",
                {QString(10 * 1024 * 1024, QChar('L'))});
    }
    QVector<int> shown;
    const ReceivedFile r =
        readReceivedFile(path, {}, [&](int read, int total) { shown << read << total; });
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    ASSERT_EQ(r.rows.size(), 1201);
    // Only the first 20 characters of the oversized value are kept.
    EXPECT_EQ(r.rows[0].text("lot_art"), QString(20, QChar('L')));
    EXPECT_EQ(r.rows[1200].text("imm_art"), "23111200");
    // Pieces of 500 rows: 500 and 1000 read, then the last 201, each reported with the total 1201.
    EXPECT_EQ(shown, (QVector<int>{500, 1201, 1000, 1201, 1201, 1201}));

    // A row no window would have written refuses the file, named; a month longer than its
    // column is seen whole.
    const struct {
        const char* column;
        const char* value;
        const char* why;
    } hostile[] = {{"pro_vte", "abc", "montant incorrect"},
                   {"dat_per", "2031/100", "date incorrecte (aaaa/mm)"}};
    // Each bad value sits in row 1100, in the third piece, so the refusal comes after two pieces
    // were already read, and still no row is returned.
    for (const auto& h : hostile) {
        {
            db::Database db = db::Database::openPath(path);
            db.exec(QString("UPDATE tripro SET %1 = ? WHERE rowid = 1100").arg(h.column),
                    {h.value});
        }
        const ReceivedFile refused = readReceivedFile(path);
        // The message names the row, the column, the value as written and the reason.
        EXPECT_EQ(refused.error,
                  QString("Fichier refusé, rien n'a été intégré : ligne 1100, zone %1 (%2) : %3")
                      .arg(h.column, h.value, h.why));
        EXPECT_TRUE(refused.rows.isEmpty());
        // Clears that column in every row, so the next case meets only its own bad value.
        db::Database::openPath(path).exec(QString("UPDATE tripro SET %1 = NULL").arg(h.column));
    }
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
    // The plan's detail rows are joined, so the test passes if any step names USING INDEX, and a
    // plain scan of strarticle fails it.
    for (const db::Record& r : main.select(
             "EXPLAIN QUERY PLAN SELECT art_ref FROM strarticle WHERE art_rfou = ?", {"RF-100"}))
        plan += r.text("detail");
    EXPECT_TRUE(plan.contains("USING INDEX")) << plan.toStdString();
}

}  // namespace
}  // namespace borvex::exchange
