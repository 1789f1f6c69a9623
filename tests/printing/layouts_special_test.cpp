// The barcode layout (T_docbarre) and the export layout (T_docedt3): golden files through their
// windows, the code column and the label cut, stored totals against figures computed by hand,
// the faults they mend, and one barcode page rendered to PDF and decoded back.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QProcess>
#include <QStandardPaths>
#include <functional>

#include "documents.h"
#include "fixtures/golden.h"
#include "layout_checker.h"
#include "platform/print/qprinter_backend.h"
#include "platform/text/label_lines.h"
#include "printing/barcode_layout.h"
#include "printing/export_layout.h"
#include "printing/layout_windows.h"

namespace borvex::testing {
namespace {

using printing::BarcodeLayout;
using printing::ExportChoices;
using printing::ExportLayout;

// Drives the barcode and export print layouts through their windows inside a PrintingFixture.
// Builders insert LPP codes and document rows into the database. A parameterised suite then opens
// a window over a range of documents, applies options, clicks Cmdok, compares the compact
// recording with a golden file and runs the layout reader over it. Further tests cover how the
// code column is split into segments and sized, how labels are cut, where code texts go, the
// totals written back to header rows, window widgets and pictures. The last test renders a barcode
// page to PDF and decodes its symbols with pdftoppm and zbarimg.
const QString kLongLabel =  // blanks at 35, 40 and 49: cut after the blank at 40
    QStringLiteral("PROTHESE TOTALE DE HANCHE CIMENTEE TIGE FEMORALE STANDARD");
const QString kNoEarlyBlank =  // first blank at 47: cut after the 40th character
    QStringLiteral("IMPLANTRACHIDIENVERTEBRALTHORACOLOMBAIREPOSTERI EUR");

// The two placeholders are bound in order: 3102210 gets kLongLabel and 3104411 gets kNoEarlyBlank.
// The doubled quote is SQL escaping inside the literal.
void lppCodes(PrintingFixture& f) {
    f.db().exec("INSERT INTO strlpp (lpp_code, lpp_lib) VALUES "
                "('3102204', 'VIS CORTICALE'), "
                "('3102210', ?), "
                "('3104411', ?), "
                "('0221031', 'PLAQUE D''OSTEOSYNTHESE')",
                {kLongLabel, kNoEarlyBlank});
}

// Invoice 000401: codes of 7, 14 and 16 digits, "MULTI", a memo block whose reference is Null,
// a free text and an article whose amounts are Null.
void barcodeInvoice(PrintingFixture& f, const QString& number = "000401") {
    // The codes go in first so every code the lines carry has a label to print.
    lppCodes(f);
    f.header("strface", "2024", number, "ENT", {{"fac_trs", "01"}, {"fac_btr", "B-9"}});
    f.line("strfacl", "2024", number, "001",
           PrintingFixture::article("VIS-35", 4, 12.5, "1", 5.5, {{"fac_tip", "3102204"}}));
    // A memo line: Null reference, zero quantity and amounts, only a text.
    f.line("strfacl", "2024", number, "002",
           {{"fac_ref", QVariant()}, {"fac_li1", "Mémo sans référence"}, {"fac_qte", 0.0},
            {"fac_imm", ""}, {"fac_ht", 0.0}, {"fac_ttc", 0.0}});
    // A 14-digit code wrapped in blanks, which splits into two segments (3102204, 3104411) once
    // trimmed.
    f.line("strfacl", "2024", number, "003",
           PrintingFixture::unit("24040001", "PTH-01", 1, 1500,
                                 {{"fac_tip", " 31022043104411 "}, {"fac_ste", "ST-77"},
                                  {"fac_pvt", "02/04/2024"}}));
    // A 16-digit code, which SegmentsAndHeights splits into three segments.
    f.line("strfacl", "2024", number, "004",
           PrintingFixture::unit("24040002", "PTH-02", 1, 1450,
                                 {{"fac_tip", "3102204310221031"}, {"fac_typ", "G"},
                                  {"fac_id1", "D-1"}, {"fac_id2", "T-2"}}));
    // "MULTI" has no digit segments and prints as the text "Code TIPS : MULTI".
    f.line("strfacl", "2024", number, "005",
           PrintingFixture::article("KIT", 1, 80, "2", 20, {{"fac_tip", "MULTI"}}));
    f.line("strfacl", "2024", number, "006",
           {{"fac_ref", "TX"}, {"fac_li1", "Texte libre"}, {"fac_qte", 0.0}, {"fac_imm", ""}});
    // Null amounts count as 0 in the stored total: 4 × 12.5 + 1500 + 1450 + 80 = 3080, with
    // nothing for GANT.
    f.line("strfacl", "2024", number, "007",
           PrintingFixture::article("GANT", 3, 1, "2", 20,
                                    {{"fac_tip", ""}, {"fac_ht", QVariant()}, {"fac_ttc", QVariant()}}));
}

// Invoice 000402 of sixteen article lines and both discounts: its lines end at the foot of the
// table, where the discount lines have no room left.
void fullInvoice(PrintingFixture& f) {
    f.header("strface", "2024", "000402", "ENT", {{"fac_rem", 5.0}, {"fac_esc", 1.0}});
    // Line numbers are zero-padded to three digits, so 1 gives "001" and 16 gives "016".
    for (int i = 1; i <= 16; ++i)
        f.line("strfacl", "2024", "000402", QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')),
               PrintingFixture::article(QStringLiteral("REF-%1").arg(i), 1, 10, "2", 20,
                                        {{"fac_tip", ""}}));
}

// Invoice 000403 for the export footer: lines down to the foot of the table.
void fullExportInvoice(PrintingFixture& f) {
    f.header("strface", "2024", "000403", "ENT", {{"fac_rem", 5.0}, {"fac_esc", 1.0}});
    // 26 lines where the barcode invoice has 16, to reach the foot of the export layout's table.
    for (int i = 1; i <= 26; ++i)
        f.line("strfacl", "2024", "000403", QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')),
               PrintingFixture::article(QStringLiteral("REF-%1").arg(i), 1, 10, "2", 20,
                                        {{"fac_tip", ""}}));
}

// Delivery notes 000211 and 000212.
void twoDeliveryNotes(PrintingFixture& f) {
    docs::deliveryNote(f, "000211");
    docs::deliveryNote(f, "000212");
}

// installation is passed to the fixture's constructor, and first and last bound the range of
// document numbers opened. build fills the database before the window opens; options, when set,
// changes the window's widgets before Cmdok.
struct Case {
    const char* name;
    const char* window;
    const char* installation;
    const char* typeDoc;
    const char* first;
    const char* last;
    std::function<void(PrintingFixture&)> build;
    std::function<void(QWidget*)> options;
};

// Lets googletest name a failing parameter by its case name instead of dumping its bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// Built once on first call; ValuesIn copies each Case into the suite.
const std::vector<Case>& cases() {
    static const std::vector<Case> all{
        {"barre_facture", "T_docbarre", "KG", "FAC", "401", "401",
         [](PrintingFixture& f) { barcodeInvoice(f); }, {}},
        {"barre_livraison", "T_docbarre", "KG", "LIV", "201", "201",
         [](PrintingFixture& f) {
             lppCodes(f);
             docs::deliveryNote(f);
         },
         {}},
        {"barre_avoir", "T_docbarre", "KB", "FAC", "102", "102",
         [](PrintingFixture& f) { docs::creditNote(f); }, {}},
        {"barre_km", "T_docbarre", "KM", "FAC", "101", "101",
         [](PrintingFixture& f) {
             docs::invoiceWithDiscounts(f);
             // The factor settings are filled only in this case;
             // SpecialWindows.BarcodeWindowOptions runs KM without them and expects no "FACTOR".
             f.settings.setValue("factor/name", "FACTOR SA");
             f.settings.setValue("factor/address", "12 rue des Banques 75002 PARIS");
             f.settings.setValue("factor/phone", "01 23 45 67 89");
             f.settings.setValue("factor/bank", "30004 00500 00012345678 90");
         },
         {}},
        {"barre_deux_bl_non_valorises", "T_docbarre", "KG", "LIV", "211", "212",
         [](PrintingFixture& f) { twoDeliveryNotes(f); }, [](QWidget* w) { type(w, "Txtval", "N"); }},
        {"barre_saut_de_page", "T_docbarre", "KJ", "LIV", "202", "202",
         [](PrintingFixture& f) { docs::longDeliveryNote(f); }, {}},
        {"barre_pied_nouvelle_page", "T_docbarre", "KG", "FAC", "402", "402",
         [](PrintingFixture& f) { fullInvoice(f); }, {}},
        {"edt3_facture", "T_docedt3", "KD", "FAC", "101", "101",
         [](PrintingFixture& f) { docs::invoiceWithDiscounts(f); }, {}},
        {"edt3_facture_recap_usa", "T_docedt3", "KD", "FAC", "103", "103",
         [](PrintingFixture& f) { docs::invoiceWithTwoNotes(f); },
         [](QWidget* w) {
             click(w, "Option3_1");
             click(w, "Option2_2");
             click(w, "Option1_1");
         }},
        {"edt3_livraison_vum_pro_forma", "T_docedt3", "KD", "LIV", "201", "201",
         [](PrintingFixture& f) { docs::deliveryNote(f); },
         [](QWidget* w) {
             click(w, "Option4_1");
             type(w, "txtexpfp", "1");
         }},
        {"edt3_pied_nouvelle_page", "T_docedt3", "KD", "FAC", "403", "403",
         [](PrintingFixture& f) { fullExportInvoice(f); }, {}},
        {"edt3_avg", "T_docedt3", "KD", "AVG", "302", "302",
         [](PrintingFixture& f) { docs::consignments(f); }, {}},
    };
    return all;
}

class SpecialGolden : public ::testing::TestWithParam<Case> {};

TEST_P(SpecialGolden, PrintsAsTheReference) {
    const Case& c = GetParam();
    // A fresh fixture per case, so no rows, settings or recordings carry over between cases.
    PrintingFixture f(c.installation);
    c.build(f);
    QWidget* w = f.openRange(c.window, c.typeDoc, c.first, c.last);
    // A missing window fails at once, with every message shown so far.
    ASSERT_TRUE(w) << f.messages.shown.join(" | ").toStdString();
    if (c.options) c.options(w);
    ASSERT_TRUE(click(w, "Cmdok"));
    // The whole range, even two documents, must come out as exactly one recording.
    ASSERT_EQ(f.print.recordings().size(), 1) << f.messages.shown.join(" | ").toStdString();
    // A clean run shows no message box at all.
    EXPECT_TRUE(f.messages.shown.isEmpty()) << f.messages.shown.join(" | ").toStdString();
    // The golden file holds the compact form, so it is compared after compactRecording.
    expectGoldenFile("printing/golden", c.name, compactRecording(f.print.lastRecording()));
    // The reader runs on the full recording, with f.state.pied_doc passed in and the case name
    // given.
    expectReadable(f.print.lastRecording(), f.state.pied_doc, c.name);
}

// Each instance is named after its case, which is why case names are plain identifiers.
INSTANTIATE_TEST_SUITE_P(Layouts, SpecialGolden, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

// ---- the code column ----

TEST(BarcodeColumn, SegmentsAndHeights) {
    struct Row {
        QString tip;
        QStringList segments;
        double unitHeight;
    };
    // Heights traced: 7 digits give 900, 14 give 2000, and 16 or 21 give 3100 with at most three
    // segments. Text with letters or a blank gives no segment and 400. "0000000" keeps its segment
    // but gives 0, and empty gives 0.
    const Row rows[] = {
        {"3102204", {"3102204"}, 900},
        {"31022043104411", {"3102204", "3104411"}, 2000},
        {"3102204310221031", {"3102204", "3102210", "0221031"}, 3100},
        {"310220431022103104411", {"3102204", "3102210", "3104411"}, 3100},
        {"MULTI", {}, 400},
        {"3102204 3102210", {}, 400},
        {"0000000", {"0000000"}, 0},
        {"", {}, 0},
    };
    for (const Row& r : rows) {
        // Segments are asked for on the trimmed code, while the height is asked for on the raw
        // one.
        EXPECT_EQ(printing::lppSegments(r.tip.trimmed()), r.segments) << r.tip.toStdString();
        db::Record unit;
        unit.set("fac_tip", r.tip);
        unit.set("fac_qte", 1.0);
        EXPECT_EQ(printing::barcodeColumnHeight(unit, false), r.unitHeight) << r.tip.toStdString();
    }
    // With quantity 1.5, passing true gives a height of 0 where false gives the full 900.
    db::Record fractional;
    fractional.set("fac_tip", "3102204");
    fractional.set("fac_qte", 1.5);
    EXPECT_EQ(printing::barcodeColumnHeight(fractional, true), 0);
    EXPECT_EQ(printing::barcodeColumnHeight(fractional, false), 900);
}

TEST(BarcodeColumn, LabelsCutOnceAndNeverStopTheRun) {
    // Cut just after the blank at 40, which stays at the end of the first part.
    EXPECT_EQ(text::cutLabel(kLongLabel).first, "PROTHESE TOTALE DE HANCHE CIMENTEE TIGE ");
    EXPECT_EQ(text::cutLabel(kLongLabel).second, "FEMORALE STANDARD");
    // No blank before position 41: cut after the 40th character instead of failing.
    EXPECT_EQ(text::cutLabel(kNoEarlyBlank).first, kNoEarlyBlank.left(40));
    EXPECT_EQ(text::cutLabel(kNoEarlyBlank).second, kNoEarlyBlank.mid(40).trimmed());

    // Then a full run: neither label may stop it or show a message, and every code must be printed
    // as its own quoted text.
    PrintingFixture f;
    barcodeInvoice(f);
    QWidget* w = f.openRange("T_docbarre", "FAC", "401", "401");
    ASSERT_TRUE(click(w, "Cmdok"));
    EXPECT_TRUE(f.messages.shown.isEmpty());
    const QString r = f.print.lastRecording();
    for (const char* code : {"3102204", "3104411", "3102210", "0221031"})
        EXPECT_TRUE(r.contains(QStringLiteral("\"%1\"").arg(code))) << code;
    EXPECT_TRUE(r.contains("\"Code TIPS : MULTI\""));
    EXPECT_TRUE(r.contains("\"FEMORALE STANDARD\""));
    // Stored although an article's amounts are Null: they count 0.
    EXPECT_DOUBLE_EQ(f.headerRow("strface", "2024", "000401").number("fac_ht"), 50 + 1500 + 1450 + 80);
}

// A text of the code column that a symbol would cover goes on the row under the column, and
// the line ends there; one clear of the symbols keeps its row. The line starts at 6600.
TEST(BarcodeColumn, CodeTextsStayOffTheSymbols) {
    // Traced cases: a date covered by the second symbol moves to 8400 and the line's rule follows
    // at 8600, 200 below. A date between the labels' rows keeps 7200, and the rule stays at 8400
    // under the column.
    const struct {
        const char* what;
        QVariantMap line;
        const char* text;
        int y;      // where the text is printed
        int ruleY;  // the rule under the line
    } cases[] = {
        {"date under the second symbol",
         PrintingFixture::unit("24040001", "PTH-01", 1, 10, {{"fac_pvt", "02/04/2024"}}),
         "Date Prélèvement : 02/04/2024", 8400, 8600},
        {"date under the third symbol",
         PrintingFixture::unit("24040001", "PTH-01", 1, 10,
                               {{"fac_tip", "3102204310221031"}, {"fac_ste", "ST-1"},
                                {"fac_pvt", "02/04/2024"}}),
         "Date Prélèvement : 02/04/2024", 9300, 9500},
        {"date between the labels' rows",
         PrintingFixture::unit("24040001", "PTH-01", 1, 10,
                               {{"fac_nho", ""}, {"fac_pvt", "02/04/2024"}}),
         "Date Prélèvement : 02/04/2024", 7200, 8400},
        {"date under a single symbol's column",
         PrintingFixture::unit("24040001", "PTH-01", 1, 10,
                               {{"fac_tip", "3102204"}, {"fac_ste", "ST-1"},
                                {"fac_pvt", "02/04/2024"}}),
         "Date Prélèvement : 02/04/2024", 7600, 7800},
        {"date beside a code text",
         PrintingFixture::unit("24040001", "PTH-01", 1, 10,
                               {{"fac_tip", "MULTI"}, {"fac_pvt", "02/04/2024"}}),
         "Date Prélèvement : 02/04/2024", 7400, 7600},
        {"homologation under the symbol",
         PrintingFixture::article("VIS-35", 1, 10, "1", 5.5, {{"fac_nho", "CE0459"}}),
         "Code Ce : CE0459", 7500, 7700},
        {"a short homologation clear of it",
         PrintingFixture::article("VIS-35", 1, 10, "1", 5.5, {{"fac_nho", "CE1"}}),
         "Code Ce : CE1", 6800, 7500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new fixture per case, with a free-text line after the tested line so it is not last.
        PrintingFixture f;
        lppCodes(f);
        f.header("strface", "2024", "000405", "ENT");
        f.line("strfacl", "2024", "000405", "001", c.line);
        f.line("strfacl", "2024", "000405", "002",
               {{"fac_ref", "TX"}, {"fac_li1", "Texte libre"}, {"fac_qte", 0.0}, {"fac_imm", ""}});
        QWidget* w = f.openRange("T_docbarre", "FAC", "405", "405");
        ASSERT_TRUE(click(w, "Cmdok"));
        const QString r = f.print.lastRecording();
        // Code texts are always expected at X 4800, in Arial Narrow 8.
        EXPECT_TRUE(r.contains(QStringLiteral("text 4800 %1 \"Arial Narrow\" 8 \"%2\"")
                                   .arg(c.y)
                                   .arg(QString::fromUtf8(c.text))))
            << r.toStdString();
        // The rule under the line runs the full width, from 0 to 11200 on ruleY.
        EXPECT_TRUE(r.contains(QStringLiteral("line 0 %1 11200 %1 ").arg(c.ruleY)));
        expectReadable(r, f.state.pied_doc);
    }
}

// ---- unit lines ----

TEST(UnitLines, KaPrintsTheSupplierReferenceOnlyWhenThereIsOne) {
    // Both layouts must follow the same rule under the KA installation.
    for (const char* window : {"T_docedt2", "T_docbarre"}) {
        SCOPED_TRACE(window);
        PrintingFixture f("KA");
        testing::docs::deliveryNote(f);
        // The line entry writes "" for a unit without a supplier reference.
        f.db().exec("UPDATE strlivl SET fac_fref = 'FR-9' WHERE fac_lg = '001'");
        f.db().exec("UPDATE strlivl SET fac_fref = '' WHERE fac_lg = '002'");
        QWidget* w = f.openRange(window, "LIV", "201", "201");
        ASSERT_TRUE(click(w, "Cmdok"));
        const QString r = f.print.lastRecording();
        EXPECT_TRUE(r.contains(" -- Imm : FR-9\""));
        // Only the unit with "FR-9" prints "Imm :"; the empty reference prints nothing.
        EXPECT_EQ(r.count("Imm :"), 1) << r.toStdString();
    }
}

// ---- stored totals ----

// Invoice 000404: 100.00 at 5.5 % and 200.00 at 20 %, discount 2.4 %, carriage 10, advance 50.
void discountInvoice(PrintingFixture& f) {
    f.header("strface", "2024", "000404", "ENT",
             {{"fac_rem", 2.4}, {"fac_port", 10.0}, {"fac_acpt", 50.0}});
    f.line("strfacl", "2024", "000404", "001",
           PrintingFixture::article("A", 1, 100, "1", 5.5, {{"fac_tip", ""}}));
    f.line("strfacl", "2024", "000404", "002",
           PrintingFixture::article("B", 2, 100, "2", 20, {{"fac_tip", ""}}));
}

// KD for the export layout, KG for the barcode one; both must store the same totals.
TEST(SpecialTotals, HandComputedInBothLayouts) {
    for (const char* window : {"T_docbarre", "T_docedt3"}) {
        PrintingFixture f(window == QLatin1String("T_docedt3") ? "KD" : "KG");
        discountInvoice(f);
        QWidget* w = f.openRange(window, "FAC", "404", "404");
        ASSERT_TRUE(click(w, "Cmdok")) << window;
        const db::Record h = f.headerRow("strface", "2024", "000404");
        // Discount 2.4 % of 300.00 = 7.20 (not 2 %); bases 97.60 and 195.20; VAT cut to the
        // cent: 5.368 -> 5.36, 39.04; carriage 10 + 2.00; total 102.96 + 234.24 + 12.00.
        EXPECT_DOUBLE_EQ(h.number("fac_ht"), 300) << window;
        EXPECT_DOUBLE_EQ(h.number("fac_tv1"), 5.36) << window;
        EXPECT_DOUBLE_EQ(h.number("fac_tv2"), 39.04) << window;
        EXPECT_DOUBLE_EQ(h.number("fac_tvp"), 2) << window;
        // 102.96 + 234.24 + 12.00 = 349.20.
        EXPECT_DOUBLE_EQ(h.number("fac_ttc"), 349.20) << window;
        EXPECT_TRUE(h.value("fac_mes").isNull()) << window;
        const QString r = f.print.lastRecording();
        EXPECT_TRUE(r.contains("\"- 7,20\"") || r.contains("\"- 7.20\"")) << window;
        // 299.20 is 349.20 less the advance of 50. Comma or point is accepted, since the decimal
        // separator can vary.
        EXPECT_TRUE(r.contains("\"299,20  EUR\"") || r.contains("\"299.20  EUR\"")) << window;
    }
}

TEST(SpecialTotals, UnvaluedCopiesStoreNothing) {
    PrintingFixture f;
    twoDeliveryNotes(f);
    QWidget* w = f.openRange("T_docbarre", "LIV", "211", "212");
    type(w, "Txtval", "N");
    ASSERT_TRUE(click(w, "Cmdok"));
    // Each document of the range starts as chosen: the second is unvalued too.
    EXPECT_TRUE(f.headerRow("strlive", "2024", "000211").value("fac_ttc").isNull());
    EXPECT_TRUE(f.headerRow("strlive", "2024", "000212").value("fac_ttc").isNull());
    // An unvalued run prints no amount to pay.
    EXPECT_FALSE(f.print.lastRecording().contains("NET A PAYER"));
}

// ---- windows ----

bool shown(QWidget* root, const char* name) {
    // isHidden reports an explicit hide of the widget itself, not whether a parent hides it.
    return !child<QWidget>(root, name)->isHidden();
}

TEST(SpecialWindows, BarcodeWindowOptions) {
    PrintingFixture f("KM");
    docs::invoiceWithDiscounts(f);
    QWidget* w = f.openRange("T_docbarre", "FAC", "101", "101");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Edition des Factures/Avoirs");
    EXPECT_TRUE(shown(w, "Frame5"));
    // The window offers "O" here, and printing writes that choice into fac_clm.
    EXPECT_EQ(textOf(w, "txttordelin"), "O");
    EXPECT_FALSE(shown(w, "Frame8"));
    ASSERT_TRUE(click(w, "Cmdok"));
    EXPECT_EQ(f.headerRow("strface", "2024", "000101").text("fac_clm"), "O");
    // With the factor settings empty nothing of the factor prints, yet the phone label still does.
    EXPECT_TRUE(f.print.lastRecording().contains("FACTOR") == false);  // settings empty
    EXPECT_TRUE(f.print.lastRecording().contains("\"Tél : \""));
}

TEST(SpecialWindows, ExportWindowChoices) {
    PrintingFixture f("KD");
    docs::deliveryNote(f);
    // Cast to the export window to reach its choices().
    auto* w = qobject_cast<printing::T_docedt3*>(f.openRange("T_docedt3", "LIV", "201", "201"));
    ASSERT_TRUE(w);
    EXPECT_EQ(textOf(w, "Txtval"), "N");
    EXPECT_TRUE(shown(w, "Frame8"));
    EXPECT_TRUE(shown(w, "Frame6"));
    // Option4_1 hides Frame6 and Option4_0 shows it again.
    click(w, "Option4_1");
    EXPECT_FALSE(shown(w, "Frame6"));
    click(w, "Option4_0");
    EXPECT_TRUE(shown(w, "Frame6"));
    // The second declaration line under the window's default choices.
    EXPECT_EQ(printing::exportDeclaration(w->choices()).value(1),
              "CES PRODUITS ONT L'ORIGINE FRANCE.  MATERIEL IMPLANTABLE");
    ExportChoices vumUsa;
    vumUsa.vum = true;
    vumUsa.originUsa = true;
    vumUsa.instrumental = true;
    EXPECT_EQ(printing::exportDeclaration(vumUsa).value(1), "CES PRODUITS ONT L'ORIGINE USA. ");
}

TEST(SpecialWindows, ExportLetterheadPicturesAtPrintTime) {
    PrintingFixture f("KD");
    docs::deliveryNote(f);
    // Pictures of 310 × 62 and 310 × 31 pixels for the header and the footer.
    f.picture("vum_ent.BMP", 310, 62);
    f.picture("pen_pied.BMP", 310, 31);
    QWidget* w = f.openRange("T_docedt3", "LIV", "201", "201");
    click(w, "Option4_1");
    ASSERT_TRUE(click(w, "Cmdok"));
    const QString r = f.print.lastRecording();
    // VUM chosen: its header picture (310 px = 4650 twips, drawn at a 3.1th), no footer.
    EXPECT_TRUE(r.contains("picture 600 200 1500 300")) << r.left(400).toStdString();
    // No picture at the foot's Y 14800 once VUM is chosen.
    EXPECT_FALSE(r.contains("picture 600 14800"));
}

// ---- PDF ----

TEST(BarcodePdf, SymbolsDecodeFromTheRenderedPage) {
    // Both tools are looked up on the PATH, and the test is skipped when either is missing.
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    const QString zbarimg = QStandardPaths::findExecutable("zbarimg");
    if (pdftoppm.isEmpty() || zbarimg.isEmpty()) GTEST_SKIP() << "pdftoppm or zbarimg missing";
    PrintingFixture f;
    barcodeInvoice(f);
    // BORVEX_SCREENSHOT_DIR, when set, keeps the PDF and PNG; otherwise they go into the fixture's
    // dossier.
    const QString dir = qEnvironmentVariable("BORVEX_SCREENSHOT_DIR").isEmpty()
                            ? f.dossier.root()
                            : qEnvironmentVariable("BORVEX_SCREENSHOT_DIR");
    const QString pdf = dir + "/facture_codes_barre.pdf";
    {
        // The block ends the printer's life before the PDF's size is read.
        print::Printer printer(std::make_unique<print::QPrinterBackend>(QString(), pdf));
        printing::DocumentSource source(f.db(), sales::tablesOf(sales::DocKind::Invoice));
        printing::PrintEnvironment env(f.state);
        f.state.type_doc = "FAC";
        BarcodeLayout layout(source, printer, env);
        layout.run(PrintingFixture::range("000401", "000401"));
        printer.endDoc();
    }
    // More than 1000 bytes shows that a page was really written.
    ASSERT_GT(QFileInfo(pdf).size(), 1000);
    QProcess render;
    // Renders only page 1 at 300 dpi to PNG, under the given prefix.
    render.start(pdftoppm, {"-r", "300", "-f", "1", "-l", "1", "-png", pdf, dir + "/facture_codes_barre"});
    ASSERT_TRUE(render.waitForFinished(60000));
    // pdftoppm adds a page suffix to the prefix, hence the pattern.
    const QStringList pngs = QDir(dir).entryList({"facture_codes_barre*.png"});
    ASSERT_FALSE(pngs.isEmpty());
    QProcess scan;
    // -q and --raw make zbarimg print only the decoded data, one symbol per line.
    scan.start(zbarimg, {"-q", "--raw", dir + "/" + pngs.first()});
    ASSERT_TRUE(scan.waitForFinished(60000));
    const QStringList decoded = QString::fromUtf8(scan.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // The first page holds the symbols of the 7- and 14-digit codes.
    for (const char* code : {"3102204", "3104411"})
        EXPECT_TRUE(decoded.contains(code)) << code << " in " << decoded.join(",").toStdString();
}

}  // namespace
}  // namespace borvex::testing
