#include "platform/print/page_view.h"

#include <QPaintEvent>
#include <QPainter>

namespace borvex::print {

ScreenPageBackend::ScreenPageBackend() {
    record_.setTwipsPerPenUnit(kScreenTwipsPerPixel);
    setMirror(&record_);
    resize(QSize(1, 1));
}

void ScreenPageBackend::resize(QSize pixels) {
    pixels = pixels.expandedTo(image_.size()).expandedTo(QSize(1, 1));
    if (pixels == image_.size()) return;
    QImage grown(pixels, QImage::Format_ARGB32_Premultiplied);
    grown.fill(Qt::transparent);
    if (!image_.isNull()) {
        QPainter p(&grown);
        p.drawImage(0, 0, image_);
    }
    image_ = grown;
}

void ScreenPageBackend::clear() {
    image_.fill(Qt::transparent);
    record_.note(QStringLiteral("clear"));
    if (changed_) changed_();
}

QSizeF ScreenPageBackend::printableSize(Orientation) const {
    QSize pixels = image_.size();
    if (sizeSource_) pixels = pixels.expandedTo(sizeSource_());
    return QSizeF(pixels) * kScreenTwipsPerPixel;
}

void ScreenPageBackend::newPage(Orientation orientation) {
    image_.fill(Qt::transparent);  // one page at a time on the screen
    record_.newPage(orientation);
    if (changed_) changed_();
}

bool ScreenPageBackend::beginPaint() {
    if (sizeSource_) resize(sizeSource_());
    if (!painter_.begin(&image_)) return false;
    painter_.setRenderHint(QPainter::Antialiasing);
    painter_.setRenderHint(QPainter::TextAntialiasing);
    painter_.scale(1.0 / kScreenTwipsPerPixel, 1.0 / kScreenTwipsPerPixel);
    return true;
}

void ScreenPageBackend::endPaint() {
    painter_.end();
    if (changed_) changed_();
}

PageView::PageView(QWidget* parent) : QWidget(parent) {
    auto backend = std::make_unique<ScreenPageBackend>();
    backend_ = backend.get();
    backend_->setChangedListener([this] { update(); });
    backend_->setSizeSource([this] { return size(); });
    printer_ = std::make_unique<Printer>(std::move(backend));
    backend_->resize(size());
}

PageView::~PageView() {
    backend_->setChangedListener({});
    backend_->setSizeSource({});
}

void PageView::clear() {
    backend_->clear();
    printer_->restartPage();
}

void PageView::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.drawImage(event->rect(), backend_->image(), event->rect());
}

void PageView::resizeEvent(QResizeEvent* event) {
    backend_->resize(size());
    QWidget::resizeEvent(event);
}

}  // namespace borvex::print
