// The batch-utility window driven as the user does, in each of its modes.
#include <gtest/gtest.h>

#include <QPointer>

#include "maintenance/T_utilit.h"
#include "maintenance_fixture.h"
#include "platform/ui/bound_grid.h"

namespace borvex::maintenance {
namespace {

using testing::child;
using testing::click;
using testing::focusedName;
using testing::textOf;
using testing::type;

// open() sets the mode in sel_param before opening T_utilit, because the window reads its mode
// when it loads.
class Utilit : public ::testing::Test {
protected:
    QWidget* open(const QString& mode) {
        t.state.sel_param = mode;
        QWidget* w = t.windows.open("T_utilit");
        if (w && w->isVisible()) testing::showWindow(w);
        return w;
    }
    bool shown(QWidget* w, const char* name) { return child<QWidget>(w, name)->isVisible(); }

    testing::MaintenanceContext t{"KB"};
};

// The first activated family fills txtfam1 and asks for the replacement. A later pick overwrites
// txtfam2, and frmmaj appears once both are set. Validating lists the two articles of family 01.
// Running closes the window and moves A2 to 03 while B1 keeps 02.
TEST_F(Utilit, FamilyChangePicksTwoCodesThenReplacesTheFirst) {
    for (const char* code : {"01", "02", "03"}) t.addParam("A", code, QString("Famille ") + code);
    t.addArticle("A1", {{"art_fam", "01"}});
    t.addArticle("A2", {{"art_fam", "01"}});
    t.addArticle("B1", {{"art_fam", "02"}});
    QWidget* w = open("FAM");
    ASSERT_TRUE(w && w->isVisible());
    EXPECT_TRUE(shown(w, "DBGrid7"));
    EXPECT_EQ(textOf(w, "Label17"), kChoisirFamille);
    for (const char* hidden : {"frmmaj", "Frame6", "DBGrid1"}) EXPECT_FALSE(shown(w, hidden));

    auto* families = child<ui::BoundGrid>(w, "DBGrid7");
    emit families->rowActivated(0);
    EXPECT_EQ(textOf(w, "txtfam1"), "01");
    EXPECT_EQ(textOf(w, "Label17"), kChoisirRemplacement);
    EXPECT_FALSE(shown(w, "frmmaj"));
    emit families->rowActivated(1);
    emit families->rowActivated(2);  // a third pick replaces the replacement
    EXPECT_EQ(textOf(w, "txtfam1"), "01");
    EXPECT_EQ(textOf(w, "txtfam2"), "03");
    EXPECT_EQ(textOf(w, "Label17"), "");
    EXPECT_TRUE(shown(w, "frmmaj"));

    click(w, "cmdval_fam");
    auto* articles = child<ui::BoundGrid>(w, "DBGrid1");
    EXPECT_TRUE(articles->isVisible());
    EXPECT_EQ(articles->queryModel()->rowCount(), 2);
    EXPECT_TRUE(shown(w, "Frame6"));
    QPointer<QWidget> window = w;
    click(w, "cmdval_art");
    EXPECT_EQ(t.messages.shown, (QStringList{"debut du traitement", "fin du traitement"}));
    EXPECT_FALSE(window);
    EXPECT_EQ(t.articleValue("A2", "art_fam"), "03");
    EXPECT_EQ(t.articleValue("B1", "art_fam"), "02");
}

// In the ANG mode, only art_ang is editable, and the grid offers no blank row for adding. A
// submitted cell is written to strarticle.
TEST_F(Utilit, EnglishLabelsAreTheOnlyCellsWritten) {
    t.addArticle("A1", {{"art_li1", "Vis"}});
    QWidget* w = open("ANG");
    auto* grid = child<ui::BoundGrid>(w, "DBGrid2");
    ASSERT_TRUE(grid->isVisible());
    ui::QueryModel* m = grid->queryModel();
    const int ref = m->fieldIndex("art_ref");
    const int ang = m->fieldIndex("art_ang");
    EXPECT_FALSE(m->flags(m->index(0, ref)) & Qt::ItemIsEditable);
    EXPECT_TRUE(m->flags(m->index(0, ang)) & Qt::ItemIsEditable);
    EXPECT_EQ(m->rowCount(), 1);  // no row to add
    ASSERT_TRUE(m->setData(m->index(0, ang), "Screw"));
    ASSERT_TRUE(m->submitRow(0));
    EXPECT_EQ(t.articleValue("A1", "art_ang"), "Screw");
}

// A non O/N answer is refused with kTaperOuiNon, cleared, and the focus stays on the field, while
// "o" is stored as "O". The range starts as 00000000 to 09999999, a typed 7 is padded to 00000007,
// and an end of 3 below it sends the focus back to the start. With range 6 to 99, unit 9 takes
// price 40 and label "Nouveau" from article P, and unit 5 is left untouched.
TEST_F(Utilit, UnitFieldAnswersAndRange) {
    t.addArticle("P", {{"art_aig", "O"}, {"art_dpa", 40.0}, {"art_li1", "Nouveau"}});
    t.addUnit("00000005", {{"ref_art", "P"}, {"tes_vte", "N"}, {"pro_pac", 0.0}});
    t.addUnit("00000009", {{"ref_art", "P"}, {"tes_vte", "N"}, {"pro_pac", 0.0}});
    QWidget* w = open("PRO");
    ASSERT_TRUE(w->isVisible());
    EXPECT_TRUE(shown(w, "Frame1"));
    EXPECT_FALSE(shown(w, "Frame2"));
    EXPECT_FALSE(shown(w, "Frame3"));
    EXPECT_EQ(textOf(w, "txtdes"), "N");

    type(w, "txttip", "x");
    testing::tab();
    EXPECT_EQ(t.messages.shown, QStringList{kTaperOuiNon});
    EXPECT_EQ(textOf(w, "txttip"), "");
    EXPECT_EQ(focusedName(), "txttip");
    type(w, "txttip", "n");
    testing::tab();
    EXPECT_EQ(focusedName(), "txtfou");

    type(w, "txtlib", "n");
    testing::tab();
    EXPECT_TRUE(shown(w, "Frame2"));
    type(w, "txtdes", "o");
    testing::tab();
    EXPECT_EQ(textOf(w, "txtdes"), "O");
    type(w, "txtpac", "o");
    testing::tab();
    EXPECT_TRUE(shown(w, "Frame3"));
    EXPECT_EQ(textOf(w, "txtimmdeb"), "00000000");
    EXPECT_EQ(textOf(w, "txtimmfin"), "09999999");
    EXPECT_EQ(focusedName(), "txtimmdeb");
    EXPECT_TRUE(child<QRadioButton>(w, "Option1_1")->isChecked());

    t.messages.clear();
    type(w, "txtimmdeb", "7");
    testing::tab();
    EXPECT_EQ(textOf(w, "txtimmdeb"), "00000007");
    EXPECT_EQ(focusedName(), "txtimmfin");
    type(w, "txtimmfin", "3");
    testing::tab();
    EXPECT_EQ(t.messages.shown, QStringList{kTrancheImpossible});
    EXPECT_EQ(focusedName(), "txtimmdeb");
    type(w, "txtimmdeb", "6");
    testing::tab();
    type(w, "txtimmfin", "99");
    testing::tab();

    t.messages.clear();
    QPointer<QWidget> window = w;
    click(w, "cmdvalide");
    EXPECT_EQ(t.messages.shown, (QStringList{kDebutTraitement, kFinTraitement}));
    EXPECT_FALSE(window);
    EXPECT_EQ(t.unitValue("00000005", "pro_pac"), 0.0);  // below the range
    EXPECT_EQ(t.unitValue("00000009", "pro_pac"), 40.0);
    EXPECT_EQ(t.unitValue("00000009", "pro_li1"), "Nouveau");
    // Both units are unsold, so the recount gives a stock of 2.
    EXPECT_EQ(t.articleValue("P", "art_stk"), 2.0);  // the recount ran
}

// The STK mode runs the recount during open(). At kFinTraitement the window is not yet found
// visible. Afterwards, the one unsold unit gives a stock of 1, and art_dpa takes that unit's
// pro_pac of 12.
TEST_F(Utilit, RecountRunsWhileTheWindowLoads) {
    t.addArticle("P", {{"art_aig", "O"}, {"art_stk", 5.0}});
    t.addUnit("00000001", {{"ref_art", "P"}, {"tes_vte", "N"}, {"pro_pac", 12.0}});
    bool visibleAtEnd = true;
    t.messages.onShow = [&](const QString& text) {
        QWidget* loading = t.windows.find("T_utilit");  // not registered until its load ends
        if (text == kFinTraitement) visibleAtEnd = loading && loading->isVisible();
    };
    QWidget* w = open("STK");
    EXPECT_EQ(t.messages.shown, (QStringList{kDebutTraitement, kFinTraitement}));
    EXPECT_FALSE(visibleAtEnd);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(t.articleValue("P", "art_stk"), 1.0);
    EXPECT_EQ(t.articleValue("P", "art_dpa"), 12.0);
}

// With the data folder missing, loading fails with a single error message and the window stays
// unloaded.
TEST_F(Utilit, AWindowThatCannotLoadIsNeverShown) {
    t.state.rep_don = t.dossier.root() + "/absent/";
    open("FAM");
    testing::settle();
    ASSERT_EQ(t.messages.shown.size(), 1);
    EXPECT_TRUE(t.messages.shown[0].startsWith("L'erreur suivante s'est produite:"));
    EXPECT_FALSE(t.windows.isLoaded("T_utilit"));
}

}  // namespace
}  // namespace borvex::maintenance
