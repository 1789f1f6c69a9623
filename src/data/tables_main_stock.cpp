// Main database: articles, tracked units and their conformity history, non-tracked movements.

#include "data/layouts.h"
#include "data/tables_main_common.h"

namespace borvex::data {

using db::number;
using db::TableDef;
using db::text;

namespace detail {

// One row per article, key art_ref. The fields after art_anc are kept by no window: the
// inventory generation at a date reads them.
TableDef strarticleTable() {
    return {"strarticle",
            {text("art_ref", 13),  text("art_rfou", 13), text("art_cpt", 9),  text("art_cpte", 9),
             text("art_cpta", 9),  text("art_cpts", 9),  text("art_li1", 40), text("art_li2", 40),
             text("art_lib3", 50), text("art_tip", 21),  text("art_lpp", 7),  text("art_typ", 1),
             text("art_hom", 1),   text("art_ste", 1),   text("art_fam", 3),  text("art_sfam", 3),
             text("art_fou", 6),   text("art_nho", 15),  text("art_tva", 1),  number("art_pv1"),
             number("art_ttc"),    number("art_res"),    text("art_tar", 1),  text("art_rem", 1),
             number("art_pam"),    number("art_dpa"),    number("art_stk"),   number("art_min"),
             number("art_cdec"),   number("art_cdef"),   text("art_aig", 1),  text("art_crp"),
             text("art_ori", 1),   text("art_gpie", 1),  text("art_memo"),    text("art_cat", 1),
             text("art_ean"),      text("art_ang", 50),  text("art_anc", 1),  text("ref_art", 13),
             text("stk_art", 1),   number("stk1_art"),   number("stk2_art"),  number("stk3_art"),
             text("col_art"),      number("ta17_art")},
            {plainIndex("strarticle", {"art_ref"}), plainIndex("strarticle", {"art_rfou"}),
             plainIndex("strarticle", {"art_fam"}),
             plainIndex("strarticle", {"art_lpp"}), plainIndex("strarticle", {"art_li1"})}};
}

// The LPP codes of the articles whose art_lpp is "MULTI".
TableDef strartlppTable() {
    return {"strartlpp",
            {text("lpp_ref", 13), text("lpp_1", 7), text("lpp_2", 7), text("lpp_3", 7)},
            {plainIndex("strartlpp", {"lpp_ref"})}};
}

// Stock movements of non-tracked articles; no key of their own.
TableDef strmvtstkTable() {
    return {"strmvtstk",
            {text("ref_stk", 13), text("dat_stk", 10), text("tri_stk", 8), text("eta_stk", 1),
             number("qte_stk"), number("pri_stk"), text("com_stk", 30), text("memo_stk")},
            {plainIndex("strmvtstk", {"tri_stk", "ref_stk", "eta_stk"}),
             plainIndex("strmvtstk", {"ref_stk"})}};
}

// Conformity history of manufactured units: rows are only added, several per unit.
TableDef strconformTable() {
    return {"strconform",
            {text("conf_imm", 8), text("conf_ann", 2), text("conf_li1"), text("conf_typ", 1),
             text("conf_cau", 3), text("conf_lca"), text("conf_date", 10), text("conf_dat", 8),
             text("conf_lib")},
            {plainIndex("strconform", {"conf_ann", "conf_imm"})}};
}

}  // namespace detail

// One row per tracked unit; the unit is pro_ann followed by imm_art. Most look-ups name the
// immatriculation alone, hence its own index beside the key.
TableDef strproduitTable() {
    using detail::plainIndex;
    return {"strproduit",
            {text("imm_art", 8),  text("ref_art", 13), text("num_cde", 6),  text("dat_cde", 10),
             text("tri_cde", 8),  text("fou_cde", 6),  text("num_liv", 10), text("dat_liv", 10),
             text("tri_liv", 8),  text("dat_dlv", 10), text("tri_dlv", 8),  text("lot_art", 20),
             text("ino_cer", 15), text("pee_cer", 15), text("reg_art", 10), number("pie_art"),
             text("num_ste", 10), text("dat_ste", 7),  text("dat_per", 7),  text("num_dep", 3),
             text("clt_dep", 6),  text("nom_dep", 10), text("nbl_dep"),     text("tes_vte", 1),
             text("num_vte", 6),  text("dat_vte", 10), text("tri_vte", 8),  text("clt_vte", 6),
             text("ref_vte", 20), number("pro_pac"),   number("pro_vte"),   text("pro_li1"),
             text("pro_tip"),     text("pro_nho"),     text("pro_typ", 1),  text("pro_tar", 1),
             text("reg_pat", 25), text("reg_clt", 30), text("reg_dat", 10), text("fab_con", 1),
             text("fab_cau"),     text("fou_imm", 8),  text("fou_ref"),     text("pro_ann", 2),
             text("nof_art", 10), text("dat_cre", 8),  text("mot_pas"),     text("pro_mon"),
             text("pro_lpp"),     text("ind_ste", 1),  text("fam_dep"),     text("num_conf"),
             text("pro_ean", 13), text("pro_ang"),     text("stk_anc_imm"), text("stk_anc_cod"),
             text("dat_sel", 8),  text("dat_rel", 8)},
            {plainIndex("strproduit", {"pro_ann", "imm_art"}),
             plainIndex("strproduit", {"imm_art"}), plainIndex("strproduit", {"ref_art"}),
             plainIndex("strproduit", {"num_dep"}), plainIndex("strproduit", {"tes_vte"}),
             plainIndex("strproduit", {"num_vte"}), plainIndex("strproduit", {"fou_imm"})}};
}

}  // namespace borvex::data
