#include "platform/print/print_service.h"

#include <QAbstractPrintDialog>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QWidget>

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
    // The file proposed for printing to a file (Qt's own proposal is print.pdf at home); then
    // the printer, which keeps that proposal while it stays the one selected.
    printer.setDocName(QFileInfo(preset.proposedFile).completeBaseName());
    printer.setOutputFileName(preset.proposedFile);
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

void PrintService::choix_imprimante(QWidget* parent, int, const QString& jobName) {
    PrinterSetup preset = current_;
    const QString name =
        !jobName.trimmed().isEmpty() || !parent ? jobName : parent->window()->windowTitle();
    preset.proposedFile = proposedPdfPath(name);
    std::optional<PrinterSetup> chosen;
    if (chooser_) {
        chosen = chooser_(parent, preset);
    } else if (recording_) {
        chosen = current_;
    } else {
        chosen = showDialog(parent, preset);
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

namespace {

// A job's name as a file name: what Windows refuses, and spaces, become "_".
QString fileBase(const QString& jobName) {
    QString base = jobName.trimmed();
    base.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|\\s]+")), QStringLiteral("_"));
    return base.isEmpty() ? QStringLiteral("impression") : base;
}

// base.pdf in the folder, or base_2.pdf, base_3.pdf, ... when taken.
QString freePdfPath(const QString& folder, const QString& base) {
    const QDir dir(folder);
    QString path = dir.filePath(base + QStringLiteral(".pdf"));
    for (int n = 2; QFile::exists(path); ++n) {
        path = dir.filePath(QStringLiteral("%1_%2.pdf").arg(base).arg(n));
    }
    return path;
}

}  // namespace

QString PrintService::newPdfPath(const QString& jobName) const {
    QString folder = pdfFolder_;
    if (folder.isEmpty()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    }
    QDir().mkpath(folder);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("_yyyyMMdd_HHmmss"));
    return freePdfPath(folder, fileBase(jobName) + stamp);
}

QString PrintService::proposedPdfPath(const QString& jobName) const {
    QString folder = workFolder_ ? workFolder_() : QString();
    if (folder.isEmpty()) folder = pdfFolder_;
    if (folder.isEmpty()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    }
    QDir().mkpath(folder);  // the dialog refuses a file in a missing folder
    return freePdfPath(folder, fileBase(jobName));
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
        const bool noPrinter = installed.isEmpty();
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
        // The notice says that no printer is installed: a file chosen beside printers needs none.
        printer->setFinishedListener([this, noPrinter](Printer& p) {
            if (noPrinter && !p.outputFile().isEmpty() && pdfNotice_) pdfNotice_(p.outputFile());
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
