// The printed list of the instrument-set definitions.
#include "sales/set_list_print.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "fixtures/golden.h"
#include "platform/print/print_service.h"
#include "platform/print/printer.h"
#include "platform/print/recording_backend.h"
#include "platform/text/dates.h"
#include "platform/text/format_patterns.h"

namespace borvex::sales {
namespace {

// Row 1 has the 50-character label, row 2 has no prices, every third row has no VAT code, and odd
// rows use tariff "H". Row 1's excluding-VAT price is 1000 + 12.345 = 1012.345, which prints as
// "1012,35".
QVector<db::Record> definitions(int n) {
    QVector<db::Record> rows;
    for (int i = 1; i <= n; ++i) {
        db::Record r;
        r.set("anc_code", QString("ANC%1").arg(i, 3, 10, QChar('0')));
        r.set("anc_lib", i == 1 ? QString("BOITE ANCILLAIRE DE RACHIS LOMBAIRE ET CERVICAL 50")
                                : QString("BOITE %1").arg(i));
        r.set("anc_stk", 0);
        r.set("anc_depot", 0);
        r.set("anc_tva", i % 3 == 0 ? QVariant() : QVariant("3"));
        r.set("anc_tar", i % 2 ? "H" : "T");
        r.set("anc_ht", i == 2 ? QVariant() : QVariant(1000.0 + i * 12.345));
        r.set("anc_ttc", i == 2 ? QVariant() : QVariant((1000.0 + i * 12.345) * 1.196));
        r.set("anc_pa", 250.5);
        r.set("anc_cpt", "706000000");
        r.set("anc_cpte", "707000000");
        r.set("anc_cpta", "607000000");
        r.set("anc_cpts", "370000000");
        rows << r;
    }
    return rows;
}

QString printed(const QVector<db::Record>& rows) {
    // Fixing today, the time and a comma decimal symbol makes the output repeatable, as in
    // "Edition du : 06/05/2024 à 14:30".
    text::ScopedToday today(QDate(2024, 5, 6));
    text::ScopedTime now(QTime(14, 30));
    text::ScopedNumberSymbols comma(',');
    QString out;
    print::PrinterSetup landscape;
    landscape.orientation = print::Orientation::Landscape;
    // The recording backend appends each finished document's text to out, so endDoc must run
    // before out is returned.
    print::Printer p(std::make_unique<print::RecordingBackend>(
                         [&](const QString& document) { out += document; }),
                     landscape, QStringLiteral("Les Ancillaires"));
    printSetList(p, rows);
    p.endDoc();
    return out;
}

TEST(SetListPrint, HeaderAndPagesOfDefinitions) {
    const QString doc = printed(definitions(40));
    // The whole output must match the stored golden file. Forty definitions fill two pages, and
    // the title prints uppercased with a trailing blank.
    testing::expectGoldenFile("sales/golden", "ancillaires_liste", doc);
    EXPECT_EQ(doc.count("\npage "), 2);
    EXPECT_TRUE(doc.contains("\"LES ANCILLAIRES \""));
    EXPECT_TRUE(doc.contains("\"Edition du : 06/05/2024 à 14:30  /  Page : 2\""));
    EXPECT_TRUE(doc.contains("\"1012,35\""));
}

TEST(SetListPrint, EmptyListPrintsItsHeader) {
    // An empty list still yields one page that carries the column headings.
    const QString doc = printed({});
    EXPECT_EQ(doc.count("\npage "), 1);
    EXPECT_TRUE(doc.contains("\"Désignation\""));
}

// The list on paper: a PDF (no printer installed), for a look through pdftoppm.
TEST(SetListPrint, OnPaper) {
    QTemporaryDir tmp;
    const QString dir = qEnvironmentVariable("BORVEX_SCREENSHOT_DIR");
    // Writes into BORVEX_SCREENSHOT_DIR when it is set, so the PDF outlives the test; otherwise it
    // uses a temporary directory.
    print::PrintService pdf(dir.isEmpty() ? tmp.path() : dir);
    pdf.setPrinterList([] { return QStringList(); });
    pdf.setOrientation(print::Orientation::Landscape);
    QString file;
    {
        // The printer is destroyed at the end of this block, before the output file's size is
        // read.
        std::unique_ptr<print::Printer> p = pdf.createPrinter(QStringLiteral("ancillaires"));
        printSetList(*p, definitions(40));
        p->endDoc();
        file = p->outputFile();
    }
    EXPECT_GT(QFileInfo(file).size(), 1000) << file.toStdString();
}

}  // namespace
}  // namespace borvex::sales
