#include "shell/print_opening.h"

#include <QWidget>

namespace borvex::shell {

QWidget* loadPrintWindow(AppContext& ctx, const QString& window, const PrintOrigin& origin) {
    // Closed as the user would close it (the entry window it hid comes back), then unloaded.
    if (QWidget* loaded = ctx.windows.find(window)) {
        loaded->close();
        ctx.windows.unload(window);
    }
    ctx.state.print_origin = origin;
    QWidget* opened = ctx.windows.open(window);
    ctx.state.print_origin = PrintOrigin{};
    return opened;
}

QWidget* printEnteredDocument(AppContext& ctx, const QString& window, const QString& year,
                              const QString& number, PrintOrigin origin) {
    ctx.state.mode_edt = QStringLiteral("EDT");
    ctx.state.num_deb = ctx.state.num_fin = number;
    origin.year = year;
    return loadPrintWindow(ctx, window, origin);
}

}  // namespace borvex::shell
