#include "platform/print/print_service.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWidget>

#include "platform/db/db_error.h"

namespace borvex::print {
namespace {

class PrintServiceTest : public ::testing::Test {
protected:
    PrintServiceTest() : service(dir.path() + QStringLiteral("/pdf")) {
        service.setPrinterList([this] { return installed; });
        PrinterSetup start;
        start.printerName = QStringLiteral("Bureau");
        service.setCurrent(start);
    }

    QTemporaryDir dir;
    QStringList installed{QStringLiteral("Bureau"), QStringLiteral("hp laser"),
                          QStringLiteral("HP Laser")};
    PrintService service;
};

TEST_F(PrintServiceTest, CancelRaises32755AndChangesNothing) {
    service.setChooser(PrintService::cancelChooser());
    try {
        service.choix_imprimante(nullptr, 0);
        FAIL() << "no error on cancel";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.number(), db::err::kPrintCancelled);
    }
    EXPECT_EQ(service.current().printerName, QStringLiteral("Bureau"));
    EXPECT_EQ(service.current().copies, 1);
}

TEST_F(PrintServiceTest, DialogIsPresetFromTheCurrentPrinter) {
    PrinterSetup seen;
    service.setChooser([&](QWidget*, const PrinterSetup& preset) {
        seen = preset;
        return std::optional<PrinterSetup>(preset);
    });
    service.setOrientation(Orientation::Landscape);
    service.choix_imprimante(nullptr);
    EXPECT_EQ(seen.printerName, QStringLiteral("Bureau"));
    EXPECT_EQ(seen.orientation, Orientation::Landscape);
}

// The file the dialog proposes for printing to a file: named after what is printed, in the
// work folder, never one that exists.
TEST_F(PrintServiceTest, TheDialogProposesAFileNamedAfterWhatIsPrintedInTheWorkFolder) {
    const QString work = dir.path() + QStringLiteral("/travail");
    QDir().mkpath(work);
    QString folder = work;
    service.setWorkFolder([&] { return folder; });
    QStringList proposed;
    service.setChooser([&](QWidget*, const PrinterSetup& preset) {
        proposed << preset.proposedFile;
        return std::optional<PrinterSetup>(preset);
    });
    QWidget window;
    window.setWindowTitle(QStringLiteral("Edition des Factures"));
    auto* button = new QWidget(&window);

    service.choix_imprimante(nullptr, 0, QStringLiteral("Facture 000123"));
    QFile(work + QStringLiteral("/Facture_000123.pdf")).open(QIODevice::WriteOnly);
    service.choix_imprimante(nullptr, 0, QStringLiteral("Facture 000123"));
    service.choix_imprimante(button, 0, QStringLiteral("Avoir n° 7/2024"));
    service.choix_imprimante(button, 0);  // no name: the window's title
    folder.clear();                       // no work folder known: the PDF folder
    service.choix_imprimante(nullptr, 0, QStringLiteral("Bons de transfert"));
    EXPECT_EQ(proposed, QStringList({work + QStringLiteral("/Facture_000123.pdf"),
                                     work + QStringLiteral("/Facture_000123_2.pdf"),
                                     work + QStringLiteral("/Avoir_n°_7_2024.pdf"),
                                     work + QStringLiteral("/Edition_des_Factures.pdf"),
                                     dir.path() + QStringLiteral("/pdf/Bons_de_transfert.pdf")}));
    // A proposal is no choice: the next job still goes to the printer.
    EXPECT_TRUE(service.current().outputFile.isEmpty());
    EXPECT_EQ(service.current().printerName, QStringLiteral("Bureau"));
}

// "No printer installed" is said only when none is: a file chosen in the dialog beside installed
// printers is written without that notice.
TEST_F(PrintServiceTest, TheNoPrinterNoticeOnlyWithoutPrinters) {
    QStringList told;
    service.setPdfNotice([&](const QString& path) { told << path; });
    const auto printTo = [&](const QString& file) {
        PrinterSetup choice;
        choice.outputFile = file;
        service.setChooser(PrintService::acceptChooser(choice));
        service.choix_imprimante(nullptr, 0, QStringLiteral("Facture 000123"));
        auto printer = service.createPrinter(QStringLiteral("Facture 000123"));
        EXPECT_EQ(printer->outputFile(), file);
        printer->printAt(100, 100, QStringLiteral("FACTURE N° 000123"));
        printer->endDoc();
        EXPECT_TRUE(QFile::exists(file));
    };
    printTo(dir.path() + QStringLiteral("/choisi.pdf"));
    EXPECT_TRUE(told.isEmpty());
    installed.clear();
    printTo(dir.path() + QStringLiteral("/sans_imprimante.pdf"));
    EXPECT_EQ(told, QStringList{dir.path() + QStringLiteral("/sans_imprimante.pdf")});
}

struct ChoiceCase {
    const char* chosen;
    const char* becomesCurrent;
};

class PrinterChoice : public PrintServiceTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(PrinterChoice, OkMakesTheChosenPrinterCurrentWithItsSettings) {
    PrinterSetup choice;
    choice.printerName = QString::fromUtf8(GetParam().chosen);
    choice.copies = 3;
    choice.duplex = true;
    choice.orientation = Orientation::Landscape;
    service.setChooser(PrintService::acceptChooser(choice));
    service.choix_imprimante(nullptr);
    EXPECT_EQ(service.current().printerName, QString::fromUtf8(GetParam().becomesCurrent));
    // Copies, duplex and orientation apply whichever printer ends up current.
    EXPECT_EQ(service.current().copies, 3);
    EXPECT_TRUE(service.current().duplex);
    EXPECT_EQ(service.current().orientation, Orientation::Landscape);
}

INSTANTIATE_TEST_SUITE_P(
    Names, PrinterChoice,
    ::testing::Values(ChoiceCase{"Bureau", "Bureau"},
                      // names differing by case only: the later one in the list wins
                      ChoiceCase{"hp laser", "HP Laser"},
                      // an unknown name leaves the current printer
                      ChoiceCase{"Imprimante disparue", "Bureau"}));

TEST_F(PrintServiceTest, RecordingModeAnswersOkAndKeepsEachDocument) {
    service.setRecording(true);
    service.choix_imprimante(nullptr);  // no dialog in recording mode
    {
        auto printer = service.createPrinter(QStringLiteral("Etiquettes"));
        printer->setOrientation(Orientation::Landscape);
        printer->printAt(1000, 0, QStringLiteral("Référence : 123"));
        printer->endDoc();
        printer->setOrientation(Orientation::Portrait);  // set back after the job
    }
    ASSERT_EQ(service.recordings().size(), 1);
    EXPECT_TRUE(service.lastRecording().contains("page 1 landscape"));
    EXPECT_TRUE(service.lastRecording().contains(R"(text 1000 0 "Arial" 10 "Référence : 123")"));
    EXPECT_EQ(service.current().orientation, Orientation::Portrait);
}

TEST_F(PrintServiceTest, WithoutPrintersAJobBecomesAPdfThatReadsBack) {
    installed.clear();
    QString told;
    service.setPdfNotice([&](const QString& path) { told = path; });
    auto printer = service.createPrinter(QStringLiteral("Bon de transfert"));
    const QString path = printer->outputFile();
    EXPECT_TRUE(path.startsWith(dir.path() + QStringLiteral("/pdf/Bon_de_transfert_")));
    printer->setFontName(QStringLiteral("Arial Narrow"));
    printer->setFontSize(12);
    printer->printAt(100, 100, QStringLiteral("BON DE TRANSFERT N° : 000123"));
    printer->drawBarcode128(QStringLiteral("1234567"), 2100, 600);
    printer->newPage();
    printer->printAt(10000, 14000, QStringLiteral("Page : 2"));
    printer->endDoc();

    EXPECT_EQ(told, path);
    EXPECT_TRUE(PrintService::pdfNoticeText(path).contains(QDir::toNativeSeparators(path)));
    ASSERT_TRUE(QFile::exists(path));

    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty()) GTEST_SKIP() << "pdftotext not installed";
    QProcess process;
    process.start(pdftotext, {QStringLiteral("-layout"), path, QStringLiteral("-")});
    ASSERT_TRUE(process.waitForFinished(30000));
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("BON DE TRANSFERT N° : 000123")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Page : 2")));
    EXPECT_EQ(text.count(QChar('\f')), 2);  // two pages
}

TEST_F(PrintServiceTest, AJobWithNothingPrintedWritesNoFile) {
    installed.clear();
    bool told = false;
    service.setPdfNotice([&](const QString&) { told = true; });
    QString path;
    {
        auto printer = service.createPrinter(QStringLiteral("vide"));
        path = printer->outputFile();
        printer->newPage();
        printer->endDoc();
    }
    EXPECT_FALSE(told);
    EXPECT_FALSE(QFile::exists(path));
}

}  // namespace
}  // namespace borvex::print
