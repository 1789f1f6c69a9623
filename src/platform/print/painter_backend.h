#pragma once
// Drawing shared by the back-ends that paint through a QPainter (paper, PDF, screen): the
// painter is scaled so that one logical unit is one twip.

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

protected:
    // Makes `painter_` ready for one drawing (already active while a print document is open);
    // endPaint follows each drawing.
    virtual bool beginPaint() { return painter_.isActive(); }
    virtual void endPaint() {}

    QPainter painter_;

private:
    QPen pen(const QColor& color, int penWidth) const;
};

}  // namespace borvex::print
