// The product listing window driven as the user does: what each installation shows, the
// selection with KA's virtual units, the boxes' checks, the print, the labels, the stamp, the
// removal and the corrections.
#include <gtest/gtest.h>

#include <QPointer>

#include "reports/implanted_selection.h"
#include "reports/labels.h"
#include "reports/product_actions.h"
#include "reports/product_selection.h"
#include "reports_fixture.h"

namespace borvex::reports {
namespace {

using testing::child;
using testing::click;
using testing::textOf;

// Each test builds its own ReportsContext through make and keeps it in t. Its destructor unloads
// the windows, so nothing from one case is left behind for the next.
class ProductWindow : public ::testing::Test {
protected:
    // The seed is one article, REF-A, with 3 in stock, plus three units. 04060621 is sold ('O') to
    // client 000042 in depot 042. 04060622 is unsold in depot 001. 04060623 exists only in the
    // virtual database. The access code is stored before any window opens, because the windows
    // read it when they are built.
    void make(const char* inst, const char* access = "") {
        t = std::make_unique<testing::ReportsContext>(inst);
        t->state.cod_acc = access;
        t->addArticle("REF-A", {{"art_stk", 3.0}, {"art_li1", "Vis"}});
        t->addUnit("04060621", {{"ref_art", "REF-A"}, {"tes_vte", "O"}, {"num_dep", "042"}, {"clt_vte", "000042"}});
        t->addUnit("04060622", {{"ref_art", "REF-A"}, {"tes_vte", "N"}, {"num_dep", "001"}});
        // The static overload is needed here because the member addUnit always writes to main.
        testing::ReportsContext::addUnit(t->virt, "04060623", {{"ref_art", "REF-A"}, {"tes_vte", "N"}});
    }
    // ReportsContext::open shows the window only if the registry returned a visible one, so a
    // window that refused to open comes back unshown or null.
    QWidget* open() { return t->open("T_proedt"); }
    bool shown(QWidget* w, const char* name) { return child<QWidget>(w, name)->isVisible(); }
    // Rows are read in rowid order, which is the order the selection wrote them into tripro, so
    // the tests can check the sort.
    QStringList work() { return t->column(t->tri, "SELECT imm_art FROM tripro ORDER BY rowid"); }
    std::unique_ptr<testing::ReportsContext> t;
};

// Only KA with access KA expects the removal button. KJ and KB expect the conformity box and its
// picker, and only KB expects the follow-up frame. Every case expects the selection frames and
// buttons hidden at opening.
TEST_F(ProductWindow, WhatEachInstallationShows) {
    const struct {
        const char* inst;
        const char* access;
        bool removal, conformity, followUp;
    } cases[] = {{"KA", "KA", true, false, false}, {"KA", "", false, false, false},
                 {"KJ", "", false, true, false},   {"KB", "", false, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.inst) + "/" + c.access);
        make(c.inst, c.access);
        QWidget* w = open();
        ASSERT_TRUE(w && w->isVisible());
        EXPECT_EQ(w->windowTitle(), "Sélection des produits");
        EXPECT_TRUE(shown(w, "Frame0"));
        EXPECT_FALSE(shown(w, "Frame20"));
        // Frame20 is hidden at opening, so isVisible would be false for every case; isHidden reads
        // the button's own flag instead.
        EXPECT_EQ(!child<QWidget>(w, "cmdsupp")->isHidden(), c.removal);  // in Frame20, shown later
        EXPECT_EQ(shown(w, "txtnumconf"), c.conformity);
        EXPECT_EQ(shown(w, "cmdfamd"), c.conformity);
        EXPECT_FALSE(shown(w, "txtfamd"));
        EXPECT_EQ(shown(w, "Frame24"), c.followUp);
        EXPECT_FALSE(shown(w, "cmdperok"));
        EXPECT_EQ(textOf(w, "mskdatper"), kEmptyExpiry);
        EXPECT_EQ(textOf(w, "mskdatliv"), "__/__/____");
        for (const char* hidden : {"Frame2", "Frame11", "Frame15", "Frame22", "cmdmaj001", "cmdinv", "cmdkl"})
            EXPECT_FALSE(shown(w, hidden)) << hidden;
        // The context is destroyed before the next make, so each case opens a fresh dossier.
        t.reset();
    }
}

// The range 04060621 to 04060623 covers both main units and the virtual one, so the count is 3.
TEST_F(ProductWindow, KaSelectionWithVirtualUnitsAndItsCorrection) {
    make("KA", "KA");
    QWidget* w = open();
    child<QRadioButton>(w, "Option1_0")->click();
    testing::type(w, "txtdebimm", "04060621");
    testing::type(w, "txtfinimm", "04060623");
    click(w, "cmdvalide");
    EXPECT_EQ(textOf(w, "Label17"), "Nbre sélection : 3");
    // The main units in the order of the sort (by client), then the virtual ones.
    EXPECT_EQ(work(), (QStringList{"04060622", "04060621", "04060623"}));
    EXPECT_TRUE(shown(w, "DBGrid2"));
    EXPECT_TRUE(shown(w, "Cmdfic"));
    EXPECT_FALSE(shown(w, "cmdmaj001"));  // the range is not the one of the settings

    // Back to the criteria: the range of the settings shows the correction.
    emit child<ui::BoundGrid>(w, "DBGrid2")->rowActivated(0);
    testing::type(w, "txtfinimm", "04060621");
    click(w, "cmdvalide");
    EXPECT_TRUE(shown(w, "cmdmaj001"));
    // The correction moves that unit to depot 001, sets clt_dep to 001 and marks it unsold, then
    // hides its button.
    click(w, "cmdmaj001");
    EXPECT_FALSE(shown(w, "cmdmaj001"));
    EXPECT_EQ(t->unitValue("04060621", "num_dep"), "001");
    EXPECT_EQ(t->unitValue("04060621", "clt_dep"), "001");
    EXPECT_EQ(t->unitValue("04060621", "tes_vte"), "N");

    // Another selection in the settings, and none.
    t->settings.setValue("corrections/immatriculationKA", "04060622");
    emit child<ui::BoundGrid>(w, "DBGrid2")->rowActivated(0);
    testing::type(w, "txtdebimm", "04060622");
    testing::type(w, "txtfinimm", "04060622");
    click(w, "cmdvalide");
    EXPECT_TRUE(shown(w, "cmdmaj001"));
    // With an empty setting the same validation offers no correction, so an empty value matches no
    // range.
    t->settings.setValue("corrections/immatriculationKA", "");
    emit child<ui::BoundGrid>(w, "DBGrid2")->rowActivated(0);
    click(w, "cmdvalide");
    EXPECT_FALSE(shown(w, "cmdmaj001"));
}

// Validating with no criteria selects all three units. Each removal attempt then shows which cases
// are refused and what a confirmed removal changes.
TEST_F(ProductWindow, RemovalOfTheUnitPickedInTheWorkTable) {
    make("KA", "KA");
    QWidget* w = open();
    click(w, "cmdvalide");
    EXPECT_EQ(textOf(w, "Label17"), "Nbre sélection : 3");
    auto* grid = child<ui::BoundGrid>(w, "DBGrid2");
    // Sorted by client: the unit without client first, then the virtual one, then the sold one.
    const auto pick = [&](const QString& imm) {
        for (int r = 0; r < grid->queryModel()->rowCount(); ++r)
            if (grid->queryModel()->record(r).text("imm_art") == imm) grid->setCurrentIndex(grid->model()->index(r, 2));
    };
    pick("04060621");  // sold: refused
    // The reply is queued before the click, so the scripted message service can return it when the
    // window asks.
    t->messages.answer(true);
    click(w, "cmdsupp");
    EXPECT_TRUE(t->messages.shown.contains(kRemoveRefused));
    pick("04060623");  // virtual: never removed from borvex.mdb
    t->messages.answer(true);
    click(w, "cmdsupp");
    EXPECT_TRUE(t->messages.shown.contains(kRemoveVirtual));
    // The virtual unit is still in virtuel.mdb after the refusal.
    EXPECT_EQ(t->virt.scalar("SELECT COUNT(*) FROM strproduit").toInt(), 1);
    pick("04060622");
    t->messages.answer(false);  // No: nothing
    click(w, "cmdsupp");
    EXPECT_EQ(t->main.scalar("SELECT COUNT(*) FROM strproduit").toInt(), 2);
    t->messages.answer(true);
    click(w, "cmdsupp");
    // A confirmed removal deletes the main row and takes one from REF-A's stock, so 3.0 becomes
    // 2.0.
    EXPECT_EQ(t->main.scalar("SELECT COUNT(*) FROM strproduit").toInt(), 1);
    EXPECT_EQ(t->main.scalar("SELECT art_stk FROM strarticle").toDouble(), 2.0);
    EXPECT_EQ(textOf(w, "Label17"), "Nbre sélection : 2");  // selected again
    EXPECT_EQ(work(), (QStringList{"04060621", "04060623"}));
}

// virtuel.mdb is closed and deleted before opening. The window still opens, reports the file once,
// and then counts only the two main units.
TEST_F(ProductWindow, MissingVirtualUnitsAreReportedOnce) {
    make("KA", "KA");
    // Closing the connection first releases the file so it can be removed.
    t->virt.close();
    ASSERT_TRUE(QFile::remove(t->dossier.dataFolder() + "virtuel.mdb"));
    QWidget* w = open();
    ASSERT_TRUE(w && w->isVisible());
    ASSERT_EQ(t->messages.shown.size(), 1);
    EXPECT_TRUE(t->messages.shown[0].contains("virtuel.mdb"));
    click(w, "cmdvalide");
    EXPECT_EQ(textOf(w, "Label17"), "Nbre sélection : 2");
    t->messages.answer(true);
    t->messages.answer(false);
    click(w, "Cmdetiq");
    EXPECT_EQ(t->tri.scalar("SELECT COUNT(*) FROM etiq").toInt(), 2);
    // The two further messages are the label questions, so the missing file is not reported again.
    EXPECT_EQ(t->messages.shown.size(), 3);
}

// Each box is checked when focus leaves it. An unknown depot is named in its label and the box is
// emptied. A supplier code of 17 is padded to 000017, and the reference is upper-cased.
TEST_F(ProductWindow, BoxesCheckedWhenLeft) {
    make("KA");
    t->addParam("D", "001", "Dépôt principal");
    t->addParam("Z", "Z01", "Rayure");
    QWidget* w = open();
    testing::type(w, "txtnumdep", "009");
    testing::tab();
    EXPECT_EQ(textOf(w, "lblnumdep"), "Ce dépôt 009 n'existe pas");
    EXPECT_EQ(textOf(w, "txtnumdep"), "");
    testing::type(w, "txtnumdep", "001");
    testing::tab();
    EXPECT_EQ(textOf(w, "lblnumdep"), "Dépôt principal");
    testing::type(w, "Txtfoucde", "17");
    testing::tab();
    EXPECT_EQ(textOf(w, "Txtfoucde"), "000017");
    testing::type(w, "txtref", "ref-a");
    testing::tab();
    EXPECT_EQ(textOf(w, "txtref"), "REF-A");
    child<QRadioButton>(w, "Option4_1")->click();
    child<QRadioButton>(w, "Option5_4")->click();
    // The cause frame appears only after both of these options are picked, and its code is checked
    // against the 'Z' parameter rows.
    EXPECT_TRUE(shown(w, "Frame15"));
    testing::type(w, "txtfabcau", "Z02");
    testing::tab();
    EXPECT_EQ(textOf(w, "lblfabcau"), "Cette cause Z02 n'existe pas");
    testing::type(w, "txtfabcau", "Z01");
    testing::tab();
    EXPECT_EQ(textOf(w, "lblfabcau"), "Rayure");

    // The expiry box: entering it switches the criterion on; a month is checked.
    testing::focusOn(w, "mskdatper");
    EXPECT_EQ(textOf(w, "mskdatper"), kExpiryStart);
    testing::type(w, "mskdatper", "6/2005");
    testing::tab();
    EXPECT_EQ(textOf(w, "mskdatper"), "06/2005");
    testing::type(w, "mskdatper", "13/2005");
    testing::tab();
    EXPECT_EQ(t->messages.last(), kExpiryRefused);
    EXPECT_EQ(testing::focusedName(), "mskdatper");

    // The TIPS / LPP options show their box and picker.
    child<QRadioButton>(w, "Option7_2")->click();
    EXPECT_TRUE(shown(w, "txtlpp"));
    EXPECT_FALSE(shown(w, "txttip"));
    child<QRadioButton>(w, "Option7_1")->click();
    EXPECT_FALSE(shown(w, "Frame22"));
}

TEST_F(ProductWindow, PrintAndLabelsOfTheWorkTable) {
    make("KA");
    QWidget* w = open();
    t->messages.answer(true);  // validation asks nothing here; the answers are for the labels
    click(w, "cmdvalide");
    click(w, "Cmdimp");
    // After printing, the label gains the page count.
    EXPECT_EQ(textOf(w, "Label17"), "Nbre sélection : 3 / nbre de pages : 1");
    EXPECT_TRUE(t->print.lastRecording().contains("LISTE DES PRODUITS"));
    EXPECT_TRUE(t->print.lastRecording().contains("Dépôt Initial"));  // sorted by client
    EXPECT_FALSE(shown(w, "Cmdimp"));
    // Clearing here leaves only the two label questions in shown.
    t->messages.clear();
    t->messages.answer(true);
    t->messages.answer(false);
    click(w, "Cmdetiq");
    // Labels follow the work table's order: sorted by client, then the virtual unit.
    EXPECT_EQ(t->column(t->tri, "SELECT e_imm FROM etiq ORDER BY rowid"),
              (QStringList{"04060622", "04060621", "04060623"}));
    EXPECT_EQ(t->messages.shown, (QStringList{kEraseLabelsQuestion, kTextFileQuestion}));
    EXPECT_FALSE(shown(w, "Cmdfic"));
}

// Every main unit gets expiry '2005/06' (year first, while the box takes 06/2005) and a dat_rel of
// all zeros. Answering No to the relaunch question still selects both main units; the virtual unit
// has no expiry and is not counted.
TEST_F(ProductWindow, KbExpiryStampAndRelaunchQuestion) {
    make("KB");
    t->main.exec("UPDATE strproduit SET dat_per = '2005/06', dat_rel = '00000000'");
    // Fixing today makes the stamp a known 20240314.
    text::ScopedToday today(QDate(2024, 3, 14));
    QWidget* w = open();
    testing::type(w, "mskdatper", "06/2005");
    t->messages.answer(false);  // only the units never relaunched
    click(w, "cmdvalide");
    EXPECT_EQ(t->messages.shown.first(), kRelaunchedQuestion);
    EXPECT_EQ(textOf(w, "Label17"), "Nbre sélection : 2");
    EXPECT_FALSE(shown(w, "Frame24"));
    click(w, "cmdperime");
    EXPECT_TRUE(shown(w, "Frame24"));
    EXPECT_EQ(textOf(w, "txtdatsel"), "20240314");
    EXPECT_EQ(textOf(w, "txtdatrel"), "20240314");
    // Confirming writes today into dat_rel and dat_sel of the selected units.
    click(w, "cmdperok");
    EXPECT_FALSE(shown(w, "Frame24"));
    EXPECT_EQ(t->unitValue("04060621", "dat_rel"), "20240314");
    EXPECT_EQ(t->unitValue("04060622", "dat_sel"), "20240314");
    // Relaunched now: the same selection without them finds nothing and closes the window.
    QPointer<QWidget> window = w;
    emit child<ui::BoundGrid>(w, "DBGrid2")->rowActivated(0);
    t->messages.answer(false);
    click(w, "cmdvalide");
    EXPECT_EQ(t->messages.last(), kNoUnitFound);
    // Processing pending events lets the deferred close complete before the pointer is checked.
    testing::settle();
    EXPECT_FALSE(window);
}

// Under KD, a selection offers cmdinv. Answering No to its question hides the button and leaves
// 04060621 sold.
TEST_F(ProductWindow, KdReturnAskedAndKlMoveForItsSlip) {
    make("KD");
    QWidget* w = open();
    click(w, "cmdvalide");
    EXPECT_TRUE(shown(w, "cmdinv"));
    t->messages.answer(false);
    click(w, "cmdinv");
    EXPECT_EQ(t->messages.last(), kInvQuestion);
    EXPECT_FALSE(shown(w, "cmdinv"));
    EXPECT_EQ(t->unitValue("04060621", "tes_vte"), "O");
    // The KD windows are closed before make replaces the context they were opened with.
    t->windows.unloadAll();
    testing::settle();

    make("KL");
    // Both main units become unsold units of sale 000052, so the sale-number criterion 52 matches
    // both.
    t->main.exec("UPDATE strproduit SET tes_vte = 'N', clt_vte = '000042', num_vte = '000052'");
    w = open();
    testing::type(w, "txtnumvteb", "52");
    click(w, "cmdvalide");
    EXPECT_EQ(textOf(w, "txtnumvteb"), "000052");
    ASSERT_TRUE(shown(w, "cmdkl"));
    click(w, "cmdkl");
    // cmdkl moves every selected unit to depot 900.
    EXPECT_EQ(t->unitValue("04060621", "num_dep"), "900");
    EXPECT_EQ(t->unitValue("04060622", "num_dep"), "900");
    EXPECT_FALSE(shown(w, "cmdkl"));
}

}  // namespace
}  // namespace borvex::reports
