// T_btrges and T_btredt driven offscreen as the user drives them; with BORVEX_SCREENSHOT_DIR
// set, pictures of the windows and a PDF of a printed slip are written there.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>

#include "platform/print/printer.h"
#include "sales/T_btredt.h"
#include "sales/document_store.h"
#include "sales/slip_print.h"
#include "slips_fixture.h"
#include "width_watch.h"

namespace borvex::sales {
namespace {

using testing::click;
using testing::SlipWindows;
using testing::tab;
using testing::textOf;
using testing::type;

// Eight-digit unit numbers, "2403" then i on four digits: imm(2) is 24030002.
QString imm(int i) {
    return QString("2403%1").arg(i, 4, 10, QChar('0'));
}

// Counts every strbtre row; the tests call it before any line exists, so it counts slip headers
// there.
int slipCount(SlipWindows& t) {
    return t.db().scalar("SELECT COUNT(*) FROM strbtre").toInt();
}

// From the shown slip to its lines options, as a modification saved.
void toLines(SlipWindows& t, QWidget* w) {
    ASSERT_TRUE(click(w, "CmdModifier"));
    ASSERT_TRUE(click(w, "cmdvalide"));
    ASSERT_TRUE(SlipWindows::shown(w, "frmlig"));
}

TEST(SlipWindow, ClosingWithAnEntryOpenAsksFirst) {
    SlipWindows t;
    t.slip();
    QWidget* w = t.open();
    ASSERT_TRUE(click(w, "CmdAjout"));  // a header to fill
    ASSERT_TRUE(SlipWindows::shown(w, "Frment"));
    // The answer is given before the action whose question it replies to.
    t.messages.answer(false);
    // Refusing to abandon keeps the window open with the header entry still showing.
    EXPECT_FALSE(w->close());
    EXPECT_EQ(t.messages.last(), "Une saisie est en cours : voulez-vous l'abandonner ?");
    EXPECT_TRUE(SlipWindows::shown(w, "Frment"));  // the entry is still there
    t.messages.answer(true);
    EXPECT_TRUE(w->close());
    // Abandoning writes nothing: only the slip written by t.slip() exists.
    EXPECT_EQ(slipCount(t), 1);
}

TEST(SlipWindow, OpensOnTheLastSlipAndFindsSlipsByNumber) {
    {
        // Default installation, no slip yet: no message, an empty date mask, the installation's
        // carrier, and navigation and Modifier disabled.
        SlipWindows t;
        QWidget* w = t.open();
        ASSERT_TRUE(w);
        EXPECT_TRUE(t.messages.shown.isEmpty());
        EXPECT_EQ(w->windowTitle(), "Gestion des Bons de Transfert   PELMORAN");
        EXPECT_EQ(textOf(w, "Mskdat"), "__/__/____");
        EXPECT_EQ(textOf(w, "txttrs"), "POS");  // KA's default carrier
        for (const char* b : {"cmdFirst", "CmdPrecede", "CmdSuivant", "cmdLast", "CmdModifier"})
            EXPECT_FALSE(testing::child<QPushButton>(w, b)->isEnabled()) << b;
    }
    // Installation KB, whose window title has no suffix and which shows the client memo.
    SlipWindows t("KB");
    t.addClient("000789",
                {{"clt_nom", "CLINIQUE SUD"}, {"clt_dep", "789"}, {"clt_memo", "Sonner"}});
    t.addParam("D", "789", "DEPOT SUD");
    t.slip();
    t.slip("000789");
    QWidget* w = t.open();
    EXPECT_EQ(w->windowTitle(), "Gestion des Bons de Transfert");
    // The window opens on the last slip, 000002, that of client 000789.
    EXPECT_EQ(textOf(w, "txtno"), "000002");
    EXPECT_EQ(textOf(w, "Lbltypdoc"), "Bon Transfert");
    EXPECT_EQ(textOf(w, "Txtnom"), "CLINIQUE SUD");
    EXPECT_EQ(textOf(w, "txtmemoclt"), "Sonner");  // KB shows the client memo
    EXPECT_EQ(textOf(w, "Lbldepd"), "DEPOT PRINCIPAL");
    EXPECT_EQ(textOf(w, "Lbltrs"), "COURSIER");
    EXPECT_EQ(textOf(w, "Mskdat"), "15/03/2024");
    // Next at the last slip and Previous at the first leave the shown slip unchanged.
    ASSERT_TRUE(click(w, "CmdSuivant"));  // the last: nothing changes
    EXPECT_EQ(textOf(w, "txtno"), "000002");
    ASSERT_TRUE(click(w, "CmdPrecede"));
    EXPECT_EQ(textOf(w, "txtno"), "000001");
    ASSERT_TRUE(click(w, "CmdPrecede"));
    EXPECT_EQ(textOf(w, "txtno"), "000001");

    ASSERT_TRUE(click(w, "Cmdrec"));
    EXPECT_EQ(testing::focusedName(), "txtno");
    // The typed number is padded to six digits: 2 becomes 000002.
    type(w, "txtno", "2");
    tab();
    EXPECT_EQ(textOf(w, "txtno"), "000002");
    type(w, "txtno", "9");
    tab();
    // An unknown number is reported and the window goes back to the last slip.
    EXPECT_EQ(t.messages.last(), msg::kUnknownSlip);
    EXPECT_EQ(textOf(w, "txtno"), "000002");  // the last slip

    // A client's slips, then one of them.
    ASSERT_TRUE(click(w, "Cmdrec"));
    tab();  // an empty number leads to the client code
    EXPECT_EQ(testing::focusedName(), "txtclt");
    type(w, "txtclt", "123");
    tab();
    // Client 123, padded to 000123, has one slip: the grid replaces Frame1 until a row is picked.
    EXPECT_TRUE(SlipWindows::shown(w, "DBGrid1"));
    EXPECT_FALSE(SlipWindows::shown(w, "Frame1"));
    EXPECT_EQ(SlipWindows::rows(w, "DBGrid1"), 1);
    SlipWindows::pick(w, "DBGrid1", 0);
    EXPECT_EQ(textOf(w, "txtno"), "000001");
    EXPECT_TRUE(SlipWindows::shown(w, "Frame1"));
    EXPECT_FALSE(SlipWindows::shown(w, "DBGrid1"));
    ASSERT_TRUE(click(w, "Cmdrec"));
    tab();
    type(w, "txtclt", "456");
    tab();
    // Client 456 has no slip, so only the message is shown.
    EXPECT_EQ(t.messages.last(), msg::kNoSlipForClient);
}

// The slip window's navigation and Modifier, enabled while slips exist.
QString navigationEnabled(QWidget* w) {
    // Names of the enabled buttons among the five, space-joined, in the order listed; empty when
    // none is enabled.
    QStringList out;
    for (const char* b : {"cmdFirst", "CmdPrecede", "CmdSuivant", "cmdLast", "CmdModifier"})
        if (testing::child<QPushButton>(w, b)->isEnabled()) out << b;
    return out.join(' ');
}

TEST(SlipWindow, CreateASlipAndEnterItsLines) {
    SlipWindows t;
    t.addUnits(3);
    QWidget* w = t.open();
    // No slip in the table: nothing to browse or modify.
    EXPECT_EQ(navigationEnabled(w), "");
    ASSERT_TRUE(click(w, "CmdAjout"));
    EXPECT_EQ(testing::focusedName(), "txtdepd");
    EXPECT_EQ(textOf(w, "txtdepd"), "001");  // the main depot proposed
    EXPECT_TRUE(SlipWindows::shown(w, "cmdclt"));
    type(w, "Mskdat", "15/03/2024");
    EXPECT_EQ(textOf(w, "Lbldepd"), "DEPOT PRINCIPAL");
    // The client code is padded to 000123 and the lower-case carrier cou becomes COU.
    type(w, "txtclt", "123");
    type(w, "txttrs", "cou");
    EXPECT_EQ(textOf(w, "txtclt"), "000123");
    EXPECT_EQ(textOf(w, "Txtnom"), "CLINIQUE DU PORT");
    // The destination depot comes from the client, 123 here.
    EXPECT_EQ(textOf(w, "txtdepa"), "123");  // the client's consignment depot
    type(w, "txtpat", "DUPONT");
    EXPECT_EQ(textOf(w, "txttrs"), "COU");
    EXPECT_EQ(textOf(w, "Lbltrs"), "COURSIER");
    ASSERT_TRUE(click(w, "cmdvalide"));
    // Validating the header writes the slip as 000001 and goes straight to the line entry.
    EXPECT_EQ(slipCount(t), 1);
    EXPECT_EQ(textOf(w, "txtno"), "000001");
    EXPECT_TRUE(SlipWindows::shown(w, "frmlig"));
    EXPECT_FALSE(SlipWindows::shown(w, "Frmopt"));
    EXPECT_EQ(testing::focusedName(), "Cmdajoutlig");
    // The adding flag stays set through the line entry and is cleared by Cmdquitlig.
    EXPECT_TRUE(t.state.btr.ajout);  // kept through the line entry

    // A unit of the reference, picked.
    ASSERT_TRUE(click(w, "Cmdajoutlig"));
    // The first line after the header 000 is 001.
    EXPECT_EQ(textOf(w, "lbllg"), "001");
    EXPECT_EQ(testing::focusedName(), "txtref");
    type(w, "txtref", "r1");
    tab();
    ASSERT_TRUE(SlipWindows::shown(w, "DBGrid4"));
    EXPECT_FALSE(SlipWindows::shown(w, "Frame1"));
    // The three units added by addUnits are offered for the reference typed in lower case.
    EXPECT_EQ(SlipWindows::rows(w, "DBGrid4"), 3);
    SlipWindows::pick(w, "DBGrid4", 1);
    EXPECT_EQ(textOf(w, "txtimm"), imm(2));
    EXPECT_EQ(textOf(w, "txtaig"), "O");
    EXPECT_EQ(textOf(w, "Label10"), "N° Lot");
    // The ten-character start and the rest of the lot number fill two labels: LOT1234567 and 8901.
    EXPECT_EQ(textOf(w, "Lblid1"), "LOT1234567");
    EXPECT_EQ(textOf(w, "lblid2"), "8901");
    EXPECT_EQ(testing::focusedName(), "cmdValidlig");
    ASSERT_TRUE(click(w, "cmdValidlig"));
    // Writing the line moves the unit to the client's depot 123 and gives it the patient as
    // ref_vte.
    EXPECT_EQ(t.unit(imm(2)).text("num_dep"), "123");
    EXPECT_EQ(t.unit(imm(2)).text("ref_vte"), "DUPONT");
    EXPECT_EQ(SlipWindows::rows(w, "DBGrid2"), 1);
    EXPECT_EQ(testing::focusedName(), "Cmdajoutlig");

    // A free text.
    ASSERT_TRUE(click(w, "Cmdajoutlig"));
    // Line codes go up by 3: after 001 the next is 004.
    EXPECT_EQ(textOf(w, "lbllg"), "004");
    type(w, "txtref", "tx");
    tab();
    EXPECT_EQ(testing::focusedName(), "txtli1");
    EXPECT_EQ(textOf(w, "txtaig"), "N");
    type(w, "txtli1", "Livraison urgente");
    ASSERT_TRUE(click(w, "cmdValidlig"));
    // A text article, its text edited before it is written.
    ASSERT_TRUE(click(w, "Cmdajoutlig"));
    type(w, "txtref", "txtart");
    tab();
    EXPECT_EQ(testing::focusedName(), "txtmemo");
    // Three memo lines become three slip lines, 007, 008 and 009.
    type(w, "txtmemo", "Ligne un\nLigne deux\nLigne trois");
    ASSERT_TRUE(click(w, "cmdValidlig"));
    const DocumentKey key{"2024", "000001"};
    // The unit on 001, the free text on 004 and the text article on 007 to 009.
    EXPECT_EQ(t.lineCodes(key), (QStringList{"000", "001", "004", "007", "008", "009"}));
    EXPECT_EQ(t.slipLines(key)[1].text("fac_li1"), "Livraison urgente");
    EXPECT_EQ(t.slipLines(key)[4].text("fac_li1"), "Ligne trois");

    ASSERT_TRUE(click(w, "Cmdquitlig"));
    EXPECT_EQ(testing::focusedName(), "cmdedt");
    EXPECT_FALSE(t.state.btr.ajout);
    EXPECT_TRUE(SlipWindows::shown(w, "Frmopt"));
    // The first slip of the table: browsed and modified without opening the window again.
    EXPECT_EQ(navigationEnabled(w), "cmdFirst CmdPrecede CmdSuivant cmdLast CmdModifier");
    ASSERT_TRUE(click(w, "cmdFirst"));
    EXPECT_EQ(textOf(w, "txtno"), "000001");
    toLines(t, w);
}

TEST(SlipWindow, HeaderRefusalsAndANewSlipLeftWithoutLines) {
    SlipWindows t;
    t.addClient("000999", {{"clt_nom", "SANS DEPOT"}});
    QWidget* w = t.open();
    ASSERT_TRUE(click(w, "CmdAjout"));
    ASSERT_TRUE(click(w, "cmdvalide"));
    // Validating without a client is refused and the focus goes to the client code.
    EXPECT_EQ(t.messages.last(), msg::kClientRequired);
    EXPECT_EQ(testing::focusedName(), "txtclt");
    type(w, "txtclt", "999");
    type(w, "Mskdat", "15/03/2024");
    ASSERT_TRUE(click(w, "cmdvalide"));
    // Client 000999 has no depot of its own, so the slip has no destination.
    EXPECT_EQ(t.messages.last(), msg::kDestinationRequired);  // units would go nowhere
    type(w, "txtclt", "777");
    tab();
    EXPECT_EQ(t.messages.last(), msg::kUnknownCode);
    // An unknown client code is reported and emptied.
    EXPECT_EQ(textOf(w, "txtclt"), "");
    type(w, "txtdepd", "COU");  // a shipping mode is no depot
    tab();
    EXPECT_EQ(t.messages.last(), msg::kUnknownCode);
    EXPECT_EQ(testing::focusedName(), "txtdepd");
    type(w, "txtdepd", "001");
    type(w, "txtclt", "123");
    tab();
    ASSERT_TRUE(click(w, "cmdvalide"));
    EXPECT_EQ(slipCount(t), 1);
    EXPECT_EQ(navigationEnabled(w), "cmdFirst CmdPrecede CmdSuivant cmdLast CmdModifier");

    // Quitting the lines of a new slip without lines asks to delete it; the answer is yes.
    t.messages.answer(true);
    ASSERT_TRUE(click(w, "Cmdquitlig"));
    EXPECT_EQ(t.messages.last(), msg::kDeleteEmptySlip);
    EXPECT_EQ(slipCount(t), 0);
    EXPECT_EQ(textOf(w, "txtno"), "");
    EXPECT_FALSE(t.state.btr.ajout);
    // The table is empty again, so navigation and Modifier are disabled.
    EXPECT_EQ(navigationEnabled(w), "");  // the only slip gone
}

TEST(SlipWindow, ARefusedUnitIsNeverMoved) {
    SlipWindows t;
    t.addUnit(imm(1), "R1", "N", "001");
    // A unit already at depot 456, not at the slip's departure depot 001.
    t.addUnit(imm(9), "R1", "N", "456");
    t.slip();
    QWidget* w = t.open();
    toLines(t, w);
    ASSERT_TRUE(click(w, "Cmdajoutlig"));
    type(w, "txtimm", "24030001");
    tab();
    EXPECT_EQ(textOf(w, "txtref"), "R1");  // accepted
    type(w, "txtimm", "24030009");
    tab();
    // The refusal names the depot the unit is in, 456, and clears the unit number.
    EXPECT_EQ(t.messages.last(), msg::kUnitInDepot + "456");
    EXPECT_EQ(textOf(w, "txtimm"), "");
    EXPECT_EQ(testing::focusedName(), "txtimm");
    // Without an accepted unit, validation of a tracked article's line is refused; neither unit
    // moves and nothing is written.
    ASSERT_TRUE(click(w, "cmdValidlig"));
    // No unit accepted any more: a tracked article's line is not written as text.
    EXPECT_EQ(t.messages.last(), msg::kTrackedArticle);
    EXPECT_EQ(t.unit(imm(1)).text("num_dep"), "001");
    EXPECT_EQ(t.unit(imm(9)).text("num_dep"), "456");
    EXPECT_TRUE(t.slipLines({"2024", "000001"}).isEmpty());
    EXPECT_TRUE(SlipWindows::shown(w, "frmmaj"));  // the entry stays open

    // A short number is padded to eight digits before the lookup: 1 becomes 00000001.
    type(w, "txtimm", "1");  // eight digits, then the check
    tab();
    EXPECT_EQ(textOf(w, "txtimm"), "00000001");
    EXPECT_EQ(t.messages.last(), msg::kUnknownUnit);
    EXPECT_EQ(textOf(w, "txtref"), "");
}

TEST(SlipWindow, InsertedLinesAndRanges) {
    SlipWindows t;
    t.addUnits(5);
    const DocumentKey key = t.slip();
    t.writeText(key, "un");      // 001
    t.writeText(key, "quatre");  // 004
    QWidget* w = t.open();
    toLines(t, w);

    ASSERT_TRUE(click(w, "Cmdinsertlig"));
    // The proposal is the current line plus 3: 001 gives 4, which is taken.
    EXPECT_EQ(textOf(w, "txtlg"), "4");  // 3 after the current line 001
    EXPECT_EQ(testing::focusedName(), "txtlg");
    tab();
    EXPECT_EQ(t.messages.last(), msg::kLineExists);
    EXPECT_EQ(testing::focusedName(), "txtlg");
    type(w, "txtlg", "0");
    tab();
    EXPECT_EQ(textOf(w, "txtlg"), "");
    EXPECT_EQ(testing::focusedName(), "txtlg");
    type(w, "txtlg", "2");
    tab();
    EXPECT_EQ(textOf(w, "lbllg"), "002");
    EXPECT_FALSE(SlipWindows::shown(w, "txtlg"));
    EXPECT_EQ(testing::focusedName(), "txtref");
    type(w, "txtref", "TX");
    tab();
    type(w, "txtli1", "deux");
    ASSERT_TRUE(click(w, "cmdValidlig"));
    EXPECT_EQ(t.lineCodes(key), (QStringList{"000", "001", "002", "004"}));

    // A range: the first unit, then the last one picked in the list of those after it.
    ASSERT_TRUE(click(w, "Cmdajoutlig"));
    // A range before its first unit is refused with a message.
    ASSERT_TRUE(click(w, "cmdtranche"));
    EXPECT_EQ(t.messages.last(), msg::kFirstUnitFirst);
    type(w, "txtref", "R1");
    tab();
    SlipWindows::pick(w, "DBGrid4", 0);
    EXPECT_EQ(textOf(w, "txtimm"), imm(1));
    ASSERT_TRUE(click(w, "cmdtranche"));
    // Of the five units, the four after imm(1) are offered for the end of the range.
    EXPECT_EQ(SlipWindows::rows(w, "DBGrid4"), 4);  // the units after the first
    t.messages.answer(false);
    // Row 1 is imm(3): a range of 3 units is proposed; answering no shows the list again.
    SlipWindows::pick(w, "DBGrid4", 1);
    EXPECT_EQ(t.messages.last(), msg::confirmRangeText(3));
    EXPECT_TRUE(SlipWindows::shown(w, "DBGrid4"));  // refused: the list again
    t.messages.answer(true);
    // Row 2 is imm(4): 4 units confirmed, written on 005 to 008.
    SlipWindows::pick(w, "DBGrid4", 2);
    EXPECT_EQ(t.messages.last(), msg::confirmRangeText(4));
    EXPECT_EQ(testing::focusedName(), "cmdValidlig");
    ASSERT_TRUE(click(w, "cmdValidlig"));
    EXPECT_EQ(t.lineCodes(key),
              (QStringList{"000", "001", "002", "004", "005", "006", "007", "008"}));
    EXPECT_EQ(t.unit(imm(4)).text("num_dep"), "123");
    // imm(5) lay beyond the range and stays at 001.
    EXPECT_EQ(t.unit(imm(5)).text("num_dep"), "001");
    EXPECT_EQ(t.modeTrancheOf(w), "O");

    // Delete line 006 (unit 2): the unit goes back.
    auto* grid = testing::child<ui::BoundGrid>(w, "DBGrid2");
    grid->setCurrentIndex(grid->queryModel()->index(4, 1));
    t.messages.answer(true);
    ASSERT_TRUE(click(w, "Cmdsuplig"));
    EXPECT_EQ(t.messages.last(), msg::kConfirmDeleteLine);
    EXPECT_EQ(t.unit(imm(2)).text("num_dep"), "001");
    EXPECT_FALSE(t.lineCodes(key).contains("006"));
    EXPECT_TRUE(SlipWindows::shown(w, "frmlig"));

    // Renumbering from the options.
    ASSERT_TRUE(click(w, "Cmdquitlig"));
    ASSERT_TRUE(click(w, "cmdnumbt"));
    // The six lines are renumbered from 001 in steps of 3, after the header 000.
    EXPECT_EQ(t.lineCodes(key), (QStringList{"000", "001", "004", "007", "010", "013", "016"}));
}

TEST(SlipWindow, ModifyingAndDeletingALineNeverWidenTheWindow) {
    SlipWindows t;
    t.addUnits(4);
    const DocumentKey key = t.slip();
    t.writeRange(key, "R1", imm(1), imm(3));
    QWidget* w = t.open();
    const int opened = w->width();
    const qsizetype lines = t.lineCodes(key).size();
    // The watch is parented to the window and records the widest width it sees, compared with the
    // width at opening.
    auto* watch = new testing::WidthWatch(w);
    toLines(t, w);
    auto* grid = testing::child<ui::BoundGrid>(w, "DBGrid2");
    // Grid row 2 is the third line, whose deletion must not make the window wider.
    grid->setCurrentIndex(grid->queryModel()->index(2, 1));
    t.messages.answer(true);
    ASSERT_TRUE(click(w, "Cmdsuplig"));
    ASSERT_EQ(t.lineCodes(key).size(), lines - 1);
    EXPECT_TRUE(SlipWindows::shown(w, "frmlig"));
    EXPECT_FALSE(SlipWindows::shown(w, "Frmopt"));
    EXPECT_LE(watch->widest, opened);
    EXPECT_LE(w->width(), opened);
}

TEST(SlipWindow, TransferTheShownSlip) {
    // Installation KJ, with a slip of three units sent to depot 123.
    SlipWindows t("KJ");
    for (int i = 1; i <= 3; ++i) t.addUnit(imm(i), "R1", "N", "001");
    const DocumentKey old = t.slip();
    ASSERT_EQ(t.writeRange(old, "R1", imm(1), imm(3)).written, 3);
    // imm(2) is now delivered under number 000321, so it cannot be transferred.
    t.db().exec("UPDATE strproduit SET tes_vte = 'L', num_vte = '000321' WHERE imm_art = ?",
                {imm(2)});
    QWidget* w = t.open();
    t.messages.answer(true);
    ASSERT_TRUE(click(w, "Cmdtransfer"));
    EXPECT_EQ(testing::focusedName(), "Mskdat");
    // The new slip departs from the old slip's destination, 123, and the window is in transfer
    // mode.
    EXPECT_EQ(textOf(w, "txtdepd"), "123");  // the old destination
    EXPECT_EQ(t.windowModBon(w), kTransferMode);
    type(w, "Mskdat", "20/03/2024");
    type(w, "txtclt", "456");
    tab();
    EXPECT_EQ(textOf(w, "txtdepa"), "456");
    ASSERT_TRUE(click(w, "cmdvalide"));
    // The delivered unit is reported with its delivery number; the rest of the slip is
    // transferred.
    EXPECT_TRUE(t.messages.shown.contains(msg::kNotTransferable + imm(2) +
                                          " a été livré , BL N° : 000321"));
    EXPECT_EQ(textOf(w, "txtno"), "000002");
    EXPECT_EQ(t.unit(imm(1)).text("num_dep"), "456");
    EXPECT_EQ(t.unit(imm(2)).text("num_dep"), "123");
    // The old header's fac_eta records the new slip number after "O", and the transfer mode is
    // cleared.
    EXPECT_EQ(t.slipHeaderRow(old).text("fac_eta"), "O000002");
    EXPECT_TRUE(t.windowModBon(w).isEmpty());

    // Once only.
    ASSERT_TRUE(click(w, "Cmdquitlig"));
    ASSERT_TRUE(click(w, "cmdFirst"));
    t.messages.answer(true);
    ASSERT_TRUE(click(w, "Cmdtransfer"));
    // A transferred slip cannot be transferred again: the message gives the slip it went to.
    EXPECT_EQ(t.messages.last(), msg::kTransferredTo + "000002");
    EXPECT_TRUE(SlipWindows::shown(w, "Frmopt"));
}

TEST(SlipWindow, BothWindowsReadTheSameSalesFile) {
    // KF with access code KS and a user: the alternate folder's vente.mdb, for the entry and
    // for the print alike.
    SlipWindows t("KF", "KS");
    const QString alt = t.dossier.root() + "/alt/";
    const QString user = t.dossier.root() + "/user/";
    // Copies of the sales file in the alternate and user folders, each then given a slip with its
    // own patient.
    for (const QString& folder : {alt, user}) {
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QFile::copy(t.dossier.dataFolder() + "vente.mdb", folder + "vente.mdb"));
    }
    {
        DocumentStore altStore(alt + "vente.mdb", t.dossier.dataFolder() + "borvex.mdb");
        SlipHeader h = t.header();
        h.patient = "DANS ALT";
        ASSERT_TRUE(createSlip(altStore, h).ok());
        DocumentStore userStore(user + "vente.mdb", t.dossier.dataFolder() + "borvex.mdb");
        h.patient = "DANS USER";
        ASSERT_TRUE(createSlip(userStore, h).ok());
    }
    // With both folders and a user code set, the entry and the print must both read the alternate
    // folder's file, not the user's.
    t.state.rep_alt = alt;
    t.state.rep_uti = user;
    t.state.cod_uti = "U1";
    QWidget* w = t.open();
    EXPECT_EQ(textOf(w, "txtpat"), "DANS ALT");
    ASSERT_TRUE(click(w, "cmdedt"));
    QWidget* print = t.windows.find("T_btredt");
    ASSERT_TRUE(print);
    ASSERT_TRUE(click(print, "cmdValide"));
    EXPECT_TRUE(t.print.lastRecording().contains("DANS ALT"));
}

TEST(SlipPrintWindow, ReprintARange) {
    SlipWindows t;
    t.slip();
    t.slip();
    // RED mode opens the print window with the range boxes for a reprint.
    t.state.mode_edt = "RED";
    QWidget* w = t.open("T_btredt");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Edition / Réédition des Bons de transfert");
    EXPECT_FALSE(SlipWindows::shown(w, "Option1_2"));  // KE and KL only
    EXPECT_EQ(testing::focusedName(), "txtfirstfac");
    type(w, "txtfirstfac", "2");
    tab();
    // The first number is padded, and the last one takes it as default.
    EXPECT_EQ(textOf(w, "txtfirstfac"), "000002");
    EXPECT_EQ(textOf(w, "txtlastfac"), "000002");
    type(w, "txtlastfac", "1");
    tab();
    ASSERT_TRUE(click(w, "cmdValide"));
    // A range from 000002 down to 000001 is refused: nothing printed and the window stays loaded.
    EXPECT_EQ(t.messages.last(), kRangeReversed);
    EXPECT_TRUE(t.print.recordings().isEmpty());
    EXPECT_TRUE(t.windows.isLoaded("T_btredt"));
    type(w, "txtfirstfac", "1");
    tab();
    type(w, "txtlastfac", "2");
    type(w, "txtexpfa", "2");
    ASSERT_TRUE(click(w, "cmdValide"));
    ASSERT_EQ(t.print.recordings().size(), 1);
    // Two slips of 2 copies each give four slip headers in one recording.
    EXPECT_EQ(t.print.lastRecording().count("BON DE TRANSFERT N° : "), 4);
    EXPECT_FALSE(t.windows.isLoaded("T_btredt"));  // a print closes the window

    // An empty copies box prints nothing, after the dialog.
    t.print.clearRecordings();
    w = t.open("T_btredt");
    type(w, "txtfirstfac", "1");
    tab();
    ASSERT_TRUE(click(w, "cmdValide"));
    // Without a copies count the print records no slip, and the range from 1 alone shows no
    // message.
    EXPECT_EQ(t.print.lastRecording().count("BON DE TRANSFERT"), 0);
}

TEST(SlipPrintWindow, PrintAfterEntryAndCancel) {
    // Each case gives the installation, whether the print dialog is cancelled, and whether a
    // recording is expected: a cancel stops KA's print but not KD's.
    const struct {
        const char* inst;
        bool cancel;
        bool printed;
    } cases[] = {{"KA", false, true}, {"KA", true, false}, {"KD", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.inst) + (c.cancel ? " cancel" : ""));
        SlipWindows t(c.inst);
        t.slip();
        QWidget* entry = t.open();
        // The cancelling chooser stands for a user dismissing the print dialog.
        if (c.cancel) t.print.setChooser(print::PrintService::cancelChooser());
        ASSERT_TRUE(click(entry, "cmdedt"));
        QWidget* w = t.windows.find("T_btredt");
        ASSERT_TRUE(w && w->isVisible());
        // The entry window is hidden while the print window is open, and shown again after the
        // print.
        EXPECT_FALSE(entry->isVisible());  // hidden while the print window is open
        EXPECT_FALSE(SlipWindows::shown(w, "txtfirstfac"));
        EXPECT_EQ(textOf(w, "txtexpfa"), "1");
        // Opened from the entry, the print takes the shown slip as its start and hides the range
        // box.
        EXPECT_EQ(t.state.num_deb, "000001");
        ASSERT_TRUE(click(w, "cmdValide"));
        EXPECT_EQ(t.print.recordings().size(), c.printed ? 1 : 0);
        EXPECT_TRUE(t.messages.shown.isEmpty());  // a cancelled dialog is silent
        EXPECT_FALSE(t.windows.isLoaded("T_btredt"));
        EXPECT_TRUE(entry->isVisible());
    }
}

