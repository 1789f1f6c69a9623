#include "shell/app_state.h"

namespace borvex::shell {

QString salesFolder(const AppState& s, SalesRule rule) {
    const bool useAlternate = rule == SalesRule::Full || rule == SalesRule::WithoutUser;
    const bool useUser = rule == SalesRule::Full || rule == SalesRule::WithoutAlternate;
    if (useAlternate && s.cod_inst == QLatin1String("KF") && s.cod_acc == QLatin1String("KS"))
        return s.rep_alt;
    if (useUser && !s.cod_uti.isEmpty() &&
        ((s.cod_inst == QLatin1String("KA") && s.cod_acc == QLatin1String("KR")) ||
         s.cod_inst == QLatin1String("KF")))
        return s.rep_uti;
    return s.rep_don;
}

}  // namespace borvex::shell
