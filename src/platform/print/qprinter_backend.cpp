#include "platform/print/qprinter_backend.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>

#include "platform/db/db_error.h"

namespace borvex::print {

namespace {
constexpr int kPrinterError = 482;  // the printer object's own error number

QPageLayout::Orientation toQt(Orientation o) {
    return o == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}
}  // namespace

QPrinterBackend::QPrinterBackend(const QString& printerName, const QString& pdfFile)
    : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)), pdf_(!pdfFile.isEmpty()) {
    if (pdf_) {
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setOutputFileName(pdfFile);
        const double margin = kPdfMarginTwips / 20.0;  // points
        printer_->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                            QMarginsF(margin, margin, margin, margin),
                                            QPageLayout::Point));
    } else {
        printer_->setPrinterName(printerName);
    }
}

QPrinterBackend::~QPrinterBackend() {
    if (painter_.isActive()) painter_.end();
}

QSizeF QPrinterBackend::printableSize(Orientation orientation) const {
    QPageLayout layout = printer_->pageLayout();
    layout.setOrientation(toQt(orientation));
    const QRectF inches = layout.paintRect(QPageLayout::Inch);
    return inches.size() * 1440.0;
}

void QPrinterBackend::applyOrientation(Orientation orientation) {
    printer_->setPageOrientation(toQt(orientation));
}

void QPrinterBackend::scaleToTwips() {
    painter_.resetTransform();
    const double scale = printer_->resolution() / 1440.0;
    painter_.scale(scale, scale);
}

void QPrinterBackend::beginDocument(const JobInfo& job) {
    printer_->setDocName(job.name);
    printer_->setCopyCount(std::max(1, job.copies));
    printer_->setDuplex(job.duplex ? QPrinter::DuplexAuto : QPrinter::DuplexNone);
    applyOrientation(job.orientation);
    if (!painter_.begin(printer_.get())) {
        const QString where = pdf_ ? printer_->outputFileName() : printer_->printerName();
        throw db::DbError(kPrinterError, QStringLiteral("Erreur d'imprimante : %1").arg(where));
    }
    scaleToTwips();
}

void QPrinterBackend::newPage(Orientation orientation) {
    applyOrientation(orientation);
    if (!printer_->newPage()) {
        throw db::DbError(kPrinterError, QStringLiteral("Erreur d'imprimante : nouvelle page"));
    }
    scaleToTwips();
}

void QPrinterBackend::endDocument() {
    if (painter_.isActive()) painter_.end();
}

}  // namespace borvex::print
