// The non-tracked windows driven as the user does: an invoice from creation to its footer, the
// modification code, the stock movement window and the movement report window.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QHeaderView>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include "nontracked/T_nsvges.h"
#include "nontracked/T_veldanor.h"
#include "nontracked_fixture.h"
#include "platform/text/format_patterns.h"
#include "platform/ui/bound_grid.h"

namespace borvex::stock {
namespace {

using testing::child;
using testing::click;
using testing::focusOn;
using testing::textOf;
using testing::type;

// Members initialize in declaration order, so the comma number symbols are in force before t
// builds the windows; every amount below is read and shown with a decimal comma, as in "100,00".
class Veldanor : public ::testing::Test {
protected:
    text::ScopedNumberSymbols comma{','};
    testing::NonTrackedWindows t;
};

// With an empty table no document is loaded. Every navigation button and the modify button stay
// disabled, no message is raised, the lines grid stays hidden and the invoice state is not busy.
TEST_F(Veldanor, EmptyTableOpensWithoutDocumentOrMessage) {
    QWidget* w = t.open("T_veldanor");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Gestion des Factures");
    for (const char* b : {"cmdFirst", "CmdPrecede", "CmdSuivant", "cmdLast", "CmdModifier"})
        EXPECT_FALSE(child<QPushButton>(w, b)->isEnabled()) << b;
    EXPECT_TRUE(t.messages.shown.isEmpty());
    EXPECT_FALSE(t.shown(w, "DBGrid2"));
    EXPECT_FALSE(t.state.fac.busy());
}

// Drives one invoice through its header, its lines and its footer. The option frame Frmopt stays
// hidden from CmdAjout until the footer is validated.
TEST_F(Veldanor, AnInvoiceFromItsHeaderToItsFooter) {
    QWidget* w = t.open("T_veldanor");
    click(w, "CmdAjout");
    EXPECT_TRUE(t.state.fac.ajout);
    EXPECT_EQ(textOf(w, "Lbltypdoc"), "Facture");
    EXPECT_FALSE(t.shown(w, "Frmopt"));
    type(w, "txtclt", "123");
    // Leaving the client box is what looks the client up: "123" comes back padded to six digits,
    // "000123", with its name filled in.
    focusOn(w, "txtrefc");
    EXPECT_EQ(textOf(w, "txtclt"), "000123");
    EXPECT_EQ(textOf(w, "Txtnom"), "CLINIQUE DU PORT");
    EXPECT_EQ(textOf(w, "Mskdatf"), "15/06/2024");  // today for a new document
    // Validating the header gives the first number, 000001, and opens the lines frame.
    ASSERT_TRUE(click(w, "cmdvalide"));
    EXPECT_EQ(textOf(w, "txtno"), "000001");
    EXPECT_TRUE(t.shown(w, "frmlig"));
    EXPECT_FALSE(t.shown(w, "Frmopt"));

    // A line of 2 VISK at 100 less the class discount of 10 %.
    click(w, "Cmdajoutlig");
    EXPECT_EQ(textOf(w, "lbllg"), "000");
    type(w, "txtref", "visk");
    // Leaving the reference box uppercases "visk" and fills the price 100,00 and the class
    // discount 10,00.
    focusOn(w, "txtqte");
    EXPECT_EQ(textOf(w, "txtref"), "VISK");
    EXPECT_EQ(textOf(w, "txtpx"), "100,00");
    EXPECT_EQ(textOf(w, "txtremx"), "10,00");
    EXPECT_EQ(child<QGroupBox>(w, "Frame3")->title(), "Ce prix de vente est HT");
    // 12 is more than the 10 in stock, so leaving the quantity box warns with the stock available;
    // the 2 typed next is accepted.
    type(w, "txtqte", "12");
    focusOn(w, "txtpx");
    EXPECT_EQ(t.messages.last(), "ATTENTION ... Stock insuffisant ... stock dispo : 10");
    type(w, "txtqte", "2");
    ASSERT_TRUE(click(w, "cmdValidlig"));
    // Validating the line takes its quantity from stock at once: 10 − 2 = 8.
    EXPECT_EQ(t.stock("VISK"), 8);
    EXPECT_TRUE(t.shown(w, "frmlig"));
    auto* lines = child<ui::BoundGrid>(w, "DBGrid2");
    EXPECT_EQ(lines->queryModel()->rowCount(), 1);

    // A line begun and abandoned writes nothing.
    click(w, "Cmdajoutlig");
    // Cancelling the begun line leaves the line count where the first validated line put it.
    click(w, "cmdAnnlig");
    EXPECT_EQ(t.lines({"2024", "000001"}, true).size(), 2);  // "000" and "001"

    // Leaving the lines opens the footer with the total: 2 × 100 less 10 % is 200 − 20 = 180,00.
    click(w, "Cmdquitlig");
    EXPECT_TRUE(t.shown(w, "Frame4"));
    EXPECT_EQ(textOf(w, "Label31"), "Total HT : 180,00");
    // The payment code 30 ("30 jours") puts the due date at 15/06/2024 plus 30 days, which is
    // 15/07/2024.
    EXPECT_EQ(textOf(w, "lblrgt"), "30");
    EXPECT_EQ(textOf(w, "lbllibrgt"), "30 jours");
    EXPECT_EQ(textOf(w, "Mskedat"), "15/07/2024");
    // The value typed with a point, "12.5", is shown with the comma once the focus leaves Txtport.
    type(w, "Txtport", "12.5");
    focusOn(w, "txtrem");
    EXPECT_EQ(textOf(w, "Txtport"), "12,50");
    EXPECT_TRUE(child<QRadioButton>(w, "Option2_1")->isChecked());
    ASSERT_TRUE(click(w, "Cmdvalpied"));
    // Validating the footer writes it into the header record: code 30, due date, HT 180, port 12.5
    // and fac_fco "N". The invoice is then no longer busy and cmdLast is enabled.
    const db::Record h = t.header({"2024", "000001"});
    EXPECT_EQ(h.text("fac_rglt"), "30");
    EXPECT_EQ(h.text("fac_ech"), "15/07/2024");
    EXPECT_DOUBLE_EQ(h.number("fac_ht"), 180);
    EXPECT_DOUBLE_EQ(h.number("fac_port"), 12.5);
    EXPECT_EQ(h.text("fac_fco"), "N");
    EXPECT_FALSE(t.state.fac.busy());
    EXPECT_TRUE(t.shown(w, "Frmopt"));
    EXPECT_TRUE(child<QPushButton>(w, "cmdLast")->isEnabled());

    // "&Visu pied" shows the stored total and hides it again.
    click(w, "Cmdvisupied");
    EXPECT_TRUE(t.shown(w, "Frame4"));
    EXPECT_FALSE(t.shown(w, "Cmdvalpied"));
    EXPECT_EQ(textOf(w, "Label31"), "Total HT : 180,00");
    click(w, "Cmdvisupied");
    EXPECT_FALSE(t.shown(w, "Frame4"));

    // Printing waits for its window; deleting is refused.
    click(w, "cmdedt");
    EXPECT_TRUE(t.messages.last().startsWith("L'édition des factures et avoirs"));
    click(w, "Cmdsup");
    EXPECT_EQ(t.messages.last(), "Impossible de supprimer une Facture ou un Avoir ");
}

// A document already exists, so the new one is numbered 000002. Quitting its lines with none
// written deletes its header, which leaves the one kept header and no line rows. The window then
// falls back on the kept document.
TEST_F(Veldanor, NewDocumentLeftWithoutLinesIsDeleted) {
    const sales::DocumentKey kept = t.create();
    QWidget* w = t.open("T_veldanor");
    click(w, "CmdAjout");
    type(w, "txtclt", "123");
    focusOn(w, "txtrefc");
    click(w, "cmdvalide");
    EXPECT_EQ(textOf(w, "txtno"), "000002");
    click(w, "Cmdquitlig");
    EXPECT_EQ(t.messages.last(), "Aucune ligne sur ce document, nous le supprimons");
    EXPECT_EQ(t.db().scalar("SELECT COUNT(*) FROM strface").toInt(), 1);
    EXPECT_EQ(t.db().scalar("SELECT COUNT(*) FROM strfacl").toInt(), 0);
    EXPECT_EQ(textOf(w, "txtno"), kept.number);
    EXPECT_FALSE(t.state.fac.busy());
    EXPECT_TRUE(t.shown(w, "Frmopt"));
}

// Two documents exist and the modify code SECRET is stored in the settings. The window opens on
// the last one, 000002, and cmdFirst moves to 000001.
TEST_F(Veldanor, ModificationAfterTheCodeOnly) {
    const sales::DocumentKey first = t.create();
    t.create();
    t.settings.setValue(os::settings_keys::kCodeModifNonSuivis, "SECRET");
    QWidget* w = t.open("T_veldanor");
    EXPECT_EQ(textOf(w, "txtno"), "000002");  // the last document
    click(w, "cmdFirst");
    EXPECT_EQ(textOf(w, "txtno"), "000001");

    // Another window left another type: the code is asked all the same.
    t.state.type_doc = "LIV";
    click(w, "CmdModifier");
    EXPECT_TRUE(t.shown(w, "Frame7"));
    type(w, "Txtpelu", "WURMA");
    focusOn(w, "txtrefc");
    EXPECT_EQ(t.messages.last(), "code erronné");
    EXPECT_FALSE(t.state.fac.modif);

    click(w, "CmdModifier");
    // The stored SECRET is accepted when typed as "secret", so the comparison ignores case; modif
    // turns true.
    type(w, "Txtpelu", "secret");
    focusOn(w, "txtrefc");
    EXPECT_EQ(t.messages.last(), "modifs possibles : chirurgien/transport/bon/patient/lignes ");
    EXPECT_TRUE(t.state.fac.modif);
    EXPECT_FALSE(t.shown(w, "Frmopt"));  // no other document while this one is open
    type(w, "txtrefc", "CMD-9");
    // The txttrs value "tnt" is looked up when its box is left, shown as TRANSPORTS TNT and stored
    // uppercased as TNT.
    type(w, "txttrs", "tnt");
    focusOn(w, "txtbtr");
    EXPECT_EQ(textOf(w, "Lbltrs"), "TRANSPORTS TNT");
    // Validation writes only the document being modified: 000001 gets CMD-9 and TNT, while 000002
    // keeps its CMD-1.
    ASSERT_TRUE(click(w, "cmdvalide"));
    EXPECT_EQ(t.header(first).text("fac_refc"), "CMD-9");
    EXPECT_EQ(t.header(first).text("fac_trs"), "TNT");
    EXPECT_EQ(t.header({"2024", "000002"}).text("fac_refc"), "CMD-1");

    // A transferred document is refused before the code.
    click(w, "Cmdquitlig");
    click(w, "Cmdvalpied");
    t.db().exec("UPDATE strface SET fac_cpt = 'T' WHERE fac_no = '000001'");
    click(w, "CmdModifier");
    EXPECT_EQ(t.messages.last(), "Document transféré non modifiable");
    EXPECT_FALSE(t.shown(w, "Frame7"));
}

// With type_doc AVO the same window handles credit notes. The titles change, and after the header
// a return depot frame proposes 001, DEPOT INITIAL.
TEST_F(Veldanor, CreditNoteWithItsReturnDepotAndAnInsertedLine) {
    t.state.type_doc = "AVO";
    QWidget* w = t.open("T_veldanor");
    EXPECT_EQ(w->windowTitle(), "Gestion des Avoirs");
    click(w, "CmdAjout");
    EXPECT_EQ(textOf(w, "Lbltypdoc"), "Avoir");
    type(w, "txtclt", "123");
    focusOn(w, "txtrefc");
    ASSERT_TRUE(click(w, "cmdvalide"));
    EXPECT_TRUE(t.shown(w, "Frame5"));
    EXPECT_EQ(textOf(w, "txtavodep"), "001");
    EXPECT_EQ(textOf(w, "lblavodep"), "DEPOT INITIAL");

    click(w, "Cmdajoutlig");
    type(w, "txtref", "VISK");
    type(w, "txtqte", "2");
    // A credit note's quantity is turned negative when its box is left, and validating it puts the
    // quantity back into stock: 10 + 2 = 12.
    focusOn(w, "txtpx");
    EXPECT_EQ(textOf(w, "txtqte"), "-2,00");  // returns count negative
    ASSERT_TRUE(click(w, "cmdValidlig"));
    EXPECT_EQ(t.stock("VISK"), 12);

    // An insertion proposes 4, refuses a used number, then writes the number typed.
    click(w, "Cmdinsertlig");
    EXPECT_EQ(textOf(w, "txtlg"), "4");
    // Number 1 is refused with a message. Number 3 is accepted and stored as "003", with GANT
    // uppercased and the quantity made -1.
    type(w, "txtlg", "1");
    focusOn(w, "txtref");
    EXPECT_EQ(t.messages.last(), "Cette ligne existe pas");
    type(w, "txtlg", "3");
    type(w, "txtref", "gant");
    type(w, "txtqte", "1");
    ASSERT_TRUE(click(w, "cmdValidlig"));
    // Without the placeholder these are the VISK line and the inserted 003. The VISK line carries
    // the return depot 001 chosen for the header.
    const QVector<db::Record> lines = t.lines({"2024", "000001"});
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1].text("fac_lg"), "003");
    EXPECT_EQ(lines[1].text("fac_ref"), "GANT");
    EXPECT_DOUBLE_EQ(lines[1].number("fac_qte"), -1);
    EXPECT_EQ(lines[0].text("fac_dep"), "001");

