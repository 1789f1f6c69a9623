#pragma once
// Paper and PDF output through QPrinter.

#include <QPrinter>
#include <memory>

#include "platform/print/painter_backend.h"

namespace borvex::print {

class QPrinterBackend : public PainterBackend {
public:
    // `pdfFile` empty: the installed printer `printerName`; otherwise a PDF file there.
    QPrinterBackend(const QString& printerName, const QString& pdfFile);
    ~QPrinterBackend() override;

    QSizeF printableSize(Orientation orientation) const override;
    void beginDocument(const JobInfo& job) override;
    void newPage(Orientation orientation) override;
    void endDocument() override;

    QPrinter& device() { return *printer_; }

private:
    void applyOrientation(Orientation orientation);
    void scaleToTwips();

    std::unique_ptr<QPrinter> printer_;
    bool pdf_ = false;
};

}  // namespace borvex::print
