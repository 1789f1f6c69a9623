// The statistics window driven as the user does: the span of statd or the question at once,
// the refused periods, a regeneration from the dossier's invoices, a missing folder named
// before statd is touched, the selection ("Edition vide"), pages that follow mode_menu, the
// print (and its cancel) and the export.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/print/page_view.h"
#include "platform/ui/date_box.h"
#include "reports/statistics_export.h"
#include "shell/menu_dispatch.h"
#include "statistics_fixture.h"

namespace borvex::reports {
namespace {

using testing::child;
using testing::click;
using testing::textOf;
using testing::type;

// Defaults to installation KA. SetUp selects statistic 1 and leaves two statd rows: client 000001,
// invoice 000005 of 10/01/2024, net 100; and client 000002, invoice 000009 of 20/03/2024, net 50.
// These set the span shown and the totals.
class StatisticsWindow : public ::testing::Test {
protected:
    explicit StatisticsWindow(const char* inst = "KA") : t(inst) {}
    void SetUp() override {
        t.state.mode_menu = "1";
        t.addStat("000001", "A", 100, {{"sta_datf", "20240110"}, {"sta_no", "000005"}});
        t.addStat("000002", "B", 50, {{"sta_datf", "20240320"}, {"sta_no", "000009"}});
    }
    bool shown(QWidget* w, const char* name) { return child<QWidget>(w, name)->isVisible(); }
    // Counts statd rows, so tests can show the file was left as it was after an abandon.
    int statRows() { return t.tri.scalar("SELECT count(*) FROM statd").toInt(); }
    // Keeps only what was recorded since the last "clear", which is the page drawn most recently.
    QString page(QWidget* w) {
        const QString all = child<print::PageView>(w, "PageView")->recordedText();
        return all.mid(all.lastIndexOf("clear"));
    }
    // Opens the window, answers No to the question and validates the selection.
    QWidget* openPages() {
        QWidget* w = t.open("T_staedt");
        t.messages.answer(false);
        click(w, "cmdsuit");
        click(w, "cmdval");
        return w;
    }