    // Deleting the first line gives its quantity back; nothing chosen, nothing deleted.
    auto* grid = child<ui::BoundGrid>(w, "DBGrid2");
    // Row 0 is the VISK line, as the stock shows: confirming deletes it and takes back its -2, so
    // 12 − 2 = 10.
    grid->setCurrentIndex(grid->model()->index(0, 1));
    t.messages.answer(true);
    click(w, "Cmdsuplig");
    EXPECT_EQ(t.stock("VISK"), 10);
    EXPECT_EQ(t.lines({"2024", "000001"}).size(), 1);
    t.messages.answer(false);
    click(w, "Cmdsuplig");
    EXPECT_EQ(t.lines({"2024", "000001"}).size(), 1);
}

// Cmdrec turns txtno into a search box: "1" is padded to 000001 and loads its client. An unknown
// number gives "N° inconnu", and the window shows 000002 again.
TEST_F(Veldanor, SearchByNumber) {
    t.create();
    t.create(sales::DocKind::Credit);
    QWidget* w = t.open("T_veldanor");
    click(w, "Cmdrec");
    type(w, "txtno", "1");
    focusOn(w, "txtclt");
    EXPECT_EQ(textOf(w, "txtno"), "000001");
    EXPECT_EQ(textOf(w, "Txtnom"), "CLINIQUE DU PORT");
    click(w, "Cmdrec");
    type(w, "txtno", "9");
    focusOn(w, "txtclt");
    EXPECT_EQ(t.messages.last(), "N° inconnu");
    EXPECT_EQ(textOf(w, "txtno"), "000002");
}

