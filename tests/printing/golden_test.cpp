// Printed documents of both standard windows as golden files (tests/printing/golden/), driven
// through the windows as the user does: range, options, OK. BORVEX_UPDATE_GOLDEN=1 rewrites.
#include "fixtures/golden.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

#include "documents.h"
#include "layout_checker.h"

namespace borvex::testing {
namespace {

// One golden file per case. The case's name is both the test's name and the golden file's name.
// `window`, `typeDoc`, `first` and `last` are handed to openRange, and `installation` and `access`
// build the fixture. Every case leaves `access` empty except edt2_ka_kr, whose access is "KR".
struct GoldenCase {
    const char* name;
    const char* window;
    const char* installation;
    const char* access;
    const char* typeDoc;
    const char* first;
    const char* last;
    // Runs on the fresh fixture before the print window opens, so the window reads the documents
    // it writes.
    std::function<void(PrintingFixture&)> build;
    std::function<void(PrintingFixture&, QWidget*)> options;  // before OK; none: the defaults
};

// GoogleTest's printer finds this overload for the parameter, so a failure names the case instead
// of dumping the struct's bytes, std::function members included.
void PrintTo(const GoldenCase& c, std::ostream* os) {
    *os << c.name;
}

// The option of the *_non_valorisee cases, typed into the print window before OK. Those cases
// print the same delivery note 201 as their *_valorisee counterparts.
void unvalued(PrintingFixture&, QWidget* w) {
    type(w, "Txtval", "N");
}
// The option of the *_recap cases. It is the counterpart of the *_detail cases over the same
// invoice 103 with two delivery notes.
void recap(PrintingFixture&, QWidget* w) {
    click(w, "Option3_1");
}

// Built once on first call and returned by reference for ValuesIn. Names must stay unique and made
// only of letters, digits and underscores, since GoogleTest takes them as test names.
const std::vector<GoldenCase>& cases() {
    static const std::vector<GoldenCase> all{
        // Both windows over the same documents.
        {"edt2_facture_remise_escompte",
         "T_docedt2",
         "KG",
         "",
         "FAC",
         "101",
         "101",
         [](PrintingFixture& f) { docs::invoiceWithDiscounts(f); },
         {}},
        {"edt1_facture_remise_escompte",
         "T_docedt",
         "KJ",
         "",
         "FAC",
         "101",
         "101",
         [](PrintingFixture& f) { docs::invoiceWithDiscounts(f); },
         {}},
        {"edt2_avoir",
         "T_docedt2",
         "KG",
         "",
         "FAC",
         "102",
         "102",
         [](PrintingFixture& f) { docs::creditNote(f); },
         {}},
        {"edt1_avoir",
         "T_docedt",
         "KJ",
         "",
         "FAC",
         "102",
         "102",
         [](PrintingFixture& f) { docs::creditNote(f); },
         {}},
        {"edt2_livraison_valorisee",
         "T_docedt2",
         "KG",
         "",
         "LIV",
         "201",
         "201",
         [](PrintingFixture& f) {
             // Only the KG delivery-note cases put this picture in the dossier. The KJ ones over
             // the same note print without it.
             docs::deliveryNote(f);
             f.picture("dosbl_KG.BMP", 60, 40);
         },
         {}},
        {"edt2_livraison_non_valorisee", "T_docedt2", "KG", "", "LIV", "201", "201",
         [](PrintingFixture& f) {
             docs::deliveryNote(f);
             f.picture("dosbl_KG.BMP", 60, 40);
         },
         unvalued},
        {"edt1_livraison_valorisee",
         "T_docedt",
         "KJ",
         "",
         "LIV",
         "201",
         "201",
         [](PrintingFixture& f) { docs::deliveryNote(f); },
         {}},
        {"edt1_livraison_non_valorisee", "T_docedt", "KJ", "", "LIV", "201", "201",
         [](PrintingFixture& f) { docs::deliveryNote(f); }, unvalued},
        {"edt2_facture_deux_bl_detail",
         "T_docedt2",
         "KA",
         "",
         "FAC",
         "103",
         "103",
         [](PrintingFixture& f) { docs::invoiceWithTwoNotes(f); },
         {}},
        {"edt2_facture_deux_bl_recap", "T_docedt2", "KA", "", "FAC", "103", "103",
         [](PrintingFixture& f) { docs::invoiceWithTwoNotes(f); }, recap},
        {"edt1_facture_deux_bl_detail",
         "T_docedt",
         "KJ",
         "",
         "FAC",
         "103",
         "103",
         [](PrintingFixture& f) { docs::invoiceWithTwoNotes(f); },
         {}},
        {"edt1_facture_deux_bl_recap", "T_docedt", "KJ", "", "FAC", "103", "103",
         [](PrintingFixture& f) { docs::invoiceWithTwoNotes(f); }, recap},
        {"edt2_consignation",
         "T_docedt2",
         "KG",
         "",
         "CSG",
         "301",
         "301",
         [](PrintingFixture& f) { docs::consignments(f); },
         {}},
        {"edt2_avg",
         "T_docedt2",
         "KG",
         "",
         "AVG",
         "302",
         "302",
         [](PrintingFixture& f) { docs::consignments(f); },
         {}},
        {"edt1_consignation_et_avg",
         "T_docedt",
         "KJ",
         "",
         "CSG",
         "301",
         "302",
         [](PrintingFixture& f) { docs::consignments(f); },
         {}},
        {"edt2_saut_de_page",
         "T_docedt2",
         "KG",
         "",
         "LIV",
         "202",
         "202",
         [](PrintingFixture& f) { docs::longDeliveryNote(f); },
         {}},
        {"edt1_saut_de_page",
         "T_docedt",
         "KJ",
         "",
         "LIV",
         "202",
         "202",
         [](PrintingFixture& f) { docs::longDeliveryNote(f); },
         {}},
        // Installation variants.
        {"edt2_ka_kr",
         "T_docedt2",
         "KA",
         "KR",
         "LIV",
         "201",
         "201",
         [](PrintingFixture& f) {
             // Sets the user code before the documents are built. The notes below then alter note
             // 000201 after deliveryNote has written it.
             f.state.cod_uti = "U1";
             docs::deliveryNote(f);
             f.db().exec(
                 "UPDATE strlivl SET fac_li3 = 'Troisième libellé', fac_fref = 'FR-9' "
                 "WHERE fac_lg = '001'");
             f.db().exec("UPDATE strlivl SET fac_tip = 'NSOUMIS' WHERE fac_lg IN ('002', '003')");
             // A second database of the dossier with a row keyed by the note's number 000201. Its
             // second line is blanks only.
             db::Database blent = f.dossier.open("blent.mdb");
             blent.exec(
                 "INSERT INTO strbl (bl_cod, bl_l1, bl_l2, bl_l3) VALUES "
                 "('000201', 'Bloc opératoire', '  ', 'Entrée B')");
             f.picture("ent_KR.BMP", 200, 60);
             f.picture("pied_KR.BMP", 300, 30);
             f.picture("ent_KA.BMP", 10, 10);  // not the picture code of an access KR
         },
         {}},
        {"edt2_kl",
         "T_docedt2",
         "KL",
         "",
         "FAC",
         "101",
         "101",
         [](PrintingFixture& f) { docs::invoiceWithDiscounts(f); },
         {}},
        {"edt2_km",
         "T_docedt2",
         "KM",
         "",
         "FAC",
         "101",
         "101",
         [](PrintingFixture& f) {
             docs::invoiceWithDiscounts(f);
             // Applied to every invoice of the dossier. The factor's name, address, phone and bank
             // then come from the settings alone.
             f.db().exec("UPDATE strface SET fac_clm = 'N'");
             f.settings.setValue("factor/name", "FACTOR SA");
             f.settings.setValue("factor/address", "12 rue des Banques 75002 PARIS");
             f.settings.setValue("factor/phone", "01 23 45 67 89");
             f.settings.setValue("factor/bank", "IBAN FR76 3000 4000 0500 0012 3456 789");
         },
         {}},
        {"edt1_kb",
         "T_docedt",
         "KB",
         "",
         "FAC",
         "101",
         "101",
         [](PrintingFixture& f) {
             // The KB letterhead pictures, at the sizes the layout has to fit.
             docs::invoiceWithDiscounts(f);
             f.picture("ent_KB.BMP", 400, 120);
             f.picture("pied_KB.BMP", 390, 52);
         },
         {}},
        {"edt1_kf_recap", "T_docedt", "KF", "", "FAC", "103", "103",
         [](PrintingFixture& f) { docs::invoiceWithTwoNotes(f); }, recap},
    };
    return all;
}

class Golden : public ::testing::TestWithParam<GoldenCase> {};

// Order matters: build fills the dossier, openRange opens the window on the range, options change
// it, then OK prints.
TEST_P(Golden, PrintsAsTheReference) {
    const GoldenCase& c = GetParam();
    PrintingFixture f(c.installation, c.access);
    c.build(f);
    QWidget* w = f.openRange(c.window, c.typeDoc, c.first, c.last);
    ASSERT_TRUE(w);
    // An empty std::function skips this step, so the window prints with its defaults.
    if (c.options) c.options(f, w);
    ASSERT_TRUE(click(w, "Cmdok"));
    // Exactly one recording is expected. When that fails, the messages shown tell why nothing, or
    // more, was printed.
    ASSERT_EQ(f.print.recordings().size(), 1) << f.messages.shown.join(" | ").toStdString();
    // A case prints without a single message box, questions included.
    EXPECT_TRUE(f.messages.shown.isEmpty()) << f.messages.shown.join(" | ").toStdString();
    // The compacted recording is what the golden file holds. The layout check below takes the full
    // recording.
    expectGoldenFile("printing/golden", c.name, compactRecording(f.print.lastRecording()));
    // The footer expected on every page is the one the state holds after printing. With
    // BORVEX_PDF_DIR set, the case's name also names its PDF and text copy.
    expectReadable(f.print.lastRecording(), f.state.pied_doc, c.name);
}

// The generator makes test names such as Documents/Golden.PrintsAsTheReference/edt2_avoir.
INSTANTIATE_TEST_SUITE_P(Documents, Golden, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<GoldenCase>& info) {
                             return std::string(info.param.name);
                         });

// BORVEX_PDF_GOLDEN=<folder of golden files> BORVEX_PDF_DIR=<folder>: each golden file drawn to
// a PDF, with what the layout checker finds on it, to compare pages before and after a change of
// layout.
TEST(GoldenPdf, DrawsEveryGoldenFileOfAFolder) {
    const QString from = qEnvironmentVariable("BORVEX_PDF_GOLDEN");
    const QString to = qEnvironmentVariable("BORVEX_PDF_DIR");
    // Without both variables nothing is drawn and the test is reported skipped, not passed.
    if (from.isEmpty() || to.isEmpty()) GTEST_SKIP() << "BORVEX_PDF_GOLDEN and BORVEX_PDF_DIR";
    for (const QFileInfo& file : QDir(from).entryInfoList({"*.txt"}, QDir::Files)) {
        QFile f(file.filePath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Golden files hold the compacted form that PrintsAsTheReference writes, so each one is
        // expanded back before it is drawn and checked.
        const QString recording = expandedRecording(QString::fromUtf8(f.readAll()));
        // Named after the file without its extension: edt2_avoir.txt gives edt2_avoir.pdf.
        recordingToPdf(recording, to + "/" + file.completeBaseName() + ".pdf");
        // What the checker finds on that page, beside it.
        LayoutExpectations expect;
        // One fixed footer for every file. layoutFaults counts footers only when some page of the
        // recording carries this text, so layouts without it raise no footer fault.
        // clearOfDrawnRules stays false here, so texts near drawn rules go unreported.
        expect.footer = QStringLiteral("SOCIETE TEST - SAS au capital de 10 000 EUR");
        QFile faults(to + "/" + file.completeBaseName() + ".faults.txt");
        ASSERT_TRUE(faults.open(QIODevice::WriteOnly));
        // Written even when nothing is found, leaving an empty faults file beside the PDF.
        faults.write(layoutFaults(recording, expect).join('\n').toUtf8());
    }
}

}  // namespace
}  // namespace borvex::testing
