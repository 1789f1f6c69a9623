/*
 * Checks readLabelTable against dBase tables built with shapelib in a temporary folder. It checks
 * how many rows come back, how a table whose header disagrees with its bytes is treated, and which
 * error a missing folder or table gives. Each case writes its own table through writeLabels, may
 * damage the bytes, then reads the folder and inspects the DbaseRead result's ok(), rows,
 * errorNumber and errorText.
 */
#include "exchange/dbase_labels.h"

#include <gtest/gtest.h>
#include <shapefil.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "platform/db/db_error.h"

namespace borvex::exchange {
namespace {

// Row i gets IMMAT 24050001 + i and LIBELLE "VIS i", so the last row read shows how many rows were
// taken.
void writeLabels(const QString& path, int rows) {
    DBFHandle dbf = DBFCreate(QFile::encodeName(path).constData());
    ASSERT_TRUE(dbf);
    DBFAddField(dbf, "IMMAT", FTString, 8, 0);
    DBFAddField(dbf, "LIBELLE", FTString, 30, 0);
    for (int i = 0; i < rows; ++i) {
        DBFWriteStringAttribute(dbf, i, 0, QByteArray::number(24050001 + i).constData());
        DBFWriteStringAttribute(dbf, i, 1, QByteArray("VIS ") + QByteArray::number(i));
    }
    DBFClose(dbf);
}

TEST(DbaseLabels, AtMostThreeRowsRead) {
    const struct {
        int rows, read;
        const char* name;
    } cases[] = {{2, 2, "etiq.dbf"}, {5, 3, "etiq.dbf"}, {0, 0, "etiq.dbf"}, {4, 3, "ETIQ.DBF"}};
    for (const auto& c : cases) {
        QTemporaryDir dir;
        writeLabels(dir.filePath(c.name), c.rows);
        const DbaseRead r = readLabelTable(dir.path());
        ASSERT_TRUE(r.ok()) << r.errorText.toStdString();
        ASSERT_EQ(r.rows.size(), c.read) << c.rows;
        if (c.read) {
            EXPECT_EQ(r.rows[0], (QStringList{"24050001", "VIS 0"}));
            // With five rows written and three read, the last row read is 24050000 + 3 = 24050003.
            EXPECT_EQ(r.rows.last()[0], QString::number(24050000 + c.read));
        }
    }
}

// A header that promises more than the file holds, or records of another length than its fields:
// reported damaged, no row read (the sound file beside it reads).
TEST(DbaseLabels, DamagedTableReadAsNothing) {
    // Writes value little-endian over the given number of bytes from offset at, the byte order of
    // the dBase header, which keeps the record count at offset 4 and the record length at offset
    // 10.
    const auto patch = [](QByteArray& b, int at, quint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i) b[at + i] = char((value >> (8 * i)) & 0xff);
    };
    // Each record is 39 bytes (deletion flag, then 8 and 30), so cutting 60 bytes removes more
    // than a whole record, and 20 is below the fields' total.
    const struct {
        const char* what;
        std::function<void(QByteArray&)> damage;
    } cases[] = {
        {"count beyond the file", [&](QByteArray& b) { patch(b, 4, 1000000, 4); }},
        {"records cut short", [](QByteArray& b) { b.chop(60); }},
        {"record length 65535", [&](QByteArray& b) { patch(b, 10, 65535, 2); }},
        {"record length short", [&](QByteArray& b) { patch(b, 10, 20, 2); }},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        writeLabels(dir.filePath("etiq.dbf"), 5);
        QFile f(dir.filePath("etiq.dbf"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        c.damage(bytes);
        // readAll left the position at the end, so the file is emptied and rewound before the
        // damaged bytes are written back.
        f.resize(0);
        f.seek(0);
        f.write(bytes);
        f.close();
        const DbaseRead r = readLabelTable(dir.path());
        EXPECT_FALSE(r.ok()) << c.what;
        EXPECT_TRUE(r.errorText.startsWith("Table dBase etiq endommagée")) << c.what;
        EXPECT_TRUE(r.rows.isEmpty()) << c.what;
    }
}

// Errors for the data error report: no folder, no table.
TEST(DbaseLabels, MissingFolderOrTable) {
    QTemporaryDir dir;
    const DbaseRead noFolder = readLabelTable(dir.path() + "/dbiii");
    EXPECT_EQ(noFolder.errorNumber, db::err::kFileNotFound);
    EXPECT_TRUE(noFolder.errorText.contains("dbiii"));
    // The folder exists but holds no table: the same not-found error, with no rows.
    const DbaseRead noTable = readLabelTable(dir.path() + "/");
    EXPECT_EQ(noTable.errorNumber, db::err::kFileNotFound);
    EXPECT_TRUE(noTable.rows.isEmpty());
}

}  // namespace
}  // namespace borvex::exchange
