#pragma once
// The client record (strclient) as the client window t_cltges shows, checks and writes it:
// the boxes and their defaults (efface_client), the display of a row with its looked-up labels
// (affiche_client), the row written by Valider (ecrit_client), the installation rules, the
// checks on leaving a box and the checks of Valider, in the window's order. No widgets: the
// window copies ClientFields to and from its controls (clientBoxes() names them) and shows what
// these functions return.
//
//   ClientFields f = newClient(db, inst, shownCountry);      // CmdAjout: defaults and code
//   ... the user types ...
//   if (auto r = checkClient(f, inst)) { message(r->message); focus(r->focus); return; }
//   SaveResult s = saveClient(db, mode, returnCode, f, inst);
//   if (!s.message.isEmpty()) message(s.message);   // "Ce code existe déjà", ...
//   returnCode = s.returnCode;  ... back to browsing (returnPosition) ...

#include <QList>
#include <QString>
#include <optional>

#include "partners/partner_records.h"
#include "platform/db/database.h"

namespace borvex::partners {

// Country codes of the options Option1 (txtexp, clt_exp): index 0 "France" (or "Suisse"),
// index 1 "Export", index 2 "Intracomm".
inline const QString kCountryFrance = QStringLiteral("N");
inline const QString kCountryExport = QStringLiteral("O");
inline const QString kCountryIntracomm = QStringLiteral("I");
int countryOptionIndex(const QString& code);  // 0, 1, 2; -1 for any other code
QString countryOfOption(int index);           // "N", "O", "I" ("I" for any other index)

// The client window's boxes, named after the columns they show.
struct ClientFields {
    QString clt_cod;  // Txtcod, shown as stored, written through "000000"
    QString clt_nom, clt_resp, clt_nic;
    QString clt_l1, clt_l2, clt_l3, clt_l4, clt_l5;
    QString clt_fac1, clt_fac2, clt_fac3, clt_fac4, clt_fac5;
    QString clt_liv1, clt_liv2, clt_liv3, clt_liv4, clt_liv5;
    QString clt_tel1, clt_tel2, clt_fax1, clt_fax2, clt_mail;
    QString clt_bque, clt_guic, clt_ncpt, clt_rib, clt_dom;
    QString clt_rgt;  // Txtrgt, payment mode
    QString clt_exp;  // the country option selected: "N", "O" or "I"
    QString clt_fam, clt_dep, clt_rep, clt_rem;
    bool clt_edtr = false;  // Check5 "Relevé"
    bool clt_rbl = false;   // Check6 "Relance"
    QString clt_cpt;        // Txtcpt
    QString clt_fac;        // txtfac, billing authorisation
    QString clt_ccmx;       // txtccmx
    QString clt_memo;       // txtmemo
    QString clt_chemin;     // txtchemin, documents sub-folder (installation KB)
};

// Which installation keeps which field.
struct ClientRules {
    bool memo = false;           // txtmemo shown, clt_memo shown and stored (KB, KJ)
    bool secondAccount = false;  // clt_ccmx shown and stored; after a pick from the list
                                 // txtccmx is shown instead of Txtcpt (KA, KM, KF)
    bool documents = false;      // the documents frame Frame24, clt_chemin stored (KB)
    QString firstCountryCaption;  // "France", or "Suisse" in KD
};
ClientRules clientRules(const QString& installation);

// The text boxes of the window, with the rule that stores those of some installations only.
// The country options and the two check boxes are not in this list.
using ClientBox = FieldBox<ClientFields, ClientRules>;
const QList<ClientBox>& clientBoxes();

// efface_client: every box cleared with a new client's defaults (payment mode "01", discount
// class "0", billing authorisation "O", check boxes off). The window keeps its code box, its
// payment label and its country options: `shownCountry` is the option left selected, which a
// new client keeps unless the user picks another.
ClientFields clearedClient(const QString& shownCountry);

// CmdAjout: the cleared record with the proposed code (proposeCode) in the code box and in
// both account boxes.
ClientFields newClient(db::Database& db, const QString& shownCountry);

// affiche_client: a row of strclient with the labels of its payment mode, family, depot and
// representative. `shownCountry` is kept when the row's clt_exp is not "N", "O", "I" or Null.
struct ClientView {
    ClientFields fields;
    QString lblrglt;  // lib_rglt, "" when Null, "Mode inconnu" when the code has no row
    QString Lblfam;   // lib_par of list "C", or "Famille inconnue"; "" for no family
    QString Lbldep;   // list "D", or "Dépôt inconnu"; "" for no depot
    QString Lblrep;   // list "R", or "Représentant inconnu"; "" for no representative
};
ClientView showClient(db::Database& db, const db::Record& row, const QString& installation,
                      const QString& shownCountry);

// ecrit_client: the columns Valider writes (clt_cod through "000000"); the fields of other
// installations are left out, so an existing row keeps them and a new row gets Null.
db::Record clientRow(const ClientFields& f, const QString& installation);

// Checks on leaving a box: the value the box then holds and the refusal ("" when accepted).
struct FieldCheck {
    QString value;
    QString message;
    bool ok() const { return message.isEmpty(); }
};
// Txtcpt_LostFocus: formatted "000000"; six digits from "000001" to "999999", else
// "N° Compte incorrect". The window skips it in name-search mode.
FieldCheck checkClientAccount(const QString& text);
// txtccmx_LostFocus: not empty, else "N° Compte incorrect". Skipped in name-search mode.
FieldCheck checkSecondAccount(const QString& text);
// txtfac_LostFocus: upper-cased, "O" or "N", else "code invalide" and the box takes "O".
FieldCheck checkBillingAuthorisation(const QString& text);
// txtrem_LostFocus: one digit "0" to "9", else "Code remise incorrect" (the empty box too).
// Skipped in name-search mode.
FieldCheck checkDiscountClass(const QString& text);

// Valider's checks, in this order; the first refusal with the control to focus:
// " N° Client obligatoire" (Txtcod), " Nom obligatoire" (Txtnom), then the checks on leaving
// that the entry may have skipped: the account (Txtcpt), the second account where it is stored
// (txtccmx), the billing authorisation (txtfac) and the discount class (txtrem). A code or a
// name of blanks only counts as empty.
std::optional<Refusal> checkClient(const ClientFields& f, const QString& installation);

// Valider after checkClient: looks the code (as written) up and writes the row in one
// transaction. Creation of an existing code: "Ce code existe déjà", the return code becomes that
// code. Modification of a code without a record: "Ce code n'existe pas". A modification whose
// code box was moved onto another client is refused with "Ce code existe déjà" instead of
// overwriting that client. `returnCode` is the window's (the client shown).
SaveResult saveClient(db::Database& db, EditMode mode, const QString& returnCode,
                      const ClientFields& f, const QString& installation);

}  // namespace borvex::partners
