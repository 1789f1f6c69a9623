// The product listing's selection: the units kept by each criterion, the readable text, the
// boxes rewritten when left, and which correction button a selection shows.
#include <gtest/gtest.h>

#include "reports/product_selection.h"
#include "reports_fixture.h"

namespace borvex::reports {
namespace {

// Units 00000000 to 00000015 each carry values matching one criterion, and unset fields take the
// common values.
class ProductSelect : public ::testing::Test {
protected:
    void SetUp() override {
        const QVariantMap common{{"ref_art", "REF-A"}, {"pro_typ", "F"}, {"fab_con", "O"}};
        // One unit matching each criterion's value, and "00000000" matching none of them.
        add("00000000", {});
        add("00000001", {{"ref_art", "REF-B"}});
        add("00000002", {{"num_liv", "BL77"}, {"dat_liv", "05/03/2024"}, {"dat_dlv", "06/03/2024"}});
        add("00000003", {{"fou_cde", "000017"}, {"num_dep", "002"}});
        add("00000004", {{"tes_vte", "N"}, {"clt_vte", "000042"}, {"num_vte", "000052"}});
        add("00000005", {{"tes_vte", "L"}, {"num_vte", "000053"}});
        add("00000006", {{"tes_vte", "O"}, {"num_vte", "000054"}, {"tri_vte", "20230510"}});
        add("00000007", {{"pro_typ", "N"}, {"lot_art", "LOT9"}});
        add("00000008", {{"pro_typ", "G"}, {"ino_cer", "D1"}, {"pee_cer", "T1"}, {"reg_art", "01/02/2024"}});
        add("00000009", {{"ino_cer", "C1"}, {"pee_cer", "C2"}, {"reg_art", "R1"}, {"nof_art", "OF1"}});
        add("00000010", {{"fab_con", "Z"}, {"fab_cau", "Z01"}, {"num_ste", "S1"}});
        add("00000011", {{"dat_per", "2005/06"}, {"dat_rel", "00000000"}});
        add("00000012", {{"dat_per", "2005/07"}, {"dat_rel", "20050101"}});
        add("00000013", {{"pro_tip", "T1"}, {"pro_lpp", "1234567"}});
        add("00000014", {{"dat_cre", "20240101"}, {"ind_ste", "B"}, {"num_conf", "C-1"}, {"fam_dep", "F1"}});
        add("00000015", {{"dat_sel", "20240202"}, {"reg_pat", "DUPONT"}});
        // Only null columns are updated, so 00000001 keeps REF-B and the units of types N and G
        // keep their own type.
        for (auto it = common.begin(); it != common.end(); ++it) {
            // Units without a value of their own take the common one.
            t.main.exec(QStringLiteral("UPDATE strproduit SET %1 = ? WHERE %1 IS NULL").arg(it.key()),
                        {it.value()});
        }
    }
    void add(const QString& imm, const QVariantMap& fields) { t.addUnit(imm, fields); }
    // The selected immatriculations are sorted, so the comparison ignores the query's order.
    QStringList select(const ProductCriteria& c) {
        const ProductSelection s = buildProductSelection(c);
        QStringList imms;
        for (const db::Record& r : selectUnits(t.main, s.query, "imm_art")) imms << r.text("imm_art");
        imms.sort();
        return imms;
    }
    testing::ReportsContext t;
};

TEST_F(ProductSelect, UnitsKeptByEachCriterion) {
    const struct {
        const char* what;
        ProductCriteria c;
        QStringList imms;
    } cases[] = {
        {"immatriculation range", {.txtdebimm = "00000002", .txtfinimm = "00000003"}, {"00000002", "00000003"}},
        {"one reference", {.txtref = "REF-B", .txtdebref = "REF-A"}, {"00000001"}},
        {"reference range", {.txtdebref = "REF-B"}, {"00000001"}},
        {"delivery", {.Txtnumliv = "BL77", .mskdatliv = "05/03/2024", .mskdatdlv = "06/03/2024"}, {"00000002"}},
        {"supplier and depot", {.Txtfoucde = "000017", .txtnumdep = "002"}, {"00000003"}},
        {"state O", {.Option3 = 0}, {"00000006"}},
        {"state L", {.Option3 = 2}, {"00000005"}},
        {"transfer slip", {.txtnumvteb = "000052"}, {"00000004"}},
        {"delivery note", {.txtnumvtel = "000053"}, {"00000005"}},
        {"invoice", {.txtnumvtef = "000054"}, {"00000006"}},
        {"state and another state's document: nothing", {.Option3 = 0, .txtnumvtel = "000053"}, {}},
        {"trade with its lot", {.Option4 = 2, .Txtlotart = "LOT9"}, {"00000007"}},
        {"graft", {.Option4 = 3, .Txtinocerg = "D1", .txtceecerg = "T1", .Mskregartg = "01/02/2024"}, {"00000008"}},
        {"manufactured details",
         {.Option4 = 1, .Txtinocer = "C1", .Txtpeecer = "C2", .Txtregart = "R1", .Txtnofart = "OF1"},
         {"00000009"}},
        {"rejected with cause and sterilisation", {.Option5 = 4, .txtfabcau = "Z01", .txtnumste = "S1"}, {"00000010"}},
        {"expiry up to 06/2005", {.mskdatper = "06/2005"}, {"00000011"}},
        {"expiry, never relaunched", {.mskdatper = "00/2999", .keepRelaunched = false}, {"00000011"}},
        {"expiry, relaunched too", {.mskdatper = "00/2999"}, {"00000011", "00000012"}},
        {"one TIPS code", {.Option7 = 0, .txttip = "T1"}, {"00000013"}},
        {"one LPP code", {.Option7 = 2, .txtlpp = "1234567"}, {"00000013"}},
        {"entry, index, conformity, family",
         {.txtdatcre = "20240101", .txtindste = "B", .txtnumconf = "c-1", .txtfamd = "F1"},
         {"00000014"}},
        {"selection date and patient prefix", {.txtdatsel = "20240202", .txtregpat = "DUP"}, {"00000015"}},
        {"patient with a quote", {.txtregpat = "D'A"}, {}},
        {"year of the document", {.txtdatf = "2023"}, {"00000006"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(select(c.c), c.imms);
    }
    // No criterion: every unit.
    EXPECT_EQ(select({}).size(), 16);
}

TEST(ProductText, ReadableSelection) {
    const struct {
        ProductCriteria c;
        const char* text;
    } cases[] = {
        {{}, "Sélection :"},
        {{.txtdebimm = "00000001", .txtfinimm = "00000009"},
         "Sélection : immat >= '00000001' et immat <= '00000009' "},
        {{.mskdatper = "06/2005"}, "Sélection : Date Pér. <= '06/2005' "},
        {{.Option4 = 1, .Option5 = 1, .txtfabcau = "X1"}, "Sélection : Fabriqué et Conforme etCause = 'X1' "},
        {{.Option7 = 0}, "Sélection :  tips = '' "},
        // The dates, the index, the family and the conformity number come in an order of their own.
        {{.txtdatcre = "20240101", .txtindste = "B", .txtnumconf = "c1", .txtfamd = "F",
          .txtdatrel = "20240102", .txtdatsel = "20240103", .txtregpat = "DU", .txtdatf = "2024"},
         "Sélection : Saisie le '20240101' et Relance le '20240102' et Séléctionne le '20240103' et "
         "Indice 'B' et Fam Depot 'F' et N° Conf 'C1' et Patient 'DU' et Année '2024' "},
        {{.Option5 = 4}, "Sélection : Rebuté "},
    };
    for (const auto& c : cases) EXPECT_EQ(buildProductSelection(c.c).txt_sel, c.text);
    // The conformity number is stored upper-cased.
    EXPECT_EQ(buildProductSelection({.txtnumconf = "ab"}).txtnumconf, "AB");
}

TEST(ProductBoxes, RewrittenWhenLeft) {
    // sixDigits pads an all-digit entry to six places and leaves letters and empty text alone.
    EXPECT_EQ(sixDigits("17"), "000017");
    EXPECT_EQ(sixDigits("A17"), "A17");
    EXPECT_EQ(sixDigits(""), "");
    EXPECT_EQ(yearBox(""), "");
    EXPECT_EQ(yearBox("2005"), "2005");
    // yearBox reads a number, so a leading zero drops and non-digits give "0".
    EXPECT_EQ(yearBox("0205"), "205");
    EXPECT_EQ(yearBox("ab"), "0");
    // On focus, an empty mask or an undelimited entry is reset to the start mask, while a
    // delimited expiry is kept.
    EXPECT_EQ(expiryOnFocus(kEmptyExpiry), kExpiryStart);
    EXPECT_EQ(expiryOnFocus("062005"), kExpiryStart);
    EXPECT_EQ(expiryOnFocus("06/2005"), "06/2005");
    const struct {
        const char* typed;
        const char* box;
        bool refused;
    } leaves[] = {{"6/2005", "06/2005", false}, {"13/2005", "13/2005", true},
                  {"00/2005", "00/2005", true}, {"00/2999", "00/2999", false},
                  {"__/____", "__/____", false}, {"12/2005", "12/2005", false}};
    for (const auto& l : leaves) {
        const ExpiryCheck c = expiryOnLeave(l.typed);
        EXPECT_EQ(c.box, l.box) << l.typed;
        EXPECT_EQ(c.refused, l.refused) << l.typed;
    }
}

TEST(ProductCorrections, ShownForTheSelectionsOfTheSettings) {
    // ka and kl stand for the installation's settings. By default the range below equals ka and
    // the slip equals kl.
    const auto shown = [](const char* inst, const ProductCriteria& c, const QString& ka = "04060621",
                          const QString& kl = "000052") {
        return correctionFor(inst, c, buildProductSelection(c), ka, kl);
    };
    const ProductCriteria range{.txtdebimm = "04060621", .txtfinimm = "04060621"};
    // Maj001 needs an immatriculation range whose start and end both equal the KA setting.
    EXPECT_EQ(shown("KA", range), Correction::Maj001);
    ProductCriteria more = range;
    more.txtref = "REF";
    EXPECT_EQ(shown("KA", more), Correction::Maj001);  // further criteria may follow
    EXPECT_EQ(shown("KA", {.txtdebimm = "04060621", .txtfinimm = "04060622"}), Correction::None);
    EXPECT_EQ(shown("KA", range, ""), Correction::None);  // empty setting: never
    EXPECT_EQ(shown("KA", {.txtdebimm = "11111111", .txtfinimm = "11111111"}, "11111111"),
              Correction::Maj001);
    // At KD the Inv correction shows even without criteria.
    EXPECT_EQ(shown("KD", {}), Correction::Inv);
    // At KL, a transfer slip equal to the KL setting shows the KL correction.
    EXPECT_EQ(shown("KL", {.txtnumvteb = "000052"}), Correction::Kl);
    // The slip must be the first criterion: a state option comes before it.
    EXPECT_EQ(shown("KL", {.Option3 = 1, .txtnumvteb = "000052"}), Correction::None);
    // An empty KL setting never shows it.
    EXPECT_EQ(shown("KL", {.txtnumvteb = "000052"}, "04060621", ""), Correction::None);
    // KB has no correction, even for a matching range.
    EXPECT_EQ(shown("KB", range), Correction::None);
}

}  // namespace
}  // namespace borvex::reports
