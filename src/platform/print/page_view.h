#pragma once
// Screen pages: the windows that draw pages on their own surface draw through a printer
// object onto a PageView, in twips from the view's top-left corner (15 twips a pixel).
// Everything drawn is also recorded, so tests read screen pages as they read printouts.

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/print/painter_backend.h"
#include "platform/print/printer.h"
#include "platform/print/recording_backend.h"

namespace borvex::print {

class ScreenPageBackend : public PainterBackend {
public:
    ScreenPageBackend();

    // The drawing surface, pixels; content is kept when it grows.
    void resize(QSize pixels);
    const QImage& image() const { return image_; }
    void clear();  // the surface and a "clear" line in the recording
    QString recordedText() const { return record_.text(); }
    void setChangedListener(std::function<void()> listener) { changed_ = std::move(listener); }
    // The widget's size, read before each drawing (a hidden widget gets no resize event).
    void setSizeSource(std::function<QSize()> source) { sizeSource_ = std::move(source); }

    QSizeF printableSize(Orientation orientation) const override;
    double twipsPerPenUnit() const override { return kScreenTwipsPerPixel; }
    void beginDocument(const JobInfo& job) override { record_.beginDocument(job); }
    void newPage(Orientation orientation) override;
    void endDocument() override { record_.endDocument(); }

protected:
    bool beginPaint() override;
    void endPaint() override;

private:
    QImage image_;
    RecordingBackend record_;
    std::function<void()> changed_;
    std::function<QSize()> sizeSource_;
};

class PageView : public QWidget {
    Q_OBJECT
public:
    explicit PageView(QWidget* parent = nullptr);
    ~PageView() override;

    Printer& printer() { return *printer_; }
    // Clears the surface; the position goes back to (0, 0).
    void clear();
    QString recordedText() const { return backend_->recordedText(); }
    const QImage& image() const { return backend_->image(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ScreenPageBackend* backend_;  // owned by printer_
    std::unique_ptr<Printer> printer_;
};

}  // namespace borvex::print
