#pragma once
// Drawing shared by the back-ends that paint through a QPainter (paper, PDF, screen): the
// painter is scaled so that one logical unit is one twip. A mirror back-end, when set, is given
// every drawing as well (the screen page keeps a recording of what it shows).

#include <QPainter>

#include "platform/print/print_backend.h"

namespace borvex::print {

class PainterBackend : public PrintBackend {
public:
    void drawText(QPointF topLeft, const QString& text, const FontSpec& font,
                  const QColor& color) override;
    void drawLine(QPointF from, QPointF to, const QColor& color, int penWidth) override;
    void drawBox(const QRectF& rect, const QColor& color, int penWidth, bool filled) override;
    void drawPicture(const QRectF& target, const QImage& image) override;
    void drawBars(const QRectF& area, const std::vector<int>& widths, double moduleWidth,
                  const QString& data) override;

    void setMirror(PrintBackend* mirror) { mirror_ = mirror; }

protected:
    // Makes `painter_` ready for one drawing (already active while a print document is open);
    // endPaint follows each drawing.
    virtual bool beginPaint() { return painter_.isActive(); }
    virtual void endPaint() {}

    QPainter painter_;

private:
    QPen pen(const QColor& color, int penWidth) const;

    PrintBackend* mirror_ = nullptr;
};

}  // namespace borvex::print
