// Main database: clients and suppliers. Every field is text; widths are those of the entry boxes.
// CLT_CP/CLT_VIL and fou_cp/fou_vil are filled by nothing: pick lists bind their "Adresse" and
// "Ville" columns to them, so they must exist.

#include "data/tables_main_common.h"

namespace borvex::data::detail {

using db::TableDef;
using db::text;

TableDef strclientTable() {
    return {
        "strclient",
        {text("clt_cod", 6),   text("clt_nom", 30),    text("clt_resp", 30), text("clt_nic", 20),
         text("clt_l1", 25),   text("clt_l2", 25),     text("clt_l3", 25),   text("clt_l4", 25),
         text("clt_l5", 30),   text("clt_fac1", 25),   text("clt_fac2", 25), text("clt_fac3", 25),
         text("clt_fac4", 25), text("clt_fac5", 30),   text("clt_liv1", 25), text("clt_liv2", 25),
         text("clt_liv3", 25), text("clt_liv4", 25),   text("clt_liv5", 30), text("clt_tel1", 15),
         text("clt_tel2", 15), text("clt_fax1", 15),   text("clt_fax2", 15), text("clt_mail", 30),
         text("clt_bque", 5),  text("clt_guic", 5),    text("clt_ncpt", 11), text("clt_rib", 2),
         text("clt_dom", 25),  text("clt_rgt", 2),     text("clt_exp", 1),   text("clt_fam", 3),
         text("clt_dep", 3),   text("clt_rep", 3),     text("clt_rem", 1),   text("clt_edtr", 1),
         text("clt_rbl", 1),   text("clt_cpt", 6),     text("clt_fac", 1),   text("clt_ccmx", 8),
         text("clt_memo"),     text("clt_chemin", 15), text("CLT_CP"),       text("CLT_VIL")},
        {plainIndex("strclient", {"clt_cod"}), plainIndex("strclient", {"clt_nom"})}};
}

TableDef strfournisTable() {
    return {
        "strfournis",
        {text("fou_cod", 6),   text("fou_nom", 30),  text("fou_resp", 30), text("fou_l1", 25),
         text("fou_l2", 25),   text("fou_l3", 25),   text("fou_l4", 25),   text("fou_l5", 25),
         text("fou_tel1", 15), text("fou_tel2", 15), text("fou_fax1", 15), text("fou_fax2", 15),
         text("fou_mail", 30), text("fou_fam", 3),   text("fou_clt", 6),   text("fou_exp", 1),
         text("fou_rglt", 2),  text("fou_abr", 2),   text("fou_cpt", 6),   text("fou_chemin", 15),
         text("fou_cp"),       text("fou_vil")},
        {plainIndex("strfournis", {"fou_cod"}), plainIndex("strfournis", {"fou_nom"})}};
}

}  // namespace borvex::data::detail
