// What the painting back-ends put on a surface: bars that read back as the symbol, and the
// screen page of the windows that draw on themselves.
#include <gtest/gtest.h>

#include <QImage>

#include "platform/barcode/code128.h"
#include "platform/barcode/code128_decoder.h"
#include "platform/print/page_view.h"
#include "platform/print/painter_backend.h"
#include "platform/print/printer.h"

namespace borvex::print {
namespace {

// Paints on an image at 5 twips a pixel, so a 20-twip module is 4 pixels.
class ImageBackend : public PainterBackend {
public:
    ImageBackend() : image(3000, 200, QImage::Format_RGB32) { image.fill(Qt::white); }
    QSizeF printableSize(Orientation) const override { return QSizeF(image.size()) * 5.0; }
    void beginDocument(const JobInfo&) override {}
    void newPage(Orientation) override {}
    void endDocument() override {}
    QImage image;

protected:
    bool beginPaint() override {
        painter_.begin(&image);
        painter_.scale(0.2, 0.2);
        return true;
    }
    void endPaint() override { painter_.end(); }
};

std::vector<int> modulesOnRow(const QImage& image, int row, int pixelsPerModule) {
    std::vector<int> runs;
    int x = 0;
    while (x < image.width() && qGray(image.pixel(x, row)) > 128) ++x;  // quiet zone
    int end = image.width() - 1;
    while (end >= 0 && qGray(image.pixel(end, row)) > 128) --end;
    bool dark = true;
    int run = 0;
    for (; x <= end; ++x) {
        const bool isDark = qGray(image.pixel(x, row)) <= 128;
        if (isDark != dark) {
            runs.push_back(run / pixelsPerModule);
            run = 0;
            dark = isDark;
        }
        ++run;
    }
    runs.push_back(run / pixelsPerModule);
    return runs;
}

TEST(DrawnBarcode, BarsReadBackAsTheData) {
    auto backend = std::make_unique<ImageBackend>();
    ImageBackend* surface = backend.get();
    Printer printer(std::move(backend));
    ASSERT_TRUE(printer.drawBarcode128(QStringLiteral("1234567"), 2100, 100, 500));

    const QImage& image = surface->image;
    EXPECT_EQ(qGray(image.pixel(2100 / 5 + 1, 100 / 5 - 2)), 255);  // nothing above the top
    const auto widths = modulesOnRow(image, 60, 4);
    EXPECT_EQ(widths, barcode::encodeCode128(QStringLiteral("1234567")).widths);
    const auto decoded = barcode::testing::decodeCode128(widths);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_TRUE(decoded->checkOk);
    EXPECT_EQ(decoded->text, QStringLiteral("1234567"));
    // The bars start at X 2100 twips.
    EXPECT_LT(qGray(image.pixel(2100 / 5, 60)), 128);
    EXPECT_EQ(qGray(image.pixel(2100 / 5 - 1, 60)), 255);
}

TEST(ScreenPage, DrawsRecordsAndClears) {
    PageView view;
    view.resize(800, 600);
    Printer& printer = view.printer();
    EXPECT_DOUBLE_EQ(printer.scaleWidth(), 800 * 15.0);
    printer.setFontSize(9);
    printer.setFontBold(true);
    printer.printAt(5300, 0, QStringLiteral("Statistiques par Client"));
    printer.line(0, 1000, 7000, 1000);

    auto inkIn = [&](QRect r) {
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (qAlpha(view.image().pixel(x, y)) > 0) return true;
        return false;
    };
    EXPECT_TRUE(inkIn(QRect(5300 / 15, 0, 100, 14)));
    EXPECT_TRUE(inkIn(QRect(0, 1000 / 15 - 1, 400, 3)));
    EXPECT_TRUE(
        view.recordedText().contains(R"(text 5300 0 "Arial" 9 B "Statistiques par Client")"));

    view.clear();
    EXPECT_FALSE(inkIn(QRect(0, 0, 800, 600)));
    EXPECT_EQ(printer.currentY(), 0);
    EXPECT_TRUE(view.recordedText().endsWith("clear\n"));
}

}  // namespace
}  // namespace borvex::print
