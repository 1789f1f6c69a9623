#pragma once
// Code 128 symbols (and GS1-128) encoded by libzint, given back as bar and space widths so
// that any painter can draw them at the place the layouts give for the barcode font.

#include <QString>
#include <vector>

namespace borvex::barcode {

// The layouts name this barcode font at 12 points; the bars stand in its place.
inline constexpr const char* kBarcodeFontName = "IDAutomationHbC128M";
inline constexpr double kBarcodeFontSize = 12.0;

// Width of one module for the barcode font at `pointSize`: the medium Code 128 font draws a
// module of about 1/72 inch (20 twips) at 12 points, and scales with the point size.
double moduleTwips(double pointSize = kBarcodeFontSize);

struct Symbol {
    bool ok = false;
    QString error;            // libzint's reason when not ok
    std::vector<int> widths;  // module widths, bar first, then space, bar, ... (no quiet zones)
    int modules = 0;          // sum of widths: 11 per symbol character, 13 for the stop
    QString humanText;        // the readable text ("(01)..." for GS1-128)
};

enum class Mode {
    Plain,  // Code 128, code sets chosen automatically, modulo-103 check
    Gs1     // GS1-128: data written with application identifiers in brackets, "[01]0312..."
};

Symbol encodeCode128(const QString& data, Mode mode = Mode::Plain);

}  // namespace borvex::barcode
