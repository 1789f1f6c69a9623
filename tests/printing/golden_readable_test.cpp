// The printed documents, slips, proformas and quotes, the inventories, statistics, commission
// statements and stock movement reports read right too: every golden recording of them goes
// through the layout checker (no text on a rule or set against a drawn one, none off the page,
// one page number per page).

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "layout_checker.h"
#include "platform/print/fonts.h"

namespace borvex::printing {
namespace {

struct GoldenSet {
    const char* folder;  // under tests/
    QStringList files;   // name patterns
    const char* pageNumber;
    bool rulesPastTheEdge = false;  // the reports' rules of underscores
};

// Every golden file of the set, through the checker.
void expectReadable(const GoldenSet& set) {
    print::installFontSubstitutions();
    const QString folder = qEnvironmentVariable("BORVEX_SOURCE_DIR") + "/tests/" + set.folder + "/";
    const QStringList files = QDir(folder).entryList(set.files, QDir::Files);
    ASSERT_FALSE(files.isEmpty()) << set.folder;
    for (const QString& name : files) {
        SCOPED_TRACE((set.folder + ("/" + name)).toStdString());
        QFile f(folder + name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        testing::LayoutExpectations expect;
        expect.pageNumber.setPattern(QString::fromLatin1(set.pageNumber));
        expect.rulesPastTheEdge = set.rulesPastTheEdge;
        expect.clearOfDrawnRules = true;
        const QStringList faults = testing::layoutFaults(
            testing::expandedRecording(QString::fromUtf8(f.readAll())), expect);
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    }
}

// The invoice extract prints no page number: the layouts' documents alone.
TEST(GoldenReadable, Documents) {
    expectReadable({"printing/golden", {"edt*.txt", "barre_*.txt"}, "^Page : \\d+$"});
}

TEST(GoldenReadable, SlipsProformasAndQuotes) {
    expectReadable(
        {"sales/golden", {"btr_*.txt", "proforma_*.txt", "devis_*.txt"}, "^Page : \\d+$"});
}

// The reports print "Page : " before the number, or after the edition's date.
TEST(GoldenReadable, InventoriesStatisticsCommissionsAndMovementReports) {
    expectReadable({"reports/golden",
                    {"inventaire_*.txt", "statistiques_*.txt", "commissions.txt"},
                    "^Page : ",
                    true});
    expectReadable({"nontracked/golden", {"mvt_*.txt"}, "  /  Page : ", true});
}

}  // namespace
}  // namespace borvex::printing
