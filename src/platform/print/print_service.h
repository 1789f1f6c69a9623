#pragma once
// The application's current printer, the print dialog and the making of print jobs.
//
//   ctx.print.choix_imprimante(this);   // throws db::DbError(32755) on Cancel
//   auto printer = ctx.print.createPrinter(QStringLiteral("Bon de transfert"));
//   ... draw ... printer->endDoc();
//
// Callers catch DbError and abandon the print silently when number() is 32755
// (db::err::kPrintCancelled); any other number goes to the data error report.
// Without any installed printer a job becomes a PDF file in the PDF folder (or the file chosen in
// the dialog); when it ends the PDF notice is called with the file's path so the user can be told
// where it is. A file chosen in the dialog while printers are installed needs no notice.

#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "platform/print/print_types.h"
#include "platform/print/printer.h"

class QWidget;

namespace borvex::print {

class PrintService {
public:
    // The print dialog: given the preset, the user's choice, or nothing on Cancel.
    using Chooser =
        std::function<std::optional<PrinterSetup>(QWidget* parent, const PrinterSetup& preset)>;
    using PrinterList = std::function<QStringList()>;

    explicit PrintService(const QString& pdfFolder);
    ~PrintService();

    const PrinterSetup& current() const { return current_; }
    void setCurrent(const PrinterSetup& setup) { current_ = setup; }
    void setOrientation(Orientation orientation) { current_.orientation = orientation; }

    // Shows the print dialog preset from the current printer. OK: the chosen printer becomes
    // current (matched by name without regard to case; the last match in the system's list
    // wins; none keeps the current one) and takes the copies, duplex and orientation chosen.
    // Cancel: throws db::DbError(db::err::kPrintCancelled). `flags` is accepted as callers
    // pass it (always 0). For printing to a file the dialog proposes proposedPdfPath(jobName):
    // the caller names what is printed ("Facture 000123"); without a name, the title of the
    // parent's window.
    void choix_imprimante(QWidget* parent, int flags = 0, const QString& jobName = {});

    // A job on the current printer (or a PDF file, or a recording). The printer's
    // orientation, copies and duplex changes are kept as the current printer's.
    std::unique_ptr<Printer> createPrinter(const QString& jobName);

    // Tests and special set-ups.
    void setChooser(Chooser chooser) { chooser_ = std::move(chooser); }
    void setPrinterList(PrinterList list) { printerList_ = std::move(list); }
    QStringList installedPrinters() const;
    static Chooser cancelChooser();                                         // always Cancel
    static Chooser acceptChooser(std::optional<PrinterSetup> choice = {});  // OK (preset)

    // Recording mode: jobs are recorded as text (see RecordingBackend) instead of printed, and
    // the print dialog, unless a chooser was set, answers OK with the preset.
    void setRecording(bool on) { recording_ = on; }
    bool recording() const { return recording_; }
    const QStringList& recordings() const { return recordings_; }
    QString lastRecording() const { return recordings_.isEmpty() ? QString() : recordings_.last(); }
    void clearRecordings() { recordings_.clear(); }

    // Where files chosen in the print dialog are proposed: the work folder, asked when the
    // dialog opens (a file-system path; empty or unset: the PDF folder).
    void setWorkFolder(std::function<QString()> folder) { workFolder_ = std::move(folder); }
    // A PDF file named after what is printed, in the work folder, that does not exist yet.
    QString proposedPdfPath(const QString& jobName) const;

    QString pdfFolder() const { return pdfFolder_; }
    void setPdfFolder(const QString& folder) { pdfFolder_ = folder; }
    void setPdfNotice(std::function<void(const QString& path)> notice) {
        pdfNotice_ = std::move(notice);
    }
    static QString pdfNoticeText(const QString& path);

private:
    QString newPdfPath(const QString& jobName) const;
    std::optional<PrinterSetup> showDialog(QWidget* parent, const PrinterSetup& preset) const;

    PrinterSetup current_;
    QString pdfFolder_;
    Chooser chooser_;
    PrinterList printerList_;
    bool recording_ = false;
    QStringList recordings_;
    std::function<void(const QString&)> pdfNotice_;
    std::function<QString()> workFolder_;
};

}  // namespace borvex::print
