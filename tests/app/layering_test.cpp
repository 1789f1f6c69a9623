// Dependencies run one way: app -> areas -> shell -> data -> platform. A source file includes
// only headers of its own level or below; the platform includes nothing above it.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace {

// 0 platform, 1 data, 2 shell, 3 the areas, 4 app.
int level(const QString& folder) {
    if (folder == "platform") return 0;
    if (folder == "data") return 1;
    if (folder == "shell") return 2;
    if (folder == "app") return 4;
    return 3;
}

TEST(Layering, NoFolderIncludesAFolderAboveIt) {
    const QString src = qEnvironmentVariable("BORVEX_SOURCE_DIR") + "/src";
    ASSERT_TRUE(QFile::exists(src + "/platform")) << src.toStdString();
    const QRegularExpression include(R"(^\s*#\s*include\s*"([a-z_]+)/)",
                                     QRegularExpression::MultilineOption);
    int files = 0;
    QDirIterator it(src, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = path.mid(src.size() + 1);
        const QString folder = relative.section('/', 0, 0);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QString text = QString::fromUtf8(file.readAll());
        ++files;
        for (auto m = include.globalMatch(text); m.hasNext();) {
            const QString target = m.next().captured(1);
            EXPECT_LE(level(target), level(folder))
                << relative.toStdString() << " includes " << target.toStdString() << "/";
        }
    }
    EXPECT_GT(files, 50);
}

}  // namespace
