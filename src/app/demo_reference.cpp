// The demo's reference tables, saved as their windows save them (T_param for the parameter
// lists, the grid windows for VAT codes and payment modes, the LPP and TIPS code windows).

#include "app/demo_steps.h"
#include "platform/ui/record_store.h"
#include "reference/param_lists.h"

namespace borvex::app::demo {

namespace {

// The letter selects the parameter list. account stays empty except on the article families.
struct Param {
    const char* letter;
    const char* code;
    const char* label;
    const char* account = "";  // article families of KA: the sales account they bring
};

// A code is unique within its letter only. "R01", for example, appears both in list R and in list
// X.
const Param kParams[] = {
    {"D", "001", "DEPOT CENTRAL MONTPELLIER"},
    {"D", "C01", "DEPOT CLINIQUE SAINT-ROCH"},
    {"D", "C02", "DEPOT CLINIQUE DU PARC"},
    {"D", "C03", "DEPOT POLYCLINIQUE DES ALPES"},
    {"A", "HAN", "PROTHESES DE HANCHE", "706100"},
    {"A", "GEN", "PROTHESES DE GENOU", "706200"},
    {"A", "RAC", "IMPLANTS RACHIDIENS", "706300"},
    {"A", "GRF", "GREFFONS OSSEUX", "706400"},
    {"A", "CON", "CONSOMMABLES DE BLOC", "706500"},
    {"C", "CLI", "CLINIQUES PRIVEES"},
    {"C", "HOP", "HOPITAUX PUBLICS"},
    {"F", "IMP", "FABRICANTS D'IMPLANTS"},
    {"F", "BIO", "BANQUES DE TISSUS"},
    {"R", "R01", "JULIEN MOREAU"},
    {"R", "R02", "CAMILLE ROUSSEL"},
    {"E", "POS", "LA POSTE COLISSIMO"},
    {"E", "COU", "COURSIER MEDICAL"},
    {"E", "TRS", "TRANSPORTEUR FROID"},
    {"H", "H01", "DR LEFEBVRE ANTOINE"},
    {"H", "H02", "DR MERCIER HELENE"},
    {"H", "H03", "DR CHEVALIER MARC"},
    {"X", "R01", "REPRISE DE MARQUAGE"},
    {"Y", "D01", "DEROGATION FOURNISSEUR"},
    {"Z", "B01", "EMBALLAGE ENDOMMAGE"},
};

// Each row is saved as a new row. Any outcome other than Created is reported as a duplicate code
// and stops the demo.
void saveRow(Context& c, const ui::RecordSpec& spec, const db::Record& row, const QString& what) {
    ui::RecordStore store(c.main, spec);
    const ui::SaveOutcome saved = store.save({}, row);
    require(saved == ui::SaveOutcome::Created, QStringLiteral("code en double"), what);
}

void writeParams(Context& c) {
    for (const Param& p : kParams) {
        reference::ParamFields f;
        f.code = QString::fromUtf8(p.code);
        f.label = QString::fromUtf8(p.label);
        // normaliseAccount returns an optional, which is dereferenced here. It is called only when
        // the table gives an account.
        if (*p.account) f.account = *reference::normaliseAccount(QString::fromUtf8(p.account));
        const QString letter = QString::fromUtf8(p.letter);
        db::Record scope;
        // The spec keys the row by num_par within cod_par = letter, so equal codes in different
        // lists do not collide.
        scope.set("cod_par", letter);
        saveRow(c, {"strparam", {"num_par"}, scope},
                reference::paramRowToWrite(f, letter, c.state.cod_inst, true),
                QStringLiteral("liste %1 code %2").arg(letter, f.code));
    }
}

// Builds a record from name and value pairs, in the order they are given.
db::Record row(std::initializer_list<std::pair<const char*, QVariant>> values) {
    db::Record r;
    for (const auto& [name, value] : values) r.set(QString::fromUtf8(name), value);
    return r;
}

// Each representative's commission rate on the commission code the articles carry.
void writeCommissionRates(Context& c) {
    // Rates in percent: R01 earns 5.0 and R02 earns 4.0 on the article commission code.
    const struct {
        const char* code;
        double rate;
    } rates[] = {{"R01", 5.0}, {"R02", 4.0}};
    for (const auto& r : rates) {
        const QString rep = QString::fromUtf8(r.code);
        // An invalid result means no representative row exists, so writeParams must already have
        // run.
        const QVariant name = c.main.scalar(
            QStringLiteral("SELECT lib_par FROM strparam WHERE cod_par = 'R' AND num_par = ?"),
            {rep});
        require(name.isValid(), QStringLiteral("représentant inconnu"), rep);
        // The rate row repeats the representative's name taken from strparam.
        saveRow(c, {"strtauxrep", {"c_rep"}, {}},
                row({{"c_rep", rep},
                     {"c_nom", name},
                     {"c_ref", kArticleCommissionCode},
                     {"c_tau", r.rate}}),
                QStringLiteral("taux de commission ") + rep);
    }
}

// Three VAT codes: "0" at 0, "1" at 5.5 and "2" at 20, each with its own account.
void writeBilling(Context& c) {
    const ui::RecordSpec vat{"strparfac", {"par1_cde"}, {}};
    saveRow(
        c, vat,
        row({{"par1_cde", "0"}, {"par1_lib", "EXONERE"}, {"par1_tx", 0.0}, {"par1_cpt", "445710"}}),
        "TVA 0");
    saveRow(c, vat,
            row({{"par1_cde", "1"},
                 {"par1_lib", "TAUX REDUIT"},
                 {"par1_tx", 5.5},
                 {"par1_cpt", "445711"}}),
            "TVA 1");
    saveRow(c, vat,
            row({{"par1_cde", "2"},
                 {"par1_lib", "TAUX NORMAL"},
                 {"par1_tx", 20.0},
                 {"par1_cpt", "445712"}}),
            "TVA 2");
    // A end of month, B term (months; 8 ten days, 9 forty-five days), C payment day.
    const ui::RecordSpec modes{"strparrgt", {"cde_rglt"}, {}};
    // Following the A, B, C legend: "01" is cash, with all three at zero. "30" is end of month
    // with a one-month term. "45" uses B 9, which is forty-five days. "60" uses B 2, which is two
    // months.
    saveRow(c, modes,
            row({{"cde_rglt", "01"}, {"lib_rglt", "COMPTANT"}, {"A", 0}, {"B", 0}, {"C", 0}}),
            "règlement 01");
    saveRow(c, modes,
            row({{"cde_rglt", "30"},
                 {"lib_rglt", "30 JOURS FIN DE MOIS"},
                 {"A", 1},
                 {"B", 1},
                 {"C", 0}}),
            "règlement 30");
    saveRow(c, modes,
            row({{"cde_rglt", "45"}, {"lib_rglt", "45 JOURS NET"}, {"A", 0}, {"B", 9}, {"C", 0}}),
            "règlement 45");
    saveRow(c, modes,
            row({{"cde_rglt", "60"}, {"lib_rglt", "60 JOURS NET"}, {"A", 0}, {"B", 2}, {"C", 0}}),
            "règlement 60");
}

// Reimbursement codes of the articles: the LPP list with its prices including tax, and one
// TIPS code for the bone grafts.
struct Code {
    const char* code;
    const char* label;
    double price;
};
// The articles carry these codes. The prices include tax.
const Code kLpp[] = {
    {"3109421", "IMPLANT ARTICULAIRE DE HANCHE, TIGE FEMORALE CIMENTEE", 1098.50},
    {"3151370", "IMPLANT ARTICULAIRE DE HANCHE, COTYLE DOUBLE MOBILITE", 1193.00},
    {"3160962", "IMPLANT ARTICULAIRE DE HANCHE, TETE FEMORALE CERAMIQUE", 389.00},
    {"3185730", "IMPLANT ARTICULAIRE DE GENOU, COMPOSANT FEMORAL", 1284.00},
    {"3118852", "IMPLANT ARTICULAIRE DE GENOU, EMBASE TIBIALE", 976.00},
    {"3130260", "IMPLANT RACHIDIEN, VIS PEDICULAIRE POLYAXIALE", 213.50},
};
// Both TIPS codes are for bone grafts.
const Code kTips[] = {
    {"3461234", "GREFFON OSSEUX D'ORIGINE HUMAINE, TETE FEMORALE", 580.00},
    {"3461257", "GREFFON OSSEUX D'ORIGINE HUMAINE, SPONGIEUX BROYE 30 CC", 420.00},
};

// Every LPP row is written with an empty lpp_tips.
void writeCodes(Context& c) {
    for (const Code& l : kLpp)
        saveRow(c, {"strlpp", {"lpp_code"}, {}},
                row({{"lpp_code", l.code},
                     {"lpp_lib", QString::fromUtf8(l.label)},
                     {"lpp_ttc", l.price},
                     {"lpp_tips", ""}}),
                QStringLiteral("LPP ") + l.code);
    for (const Code& t : kTips)
        saveRow(c, {"strpartips", {"cod_tips"}, {}},
                row({{"cod_tips", t.code},
                     {"lib_tips", QString::fromUtf8(t.label)},
                     {"ttc_tips", t.price}}),
                QStringLiteral("TIPS ") + t.code);
}

}  // namespace

// writeParams must precede writeCommissionRates, which reads each representative's name from
// strparam.
void writeReferenceLists(Context& c) {
    writeParams(c);
    writeCommissionRates(c);
    writeBilling(c);
    writeCodes(c);
    c.done << QStringLiteral(
        "listes de paramètres, taux de commission, TVA, modes de règlement, codes LPP et TIPS");
}

}  // namespace borvex::app::demo
