#pragma once
// The documents of the print tests, written into a PrintingFixture.

#include "printing_fixture.h"

namespace borvex::testing::docs {

// Invoice 000101 (2024): discount 10 %, early-payment discount 2 %, carriage 15 with VAT and 5
// without, advance 100, shipping mode and voucher; a free text, articles of the three VAT codes
// (one with a line discount, one with a fractional quantity), a tracked unit and a designation
// block of two rows.
inline void invoiceWithDiscounts(PrintingFixture& f, const QString& table = "strface",
                                 const QString& number = "000101") {
    const QString lines = table == "strlive"   ? "strlivl"
                          : table == "strcsge" ? "strcsgl"
                                               : "strfacl";
    f.header(table, "2024", number, "ENT",
             {{"fac_rem", 10.0},
              {"fac_esc", 2.0},
              {"fac_port", 15.0},
              {"fac_exo", 5.0},
              {"fac_acpt", 100.0},
              {"fac_trs", "01"},
              {"fac_btr", "B-778"},
              {"fac_fco", "N"}});
    f.line(lines, "2024", number, "000", {{"fac_ref", "PLACEHOLDER"}});
    f.line(lines, "2024", number, "001",
           {{"fac_ref", "TX"},
            {"fac_li1", "Intervention du 12/03/2024"},
            {"fac_li2", "Bloc 2"},
            {"fac_qte", 0.0},
            {"fac_ht", 0.0},
            {"fac_ttc", 0.0},
            {"fac_imm", ""}});
    f.line(lines, "2024", number, "002",
           PrintingFixture::article("VIS-35", 4, 12.5, "1", 5.5,
                                    {{"fac_li2", "Vis corticale 3,5"}, {"fac_nho", "CE0459"}}));
    f.line(lines, "2024", number, "003",
           PrintingFixture::article("PLQ-10", 2, 250, "2", 20, {{"fac_remx", 10.0}}));
    f.line(lines, "2024", number, "004", PrintingFixture::unit("24030001", "PTH-01", 1, 1500));
    f.line(lines, "2024", number, "005",
           {{"fac_ref", "MEMO"},
            {"fac_li1", "Matériel prêté"},
            {"fac_qte", 0.0},
            {"fac_remx", 2.0},
            {"fac_imm", ""},
            {"fac_ht", 0.0},
            {"fac_ttc", 0.0}});
    f.line(lines, "2024", number, "006",
           {{"fac_ref", "MEMO"},
            {"fac_li1", "à retourner sous 8 jours"},
            {"fac_qte", 0.0},
            {"fac_remx", 0.0},
            {"fac_imm", ""},
            {"fac_ht", 0.0},
            {"fac_ttc", 0.0}});
    f.line(lines, "2024", number, "007",
           PrintingFixture::article("GAZ", 2.5, 8, "3", 2.1, {{"fac_tip", "NON SOUMIS"}}));
}

// Invoice-table document 000102 whose lines are negative: printed as a credit note. A discount
// makes the VAT recomputed: -33.33 at 5.5 % gives -1.83.
inline void creditNote(PrintingFixture& f, const QString& number = "000102") {
    f.header("strface", "2024", number, "ENT", {{"fac_rem", 10.0}});
    f.line("strfacl", "2024", number, "001",
           PrintingFixture::article("VIS-35", -3, 11.11, "1", 5.5));
    f.line("strfacl", "2024", number, "002",
           PrintingFixture::unit("24030002", "PTH-01", -1, 1500,
                                 {{"fac_typ", "G"}, {"fac_id1", "D-778"}, {"fac_id2", "T-12"}}));
}

// Delivery note 000201: two units and an article, shipping mode and carriage.
inline void deliveryNote(PrintingFixture& f, const QString& number = "000201") {
    f.header("strlive", "2024", number, "ENT",
             {{"fac_trs", "01"}, {"fac_btr", "V-12"}, {"fac_clm", "O"}, {"fac_rglt", QVariant()}});
    f.line("strlivl", "2024", number, "001", PrintingFixture::unit("24030003", "PTH-01", 1, 1500));
    f.line(
        "strlivl", "2024", number, "002",
        PrintingFixture::unit("24030004", "PTH-02", 1, 1450,
                              {{"fac_typ", "F"}, {"fac_id2", "P-9"}, {"fac_pvt", "01/03/2024"}}));
    f.line("strlivl", "2024", number, "003", PrintingFixture::article("VIS-35", 6, 12.5, "1", 5.5));
}

// Invoice 000103 with its own line and the lines of two integrated delivery notes (000050,
// 000051), units of one reference and lot spread over both notes.
inline void invoiceWithTwoNotes(PrintingFixture& f, const QString& table = "strface",
                                const QString& number = "000103") {
    const QString lines = table == "strcsge" ? "strcsgl" : "strfacl";
    f.header(table, "2024", number, "ENT");
    f.header(table, "2024", number, "F01",
             {{"fac_blv", "000050"},
              {"fac_datf", "02/03/2024"},
              {"fac_refc", "BL-REF-1"},
              {"fac_datc", "01/03/2024"},
              {"fac_pat", "MARTIN PAUL"},
              {"fac_trs", "01"},
              {"fac_btr", "V-1"},
              {"fac_port", 12.5},
              {"fac_chr", "H07"}});
    f.header(table, "2024", number, "F02",
             {{"fac_blv", "000051"},
              {"fac_datf", "05/03/2024"},
              {"fac_refc", ""},
              {"fac_datc", "__/__/____"},
              {"fac_pat", ""}});
    f.line(lines, "2024", number, "001", PrintingFixture::article("VIS-35", 2, 12.5, "1", 5.5));
    const QVariantMap lotA{{"fac_id1", "LOTA"}, {"fac_nbl", "000050"}};
    f.line(lines, "2024", number, "002",
           PrintingFixture::unit("24020011", "PTH-01", 1, 1500, lotA));
    f.line(lines, "2024", number, "003",
           PrintingFixture::unit("24020012", "PTH-01", 1, 1500, lotA));
    f.line(lines, "2024", number, "004",
           PrintingFixture::unit("24020013", "PTH-01", 1, 1500,
                                 {{"fac_id1", "LOTB"}, {"fac_nbl", "000050"}}));
    const QVariantMap lotB{{"fac_id1", "LOTB"}, {"fac_nbl", "000051"}};
    f.line(lines, "2024", number, "005",
           PrintingFixture::unit("24020014", "PTH-01", 1, 1500, lotB));
    f.line(lines, "2024", number, "006",
           PrintingFixture::unit("24020015", "PTH-01", 1, 1500, lotB));
}

// Consignment slip 000301 in Swiss francs (euro line), and its credit note 000302.
inline void consignments(PrintingFixture& f) {
    f.header("strcsge", "2024", "000301", "ENT",
             {{"fac_mon", "CHF"},
              {"fac_eur", 95000.0},
              {"fac_clt", "000456"},
              {"fac_nom", "HOPITAL EST"},
              {"fac_fco", "O"}});
    f.line("strcsgl", "2024", "000301", "001",
           PrintingFixture::unit("24030005", "PTH-01", 1, 1500));
    f.line("strcsgl", "2024", "000301", "002",
           PrintingFixture::unit("24030006", "PTH-01", 1, 1500));
    f.header("strcsge", "2024", "000302", "ENT");
    f.line("strcsgl", "2024", "000302", "001",
           PrintingFixture::unit("24030005", "PTH-01", -1, 1500));
}

// Delivery note 000202 of 22 article lines with a second label: more than one page.
inline void longDeliveryNote(PrintingFixture& f, const QString& number = "000202") {
    f.header("strlive", "2024", number, "ENT");
    for (int i = 1; i <= 22; ++i)
        f.line("strlivl", "2024", number, QString("%1").arg(i, 3, 10, QChar('0')),
               PrintingFixture::article(QString("REF-%1").arg(i, 2, 10, QChar('0')), i, 10.25, "2",
                                        20, {{"fac_li2", "Seconde désignation"}}));
}

}  // namespace borvex::testing::docs
