// The tracked-unit window driven as a user would: stock entries through the screens, the refusals
// of the boxes, the modes of the unit record, the deletion, the searches and the supplier serials;
// and the recount window.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>

#include "platform/ui/bound_grid.h"
#include "shell/T_menu.h"
#include "shell/application.h"
#include "stock/T_procal.h"
#include "stock/T_proges.h"
#include "stock/immat_numbering.h"
#include "stock/register.h"
#include "window_fixture.h"

namespace borvex::testing {
namespace {

using stock::T_procal;
using stock::T_proges;

// child is expected to find the named widget. A missing name would fail inside child, before
// isVisible is reached.
bool shown(QWidget* w, const char* name) {
    return child<QWidget>(w, name)->isVisible();
}

// Double click on a row of a list, as the user picks it.
void pick(QWidget* w, const char* grid, int row) {
    auto* g = child<ui::BoundGrid>(w, grid);
    ASSERT_TRUE(g->isVisible()) << grid;
    // Column 1 is selected before the activation signal so that a handler reading the current
    // index sees the row being picked.
    g->setCurrentIndex(g->queryModel()->index(row, 1));
    emit g->rowActivated(row);
    settle();
}

int rowsOf(QWidget* w, const char* grid) {
    return child<ui::BoundGrid>(w, grid)->queryModel()->totalCount();
}

class ProgesWindow : public ::testing::Test {
protected:
    // Tests run in KA unless a subclass passes another installation code to StockWindowContext.
    explicit ProgesWindow(const QString& installation = QStringLiteral("KA")) : t(installation) {}

    T_proges* open() {
        window = new T_proges(t.ctx);
        // A window that failed to load its data is still shown, so the test reports the failure
        // and goes on.
        EXPECT_FALSE(window->loadFailed());
        showWindow(window);
        return window;
    }
    // window is a QPointer. It is null if the test already deleted the window or the window closed
    // itself, and deleting null does nothing.
    void TearDown() override { delete window; }

    QString unitField(const QString& imm, const QString& field) {
        // The field name is pasted into the SQL, so only literal column names from the tests are
        // passed here.
        return t.db.scalar("SELECT " + field + " FROM strproduit WHERE imm_art = ?", {imm})
            .toString();
    }
    double articleNumber(const QString& ref, const QString& field) {
        return t.db.scalar("SELECT " + field + " FROM strarticle WHERE art_ref = ?", {ref})
            .toDouble();
    }

    // Fills the entry screens of `ref` up to the Valider button: delivery of 10/05/2024.
    void enterDelivery(const QString& ref, const QString& quantity) {
        ASSERT_TRUE(click(window, "CmdAjout"));
        type(window, "Txtrefstk", ref);
        focusOn(window, "Txtdepstk");
        ASSERT_EQ(focusedName(), "Txtdepstk") << t.messages.shown.join("|").toStdString();
        EXPECT_EQ(textOf(window, "Txtdepstk"), "001");  // proposed
        type(window, "Txtnumpro", quantity);
        type(window, "Txtnlivstk", "BL77");
        type(window, "Mskdlivstk", "10/05/2024");
        type(window, "Mskdlvstk", "09/05/2024");
        type(window, "txtncdestk", "C12");
        type(window, "Mskdcdestk", "02/05/2024");
        type(window, "Txtfoustk", "17");
        type(window, "Txtpacstk", "20");
        const QString type_ = textOf(window, "lbltypstk");
        if (type_ == "F") {
            type(window, "Txtinocerstk", "CM1");
            type(window, "Txtpeecerstk", "CM2");
            type(window, "txtnofartstk", "OF9");
            type(window, "txtregartstk", "REG");
            type(window, "txtpieartstk", "5");
            type(window, "txtfabconstk", "O");
        } else if (type_ == "N") {
            type(window, "txtlotartstk", "LOT-A");
        } else {
            type(window, "txtinocergstk", "DON1");
            type(window, "txtpeecergstk", "TIS1");
            type(window, "Mskregartgstk", "01/05/2024");
        }
        if (textOf(window, "lblstestk") != "N") {
            type(window, "Txtnumstestk", "ST1");
            // "5/2024" is typed unpadded on purpose, so the test can check that the box pads it
            // when the focus leaves.
            type(window, "txtdstestk", "5/2024");
            type(window, "txtdperstk", "04/2029");
        }
        tab();
        ASSERT_TRUE(shown(window, "Cmdvalstk")) << t.messages.shown.join("|").toStdString();
    }

