#pragma once
// What the article windows do differently per installation: which blocks they show, which
// fields they store, which captions and lists they use.

#include <QString>

#include "shell/app_state.h"

namespace borvex::articles {

// art_anc of an article that defines an instrument set ("ancillaire").
inline const QString kAncillaryKind = QStringLiteral("X");

struct ArticleInstallation {
    QString code;       // cod_inst
    bool kaKr = false;  // installation KA with access code KR and a user code set

    // Third designation box txtli3: art_lib3 upper-cased (KA/KR), the English designation
    // art_ang kept as typed (KB); hidden elsewhere.
    bool thirdLine() const { return kaKr || code == QLatin1String("KB"); }
    bool thirdLineIsEnglish() const { return code == QLatin1String("KB"); }
    // Sub-family (cmdsfam, txtsfam, Label43) shown, looked up and stored: KA/KR only.
    bool subFamily() const { return kaKr; }
    // Kind "X" (ancillary set) accepted, art_anc shown and stored: KB and KJ.
    bool ancillary() const { return code == QLatin1String("KB") || code == QLatin1String("KJ"); }
    // EAN codes (gencode.mdb, txtart_ean, art_ean): KB only.
    bool ean() const { return code == QLatin1String("KB"); }
    // The fourth account is a stock account (class 3) in KB and KJ, intra-community sales
    // (class 7) elsewhere.
    bool stockAccount() const { return ancillary(); }
    // Choosing a TIPS code brings its price, and the TIPS picker shows it (DBGrid2b): KA KB KL.
    bool tipsPrice() const {
        return code == QLatin1String("KA") || code == QLatin1String("KB") ||
               code == QLatin1String("KL");
    }
    // The listings print at once on the current printer: KG and KD.
    bool noPrintDialog() const {
        return code == QLatin1String("KG") || code == QLatin1String("KD");
    }

    // Caption of the kind box Txtop1.
    QString kindCaption() const;
    // Caption of the fourth account button Cmdstk: "Stock" or "Intracom".
    QString fourthAccountCaption() const;
    // The kind letters accepted and the refusal when another is typed.
    bool kindAccepted(const QString& kind) const;
    QString kindRefusal() const;
};

ArticleInstallation articleInstallation(const shell::AppState& state);
ArticleInstallation articleInstallation(const QString& code, bool kaKr = false);

}  // namespace borvex::articles
