#include "platform/os/text_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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

TEST_F(TextFile, ReadsEveryLineEnd) {
    QFile f(path("mixed.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("a\r\nb\rc\nd");
    f.close();
    EXPECT_EQ(readLines(path("mixed.txt")), (QStringList{"a", "b", "c", "d"}));
}

}  // namespace
