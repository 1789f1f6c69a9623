/*
 * Adds each document print window's factory to the registry under its class name. Nothing is built
 * here; the registry creates a new window each time it calls a factory.
 */
#include "printing/register.h"

#include "printing/T_docedt4.h"
#include "printing/layout_windows.h"
#include "printing/nontracked_windows.h"
#include "printing/print_window.h"

namespace borvex::printing {

void registerWindows(shell::AppContext& ctx) {
    // Each factory captures ctx by reference, so the context must outlive the registry.
    ctx.windows.registerWindow("T_docedt2", [&ctx] { return new T_docedt2(ctx); });
    ctx.windows.registerWindow("T_docedt", [&ctx] { return new T_docedt(ctx); });
    ctx.windows.registerWindow("T_docedt4", [&ctx] { return new T_docedt4(ctx); });
    ctx.windows.registerWindow("T_docbarre", [&ctx] { return new T_docbarre(ctx); });
    ctx.windows.registerWindow("T_docedt3", [&ctx] { return new T_docedt3(ctx); });
    ctx.windows.registerWindow("T_docedt5", [&ctx] { return new T_docedt5(ctx); });
    ctx.windows.registerWindow("T_docedt6", [&ctx] { return new T_docedt6(ctx); });
}

}  // namespace borvex::printing
