#include "exchange/register.h"

#include "exchange/T_dbase.h"

namespace borvex::exchange {

void registerWindows(shell::AppContext& ctx) {
    ctx.windows.registerWindow(QStringLiteral("T_dbase"), [&ctx] { return new T_dbase(ctx); });
}

}  // namespace borvex::exchange
