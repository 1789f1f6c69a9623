#include "platform/os/file_copy.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "fixtures/write_failure.h"

using namespace borvex::os;

namespace {

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(FileCopy, ReplacesTheDestinationWhole) {
    QTemporaryDir dir;
    const QString from = dir.filePath("kor.TXT"), to = dir.filePath("out/kor.TXT");
    QDir(dir.path()).mkdir("out");
    writeBytes(from, "new\r\n\xB0");
    writeBytes(to, "old");
    EXPECT_EQ(copyFileWhole(from, to), "");
    EXPECT_EQ(bytesOf(to), "new\r\n\xB0");
}

TEST(FileCopy, NamesWhatIsMissing) {
    QTemporaryDir dir;
    writeBytes(dir.filePath("a.txt"), "x");
    EXPECT_TRUE(copyFileWhole(dir.filePath("none.txt"), dir.filePath("b.txt"))
                    .startsWith("Fichier introuvable : "));
    const QString noFolder = copyFileWhole(dir.filePath("a.txt"), dir.filePath("gone/b.txt"));
    EXPECT_TRUE(noFolder.startsWith("Dossier introuvable : ")) << noFolder.toStdString();
    EXPECT_TRUE(noFolder.contains("gone"));
}

#ifdef BORVEX_HAS_FILE_SIZE_LIMIT
TEST(FileCopy, AFailedWriteKeepsTheOldFile) {
    QTemporaryDir dir;
    const QString from = dir.filePath("big.txt"), to = dir.filePath("dest.txt");
    writeBytes(from, QByteArray(200000, 'x'));
    writeBytes(to, "old");
    QString error;
    {
        borvex::testing::FileSizeLimit limit(100000);
        error = copyFileWhole(from, to);
    }
    EXPECT_TRUE(error.startsWith("La copie vers ")) << error.toStdString();
    EXPECT_EQ(bytesOf(to), "old");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}
#endif

}  // namespace
