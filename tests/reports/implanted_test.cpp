// The implanted-unit selection of T_tracab: the units kept by each criterion, the orders, the
// readable texts; then the window: a picker opened after a validation leaves the selection
// counted alone, the work copy, the listing and the labels work on it.
#include <gtest/gtest.h>

#include <QPointer>

#include "reports/implanted_selection.h"
#include "reports/labels.h"
#include "reports/work_copy.h"
#include "reports_fixture.h"

namespace borvex::reports {
namespace {

using testing::child;
using testing::textOf;

class Implanted : public ::testing::Test {
protected:
    void SetUp() override {
        // Implanted units (patient, clinic and date of their last document), and two that are
        // not selected whatever the criteria: no patient, no date key.
        unit("00000001", "REF-A", "000042", "DUPONT", "20240115");
        unit("00000002", "REF-B", "000042", "DURAND", "20240301");
        unit("00000003", "REF-A", "000007", "MARTIN", "20231231");
        unit("00000004", "REF-C", "000007", "D'ARTAGNAN", "20240601");
        unit("00000005", "REF-A", "000042", "", "20240101");
        unit("00000006", "REF-A", "000042", "DUPUIS", "");
    }
    void unit(const QString& imm, const QString& ref, const QString& client, const QString& patient,
              const QString& key) {
        t.addUnit(imm, {{"ref_art", ref}, {"clt_vte", client}, {"reg_pat", patient},
                        {"tri_vte", key}, {"pro_li1", "Libellé " + imm.right(1)},
                        {"reg_dat", "01/01/2024"}});
    }
    QStringList select(const ImplantedCriteria& c) {
        const ImplantedSelection s = buildImplantedSelection(c);
        QStringList imms;
        for (const db::Record& r : selectUnits(t.main, s.query, "imm_art")) imms << r.text("imm_art");
        return imms;
    }
    testing::ReportsContext t;
};

TEST_F(Implanted, UnitsKeptByEachCriterion) {
    const struct {
        const char* what;
        ImplantedCriteria c;
        QStringList imms;
    } cases[] = {
        {"nothing: implanted units with a date key, by patient", {}, {"00000004", "00000001", "00000002", "00000003"}},
        {"immatriculation range", {.txtdebimm = "00000002", .txtfinimm = "00000003"}, {"00000002", "00000003"}},
        {"one reference wins over the range", {.txtref = "REF-A", .txtdebref = "REF-C"}, {"00000001", "00000003"}},
        {"reference range", {.txtdebref = "REF-B", .txtfinref = "REF-C"}, {"00000004", "00000002"}},
        {"client typed short", {.txtclt = "42"}, {"00000001", "00000002"}},
        {"patient prefix, trimmed", {.txtpat = "  DU "}, {"00000001", "00000002"}},
        {"patient with a quote", {.txtpat = "D'A"}, {"00000004"}},
        {"start date", {.Mskdeb = "01/03/2024"}, {"00000004", "00000002"}},
        {"end date", {.Mskfin = "31/12/2023"}, {"00000003"}},
        {"same start and end", {.Mskdeb = "15/01/2024", .Mskfin = "15/01/2024"}, {"00000001"}},
        {"by reference", {.Option12 = 0}, {"00000001", "00000003", "00000002", "00000004"}},
        {"by immatriculation", {.Option12 = 1}, {"00000001", "00000002", "00000003", "00000004"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(select(c.c), c.imms);
    }
}

TEST_F(Implanted, RefusalsAndRewrittenBoxes) {
    ImplantedSelection s = buildImplantedSelection({.Mskdeb = "02/01/2024", .Mskfin = "01/01/2024"});
    EXPECT_EQ(s.refusal, kEndBeforeStart);
    // A date typed in part sorts after every digit: with no end date it is refused too.
    s = buildImplantedSelection({.Mskdeb = "12/05/____"});
    EXPECT_EQ(s.refusal, kEndBeforeStart);
    s = buildImplantedSelection({.txtclt = "42", .txtpat = "  DUPONT "});
    EXPECT_FALSE(s.refusal);
    EXPECT_EQ(s.txtclt, "000042");
    EXPECT_EQ(s.txtpat, "DUPONT");
    EXPECT_EQ(buildImplantedSelection({.txtclt = "X1"}).txtclt, "X1");
}

TEST(ImplantedText, ReadableSelection) {
    const struct {
        ImplantedCriteria c;
        const char* text;
    } cases[] = {
        {{}, "Sélection du : __/__/____ au __/__/____"},
        {{.txtdebimm = "00000001", .txtfinimm = "00000009", .Mskdeb = "01/01/2024"},
         "Sélection du : 01/01/2024 au __/__/____immat >= '00000001' et immat <= '00000009' "},
        {{.txtref = "REF-A"}, "Sélection du : __/__/____ au __/__/____référence = 'REF-A' "},
        {{.txtdebref = "A", .txtclt = "42"},
         "Sélection du : __/__/____ au __/__/____référence >= 'A' et client : '000042'"},
        {{.txtclt = "42", .txtpat = "DUPONT"},
         "Sélection du : __/__/____ au __/__/____client : '000042'patient : 'DUPONT'"},
    };
    for (const auto& c : cases) EXPECT_EQ(buildImplantedSelection(c.c).txt_sel, c.text);
}

class TracabWindow : public Implanted {
protected:
    QWidget* validated(const char* name = "T_tracab") {
        QWidget* w = t.open(name);
        EXPECT_TRUE(w && w->isVisible());
        testing::click(w, "Cmdvalide");
        return w;
    }
    bool shown(QWidget* w, const char* name) { return child<QWidget>(w, name)->isVisible(); }
};

TEST_F(TracabWindow, ValidationShowsTheCountAndTheSelection) {
    QWidget* w = t.open("T_tracab");
    EXPECT_EQ(w->windowTitle(), "Sélection des produits");
    for (const char* hidden : {"Frame2", "Frame4", "Frame5", "Frame7", "Frame9", "Frame16", "Frame20"})
        EXPECT_FALSE(shown(w, hidden)) << hidden;
    child<QRadioButton>(w, "Option3_0")->click();
    EXPECT_TRUE(shown(w, "Frame7"));
    testing::type(w, "txtclt", "42");
    testing::click(w, "Cmdvalide");
    EXPECT_EQ(textOf(w, "txtclt"), "000042");
    EXPECT_FALSE(shown(w, "Frame0"));
    EXPECT_TRUE(shown(w, "Frame20"));
    EXPECT_EQ(textOf(w, "Label17"), "Nbre sélection : 2");
    EXPECT_EQ(child<ui::BoundGrid>(w, "DBGrid2")->queryModel()->rowCount(), 2);
}

TEST_F(TracabWindow, NothingFoundClosesTheWindow) {
    QPointer<QWidget> w = t.open("T_tracab");
    child<QRadioButton>(w, "Option4_0")->click();
    testing::type(w, "txtpat", "NOBODY");
    testing::click(w, "Cmdvalide");
    EXPECT_EQ(t.messages.last(), kNoUnitFound);
    testing::settle();
    EXPECT_FALSE(w);
}

TEST_F(TracabWindow, APickerOpenedAfterTheCountLeavesTheSelectionAlone) {
    QWidget* w = t.open("T_tracab");
    child<QRadioButton>(w, "Option3_0")->click();
    testing::type(w, "txtclt", "7");
    testing::click(w, "Cmdvalide");
    EXPECT_EQ(textOf(w, "Label17"), "Nbre sélection : 2");
    // Back to the criteria, open the immatriculation picker (every unit), pick, come back.
    auto* units = child<ui::BoundGrid>(w, "DBGrid2");
    emit units->rowActivated(0);
    EXPECT_TRUE(shown(w, "Frame0"));
    child<QRadioButton>(w, "Option1_0")->click();
    testing::click(w, "Cmddebimm");
    EXPECT_EQ(units->queryModel()->rowCount(), 6);
    emit units->rowActivated(5);
    EXPECT_EQ(textOf(w, "txtdebimm"), "00000006");

    // The work copy, the listing and the labels take the two units counted.
    testing::click(w, "Cmdfic");
    EXPECT_EQ(textOf(w, "txtfic"), "N");
    testing::click(w, "Cmdok");
    EXPECT_EQ(t.column(t.tri, "SELECT imm_art FROM tripro ORDER BY rowid"),
              (QStringList{"00000004", "00000003"}));
    EXPECT_FALSE(shown(w, "Cmdfic"));
    testing::click(w, "Cmdimp");
    EXPECT_EQ(textOf(w, "Label17"), "Nbre sélection : 2 / nbre de pages : 1");
    EXPECT_EQ(t.print.recordings().size(), 1);
    EXPECT_EQ(t.print.lastRecording().count("\"|\""), 3 * 4 + 2 * 2 * 4);
    EXPECT_FALSE(shown(w, "Cmdimp"));
    t.messages.answer(true);   // empty the labels
    t.messages.answer(false);  // no text file
    testing::click(w, "Cmdetiq");
    EXPECT_EQ(t.column(t.tri, "SELECT e_imm FROM etiq ORDER BY rowid"),
              (QStringList{"00000004", "00000003"}));
    EXPECT_EQ(t.messages.shown.mid(t.messages.shown.size() - 2),
              (QStringList{kEraseLabelsQuestion, kTextFileQuestion}));
}

TEST_F(TracabWindow, KeepAnswerAddsToTheWorkTable) {
    t.tri.exec("INSERT INTO tripro (imm_art) VALUES ('KEPT')");
    QWidget* w = validated();
    testing::click(w, "Cmdfic");
    testing::type(w, "txtfic", "o");
    testing::tab();
    EXPECT_EQ(textOf(w, "txtfic"), "O");
    EXPECT_EQ(testing::focusedName(), "Cmdok");
    testing::click(w, "Cmdok");
    EXPECT_EQ(t.column(t.tri, "SELECT imm_art FROM tripro ORDER BY rowid"),
              (QStringList{"KEPT", "00000004", "00000001", "00000002", "00000003"}));
    for (const auto& [typed, kept] : {std::pair{"n", "N"}, {"O", "O"}, {"x", ""}, {"", ""}})
        EXPECT_EQ(keepAnswer(typed), kept);
}

TEST_F(TracabWindow, TwinSelectsVirtualUnitsAndLabelsThemFromTheMainArticles) {
    testing::ReportsContext::addUnit(t.virt, "00000101",
                                     {{"ref_art", "REF-A"}, {"reg_pat", "VIRTUEL"}, {"tri_vte", "20240101"}});
    t.addArticle("REF-A", {{"art_li1", "Vis"}});
    QWidget* w = validated("T_tracabv");
    EXPECT_EQ(textOf(w, "Label17"), "Nbre sélection : 1");
    t.messages.answer(true);
    t.messages.answer(false);
    testing::click(w, "Cmdetiq");
    EXPECT_EQ(t.column(t.tri, "SELECT e_li1 FROM etiq"), QStringList{"Vis"});
    testing::click(w, "Cmdimp");
    EXPECT_TRUE(t.print.lastRecording().contains("TRACABILITE"));
}

TEST_F(TracabWindow, CancelledPrintClosesTheWindowSilently) {
    t.print.setChooser(print::PrintService::cancelChooser());
    QPointer<QWidget> w = validated();
    const int shownBefore = t.messages.shown.size();
    testing::click(w, "Cmdimp");
    testing::settle();
    EXPECT_FALSE(w);
    EXPECT_EQ(t.messages.shown.size(), shownBefore);
}

}  // namespace
}  // namespace borvex::reports
