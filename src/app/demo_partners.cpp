// The demo's suppliers and clinics, entered as the client and supplier windows enter them:
// the proposed code, the checks on leaving the code boxes, the checks of Valider, the save.

#include "app/demo_steps.h"
#include "partners/clients.h"
#include "partners/pickers.h"
#include "partners/suppliers.h"

namespace borvex::app::demo {

namespace {

using partners::Picker;

// The family code must be one of the supplier families written by writeReferenceLists, and
// checkParamCode resolves it. The five address lines are copied in order, empty ones included.
struct Supplier {
    const char* name;
    const char* contact;
    const char* address[5];
    const char* phone;
    const char* mail;
    const char* family;
    const char* abbreviation;
};
const Supplier kSuppliers[] = {
    {"ORTHOMEDIC FRANCE",
     "SOPHIE CARON",
     {"ZI DES CHESNES", "45 RUE DU RHONE", "", "", "69740 GENAS"},
     "04 72 45 18 90",
     "commandes@orthomedic.fr",
     "IMP",
     "OM"},
    {"BIOGREFFE SAS",
     "NICOLAS PERRIN",
     {"PARC TECHNOLOGIQUE", "8 ALLEE DES SAULES", "", "", "31400 TOULOUSE"},
     "05 61 22 47 03",
     "banque@biogreffe.fr",
     "BIO",
     "BG"},
};

// The payment code must be one of the modes written by writeBilling. The family, depot and
// representative codes must exist in their parameter lists, or require throws.
struct Clinic {
    const char* name;
    const char* contact;
    const char* address[5];
    const char* phone;
    const char* payment;
    const char* family;
    const char* depot;
    const char* representative;
};
const Clinic kClinics[] = {
    {"CLINIQUE SAINT-ROCH",
     "BLOC OPERATOIRE - MME GIRARD",
     {"560 AVENUE DU COLONEL", "ANDRE PAVELET", "", "", "34000 MONTPELLIER"},
     "04 67 61 88 00",
     "30",
     "CLI",
     "C01",
     "R01"},
    {"CLINIQUE DU PARC",
     "PHARMACIE - M. BLANC",
     {"155 BD DE STALINGRAD", "", "", "", "69006 LYON"},
     "04 72 83 10 10",
     "45",
     "CLI",
     "C02",
     "R02"},
    {"POLYCLINIQUE DES ALPES",
     "SERVICE ACHATS",
     {"12 RUE DU DOCTEUR", "CALMETTE", "", "", "38000 GRENOBLE"},
     "04 76 70 12 12",
     "60",
     "HOP",
     "C03",
     "R02"},
};

QString utf8(const char* s) {
    return QString::fromUtf8(s);
}

// Follows the supplier window's order: take the code newSupplier proposes, fill the fields,
// replace each typed code with the code its lookup returns, run checkSupplier, then save in Create
// mode under that proposed code.
void writeSupplier(Context& c, const Supplier& s) {
    const QString inst = c.state.cod_inst;
    partners::SupplierFields f = partners::newSupplier(c.main, false);
    f.fou_nom = utf8(s.name);
    f.fou_resp = utf8(s.contact);
    // With the five field pointers in an array, one loop can fill the address lines from the
    // table's address array.
    QString* lines[] = {&f.fou_l1, &f.fou_l2, &f.fou_l3, &f.fou_l4, &f.fou_l5};
    for (int i = 0; i < 5; ++i) *lines[i] = utf8(s.address[i]);
    f.fou_tel1 = utf8(s.phone);
    f.fou_mail = utf8(s.mail);
    f.fou_abr = utf8(s.abbreviation);
    const partners::CodeLookup family =
        partners::checkParamCode(c.main, Picker::SupplierFamily, utf8(s.family));
    require(family.message, QStringLiteral("famille du fournisseur ") + f.fou_nom);
    f.fou_fam = family.code;
    // Every demo supplier gets payment mode "30".
    const partners::CodeLookup mode = partners::checkPaymentMode(c.main, QStringLiteral("30"));
    require(mode.message, QStringLiteral("règlement du fournisseur ") + f.fou_nom);
    f.fou_rglt = mode.code;
    // checkSupplier returns an optional refusal. Only a refusal that is present is passed to
    // require.
    if (const auto refusal = partners::checkSupplier(f, inst))
        require(refusal->message, QStringLiteral("fournisseur ") + f.fou_nom);
    const partners::SaveResult saved =
        partners::saveSupplier(c.main, partners::EditMode::Create, f.fou_cod, f, inst);
    require(saved.written, saved.message, QStringLiteral("fournisseur ") + f.fou_nom);
}

void writeClinic(Context& c, const Clinic& k) {
    const QString inst = c.state.cod_inst;
    // newClient supplies the proposed client code and defaults for a client in France. The rest of
    // the function overwrites the typed fields.
    partners::ClientFields f = partners::newClient(c.main, partners::kCountryFrance);
    f.clt_nom = utf8(k.name);
    f.clt_resp = utf8(k.contact);
    QString* lines[] = {&f.clt_l1, &f.clt_l2, &f.clt_l3, &f.clt_l4, &f.clt_l5};
    for (int i = 0; i < 5; ++i) *lines[i] = utf8(k.address[i]);
    f.clt_tel1 = utf8(k.phone);
    f.clt_exp = partners::kCountryFrance;
    const QString what = QStringLiteral("client ") + f.clt_nom;
    const partners::CodeLookup mode = partners::checkPaymentMode(c.main, utf8(k.payment));
    require(mode.message, what);
    f.clt_rgt = mode.code;
    // Each picker is paired with the field that receives its code. The typed[] array below must
    // keep the same order: family, depot, representative.
    const std::pair<Picker, QString*> codes[] = {{Picker::ClientFamily, &f.clt_fam},
                                                 {Picker::ClientDepot, &f.clt_dep},
                                                 {Picker::ClientRepresentative, &f.clt_rep}};
    const char* typed[] = {k.family, k.depot, k.representative};
    // A lookup that fails throws before its field is written. Fields written earlier in the loop
    // stay on the unsaved ClientFields.
    for (int i = 0; i < 3; ++i) {
        const partners::CodeLookup found =
            partners::checkParamCode(c.main, codes[i].first, utf8(typed[i]));
        require(found.message, what);
        *codes[i].second = found.code;
    }
    f.clt_edtr = true;
    // Same order as for suppliers: the window's Valider checks run first, then the save.
    if (const auto refusal = partners::checkClient(f, inst)) require(refusal->message, what);
    const partners::SaveResult saved =
        partners::saveClient(c.main, partners::EditMode::Create, f.clt_cod, f, inst);
    require(saved.written, saved.message, what);
}

}  // namespace

// All suppliers are created before any clinic. The count in the done line is fixed text that
// matches the two arrays.
void writePartners(Context& c) {
    for (const Supplier& s : kSuppliers) writeSupplier(c, s);
    for (const Clinic& k : kClinics) writeClinic(c, k);
    c.done << QStringLiteral("2 fournisseurs, 3 cliniques avec leur dépôt de consignation");
}

}  // namespace borvex::app::demo