// Same member order as Veldanor: the comma symbols are set before the windows fixture is built.
class Movements : public ::testing::Test {
protected:
    text::ScopedNumberSymbols comma{','};
    testing::NonTrackedWindows t;
};

// VISK starts at stock 0 with a zero art_pam. The kind typed as "e" is uppercased, and a quantity
// of 0 is refused as not positive when the focus moves on. An entry of 10 at 2,5 then leaves stock
// 10 and art_pam 2.5.
TEST_F(Movements, EntryPostedThenDeleted) {
    t.db().exec("UPDATE strarticle SET art_stk = 0, art_pam = 0 WHERE art_ref = 'VISK'");
    QWidget* w = t.open("T_nsvges");
    ASSERT_TRUE(w);
    EXPECT_FALSE(child<QPushButton>(w, "CmdModifier")->isEnabled());
    click(w, "CmdAjout");
    type(w, "txtref", "visk");
    type(w, "txteta", "e");
    EXPECT_EQ(textOf(w, "txtref"), "VISK");
    EXPECT_EQ(textOf(w, "txtlib"), "Libellé VISK");
    type(w, "txtqte", "0");
    type(w, "txtpri", "2.5");
    EXPECT_EQ(t.messages.last(), "Taper une valeur positive !!");
    EXPECT_EQ(textOf(w, "txteta"), "E");
    type(w, "txtqte", "10");
    type(w, "txtpri", "2.5");
    ASSERT_TRUE(click(w, "cmdvalide"));
    EXPECT_EQ(t.stock("VISK"), 10);
    EXPECT_DOUBLE_EQ(
        t.db().scalar("SELECT art_pam FROM strarticle WHERE art_ref = 'VISK'").toDouble(), 2.5);
    EXPECT_TRUE(t.shown(w, "Frmopt"));
    EXPECT_EQ(textOf(w, "Label6"), "Stock actuel : 10");
    EXPECT_TRUE(child<QPushButton>(w, "CmdModifier")->isEnabled());

    // The confirmed deletion removes the only movement row and takes its 10 back out of stock.
    t.messages.answer(true);
    click(w, "CmdSupprime");
    EXPECT_EQ(t.stock("VISK"), 0);
    EXPECT_EQ(t.db().scalar("SELECT COUNT(*) FROM strmvtstk").toInt(), 0);
}

