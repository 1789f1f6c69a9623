#include "platform/os/write_failure.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>

#include "fixtures/small_volume.h"
#include "platform/os/file_copy.h"
#include "platform/os/text_file.h"

using namespace borvex::os;

namespace {

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

TEST(WriteFailure, SystemErrorsInFrench) {
    const struct {
        int error;
        const char* text;
    } cases[] = {{EROFS, "dossier en lecture seule"},
                 {ENOSPC, "disque plein"},
                 {EDQUOT, "disque plein"},
                 {EFBIG, "fichier trop volumineux pour le système"},
                 {EACCES, "accès refusé"},
                 {EPERM, "accès refusé"},
                 {ENOENT, "dossier introuvable"},
                 {ELOOP, "le nom est un lien symbolique, refusé"},
                 {EBUSY, "fichier utilisé par un autre programme"},
                 {EIO, "erreur système n° 5"}};
    for (const auto& c : cases)
        EXPECT_EQ(causeText(causeOfErrno(c.error), c.error), QString::fromUtf8(c.text)) << c.error;
    EXPECT_EQ(causeText(WriteCause::Other), "erreur d'écriture");
    // The error number lost: the device's kind, then the place.
    QTemporaryDir dir;
    EXPECT_EQ(fileFailureCause(dir.filePath("a.txt"), QFileDevice::ResourceError, 0),
              "disque plein");
    EXPECT_EQ(fileFailureCause(dir.filePath("gone/a.txt"), QFileDevice::OpenError, 0),
              "dossier introuvable");
}

// The writers name the cause: no system text in English ends their message.
TEST(WriteFailure, WritersSayWhyInFrench) {
    QTemporaryDir dir;
    const QString missing = dir.filePath("gone/export.txt");
    TextFileWriter writer(missing);
    EXPECT_FALSE(writer.close());
    EXPECT_EQ(writer.errorString(), "dossier introuvable");
    QString why;
    EXPECT_FALSE(writeLines(missing, {"x"}, &why));
    EXPECT_EQ(why, "dossier introuvable");
}

#ifdef BORVEX_HAS_SMALL_VOLUME
TEST(WriteFailure, FullDiskKeepsTheOldFileAndSaysSo) {
    borvex::testing::SmallVolume volume(64);
    if (!volume.mounted()) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
    const QString path = volume.filePath("ECRIT.TXT");
    ASSERT_TRUE(writeLines(path, {"old"}));
    volume.fill();
    QString why;
    EXPECT_FALSE(writeLines(path, QStringList(2000, QString(60, u'x')), &why));
    EXPECT_EQ(why, "disque plein");
    EXPECT_EQ(bytesOf(path), "old\r\n");

    QTemporaryDir dir;
    const QString source = dir.filePath("big.txt");
    ASSERT_TRUE(writeLines(source, QStringList(2000, QString(60, u'y'))));
    const QString copy = copyFileWhole(source, path);
    EXPECT_EQ(copy, "La copie vers " + QDir::toNativeSeparators(path) + " a échoué : disque plein");
    EXPECT_EQ(bytesOf(path), "old\r\n");
}

TEST(WriteFailure, ReadOnlyFolderIsSaid) {
    borvex::testing::SmallVolume volume(64);
    if (!volume.mounted()) GTEST_SKIP() << "mounting a tmpfs is not permitted here";
    const QString path = volume.filePath("kor.TXT");
    ASSERT_TRUE(writeLines(path, {"old"}));
    ASSERT_TRUE(volume.makeReadOnly());
    QString why;
    EXPECT_FALSE(appendLines(path, {"new"}, &why));
    EXPECT_EQ(why, "dossier en lecture seule");
    QTemporaryDir dir;
    ASSERT_TRUE(writeLines(dir.filePath("kor.TXT"), {"new"}));
    EXPECT_TRUE(
        copyFileWhole(dir.filePath("kor.TXT"), path).endsWith(" : dossier en lecture seule"));
    EXPECT_EQ(bytesOf(path), "old\r\n");
}
#endif

}  // namespace
