// The printed proforma through T_docedt4, as the user prints it: golden files of the recording
// printer (tests/sales/golden/, BORVEX_UPDATE_GOLDEN=1 rewrites them), the totals stored in the
// header, the range and copies, and the entry window shown again however the print ends.
#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QTest>

#include "fixtures/golden.h"
#include "printing/printing_fixture.h"
#include "sales/proforma_fixture.h"
#include "printing/T_docedt4.h"
#include "printing/register.h"

namespace borvex::sales {
namespace {

using namespace printing;

using testing::click;
using testing::compactRecording;
// The proforma windows with the printing area's windows beside them.
struct ProformaWindows : testing::ProformaWindows {
    explicit ProformaWindows(const QString& inst = QStringLiteral("KA"),
                             const QString& acc = QString(), const QString& user = QString())
        : testing::ProformaWindows(inst, acc, user) {
        printing::registerWindows(ctx);
    }
};

using testing::textOf;
using testing::type;

// Lines of every kind, a discount, an early-payment discount, carriage, exempt carriage, an
// advance and a currency other than the euro.
DocumentKey fullProforma(ProformaWindows& t) {
    t.addArticle("V2", "N", {{"art_tva", "2"}, {"art_pv1", 50.0}, {"art_li2", ""},
                             {"art_nho", "NON SOUMIS"}});
    const DocumentKey k = t.create("15/03/2024");
    EXPECT_TRUE(t.article(k, "K1", 2).ok());  // 180.00 at 5.5 %, discount 10
    EXPECT_TRUE(t.article(k, "N1", 1).ok());  // 100.00 at 5.5 %
    EXPECT_TRUE(t.freeText(k, "Délai de livraison : 8 jours").ok());
    EXPECT_TRUE(t.article(k, "V2", 3).ok());  // 150.00 at 20 %
    EXPECT_TRUE(t.textArticle(k, "Notice en français\r\nà joindre").ok());
    t.pdb().exec(
        "UPDATE strface SET fac_rem = 10, fac_esc = 2, fac_port = 15, fac_exo = 10, "
        "fac_acpt = 50, fac_fco = 'N', fac_mon = 'FRF', fac_eur = 655957, fac_rglt = '30', "
        "fac_ech = '15/04/2024'");
    return k;
}

// Prints `first`..`last` from the menu's reprint, `copies` copies; the recording.
QString reprint(ProformaWindows& t, const QString& first, const QString& last,
                const QString& copies = "1") {
    t.state.mode_edt = "RED";
    QWidget* w = t.windows.open("T_docedt4");
    EXPECT_TRUE(w);
    if (!w) return {};
    testing::showWindow(w);
    EXPECT_EQ(w->windowTitle(), "Edition des Proformas");
    type(w, "txtfirstfac", first);
    type(w, "txtlastfac", last);
    EXPECT_TRUE(click(w, "cmdvalide"));
    type(w, "txtexpfa", copies);
    EXPECT_TRUE(click(w, "Cmdok"));
    EXPECT_FALSE(t.windows.isLoaded("T_docedt4"));
    return t.print.recordings().isEmpty() ? QString() : t.print.lastRecording();
}

TEST(ProformaPrint, DiscountsCarriageAndTheEuroLineWithTheirTotalsStored) {
    ProformaWindows t;
    const DocumentKey k = fullProforma(t);
    const QString printed = reprint(t, "1", "1");
    EXPECT_TRUE(t.messages.shown.isEmpty()) << t.messages.shown.join(" | ").toStdString();
    testing::expectGoldenFile("sales/golden", "proforma_remises_port_euro",
                              compactRecording(printed));
    // By hand: bases 280.00 (code 1) and 150.00 (code 2), 430.00 in all; discount 43.00, early
    // payment (430 - 43) x 2 % = 7.74; net bases 246.96 and 132.30; VAT 13.58 (13.5828 cut)
    // and 26.46; carriage 15.00 + 3.00; total 260.54 + 158.76 + 18.00 + 10.00 = 447.30.
    const db::Record h = t.headerRow(k);
    EXPECT_DOUBLE_EQ(h.number("fac_ht"), 430);
    EXPECT_DOUBLE_EQ(h.number("fac_tv1"), 13.58);
    EXPECT_DOUBLE_EQ(h.number("fac_tv2"), 26.46);
    EXPECT_DOUBLE_EQ(h.number("fac_tv3"), 0);
    EXPECT_DOUBLE_EQ(h.number("fac_tvp"), 3);
    EXPECT_DOUBLE_EQ(h.number("fac_mes"), 7.74);
    EXPECT_DOUBLE_EQ(h.number("fac_ttc"), 447.30);
    // Net to pay 397.30 FRF, 60.57 euros.
    EXPECT_TRUE(printed.contains("\"397.30  FRF\"") || printed.contains("\"397,30  FRF\""));
    EXPECT_TRUE(printed.contains("60.57 Euros") || printed.contains("60,57 Euros"));
    EXPECT_EQ(t.state.type_doc, "");  // a proforma's print leaves type_doc alone
}

TEST(ProformaPrint, TheQuoteVariant) {
    ProformaWindows t("KA", "KR", "DUPONT");
    t.addClient("000321", {{"clt_nom", "CLINIQUE DES PINS"},
                           {"clt_l1", "Avenue des Pins"},
                           {"clt_l5", "06000 NICE"},
                           {"clt_exp", "N"},
                           {"clt_tel1", "04 93 00 00 00"},
                           {"clt_fax1", "04 93 00 00 01"},
                           {"clt_rep", "R7"},
                           {"clt_rgt", "30"}});
    t.addRow("strparam", {{"cod_par", "R"}, {"num_par", "R7"}, {"lib_par", "M. LEROY"},
                          {"gsm_par", "06 11 22 33 44"}});
    t.addArticle("L3", "N", {{"art_lib3", "Troisième libellé"}, {"art_tva", "2"}});
    const DocumentKey k = t.create("15/03/2024", "000321");
    ASSERT_TRUE(t.article(k, "L3", 2).ok());
    t.pdb().exec("UPDATE strface SET fac_rglt = '30', fac_pat = 'Mme MARTIN'");
    // The pictures of the access code KR: the header at its size, the footer at half.
    for (const auto& [name, width] : {std::pair{"ent_KR.BMP", 200}, {"pied_KR.BMP", 300}}) {
        QImage image(width, 40, QImage::Format_RGB32);
        image.fill(Qt::darkBlue);
        image.save(t.dossier.programFolder() + "/" + name, "BMP");
    }
    const QString printed = reprint(t, "1", "1");
    testing::expectGoldenFile("sales/golden", "devis_kr", compactRecording(printed));
    EXPECT_TRUE(printed.contains("DEVIS N° 000001 du 15/03/2024"));
    EXPECT_TRUE(printed.contains("Mode de Règlement : 30 jours - Devis suivi par : Mme MARTIN"));
}

TEST(ProformaPrint, AnArticleOfSeveralLppCodesPrintsThemAsTheSalesDocumentsDo) {
    ProformaWindows t;
    t.addArticle("M2", "N", {{"art_lpp", "MULTI"}});
    t.addArticle("M3", "N", {{"art_lpp", "MULTI"}});
    t.addArticle("M0", "N", {{"art_lpp", "MULTI"}});  // no strartlpp row: "MULTI" it stays
    t.addRow("strartlpp", {{"lpp_ref", "M2"}, {"lpp_1", "1234567"}, {"lpp_2", "7654321"}});
    t.addRow("strartlpp",
             {{"lpp_ref", "M3"}, {"lpp_1", "1234567"}, {"lpp_2", "7654321"}, {"lpp_3", "2222222"}});
    const DocumentKey k = t.create("15/03/2024");
    for (const char* ref : {"M2", "M3", "M0"}) ASSERT_TRUE(t.article(k, ref, 1).ok()) << ref;
    EXPECT_EQ(t.pdb().scalar("SELECT count(*) FROM strfacl WHERE fac_tip = 'MULTI'").toInt(), 3);
    const QString printed = reprint(t, "1", "1");
    EXPECT_TRUE(printed.contains("\"1234567/7654321\""));
    EXPECT_TRUE(printed.contains("\"1234567 / 7654321 / 2222222\""));
    EXPECT_EQ(printed.count("\"MULTI\""), 1);
}

TEST(ProformaPrint, SeveralPagesCarryTheirAmountForward) {
    ProformaWindows t("KB");
    const DocumentKey k = t.create("20/02/2004");  // before LPP codes: the TIPS heading
    for (int i = 0; i < 24; ++i) ASSERT_TRUE(t.article(k, i % 2 ? "K1" : "N1", 1).ok());
    const QString printed = reprint(t, "1", "1", "2");
    testing::expectGoldenFile("sales/golden", "proforma_pages_deux_exemplaires",
                              compactRecording(printed));
    EXPECT_EQ(printed.count("\"Report : "), 6);  // 2 copies of 3 pages carried forward
    EXPECT_TRUE(printed.contains("TIPS / HOMOLOGATION"));
    EXPECT_DOUBLE_EQ(t.headerRow(k).number("fac_ht"), 12 * 100 + 12 * 90);
}

TEST(ProformaPrint, ARangePrintsEveryProformaOfItsNumbersInOrder) {
    ProformaWindows t;
    // Stored out of order, and the range's first number borne by none.
    t.addProformaHeader("2024", "000007", {{"fac_nom", "SEPT"}, {"fac_datf", "01/04/2024"}});
    t.addProformaHeader("2024", "000003", {{"fac_nom", "TROIS"}, {"fac_datf", "01/04/2024"}});
    t.addProformaHeader("2024", "000005", {{"fac_nom", "CINQ"}, {"fac_datf", "01/04/2024"}});
    t.addProformaHeader("2024", "000009", {{"fac_nom", "NEUF"}, {"fac_datf", "01/04/2024"}});
    const QString printed = reprint(t, "2", "8");
    const int three = printed.indexOf("PROFORMA N° 000003");
    const int five = printed.indexOf("PROFORMA N° 000005");
    const int seven = printed.indexOf("PROFORMA N° 000007");
    EXPECT_GE(three, 0);
    EXPECT_GT(five, three);
    EXPECT_GT(seven, five);
    EXPECT_FALSE(printed.contains("000009"));
    EXPECT_EQ(printed.count("\npage "), 3);  // each on its own sheet, none blank
    // The range is refused when it runs backwards.
    t.state.mode_edt = "RED";
    QWidget* w = t.windows.open("T_docedt4");
    ASSERT_TRUE(w);
    type(w, "txtfirstfac", "9");
    type(w, "txtlastfac", "3");
    ASSERT_TRUE(click(w, "cmdvalide"));
    EXPECT_EQ(t.messages.last(), "N° FIN > N° DEBUT ??? ");
    EXPECT_EQ(textOf(w, "txtfirstfac"), "000009");
}

TEST(ProformaPrint, EnterInTheCopiesBoxPrintsAsOkDoes) {
    ProformaWindows t;
    t.addProformaHeader("2024", "000003", {{"fac_nom", "TROIS"}, {"fac_datf", "01/04/2024"}});
    t.state.mode_edt = "RED";
    QWidget* w = t.windows.open("T_docedt4");
    ASSERT_TRUE(w);
    testing::showWindow(w);
    type(w, "txtfirstfac", "3");
    type(w, "txtlastfac", "3");
    ASSERT_TRUE(click(w, "cmdvalide"));
    type(w, "txtexpfa", "1");
    QTest::keyClick(testing::child<QLineEdit>(w, "txtexpfa"), Qt::Key_Return);
    testing::settle();
    EXPECT_FALSE(t.windows.isLoaded("T_docedt4"));
    ASSERT_FALSE(t.print.recordings().isEmpty());
    EXPECT_TRUE(t.print.lastRecording().contains("PROFORMA N° 000003"));
}

TEST(ProformaPrint, OneVatRateForLinesAndTotalsAndNoVatWithoutIt) {
    ProformaWindows t;
    t.addArticle("C9", "N", {{"art_tva", "9"}});  // no strparfac row: 19.6 % on the line
    t.addClient("000789", {{"clt_nom", "EXPORT SA"}, {"clt_exp", "O"}});
    const DocumentKey a = t.create("15/03/2024");
    ASSERT_TRUE(t.article(a, "C9", 1).ok());
    EXPECT_DOUBLE_EQ(t.proformaLines(a)[0].number("fac_ttc"), 119.60);
    const DocumentKey b = t.create("15/03/2024", "000789");
    ASSERT_TRUE(t.article(b, "K1", 1).ok());
    // With a discount the VAT is computed again from the rates; carriage bears code 2's.
    t.pdb().exec("UPDATE strface SET fac_rem = 10, fac_port = 10, fac_mon = 'USD', fac_eur = 0");
    reprint(t, "1", "2");
    EXPECT_TRUE(t.messages.shown.isEmpty()) << t.messages.shown.join(" | ").toStdString();
    EXPECT_DOUBLE_EQ(t.headerRow(a).number("fac_tv3"), 17.64);  // 90.00 x 19.6 %
    EXPECT_DOUBLE_EQ(t.headerRow(a).number("fac_tvp"), 2);
    EXPECT_DOUBLE_EQ(t.headerRow(a).number("fac_ttc"), 90 + 17.64 + 12);
    // The export proforma bears no VAT, on its bases nor on its carriage.
    EXPECT_DOUBLE_EQ(t.headerRow(b).number("fac_tv1"), 0);
    EXPECT_DOUBLE_EQ(t.headerRow(b).number("fac_tvp"), 0);
    EXPECT_DOUBLE_EQ(t.headerRow(b).number("fac_ttc"), 90 + 10);
    // A rate of 0 gives no euro line rather than a division by zero.
    EXPECT_FALSE(t.print.lastRecording().contains("Euros"));
}

TEST(ProformaPrint, RowsWithoutReferenceEndTheirTextBlock) {
    ProformaWindows t;
    const DocumentKey k = t.create("15/03/2024");
    // Older rows without reference: a text row, another, then an article.
    t.pdb().exec(
        "INSERT INTO strfacl (fac_aa, fac_no, fac_lg, fac_ref, fac_qte, fac_li1) VALUES "
        "(?, ?, '001', NULL, 0, 'Texte seul'), (?, ?, '002', NULL, NULL, 'Autre texte')",
        {k.year, k.number, k.year, k.number});
    ASSERT_TRUE(t.article(k, "N1", 1).ok());
    const QString printed = reprint(t, "1", "1");
    EXPECT_TRUE(t.messages.shown.isEmpty()) << t.messages.shown.join(" | ").toStdString();
    EXPECT_EQ(printed.count("\"Texte seul\""), 1);
    EXPECT_EQ(printed.count("\"Autre texte\""), 1);
    EXPECT_EQ(printed.count("\"Libellé N1\""), 1);
    EXPECT_DOUBLE_EQ(t.headerRow(k).number("fac_ht"), 100);
}

TEST(ProformaPrint, FromTheEntryWindowWhichComesBackHoweverThePrintEnds) {
    ProformaWindows t;
    const DocumentKey k = t.create("15/03/2024");
    ASSERT_TRUE(t.article(k, "K1", 1).ok());
    t.create("16/03/2024");
    QWidget* entry = t.open();
    ASSERT_TRUE(click(entry, "CmdPrecede"));
    ASSERT_TRUE(click(entry, "cmdedt"));
    QWidget* w = t.windows.find("T_docedt4");
    ASSERT_TRUE(w && w->isVisible());
    EXPECT_FALSE(entry->isVisible());
    EXPECT_EQ(t.state.mode_edt, "EDT");
    EXPECT_EQ(t.state.num_deb, k.number);
    EXPECT_EQ(textOf(w, "txtexpfa"), "1");
    ASSERT_TRUE(click(w, "Cmdok"));
    EXPECT_TRUE(entry->isVisible());
    EXPECT_EQ(textOf(entry, "txtno"), k.number);
    ASSERT_EQ(t.print.recordings().size(), 1);
    EXPECT_TRUE(t.print.lastRecording().contains("PROFORMA N° 000001"));
    EXPECT_DOUBLE_EQ(t.headerRow(k).number("fac_ttc"), 94.95);

    // Closed from its title bar, or cancelled in the print dialog: the entry window is back.
    ASSERT_TRUE(click(entry, "cmdedt"));
    w = t.windows.find("T_docedt4");
    ASSERT_TRUE(w);
    w->close();
    testing::settle();
    EXPECT_TRUE(entry->isVisible());
    t.windows.unload("T_docedt4");
    t.print.setChooser(print::PrintService::cancelChooser());
    ASSERT_TRUE(click(entry, "cmdedt"));
    w = t.windows.find("T_docedt4");
    ASSERT_TRUE(click(w, "Cmdok"));
    EXPECT_TRUE(t.messages.shown.isEmpty()) << t.messages.shown.join(" | ").toStdString();
    EXPECT_TRUE(entry->isVisible());
    EXPECT_EQ(t.print.recordings().size(), 1);
}

}  // namespace
}  // namespace borvex::sales
