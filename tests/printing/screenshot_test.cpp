// The print windows as the user sees them, and a PDF of each layout; with BORVEX_SCREENSHOT_DIR
// set, the PNG files and the PDF files are written there for a look.
#include <gtest/gtest.h>

#include <QFile>
#include <QPixmap>

#include "documents.h"

namespace borvex::testing {
namespace {

void grab(QWidget* w, const QString& name) {
    showWindow(w);
    const QPixmap shot = w->grab();
    EXPECT_FALSE(shot.isNull());
    EXPECT_GE(w->width(), w->minimumSizeHint().width()) << name.toStdString();
    EXPECT_GE(w->height(), w->minimumSizeHint().height()) << name.toStdString();
    const QString dir = qEnvironmentVariable("BORVEX_SCREENSHOT_DIR");
    if (!dir.isEmpty()) shot.save(dir + "/" + name + ".png");
}

TEST(Screenshots, PrintWindows) {
    PrintingFixture f("KA");
    docs::deliveryNote(f);
    QWidget* w = f.openRange("T_docedt2", "LIV", "201", "201");
    ASSERT_TRUE(w);
    grab(w, "T_docedt2_LIV");
    f.windows.unloadAll();
    settle();
    w = f.openRange("T_docedt", "FAC", "", "");
    grab(w, "T_docedt_FAC_range");
}

TEST(Pdf, EachLayoutPrintsToAPdfFile) {
    for (const char* window : {"T_docedt2", "T_docedt"}) {
        PrintingFixture f("KA");
        docs::invoiceWithDiscounts(f);
        f.print.setRecording(false);
        f.print.setPrinterList([] { return QStringList(); });  // no printer: a PDF file
        f.print.setChooser(print::PrintService::acceptChooser());
        QString pdf;
        f.print.setPdfNotice([&](const QString& path) { pdf = path; });
        QWidget* w = f.openRange(window, "FAC", "101", "101");
        ASSERT_TRUE(w);
        ASSERT_TRUE(click(w, "Cmdok"));
        ASSERT_FALSE(pdf.isEmpty()) << window;
        EXPECT_GT(QFile(pdf).size(), 1000);
        const QString dir = qEnvironmentVariable("BORVEX_SCREENSHOT_DIR");
        if (!dir.isEmpty()) {
            QFile::remove(dir + "/" + window + ".pdf");
            QFile::copy(pdf, dir + "/" + window + ".pdf");
        }
    }
}

}  // namespace
}  // namespace borvex::testing
