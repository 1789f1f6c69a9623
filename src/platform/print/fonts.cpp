#include "platform/print/fonts.h"

#include <cmath>

namespace borvex::print {

void installFontSubstitutions() {
    static const bool done = [] {
        const std::pair<const char*, const char*> map[] = {
            {"Arial Narrow", "Liberation Sans Narrow"},
            {"Arial", "Liberation Sans"},
            {"Courier New", "Liberation Mono"},
            {"Times New Roman", "Liberation Serif"},
            {"Verdana", "DejaVu Sans"},
        };
        for (const auto& [from, to] : map) {
            QFont::insertSubstitution(QString::fromLatin1(from), QString::fromLatin1(to));
        }
        return true;
    }();
    (void)done;
}

QFont twipsFont(const FontSpec& style) {
    installFontSubstitutions();
    QFont font(style.name);
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(style.size * 20.0))));
    font.setBold(style.bold);
    font.setUnderline(style.underline);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

}  // namespace borvex::print
