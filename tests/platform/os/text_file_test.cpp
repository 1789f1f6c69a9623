#include "platform/os/text_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <QTemporaryDir>

#include "fixtures/write_failure.h"

using namespace borvex::os;

namespace {

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class TextFile : public ::testing::Test {
protected:
    QString path(const char* name) const { return QDir(dir.path()).filePath(name); }
    QTemporaryDir dir;
};

TEST_F(TextFile, WritesCodePageBytesWithCrLf) {
    ASSERT_TRUE(writeLines(path("export.txt"), {QString::fromUtf8("Prix 12,50 €"), QString(),
                                                QString::fromUtf8("déjà vu 中")}));
    EXPECT_EQ(bytesOf(path("export.txt")),
              QByteArray("Prix 12,50 \x80\r\n\r\nd\xe9j\xe0 vu ?\r\n"));
    const auto lines = readLines(path("export.txt"));
    ASSERT_TRUE(lines);
    EXPECT_EQ(*lines, (QStringList{QString::fromUtf8("Prix 12,50 €"), QString(),
                                   QString::fromUtf8("déjà vu ?")}));
}

TEST_F(TextFile, ReplaceAndAppend) {
    ASSERT_TRUE(writeLines(path("a.txt"), {"one", "two"}));
    ASSERT_TRUE(writeLines(path("a.txt"), {"three"}));
    EXPECT_EQ(bytesOf(path("a.txt")), QByteArray("three\r\n"));
    ASSERT_TRUE(appendLines(path("a.txt"), {"four"}));
    EXPECT_EQ(bytesOf(path("a.txt")), QByteArray("three\r\nfour\r\n"));
}

TEST_F(TextFile, WriterChunksAndBackslashPath) {
    {
        TextFileWriter w(dir.path() + QStringLiteral("\\w.txt"));
        ASSERT_TRUE(w.isOpen());
        w.write("000012");
        w.write(";");
        w.writeLine("X");
        EXPECT_TRUE(w.close());
    }
    EXPECT_EQ(bytesOf(path("w.txt")), QByteArray("000012;X\r\n"));
}

TEST_F(TextFile, FailuresAreReported) {
    EXPECT_FALSE(writeLines(path("no/such/folder/x.txt"), {"a"}));
    EXPECT_EQ(readLines(path("absent.txt")), std::nullopt);
}

// Whole or nothing: a write that fails half-way, or that is abandoned, leaves the old file
// byte for byte and no temporary file beside it.
TEST_F(TextFile, FailedOrAbandonedWritesKeepTheOldFile) {
    const QString file = path("CHEMIN.QH");
    const QByteArray old("D:\\borvex\\data\\\r\n");
    const QString longLine(200, QLatin1Char('x'));
    struct Case {
        const char* name;
        std::function<bool()> write;
    } cases[] = {
#ifdef BORVEX_HAS_FILE_SIZE_LIMIT
        {"disk full on replace",
         [&] {
             borvex::testing::FileSizeLimit full(8);
             return writeLines(file, {longLine});
         }},
        {"disk full on append",
         [&] {
             borvex::testing::FileSizeLimit full(32);
             return appendLines(file, {longLine});
         }},
#endif
        {"abandoned without close",
         [&] {
             TextFileWriter w(file);
             w.writeLine(longLine);
             return false;  // an export cut short by an error never reaches close()
         }},
    };
    for (const Case& c : cases) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(old);
        f.close();
        EXPECT_FALSE(c.write()) << c.name;
        EXPECT_EQ(bytesOf(file), old) << c.name;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"CHEMIN.QH"}) << c.name;
    }
    // A folder where the file should be is refused and left alone.
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken"));
    EXPECT_FALSE(writeLines(path("taken"), {"a"}));
    EXPECT_TRUE(QFileInfo(path("taken")).isDir());
}

// Another user of a shared folder plants a link at the name of a file the program writes: the
// write is refused, the link and what it points to are left as they were.
TEST_F(TextFile, ALinkAtTheNameIsRefusedAndNotFollowed) {
    QTemporaryDir elsewhere;
    const QString target = QDir(elsewhere.path()).filePath("victim.txt");
    const QString absent = QDir(elsewhere.path()).filePath("created.txt");
    QFile victim(target);
    ASSERT_TRUE(victim.open(QIODevice::WriteOnly));
    victim.write("precious\n");
    victim.close();
    ASSERT_TRUE(QFile::link(target, path("atraiter.txt")));
    ASSERT_TRUE(QFile::link(absent, path("ETIQ.TXT")));  // dangling
    for (const char* name : {"atraiter.txt", "ETIQ.TXT"}) {
        EXPECT_FALSE(writeLines(path(name), {"x"})) << name;
        EXPECT_FALSE(appendLines(path(name), {"x"})) << name;
        TextFileWriter w(path(name));
        EXPECT_FALSE(w.isOpen()) << name;
        EXPECT_TRUE(w.errorString().startsWith(kLinkRefused)) << name;
        EXPECT_TRUE(QFileInfo(path(name)).isSymLink()) << name;
    }
    EXPECT_EQ(bytesOf(target), QByteArray("precious\n"));
    EXPECT_FALSE(QFileInfo::exists(absent));
    EXPECT_TRUE(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden).size() == 1);
}

TEST_F(TextFile, ReadsEveryLineEnd) {
    QFile f(path("mixed.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("a\r\nb\rc\nd");
    f.close();
    EXPECT_EQ(readLines(path("mixed.txt")), (QStringList{"a", "b", "c", "d"}));
}

}  // namespace
