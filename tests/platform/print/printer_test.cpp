#include "platform/print/printer.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>

#include "platform/print/recording_backend.h"

namespace borvex::print {
namespace {

// A printer on a recording back-end, with what each finished document recorded.
class RecordedPrinter : public ::testing::Test {
protected:
    RecordedPrinter()
        : printer(std::make_unique<RecordingBackend>(
                      [this](const QString& text) { documents.append(text); }),
                  PrinterSetup{}, QStringLiteral("essai")) {}

    QStringList lines() const { return documents.join(QString()).split('\n', Qt::SkipEmptyParts); }

    QStringList documents;
    Printer printer;
};

TEST_F(RecordedPrinter, TextStandsAtTheTwipsGivenAndPrintMovesToTheNextLine) {
    printer.setFontName(QStringLiteral("Arial Narrow"));
    printer.setFontSize(12);
    printer.setFontBold(true);
    printer.setCurrentX(6500);
    printer.setCurrentY(2300);
    printer.print(QStringLiteral("CLINIQUE DU PARC"));
    const double lineHeight = printer.textHeight();
    EXPECT_EQ(printer.currentX(), 0);
    EXPECT_DOUBLE_EQ(printer.currentY(), 2300 + lineHeight);
    // A 12-point Arial line is a little over 12 * 20 twips high (ascent + descent).
    EXPECT_NEAR(lineHeight, 268, 8);

    printer.setFontSize(8);
    printer.setFontBold(false);
    printer.setFontUnderline(true);
    printer.setCurrentX(6500);
    printer.setCurrentY(5500);
    printer.printText(QStringLiteral("Patient : "), false);  // stays on the line
    EXPECT_DOUBLE_EQ(printer.currentX(), 6500 + printer.textWidth(QStringLiteral("Patient : ")));
    EXPECT_EQ(printer.currentY(), 5500);
    printer.setFontUnderline(false);
    printer.setForeColor(QColor(0, 0, 128));
    printer.print(QStringLiteral("Durand"));
    printer.print();  // an empty print only moves down
    printer.endDoc();

    ASSERT_EQ(documents.size(), 1);
    const QStringList expected = {
        R"(document "essai" copies=1 duplex=0)",
        "page 1 portrait",
        R"(text 6500 2300 "Arial Narrow" 12 B "CLINIQUE DU PARC")",
        R"(text 6500 5500 "Arial Narrow" 8 U "Patient : ")",
        QStringLiteral(R"(text %1 5500 "Arial Narrow" 8 "Durand" color=#000080)")
            .arg(qRound(6500 + printer.textWidth(QStringLiteral("Patient : ")))),
        "end",
    };
    EXPECT_EQ(lines(), expected);
}

TEST_F(RecordedPrinter, NarrowFaceIsReallyNarrower) {
    const QString text = QStringLiteral("BON DE TRANSFERT N° : 000123");
    printer.setFontSize(11);
    printer.setFontName(QStringLiteral("Arial"));
    const double arial = printer.textWidth(text);
    printer.setFontName(QStringLiteral("Arial Narrow"));
    const double narrow = printer.textWidth(text);
    EXPECT_GT(arial, 0);
    EXPECT_LT(narrow, arial * 0.9);
}

TEST_F(RecordedPrinter, NewPageNeverMakesAnEmptySheet) {
    printer.setCurrentY(5000);
    printer.newPage();  // nothing printed yet: no document, no page
    EXPECT_EQ(printer.page(), 1);
    EXPECT_EQ(printer.currentY(), 0);  // the position still goes back to the top
    printer.printAt(100, 100, QStringLiteral("un"));
    printer.newPage();
    printer.newPage();  // two page changes in a row: one new sheet
    EXPECT_EQ(printer.page(), 2);
    EXPECT_EQ(printer.currentY(), 0);
    printer.printAt(100, 100, QStringLiteral("deux"));
    printer.newPage();  // a page change just before the end: no blank sheet
    printer.endDoc();

    EXPECT_EQ(lines().filter(QRegularExpression("^page ")),
              (QStringList{"page 1 portrait", "page 2 portrait"}));
    EXPECT_EQ(printer.page(), 1);  // the next document starts again at 1
}

TEST_F(RecordedPrinter, NothingDrawnMakesNoDocument) {
    printer.print(QString());
    printer.newPage();
    printer.endDoc();
    EXPECT_TRUE(documents.isEmpty());
}

// Place holders in a job name or font name are kept as written, not filled by later values.
TEST(RecordingBackendText, PercentSignsStayAsWritten) {
    QString recorded;
    RecordingBackend backend([&](const QString& text) { recorded = text; });
    backend.beginDocument(JobInfo{QStringLiteral("Remise %2%1"), Orientation::Portrait, 3, true});
    FontSpec font;
    font.name = QStringLiteral("F%5");
    backend.drawText(QPointF(0, 0), QStringLiteral("%6"), font, Qt::black);
    backend.endDocument();
    EXPECT_TRUE(recorded.startsWith(QStringLiteral("document \"Remise %2%1\" copies=3 duplex=1\n")))
        << recorded.toStdString();
    EXPECT_TRUE(recorded.contains(QStringLiteral(" \"F%5\" ")) && recorded.contains("\"%6\""))
        << recorded.toStdString();
}

TEST_F(RecordedPrinter, OrientationAppliesFromTheNextPageAndSwapsTheArea) {
    const double width = printer.scaleWidth();
    const double height = printer.scaleHeight();
    EXPECT_GT(width, 11500);  // the layouts' widest rules fit
    printer.printAt(0, 0, QStringLiteral("portrait"));
    printer.newPage();
    printer.setOrientation(Orientation::Landscape);
    EXPECT_DOUBLE_EQ(printer.scaleWidth(), height);
    printer.printAt(0, 0, QStringLiteral("paysage"));
    printer.endDoc();
    EXPECT_TRUE(lines().contains("page 2 landscape"));
}

TEST_F(RecordedPrinter, LinesAndBoxesKeepColourAndPenAndMoveThePosition) {
    printer.setDrawWidth(3);
    printer.setForeColor(QColor(0, 0, 128));
    printer.line(0, 8050, 11400, 8050);
    EXPECT_EQ(printer.currentX(), 11400);
    EXPECT_EQ(printer.currentY(), 8050);
    printer.box(500, 9000, 100, 8000, true);
    printer.line(100, 15000, 11500, 15000, Qt::black);
    printer.endDoc();
    EXPECT_EQ(lines().mid(2, 3), (QStringList{"line 0 8050 11400 8050 w=3 color=#000080",
                                              "box 100 8000 500 9000 w=3 fill color=#000080",
                                              "line 100 15000 11500 15000 w=3"}));
}

struct PictureCase {
    int width, height;
    int dotsPerMeter;  // 0: no resolution known
    double expectedWidth, expectedHeight;
};

class PictureSize : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PictureSize, OwnSizeIsThePixelsAtTheScreens96Dpi) {
    const PictureCase& c = GetParam();
    QImage image(c.width, c.height, QImage::Format_RGB32);
    image.setDotsPerMeterX(c.dotsPerMeter);
    image.setDotsPerMeterY(c.dotsPerMeter);
    const QSizeF size = Printer::pictureSizeTwips(image);
    EXPECT_DOUBLE_EQ(size.width(), c.expectedWidth);
    EXPECT_DOUBLE_EQ(size.height(), c.expectedHeight);
}

INSTANTIATE_TEST_SUITE_P(Resolutions, PictureSize,
                         // The resolution a file records changes nothing: the image
                         // holders of the windows measure pictures in screen pixels.
                         ::testing::Values(PictureCase{96, 48, 3780, 1440, 720},        // 96 dpi
                                           PictureCase{96, 48, 0, 1440, 720},           // unknown
                                           PictureCase{96, 48, 2835, 1440, 720},        // 72 dpi
                                           PictureCase{300, 150, 11811, 4500, 2250}));  // 300

TEST_F(RecordedPrinter, PicturesAtOwnSizeOrScaled) {
    QImage logo(96, 48, QImage::Format_RGB32);
    logo.fill(Qt::red);
    logo.setDotsPerMeterX(3780);
    logo.setDotsPerMeterY(3780);
    printer.paintPicture(logo, 0, 0);
    const QSizeF own = Printer::pictureSizeTwips(logo);
    printer.paintPicture(logo, 200, 200, own.width() / 2, own.height() / 2);
    printer.paintPicture(QImage(), 0, 0);  // no picture loaded: nothing
    printer.endDoc();
    EXPECT_EQ(lines().mid(2),
              (QStringList{"picture 0 0 1440 720", "picture 200 200 720 360", "end"}));
}

TEST_F(RecordedPrinter, BarcodeTakesTheBarcodeFontsPlace) {
    EXPECT_TRUE(printer.drawBarcode128(QStringLiteral("12345678"), 2100, 0));
    EXPECT_FALSE(printer.drawBarcode128(QString(), 2100, 900));
    printer.endDoc();
    const QStringList barcode = lines().filter(QRegularExpression("^barcode "));
    ASSERT_EQ(barcode.size(), 1);
    // 79 modules of 20 twips; one 12-point line high.
    EXPECT_TRUE(barcode[0].startsWith("barcode 2100 0 1580 ")) << barcode[0].toStdString();
    EXPECT_TRUE(barcode[0].endsWith(R"( m=79 "12345678")")) << barcode[0].toStdString();
}

}  // namespace
}  // namespace borvex::print
