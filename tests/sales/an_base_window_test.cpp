// AN_base driven offscreen as the user drives it; with BORVEX_SCREENSHOT_DIR set, its panels are
// written there as PNG files.
#include "sales/AN_base.h"

#include <gtest/gtest.h>

#include <QPixmap>

#include "fixtures/ui_harness.h"
#include "platform/text/format_patterns.h"
#include "shell/menu_dispatch.h"
#include "sets_fixture.h"

namespace borvex::sales {
namespace {

using testing::child;
using testing::click;
using testing::settle;
using testing::textOf;

// The sets dossier with the windows of the sales area, opened as installation KB.
struct SetWindow : testing::SetWindows {
    // type_doc starts as "FAC" so the deposit test can check that printing a transfer slip leaves
    // it unchanged.
    SetWindow() { state.type_doc = QStringLiteral("FAC"); }

    // Returns nullptr when the load fails, and shows the window only when it was loaded.
    AN_base* open() {
        auto* w = static_cast<AN_base*>(windows.open("AN_base"));
        if (w) testing::showWindow(w);
        return w;
    }
    AN_base* w() { return static_cast<AN_base*>(windows.find("AN_base")); }
    bool shown(const QString& name) { return SlipWindows::shown(w(), name); }
    ui::BoundGrid* grid(const QString& name) { return child<ui::BoundGrid>(w(), name); }
    int rows(const QString& name) { return SlipWindows::rows(w(), name); }
    QString cell(const QString& name, int row, const QString& field) {
        return grid(name)->queryModel()->record(row).text(field);
    }
    // The row becomes current, then a double click on it.
    void pick(const QString& name, int row) {
        select(name, row);
        // The row is made current first because the double click acts on the current record of the
        // grid.
        SlipWindows::pick(w(), name, row);
    }
    void select(const QString& name, int row) {
        ui::BoundGrid* g = grid(name);
        g->setCurrentIndex(g->queryModel()->index(row, 1));
    }
    void shot(const QString& name) {
        const QString dir = qEnvironmentVariable("BORVEX_SCREENSHOT_DIR");
        const QPixmap p = w()->grab();
        // The grab is checked even when no folder is set, so every run at least renders each
        // panel.
        EXPECT_FALSE(p.isNull());
        if (!dir.isEmpty()) p.save(dir + "/" + name + ".png");
    }
};

TEST(AN_baseWindow, WithoutAnySet) {
    SetWindow t;
    AN_base* w = t.open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Les Ancillaires");
    // With no set, the current code is "000000" and the nomenclature caption counts 0 components.
    EXPECT_EQ(w->codAnc(), "000000");
    EXPECT_EQ(t.grid("DBGrid2")->title(), "NOMENCLATURE : 000000 -- 0 composants ");
    EXPECT_FALSE(child<QPushButton>(w, "CmdModifier")->isEnabled());
    EXPECT_TRUE(t.shown("Frmopt"));
    EXPECT_TRUE(t.shown("Frame3"));
    EXPECT_FALSE(t.shown("Frame1"));
    // Buttons over empty grids do nothing.
    for (const char* b : {"Cmdstk", "Cmdvisu", "Cmdquit", "Cmdquitte", "cmdopt"}) {
        // Only visible buttons are pressed, as a user could press no others.
        if (child<QPushButton>(w, b)->isVisible()) click(w, b);
        EXPECT_TRUE(t.messages.shown.isEmpty()) << b;
    }
    EXPECT_FALSE(t.shown("frmstk"));
}

TEST(AN_baseWindow, DefinitionAndBillOfMaterials) {
    SetWindow t;
    t.addSetArticle("ANC2", "BOITE RACHIS");
    // Sold including tax at the set's own VAT code 1 (5.5).
    t.addSetArticle("ANC1", "BOITE ORTHO",
                    {{"art_tva", "1"}, {"art_tar", "T"}, {"art_pv1", 0.0}, {"art_ttc", 105.5}});
    AN_base* w = t.open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->codAnc(), "ANC1");  // the first in code order
    EXPECT_EQ(t.rows("DBGrid1"), 2);
    EXPECT_FALSE(t.shown("Frmopt"));
    click(w, "cmdopt");
    EXPECT_TRUE(t.shown("Frmopt"));
    EXPECT_FALSE(t.shown("Frame3"));
    // Sorting by label keeps ANC1 at row 0, because "BOITE ORTHO" sorts before "BOITE RACHIS".
    t.grid("DBGrid1")->sortByField("anc_lib");
    EXPECT_EQ(t.cell("DBGrid1", 0, "anc_code"), "ANC1");  // BOITE ORTHO before BOITE RACHIS
    t.select("DBGrid1", 0);

