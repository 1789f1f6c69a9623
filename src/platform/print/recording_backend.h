#pragma once
// A back-end that writes what is drawn as stable text, one line per item, for golden files:
//   document "name" copies=1 duplex=0
//   page 1 portrait
//   text 100 2300 "Arial Narrow" 12 B "BON DE TRANSFERT"
//   line 0 15000 11500 15000 w=1
//   box 0 0 500 500 w=1 fill
//   picture 0 0 1440 720
//   barcode 2100 0 1580 276 m=79 "12345678"
//   end
// Twips are rounded to whole numbers; a colour other than black is added as color=#rrggbb.

#include <functional>

#include "platform/print/print_backend.h"

namespace borvex::print {

class RecordingBackend : public PrintBackend {
public:
    // `onDocument` receives the text of each finished document.
    explicit RecordingBackend(std::function<void(const QString&)> onDocument = {});

    QSizeF printableSize(Orientation orientation) const override;
    double twipsPerPenUnit() const override { return penUnit_; }
    void setTwipsPerPenUnit(double value) { penUnit_ = value; }
    void setPageSize(QSizeF portrait) { portrait_ = portrait; }

    void beginDocument(const JobInfo& job) override;
    void newPage(Orientation orientation) override;
    void endDocument() override;

    void drawText(QPointF topLeft, const QString& text, const FontSpec& font,
                  const QColor& color) override;
    void drawLine(QPointF from, QPointF to, const QColor& color, int penWidth) override;
    void drawBox(const QRectF& rect, const QColor& color, int penWidth, bool filled) override;
    void drawPicture(const QRectF& target, const QImage& image) override;
    void drawBars(const QRectF& area, const std::vector<int>& widths, double moduleWidth,
                  const QString& data) override;

    // Everything recorded so far, finished documents and the open one.
    QString text() const { return all_; }
    // Adds a line of its own (the screen page records its clearing this way).
    void note(const QString& line) { add(line); }

private:
    void add(const QString& line);

    std::function<void(const QString&)> onDocument_;
    QSizeF portrait_{kA4WidthTwips - 2 * kPdfMarginTwips, kA4HeightTwips - 2 * kPdfMarginTwips};
    double penUnit_ = kPrinterTwipsPerDot;
    QString document_;
    QString all_;
    int page_ = 0;
};

}  // namespace borvex::print
