/*
 * Registers the three article windows by name for the menu. Each factory captures the context by
 * reference, so the context must outlive every window created.
 */
#include "articles/register.h"

#include "articles/T_artedt.h"
#include "articles/T_artges.h"
#include "articles/T_gencode.h"

namespace borvex::articles {

void registerWindows(shell::AppContext& ctx) {
    ctx.windows.registerWindow("T_artges", [&ctx] { return new T_artges(ctx); });
    ctx.windows.registerWindow("T_artedt", [&ctx] { return new T_artedt(ctx); });
    ctx.windows.registerWindow("T_gencode", [&ctx] { return new T_gencode(ctx); });
}

}  // namespace borvex::articles