// Three movements exist, two of them VISK. ref_visu hands VISK to the window, which clears it on
// opening and lists only VISK's two movements, while the fields show the last movement of all.
TEST_F(Movements, HistoryHandedOverActsOnTheRowClicked) {
    const QString today = text::todaySortKey();
    movements::createMovement(t.db(), {"VISK", "E", "5", "2", "", "", "01/06/2024"}, today);
    const qint64 second =
        movements::createMovement(t.db(), {"VISK", "S", "1", "2", "", "", "02/06/2024"}, today)
            .rowid;
    movements::createMovement(t.db(), {"GANT", "E", "5", "2", "", "", "03/06/2024"}, today);
    t.state.ref_visu = "VISK";
    QWidget* w = t.open("T_nsvges");
    EXPECT_TRUE(t.state.ref_visu.isEmpty());
    auto* history = child<ui::BoundGrid>(w, "DBGrid2");
    ASSERT_TRUE(history->isVisible());
    EXPECT_EQ(history->queryModel()->rowCount(), 2);
    EXPECT_EQ(textOf(w, "txtref"), "GANT");  // the last movement of all
    // Activating history row 1 shows the VISK exit whose rowid was kept in second, and deleting it
    // removes that movement.
    emit history->rowActivated(1);
    EXPECT_EQ(static_cast<T_nsvges*>(w)->shownMovement(), second);
    EXPECT_EQ(textOf(w, "txteta"), "S");
    t.messages.answer(true);
    click(w, "CmdSupprime");
    EXPECT_FALSE(movements::showMovement(t.db(), second));
    EXPECT_EQ(t.stock("VISK"), 15);  // 10 + 5, the exit taken back

    // Reopening after unloadAll and settle reads ref_visu again; NOTICE has no movement, hence the
    // message.
    t.state.ref_visu = "NOTICE";
    t.windows.unloadAll();
    testing::settle();
    t.open("T_nsvges");
    EXPECT_EQ(t.messages.last(), "aucun mouvement sur cette référence");
}

