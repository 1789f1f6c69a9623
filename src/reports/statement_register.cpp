/*
 * Registers the four statement-related windows by name with the context's registry; each lambda
 * captures the context by reference and builds its window only when called.
 */
#include "reports/statement_register.h"

#include "reports/T_comrep.h"
#include "reports/T_docext.h"
#include "reports/T_echedt.h"
#include "reports/T_reledt.h"

namespace borvex::reports {

void registerStatementWindows(shell::AppContext& ctx) {
    auto& w = ctx.windows;
    w.registerWindow("T_reledt", [&ctx] { return new T_reledt(ctx); });
    w.registerWindow("T_echedt", [&ctx] { return new T_echedt(ctx); });
    w.registerWindow("T_docext", [&ctx] { return new T_docext(ctx); });
    w.registerWindow("T_comrep", [&ctx] { return new T_comrep(ctx); });
}

}  // namespace borvex::reports
