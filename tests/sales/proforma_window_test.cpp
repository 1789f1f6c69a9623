// T_gespro driven offscreen as the user drives it; with BORVEX_SCREENSHOT_DIR set, a picture of
// a proforma during line entry is written there.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>

#include "platform/text/format_patterns.h"
#include "proforma_fixture.h"
#include "sales/T_gespro.h"
#include "sales/proforma_transfer.h"

namespace borvex::sales {
namespace {

namespace pf = proforma;
using testing::click;
using testing::focusedName;
using testing::ProformaWindows;
using testing::tab;
using testing::textOf;
using testing::type;

// Formats with the window's "#####0.00" pattern, so expectations compare equal to the widgets'
// text.
QString amount(double v) {
    return text::format(v, QStringLiteral("#####0.00"));
}

// Counts header rows of proforma.mdb only; lines live in strfacl.
int proformaCount(ProformaWindows& t) {
    return t.pdb().scalar("SELECT COUNT(*) FROM strface").toInt();
}

// In the first block the file holds no proforma: the window opens without a message, and the four
// navigation buttons and CmdModifier are disabled.
TEST(ProformaWindow, OpensOnTheLastProformaAndFindsOneByNumberOrClient) {
    {
        ProformaWindows t;
        QWidget* w = t.open();
        ASSERT_TRUE(w);
        EXPECT_TRUE(t.messages.shown.isEmpty());
        EXPECT_EQ(w->windowTitle(), "Gestion des Proformas");
        EXPECT_EQ(textOf(w, "Lbltypdoc"), "PROFORMA");
        EXPECT_EQ(textOf(w, "Label7"), "Patient :");
        for (const char* b : {"cmdFirst", "CmdPrecede", "CmdSuivant", "cmdLast", "CmdModifier"})
            EXPECT_FALSE(testing::child<QPushButton>(w, b)->isEnabled()) << b;
    }
    ProformaWindows t;
    const DocumentKey first = t.create("10/03/2024");
    ASSERT_TRUE(t.article(first, "K1", 1).ok());
    t.create("12/03/2024", "000456");
    // With two proformas the window opens on the last one, 000002, for client 000456.
    QWidget* w = t.open();
    EXPECT_EQ(textOf(w, "txtno"), "000002");
    EXPECT_EQ(textOf(w, "Txtnom"), "HOPITAL EST");
    EXPECT_EQ(textOf(w, "Mskdatf"), "12/03/2024");
    EXPECT_TRUE(ProformaWindows::shown(w, "DBGrid2"));
    ASSERT_TRUE(click(w, "CmdPrecede"));
    EXPECT_EQ(textOf(w, "txtno"), "000001");
    EXPECT_EQ(textOf(w, "txtpat"), "DUPONT");
    // DBGrid2 lists 000001's one article line; the 000 placeholder row is not among the rows.
    EXPECT_EQ(ProformaWindows::rows(w, "DBGrid2"), 1);
    // Before the first: the window keeps what it shows; "&Suivant" comes back to it.
    ASSERT_TRUE(click(w, "CmdPrecede"));
    ASSERT_TRUE(click(w, "cmdFirst"));
    EXPECT_EQ(textOf(w, "txtno"), "000001");
    ASSERT_TRUE(click(w, "CmdSuivant"));
    EXPECT_EQ(textOf(w, "txtno"), "000001");
    ASSERT_TRUE(click(w, "cmdLast"));
    EXPECT_EQ(textOf(w, "txtno"), "000002");

    // Cmdrec puts the focus in txtno, and "1" is zero-padded to 000001 on leaving the box.
    ASSERT_TRUE(click(w, "Cmdrec"));
    EXPECT_EQ(focusedName(), "txtno");
    type(w, "txtno", "1");
    tab();
    EXPECT_EQ(textOf(w, "txtno"), "000001");
    ASSERT_TRUE(click(w, "Cmdrec"));
    // After the unknown number 9 the window shows 000002, the last proforma, not the 000001 shown
    // before the search.
    type(w, "txtno", "9");
    tab();
    EXPECT_EQ(t.messages.last(), pf::msg::kUnknownNumber);
    EXPECT_EQ(textOf(w, "txtno"), "000002");

    // A client's proformas, then one of them.
    ASSERT_TRUE(click(w, "Cmdrec"));
    tab();
    EXPECT_EQ(focusedName(), "txtclt");
    type(w, "txtclt", "123");
    tab();
    // The client's proformas are listed in DBGrid1, which replaces the header frame Frame1.
    // Picking a row shows that proforma and brings back the options in Frmopt.
    ASSERT_TRUE(ProformaWindows::shown(w, "DBGrid1"));
    EXPECT_FALSE(ProformaWindows::shown(w, "Frame1"));
    EXPECT_EQ(ProformaWindows::rows(w, "DBGrid1"), 1);
    ProformaWindows::pick(w, "DBGrid1", 0);
    EXPECT_EQ(textOf(w, "txtno"), "000001");
    EXPECT_TRUE(ProformaWindows::shown(w, "Frmopt"));
    // A known client with no proforma gets a message instead of an empty list.
    t.addClient("000999", {{"clt_nom", "SANS PROFORMA"}});
    ASSERT_TRUE(click(w, "Cmdrec"));
    tab();
    type(w, "txtclt", "999");
    tab();
    EXPECT_EQ(t.messages.last(), pf::msg::kNoProformaForClient);
}

TEST(ProformaWindow, CreateAProformaEnterItsLinesAndItsFooter) {
    ProformaWindows t;
    QWidget* w = t.open();
    // CmdAjout focuses the date, shows the client picker button and hides Frmopt, and today's date
    // is proposed.
    ASSERT_TRUE(click(w, "CmdAjout"));
    EXPECT_EQ(focusedName(), "Mskdatf");
    EXPECT_TRUE(ProformaWindows::shown(w, "cmdclt"));
    EXPECT_FALSE(ProformaWindows::shown(w, "Frmopt"));
    EXPECT_EQ(textOf(w, "Mskdatf"), text::todayText());  // today proposed
    type(w, "Mskdatf", "15/03/2024");
    // Validating without a client is refused and puts the focus in txtclt, the same check
    // createProforma makes.
    ASSERT_TRUE(click(w, "cmdvalide"));
    EXPECT_EQ(t.messages.last(), "Client obligatoire");
    EXPECT_EQ(focusedName(), "txtclt");
    // "123" becomes 000123 on leaving the box and fills the name and address; then the focus moves
    // to the order reference.
    type(w, "txtclt", "123");
    tab();
    EXPECT_EQ(textOf(w, "txtclt"), "000123");
    EXPECT_EQ(textOf(w, "Txtnom"), "CLINIQUE DU PORT");
    EXPECT_EQ(textOf(w, "Txtl1"), "1 quai Nord");
    EXPECT_EQ(focusedName(), "txtrefc");
    type(w, "txtrefc", "CMD-1");
    // An order date after the document date is refused with the focus kept there; 14/03/2024 then
    // passes.
    type(w, "Mskdatc", "16/03/2024");
    ASSERT_TRUE(click(w, "cmdvalide"));
    EXPECT_EQ(t.messages.last(), "Date commande > date du document");
    EXPECT_EQ(focusedName(), "Mskdatc");
    type(w, "Mskdatc", "14/03/2024");
    type(w, "txtpat", "DURAND");
    // Validating writes the header as 000001, opens the line frame frmlig and sets prf.ajout,
    // which stays true until the footer is saved.
    ASSERT_TRUE(click(w, "cmdvalide"));
    EXPECT_EQ(proformaCount(t), 1);
    EXPECT_EQ(textOf(w, "txtno"), "000001");
    EXPECT_TRUE(ProformaWindows::shown(w, "frmlig"));
    EXPECT_FALSE(ProformaWindows::shown(w, "Frmopt"));
    EXPECT_EQ(focusedName(), "Cmdajoutlig");
    EXPECT_TRUE(t.state.prf.ajout);

    // An article line: priced from the client's class.
    ASSERT_TRUE(click(w, "Cmdajoutlig"));
    EXPECT_EQ(textOf(w, "lbllg"), "000");
    EXPECT_EQ(focusedName(), "txtref");
    type(w, "txtref", "k1");
    tab();
    EXPECT_EQ(textOf(w, "txtref"), "K1");
    EXPECT_EQ(textOf(w, "txtli1"), "Libellé K1");
    EXPECT_EQ(testing::child<QGroupBox>(w, "Frame3")->title(), "Ce prix de vente est HT");
    EXPECT_EQ(textOf(w, "txtpx"), amount(100));
    EXPECT_EQ(textOf(w, "txtremx"), text::format(10.0, "#0.00"));
    EXPECT_EQ(focusedName(), "txtqte");
    type(w, "txtqte", "3");
    tab();
    EXPECT_EQ(textOf(w, "txtqte"), amount(3));
    // Changing the discount to 20 recomputes the unit price: 100 less 20 % = 80. The saved line's
    // HT is 3 × 80 = 240, checked below.
    type(w, "txtremx", "20");
    tab();
    EXPECT_EQ(textOf(w, "Txtpv"), amount(80));
    testing::screenshot(w, "T_gespro_line_entry");
    ASSERT_TRUE(click(w, "cmdValidlig"));
    EXPECT_EQ(ProformaWindows::rows(w, "DBGrid2"), 1);
    EXPECT_EQ(focusedName(), "Cmdajoutlig");

    // A free text, then a line inserted before the first one.
    ASSERT_TRUE(click(w, "Cmdajoutlig"));
    EXPECT_EQ(textOf(w, "lbllg"), "001");
    type(w, "txtref", "tx");
    tab();
    EXPECT_EQ(focusedName(), "txtli1");
    EXPECT_FALSE(ProformaWindows::shown(w, "Frame3"));
    type(w, "txtli1", "Livraison urgente");
    ASSERT_TRUE(click(w, "cmdValidlig"));
    ASSERT_TRUE(click(w, "Cmdinsertlig"));
    EXPECT_EQ(textOf(w, "txtlg"), "7");
    type(w, "txtlg", "4");
    tab();
    EXPECT_EQ(t.messages.last(), pf::msg::kLineExists);
    EXPECT_EQ(focusedName(), "txtlg");
    type(w, "txtlg", "2");
    tab();
    EXPECT_EQ(focusedName(), "txtref");
    EXPECT_EQ(textOf(w, "lbllg"), "002");
    type(w, "txtref", "N1");
    tab();
    type(w, "txtqte", "1");
    ASSERT_TRUE(click(w, "cmdValidlig"));
    const DocumentKey key{"2024", "000001"};
    EXPECT_EQ(t.lineCodes(key), (QStringList{"000", "001", "002", "004"}));
    EXPECT_DOUBLE_EQ(t.proformaLines(key)[0].number("fac_ht"), 240);

    // A line abandoned writes nothing; then the footer.
    ASSERT_TRUE(click(w, "Cmdajoutlig"));
    ASSERT_TRUE(click(w, "cmdAnnlig"));
    EXPECT_TRUE(ProformaWindows::shown(w, "frmlig"));
    ASSERT_TRUE(click(w, "Cmdquitlig"));
    ASSERT_TRUE(ProformaWindows::shown(w, "Frame4"));
    // The footer total is K1's 240 plus N1's 100. The client's payment mode 30 and the due date
    // from 15/03/2024 are filled in, the discount box is hidden and the focus is on Txtexo.
    EXPECT_EQ(textOf(w, "Label31"), "Total HT : " + amount(340));
    EXPECT_EQ(textOf(w, "lblrgt"), "30");
    EXPECT_EQ(textOf(w, "lbllibrgt"), "30 jours");
    EXPECT_EQ(textOf(w, "Mskedat"), "15/04/2024");
    EXPECT_FALSE(ProformaWindows::shown(w, "txtrem"));
    EXPECT_EQ(focusedName(), "Txtexo");
    type(w, "Txtport", "15");
    tab();
    // Entering carriage leaves Option2_1 selected.
    EXPECT_TRUE(testing::child<QRadioButton>(w, "Option2_1")->isChecked());
    // Saving the footer ends the creation, returns to the options and focuses cmdedt. The header
    // then holds the total, carriage, payment mode, due date and the header fields typed earlier.
    ASSERT_TRUE(click(w, "Cmdvalpied"));
    EXPECT_FALSE(t.state.prf.ajout);
    EXPECT_TRUE(ProformaWindows::shown(w, "Frmopt"));
    EXPECT_FALSE(ProformaWindows::shown(w, "Frame4"));
    EXPECT_EQ(focusedName(), "cmdedt");
    const db::Record h = t.headerRow(key);
    EXPECT_DOUBLE_EQ(h.number("fac_ht"), 340);
    EXPECT_DOUBLE_EQ(h.number("fac_port"), 15);
    EXPECT_EQ(h.text("fac_rglt"), "30");
    EXPECT_EQ(h.text("fac_ech"), "15/04/2024");
    EXPECT_EQ(h.text("fac_datc"), "14/03/2024");
    EXPECT_EQ(h.text("fac_pat"), "DURAND");
    // "&Visu pied" shows the footer, and hides it again.
    ASSERT_TRUE(click(w, "Cmdvisupied"));
    EXPECT_TRUE(ProformaWindows::shown(w, "Frame4"));
    EXPECT_FALSE(ProformaWindows::shown(w, "Cmdvalpied"));
    ASSERT_TRUE(click(w, "Cmdvisupied"));
    EXPECT_FALSE(ProformaWindows::shown(w, "Frame4"));
}

// The header is laid out alike whether a proforma is shown with its lines or its header is
// being entered with no grid below it.
TEST(ProformaWindow, TheHeaderKeepsItsLayoutWhileItIsEntered) {
    ProformaWindows t;
    t.create();
    QWidget* w = t.open();
    auto* header = testing::child<QWidget>(w, "Frame1");
    // layoutOf records Frame1's height and the y, x and height of four header widgets as one
    // string, so any shift between states fails the comparison.
    const auto layoutOf = [&] {
        QStringList out{QString::number(header->height())};
        for (const char* name : {"txtl5", "Lbldep", "txtpat", "Txtmon"}) {
            const QRect r = testing::child<QWidget>(w, name)->geometry();
            out << QStringLiteral("%1 %2,%3 %4").arg(name).arg(r.y()).arg(r.x()).arg(r.height());
        }
        return out.join(QStringLiteral("; ")).toStdString();
    };
    const std::string shown = layoutOf();
    // Header entry hides DBGrid2, yet the layout must match the shown state, both then and after
    // cmdannule.
    ASSERT_TRUE(click(w, "CmdAjout"));
    EXPECT_FALSE(ProformaWindows::shown(w, "DBGrid2"));
    EXPECT_EQ(layoutOf(), shown);
    ASSERT_TRUE(click(w, "cmdannule"));
    EXPECT_EQ(layoutOf(), shown);
}

// The footer opened at the end of the lines takes the client's payment mode as it stands: no
// picker; a mode since removed is said, and the footer keeps the label and due date it showed.
TEST(ProformaWindow, TheFooterKeepsItsPaymentModeShownWhenTheModeIsUnknown) {
    ProformaWindows t;
    const DocumentKey key = t.create("10/03/2024");
    ASSERT_TRUE(t.article(key, "K1", 1).ok());
    // The proforma gets payment mode 30 and a due date straight in the file.
    t.pdb().exec("UPDATE strface SET fac_rglt = '30', fac_ech = '09/04/2024'");
    QWidget* w = t.open();
    // Modify, then validate the header, to reach line entry with the footer's label and due date
    // already loaded.
    ASSERT_TRUE(click(w, "CmdModifier"));
    ASSERT_TRUE(click(w, "cmdvalide"));
    ASSERT_EQ(textOf(w, "lbllibrgt"), "30 jours");
    const QString due = textOf(w, "Mskedat");
    // The mode is removed from strparrgt while line entry is open, so the footer's lookup fails.
    t.db().exec("DELETE FROM strparrgt WHERE cde_rglt = '30'");  // meanwhile, elsewhere
    // Ending the lines still opens the footer despite the failed lookup.
    ASSERT_TRUE(click(w, "Cmdquitlig"));
    ASSERT_TRUE(ProformaWindows::shown(w, "Frame4"));
    EXPECT_EQ(t.messages.last(), "mode reglement inconnu");
    EXPECT_FALSE(ProformaWindows::shown(w, "Cmdrgt"));
    EXPECT_EQ(textOf(w, "lblrgt"), "30");
    EXPECT_EQ(textOf(w, "lbllibrgt"), "30 jours");
    EXPECT_EQ(textOf(w, "Mskedat"), due);
    EXPECT_EQ(focusedName(), "Txtexo");
}

TEST(ProformaWindow, AModificationKeepsTheOtherProformasClosedAndATransferEndsIt) {
    ProformaWindows t;
    const DocumentKey a = t.create("10/03/2024");
    ASSERT_TRUE(t.article(a, "K1", 1).ok());
    const DocumentKey b = t.create("11/03/2024");
    ASSERT_TRUE(t.article(b, "N1", 1).ok());
    QWidget* w = t.open();
    // b, the proforma shown, is modified: a message says so, the focus goes to txtpat and Frmopt
    // is hidden.
    ASSERT_TRUE(click(w, "CmdModifier"));
    EXPECT_EQ(t.messages.last(), pf::msg::kModifiable);
    EXPECT_EQ(focusedName(), "txtpat");
    EXPECT_FALSE(ProformaWindows::shown(w, "Frmopt"));  // no navigation to another proforma
    type(w, "txtpat", "MARTIN");
    type(w, "txtclt", "456");  // the client stays
    ASSERT_TRUE(click(w, "cmdvalide"));
    ASSERT_TRUE(ProformaWindows::shown(w, "frmlig"));
    // A line deleted lowers the total.
    t.messages.answer(true);
    ASSERT_TRUE(click(w, "Cmdsuplig"));
    EXPECT_EQ(ProformaWindows::rows(w, "DBGrid2"), 0);
    ASSERT_TRUE(click(w, "Cmdquitlig"));  // a modification never deletes
    EXPECT_EQ(textOf(w, "Label31"), "Total HT : " + amount(0));
    // Saving the footer writes the new patient and total 0 to b only. a keeps DUPONT, and b's
    // client stays 000123.
    ASSERT_TRUE(click(w, "Cmdvalpied"));
    EXPECT_EQ(t.headerRow(b).text("fac_pat"), "MARTIN");
    EXPECT_EQ(t.headerRow(b).text("fac_clt"), "000123");
    EXPECT_DOUBLE_EQ(t.headerRow(b).number("fac_ht"), 0);
    EXPECT_EQ(t.headerRow(a).text("fac_pat"), "DUPONT");

    // The transfer of the proforma shown.
    ASSERT_TRUE(click(w, "CmdPrecede"));
    EXPECT_EQ(textOf(w, "txtno"), a.number);
    t.messages.clear();
    ASSERT_TRUE(click(w, "cmdbl"));
    EXPECT_EQ(t.messages.shown, (QStringList{pf::msg::kOnlyNotTracked, pf::msg::kTransferDone}));
    EXPECT_EQ(t.headerRow(a).text("fac_cpt"), "T");
    EXPECT_EQ(t.db().scalar("SELECT COUNT(*) FROM strlivl WHERE fac_lg = '001'").toInt(), 1);
    EXPECT_EQ(textOf(w, "txtno"), a.number);
    // A second transfer, a modification and a deletion of a are each refused. prf.modif stays
    // false, both proformas remain and the note file keeps one header.
    ASSERT_TRUE(click(w, "cmdbl"));
    EXPECT_EQ(t.messages.last(), pf::msg::kTransferred);
    ASSERT_TRUE(click(w, "CmdModifier"));
    EXPECT_EQ(t.messages.last(), pf::msg::kTransferredNotModifiable);
    EXPECT_FALSE(t.state.prf.modif);
    t.messages.answer(true);
    ASSERT_TRUE(click(w, "Cmdsup"));
    EXPECT_EQ(t.messages.last(), pf::msg::kTransferred);
    EXPECT_EQ(proformaCount(t), 2);
    EXPECT_EQ(t.db().scalar("SELECT COUNT(*) FROM strlive").toInt(), 1);
}

TEST(ProformaWindow, EmptyProformasAreDeletedAndAZeroTotalAsks) {
    ProformaWindows t;
    const DocumentKey kept = t.create("10/03/2024");
    ASSERT_TRUE(t.article(kept, "K1", 1).ok());
    QWidget* w = t.open();
    // createHeader goes through header entry with date 15/03/2024 and client 123 and validates,
    // which leaves the window in line entry.
    const auto createHeader = [&] {
        ASSERT_TRUE(click(w, "CmdAjout"));
        type(w, "Mskdatf", "15/03/2024");
        type(w, "txtclt", "123");
        tab();
        ASSERT_TRUE(click(w, "cmdvalide"));
    };
    createHeader();
    EXPECT_EQ(proformaCount(t), 2);
    // Ending the lines of a new proforma with none says kNoLines and deletes it. The window
    // returns to the kept proforma and the creation ends.
    ASSERT_TRUE(click(w, "Cmdquitlig"));
    EXPECT_EQ(t.messages.last(), pf::msg::kNoLines);
    EXPECT_EQ(proformaCount(t), 1);
    EXPECT_EQ(textOf(w, "txtno"), kept.number);
    EXPECT_TRUE(ProformaWindows::shown(w, "Frmopt"));
    EXPECT_FALSE(t.state.prf.ajout);

    // A text only: the question; No opens the footer at 0.
    createHeader();
    EXPECT_EQ(textOf(w, "txtno"), "000002");  // the number of the one deleted comes again
    ASSERT_TRUE(click(w, "Cmdajoutlig"));
    // TXTART is a text article: the focus goes to its memo, which holds the article's text ending
    // in "CD". Saving gives rows 001 to 003.
    type(w, "txtref", "TXTART");
    tab();
    EXPECT_EQ(focusedName(), "txtmemo");
    EXPECT_TRUE(textOf(w, "txtmemo").endsWith("CD"));
    ASSERT_TRUE(click(w, "cmdValidlig"));
    EXPECT_EQ(t.lineCodes({"2024", "000002"}), (QStringList{"000", "001", "002", "003"}));
    // A text article totals 0, so ending the lines asks; answering No opens the footer at 0.
    t.messages.answer(false);
    ASSERT_TRUE(click(w, "Cmdquitlig"));
    EXPECT_EQ(t.messages.last(), pf::msg::kZeroTotal);
    EXPECT_TRUE(ProformaWindows::shown(w, "Frame4"));
    EXPECT_EQ(textOf(w, "Label31"), "Total HT : " + amount(0));
    ASSERT_TRUE(click(w, "Cmdvalpied"));

    // "&Supprimer" deletes the proforma shown, after the question.
    t.messages.answer(false);
    ASSERT_TRUE(click(w, "Cmdsup"));
    EXPECT_EQ(proformaCount(t), 2);
    t.messages.answer(true);
    ASSERT_TRUE(click(w, "Cmdsup"));
    EXPECT_EQ(t.messages.last(), pf::msg::kConfirmDelete);
    EXPECT_EQ(proformaCount(t), 1);
    EXPECT_EQ(textOf(w, "txtno"), kept.number);
}

TEST(ProformaWindow, TheClientMemoOfKB) {
    // With KB a client memo box is shown. It follows the client in the header, so choosing 000123,
    // whose memo is empty, clears it.
    ProformaWindows t("KB");
    t.addClient("000321", {{"clt_nom", "CLINIQUE SUD"}, {"clt_memo", "Livrer avant 10 h"}});
    t.create("15/03/2024", "000321");
    QWidget* w = t.open();
    EXPECT_TRUE(ProformaWindows::shown(w, "txtmemoclt"));
    EXPECT_EQ(textOf(w, "txtmemoclt"), "Livrer avant 10 h");
    ASSERT_TRUE(click(w, "CmdAjout"));
    type(w, "txtclt", "123");
    tab();
    EXPECT_EQ(textOf(w, "txtmemoclt"), "");
}

TEST(ProformaWindow, TheQuoteVariant) {
    // A user name gives the quote variant: the quote title and the "Suivi par " caption, while
    // Lbltypdoc still reads PROFORMA.
    ProformaWindows t("KA", "KR", "DUPONT");
    t.addClient("000124", {{"clt_nom", "SUD"}, {"clt_l5", "06000 NICE"}});
    QWidget* w = t.open();
    EXPECT_EQ(w->windowTitle(), "Gestion des Devis");
    EXPECT_EQ(textOf(w, "Label7"), "Suivi par ");
    EXPECT_EQ(textOf(w, "Lbltypdoc"), "PROFORMA");
    ASSERT_TRUE(click(w, "CmdAjout"));
    // cmdclt opens the picker Frame11, where DBGrid3 lists three clients. Typing "06" in
    // txtrec_dpt leaves 000124, and picking it fills the header and closes the picker.
    ASSERT_TRUE(click(w, "cmdclt"));
    ASSERT_TRUE(ProformaWindows::shown(w, "Frame11"));
    EXPECT_EQ(ProformaWindows::rows(w, "DBGrid3"), 3);
    type(w, "txtrec_dpt", "06");
    EXPECT_EQ(ProformaWindows::rows(w, "DBGrid3"), 1);
    ProformaWindows::pick(w, "DBGrid3", 0);
    EXPECT_EQ(textOf(w, "txtclt"), "000124");
    EXPECT_EQ(textOf(w, "Txtnom"), "SUD");
    EXPECT_FALSE(ProformaWindows::shown(w, "Frame11"));
    type(w, "Mskdatf", "15/03/2024");
    ASSERT_TRUE(click(w, "cmdvalide"));
    // This variant's lines grid is DBGrid2kr, and the header is written with client 000124.
    EXPECT_TRUE(ProformaWindows::shown(w, "DBGrid2kr"));
    EXPECT_EQ(t.pdb().scalar("SELECT fac_clt FROM strface").toString(), "000124");
}

}  // namespace
}  // namespace borvex::sales
