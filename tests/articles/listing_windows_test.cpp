// The EAN code list and the article listing driven as a user drives them: the grid and its
// passes; the criteria, their pickers and checks, the selection and its print through the
// recording printer.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QPointer>

#include "articles/T_artedt.h"
#include "articles/T_gencode.h"
#include "articles/window_fixture.h"
#include "fixtures/golden.h"
#include "platform/text/dates.h"
#include "platform/text/format_patterns.h"

namespace borvex::articles {
namespace {

using testing::child;
using testing::click;
using testing::focusOn;
using testing::textOf;
using testing::type;

// Skips the grid's append row, which stands for a row being added, so only stored rows are
// compared.
QStringList column(ui::BoundGrid* grid, const QString& field) {
    QStringList out;
    for (int r = 0; r < grid->queryModel()->rowCount(); ++r)
        if (!grid->queryModel()->isAppendRow(r)) out << grid->queryModel()->record(r).text(field);
    return out;
}

TEST(EanWindow, ListsTheCodesAndCopiesThemIntoArticlesAndUnits) {
    // On KB the fixture lists codes 011, 028 and 035. DEJA's old value and A1's 035 are not marked
    // under them, so the article pass rewrites both.
    testing::ArticleWindows t("KB");
    t.addArticle("DEJA", {{"art_ean", "ANCIEN"}});
    t.addArticle("A1", {{"art_ean", "3760000000035"}});  // no longer holds a code
    t.main.exec(
        "INSERT INTO strproduit (imm_art, ref_art) VALUES ('24050001', 'DEJA'), "
        "('24050002', 'A1')");
    db::Database historic = t.dossier.open("historic.mdb");
    // The historic unit names the article in lowercase and still receives DEJA's code.
    historic.exec("INSERT INTO strproduit (imm_art, ref_art) VALUES ('23010001', 'deja')");

    QPointer<T_gencode> w = t.open<T_gencode>("T_gencode");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "EAN-CODE");
    auto* grid = child<ui::BoundGrid>(w, "DBGrid2");
    EXPECT_EQ(grid->title(), "LES GENCODES");
    EXPECT_EQ(column(grid, "ean_code"),
              (QStringList{"3760000000011", "3760000000028", "3760000000035"}));
    // A click on the article column sorts by article then code; on the code column, by code.
    emit grid->horizontalHeader()->sectionClicked(grid->queryModel()->fieldIndex("ean_art"));
    testing::settle();
    EXPECT_EQ(column(grid, "ean_art"), (QStringList{"", "", "DEJA"}));
    emit grid->horizontalHeader()->sectionClicked(grid->queryModel()->fieldIndex("ean_code"));
    testing::settle();
    // Sorted by code, the last code, 035, is free.
    EXPECT_EQ(column(grid, "ean_art").last(), "");

    // A code changed in place to one the list holds is refused.
    testing::typeInCell(w, "DBGrid2", 2, "ean_code", "3760000000011");
    EXPECT_FALSE(click(w, "cmdmaj"));
    EXPECT_EQ(t.messages.last(), "Ce code existe déjà");
    // The refused row must be reverted, or the next update would be refused again.
    grid->queryModel()->revertRow(2);

    t.messages.clear();
    ASSERT_TRUE(click(w, "cmdmaj"));
    EXPECT_EQ(t.messages.shown, QStringList{"mise à jour terminée"});
    testing::settle();
    // Each pass closes the window, so it is reopened before the unit and historic passes.
    EXPECT_TRUE(w.isNull());  // every pass closes the window
    EXPECT_EQ(t.field("DEJA", "art_ean").toString(), "3760000000011");
    EXPECT_EQ(t.field("A1", "art_ean").toString(), "");

