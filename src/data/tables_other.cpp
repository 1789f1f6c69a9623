// The smaller databases of the data folder: EAN codes, virtual units, instrument sets,
// exchange mail settings, stock work tables and accounting.

#include "data/index_names.h"
#include "data/layouts.h"
#include "data/tables_main_common.h"

namespace borvex::data {

using db::number;
using db::text;

namespace {

// gencode.mdb: the EAN codes held by the distributor; an empty ean_art means a free code.
db::TableDef strgencodeTable() {
    const QString t = "strgencode";
    return {t,
            {text("ean_code"), text("ean_art")},
            {index(t, "ean_code", {"ean_code"}), index(t, "ean_art", {"ean_art"})}};
}

// ancillaire.mdb: instrument-set definitions, their bills of materials, the physical sets.
db::TableDef strancillaireTable() {
    const QString t = "strancillaire";
    return {t,
            {
                text("anc_code", 13),  // set code = reference of the set article
                text("anc_lib", 50),   // set label
                number("anc_stk"),     // counter, written 0 at creation
                number("anc_depot"),   // counter, written 0 at creation
                number("anc_util"),    // counter, written 0 at creation
                text("anc_tva", 1),    // VAT code
                number("anc_ht"),      // sale price excl. tax
                number("anc_ttc"),     // sale price incl. tax
                number("anc_pa"),      // purchase value
                text("anc_cpt", 9),    // sales account
                text("anc_cpte", 9),   // export sales account
                text("anc_cpta", 9),   // purchase account
                text("anc_cpts", 9),   // stock account
                text("anc_tar", 1),    // "H" price excl. tax
            },
            {index(t, "anc_code", {"anc_code"})}};
}

db::TableDef strnomenclatureTable() {
    const QString t = "strnomenclature";
    return {t,
            {
                text("anc_code", 13),
                text("anc_lib", 50),
                text("anc_lg", 3),  // "000" the set (holds the total), "001".. components
                text("anc_article"),
                text("anc_libart"),
                number("anc_qte"),
            },
            {index(t, "key", {"anc_code", "anc_lg"})}};
}

db::TableDef strstockTable() {
    const QString t = "strstock";
    // Every column is text.
    return {t,
            {
                text("stk_anc_imm", 8),  // serial of the physical set
                text("stk_anc_code", 13),
                text("stk_anc_lib", 50),
                text("stk_anc_imm_lg", 3),  // "000" the set, "001".. its units
                text("stk_ref_art"),
                text("stk_lib_art"),
                text("stk_imm_art", 8),
                text("stk_num_dep", 3),
                text("stk_nom_dep", 10),
                text("stk_tes_vte", 1),
                text("stk_num_vte", 6),
                text("stk_dat_vte", 10),
                text("stk_tri_vte", 8),
                text("stk_clt_vte", 6),
            },
            {
                index(t, "key", {"stk_anc_imm", "stk_anc_imm_lg"}),
                index(t, "stk_anc_code", {"stk_anc_code"}),
                index(t, "stk_imm_art", {"stk_imm_art"}),
            }};
}

// mail.mdb: first row read by the delivery-note export; maintained outside the program.
db::TableDef strmailTable() {
    return {"strmail", {text("expediteur"), text("destinataire"), text("motpasse")}, {}};
}

// tristk.mdb: the sales lines gathered by the non-tracked stock recalculation; no key.
db::TableDef strtristkTable() {
    const QString t = "strtristk";
    return {t,
            {
                text("fac_no", 6), text("fac_ref"), number("fac_qte"), text("fac_clt", 6),
                text("fac_date", 10),  // document date "dd/mm/yyyy"
                text("fac_tri", 8),    // its key "yyyymmdd"
            },
            {index(t, "fac_ref", {"fac_ref"})}};
}

// stocks.mdb: inventory movements at a date, in the movement layout of borvex.mdb plus
// the column col_stk.
db::TableDef stocksMovementTable() {
    db::TableDef t = detail::strmvtstkTable();
    t.columns.push_back(text("col_stk"));
    return t;
}

// compta.mdb: chart of accounts, journal entries and one work table per export package.
db::TableDef strplanTable() {
    const QString t = "strplan";
    return {t,
            {text("cpt_aff", 9), text("cpt_lib", 30), text("cpt_edt", 1)},
            {index(t, "cpt_aff", {"cpt_aff"})}};
}

db::TableDef strecritTable() {
    const QString t = "strecrit";
    return {t,
            {
                text("mvt_num", 2),  // journal, "02" sales
                number("mvt_pie"),   // piece number
                number("mvt_mvt"),   // entry number within the accounting document
                text("mvt_lib", 31),
                text("mvt_licp"),
                text("mvt_cpt"),
                text("mvt_cpcl", 3),
                number("mvt_mon"),
                text("mvt_cod", 1),  // "D" debit, "C" credit
                text("mvt_let"),
                text("mvt_rel1"),
                text("mvt_rel2"),
                text("dte_mvt", 10),
                text("dech_mvt", 10),
                text("tri_mvt", 8),
            },
            {
                index(t, "piece", {"mvt_num", "mvt_pie", "mvt_mvt"}),
                index(t, "tri_mvt", {"tri_mvt"}),
                index(t, "mvt_cpt", {"mvt_cpt"}),
            }};
}

// Export work tables: text columns c1..cN, read back in the order the rows were added.
db::TableDef exportWorkTable(const char* name, int columnCount) {
    db::TableDef def{name, {}, {}};
    for (int i = 1; i <= columnCount; ++i)
        def.columns.push_back({QStringLiteral("c%1").arg(i), db::ColumnType::Text, 0});
    return def;
}

}  // namespace

std::vector<db::DatabaseDef> otherDatabases() {
    using db::Folder;
    return {
        {"gencode.mdb", Folder::Data, {strgencodeTable()}},
        {"virtuel.mdb", Folder::Data, {strproduitTable()}},
        {"ancillaire.mdb",
         Folder::Data,
         {strancillaireTable(), strnomenclatureTable(), strstockTable()}},
        {"mail.mdb", Folder::Data, {strmailTable()}},
        {"tristk.mdb", Folder::Data, {strtristkTable()}},
        {"stocks.mdb", Folder::Data, {stocksMovementTable()}},
        {"compta.mdb",
         Folder::Data,
         {strplanTable(), strecritTable(), exportWorkTable("strciel", 13),
          exportWorkTable("strccmx", 8), exportWorkTable("strsage", 8),
          exportWorkTable("strkor", 9)}},
    };
}

}  // namespace borvex::data