// ---- Looking at them ----

void grab(QWidget* w, const QString& name) {
    // The window is shown and grabbed; its size must not be below its minimum size hint.
    testing::showWindow(w);
    const QPixmap shot = w->grab();
    EXPECT_FALSE(shot.isNull());
    EXPECT_GE(w->width(), w->minimumSizeHint().width()) << name.toStdString();
    EXPECT_GE(w->height(), w->minimumSizeHint().height()) << name.toStdString();
    const QString dir = qEnvironmentVariable("BORVEX_SCREENSHOT_DIR");
    // The picture is written only when BORVEX_SCREENSHOT_DIR is set.
    if (!dir.isEmpty()) shot.save(dir + "/" + name + ".png");
}

TEST(SlipScreens, WindowsAndAPrintedPage) {
    SlipWindows t("KJ");
    t.addClient("000124", {{"clt_nom", "CLINIQUE SAINTE-MARIE"},
                           {"clt_l1", "12 avenue des Tilleuls"},
                           {"clt_l2", "Bâtiment B"},
                           {"clt_l5", "69003 LYON"},
                           {"clt_dep", "124"},
                           {"clt_memo", "Livrer au bloc opératoire, 2e étage"}});
    t.addParam("D", "124", "DEPOT STE-MARIE", "F12");
    // Six plain units, four R1 and two R2, each with its own label and supplier serial.
    for (int i = 1; i <= 6; ++i)
        t.addUnit(imm(i), i <= 4 ? "R1" : "R2", "N", "001",
                  {{"pro_li1", i <= 4 ? "PROTHESE HANCHE TAILLE 3" : "VIS CORTICALE 4,5 MM"},
                   {"fou_imm", QString("SN-88%1").arg(i)}});
    t.addUnit(imm(7), "R1", "N", "001",
              {{"pro_typ", "G"},
               {"ino_cer", "D-2024-17"},
               {"pee_cer", "T-03"},
               {"reg_art", "02/2024"},
               {"pro_li1", "GREFFON TETE FEMORALE"}});
    for (int i = 8; i <= 12; ++i) t.addUnit(imm(i), "R1", "N", "001");
    const DocumentKey key = t.slip("000124");
    t.writeRange(key, "R1", imm(1), imm(4));
    t.writeUnit(key, imm(5));
    t.writeUnit(key, imm(7));
    t.writeText(key, "Retour prévu après intervention");
    QWidget* w = t.open();
    // A fixed size, so that every picture is taken at the same dimensions.
    w->resize(1150, 760);
    grab(w, "T_btrges");
    toLines(t, w);
    ASSERT_TRUE(click(w, "Cmdajoutlig"));
    type(w, "txtref", "R1");
    tab();
    grab(w, "T_btrges_unites");
    // Row 0 of the unit list picked, to show the filled line entry.
    SlipWindows::pick(w, "DBGrid4lb", 0);
    grab(w, "T_btrges_ligne");
    // The line is cancelled and the lines quit before the print window is opened.
    ASSERT_TRUE(click(w, "cmdAnnlig"));
    ASSERT_TRUE(click(w, "Cmdquitlig"));
    ASSERT_TRUE(click(w, "cmdedt"));
    grab(t.windows.find("T_btredt"), "T_btredt");

    // The page on paper: a PDF (no printer installed), for a look through pdftoppm.
    const QString dir = qEnvironmentVariable("BORVEX_SCREENSHOT_DIR");
    print::PrintService pdf(dir.isEmpty() ? t.dossier.root() + "/pdf" : dir);
    // An empty printer list, so the service writes a PDF into the folder.
    pdf.setPrinterList([] { return QStringList(); });
    QString file;
    {
        // The printer lives in its own block, which ends before the file's size is read.
        std::unique_ptr<print::Printer> p = pdf.createPrinter(QStringLiteral("bon_transfert"));
        SlipPrintOptions o;
        o.inst = t.inst;
        o.footerText = t.state.pied_doc;
        printSlips(*p, t.db(), key.number, key.number, o);
        file = p->outputFile();
    }
    // Over 1000 bytes: more than an empty document.
    EXPECT_GT(QFileInfo(file).size(), 1000) << file.toStdString();
}

}  // namespace
}  // namespace borvex::sales
