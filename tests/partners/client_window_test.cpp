// The client window driven as a user would: browsing, creation with its proposal, the refusals
// of Valider and of the boxes left, modification, deletion, the searches and the pickers.
#include <gtest/gtest.h>

#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "partners/partners_fixture.h"
#include "partners/t_cltges.h"

namespace borvex::partners {
namespace {

using testing::child;
using testing::click;
using testing::clickHeader;
using testing::doubleClickRow;
using testing::focusedName;
using testing::gridColumn;
using testing::shown;
using testing::textOf;
using testing::type;

// Each test opens the window into a QPointer, which Qt sets to null once the window is deleted, so
// the test after Quitter can see that the window is gone instead of reading a dangling pointer.
class ClientWindow : public ::testing::Test {
protected:
    // Keeps the opened window in the guarded member that checked() reads, so every test calls this
    // before it looks at the window.
    t_cltges* open() {
        window = t.open<t_cltges>("t_cltges");
        return window;
    }
    // A client as the window writes one: its accounts are its code.
    void client(const QString& code, const QString& name) {
        // Writes the code into both account columns, as the window proposes them for a new client,
        // so that a later Valider on this client meets accounts that look like the window's own.
        t.client(code, name, {{"clt_cpt", code}, {"clt_ccmx", code}});
    }
    // Tests compare this count before and after a Valider or a deletion to tell whether a row was
    // written or removed.
    int clients() { return t.value("SELECT COUNT(*) FROM strclient").toInt(); }
    // The column name is pasted into the SQL text, while the code is bound as a parameter, so only
    // column names chosen by the tests may be passed here.
    QString stored(const QString& code, const QString& column) {
        return t.value("SELECT " + column + " FROM strclient WHERE clt_cod = ?", {code}).toString();
    }
    // Finds the radio button by object name in the open window, so open() must have run first.
    bool checked(const QString& option) { return child<QRadioButton>(window, option)->isChecked(); }

