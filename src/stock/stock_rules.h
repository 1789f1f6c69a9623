#pragma once
// Shared rules of the tracked units: installation groups, the century of an immatriculation,
// month-and-year dates (sterilisation, expiry) and the refusal a check hands back to a window.

#include <QString>
#include <optional>

#include "shell/installation_groups.h"

namespace borvex::stock {

// A refused input: the French message to show (OK button only; "" shows no message) and the
// objectName of the box that gets the focus afterwards ("" when the window decides). With
// `resetBox` the box is rewritten with `reset`; otherwise it keeps its text.
struct Refusal {
    QString message;
    QString focus;
    bool resetBox = false;
    QString reset;

    Refusal() = default;
    Refusal(QString message_, QString focus_ = {})
        : message(std::move(message_)), focus(std::move(focus_)) {}
    // The box is rewritten with `reset`.
    Refusal(QString message_, QString focus_, QString reset_)
        : message(std::move(message_)),
          focus(std::move(focus_)),
          resetBox(true),
          reset(std::move(reset_)) {}
};

// Installation groups (codes compared exactly).
using shell::keepsDepotFamily;         // KJ KB KF KD: fam_dep of moved units
using shell::keepsSterilisationIndex;  // KJ KB KF KD: ind_ste, num_conf, any year
using shell::keepsSupplierSerials;     // KL KJ KF KD: fou_imm, fou_ref
bool keepsEan(const QString& inst);                 // KB: pro_ean, pro_ang
bool pricesWithThreeDecimals(const QString& inst);  // KD: art_pam, art_dpa shown "####0.000"
bool requiresPurchasePrice(const QString& inst);    // KA: a price of 0 is refused

// Display pattern of purchase prices in the stock entry.
QString purchasePricePattern(const QString& inst);

// "19" for an immatriculation that begins with "9", "20" otherwise.
QString centuryOf(const QString& immatriculation);
// The eight-digit form of a typed or computed immatriculation: digits padded with zeros,
// other texts unchanged ("123" -> "00000123").
QString immatriculationText(const QString& typed);
QString immatriculationText(qint64 number);
// Century followed by immatriculation ("2024050001"), the key a window returns to.
QString unitKey(const QString& immatriculation);

// The empty month-and-year box.
inline const QString kEmptyMonthYear = QStringLiteral("__/____");

// A typed month and year completed to "mm/yyyy": "5/2024", "52024" and "052024" give
// "05/2024"; other texts come back as they stand.
QString completeMonthYear(const QString& typed);
// "mm/yyyy" with a month 01..12.
bool isMonthYear(const QString& text);
// Proposed expiry, five years after the sterilisation month minus one month: "05/2024" gives
// "4/2029" ("04/2029" with `twoDigitMonth`); January gives December four years on.
QString proposedExpiry(const QString& sterilisation, bool twoDigitMonth);
// Stored year/month "2024/05" <-> box month/year "05/2024"; empty stays empty.
QString monthYearToStored(const QString& box);
QString storedToMonthYear(const QString& stored);

}  // namespace borvex::stock

namespace borvex::stock {

// What leaving a sterilisation or expiry box gives: the completed text of the box, the expiry
// to propose, or a refusal (message, the box reset to "__/____" or to a proposal, focus kept).
struct MonthYearCheck {
    bool unchanged = false;  // nothing to do (the box still reads "00/" + the current year)
    QString text;            // the box text after completion
    QString proposedExpiry;  // for a sterilisation date: what the expiry box receives
    std::optional<Refusal> refusal;
};

// Sterilisation date left (`box` names the box for the refusal's focus). Outside KJ, KB, KF and
// KD the year must lie between the current year minus 5 and the current year (`jourTri` is the
// day "yyyymmdd"). The expiry is proposed with a one-digit month in the stock entry and a
// two-digit month in the unit record (`twoDigitExpiry`).
MonthYearCheck checkSterilisationDate(const QString& typed, const QString& jourTri,
                                      const QString& inst, const QString& box, bool twoDigitExpiry);
// Expiry left: refused ("date péremption incorrecte", replaced by the two-digit proposal) when
// its month is not 01..12 or it comes before the sterilisation month. `unchanged` while either
// box reads "__/____".
MonthYearCheck checkExpiryDate(const QString& typed, const QString& sterilisation,
                               const QString& box);

}  // namespace borvex::stock
