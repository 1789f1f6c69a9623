// The inventory window driven as the user does: the kind and what each shows, the code checks,
// the selections with their count, the print that closes the window, and article stocks that
// no selection at a date, print, cancel or empty result ever writes.
#include <gtest/gtest.h>

#include <QPointer>

#include "reports/implanted_selection.h"
#include "reports/inventory.h"
#include "reports_fixture.h"

namespace borvex::reports {
namespace {

using testing::child;
using testing::click;
using testing::textOf;
using testing::type;

// make builds a fresh context, so a test can repeat its steps for another instance string; compta
// keeps the chart database open for the account checks.
class InventoryWindow : public ::testing::Test {
protected:
    // Sets up depot 001, family 002 named IMPLANTS, three articles, four units in depot 001 priced
    // 100, supplier 000017 named ORTHOMEDIC, and account 700000000 in compta.mdb.
    void make(const char* inst = "KA") {
        t = std::make_unique<testing::ReportsContext>(inst);
        t->addParam("D", "001", "DEPOT CENTRAL");
        t->addParam("A", "002", "IMPLANTS");
        t->addArticle("T1", {{"art_stk", 9},
                             {"art_aig", "O"},
                             {"art_fam", "002"},
                             {"art_pam", 10.0},
                             {"art_cpt", "700000000"}});
        t->addArticle("T2", {{"art_stk", 0}, {"art_aig", "O"}});
        t->addArticle("K1", {{"art_stk", 4}, {"art_aig", "K"}});
        const auto unit = [this](const char* imm, const char* ref, const char* entered,
                                 const char* state, const QVariant& sold) {
            t->addUnit(imm, {{"ref_art", ref},
                             {"num_dep", "001"},
                             {"tri_liv", entered},
                             {"tes_vte", state},
                             {"tri_vte", sold},
                             {"pro_pac", 100.0}});
        };
        // At 31/12/2013, T1 holds 00000001 and 00000002 (sold 01/01/2014) and T2 holds 00000003,
        // while 00000004 (sold 01/06/2013) is out; only 00000001 is not invoiced today.
        unit("00000001", "T1", "20130101", "N", QVariant());
        unit("00000002", "T1", "20130101", "O", "20140101");
        unit("00000003", "T2", "20130101", "O", "20140101");
        unit("00000004", "T1", "20130101", "O", "20130601");
        t->main.exec("INSERT INTO strfournis (fou_cod, fou_nom) VALUES ('000017', 'ORTHOMEDIC')");
        compta = t->dossier.open("compta.mdb");
        compta.exec("INSERT INTO strplan (cpt_aff, cpt_lib) VALUES ('700000000', 'Ventes')");
    }
    // Opens the window, picks the kind with radio Option3_<kind> and confirms with Cmdok; the
    // tests open kind 0 for units and kind 1 for articles.
    QWidget* open(int kind) {
        QWidget* w = t->open("T_stkedt");
        EXPECT_TRUE(w && w->isVisible());
        child<QRadioButton>(w, QStringLiteral("Option3_%1").arg(kind))->click();
        click(w, "Cmdok");
        return w;
    }
    // isVisible is true only when the widget and all its ancestors are shown, so a control inside
    // a hidden frame counts as hidden.
    bool shown(QWidget* w, const char* name) { return child<QWidget>(w, name)->isVisible(); }
    QStringList stocks() {
        return t->column(t->main,
                         "SELECT art_ref || '=' || art_stk FROM strarticle ORDER BY art_ref");
    }
    std::unique_ptr<testing::ReportsContext> t;
    db::Database compta;
};

TEST_F(InventoryWindow, KindChoiceShowsItsCriteria) {
    // The same steps run for "KA" and "KJ"; the only difference checked is cmdfamd, which is shown
    // for "KJ" alone.
    for (const char* inst : {"KA", "KJ"}) {
        SCOPED_TRACE(inst);
        make(inst);
        QWidget* w = t->open("T_stkedt");
        ASSERT_TRUE(w && w->isVisible());
        EXPECT_EQ(w->windowTitle(), "Edition de l'inventaire");
        // Cmdok with no kind checked leaves Frame8 up and Frame0 hidden.
        click(w, "Cmdok");  // no kind chosen: nothing moves
        EXPECT_TRUE(shown(w, "Frame8"));
        EXPECT_FALSE(shown(w, "Frame0"));
        child<QRadioButton>(w, "Option3_0")->click();
        click(w, "Cmdok");
        EXPECT_FALSE(shown(w, "Frame8"));
        for (const char* on : {"Frame1", "Frame3", "Frame7", "Frame18", "Frame19"})
            EXPECT_TRUE(shown(w, on)) << on;
        for (const char* off :
             {"Frame12", "Frame14", "Frame6", "Frame9", "Frame10", "Frame2", "Frame20"})
            EXPECT_FALSE(shown(w, off)) << off;
        EXPECT_EQ(shown(w, "cmdfamd"), std::string(inst) == "KJ");
        // The open windows are unloaded and pending events settled before reopening, so open()
        // works on a new window.
        t->windows.unloadAll();
        testing::settle();
        w = open(1);
        for (const char* on : {"Frame3", "Frame12", "Frame14", "Frame6", "Frame9", "Frame10"})
            EXPECT_TRUE(shown(w, on)) << on;
        for (const char* off : {"Frame1", "Frame7", "Frame18"}) EXPECT_FALSE(shown(w, off)) << off;
    }
}

TEST_F(InventoryWindow, CodeChecksAndTheDateBox) {
    make();
    QWidget* w = open(1);
    type(w, "txtfam", "009");
    type(w, "txtfou", "000099");
    // The tab moves the focus out and triggers the checks: the unknown family is reported in
    // Label7 and its box is emptied, and the unknown supplier is reported in Label8.
    testing::tab();
    EXPECT_EQ(textOf(w, "Label7"), "Cette famille 009 n'existe pas");
    EXPECT_EQ(textOf(w, "txtfam"), "");
    EXPECT_EQ(textOf(w, "Label8"), "Ce fournisseur 000099 n'existe pas");
    type(w, "txtfam", "002");
    type(w, "txtfou", "000017");
    testing::tab();
    EXPECT_EQ(textOf(w, "Label7"), "IMPLANTS");
    EXPECT_EQ(textOf(w, "Label8"), "ORTHOMEDIC");
    // A date that is no date keeps the focus; a date chooses the tracked articles.
    type(w, "Mskdat", "31/02/2013");
    testing::tab();
    EXPECT_EQ(t->messages.last(), kInvalidInventoryDate);
    type(w, "Mskdat", "31/12/2013");
    testing::tab();
    // A valid date checks Option4_0. Choosing Option4_1 then empties the date box back to its mask
    // and hides Frame12.
    EXPECT_TRUE(child<QRadioButton>(w, "Option4_0")->isChecked());
    child<QRadioButton>(w, "Option4_1")->click();
    EXPECT_EQ(textOf(w, "Mskdat"), text::kEmptyDateMask);
    EXPECT_FALSE(shown(w, "Frame12"));
    // A typed account outside the chart: its message and its list, nothing selected.
    type(w, "Txtcpt", "700999999");
    click(w, "cmdvalide");
    EXPECT_EQ(t->messages.last(), "Cette imputation comptable VENTE n'existe pas");
    EXPECT_TRUE(shown(w, "DBGrid4"));
    EXPECT_FALSE(shown(w, "Frame20"));
}

TEST_F(InventoryWindow, UnitSelectionPrintedThenClosed) {
    make();
    QPointer<QWidget> w = open(0);
    type(w, "txtnumdep", "009");
    testing::tab();
    EXPECT_EQ(textOf(w, "lblnumdep"), "Ce dépôt 009 n'existe pas");
    type(w, "txtnumdep", "001");
    testing::tab();
    EXPECT_EQ(textOf(w, "lblnumdep"), "DEPOT CENTRAL");
    // The immatriculation list fills the first bound, which the result grid fills again.
    child<QRadioButton>(w, "Option1_0")->click();
    click(w, "Cmddebimm");
    EXPECT_TRUE(shown(w, "DBGrid2"));
    EXPECT_FALSE(shown(w, "Frame0"));
    emit child<ui::BoundGrid>(w, "DBGrid2")->rowActivated(0);
    EXPECT_EQ(textOf(w, "txtdebimm"), "00000001");
    EXPECT_TRUE(shown(w, "Frame0"));
    // The depot summary is always printed in its summary form.
    child<QRadioButton>(w, "Option12_3")->click();
    child<QRadioButton>(w, "Option5_0")->click();
    click(w, "cmdvalide");
    EXPECT_TRUE(child<QRadioButton>(w, "Option5_1")->isChecked());
    EXPECT_EQ(textOf(w, "Label17"), "Nbre sélection : 1");
    emit child<ui::BoundGrid>(w, "DBGrid2")->rowActivated(0);
    EXPECT_TRUE(shown(w, "Frame0"));
    EXPECT_TRUE(shown(w, "Frame20"));
    // Selecting again with Option12_1 keeps the detailed form and gives the same count.
    child<QRadioButton>(w, "Option12_1")->click();
    child<QRadioButton>(w, "Option5_0")->click();
    click(w, "cmdvalide");
    EXPECT_TRUE(shown(w, "DBGrid2"));
    EXPECT_TRUE(shown(w, "Frame20"));
    EXPECT_EQ(textOf(w, "Label17"), "Nbre sélection : 1");
    // Printing leaves a recording and closes the window; the QPointer becomes null once the window
    // is deleted, which is checked after settle.
    click(w, "Cmdimp");
    const QString printed = t->print.lastRecording();
    EXPECT_TRUE(printed.contains("\"INVENTAIRE PRODUITS\""));
    // Either decimal separator is accepted, since this fixture pins neither the number symbols nor
    // the locale.
    EXPECT_TRUE(printed.contains("\"Quantité : 1,00\"") || printed.contains("\"Quantité : 1.00\""));
    testing::settle();
    EXPECT_TRUE(w.isNull());
}

TEST_F(InventoryWindow, DatedArticleInventoryWritesNoStock) {
    make();
    // The snapshot is compared again after each path: print, cancel, failure and empty result.
    const QStringList before = stocks();
    QPointer<QWidget> w = open(1);
    type(w, "Mskdat", "31/12/2013");
    click(w, "cmdvalide");
    // T1: one in stock and one invoiced after the date; T2: none today, one at the date.
    EXPECT_EQ(textOf(w, "Label17"), "Nbre sélection : 2");
    auto* grid = child<ui::BoundGrid>(w, "DBGrid1");
    ASSERT_TRUE(grid->isVisible());
    // Record 0 is T1 with 2 units at the date, not its stored art_stk of 9.
    EXPECT_EQ(grid->queryModel()->record(0).number("art_stk"), 2);
    EXPECT_EQ(stocks(), before);
    click(w, "Cmdimp");
    EXPECT_TRUE(t->print.lastRecording().contains("\"INVENTAIRE ARTICLES AU 31/12/2013\""));
    testing::settle();
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(stocks(), before);

    // A cancelled print, then a date before any unit: nothing printed, nothing written.
    t->print.setChooser(print::PrintService::cancelChooser());
    t->print.clearRecordings();
    w = open(1);
    type(w, "Mskdat", "31/12/2013");
    click(w, "cmdvalide");
    click(w, "Cmdimp");
    testing::settle();
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(t->print.recordings().isEmpty());
    // A failure while printing: reported, the window closed, nothing written.
    w = open(1);
    type(w, "Mskdat", "31/12/2013");
    click(w, "cmdvalide");
    // The chooser is swapped only after validation, for one that throws a DbError; the window
    // reports it with the error prefix and closes.
    t->print.setChooser(
        [](QWidget*, const print::PrinterSetup&) -> std::optional<print::PrinterSetup> {
            throw db::DbError(3044, QStringLiteral("Imprimante indisponible"));
        });
    click(w, "Cmdimp");
    EXPECT_TRUE(t->messages.last().startsWith("L'erreur suivante s'est produite:"))
        << t->messages.last().toStdString();
    testing::settle();
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(stocks(), before);
    w = open(1);
    // No unit had entered by 01/01/2010, so validation alone reports kNoArticleFound and closes
    // the window.
    type(w, "Mskdat", "01/01/2010");
    click(w, "cmdvalide");
    EXPECT_EQ(t->messages.last(), kNoArticleFound);
    testing::settle();
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(stocks(), before);
}

}  // namespace
}  // namespace borvex::reports
