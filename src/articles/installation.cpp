/*
 * Derives the installation-dependent captions and the accepted kind letters of the article windows
 * from cod_inst. It builds ArticleInstallation either from the application state or from a code
 * and flag.
 */
#include "articles/installation.h"

namespace borvex::articles {

QString ArticleInstallation::kindCaption() const {
    return ancillary() ? QStringLiteral("(A)rticle(T)exte (X)ancillaire")
                       : QStringLiteral("Type  (A)rticle (T)exte");
}

QString ArticleInstallation::fourthAccountCaption() const {
    return stockAccount() ? QStringLiteral("Stock") : QStringLiteral("Intracom");
}

bool ArticleInstallation::kindAccepted(const QString& kind) const {
    // The comparison is case-sensitive, so "a" is refused. "X" passes only where ancillary()
    // holds.
    return kind == QLatin1String("A") || kind == QLatin1String("T") ||
           (ancillary() && kind == kAncillaryKind);
}

QString ArticleInstallation::kindRefusal() const {
    return ancillary() ? QStringLiteral("Taper T ou A ou X!!") : QStringLiteral("Taper T ou A  !!");
}

ArticleInstallation articleInstallation(const shell::AppState& state) {
    // kaKr needs installation KA, access code KR and a non-empty user code.
    return articleInstallation(state.cod_inst, state.cod_inst == QLatin1String("KA") &&
                                                   state.cod_acc == QLatin1String("KR") &&
                                                   !state.cod_uti.isEmpty());
}

ArticleInstallation articleInstallation(const QString& code, bool kaKr) {
    ArticleInstallation i;
    i.code = code;
    // The flag survives only for KA, so articleInstallation("KB", true) gives kaKr false.
    i.kaKr = kaKr && code == QLatin1String("KA");
    return i;
}

}  // namespace borvex::articles
