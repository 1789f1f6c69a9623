#pragma once
// The selection of implanted units of T_tracab / T_tracabv: units with a patient, by
// immatriculation range, one reference or a range of references, one client, a patient-name
// prefix and a range of the date of the unit's last document; with its readable text.

#include <QString>
#include <optional>

#include "platform/text/dates.h"
#include "reports/unit_query.h"

namespace borvex::reports {

// The boxes and the sort option as the window holds them.
struct ImplantedCriteria {
    QString txtdebimm, txtfinimm;
    QString txtref, txtdebref, txtfinref;  // txtref wins over the range
    QString txtclt;
    QString txtpat;
    QString Mskdeb = text::kEmptyDateMask;
    QString Mskfin = text::kEmptyDateMask;
    int Option12 = 2;  // 0 Par Référence, 1 Par Immatriculation, 2 Par Patient
};

inline const QString kEndBeforeStart = QStringLiteral("date fin < date début");
inline const QString kNoUnitFound = QStringLiteral("Aucun produit correspondant à ce critère");

// Sort key of a date box: "yyyymmdd" from the box as typed; `empty` for "__/__/____".
QString dateBoxKey(const QString& box, const QString& empty);

struct ImplantedSelection {
    // "date fin < date début" when the end key sorts before the start key: nothing else holds.
    std::optional<QString> refusal;
    QString txtclt;  // the client box rewritten "000000" (a text that is no number stays)
    QString txtpat;  // the patient box trimmed
    UnitQuery query;
    QString txt_sel;  // "Sélection du : ... au ..." and the criteria
};
ImplantedSelection buildImplantedSelection(const ImplantedCriteria& criteria);

// Label17 after a validation; and when printing, with the page total.
QString selectionCountText(int count);
QString printCountText(int count, int pages);

}  // namespace borvex::reports
