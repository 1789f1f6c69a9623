#pragma once
// Small value types shared by the printer, its back-ends and the print service.

#include <QColor>
#include <QString>

namespace borvex::print {

// Values as the printer object knows them: 1 portrait, 2 landscape.
enum class Orientation { Portrait = 1, Landscape = 2 };

struct FontSpec {
    QString name = QStringLiteral("Arial");
    double size = 10.0;  // points
    bool bold = false;
    bool underline = false;
};

// The application's current printer: kept by the print service, preset in the print dialog,
// copied into each job.
struct PrinterSetup {
    QString printerName;  // empty: no installed printer, jobs go to PDF files
    Orientation orientation = Orientation::Portrait;
    bool duplex = false;
    int copies = 1;
    QString outputFile;    // a PDF file chosen in the dialog, used by the next job only
    QString proposedFile;  // given to the dialog: the file proposed for printing to a file
};

// Page geometry used where the device tells nothing (PDF files, recordings): A4 with the
// narrow margins of a laser printer, so the layouts' 11500-twip rules fit.
inline constexpr double kA4WidthTwips = 11906.0;
inline constexpr double kA4HeightTwips = 16838.0;
inline constexpr double kPdfMarginTwips = 200.0;

// Pen widths are device units; on paper they are taken as dots of a 600-dpi printer.
inline constexpr double kPrinterTwipsPerDot = 1440.0 / 600.0;
inline constexpr double kScreenTwipsPerPixel = 15.0;  // 96 dpi

}  // namespace borvex::print
