// The tracked-unit windows as a user sees them: the unit record of each type, the stock entry
// filled in, the recount. With BORVEX_SCREENSHOT_DIR set, PNG files of each are written there.
#include <gtest/gtest.h>

#include <QPixmap>

#include "stock/T_procal.h"
#include "stock/T_proges.h"
#include "window_fixture.h"

namespace borvex::testing {

namespace {

using stock::T_procal;
using stock::T_proges;

TEST(StockScreens, UnitRecordAndStockEntry) {
    // The "KD" argument is what the check on Frame28 further down relies on to show the supplier
    // serial frame after the entry is validated.
    StockWindowContext t("KD");
    // One existing unit of type F is seeded, so the window has a record to display, modify and
    // change the conformity of before any entry is made.
    t.addUnit("24050001", {{"ref_art", "PROTH-F"},
                           {"pro_typ", "F"},
                           {"tes_vte", "N"},
                           {"num_dep", "001"},
                           {"pro_li1", "PROTHESE HANCHE"},
                           {"ino_cer", "CM1"},
                           {"pee_cer", "CM2"},
                           {"reg_art", "REG"},
                           {"pie_art", 5.0},
                           {"nof_art", "OF9"},
                           {"fab_con", "X"},
                           {"fab_cau", "01"},
                           {"num_ste", "ST1"},
                           {"dat_ste", "2024/05"},
                           {"dat_per", "2029/04"},
                           {"fou_cde", "000017"},
                           {"num_liv", "BL77"},
                           {"dat_liv", "10/05/2024"},
                           {"num_cde", "C12"},
                           {"dat_cde", "02/05/2024"},
                           {"pro_pac", 20.0},
                           {"pro_vte", 900.0},
                           {"pro_mon", "EUR"},
                           {"pro_tip", "1234567"},
                           {"pro_nho", "CE0123"},
                           {"fou_imm", "00000123"},
                           {"fou_ref", "RF-100"}});
    QPointer<T_proges> w = new T_proges(t.ctx);
    // ASSERT stops the test here, so none of the clicks below run against a window whose load
    // failed.
    ASSERT_FALSE(w->loadFailed());
    screenshotWithinScreen(w, "T_proges_unit");
    click(w, "CmdModifier");
    screenshotWithinScreen(w, "T_proges_modification");
    // Each mode opened from the record is left with cmdannule before the next button is pressed.
    click(w, "cmdannule");
    click(w, "Cmdchgconf");
    screenshotWithinScreen(w, "T_proges_conformity");
    click(w, "cmdannule");
    click(w, "CmdAjout");
    type(w, "Txtrefstk", "PROTH-F");
    // The depot field gets focus but no typed text, so the entry uses whatever it already holds.
    focusOn(w, "Txtdepstk");
    type(w, "Txtnumpro", "3");
    type(w, "Txtnlivstk", "BL90");
    type(w, "Mskdlivstk", "12/06/2024");
    type(w, "Mskdlvstk", "12/06/2024");
    type(w, "txtncdestk", "C44");
    type(w, "Mskdcdestk", "01/06/2024");
    type(w, "Txtfoustk", "17");
    type(w, "Txtpacstk", "25");
    type(w, "Txtinocerstk", "CM1");
    type(w, "Txtpeecerstk", "CM2");
    type(w, "txtnofartstk", "OF1");
    type(w, "txtregartstk", "R1");
    type(w, "txtpieartstk", "1");
    type(w, "txtfabconstk", "N");
    type(w, "txtfabcaustk", "01");
    type(w, "Txtnumstestk", "S9");
    type(w, "txtdstestk", "05/2024");
    type(w, "txtdperstk", "04/2029");
    // Tab moves focus out of txtdperstk, so the last field is left the way a user would leave it.
    tab();
    screenshotWithinScreen(w, "T_proges_entry");
    EXPECT_TRUE(click(w, "Cmdvalstk"));
    // The created range is expected to run from 24060001 to 24060003, three numbers for the
    // quantity of 3 typed into Txtnumpro.
    EXPECT_EQ(textOf(w, "lblcrepro"), "24060001");
    EXPECT_EQ(textOf(w, "lblcreprofin"), "24060003");
    EXPECT_TRUE(child<QWidget>(w, "Frame28")->isVisible());  // KD: the supplier serials
    screenshotWithinScreen(w, "T_proges_serial");
    // One supplier serial is typed and confirmed for each of the three created units.
    for (const char* serial : {"11", "12", "13"}) {
        type(w, "txtfimm", serial);
        EXPECT_TRUE(click(w, "Cmdok"));
    }
    EXPECT_TRUE(click(w, "Cmdfinstk"));
    EXPECT_TRUE(click(w, "Cmdimm"));
    screenshotWithinScreen(w, "T_proges_search");
    // Deleting through the QPointer clears it, and the entry window is gone before the recount
    // window is built on the same context.
    delete w;

    QPointer<T_procal> r = new T_procal(t.ctx);
    screenshotWithinScreen(r, "T_procal");
    delete r;
}

}  // namespace
}  // namespace borvex::testing
