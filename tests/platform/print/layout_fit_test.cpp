// What the printed layouts rely on from the printer object: a list page drawn the way the list
// prints draw it (golden text), and the page geometry, rules and barcodes at the places the
// layouts give them.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>

#include "platform/barcode/code128.h"
#include "platform/print/printer.h"
#include "platform/print/recording_backend.h"

namespace borvex::print {
namespace {

class LayoutFit : public ::testing::Test {
protected:
    LayoutFit()
        : printer(std::make_unique<RecordingBackend>(
                      [this](const QString& text) { documents.append(text); }),
                  PrinterSetup{}, QStringLiteral("liste")) {}

    QStringList lines() const { return documents.join(QString()).split('\n', Qt::SkipEmptyParts); }

    // The list print of the code tables: title centred at the top, a rule of 150 "_" in the
    // title's size, rows of size 7 from 900, 200 apart; a new page once a row reached 15001.
    void listHeader() {
        printer.setFontSize(12);  // the font name is left as it is
        const QString title = QStringLiteral("LISTE DES LPP");
        printer.setCurrentX((printer.scaleWidth() - printer.textWidth(title)) / 2);
        printer.setCurrentY(0);
        printer.print(title);
        printer.setCurrentX(0);
        printer.setCurrentY(250);
        printer.print(QString(150, '_'));
        printer.setFontSize(7);
        y = 700;
    }
    void listRows(const QStringList& codes) {
        listHeader();
        for (int i = 0; i < codes.size(); ++i) {
            printer.setFontSize(7);
            y += 200;
            printer.setCurrentX(0);
            printer.setCurrentY(y);
            printer.print(codes[i]);
            if (i + 1 < codes.size() && y >= 15001) {
                printer.newPage();
                listHeader();
            }
        }
        y += 250;
        printer.setCurrentX(0);
        printer.setCurrentY(y);
        printer.print(QString(170, '_'));
        printer.endDoc();
    }

    QStringList documents;
    Printer printer;
    double y = 0;
};

TEST_F(LayoutFit, SmallListPageMatchesItsGoldenText) {
    listRows({QStringLiteral("1101010"), QStringLiteral("1101027"), QStringLiteral("3145891")});
    const QString rule150 = QString(150, '_');
    const QString rule170 = QString(170, '_');
    const QStringList expected = {
        R"(document "liste" copies=1 duplex=0)",
        "page 1 portrait",
        R"(text 4879 0 "Arial" 12 "LISTE DES LPP")",
        QStringLiteral(R"(text 0 250 "Arial" 12 "%1")").arg(rule150),
        R"(text 0 900 "Arial" 7 "1101010")",
        R"(text 0 1100 "Arial" 7 "1101027")",
        R"(text 0 1300 "Arial" 7 "3145891")",
        QStringLiteral(R"(text 0 1550 "Arial" 7 "%1")").arg(rule170),
        "end",
    };
    EXPECT_EQ(documents.join(QString()).toStdString(), (expected.join('\n') + '\n').toStdString());
}

TEST_F(LayoutFit, AFullListPageHolds72RowsAndTheNextRepeatsTheHeaderInTheSameFont) {
    printer.setFontName(QStringLiteral("Arial Narrow"));  // set once, before the first page
    QStringList codes;
    for (int i = 0; i < 73; ++i) codes << QStringLiteral("%1").arg(1100000 + i);
    listRows(codes);
    const QStringList all = lines();
    const int secondPage = all.indexOf("page 2 portrait");
    ASSERT_GT(secondPage, 0);
    EXPECT_EQ(all.filter(QRegularExpression("^page ")).size(), 2);
    // 72 rows from 900 to 15100 on page 1; page 2 starts with the header and row 73 at 900.
    EXPECT_TRUE(all[secondPage - 1].startsWith(R"(text 0 15100 "Arial Narrow" 7 "1100071")"));
    EXPECT_TRUE(all[secondPage + 1].contains(R"("Arial Narrow" 12 "LISTE DES LPP")"));
    EXPECT_TRUE(all[secondPage + 3].startsWith(R"(text 0 900 "Arial Narrow" 7 "1100072")"));
    // Page 1's last row, text included, lies on the printable area.
    printer.setFontSize(7);
    EXPECT_LT(15100 + printer.textHeight(), printer.scaleHeight());
}

TEST_F(LayoutFit, WidestRulesAndFootersFitThePrintableArea) {
    // A4 less the margins of a laser printer: the layouts' rules reach X 11500 and their
    // footers Y 15100 plus a picture.
    EXPECT_GE(printer.scaleWidth(), 11500);
    EXPECT_LE(printer.scaleWidth(), 11906);
    EXPECT_GE(printer.scaleHeight(), 16000);
    // The closing rule of the document lines: 155 "_" in Arial Narrow 8 from X 0.
    printer.setFontName(QStringLiteral("Arial Narrow"));
    printer.setFontSize(8);
    EXPECT_LT(printer.textWidth(QString(155, '_')), printer.scaleWidth());
    // Centring the way the layouts do it puts the text's middle on the page's middle.
    printer.setFontName(QStringLiteral("Arial"));
    printer.setFontSize(12);
    const QString title = QStringLiteral("LISTE DES PRODUITS");
    const double x = (printer.scaleWidth() - printer.textWidth(title)) / 2;
    EXPECT_NEAR(x + printer.textWidth(title) / 2, printer.scaleWidth() / 2, 0.5);
    // A larger size makes a taller line: print moves down by the current font's height.
    printer.setFontSize(8);
    const double small = printer.textHeight();
    printer.setFontSize(12);
    EXPECT_GT(printer.textHeight(), small * 1.4);
}

struct BarcodePlace {
    const char* code;
    double x;
    double rightLimit;  // the next column of the layout
};

class BarcodeFit : public LayoutFit, public ::testing::WithParamInterface<BarcodePlace> {};

// The layouts print the barcode font at 12 points with the code's label 500 twips below and
// the next column to the right; the bars must stay clear of both.
TEST_P(BarcodeFit, BarsStayAboveTheLabelAndBeforeTheNextColumn) {
    const BarcodePlace& c = GetParam();
    ASSERT_TRUE(printer.drawBarcode128(QString::fromLatin1(c.code), c.x, 6400));
    printer.endDoc();
    const QStringList bars = lines().filter(QRegularExpression("^barcode "));
    ASSERT_EQ(bars.size(), 1);
    const QStringList f = bars[0].split(' ');
    const double left = f[1].toDouble(), top = f[2].toDouble();
    const double width = f[3].toDouble(), height = f[4].toDouble();
    EXPECT_EQ(left, c.x);
    EXPECT_EQ(top, 6400);
    EXPECT_LT(left + width, c.rightLimit) << bars[0].toStdString();
    EXPECT_GE(height, 200);  // tall enough to scan
    EXPECT_LT(top + height, 6400 + 500) << bars[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, BarcodeFit,
    ::testing::Values(BarcodePlace{"1101010", 5800, 8000},  // document lines: expiry at 8000
                      BarcodePlace{"3145891", 5800, 8000}, BarcodePlace{"0000000", 5800, 8000},
                      BarcodePlace{"1101010", 2100, 4350 + 1000}));  // landscape labels

}  // namespace
}  // namespace borvex::print
