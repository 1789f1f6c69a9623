#pragma once
// The supplier record (strfournis) as the supplier window T_fouges shows, checks and writes
// it: the boxes (efface_fournisseur), the display of a row with its looked-up labels
// (affiche_fournisseur), the row written by Valider (ecrit_fournisseur), the installation
// rules, the account completion and the checks of Valider. No widgets: the window copies
// SupplierFields to and from its controls (supplierBoxes() names them).
//
//   if (auto r = checkSupplier(f, inst)) { message(r->message); focus(r->focus); return; }
//   SaveResult s = saveSupplier(db, mode, returnCode, f, inst);

#include <QList>
#include <QString>
#include <optional>

#include "partners/partner_records.h"
#include "platform/db/database.h"

namespace borvex::partners {

// The supplier window's boxes, named after the columns they show.
struct SupplierFields {
    QString fou_cod;  // Txtcod, shown as stored, written through "000000"
    QString fou_nom, fou_resp;
    QString fou_l1, fou_l2, fou_l3, fou_l4, fou_l5;
    QString fou_tel1, fou_tel2, fou_fax1, fou_fax2, fou_mail;
    QString fou_fam;        // txtfam
    QString fou_clt;        // txtclt, the supplier's client code (may be empty)
    QString fou_abr;        // txtabr
    QString fou_rglt;       // txtrglt, never shown: set by the payment-mode picker
    bool fou_exp = false;   // importer: Option1 index 0 "Oui" selected (index 1 "Non")
    QString fou_cpt;        // Txtcpt
    QString fou_chemin;     // txtchemin, documents sub-folder (installation KB)
};

// Which installation keeps which field.
struct SupplierRules {
    bool paymentFrame = false;  // Frame3 shown (abbreviation, payment mode, importer);
                                // fou_exp and fou_rglt stored; a payment mode is required
                                // (KB, KA, KJ, KF, KD)
    bool abbreviation = false;  // fou_abr shown and stored (KD, KF, KA); elsewhere txtabr is
                                // cleared at each display and not stored
    bool account = false;       // fou_cpt shown and stored (KD, KF, KB); elsewhere Txtcpt is
                                // cleared at each display and not stored
    bool documents = false;     // the documents frame Frame24, fou_chemin stored (KB)
};
SupplierRules supplierRules(const QString& installation);

// The text boxes of the window, with the rule that stores those of some installations only.
// The importer options are not in this list.
using SupplierBox = FieldBox<SupplierFields, SupplierRules>;
const QList<SupplierBox>& supplierBoxes();

// efface_fournisseur: every box emptied, the payment-mode code included. The window keeps its
// code box, its payment label lblrglt and its importer options: `shownImporter` is the option
// left selected, which a new supplier keeps unless the user picks the other.
SupplierFields clearedSupplier(bool shownImporter);

// CmdAjout: the cleared record with the proposed code (proposeCode).
SupplierFields newSupplier(db::Database& db, bool shownImporter);

// affiche_fournisseur: a row of strfournis with its labels.
struct SupplierView {
    SupplierFields fields;
    // "01 / Virement": the code, " / " and lib_rglt, or the code and " / Mode inconnu";
    // nullopt outside the payment-frame installations (the label keeps its text).
    std::optional<QString> lblrglt;
    QString Lblfam;  // lib_par of list "F", or "code famille inconnu"; "" for no family
    QString Lblclt;  // clt_nom of fou_clt (through "000000"), "Client inconnu", or "" when
                     // fou_clt is Null or empty
};
SupplierView showSupplier(db::Database& db, const db::Record& row, const QString& installation,
                          bool shownImporter);

// ecrit_fournisseur: the columns Valider writes (fou_cod and fou_clt through "000000", an
// empty client code staying empty); the fields of other installations are left out, so an
// existing row keeps them and a new row gets Null.
db::Record supplierRow(const SupplierFields& f, const QString& installation);

// Txtcpt_LostFocus: "0" appended up to six characters, then upper case ("" -> "000000",
// "401" -> "401000", "ab12" -> "AB1200"); a longer text stays as it is.
QString completeSupplierAccount(const QString& text);

// Valider's checks, in this order: " N° Fournisseur obligatoire" (Txtcod), " Nom obligatoire"
// (Txtnom), and in the payment-frame installations "Mode règlement obligatoire" when no mode was
// picked (focus to the button cmdrglt). A code or a name of blanks only counts as empty.
std::optional<Refusal> checkSupplier(const SupplierFields& f, const QString& installation);

// Valider after checkSupplier, in one transaction. Creation of an existing code: "Ce code
// existe déjà" and the window goes back to the supplier shown before. Modification of a code
// without a record: "Ce code n'existe pas". Browse mode (the edit band shown by the client
// picker): the record of the code box is written when it exists, nothing and no message
// otherwise. A code box moved onto another supplier is refused with "Ce code existe déjà".
SaveResult saveSupplier(db::Database& db, EditMode mode, const QString& returnCode,
                        const SupplierFields& f, const QString& installation);

}  // namespace borvex::partners
