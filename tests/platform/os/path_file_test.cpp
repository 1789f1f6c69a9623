#include "platform/os/path_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace borvex::os;

namespace {

class PathFile : public ::testing::Test {
protected:
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = QDir(dir.path()).filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QTemporaryDir dir;
};

struct LineCase {
    const char* name;
    QByteArray bytes;
    const char* expected;  // UTF-8
};

class FirstLine : public PathFile, public ::testing::WithParamInterface<LineCase> {};

TEST_P(FirstLine, IsDecodedCutAndTrimmed) {
    const QString path = write(QStringLiteral("CHEMIN.QH"), GetParam().bytes);
    EXPECT_EQ(readFirstLine(path), QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Files, FirstLine,
    ::testing::Values(LineCase{"crlf", "D:\\borvex\\data\\\r\nsecond\r\n", "D:\\borvex\\data\\"},
                      LineCase{"lone_cr", "D:\\data\\\rsecond", "D:\\data\\"},
                      LineCase{"lone_lf", "D:\\data\\\nsecond", "D:\\data\\"},
                      LineCase{"no_line_end", "D:\\data\\", "D:\\data\\"},
                      LineCase{"blanks", "   D:\\data\\  \t\r\n", "D:\\data\\"},
                      LineCase{"cp1252",
                               "C:\\Donn\xe9"
                               "es\\\x80uro\\\r\n",
                               "C:\\Données\\€uro\\"},
                      LineCase{"empty_first_line", "\r\nD:\\data\\", ""},
                      LineCase{"empty_file", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PathFile, MissingFileGivesNothing) {
    EXPECT_EQ(readFirstLine(QDir(dir.path()).filePath("absent.qh")), std::nullopt);
    EXPECT_EQ(readPathFile(dir.path(), "absent.qh"), std::nullopt);
}

TEST_F(PathFile, NameIsFoundWithoutRegardToCase) {
    write(QStringLiteral("tri.qh"), "W:\\travail\\\r\n");
    EXPECT_EQ(readPathFile(dir.path(), QStringLiteral("TRI.QH")), QStringLiteral("W:\\travail\\"));
    EXPECT_EQ(findInFolder(dir.path(), QStringLiteral("Tri.Qh")),
              QDir(dir.path()).filePath("tri.qh"));
    EXPECT_TRUE(fileExists(QDir(dir.path()).filePath("TRI.QH")));
    EXPECT_FALSE(fileExists(QDir(dir.path()).filePath("CHEMIN.QH")));
}

TEST_F(PathFile, BackslashPathsReachTheFileSystem) {
    QDir(dir.path()).mkpath(QStringLiteral("Data/Sub"));
    write(QStringLiteral("Data/Sub/Borvex.mdb"), "x");
    // A prefix from a path file joined with a name, backslashes and case as the user typed them.
    const QString joined =
        dir.path() + QStringLiteral("\\DATA\\sub\\") + QStringLiteral("borvex.mdb");
    EXPECT_EQ(resolvePath(joined), QDir(dir.path()).filePath("Data/Sub/Borvex.mdb"));
    EXPECT_EQ(toFsPath(QStringLiteral("C:\\dbiii\\x.dbf")), QStringLiteral("C:/dbiii/x.dbf"));
    // Nothing matches: the path as written, with "/" separators.
    EXPECT_EQ(findInFolder(dir.path() + QStringLiteral("\\"), QStringLiteral("new.txt")),
              dir.path() + QStringLiteral("/new.txt"));
}

}  // namespace
