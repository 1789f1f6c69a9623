#pragma once
// Fonts of the layouts: the faces they name (Arial, Courier New...) mapped to the
// metric-compatible free fonts, sized in twips so that measures do not depend on any device's
// resolution.

#include <QFont>

#include "platform/print/print_types.h"

namespace borvex::print {

// Registers "Arial Narrow" -> Liberation Sans Narrow and the others with Qt (fontconfig
// holds the same aliases; this makes them hold without it). Safe to call more than once.
void installFontSubstitutions();

// The font for drawing in a twips coordinate system: one pixel is one twip (a point is 20).
QFont twipsFont(const FontSpec& style);

}  // namespace borvex::print
