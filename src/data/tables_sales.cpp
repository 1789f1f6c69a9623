// Sales documents: delivery notes, invoices and credit notes, consignment slips, transfer
// slips (vente.mdb, historic.mdb, proforma.mdb, veldanor.mdb) and delivery addresses (blent.mdb).

#include "data/index_names.h"
#include "data/layouts.h"

namespace borvex::data {

using db::number;
using db::text;

namespace {

}  // namespace

db::TableDef documentHeaderTable(const char* name) {
    const QString t = name;
    db::TableDef def{t,
                     {
                         text("fac_aa", 4),     // year of the document date
                         text("fac_no", 6),     // document number "000000"
                         text("fac_lg", 3),     // "ENT", or "F01".. for an integrated note
                         text("fac_clt", 6),    // client code
                         text("fac_nom", 30),   // client name
                         text("fac_l1", 25),    // address line 1
                         text("fac_l2", 25),    // address line 2
                         text("fac_l3", 25),    // address line 3
                         text("fac_l4", 25),    // address line 4
                         text("fac_l5", 30),    // address line 5 (postcode and town)
                         text("fac_refc", 20),  // client order reference
                         text("fac_datc", 10),  // client order date "dd/mm/yyyy"
                         text("fac_datf", 10),  // document date "dd/mm/yyyy"
                         text("fac_pat", 25),   // patient
                         text("fac_rep", 3),    // representative code
                         number("fac_ttc"),     // total incl. VAT, stored by the print; NULL before
                         number("fac_ht"),      // total excl. VAT
                         text("fac_cpt", 1),    // "N" new or modified, "T" transferred
                         text("fac_rglt"),      // payment-mode code
                         text("fac_ech", 10),   // due date "dd/mm/yyyy"
                         number("fac_esc"),     // early-payment discount, percent
                         number("fac_rem"),     // global discount, percent
                         number("fac_acpt"),    // advance received
                         number("fac_port"),    // carriage subject to VAT
                         number("fac_exo"),     // carriage not subject to VAT
                         text("fac_fco", 1),    // carriage paid "O"/"N"
                         number("fac_tv1"),     // VAT amount of VAT code 1
                         number("fac_tv2"),     // VAT amount of VAT code 2
                         number("fac_tv3"),     // VAT amount of VAT code 3
                         number("fac_ffa"),     // extra amount
                         number("fac_tvp"),     // VAT on carriage
                         number("fac_mes"),     // early-payment discount amount
                         text("fac_blv", 6),    // source document number, "000000" when none
                         text("fac_btr"),       // voucher number
                         text("fac_trs", 3),    // carrier code
                         text("fac_exp"),       // VAT regime
                         text("fac_mon"),       // currency code
                         number("fac_eur"),     // euro rate x 100000
                         text("fac_clm", 1),    // factoring mark
                         text("fac_chr"),       // surgeon code
                         text("tri_datf", 8),   // sort key "yyyymmdd" of fac_datf
                     },
                     {
                         index(t, "key", {"fac_aa", "fac_no", "fac_lg"}),
                         index(t, "fac_no", {"fac_no"}),
                         index(t, "tri_datf", {"tri_datf"}),
                         index(t, "fac_clt", {"fac_clt"}),
                     }};
    return def;
}

db::TableDef documentLineTable(const char* name) {
    const QString t = name;
    db::TableDef def{
        t,
        {
            text("fac_aa", 4),                       // the document's key
            text("fac_no", 6),   text("fac_lg", 3),  // "000" placeholder, "001".."999" lines
            text("fac_imm", 8),                      // immatriculation of a tracked unit
            text("fac_ref", 13),                     // article reference; "TX" free text
            text("fac_li1", 40),                     // label lines
            text("fac_li2"),     text("fac_li3"),
            text("fac_id1"),  // identifiers of a tracked unit
            text("fac_id2"),     text("fac_pvt"),   text("fac_typ", 1),  // unit type "G", "N", "F"
            text("fac_ste"),                                             // sterilisation number
            text("fac_dst"),     // sterilisation date (year and month)
            text("fac_dpr"),     // expiry (year and month)
            number("fac_qte"),   // quantity
            number("fac_pa"),    // purchase price
            number("fac_px"),    // tariff unit price
            number("fac_remx"),  // line discount, percent
            number("fac_pv"),    // net unit price excl. VAT
            number("fac_ht"),    // line amount excl. VAT
            text("fac_tva", 1),  // VAT code
            text("fac_clt", 6),  // client code
            text("fac_nho"),     // homologation number
            text("fac_tip"),     // TIPS or LPP code(s)
            text("fac_dep", 3),  // depot
            text("fac_tar", 1),  // "H" prices excl. VAT
            number("fac_ttc"),   // line amount incl. VAT
            text("fac_nbl", 6),  // source delivery note, "000000" when none
            text("fac_cpt"),     // transfer mark of the line
            text("fac_fimm"),    // supplier serial of the unit
            text("fac_fref"),    // supplier reference of the unit
        },
        {
            // Not unique: a line table may hold two rows with the same key.
            index(t, "key", {"fac_aa", "fac_no", "fac_lg"}),
            index(t, "fac_no", {"fac_no"}),
            index(t, "fac_imm", {"fac_imm"}),
        }};
    // Invoice lines carry the revenue account the accounting transfer gives them; the
    // invoice tables of proforma.mdb and veldanor.mdb share the layout.
    if (t == QLatin1String("strfacl")) def.columns.push_back(text("fac_imp", 9));
    return def;
}

db::TableDef transferHeaderTable() {
    const QString t = "strbtre";
    // Every column is text: a slip carries no amounts.
    return {t,
            {
                text("fac_aa", 4),    // year of the slip
                text("fac_no", 6),    // slip number, one series over all years
                text("fac_lg", 3),    // always "ENT"
                text("fac_depd", 3),  // source depot
                text("fac_depa", 3),  // destination depot
                text("fac_clt", 6),   // client code
                text("fac_nom", 30),  // client name
                text("fac_l1", 25),   // address line 1
                text("fac_l2", 25),   // address line 2
                text("fac_l3", 25),   // address line 3
                text("fac_l4", 25),   // address line 4
                text("fac_l5", 30),   // address line 5
                text("fac_pat", 25),  // patient
                text("fac_btr"),      // voucher number
                text("fac_trs", 3),   // carrier code
                text("fac_dat", 10),  // slip date "dd/mm/yyyy"
                text("fac_eta", 7),   // "N000000", or "O" + number of the slip made from it
            },
            {
                index(t, "key", {"fac_aa", "fac_no", "fac_lg"}),
                index(t, "fac_no", {"fac_no"}),
                index(t, "fac_clt", {"fac_clt"}),
            }};
}

std::vector<db::TableDef> salesTables() {
    return {
        documentHeaderTable("strlive"), documentLineTable("strlivl"),
        documentHeaderTable("strface"), documentLineTable("strfacl"),
        documentHeaderTable("strcsge"), documentLineTable("strcsgl"),
        transferHeaderTable(),          documentLineTable("strbtrl"),
    };
}

db::TableDef strblTable() {
    const QString t = "strbl";
    return {t,
            {
                text("bl_cod", 6),  // delivery-note number
                text("bl_l1"),
                text("bl_l2"),
                text("bl_l3"),
                text("bl_l4"),
                text("bl_l5"),
            },
            {index(t, "bl_cod", {"bl_cod"})}};
}

}  // namespace borvex::data
