#include "platform/print/print_service.h"

#include <QAbstractPrintDialog>
#include <QDateTime>
#include <QDir>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include "platform/db/db_error.h"
#include "platform/print/fonts.h"
#include "platform/print/qprinter_backend.h"
#include "platform/print/recording_backend.h"

namespace borvex::print {

PrintService::PrintService(const QString& pdfFolder) : pdfFolder_(pdfFolder) {
    installFontSubstitutions();
    current_.printerName = QPrinterInfo::defaultPrinterName();
}

PrintService::~PrintService() = default;

QStringList PrintService::installedPrinters() const {
    return printerList_ ? printerList_() : QPrinterInfo::availablePrinterNames();
}

PrintService::Chooser PrintService::cancelChooser() {
    return [](QWidget*, const PrinterSetup&) { return std::optional<PrinterSetup>(); };
}

PrintService::Chooser PrintService::acceptChooser(std::optional<PrinterSetup> choice) {
    return [choice](QWidget*, const PrinterSetup& preset) {
        return std::optional<PrinterSetup>(choice ? *choice : preset);
    };
}

std::optional<PrinterSetup> PrintService::showDialog(QWidget* parent,
                                                     const PrinterSetup& preset) const {
    QPrinter printer(QPrinter::HighResolution);
    if (preset.printerName.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
    } else {
        printer.setPrinterName(preset.printerName);
    }
    printer.setPageOrientation(preset.orientation == Orientation::Landscape
                                   ? QPageLayout::Landscape
                                   : QPageLayout::Portrait);
    printer.setDuplex(preset.duplex ? QPrinter::DuplexAuto : QPrinter::DuplexNone);
    printer.setCopyCount(preset.copies);
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;

    PrinterSetup chosen;
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        chosen.outputFile = printer.outputFileName();
    } else {
        chosen.printerName = printer.printerName();
    }
    chosen.orientation = printer.pageLayout().orientation() == QPageLayout::Landscape
                             ? Orientation::Landscape
                             : Orientation::Portrait;
    chosen.duplex = printer.duplex() != QPrinter::DuplexNone;
    chosen.copies = printer.copyCount();
    return chosen;
}

void PrintService::choix_imprimante(QWidget* parent, int) {
    std::optional<PrinterSetup> chosen;
    if (chooser_) {
        chosen = chooser_(parent, current_);
    } else if (recording_) {
        chosen = current_;
    } else {
        chosen = showDialog(parent, current_);
    }
    if (!chosen) {
        throw db::DbError(db::err::kPrintCancelled, QStringLiteral("Impression annulée"));
    }
    // The chosen name may differ from the installed one by case only; the last printer of the
    // system's list with that name wins, and an unknown name keeps the current printer.
    if (!chosen->printerName.isEmpty()) {
        const QString wanted = chosen->printerName.toUpper();
        for (const QString& name : installedPrinters()) {
            if (name.toUpper() == wanted) current_.printerName = name;
        }
    }
    current_.outputFile = chosen->outputFile;
    current_.copies = std::max(1, chosen->copies);
    current_.duplex = chosen->duplex;
    current_.orientation = chosen->orientation;
}

QString PrintService::newPdfPath(const QString& jobName) const {
    QString folder = pdfFolder_;
    if (folder.isEmpty()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    }
    QDir().mkpath(folder);
    QString base = jobName.trimmed();
    base.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|\\s]+")), QStringLiteral("_"));
    if (base.isEmpty()) base = QStringLiteral("impression");
    base += QDateTime::currentDateTime().toString(QStringLiteral("_yyyyMMdd_HHmmss"));
    const QDir dir(folder);
    QString path = dir.filePath(base + QStringLiteral(".pdf"));
    for (int n = 2; QFile::exists(path); ++n) {
        path = dir.filePath(QStringLiteral("%1_%2.pdf").arg(base).arg(n));
    }
    return path;
}

QString PrintService::pdfNoticeText(const QString& path) {
    return QStringLiteral(
               "Aucune imprimante n'est installée : le document a été enregistré dans "
               "le fichier %1")
        .arg(QDir::toNativeSeparators(path));
}

std::unique_ptr<Printer> PrintService::createPrinter(const QString& jobName) {
    std::unique_ptr<Printer> printer;
    if (recording_) {
        auto backend = std::make_unique<RecordingBackend>(
            [this](const QString& text) { recordings_.append(text); });
        printer = std::make_unique<Printer>(std::move(backend), current_, jobName);
    } else {
        QString pdfFile = current_.outputFile;  // a file chosen in the dialog serves one job
        current_.outputFile.clear();
        QString printerName;
        const QStringList installed = installedPrinters();
        if (pdfFile.isEmpty()) {
            if (installed.isEmpty()) {
                pdfFile = newPdfPath(jobName);
            } else {
                printerName = installed.contains(current_.printerName)
                                  ? current_.printerName
                                  : QPrinterInfo::defaultPrinterName();
                if (!installed.contains(printerName)) printerName = installed.first();
            }
        }
        printer = std::make_unique<Printer>(std::make_unique<QPrinterBackend>(printerName, pdfFile),
                                            current_, jobName);
        printer->setOutputFile(pdfFile);
        printer->setFinishedListener([this](Printer& p) {
            if (!p.outputFile().isEmpty() && pdfNotice_) pdfNotice_(p.outputFile());
        });
    }
    printer->setSetupListener([this](const PrinterSetup& setup) {
        current_.orientation = setup.orientation;
        current_.copies = setup.copies;
        current_.duplex = setup.duplex;
    });
    return printer;
}

}  // namespace borvex::print