// There are two movements, dated 01/06 and 02/06. Option1_1 selects by reference and shows
// Frame16, and validating without a reference is refused.
TEST_F(Movements, ReportSelectedSortedAndPrinted) {
    const QString today = text::todaySortKey();
    movements::createMovement(t.db(), {"VISK", "E", "5", "2", "", "", "01/06/2024"}, today);
    movements::createMovement(t.db(), {"GANT", "S", "1", "3", "", "", "02/06/2024"}, today);
    QWidget* w = t.open("T_nsvedt");
    ASSERT_TRUE(w);
    EXPECT_FALSE(t.shown(w, "Frame16"));
    click(w, "Option1_1");
    EXPECT_TRUE(t.shown(w, "Frame16"));
    click(w, "cmdval");
    EXPECT_EQ(t.messages.last(), "Veuillez saisir une référence");
    // Back on all references, an end date before the start date is refused. Clearing both masks
    // lists every movement, with GANT first.
    click(w, "Option1_0");
    type(w, "Mskdeb", "02/06/2024");
    type(w, "Mskfin", "01/06/2024");
    click(w, "cmdval");
    EXPECT_EQ(t.messages.last(), "date fin < date début");
    type(w, "Mskfin", "__/__/____");
    type(w, "Mskdeb", "__/__/____");
    click(w, "cmdval");
    auto* list = child<ui::BoundGrid>(w, "DBGrid1");
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(list->queryModel()->rowCount(), 2);
    EXPECT_EQ(list->queryModel()->record(0).text("ref_stk"), "GANT");
    // Column 8 refuses sorting, while column 6 sorts by date and puts VISK (01/06) first.
    emit list->horizontalHeader()->sectionClicked(8);  // the long comment
    EXPECT_EQ(t.messages.last(), "impossible de trier sur cette colonne");
    emit list->horizontalHeader()->sectionClicked(6);  // "Date"
    EXPECT_EQ(list->queryModel()->record(0).text("ref_stk"), "VISK");
    // Printing with Option3_1 closes the window once events settle. The recording follows the
    // list's order, VISK before GANT.
    click(w, "cmdedt");
    click(w, "Option3_1");
    QPointer<QWidget> window = w;
    click(w, "Cmdok");
    testing::settle();
    EXPECT_FALSE(window);  // closed after printing
    const QString printed = t.print.lastRecording();
    EXPECT_TRUE(printed.contains("\"LES MOUVEMENTS DE STOCK\""));
    EXPECT_LT(printed.indexOf("\"VISK\""), printed.indexOf("\"GANT\""));  // the list's order
    EXPECT_TRUE(printed.contains("\"Soit qté/sélection :\""));
}

}  // namespace
}  // namespace borvex::stock