    w = t.open<T_gencode>("T_gencode");
    ASSERT_TRUE(click(w, "cmdmajpro"));
    EXPECT_EQ(t.main.scalar("SELECT pro_ean FROM strproduit WHERE imm_art = '24050001'"),
              "3760000000011");
    EXPECT_EQ(t.main.scalar("SELECT pro_ean FROM strproduit WHERE imm_art = '24050002'"),
              "_____________");
    w = t.open<T_gencode>("T_gencode");
    ASSERT_TRUE(click(w, "cmdmajhis"));
    EXPECT_EQ(historic.scalar("SELECT pro_ean FROM strproduit WHERE imm_art = '23010001'"),
              "3760000000011");
}

// Runs under KA with three seeded articles. The scoped symbol, date and time are declared before
// `t`, so they are in place before any window opens and are restored only after the windows
// fixture is gone.
class ListingWindow : public ::testing::Test {
protected:
    void SetUp() override { seed(); }
    void seed() {
        t.addArticle("A1", {{"art_li1", "VIS"},
                            {"art_fam", "001"},
                            {"art_fou", "000012"},
                            {"art_typ", "F"},
                            {"art_aig", "O"},
                            {"art_stk", 1.0},
                            {"art_min", 3.0}});
        t.addArticle("B2", {{"art_li1", "AGRAFE"},
                            {"art_fam", "001"},
                            {"art_typ", "N"},
                            {"art_aig", "K"},
                            {"art_pv1", 12.5},
                            {"art_ttc", 13.19}});
        t.addArticle(
            "C3", {{"art_li1", "GREFFE"}, {"art_fam", "002"}, {"art_typ", "G"}, {"art_ori", "H"}});
    }
    // The QPointer becomes null once the window closes itself, which the tests use to see whether
    // it closed.
    T_artedt* open() {
        w = t.open<T_artedt>("T_artedt");
        return w;
    }
    ui::BoundGrid* result() { return child<ui::BoundGrid>(w, "DBGrid1"); }

