/*
 * Registers the four exchange windows under their class names. Each factory captures ctx by
 * reference, so the context must outlive every use of these factories.
 */
#include "exchange/register.h"

#include "exchange/T_dbase.h"
#include "exchange/T_dkliv.h"
#include "exchange/T_extract.h"
#include "exchange/T_livdk.h"

namespace borvex::exchange {

void registerWindows(shell::AppContext& ctx) {
    ctx.windows.registerWindow(QStringLiteral("T_dbase"), [&ctx] { return new T_dbase(ctx); });
    ctx.windows.registerWindow(QStringLiteral("T_livdk"), [&ctx] { return new T_livdk(ctx); });
    ctx.windows.registerWindow(QStringLiteral("T_dkliv"), [&ctx] { return new T_dkliv(ctx); });
    ctx.windows.registerWindow(QStringLiteral("T_extract"), [&ctx] { return new T_extract(ctx); });
}

}  // namespace borvex::exchange
