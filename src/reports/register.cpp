/*
 * Registers nine window names with the context's window registry, each tied to a lambda that
 * builds its window from the shared context when the registry calls it. T_traimm and T_tracab are
 * each registered twice: under their plain name over UnitBase::Main, and under the name ending in
 * "v" over UnitBase::Virtual.
 */
#include "reports/register.h"

#include "reports/T_etibarre.h"
#include "reports/T_etiedt.h"
#include "reports/T_proedt.h"
#include "reports/T_staedt.h"
#include "reports/T_stkedt.h"
#include "reports/T_tracab.h"
#include "reports/T_traimm.h"

namespace borvex::reports {

void registerWindows(shell::AppContext& ctx) {
    auto& w = ctx.windows;
    // Every lambda captures ctx by reference, so the context must outlive any use of these
    // factories.
    w.registerWindow("T_traimm", [&ctx] { return new T_traimm(ctx, UnitBase::Main); });
    w.registerWindow("T_traimmv", [&ctx] { return new T_traimm(ctx, UnitBase::Virtual); });
    w.registerWindow("T_tracab", [&ctx] { return new T_tracab(ctx, UnitBase::Main); });
    w.registerWindow("T_tracabv", [&ctx] { return new T_tracab(ctx, UnitBase::Virtual); });
    w.registerWindow("T_proedt", [&ctx] { return new T_proedt(ctx); });
    w.registerWindow("T_etiedt", [&ctx] { return new T_etiedt(ctx); });
    w.registerWindow("T_etibarre", [&ctx] { return new T_etibarre(ctx); });
    w.registerWindow("T_stkedt", [&ctx] { return new T_stkedt(ctx); });
    w.registerWindow("T_staedt", [&ctx] { return new T_staedt(ctx); });
}

}  // namespace borvex::reports
