#pragma once
// The printer object the layouts draw on: positions in twips from the printable area's
// top-left corner, text placed by its top, font and pen state that persist until set again.
//
//   printer.setFontName("Arial Narrow"); printer.setFontSize(12); printer.setFontBold(true);
//   printer.setCurrentX(6500); printer.setCurrentY(2300);
//   printer.print(name);             // then currentY is one line lower and currentX is 0
//   printer.printText("Page : ", false);  // stays on the line, currentX after the text
//   printer.newPage();  ...  printer.endDoc();
//
// The document starts with the first thing drawn, and a new page's sheet with the first thing
// drawn on it: a new page on an empty page does nothing (two page changes in a row make one
// new sheet) and a new page just before the end of the document makes no blank sheet.

#include <QColor>
#include <QImage>
#include <QSizeF>
#include <functional>
#include <memory>

#include "platform/print/print_backend.h"
#include "platform/print/print_types.h"

namespace borvex::print {

class Printer {
public:
    explicit Printer(std::unique_ptr<PrintBackend> backend, const PrinterSetup& setup = {},
                     const QString& jobName = {});
    ~Printer();  // ends an open document: what was drawn is printed
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    // Current position, twips.
    double currentX() const { return x_; }
    double currentY() const { return y_; }
    void setCurrentX(double x) { x_ = x; }
    void setCurrentY(double y) { y_ = y; }

    // Font and pen; each stays until set again.
    QString fontName() const { return font_.name; }
    double fontSize() const { return font_.size; }
    bool fontBold() const { return font_.bold; }
    bool fontUnderline() const { return font_.underline; }
    void setFontName(const QString& name) { font_.name = name; }
    void setFontSize(double points) { font_.size = points; }
    void setFontBold(bool on) { font_.bold = on; }
    void setFontUnderline(bool on) { font_.underline = on; }
    const FontSpec& font() const { return font_; }
    QColor foreColor() const { return foreColor_; }
    void setForeColor(const QColor& color) { foreColor_ = color; }
    int drawWidth() const { return drawWidth_; }  // device units (printer dots, screen pixels)
    void setDrawWidth(int units) { drawWidth_ = std::max(1, units); }

    // Text at the current position, its top at currentY. `print` then goes to the start of
    // the next line (currentX 0, currentY + textHeight); printText(text, false) stays on the
    // line with currentX after the text, as a print ending with ";".
    void print(const QString& text = {}) { printText(text, true); }
    void printText(const QString& text, bool newLine = true);
    // Sets the position, then print(text).
    void printAt(double x, double y, const QString& text);

    // Measures in the current font, twips.
    double textWidth(const QString& text) const;
    double textHeight(const QString& text = {}) const;

    // A line in the colour given or else the foreground colour, with the pen width;
    // the current position ends at (x2, y2).
    void line(double x1, double y1, double x2, double y2);
    void line(double x1, double y1, double x2, double y2, const QColor& color);
    // A rectangle between two corners, outlined or filled; the position ends at (x2, y2).
    void box(double x1, double y1, double x2, double y2, bool filled = false);
    void box(double x1, double y1, double x2, double y2, const QColor& color, bool filled);

    // A picture at its own size or scaled to w x h. Its own size is the one the windows' image
    // holders give it: its pixels at the screen's 96 dpi (15 twips a pixel), whatever
    // resolution the file records, so a header saved at 300 or 72 dpi keeps its place.
    void paintPicture(const QImage& image, double x, double y);
    void paintPicture(const QImage& image, double x, double y, double width, double height);
    static QSizeF pictureSizeTwips(const QImage& image);

    // A Code 128 symbol (GS1-128 with `gs1`, data as "[01]..."), its top-left at (x, y), as
    // wide as the barcode font at `fontPoints` draws it and `height` twips high (default: a
    // line of that font). Returns false, drawing nothing, when the data cannot be encoded.
    bool drawBarcode128(const QString& data, double x, double y, double height = -1,
                        bool gs1 = false, double fontPoints = 12.0);

    // Job settings. Orientation takes effect from the next page; copies and duplex from the
    // next document. Changes are kept by the application's current printer as well.
    int page() const { return page_; }
    Orientation orientation() const { return setup_.orientation; }
    void setOrientation(Orientation orientation);
    int copies() const { return setup_.copies; }
    void setCopies(int copies);
    bool duplex() const { return setup_.duplex; }
    void setDuplex(bool duplex);

    // Printable area of the current orientation, twips.
    double scaleWidth() const;
    double scaleHeight() const;

    // Ends the page; the position goes back to (0, 0) even when the page change is dropped.
    void newPage();
    void endDoc();
    // Forgets the current page (screen pages: the surface is cleared); position back to 0.
    void restartPage();

    bool documentOpen() const { return open_; }
    // The PDF file a job goes to (empty for a printer, the screen or a recording).
    QString outputFile() const { return outputFile_; }
    void setOutputFile(const QString& path) { outputFile_ = path; }
    PrintBackend& backend() { return *backend_; }

    // Called when the job settings change (the print service keeps them) and when a document
    // with something on it ends.
    void setSetupListener(std::function<void(const PrinterSetup&)> listener);
    void setFinishedListener(std::function<void(Printer&)> listener);

private:
    void beforeDrawing();  // starts the document, or the page asked for, before drawing
    void drawn() { pageHasInk_ = true; }
    void setupChanged();

    std::unique_ptr<PrintBackend> backend_;
    PrinterSetup setup_;
    QString jobName_;
    QString outputFile_;
    FontSpec font_;
    QColor foreColor_ = Qt::black;
    int drawWidth_ = 1;
    double x_ = 0;
    double y_ = 0;
    int page_ = 1;
    bool open_ = false;
    bool pageHasInk_ = false;
    bool breakPending_ = false;  // newPage asked; the sheet starts with the next drawing
    std::function<void(const PrinterSetup&)> setupListener_;
    std::function<void(Printer&)> finishedListener_;
};

}  // namespace borvex::print
