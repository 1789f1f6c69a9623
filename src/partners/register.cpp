/*
 * Registers the four client and supplier windows by name. Each factory builds a new window around
 * the shared context, which its lambda holds by reference.
 */
#include "partners/register.h"

#include "partners/T_fouedt.h"
#include "partners/T_fouges.h"
#include "partners/t_cltedt.h"
#include "partners/t_cltges.h"

namespace borvex::partners {

void registerWindows(shell::AppContext& ctx) {
    ctx.windows.registerWindow("t_cltges", [&ctx] { return new t_cltges(ctx); });
    ctx.windows.registerWindow("t_cltedt", [&ctx] { return new t_cltedt(ctx); });
    ctx.windows.registerWindow("T_fouges", [&ctx] { return new T_fouges(ctx); });
    ctx.windows.registerWindow("T_fouedt", [&ctx] { return new T_fouedt(ctx); });
}

}  // namespace borvex::partners