    // ANC1 has a label, so Modifier skips the definition form (frmmaj) and goes straight to the
    // component buttons, with the label locked.
    click(w, "CmdModifier");
    EXPECT_TRUE(t.messages.shown.isEmpty());
    EXPECT_TRUE(t.shown("Frame1"));
    EXPECT_FALSE(t.shown("frmmaj"));
    EXPECT_FALSE(child<QWidget>(w, "txtanc_lib")->isEnabled());
    EXPECT_TRUE(t.shown("Cmdchoix"));
    EXPECT_TRUE(t.shown("cmdchoixsup"));
    EXPECT_EQ(testing::focusedName(), "Cmdchoix");
    // The rate comes from the set's VAT code 1, which is 5.5.
    EXPECT_DOUBLE_EQ(w->txTva(), 5.5);
    EXPECT_DOUBLE_EQ(setDefinition(t.sets(), "ANC1")->number("anc_ht"), 100.0);
    EXPECT_EQ(textOf(w, "Combo1"), "1 - Réduit");
    EXPECT_TRUE(child<QRadioButton>(w, "Option2_1")->isChecked());
    // gen.modif stays true while the nomenclature is being edited and is cleared by cmdchoixfin.
    EXPECT_TRUE(t.state.gen.modif);
    t.shot("AN_base_definition");

    click(w, "Cmdchoix");
    EXPECT_TRUE(t.shown("Frame11"));
    EXPECT_EQ(t.grid("DBGrid2")->title(), "NOMENCLATURE : ANC1 -- 0 composants ");
    // Opening the choice writes a first nomenclature line "000" at once, before any article is
    // picked.
    EXPECT_EQ(t.count("SELECT COUNT(*) FROM strnomenclature WHERE anc_lg = '000'"), 1);
    // Typing in selarticle narrows DBGrid3: R1 is row 0 and R2 row 1.
    testing::type(w, "selarticle", "R");
    EXPECT_EQ(t.cell("DBGrid3", 0, "art_ref"), "R1");
    t.pick("DBGrid3", 1);  // R2
    EXPECT_FALSE(t.shown("Frame11"));
    click(w, "Cmdchoix");
    testing::type(w, "selarticle", "R1");
    t.pick("DBGrid3", 0);
    // The newest line first; the caption's total waits for the end of the nomenclature.
    EXPECT_EQ(t.cell("DBGrid2", 0, "anc_lg"), "002");
    EXPECT_EQ(t.grid("DBGrid2")->title(), "NOMENCLATURE : ANC1 -- 0 composants ");
    t.shot("AN_base_nomenclature");

    // The quantity only, a positive whole number, written in place.
    testing::typeInCell(w, "DBGrid2", 0, "anc_qte", "0");
    click(w, "cmdchoixfin");
    EXPECT_EQ(t.messages.last(), msg::kComponentQuantity);
    EXPECT_TRUE(t.shown("Frame1"));  // refused: nothing else happened
    testing::typeInCell(w, "DBGrid2", 0, "anc_qte", "3");
    click(w, "cmdchoixfin");
    // The total of 4 comes from the 3 typed on the newest line plus the rest of the nomenclature.
    // The caption is refreshed only now.
    EXPECT_DOUBLE_EQ(componentTotal(t.sets(), "ANC1"), 4);
    EXPECT_FALSE(t.shown("Frame1"));
    EXPECT_TRUE(t.shown("Frmopt"));
    EXPECT_FALSE(t.state.gen.modif);
    EXPECT_EQ(t.grid("DBGrid2")->title(), "NOMENCLATURE : ANC1 -- 4 composants ");

