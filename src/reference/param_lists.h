#pragma once
// The fourteen coded lists of strparam and the rules that depend on the list and on the
// installation: which grid shows the list, which extra fields are shown and stored, which column
// the list print adds. Plain data, read by T_param and its tests.

#include <QString>
#include <optional>

#include "platform/db/database.h"

namespace borvex::reference {

enum class ParamGrid { Grid1, Grid2, Grid3, Grid6, Grid7 };

struct ParamList {
    QString selector;  // "FAM", "FAR", ...
    QString letter;    // cod_par
    QString caption;   // window caption and print title
};

// The list of a selector; nullopt for PAN1/PAN2 and unknown selectors.
std::optional<ParamList> paramListFor(const QString& selector);
bool isPanMode(const QString& selector);

// What the list shows and stores for an installation.
struct ParamRules {
    ParamGrid grid = ParamGrid::Grid1;
    bool account = false;          // Txtcpt -> cpt_par (article families on KA)
    bool parentFamily = false;     // txtcf -> cpt_par (sub-families)
    bool groupingPick = false;     // cmdregf/txtregf shown (article families outside KA/KB)
    bool depotFamilyPick = false;  // cmdfamd/txtfamd shown (depots)
    bool ancillaryPick = false;    // cmdanc/txtfamanc shown (article families on KB)
    bool storeFamDep = false;      // fam_dep written (depots / article families on KD KJ KB KF)
    bool storeFamAnc = false;      // fam_anc written (article families on KJ KB)
    bool phone = false;            // representatives: gsm_par kept
    QString printColumn;           // third print column at X 5000, "" for none
};
ParamRules paramRules(const QString& letter, const QString& installation);

// The fields of T_param's frame, as the window reads and writes them.
struct ParamFields {
    QString code;         // Txtnum
    QString label;        // txtlib
    QString account;      // Txtcpt
    QString parent;       // txtcf
    QString grouping;     // txtregf
    QString depotFamily;  // txtfamd
    QString ancillary;    // txtfamanc
};
ParamFields paramFieldsFromRow(const db::Record& row, const QString& letter,
                               const QString& installation);
// The columns Valider writes. A representative's phone is not written: the row keeps the phone
// typed in the list (a new row gets the empty mask "__.__.__.__.__").
db::Record paramRowToWrite(const ParamFields& f, const QString& letter, const QString& installation,
                           bool creating);

inline const QString kEmptyPhone = QStringLiteral("__.__.__.__.__");

// Account of an article family: the number the text begins with, padded with "0" to nine
// characters; nullopt when its numeric form is longer than nine characters.
std::optional<QString> normaliseAccount(const QString& typed);

// Writes the account into every article of the family, in one transaction. Returns the number
// of articles changed.
int propagateFamilyAccount(db::Database& db, const QString& family, const QString& account);

}  // namespace borvex::reference
