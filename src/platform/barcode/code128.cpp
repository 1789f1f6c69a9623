#include "platform/barcode/code128.h"

#include <zint.h>

#include <memory>

namespace borvex::barcode {

double moduleTwips(double pointSize) {
    return 20.0 * pointSize / kBarcodeFontSize;
}

namespace {

struct SymbolDeleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

// libzint packs the modules of a row as bits, least significant first.
bool moduleIsSet(const zint_symbol& s, int row, int column) {
    return (s.encoded_data[row][column >> 3] >> (column & 7)) & 1;
}

}  // namespace

Symbol encodeCode128(const QString& data, Mode mode) {
    Symbol result;
    if (data.isEmpty()) {
        result.error = QStringLiteral("Code barre vide");
        return result;
    }
    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol) {
        result.error = QStringLiteral("Code barre : mémoire insuffisante");
        return result;
    }
    symbol->symbology = mode == Mode::Gs1 ? BARCODE_GS1_128 : BARCODE_CODE128;
    symbol->input_mode = mode == Mode::Gs1 ? GS1_MODE : UNICODE_MODE;
    const QByteArray utf8 = data.toUtf8();
    const int rc =
        ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(utf8.constData()),
                        static_cast<int>(utf8.size()));
    if (rc >= ZINT_ERROR || symbol->rows < 1 || symbol->width < 1) {
        result.error = QString::fromUtf8(symbol->errtxt);
        return result;
    }
    int run = 0;
    bool previous = true;  // a symbol starts with a bar
    for (int column = 0; column < symbol->width; ++column) {
        const bool bar = moduleIsSet(*symbol, 0, column);
        if (bar != previous && run > 0) {
            result.widths.push_back(run);
            run = 0;
        }
        previous = bar;
        ++run;
    }
    if (run > 0) result.widths.push_back(run);
    result.modules = symbol->width;
    result.humanText = QString::fromUtf8(reinterpret_cast<const char*>(symbol->text));
    result.ok = true;
    return result;
}

}  // namespace borvex::barcode