    // A definition without label stays open until one is typed.
    t.sets().exec("UPDATE strancillaire SET anc_lib = '' WHERE anc_code = 'ANC2'");
    t.select("DBGrid1", 1);
    t.messages.clear();
    click(w, "CmdModifier");
    EXPECT_EQ(t.messages.shown, QStringList{msg::kSetLabelRequired});
    EXPECT_TRUE(t.shown("frmmaj"));
    EXPECT_FALSE(t.shown("Cmdchoix"));
    // Another VAT code reads its rate and recomputes; an amount that is no number reads 0.
    child<QComboBox>(w, "Combo1")->setCurrentIndex(1);
    EXPECT_DOUBLE_EQ(w->txTva(), 20.0);
    EXPECT_EQ(textOf(w, "txtanc_ttc"), text::format(120.0, kSetAmountPattern));
    // Text that is not a number is read as 0 and shown formatted.
    testing::type(w, "txtanc_pa", "douze");
    testing::type(w, "txtanc_lib", "BOITE RACHIS 2");
    EXPECT_EQ(textOf(w, "txtanc_pa"), text::format(0.0, kSetAmountPattern));
    // Validation writes the new code and label, then offers the component buttons.
    click(w, "cmdvalide");
    EXPECT_EQ(setDefinition(t.sets(), "ANC2")->text("anc_tva"), "2");
    EXPECT_EQ(setDefinition(t.sets(), "ANC2")->text("anc_lib"), "BOITE RACHIS 2");
    EXPECT_TRUE(t.shown("Cmdchoix"));
    click(w, "cmdchoixfin");
    // Closing the nomenclature returns to the first set in code order.
    EXPECT_EQ(w->codAnc(), "ANC1");  // back to the first set
}

TEST(AN_baseWindow, AssemblyDepositAndPrint) {
    SetWindow t;
    // ANC1 needs two R1 and one R2. addStock returns the immatriculations it creates.
    t.addSet("ANC1", {{"R1", 2}, {"R2", 1}});
    const QStringList r1 = t.addStock("R1", 3, 1);
    const QStringList r2 = t.addStock("R2", 1, 10);
    AN_base* w = t.open();
    ASSERT_TRUE(w);
    click(w, "Cmdstk");
    EXPECT_TRUE(t.shown("frmstk"));
    EXPECT_FALSE(t.shown("Frame3"));
    EXPECT_EQ(t.rows("DBGrid5"), 0);
    EXPECT_EQ(w->immAnc(), "");

    click(w, "cmdstkajout2");
    // walking() is true while the assembly asks for units one by one. The add button is hidden
    // during the walk.
    EXPECT_TRUE(w->walking());
    EXPECT_FALSE(t.shown("cmdstkajout2"));
    EXPECT_TRUE(t.shown("DBGrid7"));
    EXPECT_EQ(textOf(w, "Label11"), " Il reste 2 immatriculations à sélectionner");
    EXPECT_EQ(t.rows("DBGrid7"), 3);
    EXPECT_EQ(t.cell("DBGrid7", 0, "imm_art"), r1[2]);  // the oldest expiry first
    t.shot("AN_base_assemblage");
    t.pick("DBGrid7", 0);
    EXPECT_EQ(textOf(w, "Label11"), " Il reste 1 immatriculations à sélectionner");
    EXPECT_EQ(t.rows("DBGrid7"), 2);
    t.pick("DBGrid7", 0);
    EXPECT_EQ(t.cell("DBGrid7", 0, "ref_art"), "R2");
    t.pick("DBGrid7", 0);
    // The third pick completes the set: one set at the depot, serial "00000001", holding three
    // units (two R1, one R2).
    EXPECT_FALSE(w->walking());
    EXPECT_FALSE(t.shown("DBGrid7"));
    EXPECT_TRUE(t.shown("cmdstkajout2"));
    EXPECT_EQ(t.rows("DBGrid5"), 1);
    EXPECT_EQ(w->immAnc(), "00000001");
    EXPECT_EQ(t.rows("DBGrid6"), 3);
    EXPECT_TRUE(t.messages.shown.isEmpty());

    // The validate button stays hidden until both a client and a carrier have been picked.
    click(w, "cmdbt2");
    EXPECT_TRUE(t.shown("Frame4"));
    EXPECT_EQ(textOf(w, "Label12"), "Veuillez choisir le client ");
    EXPECT_FALSE(t.shown("cmdbt_val"));
    t.pick("DBGrid9", 0);
    EXPECT_EQ(textOf(w, "txtclt"), "000123");
    // The client's depot "123" is shown here. After validation it is written to the set's stock
    // row and to its units.
    EXPECT_EQ(textOf(w, "Label13"), "123");
    EXPECT_EQ(textOf(w, "Label12"), "Cet ancillaire sera mis en dépôt chez le client :");
    EXPECT_FALSE(t.shown("cmdbt_val"));
    t.pick("DBGrid8", 0);
    EXPECT_EQ(textOf(w, "txttrs"), "COU");
    EXPECT_EQ(textOf(w, "Label15"), "COURSIER");
    EXPECT_TRUE(t.shown("cmdbt_val"));
    testing::type(w, "txtbtr", "V-12");
    t.shot("AN_base_depot");
    // Validation writes the transfer slip and prepares printing of that one slip number, from
    // "000001" to "000001".
    click(w, "cmdbt_val");
    EXPECT_TRUE(t.messages.shown.isEmpty()) << t.messages.last().toStdString();
    EXPECT_FALSE(t.shown("Frame4"));
    EXPECT_EQ(t.state.mode_edt, "EDT");
    EXPECT_EQ(t.state.num_deb, "000001");
    EXPECT_EQ(t.state.num_fin, "000001");
    EXPECT_EQ(t.state.type_doc, "FAC");  // left as it was
    // The slip header is found by the last four characters of today's text and the slip number.
    EXPECT_EQ(t.slipHeaderRow({text::todayText().right(4), "000001"}).text("fac_btr"), "V-12");
    EXPECT_EQ(t.cell("DBGrid5", 0, "stk_num_dep"), "123");
    EXPECT_EQ(t.unit(r2[0]).text("num_dep"), "123");

    QWidget* printWindow = t.windows.find("T_btredt");
    ASSERT_TRUE(printWindow);
    EXPECT_TRUE(printWindow->isVisible());
    EXPECT_EQ(textOf(printWindow, "txtexpfa"), "1");
    click(printWindow, "cmdValide");
    // Lets the queued print run before its recording is read.
    settle();
    EXPECT_TRUE(t.print.lastRecording().contains("BON DE TRANSFERT N° : 000001"));
    EXPECT_TRUE(t.print.lastRecording().contains("Ancillaire"));

    // The filters: the set stands at another depot now.
    testing::showWindow(w);
    // cmda01 keeps only the sets at A01. ANC1 is now at depot 123, so both grids empty. cmda01n
    // shows the others again.
    ASSERT_TRUE(click(w, "cmda01"));
    EXPECT_EQ(t.rows("DBGrid5"), 0);
    EXPECT_EQ(t.rows("DBGrid6"), 0);
    click(w, "cmda01n");
    EXPECT_EQ(t.rows("DBGrid5"), 1);
    EXPECT_EQ(t.rows("DBGrid6"), 3);
    // A lent set can be neither reduced nor deleted; the question comes first.
    t.select("DBGrid6", 0);
    // First answer no: only the question appears. Then answer yes: the refusal follows, because
    // the unit is no longer at its first depot.
    t.messages.answer(false);
    click(w, "cmdstkmajsup2");
    EXPECT_EQ(t.messages.shown, QStringList{msg::confirmRemoveUnit(r1[2])});
    t.messages.clear();
    t.messages.answer(true);
    click(w, "cmdstkmajsup2");
    EXPECT_EQ(t.messages.last(), "Impossible, ce produit n'est pas stocké au dépôt initial");
    t.messages.clear();
    click(w, "cmdstksup2");
    EXPECT_EQ(t.messages.shown,
              QStringList{"Impossible, cet ancillaire n'est plus au dépôt principal"});
    t.messages.clear();
    // Return to the main depot gives no message for this lent set.
    click(w, "cmdretour2");
    EXPECT_TRUE(t.messages.shown.isEmpty());
    click(w, "cmdstkquit");
    EXPECT_FALSE(t.shown("frmstk"));
    EXPECT_TRUE(t.shown("Frame3"));
}

TEST(AN_baseWindow, DepositFrameClosesOnAnotherChoice) {
    SetWindow t;
    t.addSet("ANC1", {{"R1", 1}, {"R2", 1}});
    const QStringList r1 = t.addStock("R1", 2, 1);
    const QStringList r2 = t.addStock("R2", 1, 10);
    // The first set is complete. The second lacks its R2, so it cannot be deposited.
    t.assemble("ANC1", {r1[0], r2[0]});
    t.assemble("ANC1", {r1[1]});  // incomplete
    AN_base* w = t.open();
    click(w, "Cmdstk");
    ASSERT_EQ(t.rows("DBGrid5"), 2);
    t.select("DBGrid5", 0);
    click(w, "cmdbt2");
    EXPECT_TRUE(t.shown("Frame4"));
    // Opening the deposit frame takes the serial of the current set.
    EXPECT_EQ(w->depositSerial(), "00000001");
    // Picking another set closes the frame and clears the serial, so a deposit cannot go to the
    // wrong set.
    t.pick("DBGrid5", 1);
    EXPECT_FALSE(t.shown("Frame4"));
    EXPECT_EQ(w->depositSerial(), "");

    t.select("DBGrid5", 0);
    click(w, "cmdbt2");
    t.pick("DBGrid9", 1);
    t.select("DBGrid5", 1);
    click(w, "cmdbt2");
    EXPECT_EQ(t.messages.shown, QStringList{"Impossible, cet ancillaire n'est pas complet"});
    EXPECT_FALSE(t.shown("Frame4"));
    EXPECT_EQ(w->depositSerial(), "");
    click(w, "cmdbt_val");  // hidden frame: nothing
    // No slip was written, because the refused deposit left nothing to validate.
    EXPECT_EQ(t.count("SELECT COUNT(*) FROM strbtre"), 0);

    // Completion of the incomplete set, from the picture button too.
    t.addStock("R2", 1, 20);
    t.messages.clear();
    t.select("DBGrid5", 1);
    // cmdstkmaj resumes the walk only for the missing component, so one unit is left to pick.
    click(w, "cmdstkmaj");
    EXPECT_TRUE(w->walking());
    EXPECT_EQ(textOf(w, "Label11"), " Il reste 1 immatriculations à sélectionner");
    t.pick("DBGrid7", 0);
    EXPECT_FALSE(w->walking());
    EXPECT_TRUE(checkDeposit(t.sets(), "00000002").ok());
    EXPECT_EQ(t.setLineCodes("00000002"), (QStringList{"000", "001", "002"}));

    // Deleting a set at A01 asks first and gives its units back.
    t.select("DBGrid5", 1);
    t.messages.answer(true);
    // At A01, with the question answered yes, the set is deleted and its units become unsold again
    // ("N").
    click(w, "cmdstksup2");
    EXPECT_EQ(t.messages.shown, QStringList{msg::confirmDeleteSet("00000002")});
    EXPECT_EQ(t.rows("DBGrid5"), 1);
    EXPECT_EQ(t.unit(r1[1]).text("tes_vte"), "N");
}

TEST(AN_baseWindow, AssemblyOfASetWithoutStockOrComponents) {
    SetWindow t;
    t.addSet("ANC1", {{"R1", 1}, {"R2", 1}});
    t.addSetArticle("VIDE", "BOITE VIDE");
    t.addStock("R2", 1, 10);
    AN_base* w = t.open();
    click(w, "Cmdstk");
    click(w, "cmdstkajout2");
    // R1 has no unit: said, and R2 is offered.
    EXPECT_EQ(t.messages.shown, QStringList{"Aucun produit en stock pour la référence R1"});
    EXPECT_EQ(t.cell("DBGrid7", 0, "ref_art"), "R2");
    t.pick("DBGrid7", 0);
    EXPECT_FALSE(w->walking());
    click(w, "cmdstkquit");

    // Row 1 is VIDE, since the sets are listed in code order.
    t.select("DBGrid1", 1);
    click(w, "Cmdstk");
    EXPECT_EQ(w->codAnc(), "VIDE");
    t.messages.clear();
    click(w, "cmdstkajout2");
    EXPECT_EQ(t.messages.shown, QStringList{"Cet ancillaire n'a pas de composant"});
    // A set without components creates no stock row.
    EXPECT_EQ(t.count("SELECT COUNT(*) FROM strstock WHERE stk_anc_code = 'VIDE'"), 0);
    t.shot("AN_base_stock");
}

TEST(AN_baseWindow, SetListViewAndPrint) {
    SetWindow t;
    t.addSetArticle("ANC1", "BOITE ORTHO");
    t.addSetArticle("ANC2", "BOITE RACHIS");
    AN_base* w = t.open();
    click(w, "Cmdvisu");
    EXPECT_TRUE(t.shown("DBGrid4"));
    EXPECT_TRUE(t.shown("Frame5"));
    EXPECT_FALSE(t.shown("DBGrid1"));
    EXPECT_EQ(t.rows("DBGrid4"), 2);
    t.shot("AN_base_liste");
    // A cancelled printer choice prints nothing, says nothing, and returns to the set grid.
    t.print.setChooser(print::PrintService::cancelChooser());
    click(w, "Cmdimp");
    EXPECT_TRUE(t.messages.shown.isEmpty());  // a cancelled dialog says nothing
    EXPECT_TRUE(t.print.recordings().isEmpty());
    EXPECT_TRUE(t.shown("DBGrid1"));
    EXPECT_TRUE(t.shown("Frame3"));
    t.print.setChooser(print::PrintService::acceptChooser());
    click(w, "Cmdvisu");
    click(w, "Cmdimp");
    EXPECT_TRUE(t.print.lastRecording().contains("landscape"));
    EXPECT_TRUE(t.print.lastRecording().contains("\"LES ANCILLAIRES \""));
    EXPECT_TRUE(t.print.lastRecording().contains("\"BOITE RACHIS\""));
    // The list prints landscape, yet the page setup is back to portrait afterwards.
    EXPECT_EQ(t.print.current().orientation, print::Orientation::Portrait);
    click(w, "Cmdfin");
    // Lets the closing finish before asking whether the window is still loaded.
    settle();
    EXPECT_FALSE(t.windows.isLoaded("AN_base"));
}

// The menu entry "a&Ncillaires" opens the window for KB and KJ; elsewhere it stays disabled.
TEST(AN_baseWindow, MenuEntry) {
    for (const char* inst : {"KB", "KJ", "KA"}) {
        // A fresh dossier for each installation, so windows loaded in one round do not carry over.
        SetWindow t;
        t.state.cod_inst = inst;
        shell::MenuDispatcher menu(t.ctx, {});
        menu.setLoggedIn(true);
        const bool sets = QString(inst) != "KA";
        EXPECT_EQ(menu.isEnabled("mnu1_fic_anc"), sets) << inst;
        // The entry is chosen even when disabled. For KA it must load nothing.
        menu.choose("mnu1_fic_anc");
        EXPECT_EQ(t.windows.isLoaded("AN_base"), sets) << inst;
    }
}

TEST(AN_baseWindow, MissingFileFailsTheLoad) {
    SetWindow t;
    t.files.reset();
    ASSERT_TRUE(QFile::remove(t.dossier.dataFolder() + "ancillaire.mdb"));
    // Without ancillaire.mdb the load returns nullptr and reports at least one message.
    EXPECT_EQ(t.windows.open("AN_base"), nullptr);
    EXPECT_FALSE(t.messages.shown.isEmpty());
}

}  // namespace
}  // namespace borvex::sales
