// Work databases of the work folder: statistics and labels (tri.mdb), the delivery-note
// exchange tables (tripro.mdb for the export, tridkliv.mdb for a received file, triextract.mdb
// for the CSV extraction: one file each, so that one window never empties another's rows), the
// due-date copy of invoice headers (tridu.mdb) and the partner documents list (documents.mdb).

#include "data/index_names.h"
#include "data/layouts.h"

namespace borvex::data {

using db::number;
using db::text;

namespace {

// The unit layout under another table name; index names follow the new name so that they
// stay unique in a file that also holds strproduit.
db::TableDef unitLayoutAs(const QString& name) {
    db::TableDef def = strproduitTable();
    const QString from = def.name;
    def.name = name;
    for (db::IndexDef& ix : def.indexes) {
        if (ix.name.startsWith(from))
            ix.name = name + ix.name.mid(from.size());
        else
            ix.name = name + "_" + ix.name;
    }
    return def;
}

// One row per invoice or credit-note line of the period last rebuilt. No unique key: every
// sales database numbers its documents on its own, so (year, number, line) can repeat.
db::TableDef statdTable() {
    const QString t = "statd";
    return {t,
            {
                text("sta_aa", 4),   text("sta_no", 6),   text("sta_lg", 3),   text("sta_imm", 8),
                text("sta_ref"),     text("sta_li1"),     text("sta_li2"),     text("sta_id1"),
                text("sta_id2"),     text("sta_pvt"),     text("sta_typ"),     text("sta_ste"),
                text("sta_dst"),     text("sta_dpr"),     number("sta_qte"),   number("sta_pa"),
                number("sta_px"),    number("sta_remx"),  number("sta_pv"),    number("sta_ht"),
                text("sta_tva"),     text("sta_clt", 6),  text("sta_nho"),     text("sta_tip"),
                text("sta_dep"),     text("sta_tar"),     number("sta_ttc"),   text("sta_nbl", 6),
                text("sta_cpt"),     text("sta_fimm"),    text("sta_fref"),    text("sta_imp", 9),
                text("sta_datf", 8), text("sta_mon"),     number("sta_eur"),   text("sta_rep", 3),
                text("sta_mac"),     number("sta_rem"),   text("sta_chr"),     text("sta_fam"),
                text("sta_fou", 6),  text("sta_crp"),     text("sta_regf"),    text("sta_cdf"),
                text("sta_nom"),     text("sta_cp", 5),   text("sta_vil"),     number("sta_net"),
                number("sta_brut"),  number("sta_achat"), number("sta_marge"), number("sta_pourc"),
            },
            {
                index(t, "line", {"sta_aa", "sta_no", "sta_lg"}),
                index(t, "sta_datf", {"sta_datf"}),
                index(t, "sta_clt", {"sta_clt"}),
            }};
}

// One row per label; every value is written as text and the readers take table order.
db::TableDef etiqTable() {
    return {"etiq",
            {
                text("e_typ"),  text("e_imm"),  text("e_ref"),  text("e_tip"), text("e_ltip"),
                text("e_lpp"),  text("e_llpp"), text("e_nho"),  text("e_ttc"), text("e_euro"),
                text("e_nste"), text("e_dste"), text("e_dper"), text("n_lot"), text("f_ino"),
                text("f_pee"),  text("f_reg"),  text("f_pie"),  text("g_tis"), text("g_don"),
                text("g_dpr"),  text("e_li1"),  text("e_li2"),  text("e_ht"),  text("e_res"),
                text("e_ori"),
            },
            {}};
}

// tri.mdb's unit work table: the unit layout plus the LPP label of the product listing.
db::TableDef triproWorkTable() {
    db::TableDef def = unitLayoutAs("tripro");
    def.columns.push_back(text("e_llpp"));
    return def;
}

// The due-date window's copy of invoice headers; tri_datf holds the due date's key here.
db::TableDef dueDateHeaderTable() {
    const QString t = "strface";
    return {t,
            {
                text("fac_no", 6),
                text("fac_clt", 6),
                text("fac_nom"),
                text("fac_datf", 10),
                number("fac_acpt"),
                number("fac_ttc"),
                text("fac_ech", 10),
                text("tri_datf", 8),
            },
            {index(t, "tri_datf", {"tri_datf"}), index(t, "fac_clt", {"fac_clt"})}};
}

db::TableDef strdocsTable() {
    const QString t = "strdocs";
    return {t, {text("doc_fic")}, {index(t, "doc_fic", {"doc_fic"})}};
}

}  // namespace

std::vector<db::DatabaseDef> workDatabases() {
    using db::Folder;
    return {
        {"tri.mdb", Folder::Work, {statdTable(), etiqTable(), triproWorkTable()}},
        {"tripro.mdb", Folder::Work, {unitLayoutAs("tripro")}},
        {"tridkliv.mdb", Folder::Work, {unitLayoutAs("tripro")}},
        {"triextract.mdb", Folder::Work, {unitLayoutAs("tripro")}},
        {"tridu.mdb", Folder::Work, {dueDateHeaderTable()}},
        {"documents.mdb", Folder::Work, {strdocsTable()}},
    };
}

}  // namespace borvex::data
