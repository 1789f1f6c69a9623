#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "reference/reference_fixture.h"

namespace borvex::testing {

QString goldenPath(const QString& name) {
    const QString root = qEnvironmentVariable("BORVEX_SOURCE_DIR");
    if (!root.isEmpty()) return root + "/tests/reference/golden/" + name + ".txt";
    return QFileInfo(QStringLiteral(__FILE__)).absolutePath() + "/golden/" + name + ".txt";
}

void expectGolden(const QString& name, const QString& actual) {
    const QString path = goldenPath(name);
    if (qEnvironmentVariableIntValue("BORVEX_UPDATE_GOLDEN") == 1) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        out.write(actual.toUtf8());
        return;
    }
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << "missing golden file " << path.toStdString();
    EXPECT_EQ(QString::fromUtf8(in.readAll()).toStdString(), actual.toStdString());
}

}  // namespace borvex::testing
