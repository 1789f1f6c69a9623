// The printed slips, proformas and quotes read right too: every golden recording of them goes
// through the layout checker (no text on a rule or off the page, one page number per page).

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "layout_checker.h"
#include "platform/print/fonts.h"

namespace borvex::printing {
namespace {

// A golden file writes a run of one character as "_"x155: the recording it was made from.
QString expandedRuns(QString golden) {
    static const QRegularExpression run(QStringLiteral("\"(.)\"x(\\d+)"));
    QRegularExpressionMatch m;
    while ((m = run.match(golden)).hasMatch())
        golden.replace(m.capturedStart(), m.capturedLength(),
                       '"' + QString(m.captured(2).toInt(), m.captured(1).at(0)) + '"');
    return golden;
}

QString goldenFolder(const QString& area) {
    return qEnvironmentVariable("BORVEX_SOURCE_DIR") + "/tests/" + area + "/golden/";
}

TEST(GoldenReadable, SlipsProformasAndQuotes) {
    print::installFontSubstitutions();
    const QString folder = goldenFolder("sales");
    const QStringList files =
        QDir(folder).entryList({"btr_*.txt", "proforma_*.txt", "devis_*.txt"}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        QFile f(folder + name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        testing::LayoutExpectations expect;
        const QStringList faults =
            testing::layoutFaults(expandedRuns(QString::fromUtf8(f.readAll())), expect);
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    }
}

}  // namespace
}  // namespace borvex::printing
