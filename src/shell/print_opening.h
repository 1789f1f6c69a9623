#pragma once
// How a window opens a print window of documents: it says where the documents come from
// (PrintOrigin) for that one load. A print window already open is unloaded first, so the request
// just made is the one it prints.

#include <QString>

#include "shell/app_context.h"

class QWidget;

namespace borvex::shell {

// Loads and shows `window` with `origin` handed over; nullptr when it is not registered or its
// load failed (said by the window).
QWidget* loadPrintWindow(AppContext& ctx, const QString& window, const PrintOrigin& origin = {});

// What an entry window does to print the document it shows: mode "EDT", num_deb = num_fin =
// `number`, the document's year carried in the origin.
QWidget* printEnteredDocument(AppContext& ctx, const QString& window, const QString& year,
                              const QString& number, PrintOrigin origin = {});

}  // namespace borvex::shell