    // Every test in this fixture runs under installation "KA". The last test shows how other
    // installations change the boxes shown.
    testing::PartnersWindows t{"KA"};
    QPointer<t_cltges> window;
};

// Opening lands on the last row in table order. Lookups fill the labels, and stepping past the end
// empties the record.
TEST_F(ClientWindow, OpensOnTheLastClientAndStepsThroughTheTable) {
    t.paymentMode("01", "Chèque");
    t.paymentMode("03", "Traite");
    t.param("C", "A1", "Cliniques");
    t.client("000010", "DUBOIS",
             {{"clt_rgt", "03"}, {"clt_fam", "A1"}, {"clt_dep", "D9"}, {"clt_exp", "O"}});
    // ALPHA is added last, so it is the row shown on opening even though its code is lower than
    // DUBOIS's.
    t.client("000005", "ALPHA");  // every looked-up field Null
    open();
    EXPECT_EQ(window->windowTitle(), "Gestion des clients");
    // The last row in table order, not the highest code.
    EXPECT_EQ(textOf(window, "Txtcod"), "000005");
    // A Null payment mode shows as "01", and the label comes from the payment modes added above.
    EXPECT_EQ(textOf(window, "Txtrgt"), "01");
    EXPECT_EQ(textOf(window, "lblrglt"), "Chèque");
    // A Null family reads "000", which no parameter names, so the label reads unknown.
    EXPECT_EQ(textOf(window, "txtfam"), "000");
    EXPECT_EQ(textOf(window, "Lblfam"), "Famille inconnue");
    // A Null country selects the first option.
    EXPECT_TRUE(checked("Option1_0"));
    EXPECT_TRUE(shown(window, "Frame1") && shown(window, "Frame2") && shown(window, "Frmopt"));
    EXPECT_FALSE(shown(window, "frmmaj") || shown(window, "DBGrid1"));

    // DUBOIS was added first. Its family A1 is found among the "C" parameters, but its depot D9
    // and its Null representative name nothing.
    click(window, "cmdFirst");
    EXPECT_EQ(textOf(window, "Txtnom"), "DUBOIS");
    EXPECT_EQ(textOf(window, "lblrglt"), "Traite");
    EXPECT_EQ(textOf(window, "Lblfam"), "Cliniques");
    EXPECT_EQ(textOf(window, "Lbldep"), "Dépôt inconnu");
    EXPECT_EQ(textOf(window, "Lblrep"), "Représentant inconnu");
    EXPECT_TRUE(checked("Option1_1"));  // export
    click(window, "CmdSuivant");
    click(window, "CmdSuivant");  // past the last: emptied, the code box kept
    EXPECT_EQ(textOf(window, "Txtnom"), "");
    EXPECT_EQ(textOf(window, "Txtcod"), "000005");
    click(window, "cmdLast");  // nothing from past the end
    EXPECT_EQ(textOf(window, "Txtnom"), "");
    // Stepping back from beyond the end lands on the last row again.
    click(window, "CmdPrecede");
    EXPECT_EQ(textOf(window, "Txtnom"), "ALPHA");
    // Browsing alone must raise no message box.
    EXPECT_TRUE(t.messages.shown.isEmpty());
}

// With an empty table, all six buttons are disabled until a first client has been saved.
TEST_F(ClientWindow, FirstClientOfAnEmptyTable) {
    open();
    for (const char* name :
         {"cmdFirst", "CmdPrecede", "CmdSuivant", "cmdLast", "CmdModifier", "CmdSupprime"})
        EXPECT_FALSE(child<QPushButton>(window, name)->isEnabled()) << name;
    // On an empty table the proposal starts at "000001".
    click(window, "CmdAjout");
    EXPECT_EQ(textOf(window, "Txtcod"), "000001");  // never the name-search code
    EXPECT_EQ(focusedName(), "Txtnom");
    type(window, "Txtnom", "PREMIER");
    testing::tab();  // not a name search
    EXPECT_FALSE(shown(window, "DBGrid1"));
    // Only the name was typed, so every other column gets the value the creation put in its box.
    click(window, "cmdvalide");
    ASSERT_EQ(clients(), 1);
    // The expected columns and values are checked one by one, and a failure names the column.
    const struct {
        const char* column;
        const char* value;
    } expected[] = {{"clt_nom", "PREMIER"}, {"clt_rgt", "01"},      {"clt_exp", "N"},
                    {"clt_cpt", "000001"},  {"clt_ccmx", "000001"}, {"clt_fac", "O"},
                    {"clt_rem", "0"},       {"clt_edtr", "N"},      {"clt_rbl", "N"}};
    for (const auto& e : expected) EXPECT_EQ(stored("000001", e.column), e.value) << e.column;
    EXPECT_FALSE(t.value("SELECT clt_resp IS NULL FROM strclient").toBool());  // "" not Null
    // After the save, the window is back in browse mode with the saved client shown.
    EXPECT_EQ(window->mode(), shell::RecordWindow::Mode::Browse);
    EXPECT_EQ(textOf(window, "Txtnom"), "PREMIER");
    EXPECT_TRUE(shown(window, "Frmopt") && !shown(window, "frmmaj"));
    // The first client saved: browsed, modified and deleted without opening the window again.
    for (const char* name :
         {"cmdFirst", "CmdPrecede", "CmdSuivant", "cmdLast", "CmdModifier", "CmdSupprime"})
        EXPECT_TRUE(child<QPushButton>(window, name)->isEnabled()) << name;
}

// "X01" is not a number, so it is ignored. The proposal is the highest numeric code plus one, 120
// + 1 = 121, padded to six digits and copied into both account boxes.
TEST_F(ClientWindow, ProposalPassesOverCodesThatAreNoNumbers) {
    t.client("000120", "A");
    t.client("X01", "B");
    open();
    click(window, "CmdAjout");
    EXPECT_EQ(textOf(window, "Txtcod"), "000121");
    EXPECT_EQ(textOf(window, "Txtcpt"), "000121");
    EXPECT_EQ(textOf(window, "txtccmx"), "000121");
    // During creation the edit frame takes the place of the options frame.
    EXPECT_TRUE(shown(window, "frmmaj") && !shown(window, "Frmopt"));
    // Tab leads from the name into the record, never onto the search buttons.
    EXPECT_EQ(focusedName(), "Txtnom");
    testing::tab();
    EXPECT_EQ(focusedName(), "Txtresp");
}

// Each case types one bad value and clicks Valider. Whichever check refuses, the window stays in
// creation with the focus back on the box and no row written.
TEST_F(ClientWindow, RefusalsKeepTheEntryAndPutTheFocusOnTheField) {
    t.client("000120", "EXISTANT");
    open();
    const struct {
        const char* box;
        const char* typed;
        const char* message;
        // Refusals can still rewrite the box. Account "0" is padded to "000000" before being
        // refused, and billing "x" is reset to "O".
        const char* shows;  // the box afterwards
    } cases[] = {
        {"Txtcod", "", " N° Client obligatoire", ""},
        {"Txtnom", "   ", " Nom obligatoire", "   "},
        {"Txtcpt", "ABC", "N° Compte incorrect", "ABC"},
        {"Txtcpt", "0", "N° Compte incorrect", "000000"},
        {"txtccmx", "", "N° Compte incorrect", ""},
        {"txtfac", "x", "code invalide", "O"},
        {"txtrem", "A", "Code remise incorrect", "A"},
        {"txtrem", "", "Code remise incorrect", ""},
    };
    for (const auto& c : cases) {
        // Names the box and the typed text in any failure of this case.
        SCOPED_TRACE(c.box + std::string(" ") + c.typed);
        click(window, "CmdAjout");
        type(window, "Txtnom", "NOUVEAU");
        type(window, c.box, c.typed);
        // Cleared so that last() can only return the message of this click.
        t.messages.clear();
        click(window, "cmdvalide");  // the box left first: its own check, or Valider's
        EXPECT_EQ(t.messages.last(), c.message);
        EXPECT_EQ(focusedName(), c.box);
        EXPECT_EQ(textOf(window, c.box), c.shows);
        EXPECT_EQ(window->mode(), shell::RecordWindow::Mode::Create);
        // Only the client added at the start is stored, whatever was refused.
        EXPECT_EQ(clients(), 1);
        // Corrected, the entry can be left and cancelled.
        type(window, c.box,
             QString(c.box) == "Txtcpt"    ? "41"
             : QString(c.box) == "txtfac"  ? "n"
             : QString(c.box) == "txtrem"  ? "2"
             : QString(c.box) == "txtccmx" ? "C1"
                                           : "X");
        // Each corrected value matches one that ClientChecks in the record tests accepts for that
        // box, so the box can be left for Annuler and the next case starts from browsing.
        click(window, "cmdannule");
        EXPECT_EQ(window->mode(), shell::RecordWindow::Mode::Browse);
    }
    // After every cancel, the existing client is still the one shown.
    EXPECT_EQ(textOf(window, "Txtnom"), "EXISTANT");
}

// An existing code is refused both on leaving the code box and on Valider, and the other typed
// boxes are kept.
TEST_F(ClientWindow, ExistingCodeIsRefusedWithoutLosingTheEntry) {
    t.client("000120", "EXISTANT");
    open();
    click(window, "CmdAjout");
    type(window, "Txtnom", "NOUVEAU");
    type(window, "Txtresp", "Mme L'Huillier");
    // "120" is padded to "000120" on leaving, which is the existing client's code.
    type(window, "Txtcod", "120");
    testing::tab();
    EXPECT_EQ(t.messages.last(), "Ce code existe déjà");
    EXPECT_EQ(textOf(window, "Txtcod"), "000120");
    EXPECT_EQ(textOf(window, "Txtnom"), "NOUVEAU");
    EXPECT_EQ(window->mode(), shell::RecordWindow::Mode::Create);
    // Valider runs the same check again and sends the focus back to the code box.
    click(window, "cmdvalide");
    EXPECT_EQ(t.messages.last(), "Ce code existe déjà");
    EXPECT_EQ(focusedName(), "Txtcod");
    // The existing row is left untouched.
    EXPECT_EQ(stored("000120", "clt_nom"), "EXISTANT");
    // A free code is accepted, and leaving the box also rewrites the account to that code.
    type(window, "Txtcod", "130");
    testing::tab();
    EXPECT_EQ(textOf(window, "Txtcpt"), "000130");  // the account follows a new code
    click(window, "cmdvalide");
    // The apostrophe in the typed text reaches the table unchanged.
    EXPECT_EQ(stored("000130", "clt_resp"), "Mme L'Huillier");
    EXPECT_EQ(textOf(window, "Txtcod"), "000130");  // the saved client shown
    EXPECT_EQ(window->mode(), shell::RecordWindow::Mode::Browse);
}

// One mouse click on Valider, straight from a box with a check: the check runs first (the
// payment mode is padded), then the client is saved. The optional codes (family, depot,
// representative) left empty are accepted without a word. The release of the click comes at
// once or after the check has run.
TEST_F(ClientWindow, OneClickOnValiderSavesAfterTheCheckOfTheBoxLeft) {
    // The loop runs twice and creates one client each time, which is why two rows are stored at
    // the end.
    t.paymentMode("01", "Chèque");
    t.paymentMode("03", "Traite");
    t.param("C", "C1", "Cliniques");
    t.param("D", "D1", "Dépôt Lyon");
    t.param("R", "R1", "Martin");
    open();
    // With false, press and release come in one call. With true, pending events are processed
    // between press and release, so the payment box's check has already run when the button is
    // released.
    for (const bool releaseAfterTheCheck : {false, true}) {
        SCOPED_TRACE(releaseAfterTheCheck ? "release after the check" : "release at once");
        t.messages.clear();
        click(window, "CmdAjout");
        // The proposed code is read before typing, so the saved row can be found afterwards.
        const QString code = textOf(window, "Txtcod");
        type(window, "Txtnom", "CLINIQUE DU LAC");
        // Family, depot and representative are emptied, which Valider accepts.
        for (const char* optional : {"txtfam", "txtdep", "Txtrep"}) type(window, optional, "");
        // "3" is padded to "03" by the payment box's check, a mode the list names.
        type(window, "Txtrgt", "3");
        auto* valider = child<QPushButton>(window, "cmdvalide");
        if (releaseAfterTheCheck) {
            QTest::mousePress(valider, Qt::LeftButton);
            testing::settle();
            QTest::mouseRelease(valider, Qt::LeftButton);
        } else {
            QTest::mouseClick(valider, Qt::LeftButton);
        }
        testing::settle();
        // Joins every message shown, so a failure prints them all.
        EXPECT_TRUE(t.messages.shown.isEmpty()) << t.messages.shown.join(" | ").toStdString();
        EXPECT_EQ(window->mode(), shell::RecordWindow::Mode::Browse);
        EXPECT_EQ(stored(code, "clt_nom"), "CLINIQUE DU LAC");
        EXPECT_EQ(stored(code, "clt_rgt"), "03");  // as the check left it
        // An empty representative is stored as "", not as "000".
        EXPECT_EQ(stored(code, "clt_rep"), "");
        EXPECT_EQ(textOf(window, "Txtcod"), code);
        // Empty optional codes show empty labels, not the unknown ones.
        EXPECT_EQ(textOf(window, "Lblrep"), "");
        EXPECT_EQ(textOf(window, "Lblfam"), "");
    }
    // Two rows, one from each pass of the loop.
    EXPECT_EQ(clients(), 2);
}

// In modification, moving the code onto another client, or onto a code that does not exist, is
// refused. Only the client shown gets the new name.
TEST_F(ClientWindow, ModificationWritesTheShownClientOnly) {
    client("000010", "DUBOIS");
    client("000020", "DURAND");
    open();
    // The window opened on 000020, the last row added.
    click(window, "CmdModifier");
    EXPECT_EQ(focusedName(), "Txtnom");
    type(window, "Txtnom", "DURAND SA");
    // "10" is padded to "000010", which is DUBOIS.
    type(window, "Txtcod", "10");  // onto another client
    click(window, "cmdvalide");
    EXPECT_EQ(t.messages.last(), "Ce code existe déjà");
    EXPECT_EQ(stored("000010", "clt_nom"), "DUBOIS");
    // "000099" exists nowhere, so modification refuses it as missing.
    type(window, "Txtcod", "99");
    click(window, "cmdvalide");
    EXPECT_EQ(t.messages.last(), "Ce code n'existe pas");
    // Back on the shown client's code, Valider updates that row in place.
    type(window, "Txtcod", "000020");
    click(window, "cmdvalide");
    EXPECT_EQ(stored("000020", "clt_nom"), "DURAND SA");
    EXPECT_EQ(clients(), 2);
    EXPECT_EQ(textOf(window, "Txtnom"), "DURAND SA");
    EXPECT_EQ(window->mode(), shell::RecordWindow::Mode::Browse);
    // No client edit is left marked busy once the window is back in browse mode.
    EXPECT_FALSE(t.state.clt.busy());
}

TEST_F(ClientWindow, ClosingWhileEditingAsksBeforeGivingTheEditUp) {
    t.client("000010", "DUBOIS");
    open();
    // While browsing, close() succeeds and asks nothing.
    EXPECT_TRUE(window->close());  // browsing: nothing asked
    testing::settle();
    EXPECT_TRUE(t.messages.shown.isEmpty());
    open();
    click(window, "CmdModifier");
    type(window, "Txtnom", "DUBOIS-L'ÉCLUSE");
    // The next question is answered no, so close() is refused and returns false.
    t.messages.answer(false);
    EXPECT_FALSE(window->close());
    EXPECT_EQ(t.messages.last(), "Une saisie est en cours : voulez-vous l'abandonner ?");
    EXPECT_EQ(textOf(window, "Txtnom"), "DUBOIS-L'ÉCLUSE");  // kept on screen
    EXPECT_EQ(window->mode(), shell::RecordWindow::Mode::Modify);
    // Answering yes gives the edit up. The window closes, and the typed name is never written.
    t.messages.answer(true);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(stored("000010", "clt_nom"), "DUBOIS");
}

// Deletion asks first. No keeps the row. Yes removes it and shows the next code in code order, not
// the next row.
TEST_F(ClientWindow, DeletionAsksAndShowsTheNextCode) {
    // The rows are added as 000010, 000030, 000020, so table order and code order differ.
    t.client("000010", "UN");
    t.client("000030", "TROIS");
    t.client("000020", "DEUX");
    open();
    click(window, "cmdFirst");
    click(window, "CmdSuivant");  // table order: 000030
    t.messages.answer(false);
    click(window, "CmdSupprime");
    EXPECT_EQ(t.messages.last(), "Etes-vous sûr de vouloir supprimer cette fiche ? ");
    // Answered no, so all three rows remain and 000030 stays shown.
    EXPECT_EQ(clients(), 3);
    EXPECT_EQ(textOf(window, "Txtcod"), "000030");
    click(window, "cmdFirst");
    t.messages.answer(true);
    click(window, "CmdSupprime");  // 000010
    EXPECT_EQ(clients(), 2);
    // After 000010 goes, the next row in the table is 000030, but the next code is 000020.
    EXPECT_EQ(textOf(window, "Txtcod"), "000020");  // the next code, not the next row
    t.messages.answer(true);
    click(window, "cmdLast");
    click(window, "CmdSupprime");  // 000020, the last row
    t.messages.answer(true);
    click(window, "CmdSupprime");  // 000030, the only one
    EXPECT_EQ(clients(), 0);
    // With the last client deleted, the record is emptied.
    EXPECT_EQ(textOf(window, "Txtnom"), "");
}

// The code search lists every client sorted by code and hides the record frames. A header click
// re-sorts the list, a double click picks a row, and the name search lists matching names.
TEST_F(ClientWindow, SearchesListPickAndShow) {
    t.client("000030", "dupont");
    t.client("000010", "DURAND");
    t.client("000020", "MARTIN");
    t.client("000040", "O'NEIL");
    t.client("000050", "Écluse");
    open();
    click(window, "cmdreccod");
    EXPECT_TRUE(shown(window, "DBGrid1"));
    for (const char* frame : {"Frame1", "Frame2", "Frame5", "Frame6", "Frame8", "Frame9", "Frmopt"})
        EXPECT_FALSE(shown(window, frame)) << frame;
    EXPECT_EQ(gridColumn(window, "DBGrid1", "clt_cod"),
              (QStringList{"000010", "000020", "000030", "000040", "000050"}));
    clickHeader(window, "DBGrid1", "clt_nom");
    // "dupont" comes before "DURAND" and "Écluse" falls between them, so this order ignores case
    // and sorts É with E.
    EXPECT_EQ(gridColumn(window, "DBGrid1", "clt_nom"),
              (QStringList{"dupont", "DURAND", "Écluse", "MARTIN", "O'NEIL"}));
    // Rows count from zero, so row 3 of the name order is MARTIN.
    doubleClickRow(window, "DBGrid1", 3);
    EXPECT_EQ(textOf(window, "Txtcod"), "000020");
    EXPECT_EQ(textOf(window, "Txtnom"), "MARTIN");
    EXPECT_TRUE(shown(window, "Frmopt") && shown(window, "Frame1") && !shown(window, "DBGrid1"));
    // After a pick under KA, only the second account box is shown.
    EXPECT_TRUE(shown(window, "txtccmx") && !shown(window, "Txtcpt"));  // KA

    click(window, "Cmdrecnom");
    // The name search puts "000000" in the code box and sends the focus to the name.
    EXPECT_EQ(textOf(window, "Txtcod"), "000000");
    EXPECT_EQ(focusedName(), "Txtnom");
    // "du" finds dupont and DURAND whatever the case.
    type(window, "Txtnom", "du");
    testing::tab();
    EXPECT_TRUE(shown(window, "DBGrid1") && !shown(window, "Frmopt") && !shown(window, "frmmaj"));
    EXPECT_EQ(gridColumn(window, "DBGrid1", "clt_nom"), (QStringList{"dupont", "DURAND"}));
    doubleClickRow(window, "DBGrid1", 0);
    EXPECT_EQ(textOf(window, "Txtcod"), "000030");
    click(window, "Cmdrecnom");
    // The quote is searched as an ordinary character, so only O'NEIL is listed.
    type(window, "Txtnom", "o'n");
    testing::tab();
    EXPECT_EQ(gridColumn(window, "DBGrid1", "clt_cod"), QStringList{"000040"});
    EXPECT_TRUE(t.messages.shown.isEmpty());
}

// Each pick list opens alone and can be sorted. A double click fills the code and its label, and a
// header click on the discount list closes it.
TEST_F(ClientWindow, PickersFillTheRecord) {
    t.paymentMode("01", "Chèque");
    t.paymentMode("03", "Traite");
    t.param("C", "B2", "Hôpitaux");
    t.param("C", "A1", "Cliniques");
    t.param("D", "D1", "Dépôt Lyon");
    // Discount rows differ in rem_clt and rem_art, so the test can see which column the discount
    // box takes.
    t.add("strparrem", {{"rem_clt", "3"}, {"rem_art", "1"}, {"rem_rem", 10.0}});
    t.add("strparrem", {{"rem_clt", "2"}, {"rem_art", "7"}, {"rem_rem", 5.0}});
    t.client("000010", "DUBOIS");
    open();
    click(window, "cmdfam");
    EXPECT_TRUE(shown(window, "DBGrid3") && shown(window, "pickArea"));
    // Unsorted, the family list keeps the order the parameters were added, B2 then A1, and holds
    // only "C" parameters.
    EXPECT_EQ(gridColumn(window, "DBGrid3", "num_par"), (QStringList{"B2", "A1"}));
    clickHeader(window, "DBGrid3", "lib_par");
    // Sorting by label and then by code leaves the list in code order, A1 then B2.
    clickHeader(window, "DBGrid3", "num_par");  // the list sorted by code alone
    EXPECT_EQ(gridColumn(window, "DBGrid3", "num_par"), (QStringList{"A1", "B2"}));
    // Opening the payment list hides the family list.
    click(window, "cmdrglt");  // one pick list at a time
    EXPECT_TRUE(shown(window, "DBGrid2") && !shown(window, "DBGrid3"));
    click(window, "cmdfam");  // the list again in table order
    // Back in table order, row 1 is A1.
    doubleClickRow(window, "DBGrid3", 1);
    EXPECT_EQ(textOf(window, "txtfam"), "A1");
    EXPECT_EQ(textOf(window, "Lblfam"), "Cliniques");
    EXPECT_FALSE(shown(window, "DBGrid3") || shown(window, "pickArea"));

    click(window, "Cmdrem");
    clickHeader(window, "DBGrid6", "rem_art");  // closes the list, nothing taken
    EXPECT_FALSE(shown(window, "DBGrid6"));
    click(window, "Cmdrem");
    // Row 1 is the second discount row. The box takes its rem_clt "2", not its rem_art "7".
    doubleClickRow(window, "DBGrid6", 1);
    EXPECT_EQ(textOf(window, "txtrem"), "2");  // the client class only

    // "3" is padded to "03", and the label comes from the payment modes.
    type(window, "Txtrgt", "3");
    testing::tab();
    EXPECT_EQ(textOf(window, "Txtrgt"), "03");
    EXPECT_EQ(textOf(window, "lblrglt"), "Traite");
    EXPECT_TRUE(t.messages.shown.isEmpty());
    // An unknown mode raises a message and shows the unknown label, but the box does not keep the
    // focus.
    type(window, "Txtrgt", "99");
    testing::tab();
    EXPECT_EQ(t.messages.last(), "Mode de règlement inconnu");
    EXPECT_EQ(textOf(window, "lblrglt"), "Mode inconnu");
    EXPECT_NE(focusedName(), "Txtrgt");  // the focus goes on
    // An unknown depot code, quote included, raises the missing-code message.
    type(window, "txtdep", "X'");
    testing::tab();
    EXPECT_EQ(t.messages.last(), "Ce code n'existe pas");
    EXPECT_EQ(textOf(window, "Lbldep"), "Dépôt inconnu");
    type(window, "txtdep", "D1");
    testing::tab();
    EXPECT_EQ(textOf(window, "Lbldep"), "Dépôt Lyon");

    // Name-search mode: family, depot, representative and discount are not checked.
    type(window, "Txtcod", "000000");
    // The code box now reads "000000", the value the name search puts there.
    t.messages.clear();
    // With that code, family and discount are not checked, so "ZZ" and "A" pass without a message.
    type(window, "txtfam", "ZZ");
    type(window, "txtrem", "A");
    testing::tab();
    EXPECT_TRUE(t.messages.shown.isEmpty());
    // The payment mode is still checked in that mode.
    type(window, "Txtrgt", "98");
    testing::tab();
    EXPECT_EQ(t.messages.last(), "Mode de règlement inconnu");
    // Nothing picked while browsing is written.
    EXPECT_EQ(t.value("SELECT clt_fam IS NULL FROM strclient").toBool(), true);
}

// The billing and delivery frames take the place of the client address frame, and Modifier brings
// the client address back. Visualiser loads the listing window, and Quitter deletes this window.
TEST_F(ClientWindow, AddressFramesAndListing) {
    t.client("000010", "DUBOIS", {{"clt_fac1", "Compta"}, {"clt_liv1", "Quai 3"}});
    open();
    click(window, "Cmdfac");
    EXPECT_TRUE(shown(window, "Frame3") && !shown(window, "Frame2") && !shown(window, "Frame4"));
    EXPECT_EQ(textOf(window, "Txtfac1"), "Compta");
    click(window, "Cmdliv");
    EXPECT_TRUE(shown(window, "Frame4") && !shown(window, "Frame3"));
    click(window, "CmdModifier");  // back to the client's address
    EXPECT_TRUE(shown(window, "Frame2") && !shown(window, "Frame4"));
    click(window, "cmdannule");
    click(window, "Cmdvisu");
    // The listing is checked only as a loaded window named t_cltedt.
    EXPECT_TRUE(t.windows.isLoaded("t_cltedt"));
    testing::showWindow(window);  // the listing took the focus
    click(window, "Cmdquitte");
    testing::settle();
    // The guarded pointer reads null, so Quitter deleted the window.
    EXPECT_TRUE(window.isNull());
}

// What each installation shows and keeps.
TEST(ClientWindowInstallations, RulesOfTheInstallation) {
    // For each installation: the caption of the first country option, the memo box, the documents
    // frame, and whether a pick leaves only the second account box.
    const struct {
        const char* installation;
        const char* firstCountry;
        bool memo;
        bool documents;
        bool secondAccountAfterPick;  // txtccmx shown after a pick from the list
    } cases[] = {{"KA", "France", false, false, true},
                 {"KB", "France", true, true, false},
                 {"KD", "Suisse", false, false, false},
                 {"KJ", "France", true, false, false},
                 {"KF", "France", false, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.installation);
        testing::PartnersWindows t(c.installation);
        // "ANCIEN" shows whether the typed second account is written or the stored one is kept.
        t.client("000010", "DUBOIS", {{"clt_ccmx", "ANCIEN"}, {"clt_cpt", "000010"}});
        QPointer<t_cltges> w = t.open<t_cltges>("t_cltges");
        ASSERT_TRUE(w);
        EXPECT_EQ(child<QRadioButton>(w, "Option1_0")->text(), c.firstCountry);
        EXPECT_EQ(shown(w, "txtmemo"), c.memo);
        // Frame24 may not exist at all, and a missing frame counts as not shown.
        EXPECT_EQ(w->findChild<QWidget*>("Frame24") != nullptr && shown(w, "Frame24"), c.documents);
        EXPECT_TRUE(shown(w, "Txtcpt") && shown(w, "txtccmx"));  // both until a pick
        click(w, "CmdModifier");
        if (c.memo) type(w, "txtmemo", "Livrer le matin");
        type(w, "txtccmx", "C0010");
        // The first option stores "N" under every installation listed.
        click(w, "Option1_0");
        click(w, "cmdvalide");
        EXPECT_EQ(t.value("SELECT clt_exp FROM strclient").toString(), "N");
        EXPECT_EQ(t.value("SELECT clt_memo FROM strclient").toString(),
                  c.memo ? "Livrer le matin" : "");
        // The typed "C0010" is written only where secondAccountAfterPick is true. Elsewhere
        // "ANCIEN" stays.
        EXPECT_EQ(t.value("SELECT clt_ccmx FROM strclient").toString(),
                  c.secondAccountAfterPick ? "C0010" : "ANCIEN");
        click(w, "cmdreccod");
        // After a pick, the second account box shows in place of the first only where that flag is
        // true.
        doubleClickRow(w, "DBGrid1", 0);
        EXPECT_EQ(shown(w, "txtccmx"), c.secondAccountAfterPick);
        EXPECT_EQ(shown(w, "Txtcpt"), !c.secondAccountAfterPick);
        // The window is deleted before the next case builds its own fixture.
        delete w;
    }
}

}  // namespace
}  // namespace borvex::partners