    testing::StatisticsContext t;
};

// Opening with rows shows the span in Frame2 and asks nothing. The regeneration question comes
// only with cmdsuit. No then opens the selection (Frame3) with both rows kept.
TEST_F(StatisticsWindow, ShowsTheSpanOfTheCurrentFile) {
    QWidget* w = t.open("T_staedt");
    ASSERT_TRUE(w);
    EXPECT_TRUE(shown(w, "Frame2"));
    EXPECT_EQ(textOf(w, "Label4"), "Facture n° 000005 du 10/01/2024");
    EXPECT_EQ(textOf(w, "Label5"), "Facture n° 000009 du 20/03/2024");
    EXPECT_TRUE(t.messages.shown.isEmpty());
    t.messages.answer(false);
    click(w, "cmdsuit");
    EXPECT_EQ(t.messages.last(), stats::kRegenerateQuestion);
    EXPECT_TRUE(shown(w, "Frame3"));
    EXPECT_FALSE(shown(w, "Frame2"));
    EXPECT_EQ(statRows(), 2);
}

// With statd empty, the question comes as the window opens and the span stage (Frame2) is skipped.
TEST_F(StatisticsWindow, AnEmptyFileAsksAtOnce) {
    t.tri.exec("DELETE FROM statd");
    t.messages.answer(false);
    QWidget* w = t.open("T_staedt");
    ASSERT_TRUE(w);
    EXPECT_EQ(t.messages.shown, QStringList{stats::kRegenerateQuestion});
    EXPECT_FALSE(shown(w, "Frame2"));
    EXPECT_TRUE(shown(w, "Frame3"));
}

TEST_F(StatisticsWindow, ARefusedPeriodClosesAndKeepsTheFile) {
    // The end is always 10/03/2004. The messages after the first, which is the regeneration
    // question, are the period checks followed by "Opération abandonnée". Each time the window
    // unloads and statd keeps its two rows.
    const std::pair<const char*, QStringList> cases[] = {
        {"__/__/____", {"date obligatoire", "date fin < date début", "Opération abandonnée"}},
        {"31/02/2004", {"date début non valide", "Opération abandonnée"}},
        {"11/03/2004", {"date fin < date début", "Opération abandonnée"}},
    };
    for (const auto& [from, messages] : cases) {
        QWidget* w = t.open("T_staedt");
        t.messages.clear();
        t.messages.answer(true);
        click(w, "cmdsuit");
        EXPECT_TRUE(shown(w, "Frame1"));
        EXPECT_FALSE(shown(w, "Frame24"));  // KA: no purchase-price options
        type(w, "Mskdeb", from);
        type(w, "Mskfin", "10/03/2004");
        click(w, "cmdvalide");
        testing::settle();
        EXPECT_EQ(t.messages.shown.mid(1), messages) << from;
        EXPECT_FALSE(t.windows.isLoaded("T_staedt")) << from;
        EXPECT_EQ(statRows(), 2);
    }
}

// One February invoice for client 000042, with a single line of 2 at 60.0. Regenerating over
// 01–29/02/2024 replaces the two old rows with one, named from strclient. The page shows the code,
// two spaces, then the name.
TEST_F(StatisticsWindow, ARegenerationReplacesTheFileThenOffersTheSelection) {
    t.main.insert("strclient", testing::row({{"clt_cod", "000042"},
                                             {"clt_nom", "CLINIQUE NORD"},
                                             {"clt_l5", "59000 LILLE"}}));
    t.sales.insert("strface", testing::row({{"fac_aa", "2024"},
                                            {"fac_no", "000100"},
                                            {"fac_lg", "ENT"},
                                            {"fac_clt", "000042"},
                                            {"tri_datf", "20240215"}}));
    t.sales.insert("strfacl", testing::row({{"fac_aa", "2024"},
                                            {"fac_no", "000100"},
                                            {"fac_lg", "001"},
                                            {"fac_clt", "000042"},
                                            {"fac_ref", "A"},
                                            {"fac_qte", 2},
                                            {"fac_pv", 60.0},
                                            {"fac_ht", 120.0},
                                            {"fac_tar", "H"}}));
    QWidget* w = t.open("T_staedt");
    t.messages.answer(true);
    click(w, "cmdsuit");
    type(w, "Mskdeb", "01/02/2024");
    type(w, "Mskfin", "29/02/2024");
    click(w, "cmdvalide");
    EXPECT_TRUE(shown(w, "Frame3"));
    EXPECT_EQ(t.tri.select("SELECT sta_clt, sta_nom FROM statd").value(0).text("sta_nom"),
              "CLINIQUE NORD");
    EXPECT_EQ(statRows(), 1);
    click(w, "cmdval");
    EXPECT_TRUE(page(w).contains("\"000042  CLINIQUE NORD\""));
}

// Option1_1 opens the client range (Frame10). Typing "3" then tab pads it to "000003". No row has
// that client, so kEmptyStatistic is shown, the window closes and statd is kept.
TEST_F(StatisticsWindow, AnEmptySelectionClosesTheWindow) {
    QWidget* w = t.open("T_staedt");
    t.messages.answer(false);
    click(w, "cmdsuit");
    child<QRadioButton>(w, "Option1_1")->click();
    EXPECT_TRUE(shown(w, "Frame10"));
    type(w, "txtselcltdeb", "3");
    testing::tab();
    EXPECT_EQ(textOf(w, "txtselcltdeb"), "000003");
    click(w, "cmdval");
    testing::settle();
    EXPECT_EQ(t.messages.last(), stats::kEmptyStatistic);
    EXPECT_FALSE(t.windows.isLoaded("T_staedt"));
    EXPECT_EQ(statRows(), 2);
}

TEST_F(StatisticsWindow, AllEmptiesTheBoxAndAQuoteSelectsNothing) {
    QWidget* w = t.open("T_staedt");
    t.messages.answer(false);
    click(w, "cmdsuit");
    child<QRadioButton>(w, "Option1_10")->click();
    type(w, "txtselref", "B");
    // Option1_11 ("all") empties the reference typed under Option1_10. The family "O'K" then
    // matches no row, so the quote is taken only as a value.
    child<QRadioButton>(w, "Option1_11")->click();
    EXPECT_EQ(textOf(w, "txtselref"), "");
    child<QRadioButton>(w, "Option1_3")->click();
    type(w, "txtselfam", "O'K");
    click(w, "cmdval");
    testing::settle();
    EXPECT_EQ(t.messages.last(), stats::kEmptyStatistic);
}

// The title follows mode_menu as it stands when CmdDébut is pressed, not when the window opened.
// The "Du … au …" line comes from statd's span. Cmdfin closes the window.
TEST_F(StatisticsWindow, PagesFollowTheStatisticChosenLast) {
    QWidget* w = openPages();
    EXPECT_TRUE(shown(w, "FrmVisu"));
    EXPECT_TRUE(page(w).contains("\"Statistiques par Client\""));
    EXPECT_TRUE(page(w).contains("\"Du 10/01/2024 au 20/03/2024\""));
    t.state.mode_menu = "2";  // the menu while the pages show
    click(w, "CmdDébut");
    EXPECT_TRUE(page(w).contains("\"Statistiques par Article\""));
    EXPECT_TRUE(page(w).contains("\"ARTICLE B\""));
    click(w, "Cmdfin");
    testing::settle();
    EXPECT_FALSE(t.windows.isLoaded("T_staedt"));
}

// With Option5_1 the print is landscape and has a PU/NET column. Afterwards the pages show again
// and the choice frame (Frame28) hides. With a cancelled chooser nothing is said and the window
// unloads.
TEST_F(StatisticsWindow, PrintsThenShowsTheFirstPageAgain) {
    QWidget* w = openPages();
    click(w, "Cmdimp");
    EXPECT_TRUE(shown(w, "Frame28"));
    child<QRadioButton>(w, "Option5_1")->click();
    click(w, "cmdchxedt");
    const QString printed = t.print.lastRecording();
    EXPECT_TRUE(printed.contains("page 1 landscape"));
    EXPECT_TRUE(printed.contains("\"PU/NET\""));
    EXPECT_TRUE(shown(w, "FrmVisu"));
    EXPECT_FALSE(shown(w, "Frame28"));

    t.print.setChooser(print::PrintService::cancelChooser());
    click(w, "Cmdimp");
    t.messages.clear();
    click(w, "cmdchxedt");
    testing::settle();
    EXPECT_TRUE(t.messages.shown.isEmpty());  // a cancel is silent
    EXPECT_FALSE(t.windows.isLoaded("T_staedt"));
}

// The export writes CASTAT.TXT and CADATA.TXT into the folder from settings. Statistic 51 cannot
// be exported, but the window stays open. A folder that does not exist gives the write error and
// closes the window.
TEST_F(StatisticsWindow, ExportsIntoTheStatisticsFolder) {
    QTemporaryDir dir;
    t.settings.setValue(os::settings_keys::kStatisticsFolder, dir.path() + '/');
    QWidget* w = openPages();
    click(w, "Cmdfic");
    EXPECT_EQ(t.messages.last(), stats::kExportDone);
    EXPECT_TRUE(QFile::exists(dir.path() + "/CASTAT.TXT"));
    EXPECT_TRUE(QFile::exists(dir.path() + "/CADATA.TXT"));
    EXPECT_TRUE(shown(w, "FrmVisu"));

    t.state.mode_menu = "51";
    click(w, "Cmdfic");
    EXPECT_EQ(t.messages.last(), stats::kExportUnavailable);
    EXPECT_TRUE(t.windows.isLoaded("T_staedt"));

    t.state.mode_menu = "1";
    t.settings.setValue(os::settings_keys::kStatisticsFolder, dir.path() + "/absent/");
    click(w, "Cmdfic");
    testing::settle();
    EXPECT_TRUE(t.messages.last().startsWith("Impossible d'écrire le fichier "));
    EXPECT_FALSE(t.windows.isLoaded("T_staedt"));
}

// Every statistic number has an enabled mnu_sta_ entry, and choosing it sets mode_menu. Choosing
// another entry while the pages show reuses the same window at the same stage; only the next page
// drawn follows the new number.
TEST_F(StatisticsWindow, MenuEntriesOpenTheWindowOnTheirStatistic) {
    shell::MenuDispatcher menu(t.ctx, {});
    menu.setLoggedIn(true);
    for (const QString& number : stats::statisticNumbers())
        EXPECT_TRUE(menu.isEnabled("mnu_sta_" + number)) << number.toStdString();
    t.messages.answer(false);
    menu.choose("mnu_sta_5");
    QWidget* w = t.windows.find("T_staedt");
    ASSERT_TRUE(w);
    EXPECT_EQ(t.state.mode_menu, "5");
    click(w, "cmdsuit");
    click(w, "cmdval");
    EXPECT_TRUE(page(w).contains("\"Statistiques par Client/Article\""));
    menu.choose("mnu_sta_97");  // the same window keeps its stage; the next page follows 97
    EXPECT_EQ(t.windows.find("T_staedt"), w);
    EXPECT_TRUE(shown(w, "FrmVisu"));
    click(w, "Cmdsuite");
    EXPECT_TRUE(page(w).contains("\"Statistiques par Fournisseur\""));
}

// The stages as the user sees them; with BORVEX_SCREENSHOT_DIR set, PNG files for a look.
TEST_F(StatisticsWindow, StagesFitTheWindow) {
    // Each stage must render to a non-null pixmap whether or not the folder variable is set.
    const auto grab = [](QWidget* w, const QString& name) {
        const QPixmap shot = w->grab();
        EXPECT_FALSE(shot.isNull());
        const QString dir = qEnvironmentVariable("BORVEX_SCREENSHOT_DIR");
        if (!dir.isEmpty()) shot.save(dir + "/" + name + ".png");
    };
    // KF shows the purchase-price options in the period stage. After that stage the window is
    // unloaded and reopened, because the selection stage needs No as the answer instead of Yes.
    t.state.cod_inst = "KF";
    QWidget* w = t.open("T_staedt");
    grab(w, "T_staedt_fichier");
    t.messages.answer(true);
    click(w, "cmdsuit");
    grab(w, "T_staedt_periode");
    t.windows.unload("T_staedt");
    w = t.open("T_staedt");
    t.messages.answer(false);
    click(w, "cmdsuit");
    child<QRadioButton>(w, "Option1_1")->click();
    grab(w, "T_staedt_selection");
    click(w, "cmdval");
    grab(w, "T_staedt_pages");
}

// Runs the window as installation KF, whose period stage offers Frame24 and the "globalite"
// question.
class StatisticsWindowKf : public StatisticsWindow {
protected:
    StatisticsWindowKf() : StatisticsWindow("KF") {}
};

TEST_F(StatisticsWindowKf, AMissingFolderIsNamedBeforeTheFileIsTouched) {
    QWidget* w = t.open("T_staedt");
    t.messages.answer(true);
    click(w, "cmdsuit");
    EXPECT_TRUE(shown(w, "Frame24"));
    // Option4_0 hides Frame25.
    child<QRadioButton>(w, "Option4_0")->click();
    EXPECT_FALSE(shown(w, "Frame25"));
    type(w, "Mskdeb", "01/01/2024");
    type(w, "Mskfin", "31/12/2024");
    t.messages.clear();
    t.messages.answer(true);  // the whole of the installation: sibling folders, absent here
    click(w, "cmdvalide");
    testing::settle();
    // The messages are the globalite question, one naming the missing "autres" folder, and
    // kAbandoned last. The window unloads and both statd rows remain, so the check runs before
    // statd is cleared.
    ASSERT_GE(t.messages.shown.size(), 3);
    EXPECT_EQ(t.messages.shown[0], "Voulez-vous la globalite de vos facturations ? ");
    EXPECT_TRUE(t.messages.shown[1].contains("autres")) << t.messages.shown[1].toStdString();
    EXPECT_EQ(t.messages.last(), stats::kAbandoned);
    EXPECT_FALSE(t.windows.isLoaded("T_staedt"));
    EXPECT_EQ(statRows(), 2);
}

}  // namespace
}  // namespace borvex::reports