namespace borvex::stock {
namespace {

// Saves a screenshot of w under name and checks that the window is at least its minimum size hint
// in both directions.
void grab(QWidget* w, const QString& name) {
    EXPECT_FALSE(testing::screenshot(w, name).isNull());
    EXPECT_GE(w->width(), w->minimumSizeHint().width()) << name.toStdString();
    EXPECT_GE(w->height(), w->minimumSizeHint().height()) << name.toStdString();
}

// The windows as the user sees them; with BORVEX_SCREENSHOT_DIR set, PNG files for a look.
TEST(NonTrackedScreenshots, Windows) {
    text::ScopedNumberSymbols comma(',');
    testing::NonTrackedWindows t;
    // Sets up one invoice with a VISK line and a NOTICE line of empty quantity, plus one VISK
    // movement, so each captured grid has rows.
    const sales::DocumentKey key = t.create();
    nontracked::saveLine(t.store, sales::DocKind::Invoice, key, t.articleLine(key, "VISK", "2"));
    nontracked::saveLine(t.store, sales::DocKind::Invoice, key, t.articleLine(key, "NOTICE", ""));
    movements::createMovement(t.db(), {"VISK", "E", "5", "2", "commande", "", "01/06/2024"},
                              text::todaySortKey());
    QWidget* w = t.open("T_veldanor");
    grab(w, "T_veldanor");
    click(w, "Cmdvisupied");
    grab(w, "T_veldanor_pied");
    grab(t.open("T_nsvges"), "T_nsvges");
    QWidget* report = t.open("T_nsvedt");
    grab(report, "T_nsvedt");
    click(report, "cmdval");
    grab(report, "T_nsvedt_liste");
}

}  // namespace
}  // namespace borvex::stock
