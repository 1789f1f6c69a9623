#pragma once
// What the printer object needs from a device. Positions and sizes are twips from the
// printable area's top-left corner; the printer object keeps all state, a back-end only draws.

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <vector>

#include "platform/print/print_types.h"

namespace borvex::print {

struct JobInfo {
    QString name;
    Orientation orientation = Orientation::Portrait;
    int copies = 1;
    bool duplex = false;
};

class PrintBackend {
public:
    virtual ~PrintBackend() = default;

    virtual QSizeF printableSize(Orientation orientation) const = 0;
    virtual double twipsPerPenUnit() const { return kPrinterTwipsPerDot; }

    // Starts a job and its first page; throws db::DbError when the device cannot be opened.
    virtual void beginDocument(const JobInfo& job) = 0;
    virtual void newPage(Orientation orientation) = 0;
    virtual void endDocument() = 0;

    virtual void drawText(QPointF topLeft, const QString& text, const FontSpec& font,
                          const QColor& color) = 0;
    virtual void drawLine(QPointF from, QPointF to, const QColor& color, int penWidth) = 0;
    virtual void drawBox(const QRectF& rect, const QColor& color, int penWidth, bool filled) = 0;
    virtual void drawPicture(const QRectF& target, const QImage& image) = 0;
    // A barcode: `widths` are module widths starting with a bar, drawn `moduleWidth` twips each.
    virtual void drawBars(const QRectF& area, const std::vector<int>& widths, double moduleWidth,
                          const QString& data) = 0;
};

}  // namespace borvex::print
