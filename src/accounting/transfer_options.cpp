/*
 * Derives the transfer window's behaviour from the installation code and the current user. It sets
 * the period mode, whether the untransferred list takes only the month, whether the user may
 * complete the last transfer, the catalogue prefixes, and the export package with its redo button.
 */
#include "accounting/transfer_options.h"

#include "platform/os/settings.h"

namespace borvex::accounting {

TransferOptions transferOptions(const shell::AppState& state, const os::Settings& settings) {
    const QString& inst = state.cod_inst;
    const bool userKR = shell::isUserFolderKR(state);
    // KF counts as a user folder only when a user code is set.
    const bool userKF = inst == QLatin1String("KF") && !state.cod_uti.isEmpty();
    TransferOptions o;
    o.settings.installation = inst;
    o.settings.accountsCurrency = state.mon_cpt;
    o.settings.monthMode = inst == QLatin1String("KM") || userKR || userKF;
    o.settings.listsMonthOnly = inst == QLatin1String("KM") || userKR;
    // Only the KR user folder reads catalogue prefixes from the settings. Elsewhere they stay
    // empty, and empty prefixes match no reference.
    if (userKR)
        o.settings.catalogues = {settings.firstCataloguePrefix(), settings.secondCataloguePrefix()};
    o.asksToComplete = userKR || userKF;
    // Installations outside KB, KJ, KA, KM and KF get no package and keep an empty redo button.
    if (inst == QLatin1String("KB") || inst == QLatin1String("KJ")) {
        o.package = Package::Ciel;
        o.redoButton = QStringLiteral("cmdsage");
    } else if (inst == QLatin1String("KA")) {
        o.package = Package::Ccmx;
        o.redoButton = QStringLiteral("cmdccmx");
    } else if (inst == QLatin1String("KM")) {
        o.package = Package::Sage;
        o.redoButton = QStringLiteral("cmdsage");
    } else if (inst == QLatin1String("KF")) {
        o.package = Package::Kor;
        o.redoButton = QStringLiteral("cmdkor");
    }
    return o;
}

}  // namespace borvex::accounting
