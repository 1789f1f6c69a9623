// The dossier list and the main database borvex.mdb: profile and reference tables, and the
// assembly of every table of the main database.

#include "data/layouts.h"
#include "data/unit_movements.h"
#include "data/tables_main_common.h"

namespace borvex::data {

using db::number;
using db::TableDef;
using db::text;

namespace detail {

db::IndexDef plainIndex(const char* table, const QStringList& columns) {
    return {QString::fromLatin1(table) + '_' + columns.join('_'), columns, false};
}

// The installation profile: one row, read once at start-up, never written by the program.
TableDef strspecifTable() {
    return {"strspecif",
            {text("spe_cod", 2), text("spe_nom"), text("spe_pied"), text("spe_mon"),
             text("spe_btl", 1), text("spe_cdc", 1), text("spe_cns", 1), text("spe_cpt")},
            {}};
}

// Fourteen coded lists side by side, told apart by the list letter cod_par.
TableDef strparamTable() {
    return {"strparam",
            {text("cod_par", 1), text("num_par", 3), text("lib_par", 30), text("cpt_par", 9),
             text("gsm_par"), text("fam_dep", 3), text("fam_anc", 3)},
            {plainIndex("strparam", {"cod_par", "num_par"})}};
}

// Normal purchase prices for the statistics; a reference may repeat (rows added in the grid).
TableDef strpanTable() {
    return {"strpan",
            {text("pan_ref", 13), text("pan_lib"), number("pan_pa"), number("pan_pan")},
            {plainIndex("strpan", {"pan_ref"})}};
}

TableDef strlppTable() {
    return {"strlpp",
            {text("lpp_code", 7), text("lpp_lib", 80), number("lpp_ttc"), text("lpp_tips")},
            {plainIndex("strlpp", {"lpp_code"}), plainIndex("strlpp", {"lpp_tips"})}};
}

TableDef strpartipsTable() {
    return {"strpartips",
            {text("cod_tips", 21), text("lib_tips", 120), number("ttc_tips")},
            {plainIndex("strpartips", {"cod_tips"})}};
}

// Discount rate of a pair (article class, client class).
TableDef strparremTable() {
    return {"strparrem",
            {text("rem_art", 3), text("rem_clt", 3), number("rem_rem"), text("rem_lib")},
            {plainIndex("strparrem", {"rem_art", "rem_clt"})}};
}

// Special prices of a pair (client, article).
TableDef strtarifcltTable() {
    return {"strtarifclt",
            {text("tar_clt", 6), text("tar_ref", 13), number("tar_pvt"), text("tar_nom", 30),
             text("tar_lib", 30)},
            {plainIndex("strtarifclt", {"tar_clt", "tar_ref"}),
             plainIndex("strtarifclt", {"tar_ref"})}};
}

// VAT and accounting codes; the grid lets a code be entered twice, so no unique key.
TableDef strparfacTable() {
    return {"strparfac",
            {text("par1_cde", 1), number("par1_tx"), text("par1_cpt"), number("PAR1_MAX"),
             text("par1_lib")},
            {plainIndex("strparfac", {"par1_cde"})}};
}

// Payment modes with the due-date parameters A (end of month), B (term), C (payment day).
TableDef strparrgtTable() {
    return {"strparrgt",
            {text("cde_rglt", 2), text("lib_rglt"), number("A"), number("B"), number("C")},
            {plainIndex("strparrgt", {"cde_rglt"})}};
}

// Commission rates, looked up by representative and article commission code.
TableDef strtauxrepTable() {
    return {"strtauxrep",
            {text("c_rep", 3), text("c_nom", 30), text("c_ref", 3), number("c_tau")},
            {plainIndex("strtauxrep", {"c_rep", "c_ref"})}};
}

// Currencies; no window writes them.
TableDef strmonnaieTable() {
    return {"strmonnaie",
            {text("mon_cle", 3), text("mon_lib"), number("mon_euro")},
            {plainIndex("strmonnaie", {"mon_cle"})}};
}

}  // namespace detail

TableDef societeTable() {
    return {"strsociete",
            {text("soc_nom"), text("soc_chemin"), text("soc_mot"), text("soc_utilisateur", 2)},
            {}};
}

std::vector<TableDef> mainTables() {
    using namespace detail;
    return {strspecifTable(),  strarticleTable(), strartlppTable(),  strproduitTable(),
            strconformTable(), strclientTable(),  strfournisTable(), strparamTable(),
            strparfacTable(),  strparrgtTable(),  strparremTable(),  strtarifcltTable(),
            strtauxrepTable(), strlppTable(),     strpartipsTable(), strmonnaieTable(),
            strpanTable(),     strmvtstkTable(), strmouvementTable()};
}

}  // namespace borvex::data