    StockWindowContext t;
    QPointer<T_proges> window;
};

TEST_F(ProgesWindow, StockEntryOfThreeUnitsThroughTheScreens) {
    // The existing unit holds sequence 0001, so the three new units get 0002 to 0004.
    t.addUnit("24050001", {{"ref_art", "VIS-N"}, {"tes_vte", "N"}, {"pro_typ", "N"}});
    open();
    // cle_produit joins the century "20" to the eight-digit immatriculation.
    EXPECT_EQ(window->cle_produit(), "2024050001");
    enterDelivery("PROTH-F", "3");
    EXPECT_EQ(textOf(window, "txtdstestk"), "05/2024");
    EXPECT_EQ(textOf(window, "Txtpacstk"), "20.00");
    ASSERT_TRUE(click(window, "Cmdvalstk"));

    // The message shown before creation is the only message, and it names the previewed first
    // number.
    EXPECT_EQ(t.messages.shown,
              QStringList{QString::fromUtf8("Nous allons créer l'immat 24050002")});
    EXPECT_EQ(textOf(window, "lblcrepro"), "24050002");
    EXPECT_EQ(textOf(window, "lblcreprofin"), "24050004");
    EXPECT_EQ(t.count("SELECT COUNT(*) FROM strproduit WHERE ref_art = 'PROTH-F'"), 3);
    // The first piece typed in enterDelivery is 5, so the three units hold pieces 5, 6 and 7.
    EXPECT_EQ(unitField("24050004", "pie_art"), "7");  // pieces 5, 6, 7
    EXPECT_EQ(unitField("24050003", "dat_ste"), "2024/05");
    EXPECT_EQ(unitField("24050003", "tes_vte"), "N");
    EXPECT_EQ(t.count("SELECT COUNT(*) FROM strconform WHERE conf_typ = 'O'"), 3);
    EXPECT_EQ(articleNumber("PROTH-F", "art_stk"), 3);
    EXPECT_EQ(articleNumber("PROTH-F", "art_dpa"), 20);
    // PROTH-F had no stock before, so the average equals the price of this entry.
    EXPECT_EQ(articleNumber("PROTH-F", "art_pam"), 20);
    // imm_visu holds the last unit created until the entry screen is left.
    EXPECT_EQ(t.state.imm_visu, "24050004");
    // End of the entry: another one or back to the units.
    EXPECT_TRUE(shown(window, "cmdsuistk"));
    EXPECT_FALSE(shown(window, "Cmdvalstk"));

    // The next entry keeps the screen (a delivery note was typed), the quantity back to 1.
    ASSERT_TRUE(click(window, "cmdsuistk"));
    EXPECT_EQ(textOf(window, "Txtnlivstk"), "BL77");
    EXPECT_EQ(textOf(window, "Txtnumpro"), "1");
    EXPECT_EQ(textOf(window, "Txtrefstk"), "PROTH-F");

    ASSERT_TRUE(click(window, "cmdabandon"));
    // Abandon opens the last unit created and then empties imm_visu.
    EXPECT_EQ(window->cle_produit(), "2024050004");  // the last unit created
    EXPECT_TRUE(t.state.imm_visu.isEmpty());
    EXPECT_FALSE(t.state.pro.ajout);
    EXPECT_TRUE(shown(window, "Frmopt"));
    EXPECT_EQ(textOf(window, "Lbltrac1"), QString::fromUtf8("Produit stocké au dépôt : 001"));
}

// Another workstation enters units of the same month while "Nous allons créer l'immat " waits:
// no lock is held meanwhile, and the numbers shown are those really given.
TEST_F(ProgesWindow, NumbersShownAreThoseGivenWhenAnotherEntryCameBetween) {
    open();
    enterDelivery("VIS-N", "2");
    // The hook runs while the confirmation is on screen and enters three graft units on a second
    // connection. It checks that no lock blocks it and that it takes 24050001 to 24050003.
    t.messages.onShow = [&](const QString& text) {
        if (!text.startsWith(QString::fromUtf8("Nous allons créer"))) return;
        db::Database other = t.dossier.open("borvex.mdb");
        const stock::EntryResult r = stock::createUnits(other, t.entry("GREF-G", 3), t.context());
        EXPECT_TRUE(r.ok());
        EXPECT_EQ(r.first, "24050001");
    };
    ASSERT_TRUE(click(window, "Cmdvalstk"));
    EXPECT_EQ(t.messages.shown.first(), QString::fromUtf8("Nous allons créer l'immat 24050001"));
    // The window shows the numbers really given, 0004 and 0005, although its message announced
    // 0001.
    EXPECT_EQ(textOf(window, "lblcrepro"), "24050004");
    EXPECT_EQ(textOf(window, "lblcreprofin"), "24050005");
    EXPECT_EQ(unitField("24050005", "ref_art"), "VIS-N");
    // 2 in stock at 10, plus 2 at 20.
    EXPECT_EQ(articleNumber("VIS-N", "art_stk"), 4);
    // (2 × 10 + 2 × 20) / 4 = 15.
    EXPECT_EQ(articleNumber("VIS-N", "art_pam"), 15);
}

// After Valider the screen shows the article's stock and last purchase price as the entry left
// them, and keeps them for the next entry.
TEST_F(ProgesWindow, EntryShowsTheArticleStockAfterTheUnits) {
    struct Case {
        const char* ref;
        const char* quantity;
        const char* before;
        const char* after;
    };
    // Each case opens a fresh window and deletes it at the end of the loop, so the next open
    // starts clean.
    for (const Case& c : {Case{"PROTH-F", "3", "0", "3"}, Case{"VIS-N", "2", "2", "4"}}) {
        SCOPED_TRACE(c.ref);
        open();
        enterDelivery(c.ref, c.quantity);
        EXPECT_EQ(textOf(window, "lblqtestk"), c.before);
        ASSERT_TRUE(click(window, "Cmdvalstk"));
        EXPECT_EQ(textOf(window, "lblqtestk"), c.after);
        EXPECT_EQ(textOf(window, "lbldpastk"), "20.00");
        ASSERT_TRUE(click(window, "cmdsuistk"));
        EXPECT_EQ(textOf(window, "lblqtestk"), c.after);
        delete window;
    }
}

// A month holds sequences up to 9999: an entry that would pass it is refused, never carried into
// the next month.
TEST_F(ProgesWindow, AFullMonthRefusesTheEntry) {
    // Only sequence 9999 is left, so a two-unit entry must be refused.
    t.addUnit("24059998", {{"ref_art", "VIS-N"}, {"tes_vte", "N"}});
    open();
    enterDelivery("VIS-N", "2");
    ASSERT_TRUE(click(window, "Cmdvalstk"));
    EXPECT_EQ(t.messages.shown,
              QStringList{QString::fromUtf8("Création impossible : il ne reste que 1 "
                                            "immatriculation(s) libre(s) pour le mois de "
                                            "livraison")});
    EXPECT_EQ(focusedName(), "Txtnumpro");
    EXPECT_EQ(t.count("SELECT COUNT(*) FROM strproduit"), 1);
    EXPECT_EQ(textOf(window, "lblcrepro"), "");
    // Another unit now takes 9999, so the corrected quantity of 1 meets a full month.
    t.addUnit("24059999", {{"ref_art", "VIS-N"}, {"tes_vte", "N"}});
    t.messages.clear();
    type(window, "Txtnumpro", "1");
    focusOn(window, "Cmdvalstk");
    ASSERT_TRUE(click(window, "Cmdvalstk"));
    EXPECT_EQ(t.messages.shown, QStringList{stock::kMonthFullMessage});
    EXPECT_EQ(t.count("SELECT COUNT(*) FROM strproduit"), 2);
    // Valider stays visible so the entry can be corrected or cancelled. The article stock remains
    // 2.
    EXPECT_TRUE(shown(window, "Cmdvalstk"));  // to be corrected or cancelled
    ASSERT_TRUE(click(window, "Cmdannstk"));
    EXPECT_TRUE(shown(window, "cmdsuistk"));
    EXPECT_EQ(articleNumber("VIS-N", "art_stk"), 2);
}

TEST_F(ProgesWindow, QuantityIsAWholeNumberFrom1To999) {
    open();
    ASSERT_TRUE(click(window, "CmdAjout"));
    // The prefix "VIS" matches two references, so a list opens instead of filling the label.
    type(window, "Txtrefstk", "VIS");  // VIS-N and VISK: the list
    focusOn(window, "Txtdepstk");
    EXPECT_TRUE(shown(window, "DBGrid1"));
    EXPECT_EQ(rowsOf(window, "DBGrid1"), 2);
    pick(window, "DBGrid1", 0);
    EXPECT_EQ(textOf(window, "lblrefstk"), "VIS-N");
    EXPECT_EQ(focusedName(), "Txtdepstk");
    type(window, "Txtdepstk", "d02");
    focusOn(window, "Txtnumpro");
    // The depot code is uppercased and its label is looked up when the box loses the focus.
    EXPECT_EQ(textOf(window, "Txtdepstk"), "D02");
    EXPECT_EQ(textOf(window, "lbllibdep"), "CLINIQUE DU PARC");
    // Each refused quantity resets the box to "1", keeps the focus in it, and keeps Frame14
    // hidden.
    for (const char* refused : {"0", "1000", "2,5", "-1", "abc"}) {
        SCOPED_TRACE(refused);
        t.messages.clear();
        type(window, "Txtnumpro", refused);
        focusOn(window, "Txtnlivstk");
        EXPECT_EQ(t.messages.shown, QStringList{QString::fromUtf8("Quantité incorrecte")});
        EXPECT_EQ(textOf(window, "Txtnumpro"), "1");
        EXPECT_EQ(focusedName(), "Txtnumpro");
        EXPECT_FALSE(shown(window, "Frame14"));
    }
    t.messages.clear();
    type(window, "Txtnumpro", "999");
    tab();
    EXPECT_TRUE(t.messages.shown.isEmpty());
    EXPECT_TRUE(shown(window, "Frame14"));
    EXPECT_EQ(focusedName(), "Txtnlivstk");
}

// What a box check let through is checked again by Valider, before anything is written.
TEST_F(ProgesWindow, ValiderRefusesBeforeWriting) {
    open();
    enterDelivery("VIS-N", "2");
    const struct {
        const char* box;
        const char* value;
        const char* message;
    } cases[] = {
        {"Txtnumpro", "2.5", "Quantité incorrecte"},
        {"Txtpacstk", "douze", "Prix d'achat incorrect"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        auto* box = child<QLineEdit>(window, c.box);
        const QString kept = box->text();
        // setText skips the box's own check, so only Valider's check can catch the value.
        box->setText(QString::fromUtf8(c.value));  // as if no check had run
        t.messages.clear();
        focusOn(window, "Cmdvalstk");  // the check of the box refused before moves the focus
        ASSERT_TRUE(click(window, "Cmdvalstk"));
        EXPECT_EQ(t.messages.shown, QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(t.count("SELECT COUNT(*) FROM strproduit"), 0);
        // After refusing, Valider puts the focus back on the box at fault. The original text is
        // restored for the next case.
        EXPECT_EQ(focusedName(), c.box);
        box->setText(kept);
    }
    EXPECT_EQ(articleNumber("VIS-N", "art_stk"), 2);
}

TEST_F(ProgesWindow, BoxRefusalsOfTheEntry) {
    open();
    ASSERT_TRUE(click(window, "CmdAjout"));
    type(window, "Txtrefstk", "VISK");
    focusOn(window, "Txtdepstk");
    // VISK is not tracked in stock: the reference is cleared and the focus kept.
    EXPECT_EQ(t.messages.last(), QString::fromUtf8("référence non tenue en stock"));
    EXPECT_EQ(textOf(window, "Txtrefstk"), "");
    EXPECT_EQ(focusedName(), "Txtrefstk");
    type(window, "Txtrefstk", "GREF");
    tab();
    EXPECT_EQ(textOf(window, "lbllibtyp"), "Article Greffon");
    type(window, "Txtdepstk", "ZZZ");
    tab();
    EXPECT_EQ(textOf(window, "lbllibdep"), QString::fromUtf8("Ce dépôt n'existe pas"));
    EXPECT_TRUE(shown(window, "DBGrid4"));
    EXPECT_FALSE(shown(window, "Frame11"));
    pick(window, "DBGrid4", 0);  // by label: CLINIQUE DU PARC first
    EXPECT_EQ(textOf(window, "Txtdepstk"), "D02");
    EXPECT_EQ(focusedName(), "Txtnumpro");
    tab();
    type(window, "Txtnlivstk", "BL1");
    // The test date is 15/06/2024, so a later delivery date is refused and the box is reset to its
    // empty mask.
    type(window, "Mskdlivstk", "16/06/2024");  // tomorrow
    tab();
    EXPECT_EQ(t.messages.last(), "date livraison invalide");
    EXPECT_EQ(textOf(window, "Mskdlivstk"), "__/__/____");
    type(window, "Mskdlivstk", "15/06/2024");
    focusOn(window, "Mskdlvstk");
    // Entering the departure-date box proposes the delivery date.
    EXPECT_EQ(textOf(window, "Mskdlvstk"), "15/06/2024");  // proposed
    type(window, "Mskdcdestk", "16/06/2024");
    tab();
    EXPECT_EQ(t.messages.last(), "date commande invalide");
    type(window, "Mskdcdestk", "15/06/2024");
    type(window, "Txtfoustk", "99");
    tab();
    // Supplier codes are zero-padded to six digits before the lookup.
    EXPECT_EQ(textOf(window, "Txtfoustk"), "000099");
    EXPECT_EQ(textOf(window, "lbllibfou"), "Ce fournisseur n'existe pas");
    pick(window, "DBGrid3", 0);
    EXPECT_EQ(textOf(window, "Txtfoustk"), "000017");
    EXPECT_EQ(focusedName(), "Txtpacstk");
    // A price of 0 is refused only in KA, and this fixture is KA.
    type(window, "Txtpacstk", "0");  // accepted outside KA
    tab();
    EXPECT_EQ(t.messages.last(), QString::fromUtf8("Prix Achat obligatoire"));  // this is KA
    type(window, "Txtpacstk", "12");
    tab();
    EXPECT_TRUE(shown(window, "Frame17"));
    EXPECT_TRUE(shown(window, "lblgrelg"));
    EXPECT_EQ(focusedName(), "txtinocergstk");
    type(window, "txtinocergstk", "D1");
    type(window, "txtpeecergstk", "T1");
    type(window, "Mskregartgstk", "20/06/2024");
    tab();
    EXPECT_EQ(t.messages.last(), QString::fromUtf8("date prélèvement incorrecte"));
    type(window, "Mskregartgstk", "01/06/2024");
    tab();
    // Not sterilised: straight to Valider.
    EXPECT_TRUE(shown(window, "Cmdvalstk"));
    EXPECT_FALSE(shown(window, "Frame21"));
    ASSERT_TRUE(click(window, "Cmdvalstk"));
    // A June delivery gives the 2406 prefix. Graft units write no conformity row.
    EXPECT_EQ(unitField("24060001", "reg_art"), "01/06/2024");
    EXPECT_EQ(unitField("24060001", "num_dep"), "D02");
    EXPECT_EQ(t.count("SELECT COUNT(*) FROM strconform"), 0);
}

// The sterilisation date box arrives full ("00/" and the year, or a date already typed): keys
// typed on entering it replace that text instead of being refused by the box's length.
TEST_F(ProgesWindow, SterilisationDateTypedOverWhatTheBoxShows) {
    open();
    enterDelivery("PROTH-F", "1");
    for (const char* shownText : {"05/2024", "__/____"}) {
        // Both starting texts fill the box, whether a typed date or the empty mask, so keys must
        // replace the text rather than be blocked by its length.
        child<QLineEdit>(window, "txtdstestk")->setText(shownText);
        focusOn(window, "Txtnumstestk");
        tab();
        ASSERT_EQ(focusedName(), "txtdstestk") << shownText;
        QTest::keyClicks(child<QLineEdit>(window, "txtdstestk"), "062024");
        EXPECT_EQ(textOf(window, "txtdstestk"), "062024") << shownText;
        tab();
        EXPECT_EQ(textOf(window, "txtdstestk"), "06/2024") << shownText;
        // The window proposes the expiry without padding the month, "5/2029", unlike
        // validateEntry's "04/2029".
        EXPECT_EQ(textOf(window, "txtdperstk"), "5/2029") << shownText;
    }
}

TEST_F(ProgesWindow, ManufacturedUnitNotConformingWithItsCause) {
    open();
    ASSERT_TRUE(click(window, "CmdAjout"));
    type(window, "Txtrefstk", "PROTH-F");
    tab();
    type(window, "Txtnumpro", "990");
    type(window, "Txtnlivstk", "BL1");
    type(window, "Mskdlivstk", "10/05/2024");
    type(window, "Mskdlvstk", "10/05/2024");
    type(window, "Mskdcdestk", "10/05/2024");
    type(window, "Txtfoustk", "17");
    type(window, "Txtpacstk", "100");
    type(window, "Txtinocerstk", "C1");
    type(window, "Txtpeecerstk", "C2");
    type(window, "txtregartstk", "R");
    type(window, "txtpieartstk", "10");
    tab();
    // 990 units from piece 10 are refused, and the quantity and the first piece are both reset to
    // 1.
    EXPECT_EQ(t.messages.last(), QString::fromUtf8("incohérence avec la quantité à entrer"));
    EXPECT_EQ(textOf(window, "Txtnumpro"), "1");
    EXPECT_EQ(textOf(window, "txtpieartstk"), "1");
    EXPECT_EQ(focusedName(), "Txtnumpro");
    type(window, "Txtnumpro", "989");
    tab();
    EXPECT_EQ(focusedName(), "Txtnlivstk");
    // 989 units from piece 10 run up to piece 998 and are accepted.
    type(window, "txtpieartstk", "10");  // pieces 10 to 998
    tab();
    EXPECT_EQ(focusedName(), "txtfabconstk");
    EXPECT_EQ(textOf(window, "txtfabconstk"), "O");
    type(window, "txtfabconstk", "n");
    tab();
    EXPECT_TRUE(shown(window, "Frame20"));
    // Choosing the derogated option changes the code typed as "n" into "Y".
    ASSERT_TRUE(click(window, "Option1_1"));  // Produit Dérogé
    EXPECT_EQ(textOf(window, "txtfabconstk"), "Y");
    type(window, "txtfabcaustk", "99");
    tab();
    EXPECT_EQ(textOf(window, "lbllibcause"), "Cette cause n'existe pas");
    EXPECT_TRUE(shown(window, "DBGrid5"));
    EXPECT_TRUE(shown(window, "Frame11"));  // the cause list opens beside the entry
    pick(window, "DBGrid5", 0);
    EXPECT_EQ(textOf(window, "txtfabcaustk"), "02");
    EXPECT_EQ(textOf(window, "lbllibcause"), "COTE HORS TOLERANCE");
    EXPECT_EQ(focusedName(), "Txtnumstestk");
    focusOn(window, "txtdstestk");
    // Entering the box proposes "00/" with the current year. A refused value puts that text back.
    EXPECT_EQ(textOf(window, "txtdstestk"), "00/2024");
    type(window, "txtdstestk", "13/2024");
    tab();
    EXPECT_EQ(t.messages.last(), QString::fromUtf8("date stérilisation incorrecte"));
    // Emptied, and the focus back in it proposes the current year again.
    EXPECT_EQ(textOf(window, "txtdstestk"), "00/2024");
    EXPECT_EQ(focusedName(), "txtdstestk");
    // "52024" is read as month 5 of 2024 and padded, and an expiry of 4/2029 is proposed.
    type(window, "txtdstestk", "52024");
    tab();
    EXPECT_EQ(textOf(window, "txtdstestk"), "05/2024");
    EXPECT_EQ(textOf(window, "txtdperstk"), "4/2029");
    EXPECT_EQ(focusedName(), "txtdperstk");
    type(window, "txtdperstk", "03/2024");
    tab();
    EXPECT_EQ(t.messages.last(), QString::fromUtf8("date péremption incorrecte"));
    // An expiry before sterilisation is refused and the proposal is restored.
    EXPECT_EQ(textOf(window, "txtdperstk"), "04/2029");
    tab();
    ASSERT_TRUE(click(window, "Cmdvalstk"));
    EXPECT_EQ(unitField("24050001", "fab_con"), "Y");
    EXPECT_EQ(unitField("24050001", "fab_cau"), "02");
    EXPECT_EQ(unitField("24050001", "pie_art"), "10");
    EXPECT_EQ(t.db.scalar("SELECT conf_lib FROM strconform").toString(),
              QString::fromUtf8("Dérogé"));
}

class UnitWindow : public ProgesWindow {
protected:
    // Four VIS-N and PROTH-F units: 0001 in stock, 0002 sold (O), 0003 manufactured and
    // conforming, 0004 delivered (L). The window opens after they exist.
    void SetUp() override {
        t.addUnit("24050001", {{"ref_art", "VIS-N"},
                               {"pro_typ", "N"},
                               {"tes_vte", "N"},
                               {"num_dep", "001"},
                               {"lot_art", "L1"},
                               {"pro_pac", 10.0}});
        t.addUnit("24050002", {{"ref_art", "VIS-N"},
                               {"pro_typ", "N"},
                               {"tes_vte", "O"},
                               {"num_dep", "D02"},
                               {"clt_vte", "000001"},
                               {"num_vte", "000045"},
                               {"dat_vte", "01/06/2024"},
                               {"pro_pac", 30.0}});
        t.addUnit("24050003", {{"ref_art", "PROTH-F"},
                               {"pro_typ", "F"},
                               {"tes_vte", "N"},
                               {"num_dep", "001"},
                               {"fab_con", "O"},
                               {"pro_li1", "PROTHESE"},
                               {"fou_imm", "00000123"},
                               {"pro_pac", 50.0}});
        t.addUnit("24050004", {{"ref_art", "VIS-N"},
                               {"pro_typ", "N"},
                               {"tes_vte", "L"},
                               {"num_dep", "001"},
                               {"clt_vte", "000002"},
                               {"num_vte", "000046"},
                               {"dat_vte", "02/06/2024"},
                               {"pro_pac", 20.0}});
        open();
    }
};

TEST_F(UnitWindow, OpensOnTheHandedOverUnitAndSteps) {
    // With no imm_visu set, the window opens on the highest unit.
    EXPECT_EQ(window->cle_produit(), "2024050004");  // the last unit
    EXPECT_EQ(textOf(window, "Lbltrac1"),
              QString::fromUtf8("Produit livré au client 000002 Dépôt : 001"));
    EXPECT_EQ(textOf(window, "Lbltrac2"),
              QString::fromUtf8("Bon de Livraison N° 000046 du 02/06/2024"));
    ASSERT_TRUE(click(window, "CmdSuivant"));
    // Next on the last unit stays there, and Previous on the first stays on the first.
    EXPECT_EQ(window->cle_produit(), "2024050004");  // stays on the last one
    ASSERT_TRUE(click(window, "cmdFirst"));
    ASSERT_TRUE(click(window, "CmdPrecede"));
    EXPECT_EQ(window->cle_produit(), "2024050001");
    EXPECT_TRUE(shown(window, "Frame4"));
    EXPECT_EQ(textOf(window, "Lbllotart"), "L1");
    delete window;

    t.state.imm_visu = "24050002";
    open();
    EXPECT_EQ(window->cle_produit(), "2024050002");
    // The unit handed over through imm_visu is shown once, then imm_visu is emptied.
    EXPECT_TRUE(t.state.imm_visu.isEmpty());
    EXPECT_EQ(textOf(window, "Lbltrac1"),
              QString::fromUtf8("Produit vendu au client 000001 Dépôt : D02"));
    // Without the windows of other areas, their hand-overs stay disabled.
    EXPECT_FALSE(child<QPushButton>(window, "Cmdvisu")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(window, "Cmdvisstk")->isEnabled());
}

TEST_F(UnitWindow, ModificationSavesAndRecountsTheArticle) {
    ASSERT_TRUE(click(window, "cmdFirst"));
    ASSERT_TRUE(click(window, "CmdModifier"));
    EXPECT_TRUE(shown(window, "frmmaj"));
    EXPECT_EQ(focusedName(), "Txtnumliv");
    EXPECT_TRUE(shown(window, "Txtlotart"));
    EXPECT_FALSE(shown(window, "Lbllotart"));
    type(window, "Txtlotart", "L2");
    type(window, "txtpropac", "abc");
    ASSERT_TRUE(click(window, "cmdvalide"));
    // An invalid price keeps the window in modification and writes nothing, not even the new lot.
    EXPECT_EQ(t.messages.last(), QString::fromUtf8("Prix d'achat incorrect"));
    EXPECT_TRUE(shown(window, "frmmaj"));  // still modifying
    EXPECT_EQ(unitField("24050001", "lot_art"), "L1");
    type(window, "txtpropac", "16");
    ASSERT_TRUE(click(window, "cmdvalide"));
    EXPECT_EQ(unitField("24050001", "lot_art"), "L2");
    EXPECT_EQ(unitField("24050001", "pro_pac"), "16");
    EXPECT_EQ(unitField("24050001", "pro_mon"), "EUR");
    // Units of VIS-N not invoiced: 24050001 at 16 and 24050004 at 20.
    EXPECT_EQ(articleNumber("VIS-N", "art_stk"), 2);
    // The recount counts the VIS-N units with tes_vte N or L: 16 and 20 give stock 2 and average
    // 18. The sold unit 0002 is left out.
    EXPECT_EQ(articleNumber("VIS-N", "art_pam"), 18);
    EXPECT_EQ(window->cle_produit(), "2024050001");
    EXPECT_TRUE(shown(window, "Frmopt"));
    EXPECT_EQ(textOf(window, "Lbllotart"), "L2");
    EXPECT_FALSE(t.state.pro.modif);

    // A sold unit cannot be modified nor change its conformity.
    ASSERT_TRUE(click(window, "CmdSuivant"));
    t.messages.clear();
    ASSERT_TRUE(click(window, "CmdModifier"));
    // The sold unit 0002 is refused and the window stays in its option frame.
    EXPECT_EQ(t.messages.shown, QStringList{"cette immatriculation n'est pas modifiable"});
    EXPECT_TRUE(shown(window, "Frmopt"));
    EXPECT_EQ(window->cle_produit(), "2024050002");
}

TEST_F(UnitWindow, ImplantationOfASoldUnit) {
    ASSERT_TRUE(click(window, "cmdFirst"));
    ASSERT_TRUE(click(window, "cmdpose"));
    // Implantation is refused for a unit in stock and allowed for the sold one.
    EXPECT_EQ(t.messages.last(), "Impossible..cette immatriculation n'est pas vendue");
    EXPECT_TRUE(shown(window, "Frmopt"));
    ASSERT_TRUE(click(window, "CmdSuivant"));
    ASSERT_TRUE(click(window, "cmdpose"));
    EXPECT_EQ(focusedName(), "txtregpat");
    EXPECT_TRUE(shown(window, "Mskregdat"));
    EXPECT_FALSE(shown(window, "Txtlotart"));  // only the implantation is editable
    type(window, "txtregpat", "DUPONT JEAN");
    type(window, "Txtregclt", "DR MARTIN");
    type(window, "Mskregdat", "31/02/2024");
    tab();
    // An impossible date (31/02) is cleared and the focus kept, and a valid one moves the focus to
    // the validate button.
    EXPECT_EQ(textOf(window, "Mskregdat"), "__/__/____");
    EXPECT_EQ(focusedName(), "Mskregdat");
    type(window, "Mskregdat", "03/06/2024");
    tab();
    EXPECT_EQ(focusedName(), "cmdvalide");
    ASSERT_TRUE(click(window, "cmdvalide"));
    EXPECT_EQ(unitField("24050002", "reg_pat"), "DUPONT JEAN");
    EXPECT_EQ(unitField("24050002", "reg_clt"), "DR MARTIN");
    EXPECT_EQ(unitField("24050002", "reg_dat"), "03/06/2024");
    EXPECT_EQ(textOf(window, "lblregpat"), "DUPONT JEAN");
    EXPECT_TRUE(shown(window, "Frmopt"));
}

TEST_F(UnitWindow, ConformityChangeWithItsHistory) {
    t.state.imm_visu = "24050003";
    delete window;
    open();
    ASSERT_TRUE(shown(window, "Cmdchgconf"));
    EXPECT_EQ(textOf(window, "Lblconform"), "Ce produit est conforme");
    ASSERT_TRUE(click(window, "Cmdchgconf"));
    EXPECT_TRUE(window->chg_conf());
    // A conforming unit starts with Option2_3 checked, and the cause button appears only after
    // another status is chosen.
    EXPECT_TRUE(child<QAbstractButton>(window, "Option2_3")->isChecked());
    EXPECT_FALSE(shown(window, "cmdcause2"));
    ASSERT_TRUE(click(window, "Option2_2"));  // Produit Rebuté
    EXPECT_TRUE(shown(window, "cmdcause2"));
    EXPECT_EQ(focusedName(), "cmdcause2");
    ASSERT_TRUE(click(window, "cmdcause2"));
    ASSERT_EQ(rowsOf(window, "DBGrid6"), 1);  // the causes of list Z
    pick(window, "DBGrid6", 0);
    EXPECT_EQ(textOf(window, "lblnumc"), "03");
    EXPECT_EQ(textOf(window, "Label57"), "FISSURE");
    ASSERT_TRUE(click(window, "cmdvalide"));
    // "Rebuté" stores fab_con "Z", and its history row takes the unit's label and the current
    // date.
    EXPECT_EQ(unitField("24050003", "fab_con"), "Z");
    EXPECT_EQ(unitField("24050003", "fab_cau"), "03");
    EXPECT_EQ(textOf(window, "Lblconform"), "Ce produit est rebuté  CAUSE : 03 / FISSURE");
    const auto history = t.db.select("SELECT * FROM strconform");
    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(history[0].text("conf_lib"), QString::fromUtf8("Rebuté"));
    EXPECT_EQ(history[0].text("conf_lca"), "FISSURE");
    EXPECT_EQ(history[0].text("conf_li1"), "PROTHESE");
    EXPECT_EQ(history[0].text("conf_date"), "15/06/2024");
    EXPECT_EQ(history[0].text("conf_dat"), "20240615");

    ASSERT_TRUE(click(window, "Cmdvisconf"));
    EXPECT_TRUE(shown(window, "DBGrid7"));
    EXPECT_FALSE(shown(window, "Frmopt"));
    EXPECT_EQ(rowsOf(window, "DBGrid7"), 1);
    // A click in the history closes it.
    QTest::mouseClick(child<ui::BoundGrid>(window, "DBGrid7")->viewport(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(shown(window, "DBGrid7"));
    EXPECT_TRUE(shown(window, "Frmopt"));
    EXPECT_EQ(focusedName(), "CmdAjout");
}

// "visu &Article" hands the unit's reference over to the article window once that window is
// registered, and closes.
TEST_F(UnitWindow, ArticleButtonHandsTheReferenceOver) {
    QPointer<QWidget> article;
    // Registering T_artges before the window opens is what enables Cmdvisstk, whose hand-over
    // leaves ref_visu set and closes this window.
    t.windows.registerWindow("T_artges", [&] {
        article = new QWidget;
        article->setObjectName("T_artges");
        return article.data();
    });
    delete window;
    open();
    ASSERT_TRUE(child<QPushButton>(window, "Cmdvisstk")->isEnabled());
    ASSERT_TRUE(click(window, "cmdFirst"));
    ASSERT_TRUE(click(window, "Cmdvisstk"));
    EXPECT_EQ(t.state.ref_visu, "VIS-N");
    ASSERT_FALSE(article.isNull());
    EXPECT_TRUE(article->isVisible());
    EXPECT_TRUE(window.isNull());
}

TEST_F(UnitWindow, DeletionOfAUnitInStock) {
    ASSERT_TRUE(click(window, "cmdFirst"));
    // Refusing the confirmation deletes nothing.
    t.messages.answer(false);
    ASSERT_TRUE(click(window, "CmdSupprime"));
    EXPECT_EQ(t.messages.last(),
              QString::fromUtf8("Etes-vous sûr de vouloir supprimer cette fiche ? "));
    EXPECT_EQ(t.count("SELECT COUNT(*) FROM strproduit"), 4);
    t.messages.answer(true);
    ASSERT_TRUE(click(window, "CmdSupprime"));
    EXPECT_EQ(t.count("SELECT COUNT(*) FROM strproduit WHERE imm_art = '24050001'"), 0);
    // Deleting a unit in stock lowers the article stock by one and moves to the next unit. The
    // sold unit 0002 cannot be deleted.
    EXPECT_EQ(articleNumber("VIS-N", "art_stk"), 1);  // 2 - 1
    EXPECT_EQ(window->cle_produit(), "2024050002");   // the unit that followed
    t.messages.clear();
    t.messages.answer(true);
    ASSERT_TRUE(click(window, "CmdSupprime"));
    EXPECT_EQ(t.messages.last(), "impossible de supprimer cette immatriculation");
    EXPECT_EQ(t.count("SELECT COUNT(*) FROM strproduit"), 3);
    EXPECT_EQ(window->cle_produit(), "2024050002");
}

TEST_F(UnitWindow, Searches) {
    // By immatriculation: the unit at or after the one typed.
    ASSERT_TRUE(click(window, "Cmdimm"));
    EXPECT_TRUE(shown(window, "DBGrid2"));
    // lblcptsel counts all four units when the search opens.
    EXPECT_EQ(textOf(window, "lblcptsel"), "4");
    EXPECT_EQ(focusedName(), "txtrecimm");
    type(window, "txtrecimm", "24050003");
    tab();
    EXPECT_EQ(window->cle_produit(), "2024050003");
    EXPECT_FALSE(shown(window, "DBGrid2"));
    // By reference: the article list, then its units.
    ASSERT_TRUE(click(window, "Cmdref"));
    ASSERT_TRUE(shown(window, "DBGrid1"));
    // Row 0 of the reference list is GREF-G, which has no unit, so a message is shown and no unit
    // grid opens. Row 2 is VIS-N, which has three units.
    pick(window, "DBGrid1", 0);  // GREF-G: no unit
    EXPECT_EQ(t.messages.last(), QString::fromUtf8("Aucun produit pour la Référence : GREF-G"));
    EXPECT_FALSE(shown(window, "DBGrid2"));
    ASSERT_TRUE(click(window, "Cmdref"));
    pick(window, "DBGrid1", 2);  // VIS-N
    ASSERT_TRUE(shown(window, "DBGrid2"));
    EXPECT_EQ(rowsOf(window, "DBGrid2"), 3);
    pick(window, "DBGrid2", 1);
    EXPECT_EQ(window->cle_produit(), "2024050002");
    // The codification buttons are for KL, KJ, KF and KD.
    EXPECT_FALSE(shown(window, "Cmdimmlb"));
}

class UnitRecordKD : public ProgesWindow {
protected:
    // KD is one of the installations where supplier serials are asked for after an entry.
    UnitRecordKD() : ProgesWindow("KD") {}
};

TEST_F(UnitRecordKD, SupplierSerialsOfAnEntryThenTheirSearch) {
    open();
    enterDelivery("VIS-N", "2");
    ASSERT_TRUE(click(window, "Cmdvalstk"));
    ASSERT_TRUE(shown(window, "Frame28"));
    EXPECT_EQ(textOf(window, "Label61"), "24050001");
    EXPECT_EQ(window->cle_produit(), "2024050001");
    EXPECT_EQ(focusedName(), "txtfimm");
    // An all-zero serial is refused: the same unit keeps waiting and the box is emptied.
    type(window, "txtfimm", "000");
    ASSERT_TRUE(click(window, "Cmdok"));
    EXPECT_EQ(textOf(window, "Label61"), "24050001");  // waits for its serial
    EXPECT_EQ(textOf(window, "txtfimm"), "");
    type(window, "txtfimm", "123");
    ASSERT_TRUE(click(window, "Cmdok"));
    EXPECT_EQ(textOf(window, "Label61"), "24050002");
    type(window, "txtfimm", "ABC12");
    ASSERT_TRUE(click(window, "Cmdok"));
    EXPECT_FALSE(shown(window, "Frame28"));
    EXPECT_TRUE(shown(window, "cmdsuistk"));
    EXPECT_EQ(unitField("24050001", "fou_imm"), "00000123");
    EXPECT_EQ(unitField("24050002", "fou_imm"), "ABC12");
    EXPECT_EQ(unitField("24050002", "fou_ref"), "");  // VIS-N has no supplier reference
    // KD keeps three decimals, but (2 × 10 + 2 × 20) / 4 = 15 exactly.
    EXPECT_EQ(articleNumber("VIS-N", "art_pam"), 15);
    ASSERT_TRUE(click(window, "Cmdfinstk"));
    // Cmdfinstk empties imm_visu, so the window opens on the last unit.
    EXPECT_EQ(window->cle_produit(), "2024050002");  // imm_visu emptied: the last unit

    ASSERT_TRUE(click(window, "Cmdimmlb"));
    ASSERT_TRUE(shown(window, "DBGrid2kj"));
    EXPECT_EQ(rowsOf(window, "DBGrid2kj"), 2);
    // Typing the unpadded serial finds the unit stored as "00000123".
    type(window, "txtrecimmlb", "123");
    tab();
    EXPECT_EQ(window->cle_produit(), "2024050001");
}

TEST(RecountWindow, SetsTheStockOfTrackedArticles) {
    StockWindowContext t;
    t.addUnit("24050001", {{"ref_art", "VIS-N"}, {"tes_vte", "N"}});
    t.addUnit("24050002", {{"ref_art", "VIS-N"}, {"tes_vte", "O"}});
    t.addUnit("24050003", {{"ref_art", "GREF-G"}, {"tes_vte", "L"}});
    // Every article, tracked or not, starts at 7 so the recount's effect can be seen.
    t.db.exec("UPDATE strarticle SET art_stk = 7");
    QPointer<T_procal> w = new T_procal(t.ctx);
    showWindow(w);
    EXPECT_FALSE(shown(w, "Cmdquitte"));
    ASSERT_TRUE(click(w, "cmdvalide"));
    EXPECT_EQ(t.messages.shown, (QStringList{"Debut du traitement", "Fin du traitement"}));
    EXPECT_EQ(textOf(w, "Label7"), "TRAITEMENT TERMINE");
    EXPECT_FALSE(shown(w, "cmdvalide"));
    EXPECT_TRUE(shown(w, "Cmdquitte"));
    const auto stock = [&](const char* ref) {
        return t.db.scalar("SELECT art_stk FROM strarticle WHERE art_ref = ?", {ref}).toInt();
    };
    // Units with tes_vte N or L are counted and sold ones are not: VIS-N 1, GREF-G 1, PROTH-F 0.
    // VISK keeps 7.
    EXPECT_EQ(stock("VIS-N"), 1);
    EXPECT_EQ(stock("GREF-G"), 1);
    EXPECT_EQ(stock("PROTH-F"), 0);
    EXPECT_EQ(stock("VISK"), 7);  // not tracked: untouched
    ASSERT_TRUE(click(w, "Cmdquitte"));
    EXPECT_TRUE(w.isNull());
}

TEST(StockMenu, EntriesOpenTheStockWindows) {
    StockWindowContext t;
    shell::registerShellWindows(t.ctx, t.dossier.programFolder());
    stock::registerWindows(t.ctx);
    auto* menu = static_cast<shell::Tmenu*>(t.windows.load("Tmenu"));
    ASSERT_NE(menu, nullptr);
    // start must succeed before any menu entry can be chosen. On failure the messages shown are
    // printed.
    ASSERT_TRUE(menu->start()) << t.messages.shown.join(" | ").toStdString();
    for (const auto& [entry, name] :
         {std::pair{"mnu2_stk_pro_ges", "T_proges"}, std::pair{"mnu2_stk_cal", "T_procal"}}) {
        SCOPED_TRACE(entry);
        EXPECT_TRUE(menu->dispatcher().isEnabled(QString(entry)));
        menu->choose(entry);
        QWidget* w = t.windows.find(name);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        // Each window is unloaded before the next entry is chosen, so find only sees the window
        // just opened.
        t.windows.unload(name);
        settle();
    }
    // The stock edition entry stays disabled with the shell and stock windows registered.
    EXPECT_FALSE(menu->dispatcher().isEnabled(QStringLiteral("mnu2_stk_pro_edt")));
}

}  // namespace
}  // namespace borvex::testing
