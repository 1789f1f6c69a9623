#include "platform/print/painter_backend.h"

#include <QFontMetricsF>

#include "platform/print/fonts.h"

namespace borvex::print {

QPen PainterBackend::pen(const QColor& color, int penWidth) const {
    QPen p(color);
    p.setWidthF(std::max(1, penWidth) * twipsPerPenUnit());
    p.setCapStyle(Qt::SquareCap);
    return p;
}

void PainterBackend::drawText(QPointF topLeft, const QString& text, const FontSpec& font,
                              const QColor& color) {
    if (mirror_) mirror_->drawText(topLeft, text, font, color);
    if (!beginPaint()) return;
    const QFont f = twipsFont(font);
    painter_.setFont(f);
    painter_.setPen(color);
    // The printer object places text by its top; QPainter by its baseline.
    painter_.drawText(QPointF(topLeft.x(), topLeft.y() + QFontMetricsF(f).ascent()), text);
    endPaint();
}

void PainterBackend::drawLine(QPointF from, QPointF to, const QColor& color, int penWidth) {
    if (mirror_) mirror_->drawLine(from, to, color, penWidth);
    if (!beginPaint()) return;
    painter_.setPen(pen(color, penWidth));
    painter_.drawLine(from, to);
    endPaint();
}

void PainterBackend::drawBox(const QRectF& rect, const QColor& color, int penWidth, bool filled) {
    if (mirror_) mirror_->drawBox(rect, color, penWidth, filled);
    if (!beginPaint()) return;
    painter_.setPen(pen(color, penWidth));
    painter_.setBrush(filled ? QBrush(color) : QBrush(Qt::NoBrush));
    painter_.drawRect(rect);
    painter_.setBrush(Qt::NoBrush);
    endPaint();
}

void PainterBackend::drawPicture(const QRectF& target, const QImage& image) {
    if (mirror_) mirror_->drawPicture(target, image);
    if (!beginPaint()) return;
    painter_.drawImage(target, image);
    endPaint();
}

void PainterBackend::drawBars(const QRectF& area, const std::vector<int>& widths,
                              double moduleWidth, const QString& data) {
    if (mirror_) mirror_->drawBars(area, widths, moduleWidth, data);
    if (!beginPaint()) return;
    double x = area.left();
    bool bar = true;
    for (int w : widths) {
        const double width = w * moduleWidth;
        if (bar) painter_.fillRect(QRectF(x, area.top(), width, area.height()), Qt::black);
        x += width;
        bar = !bar;
    }
    endPaint();
}

}  // namespace borvex::print