    text::ScopedNumberSymbols french{QChar(',')};
    text::ScopedToday today{QDate(2024, 5, 6)};
    text::ScopedTime now{QTime(14, 30)};
    testing::ArticleWindows t{"KA"};
    QPointer<T_artedt> w;
};

TEST_F(ListingWindow, CriteriaSelectCountAndName) {
    ASSERT_TRUE(open());
    EXPECT_EQ(w->windowTitle(), "Visualisation / Edition des articles");
    // The result frame stays hidden until a selection has run. On KA the article-type frame never
    // shows.
    EXPECT_FALSE(child<QWidget>(w, "Frame20")->isVisible());
    EXPECT_FALSE(child<QWidget>(w, "Frame24")->isVisible());  // KA: no article-type choice

    click(w, "Option2_0");  // "Une famille"
    EXPECT_TRUE(child<QWidget>(w, "Frame5")->isVisible());
    EXPECT_EQ(testing::focusedName(), "txtfam");
    type(w, "txtfam", "001");
    // Clicking another option moves focus out of the family box, and leaving the box shows the
    // family's name.
    click(w, "Option12_1");  // by designation; leaving the box names the family
    EXPECT_EQ(textOf(w, "Label5"), "HANCHES");
    click(w, "cmdvalide");
    EXPECT_EQ(textOf(w, "Label11"), "Nbre sélection : 2");
    EXPECT_TRUE(child<QWidget>(w, "Frame20")->isVisible());
    ASSERT_TRUE(result()->isVisible());
    // By designation: "AGRAFE" (B2) before "VIS" (A1). C3 is in family 002.
    EXPECT_EQ(column(result(), "art_ref"), (QStringList{"B2", "A1"}));
    EXPECT_EQ(w->lib_sel(), "Sélection : famille = '001' ");

    click(w, "Option3_0");  // "Fabriqué"
    click(w, "cmdvalide");
    EXPECT_EQ(textOf(w, "Label11"), "Nbre sélection : 1");
    EXPECT_EQ(w->lib_sel(), "Sélection : famille = '001' et Type Fabriqué ");

    // A code that does not exist is named so, and selects nothing: the earlier result stays
    // on screen without rows.
    type(w, "txtfam", "999");
    click(w, "cmdvalide");
    EXPECT_EQ(textOf(w, "Label5"), "Ce code n'existe pas");
    EXPECT_EQ(t.messages.last(), "edition vide");
    EXPECT_TRUE(child<QWidget>(w, "Frame20")->isVisible());
    EXPECT_EQ(result()->queryModel()->rowCount(), 0);
    EXPECT_EQ(textOf(w, "Label11"), "Nbre sélection : 1");

    // "Toutes les familles" empties the family and its name.
    click(w, "Option2_1");
    EXPECT_EQ(textOf(w, "txtfam"), "");
    EXPECT_EQ(textOf(w, "Label5"), "");
    EXPECT_FALSE(child<QWidget>(w, "Frame5")->isVisible());
}

TEST_F(ListingWindow, PickersFillTheBoxesAndCodesAreChecked) {
    ASSERT_TRUE(open());
    click(w, "Option8_0");  // "Un fournisseur"
    // Leaving the box pads "12" to six digits and names the supplier.
    type(w, "txtfou", "12");
    click(w, "Option3_1");
    EXPECT_EQ(textOf(w, "txtfou"), "000012");
    EXPECT_EQ(textOf(w, "Label9"), "MEDICAL SUD");
    click(w, "cmdfou");
    auto* suppliers = child<ui::BoundGrid>(w, "DBGrid3");
    ASSERT_TRUE(suppliers->isVisible());
    // Activating a picker row copies its code and name into the criteria and hides the picker.
    emit suppliers->rowActivated(1);
    testing::settle();
    EXPECT_EQ(textOf(w, "txtfou"), "000020");
    EXPECT_EQ(textOf(w, "Label9"), "ORTHO NORD");
    EXPECT_FALSE(suppliers->isVisible());

    click(w, "Option7_2");  // "Un LPP"
    EXPECT_TRUE(child<QWidget>(w, "cmdlpp")->isVisible());
    EXPECT_FALSE(child<QWidget>(w, "Cmdtips")->isVisible());
    click(w, "cmdlpp");
    emit child<ui::BoundGrid>(w, "DBGrid8")->rowActivated(1);
    testing::settle();
    EXPECT_EQ(textOf(w, "txtlpp"), "3102205");
    EXPECT_EQ(textOf(w, "Label7"), "LPP GENOU");
    // The quote is typed into the box unchanged. No LPP code has it, so the label reports that the
    // code does not exist.
    type(w, "txtlpp", "O'1");  // a quote is a plain character
    click(w, "Option3_3");
    EXPECT_EQ(textOf(w, "Label7"), "Ce code n'existe pas");

    click(w, "Option1_2");  // a range of references, picked in the article list
    click(w, "Cmdrefdeb");
    auto* list = child<ui::BoundGrid>(w, "DBGrid1b");
    ASSERT_TRUE(list->isVisible());
    emit list->rowActivated(1);
    testing::settle();
    EXPECT_EQ(textOf(w, "Txtrefdeb"), "B2");
    EXPECT_FALSE(list->isVisible());
    // The whole sequence must show no message box. The shown texts are joined into the failure
    // output.
    EXPECT_TRUE(t.messages.shown.isEmpty()) << t.messages.shown.join(" | ").toStdString();
}

TEST_F(ListingWindow, PrintsTheSelectionThenCloses) {
    ASSERT_TRUE(open());
    click(w, "cmdvalide");
    ASSERT_TRUE(click(w, "Cmdimp"));
    ASSERT_EQ(t.print.recordings().size(), 1);
    // The window closes after a successful print, which settle lets happen.
    testing::expectGoldenFile("articles/golden", "fenetre_liste", t.print.lastRecording());
    testing::settle();
    EXPECT_TRUE(w.isNull());

    // The restocking layout: only the articles below their minimum.
    open();
    click(w, "Option13_2");
    click(w, "cmdvalide");
    click(w, "Cmdimp");
    const QString restocking = t.print.lastRecording();
    EXPECT_TRUE(restocking.contains("LES REAPPROVISIONNEMENTS"));
    // A1 (stock 1, minimum 3) needs restocking. B2 has no minimum, so it is left out.
    EXPECT_TRUE(restocking.contains("VIS"));
    EXPECT_FALSE(restocking.contains("AGRAFE"));

    // Cancel in the print dialog: nothing printed, no message, the window closes.
    t.print.clearRecordings();
    // A chooser that cancels: nothing is recorded and no message is shown, yet the window still
    // closes.
    t.print.setChooser(print::PrintService::cancelChooser());
    open();
    click(w, "cmdvalide");
    t.messages.clear();
    click(w, "Cmdimp");
    testing::settle();
    EXPECT_TRUE(t.print.recordings().isEmpty());
    EXPECT_TRUE(t.messages.shown.isEmpty());
    EXPECT_TRUE(w.isNull());

    // Nothing selected any more: nothing to print, the window stays for another selection.
    open();
    click(w, "cmdvalide");
    click(w, "Option2_0");
    type(w, "txtfam", "999");
    // The later family 999 empties the selection, so printing reports "edition vide" and the
    // window stays open.
    click(w, "cmdvalide");
    click(w, "Cmdimp");
    EXPECT_EQ(t.messages.last(), "edition vide");
    EXPECT_TRUE(t.print.recordings().isEmpty());
    EXPECT_FALSE(w.isNull());
}

TEST(ListingWindowInstallations, KdPrintsWithoutDialogKbChoosesTypesAndEanCodes) {
    text::ScopedToday today{QDate(2024, 5, 6)};
    {
        testing::ArticleWindows t("KD");
        t.addArticle("A1", {{"art_li1", "VIS"}});
        bool asked = false;
        // On KD printing must not consult the chooser at all: `asked` stays false while one
        // document is recorded.
        t.print.setChooser([&](QWidget*, const print::PrinterSetup&) {
            asked = true;
            return std::nullopt;
        });
        auto* w = t.open<T_artedt>("T_artedt");
        click(w, "cmdvalide");
        click(w, "Cmdimp");
        EXPECT_FALSE(asked);
        EXPECT_EQ(t.print.recordings().size(), 1);
    }
    testing::ArticleWindows t("KB");
    t.addArticle("F1", {{"art_typ", "F"}, {"art_anc", "A"}, {"art_ean", "3760000000011"}});
    t.addArticle("F2", {{"art_typ", "F"}, {"art_anc", "X"}, {"art_ean", ""}});
    t.addArticle("N1", {{"art_typ", "N"}, {"art_anc", "A"}});
    auto* w = t.open<T_artedt>("T_artedt");
    // On KB the article-type frame shows before the first selection. The EAN frame appears only
    // once "Fabriqué" is chosen.
    EXPECT_TRUE(child<QWidget>(w, "Frame24")->isVisible());
    EXPECT_FALSE(child<QWidget>(w, "Frame23")->isVisible());
    click(w, "Option3_0");
    EXPECT_TRUE(child<QWidget>(w, "Frame23")->isVisible());  // EAN codes go with "Fabriqué"
    click(w, "Option15_1");
    click(w, "cmdvalide");
    auto* grid = child<ui::BoundGrid>(w, "DBGrid1KB");
    ASSERT_TRUE(grid->isVisible());
    // "Without code" among manufactured articles: F1 holds a code and N1 is not manufactured, so
    // only F2 is listed.
    EXPECT_EQ(column(grid, "art_ref"), QStringList{"F2"});
    EXPECT_EQ(w->lib_sel(), "Sélection : Type Fabriqué et Sans Gencode ");
    // The type frame is hidden after the first selection, so the choice is made once.
    EXPECT_FALSE(child<QWidget>(w, "Frame24")->isVisible());  // chosen once
    click(w, "Option3_1");
    EXPECT_FALSE(child<QWidget>(w, "Frame23")->isVisible());
    click(w, "cmdvalide");
    // Switching to "Négoce" hides the EAN frame and drops the code criterion, which leaves only
    // N1.
    EXPECT_EQ(column(grid, "art_ref"), QStringList{"N1"});
    EXPECT_EQ(column(grid, "art_ean"), QStringList{""});
}

}  // namespace
}  // namespace borvex::articles
