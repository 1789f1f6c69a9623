#pragma once
// The product listing T_proedt: its criteria as data, the selection and its readable text, the
// rewrites of the boxes when they are left, and which correction button a selection shows.

#include <QString>
#include <QVector>
#include <optional>

#include "platform/text/dates.h"
#include "reports/unit_query.h"

namespace borvex::reports {

inline const QString kEmptyExpiry = QStringLiteral("__/____");
inline const QString kExpiryStart = QStringLiteral("00/2999");
inline const QString kExpiryRefused = QStringLiteral("date péremption incorrecte");
inline const QString kRelaunchedQuestion =
    QStringLiteral("Voulez-vous que l'on sélectionne ceux qui ont été déjà relancés ? ");

// The boxes and option groups as the window holds them (defaults as it opens).
struct ProductCriteria {
    QString txtdebimm, txtfinimm;
    QString txtref, txtdebref, txtfinref;
    QString Txtnumliv;
    QString mskdatliv = text::kEmptyDateMask;
    QString mskdatdlv = text::kEmptyDateMask;
    QString Txtfoucde;
    QString txtnumdep;
    int Option3 = 3;  // 0 Vendu (O), 1 Non Vendu (N), 2 Livré (L), 3 Tous types
    QString txtnumvteb, txtnumvtel, txtnumvtef;
    int Option4 = 0;  // 0 Tous Types, 1 Fabriqué, 2 Négoce, 3 Greffon
    QString Txtinocer, Txtpeecer, Txtregart, Txtnofart;
    QString Txtinocerg, txtceecerg;
    QString Mskregartg = text::kEmptyDateMask;
    QString Txtlotart;
    int Option5 = 0;  // 0 conforme et non-conforme, 1 conforme, 2 dérogé, 3 retouché, 4 rebuté
    QString txtfabcau;
    QString txtnumste;
    QString mskdatper = kEmptyExpiry;
    int Option7 = 3;  // 0 Un code T.I.P.S., 1 Tous les T.I.P.S., 2 Un code LPP, 3 Tous les LPP
    QString txttip, txtlpp;
    QString txtdatcre, txtindste, txtnumconf, txtfamd, txtdatrel, txtdatsel;
    // The answer to kRelaunchedQuestion, asked while the expiry box is filled: No keeps only
    // the units never relaunched.
    bool keepRelaunched = true;
    QString txtregpat;
    QString txtdatf;
    int Option12 = 2;  // 0 Par Référence, 1 Par Immatriculation, 2 Par Client/N° lot/Référence,
                       // 3 Par Immat Fournisseurs
};

struct ProductSelection {
    UnitQuery query;
    QString txt_sel;
    QString txtnumconf;     // the box upper-cased
    QVector<int> criteria;  // the numbers of the criteria applied, in the order applied (1..45)
};
ProductSelection buildProductSelection(const ProductCriteria& criteria);

// The order of the work table for a sort option, as the copy reads it back.
QString workOrder(int option12);

// ---- Boxes left ----

// "000000" for a number, any other text as typed (Txtfoucde, txtnumvteb/l/f).
QString sixDigits(const QString& typed);
// txtdatf: the number the text begins with, in plain decimal ("0"), "" stays "".
QString yearBox(const QString& typed);
// The expiry box gaining the focus: "00/2999" when it reads "__/____" or has no "/" third.
QString expiryOnFocus(const QString& box);
// The expiry box left: a one-digit month gets a "0" in front; a month outside 1..12 is refused
// (kExpiryRefused, the focus back). "00/2999" and "__/____" are left alone.
struct ExpiryCheck {
    QString box;
    bool refused = false;
};
ExpiryCheck expiryOnLeave(const QString& box);

// ---- Correction buttons ----

enum class Correction {
    None,
    Maj001,  // KA, one fixed immatriculation range: back to depot 001 as unsold
    Inv,     // KD: back to depot 001 as unsold, after a question
    Kl,      // KL, one fixed transfer slip: to depot 900
};
// The button a selection shows. KA: the immatriculation range is the first criterion with both
// bounds equal to `kaImmatriculation`; KL: the transfer-slip number is the first criterion and
// equals `klSlip`. An empty setting shows its button never.
Correction correctionFor(const QString& inst, const ProductCriteria& criteria,
                         const ProductSelection& selection, const QString& kaImmatriculation,
                         const QString& klSlip);

}  // namespace borvex::reports
