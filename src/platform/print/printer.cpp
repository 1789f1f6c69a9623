#include "platform/print/printer.h"

#include <QFontMetricsF>

#include "platform/barcode/code128.h"
#include "platform/print/fonts.h"

namespace borvex::print {

Printer::Printer(std::unique_ptr<PrintBackend> backend, const PrinterSetup& setup,
                 const QString& jobName)
    : backend_(std::move(backend)), setup_(setup), jobName_(jobName) {}

Printer::~Printer() {
    try {
        endDoc();
    } catch (...) {
        // A device that fails while closing has nothing more to give; never throw here.
    }
}

void Printer::beforeDrawing() {
    if (!open_) {
        JobInfo job{jobName_, setup_.orientation, setup_.copies, setup_.duplex};
        backend_->beginDocument(job);
        open_ = true;
        page_ = 1;
        pageHasInk_ = false;
        breakPending_ = false;
    } else if (breakPending_) {
        breakPending_ = false;
        backend_->newPage(setup_.orientation);
    }
}

void Printer::printText(const QString& text, bool newLine) {
    if (!text.isEmpty()) {
        beforeDrawing();
        backend_->drawText(QPointF(x_, y_), text, font_, foreColor_);
        drawn();
    }
    if (newLine) {
        x_ = 0;
        y_ += textHeight(text);
    } else {
        x_ += textWidth(text);
    }
}

void Printer::printAt(double x, double y, const QString& text) {
    x_ = x;
    y_ = y;
    print(text);
}

double Printer::textWidth(const QString& text) const {
    return QFontMetricsF(twipsFont(font_)).horizontalAdvance(text);
}

double Printer::textHeight(const QString&) const {
    return QFontMetricsF(twipsFont(font_)).height();
}

void Printer::line(double x1, double y1, double x2, double y2) {
    line(x1, y1, x2, y2, foreColor_);
}

void Printer::line(double x1, double y1, double x2, double y2, const QColor& color) {
    beforeDrawing();
    backend_->drawLine(QPointF(x1, y1), QPointF(x2, y2), color, drawWidth_);
    drawn();
    x_ = x2;
    y_ = y2;
}

void Printer::box(double x1, double y1, double x2, double y2, bool filled) {
    box(x1, y1, x2, y2, foreColor_, filled);
}

void Printer::box(double x1, double y1, double x2, double y2, const QColor& color, bool filled) {
    beforeDrawing();
    backend_->drawBox(QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized(), color, drawWidth_,
                      filled);
    drawn();
    x_ = x2;
    y_ = y2;
}

QSizeF Printer::pictureSizeTwips(const QImage& image) {
    return QSizeF(image.size()) * kScreenTwipsPerPixel;
}

void Printer::paintPicture(const QImage& image, double x, double y) {
    const QSizeF size = pictureSizeTwips(image);
    paintPicture(image, x, y, size.width(), size.height());
}

void Printer::paintPicture(const QImage& image, double x, double y, double width, double height) {
    if (image.isNull()) return;
    beforeDrawing();
    backend_->drawPicture(QRectF(x, y, width, height), image);
    drawn();
}

bool Printer::drawBarcode128(const QString& data, double x, double y, double height, bool gs1,
                             double fontPoints) {
    const barcode::Symbol symbol =
        barcode::encodeCode128(data, gs1 ? barcode::Mode::Gs1 : barcode::Mode::Plain);
    if (!symbol.ok) return false;
    if (height <= 0) {
        FontSpec lineFont;
        lineFont.size = fontPoints;
        height = QFontMetricsF(twipsFont(lineFont)).height();
    }
    const double module = barcode::moduleTwips(fontPoints);
    beforeDrawing();
    backend_->drawBars(QRectF(x, y, symbol.modules * module, height), symbol.widths, module, data);
    drawn();
    return true;
}

void Printer::setOrientation(Orientation orientation) {
    setup_.orientation = orientation;
    setupChanged();
}

void Printer::setCopies(int copies) {
    setup_.copies = std::max(1, copies);
    setupChanged();
}

void Printer::setDuplex(bool duplex) {
    setup_.duplex = duplex;
    setupChanged();
}

void Printer::setupChanged() {
    if (setupListener_) setupListener_(setup_);
}

double Printer::scaleWidth() const {
    return backend_->printableSize(setup_.orientation).width();
}

double Printer::scaleHeight() const {
    return backend_->printableSize(setup_.orientation).height();
}

void Printer::newPage() {
    x_ = 0;
    y_ = 0;
    // The sheet is started by the next drawing, so nothing ever makes an empty one.
    if (!open_ || !pageHasInk_) return;
    breakPending_ = true;
    ++page_;
    pageHasInk_ = false;
}

void Printer::restartPage() {
    pageHasInk_ = false;
    x_ = 0;
    y_ = 0;
}

void Printer::endDoc() {
    if (!open_) return;
    open_ = false;
    page_ = 1;
    pageHasInk_ = false;
    breakPending_ = false;
    x_ = 0;
    y_ = 0;
    backend_->endDocument();
    if (finishedListener_) finishedListener_(*this);
}

void Printer::setSetupListener(std::function<void(const PrinterSetup&)> listener) {
    setupListener_ = std::move(listener);
}

void Printer::setFinishedListener(std::function<void(Printer&)> listener) {
    finishedListener_ = std::move(listener);
}

}  // namespace borvex::print
