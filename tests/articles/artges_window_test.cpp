// The article record window driven as a user drives it: opening per installation, browsing,
// creating, modifying, refusing, deleting, searching, the field handlers, the pick lists and the
// hand-overs to the other windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>

#include "articles/T_artges.h"
#include "articles/window_fixture.h"
#include "platform/text/format_patterns.h"

namespace borvex::articles {
namespace {

using shell::RecordWindow;
using testing::child;
using testing::click;
using testing::focusedName;
using testing::focusOn;
using testing::textOf;
using testing::type;

// A tracked manufactured article as stored.
QVariantMap tracked(const QVariantMap& more = {}) {
    QVariantMap m{{"art_li1", "PROTHESE DE HANCHE"},
                  {"art_aig", "O"},
                  {"art_anc", "A"},
                  {"art_typ", "F"},
                  {"art_hom", "O"},
                  {"art_ste", "O"},
                  {"art_nho", "CE0123"},
                  {"art_cat", "L"},
                  {"art_lpp", "3102204"},
                  {"art_fou", "000012"},
                  {"art_fam", "001"},
                  {"art_tva", "1"},
                  {"art_tar", "T"},
                  {"art_pv1", 199.53},
                  {"art_ttc", 210.5},
                  {"art_res", 210.5},
                  {"art_rem", "0"},
                  {"art_stk", 0.0},
                  {"art_pam", 0.0}};
    for (auto it = more.begin(); it != more.end(); ++it) m[it.key()] = it.value();
    return m;
}

// Looks the child up by object name and returns QWidget::isVisible, which is true only when the
// widget and all its ancestors are shown, so a box inside a hidden frame reads as not shown.
bool shown(QWidget* w, const char* name) {
    return child<QWidget>(w, name)->isVisible();
}

// setText changes the text without sending keys or moving the focus, so the box's focus-leave
// handling does not run and the values are checked only when Valider is clicked.
void setBox(QWidget* w, const QString& name, const QString& text) {
    child<QLineEdit>(w, name)->setText(text);
}

// use() must come before open(), because open() dereferences t; w is a QPointer, so a window that
// deletes itself on a hand-over reads as null instead of dangling.
class ArticleWindow : public ::testing::Test {
protected:
    // The new harness is built before the assignment destroys the previous one, so each call
    // starts on a fresh dossier and a fresh state for the given installation.
    testing::ArticleWindows& use(const QString& installation) {
        t = std::make_unique<testing::ArticleWindows>(installation);
        return *t;
    }
    T_artges* open() {
        w = t->open<T_artges>("T_artges");
        return w;
    }
    // Counts the rows of strarticle straight from the main database rather than through the
    // window, so a test sees what was actually saved.
    int articles() { return t->main.scalar("SELECT COUNT(*) FROM strarticle").toInt(); }

    // Lives as long as the fixture and sets the number symbols to a comma, which is why amounts
    // are expected as "4,00" or "180,00".
    text::ScopedNumberSymbols french{QChar(',')};
    std::unique_ptr<testing::ArticleWindows> t;
    QPointer<T_artges> w;
};

// Each case opens the window on an empty article file, then checks the caption, the optional
// blocks and the fourth account button; KA appears twice, once plain and once with access code KR
// and user U1.
TEST_F(ArticleWindow, OpensWithTheBlocksOfEachInstallation) {
    const struct {
        const char* installation;
        bool kaKr;
        const char* kindCaption;
        bool thirdLine;
        bool subFamily;
        const char* fourthAccount;
    } cases[] = {
        {"KA", false, "Type  (A)rticle (T)exte", false, false, "Intracom"},
        {"KA", true, "Type  (A)rticle (T)exte", true, true, "Intracom"},
        {"KB", false, "(A)rticle(T)exte (X)ancillaire", true, false, "Stock"},
        {"KJ", false, "(A)rticle(T)exte (X)ancillaire", false, false, "Stock"},
        {"KD", false, "Type  (A)rticle (T)exte", false, false, "Intracom"},
    };
    // use() replaces the harness on every pass, so a case never sees the state or the rows of the
    // one before it.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.installation) + (c.kaKr ? "/KR" : ""));
        use(c.installation);
        if (c.kaKr) {
            t->state.cod_acc = "KR";
            t->state.cod_uti = "U1";
        }
        // imm_visu is also preset, to a unit number; the checks after opening show that the load
        // clears the busy flags and empties imm_visu even when the file holds no article.
        t->state.art.ajout = true;  // left over: the load clears both flags
        t->state.imm_visu = "24050001";
        // Each later check dereferences w, so the case stops at once if the window fails to open.
        ASSERT_TRUE(open());
        EXPECT_EQ(w->windowTitle(), "Les Articles ");
        EXPECT_EQ(textOf(w, "LabelType"), c.kindCaption);
        EXPECT_EQ(shown(w, "txtli3"), c.thirdLine);
        EXPECT_EQ(child<QWidget>(w, "txtsfam")->isEnabled(), c.subFamily);
        EXPECT_EQ(shown(w, "Label43"), c.subFamily);
        EXPECT_EQ(textOf(w, "Cmdstk"), c.fourthAccount);
        EXPECT_EQ(child<QGroupBox>(w, "Frame15")->title(), "Prix en : EUR");
        EXPECT_FALSE(t->state.art.busy());
        EXPECT_TRUE(t->state.imm_visu.isEmpty());
        // An empty file: nothing to move to, modify or delete until the window is reopened.
        for (const char* b :
             {"cmdFirst", "CmdPrecede", "CmdSuivant", "cmdLast", "CmdModifier", "CmdSupprime"})
            EXPECT_FALSE(child<QPushButton>(w, b)->isEnabled()) << b;
        // With nothing to browse, creation is the only action left enabled.
        EXPECT_TRUE(child<QPushButton>(w, "CmdAjout")->isEnabled());
        // Hand-overs to windows this program does not hold yet stay off.
        EXPECT_FALSE(child<QPushButton>(w, "Cmdvismvt")->isEnabled());
        EXPECT_FALSE(child<QPushButton>(w, "Cmdgesfou")->isEnabled());
    }
}

// Under KA with access code KR, the creation defaults differ from the other installations: genre
// "K", type and marking "N", TIPS chosen and the HT basis.
TEST_F(ArticleWindow, NewArticleTakesTheDefaultsOfKaWithAccessCodeKr) {
    use("KA");
    t->state.cod_acc = "KR";
    t->state.cod_uti = "U1";
    open();
    click(w, "CmdAjout");
    EXPECT_EQ(textOf(w, "Txtaig"), "K");
    EXPECT_EQ(textOf(w, "Txttyp"), "N");
    EXPECT_EQ(textOf(w, "Txthom"), "N");
    EXPECT_EQ(textOf(w, "Txttip"), "NON SOUMIS");
    EXPECT_EQ(textOf(w, "Txtcrp"), "001");
    EXPECT_EQ(textOf(w, "txtgpie"), "N");
    EXPECT_EQ(textOf(w, "txtsfam"), "000");
    EXPECT_EQ(textOf(w, "Txtcpta"), "600000000");
    EXPECT_TRUE(child<QRadioButton>(w, "Option1_0")->isChecked());  // TIPS
    EXPECT_TRUE(child<QRadioButton>(w, "Option7_0")->isChecked());  // HT
}

// The articles are inserted as A1, C3, B2, so table order and reference order differ; the window
// opens on the last row in table order, B2, rather than on the last reference, C3.
TEST_F(ArticleWindow, OpensOnTheLastArticleOrTheOneHandedOverAndBrowses) {
    use("KA");
    for (const char* ref : {"A1", "C3", "B2"}) t->addArticle(ref, tracked());
    open();
    EXPECT_EQ(textOf(w, "Txtref"), "B2");  // the last row in table order

    // Handed over by the unit window: that article, and the reference taken.
    w->close();
    testing::settle();
    // ref_visu is a one-shot hand-over: open() shows that article and empties ref_visu, and it
    // empties it too when the reference is unknown.
    t->state.ref_visu = "A1";
    open();
    EXPECT_EQ(textOf(w, "Txtref"), "A1");
    EXPECT_TRUE(t->state.ref_visu.isEmpty());
    w->close();
    testing::settle();
    t->state.ref_visu = "ZZ";  // no such article: the last one
    open();
    EXPECT_EQ(textOf(w, "Txtref"), "B2");
    EXPECT_TRUE(t->state.ref_visu.isEmpty());

    // In table order the first row is A1, and Label7 names its supplier 000012, which comes from
    // tracked().
    click(w, "cmdFirst");
    EXPECT_EQ(textOf(w, "Txtref"), "A1");
    EXPECT_EQ(textOf(w, "Label7"), "MEDICAL SUD");
    // Stepping before the first row empties the boxes; a second step back does nothing, and
    // stepping forward from there lands on A1 again.
    click(w, "CmdPrecede");  // before the first row: the boxes are emptied, no message
    EXPECT_EQ(textOf(w, "Txtref"), "");
    EXPECT_EQ(textOf(w, "Txtli1"), "");
    click(w, "CmdPrecede");  // nothing more
    click(w, "CmdSuivant");
    EXPECT_EQ(textOf(w, "Txtref"), "A1");
    click(w, "cmdLast");
    EXPECT_EQ(textOf(w, "Txtref"), "B2");
    // The joined list of messages is printed only when the check fails, showing every message that
    // appeared.
    EXPECT_TRUE(t->messages.shown.isEmpty()) << t->messages.shown.join(" | ").toStdString();
}

// Under KB an article already holds EAN 3760000000011; the new manufactured article is offered
// 3760000000028 as soon as its block appears, but takes it only when Valider succeeds.
TEST_F(ArticleWindow, CreatesAManufacturedArticleWithItsEanCode) {
    use("KB");
    t->addArticle("PH-001", tracked({{"art_ean", "3760000000011"}}));
    open();
    click(w, "CmdAjout");
    EXPECT_EQ(w->mode(), RecordWindow::Mode::Create);
    EXPECT_TRUE(t->state.art.ajout);
    EXPECT_EQ(focusedName(), "Txtref");
    // The defaults of a new article show as soon as CmdAjout is clicked, before anything is typed.
    EXPECT_EQ(textOf(w, "Txtcpt"), "700000000");  // the defaults of a new article
    EXPECT_EQ(textOf(w, "Txtcpts"), "300000000");
    EXPECT_EQ(textOf(w, "Txttva"), "1");
    EXPECT_TRUE(shown(w, "Frmmaj"));
    EXPECT_FALSE(shown(w, "Frmopt"));

    // The upper-case check comes after Txtli1 is typed, because Txtref is converted only once the
    // focus leaves it.
    type(w, "Txtref", "pn-002");
    type(w, "Txtli1", "prothese genou");
    EXPECT_EQ(textOf(w, "Txtref"), "PN-002");  // upper-cased when left
    type(w, "Txtli2", "tige");
    type(w, "Txtop1", "a");
    type(w, "Txtop2", "o");
    type(w, "Txtop3", "o");
    type(w, "Txttyp", "f");
    EXPECT_EQ(textOf(w, "Txtop1"), "A");
    EXPECT_EQ(textOf(w, "Txtaig"), "O");
    EXPECT_EQ(textOf(w, "Label3"), "N° HOMOLOGATION :");
    type(w, "Txthom", "o");
    // A manufactured article of KB: the piece-number block with the first free EAN code.
    EXPECT_TRUE(shown(w, "Frame5"));
    EXPECT_TRUE(shown(w, "txtart_ean"));
    EXPECT_EQ(textOf(w, "txtart_ean"), "3760000000028");
    // An empty holder means no article owns the offered code yet, so cancelling here would leave
    // that code free.
    EXPECT_EQ(t->eanHolder("3760000000028"), "");  // shown, not taken before Valider
    type(w, "Txtste", "o");
    type(w, "Txtnho", "CE999");
    type(w, "txtlpp", "3102205");
    type(w, "Txtfou", "20");
    EXPECT_EQ(textOf(w, "Label41"), "LPP GENOU");
    // The LPP code brings its price of 180 into the TTC and reimbursement boxes; 170,62 is 180 /
    // 1.055 rounded to two decimals, so code 1 of this dossier is at 5.5 %.
    EXPECT_EQ(textOf(w, "Txtttc"), "180,00");  // the LPP code's price, on the basis TTC
    EXPECT_EQ(textOf(w, "Txtpv1"), "170,62");
    EXPECT_EQ(textOf(w, "Txtres"), "180,00");
    type(w, "Txtfam", "002");
    // Leaving the supplier box pads "20" to the six-digit code 000020 and shows its name in
    // Label7.
    EXPECT_EQ(textOf(w, "Txtfou"), "000020");
    EXPECT_EQ(textOf(w, "Label7"), "ORTHO NORD");
    ASSERT_TRUE(click(w, "cmdvalide"));

    EXPECT_TRUE(t->messages.shown.isEmpty()) << t->messages.shown.join(" | ").toStdString();
    EXPECT_EQ(w->mode(), RecordWindow::Mode::Browse);
    EXPECT_FALSE(t->state.art.busy());
    EXPECT_EQ(textOf(w, "Txtref"), "PN-002");  // the saved article is shown
    EXPECT_EQ(textOf(w, "Label8"), "GENOUX");
    // The count is two: the model PH-001 and the new PN-002.
    EXPECT_EQ(articles(), 2);
    // The designations were typed in lower case but are stored upper-cased.
    EXPECT_EQ(t->field("PN-002", "art_li1").toString(), "PROTHESE GENOU");
    EXPECT_EQ(t->field("PN-002", "art_li2").toString(), "TIGE");
    EXPECT_EQ(t->field("PN-002", "art_aig").toString(), "O");
    EXPECT_EQ(t->field("PN-002", "art_anc").toString(), "A");
    EXPECT_EQ(t->field("PN-002", "art_cat").toString(), "L");
    EXPECT_EQ(t->field("PN-002", "art_tar").toString(), "T");
    EXPECT_DOUBLE_EQ(t->field("PN-002", "art_ttc").toDouble(), 180);
    EXPECT_DOUBLE_EQ(t->field("PN-002", "art_stk").toDouble(), 0);
    EXPECT_EQ(t->field("PN-002", "art_ean").toString(), "3760000000028");
    EXPECT_EQ(t->eanHolder("3760000000028"), "PN-002");
    EXPECT_EQ(textOf(w, "txtart_ean"), "3760000000028");
}

// For each case the test starts a creation, fills every box from valid, picks a category, then
// spoils only the boxes of that case. Valider must show that one message, put the focus on the
// named box, stay in creation and add no row. The "K" and "T" cases spoil several boxes to show
// which check comes first.
TEST_F(ArticleWindow, ValiderRefusesWithTheMessageAndTheFocusOfEachCheck) {
    use("KA");
    t->addArticle("A1", tracked());
    open();
    struct Case {
        std::vector<std::pair<const char*, const char*>> boxes;
        const char* category;  // Option1 to choose, "" for LPP
        const char* message;
        const char* focus;
    };
    const Case cases[] = {
        {{{"Txtref", ""}}, "", " Référence obligatoire", "Txtref"},
        {{{"Txtli1", ""}}, "", " Libellé obligatoire", "Txtli1"},
        {{{"Txtop1", ""}}, "", " Type A/T/X obligatoire", "Txtop1"},
        {{{"Txtop2", ""}}, "", " Tenu stock obligatoire", "Txtop2"},
        {{{"Txtop3", ""}}, "", " Suivi obligatoire", "Txtop3"},
        {{{"Txttyp", ""}}, "", " Type F/N/G obligatoire", "Txttyp"},
        {{{"Txthom", ""}}, "", " Homologation O/N obligatoire", "Txthom"},
        {{{"Txtste", ""}}, "", " Stérilisation O/N obligatoire", "Txtste"},
        {{{"Txttip", ""}}, "Option1_0", " TIPS obligatoire", "Txttip"},
        {{{"txtlpp", ""}}, "", " LPP obligatoire", "txtlpp"},
        {{{"Txtfou", ""}}, "", " Fournisseur obligatoire", "Txtfou"},
        {{{"Txtfam", ""}}, "", " Famille obligatoire", "Txtfam"},
        {{{"Txttyp", "G"}, {"Txtori", ""}}, "", " Origine obligatoire", "Txtori"},
        {{{"Txtnho", ""}}, "", "N° Homologation/CE obligatoire", "Txtnho"},
        {{{"Txtpv1", "12x"}}, "", "Valeur numérique incorrecte", "Txtpv1"},
        // A stock genre "K" needs no type, marking nor sterilisation: the supplier comes first.
        {{{"Txtaig", "K"}, {"Txttyp", ""}, {"Txtfou", ""}},
         "",
         " Fournisseur obligatoire",
         "Txtfou"},
        // A text article needs only the first five.
        {{{"Txtaig", "T"}, {"Txtop1", ""}}, "", " Type A/T/X obligatoire", "Txtop1"},
    };
    // The starting values are valid for every check the cases reach, so the message a case gets
    // comes only from the boxes it spoils.
    const std::pair<const char*, const char*> valid[] = {
        {"Txtref", "NEW-1"}, {"Txtli1", "VIS"},     {"Txtop1", "A"},       {"Txtop2", "O"},
        {"Txtop3", "O"},     {"Txtaig", "O"},       {"Txttyp", "F"},       {"Txthom", "O"},
        {"Txtste", "O"},     {"Txttip", "1234567"}, {"txtlpp", "3102204"}, {"Txtfou", "000012"},
        {"Txtfam", "001"},   {"Txtnho", "CE1"},     {"Txtori", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        ASSERT_TRUE(click(w, "CmdAjout"));
        for (const auto& [box, text] : valid) setBox(w, box, text);
        // An empty category string picks Option1_1; only the TIPS case picks Option1_0, because
        // the TIPS box is checked only when TIPS is chosen.
        child<QRadioButton>(w, *c.category ? c.category : "Option1_1")->setChecked(true);
        for (const auto& [box, text] : c.boxes) setBox(w, box, text);
        // The messages are cleared so the next comparison sees only what Valider shows.
        t->messages.clear();
        ASSERT_TRUE(click(w, "cmdvalide"));
        // The whole list is compared, not only the last message, so a second message would fail
        // the case.
        EXPECT_EQ(t->messages.shown, QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(focusedName(), c.focus);
        EXPECT_EQ(w->mode(), RecordWindow::Mode::Create);
        EXPECT_TRUE(shown(w, "Frmmaj"));
        EXPECT_EQ(articles(), 1);
        // Cancelling returns to browsing, so the next case's CmdAjout starts from a fresh
        // creation.
        ASSERT_TRUE(click(w, "cmdannule"));
    }

    // "Plusieurs LPP" asks for no code: the article takes MULTI and no TIPS code.
    t->messages.clear();
    click(w, "CmdAjout");
    for (const auto& [box, text] : valid) setBox(w, box, text);
    // Option1_2 is the several-LPP choice; the LPP box is emptied to show that this choice does
    // not require it.
    child<QRadioButton>(w, "Option1_2")->setChecked(true);
    setBox(w, "txtlpp", "");
    ASSERT_TRUE(click(w, "cmdvalide"));
    EXPECT_TRUE(t->messages.shown.isEmpty()) << t->messages.shown.join(" | ").toStdString();
    // With several LPP, the stored code is MULTI, the category is "M" and the TIPS field stays
    // empty.
    EXPECT_EQ(t->field("NEW-1", "art_lpp").toString(), "MULTI");
    EXPECT_EQ(t->field("NEW-1", "art_tip").toString(), "");
    EXPECT_EQ(t->field("NEW-1", "art_cat").toString(), "M");
    EXPECT_EQ(textOf(w, "Label41"), " Plusieurs LPP");
}

// A1 starts with stock 4, average price 80 and art_cdec 1. While it is being modified, another
// connection changes the stock fields; on save, the typed designation must not bring the old stock
// back.
TEST_F(ArticleWindow, ModificationKeepsTheStockEnteredMeanwhile) {
    use("KA");
    t->addArticle("A1", tracked({{"art_stk", 4.0}, {"art_pam", 80.0}, {"art_cdec", 1.0}}));
    open();
    EXPECT_EQ(textOf(w, "Label19"), "4,00");
    click(w, "CmdModifier");
    EXPECT_EQ(w->mode(), RecordWindow::Mode::Modify);
    EXPECT_TRUE(t->state.art.modif);
    EXPECT_EQ(focusedName(), "Txtli1");
    // A stock entry saved at another workstation while the article is being modified.
    db::Database other = t->dossier.open("borvex.mdb");
    other.exec(
        "UPDATE strarticle SET art_stk = 9, art_pam = 85.5, art_dpa = 90 "
        "WHERE art_ref = 'A1'");
    type(w, "Txtli2", "tige longue");
    ASSERT_TRUE(click(w, "cmdvalide"));
    EXPECT_EQ(t->field("A1", "art_li2").toString(), "TIGE LONGUE");
    // The stock 9 and average price 85.5 from the other connection survive the save, and art_cdec,
    // which neither side touched, stays at 1.
    EXPECT_DOUBLE_EQ(t->field("A1", "art_stk").toDouble(), 9);
    EXPECT_DOUBLE_EQ(t->field("A1", "art_pam").toDouble(), 85.5);
    EXPECT_DOUBLE_EQ(t->field("A1", "art_cdec").toDouble(), 1);
    EXPECT_EQ(textOf(w, "Label19"), "9,00");
    EXPECT_EQ(w->mode(), RecordWindow::Mode::Browse);
    EXPECT_FALSE(t->state.art.busy());

    // A modification moved onto a reference that has no article is refused; what was typed
    // stays, the focus back on the reference.
    click(w, "CmdModifier");
    // In Modify, changing the reference to one that has no article is refused as soon as the focus
    // leaves the box.
    type(w, "Txtref", "ZZ");
    focusOn(w, "Txtli1");
    EXPECT_EQ(t->messages.last(), "Ce code n'existe pas");
    EXPECT_EQ(w->mode(), RecordWindow::Mode::Modify);
    EXPECT_EQ(textOf(w, "Txtref"), "ZZ");
    EXPECT_EQ(focusedName(), "Txtref");
    // Cancelling drops the typed reference and shows A1 again.
    click(w, "cmdannule");
    EXPECT_EQ(w->mode(), RecordWindow::Mode::Browse);
    EXPECT_EQ(textOf(w, "Txtref"), "A1");
}

// A1 has stock 4 and D4 has art_cdef 2; B2 has an empty art_cdec and art_cdef 0, and C3 keeps the
// zero stock of tracked().
TEST_F(ArticleWindow, DeletionIsAskedAndRefusedWhileStockOrOrders) {
    use("KA");
    t->addArticle("A1", tracked({{"art_stk", 4.0}}));
    t->addArticle("C3", tracked());
    t->addArticle("B2", tracked({{"art_cdec", QVariant()}, {"art_cdef", 0.0}}));
    t->addArticle("D4", tracked({{"art_cdef", 2.0}}));
    open();
    click(w, "cmdFirst");
    ASSERT_EQ(textOf(w, "Txtref"), "A1");
    // The scripted answer refuses the next confirmation, so only the question is shown and all
    // four rows stay.
    t->messages.answer(false);
    click(w, "CmdSupprime");
    EXPECT_EQ(t->messages.shown, QStringList{"Etes-vous sûr de vouloir supprimer cette fiche ? "});
    EXPECT_EQ(articles(), 4);
    // A1 (in stock) and D4 (on order) are each reopened through ref_visu and confirmed, yet both
    // are refused and stay shown.
    for (const char* ref : {"A1", "D4"}) {
        SCOPED_TRACE(ref);
        t->state.ref_visu = ref;
        w->close();
        testing::settle();
        open();
        t->messages.clear();
        t->messages.answer(true);
        click(w, "CmdSupprime");
        EXPECT_EQ(t->messages.last(), "Cet article a des produits en stock/en commande");
        EXPECT_EQ(articles(), 4);
        EXPECT_EQ(textOf(w, "Txtref"), ref);  // back on the article
    }
    // No stock and no order (an empty field counts as none): deleted, the next one is shown.
    t->state.ref_visu = "B2";
    w->close();
    testing::settle();
    open();
    t->messages.answer(true);
    click(w, "CmdSupprime");
    // After B2 is deleted the window shows C3. In table order (A1, C3, B2, D4) the row after B2
    // would be D4; C3 follows B2 only in reference order.
    EXPECT_EQ(articles(), 3);
    EXPECT_FALSE(t->field("B2", "art_ref").isValid());
    EXPECT_EQ(textOf(w, "Txtref"), "C3");
    click(w, "CmdSuivant");  // browsing now runs in reference order
    EXPECT_EQ(textOf(w, "Txtref"), "D4");
}

// Under KB the model PH-001 has several LPP (one code in its strartlpp row), stock 4 and EAN
// 3760000000011; completing the range must leave all of these on the model.
TEST_F(ArticleWindow, CompletingARangeSavesUnderTheNewReferenceOnly) {
    use("KB");
    t->addArticle("PH-001", tracked({{"art_ean", "3760000000011"},
                                     {"art_stk", 4.0},
                                     {"art_cat", "M"},
                                     {"art_lpp", "MULTI"},
                                     {"art_tip", ""}}));
    t->main.exec(
        "INSERT INTO strartlpp (lpp_ref, lpp_1, lpp_2, lpp_3) VALUES "
        "('PH-001', '3102204', '', '')");
    open();
    ASSERT_EQ(textOf(w, "Label41"), " Plusieurs LPP");
    ASSERT_TRUE(child<QRadioButton>(w, "Option1_2")->isChecked());

    // The model itself again: refused with the entry kept; cancelled, the model comes back
    // with its own stock.
    click(w, "Cmdsuitart");
    // Cmdsuitart starts a creation from the model: the same reference, but no EAN and a stock of
    // 0.
    EXPECT_EQ(w->mode(), RecordWindow::Mode::Create);
    EXPECT_EQ(textOf(w, "Txtref"), "PH-001");
    EXPECT_EQ(textOf(w, "txtart_ean"), "");
    EXPECT_EQ(textOf(w, "Label19"), "0,00");
    // Validating under the model's own reference is refused as a duplicate, and the window stays
    // in creation with the entry kept.
    click(w, "cmdvalide");
    EXPECT_EQ(t->messages.last(), "Ce code existe déjà");
    EXPECT_EQ(w->mode(), RecordWindow::Mode::Create);
    EXPECT_EQ(textOf(w, "Txtref"), "PH-001");
    EXPECT_EQ(articles(), 1);
    // Cancelling brings back the model as stored, with its stock and its EAN.
    click(w, "cmdannule");
    EXPECT_EQ(w->mode(), RecordWindow::Mode::Browse);
    EXPECT_EQ(textOf(w, "Label19"), "4,00");
    EXPECT_EQ(textOf(w, "txtart_ean"), "3760000000011");
    EXPECT_EQ(articles(), 1);

    // A further article of the range, with its several LPP codes set before its reference.
    t->messages.clear();
    click(w, "Cmdsuitart");
    // Choosing several LPP opens Frame8, seeded with the model's codes and their names; cmdfinlpp
    // closes it once the second code is named.
    click(w, "Option1_2");
    ASSERT_TRUE(shown(w, "Frame8"));
    EXPECT_EQ(textOf(w, "txtlpp1"), "3102204");  // the model's codes to start from
    EXPECT_EQ(textOf(w, "lbllpp1"), "LPP HANCHE");
    type(w, "txtlpp2", "3102205");
    ASSERT_TRUE(click(w, "cmdfinlpp"));
    EXPECT_EQ(textOf(w, "lbllpp2"), "LPP GENOU");
    EXPECT_FALSE(shown(w, "Frame8"));
    type(w, "Txtref", "PH-002");
    ASSERT_TRUE(click(w, "cmdvalide"));
    EXPECT_TRUE(t->messages.shown.isEmpty()) << t->messages.shown.join(" | ").toStdString();
    EXPECT_EQ(textOf(w, "Txtref"), "PH-002");

    // Reads the three LPP codes of a reference and returns an empty list when there is no row, so
    // a missing row is told apart from a row of empty codes.
    auto codes = [&](const QString& ref) {
        const auto row =
            t->main.selectOne("SELECT lpp_1, lpp_2, lpp_3 FROM strartlpp WHERE lpp_ref = ?", {ref});
        return row ? QStringList{row->text("lpp_1"), row->text("lpp_2"), row->text("lpp_3")}
                   : QStringList{};
    };
    // The model's row keeps its one code, while the new article gets its own row holding both
    // codes.
    EXPECT_EQ(codes("PH-001"), (QStringList{"3102204", "", ""}));  // the model's row untouched
    EXPECT_EQ(codes("PH-002"), (QStringList{"3102204", "3102205", ""}));
    EXPECT_EQ(t->field("PH-002", "art_lpp").toString(), "MULTI");
    EXPECT_DOUBLE_EQ(t->field("PH-002", "art_stk").toDouble(), 0);
    // The new article takes the next free EAN, 3760000000028; the model keeps its own, and
    // strgencode holds no row with ean_art PH-001.
    EXPECT_EQ(t->field("PH-002", "art_ean").toString(), "3760000000028");
    EXPECT_EQ(t->eanHolder("3760000000028"), "PH-002");
    EXPECT_EQ(t->field("PH-001", "art_ean").toString(), "3760000000011");
    EXPECT_EQ(t->gencode.scalar("SELECT COUNT(*) FROM strgencode WHERE ean_art = 'PH-001'").toInt(),
              0);
}

// While browsing, leaving Txtref with a prefix searches: one match is shown at once, no match
// shows a message and keeps the focus, and several matches open DBGrid10.
TEST_F(ArticleWindow, TheReferenceBoxFindsArticlesWhileBrowsing) {
    use("KA");
    for (const char* ref : {"AB100", "AB200", "XY1"}) t->addArticle(ref, tracked());
    open();
    type(w, "Txtref", "xy");
    focusOn(w, "Txtrfou");
    EXPECT_EQ(textOf(w, "Txtref"), "XY1");  // the one article beginning so

    type(w, "Txtref", "zz");
    focusOn(w, "Txtrfou");
    EXPECT_EQ(t->messages.last(), "Référence Inconnue");
    EXPECT_EQ(textOf(w, "Txtli1"), "");
    EXPECT_EQ(focusedName(), "Txtref");

    // A reference containing a quote is searched as typed and simply finds nothing.
    type(w, "Txtref", "x'y");  // a quote is a plain character of the reference
    focusOn(w, "Txtrfou");
    EXPECT_EQ(t->messages.last(), "Référence Inconnue");

    type(w, "Txtref", "ab");
    focusOn(w, "Txtrfou");
    // "ab" matches AB100 and AB200, so the grid holds two rows, and row 1 is AB200.
    auto* matches = child<ui::BoundGrid>(w, "DBGrid10");
    ASSERT_TRUE(matches->isVisible());
    EXPECT_EQ(matches->queryModel()->rowCount(), 2);
    emit matches->rowActivated(1);
    testing::settle();
    EXPECT_EQ(textOf(w, "Txtref"), "AB200");
    EXPECT_FALSE(matches->isVisible());
    // After a pick from the matches, browsing runs in reference order, so the previous article is
    // AB100.
    click(w, "CmdPrecede");  // reference order from the article chosen
    EXPECT_EQ(textOf(w, "Txtref"), "AB100");

    // A new article under an existing reference is refused at once, the entry kept.
    click(w, "CmdAjout");
    // The lower-case entry is upper-cased before the duplicate check, so "ab200" clashes with
    // AB200.
    type(w, "Txtref", "ab200");
    focusOn(w, "Txtli1");
    EXPECT_EQ(t->messages.last(), "Ce code existe déjà");
    EXPECT_EQ(w->mode(), RecordWindow::Mode::Create);
    EXPECT_EQ(textOf(w, "Txtref"), "AB200");
    EXPECT_EQ(focusedName(), "Txtref");
    EXPECT_EQ(articles(), 3);
    click(w, "cmdannule");
    // Cancelling the creation returns to the article shown before it, AB100.
    EXPECT_EQ(textOf(w, "Txtref"), "AB100");  // the article shown before

    // The reference list: a choice comes back to browsing in table order.
    click(w, "Cmdref");
    auto* list = child<ui::BoundGrid>(w, "DBGrid1");
    ASSERT_TRUE(list->isVisible());
    EXPECT_FALSE(shown(w, "Frame1"));
    EXPECT_FALSE(shown(w, "Frmopt"));
    // Row 2 of the three-article list is XY1; picking it closes the list and shows Frame1 and
    // Frmopt again.
    emit list->rowActivated(2);
    testing::settle();
    EXPECT_EQ(textOf(w, "Txtref"), "XY1");
    EXPECT_TRUE(shown(w, "Frame1"));
    EXPECT_TRUE(shown(w, "Frmopt"));
    EXPECT_FALSE(list->isVisible());
}

TEST_F(ArticleWindow, SearchByDesignationAndSimilarDesignations) {
    use("KA");
    t->addArticle("AB100", tracked({{"art_li1", "PROTHESE HANCHE"}}));
    t->addArticle("AB200", tracked({{"art_li1", "PROTHESE GENOU"}}));
    t->addArticle("ABC", tracked({{"art_li1", "VIS CORTICALE"}}));
    open();
    // Cmdli1 fills Txtref with a row of zeros and moves the focus to Txtli1; leaving Txtli1 then
    // searches by the start of the designation.
    click(w, "Cmdli1");
    EXPECT_EQ(textOf(w, "Txtref"), "0000000000000");
    EXPECT_EQ(focusedName(), "Txtli1");
    type(w, "Txtli1", "zz");
    focusOn(w, "Txtli2");
    EXPECT_EQ(t->messages.last(), "Aucun article sélectionné");
    EXPECT_EQ(focusedName(), "Txtli1");
    type(w, "Txtli1", "prothese");
    focusOn(w, "Txtli2");
    auto* list = child<ui::BoundGrid>(w, "DBGrid1");
    ASSERT_TRUE(list->isVisible());
    EXPECT_FALSE(shown(w, "Frame1"));
    EXPECT_EQ(list->queryModel()->rowCount(), 2);
    // The matches are sorted by designation, and "PROTHESE GENOU" sorts before "PROTHESE HANCHE",
    // so row 0 is AB200 even though AB100 was inserted first.
    EXPECT_EQ(list->queryModel()->record(0).text("art_ref"), "AB200");  // designation order
    emit list->rowActivated(0);
    testing::settle();
    EXPECT_EQ(textOf(w, "Txtref"), "AB200");
    EXPECT_EQ(textOf(w, "Txtli1"), "PROTHESE GENOU");

    // A new article whose designation begins like existing ones: go on, or abandon.
    click(w, "CmdAjout");
    type(w, "Txtref", "NEW");
    type(w, "Txtli1", "prothese");
    focusOn(w, "Txtli2");
    EXPECT_TRUE(shown(w, "Frame2"));
    EXPECT_TRUE(shown(w, "DBGrid5"));
    EXPECT_FALSE(shown(w, "Frmmaj"));
    click(w, "Cmdabans");
    EXPECT_EQ(w->mode(), RecordWindow::Mode::Browse);
    EXPECT_EQ(textOf(w, "Txtref"), "AB200");  // the article shown before
    EXPECT_FALSE(shown(w, "Frame2"));

    click(w, "CmdAjout");
    type(w, "Txtref", "NEW");
    // "vis" matches VIS CORTICALE, so the similar-designation frame opens again.
    type(w, "Txtli1", "vis");
    focusOn(w, "Txtli2");
    ASSERT_TRUE(shown(w, "Frame2"));
    click(w, "Cmdsuits");
    EXPECT_EQ(w->mode(), RecordWindow::Mode::Create);
    EXPECT_TRUE(shown(w, "Frmmaj"));
    EXPECT_FALSE(shown(w, "DBGrid5"));
    EXPECT_EQ(focusedName(), "Txtli2");

    // The apostrophe is refused as it is typed.
    t->messages.clear();
    // keyClicks sends real keystrokes one by one, unlike setText, so the per-key check runs: the
    // apostrophe is dropped and the message is shown once.
    QTest::keyClicks(child<QLineEdit>(w, "Txtli2"), "L'OS");
    EXPECT_EQ(textOf(w, "Txtli2"), "LOS");
    EXPECT_EQ(t->messages.shown, QStringList{"le symbole  ' est interdit"});
}

TEST_F(ArticleWindow, VatCodeAndPricesFollowTheBasis) {
    use("KA");
    open();
    click(w, "CmdAjout");
    // A new article under KA starts on the TTC basis; code 2 is at 20 %, so 120 TTC gives 100,00
    // HT.
    ASSERT_TRUE(child<QRadioButton>(w, "Option7_1")->isChecked());  // TTC
    type(w, "Txttva", "2");
    focusOn(w, "Txtttc");
    EXPECT_EQ(textOf(w, "Label10"), "20,00");
    type(w, "Txtttc", "120");
    focusOn(w, "Txtpv1");
    EXPECT_EQ(textOf(w, "Txtpv1"), "100,00");
    EXPECT_EQ(textOf(w, "Txtttc"), "120,00");
    EXPECT_EQ(textOf(w, "Txtres"), "120,00");  // a new article's reimbursement price follows
    EXPECT_EQ(focusedName(), "Txtres");

    // Switching to HT writes "H" in txttar and moves the focus to Txtfou; 200 HT at 20 % then
    // gives 240,00 TTC.
    click(w, "Option7_0");  // HT: the price including tax follows the other
    EXPECT_EQ(textOf(w, "txttar"), "H");
    EXPECT_EQ(focusedName(), "Txtfou");
    type(w, "Txtpv1", "200");
    focusOn(w, "Txtfou");
    EXPECT_EQ(textOf(w, "Txtttc"), "240,00");

    // Outside "0".."3": refused at once, the focus stays; a code without a rate: 5.5 %.
    type(w, "Txttva", "7");
    focusOn(w, "Txtfou");
    EXPECT_EQ(textOf(w, "Txttva"), "1");
    EXPECT_EQ(textOf(w, "Label10"), "Ce code n'existe pas");
    EXPECT_EQ(focusedName(), "Txttva");
    type(w, "Txttva", "3");
    // 200 HT at 5.5 % gives 211,00, the rate taken when the code has no rate of its own.
    focusOn(w, "Txtfou");
    EXPECT_EQ(textOf(w, "Txttva"), "1");
    EXPECT_EQ(textOf(w, "Txtttc"), "211,00");
    EXPECT_EQ(focusedName(), "Txtpv1");
    EXPECT_TRUE(t->messages.shown.isEmpty()) << t->messages.shown.join(" | ").toStdString();
}

// A new article prices with the rate of the VAT code it shows from the start, whatever rate
// the window held before (none yet, or that of the article shown), and saves that price.
TEST_F(ArticleWindow, NewArticlePricesAtTheRateOfThePresetVatCode) {
    // In both cases 1500 HT is priced at code 1's rate: 1500 × 1.2 = 1800 and 1500 × 1.055 =
    // 1582.5. In the second case the window first shows A0, at 20 %, so keeping that article's
    // rate would give 1800 instead.
    const struct {
        double rateOfCode1;
        bool articleShownBefore;  // its code "2" is at 20 %
        const char* ttc;
        double stored;
    } cases[] = {
        {20, false, "1800,00", 1800},    // a fresh dossier
        {5.5, true, "1582,50", 1582.5},  // after an article at another rate
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rateOfCode1);
        use("KG");
        // Code 1's rate is bound as a parameter, so each case sets its own rate in the KG dossier
        // before the window opens.
        t->main.exec("UPDATE strparfac SET par1_tx = ? WHERE par1_cde = '1'", {c.rateOfCode1});
        if (c.articleShownBefore) t->addArticle("A0", tracked({{"art_tva", "2"}}));
        open();
        click(w, "CmdAjout");
        EXPECT_EQ(textOf(w, "Txttva"), "1");
        // The expected rate label is built with the same format pattern, so 5.5 shows as "5,50"
        // under the comma symbols.
        EXPECT_EQ(textOf(w, "Label10"), text::format(c.rateOfCode1, "#0.00"));
        type(w, "Txtref", "NEUF");
        type(w, "Txtli1", "ARTICLE NEUF");
        type(w, "Txtop1", "a");
        type(w, "Txtop2", "n");
        setBox(w, "txtlpp", "3102205");
        setBox(w, "Txtfou", "000020");
        setBox(w, "Txtfam", "002");
        click(w, "Option7_0");  // sold HT
        type(w, "Txtpv1", "1500");
        // Leaving Txtpv1 with a Tab is what triggers the TTC calculation checked next.
        testing::tab();
        EXPECT_EQ(textOf(w, "Txtttc"), c.ttc);
        ASSERT_TRUE(click(w, "cmdvalide"));
        EXPECT_TRUE(t->messages.shown.isEmpty()) << t->messages.shown.join(" | ").toStdString();
        EXPECT_EQ(t->field("NEUF", "art_tva").toString(), "1");
        EXPECT_DOUBLE_EQ(t->field("NEUF", "art_pv1").toDouble(), 1500);
        EXPECT_DOUBLE_EQ(t->field("NEUF", "art_ttc").toDouble(), c.stored);
        w->close();
        // Resetting the harness lets the next pass build a fresh KG dossier with its own rate.
        t.reset();
    }
}

// Tab from the box before the price frame: the options, the VAT code, then the price of the
// basis (the VAT box sends the focus there) and the reimbursement price.
TEST_F(ArticleWindow, KeyboardOrderVisitsTheVatCodeBeforeThePrices) {
    use("KG");
    open();
    click(w, "CmdAjout");
    focusOn(w, "Txtori");
    QStringList visited;
    // The cap of 8 Tabs stops a wrong tab order from looping forever; the loop ends as soon as the
    // focus reaches Txtres.
    for (int i = 0; i < 8 && focusedName() != "Txtres"; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        testing::settle();
        visited << focusedName();
    }
    // The two basis radio buttons are removed from the list, so only the order of the boxes is
    // compared.
    visited.removeAll("Option7_0");
    visited.removeAll("Option7_1");
    EXPECT_EQ(visited, QStringList({"Txttva", "Txtttc", "Txtres"}));
}

TEST_F(ArticleWindow, CodeBoxesAreNamedCheckedAndPicked) {
    use("KA");
    open();
    click(w, "CmdAjout");
    // "12" is padded to 000012 and named when the box is left; the unknown code 99 shows the
    // message in Label7 and opens DBGrid3, whose row 1 is 000020.
    type(w, "Txtfou", "12");
    focusOn(w, "Txtcrp");
    EXPECT_EQ(textOf(w, "Txtfou"), "000012");
    EXPECT_EQ(textOf(w, "Label7"), "MEDICAL SUD");
    type(w, "Txtfou", "99");
    focusOn(w, "Txtcrp");
    EXPECT_EQ(textOf(w, "Label7"), "Ce code n'existe pas");
    auto* suppliers = child<ui::BoundGrid>(w, "DBGrid3");
    ASSERT_TRUE(suppliers->isVisible());  // the list opens to pick one
    emit suppliers->rowActivated(1);
    testing::settle();
    EXPECT_EQ(textOf(w, "Txtfou"), "000020");
    EXPECT_EQ(textOf(w, "Label7"), "ORTHO NORD");
    EXPECT_FALSE(suppliers->isVisible());

    // A sales account must be of class 7 and in the chart: else its list opens.
    type(w, "Txtcpt", "600000000");
    focusOn(w, "Txtcrp");
    EXPECT_EQ(t->messages.last(), "Cette imputation comptable VENTE n'existe pas");
    auto* accounts = child<ui::BoundGrid>(w, "DBGrid6");
    ASSERT_TRUE(accounts->isVisible());
    EXPECT_EQ(accounts->queryModel()->record(0).text("cpt_aff"), "700000000");
    emit accounts->rowActivated(2);
    testing::settle();
    EXPECT_EQ(textOf(w, "Txtcpt"), "701200000");

    // A family of the article's kind; in KA a new article takes the family's sales account.
    type(w, "Txtop1", "a");
    // With kind "A", family 002 is accepted and named; the ancillary family 901 empties the box,
    // shows the message and opens DBGrid4.
    type(w, "Txtfam", "002");
    focusOn(w, "Txtcrp");
    EXPECT_EQ(textOf(w, "Label8"), "GENOUX");
    type(w, "Txtfam", "901");  // an ancillary family is not an article family
    focusOn(w, "Txtcrp");
    EXPECT_EQ(textOf(w, "Txtfam"), "");
    EXPECT_EQ(textOf(w, "Label8"), "Ce code n'existe pas");
    EXPECT_TRUE(shown(w, "DBGrid4"));

    // Kinds: "X" is refused outside KB and KJ; a text article keeps only its memo.
    type(w, "Txtop1", "x");
    focusOn(w, "Txtcrp");
    EXPECT_EQ(t->messages.last(), "Taper T ou A  !!");
    EXPECT_EQ(focusedName(), "Txtop1");
    type(w, "Txtop1", "t");
    focusOn(w, "Txtli2");
    EXPECT_EQ(textOf(w, "Txtaig"), "T");
    EXPECT_TRUE(shown(w, "Frame3"));
    EXPECT_FALSE(shown(w, "Frame6"));
    EXPECT_FALSE(shown(w, "Frame12"));
}

TEST_F(ArticleWindow, PickListsRefuseAnEmptyOrRepeatedCode) {
    use("KA");
    t->addArticle("A1", tracked());
    open();
    click(w, "Cmdfou");
    auto* suppliers = child<ui::BoundGrid>(w, "DBGrid3");
    ASSERT_TRUE(suppliers->isVisible());
    // Row 1 of the supplier grid holds 000020; typing the existing code 000012 there is checked
    // only when another handler runs, and it is refused as a duplicate.
    testing::typeInCell(w, "DBGrid3", 1, "fou_cod", "000012");
    click(w, "Cmdfam");  // another handler: the row is written or refused first
    EXPECT_EQ(t->messages.last(), "Ce code existe déjà");
    EXPECT_EQ(t->main.scalar("SELECT COUNT(*) FROM strfournis WHERE fou_cod = '000020'").toInt(),
              1);
    // revertRow drops the refused edit from the grid's model, so the LPP part of the test starts
    // clean.
    suppliers->queryModel()->revertRow(1);

    click(w, "cmdlpp");
    auto* lpp = child<ui::BoundGrid>(w, "DBGrid8");
    ASSERT_TRUE(lpp->isVisible());
    // The last row of the LPP grid is its append row; giving it only a label is refused for the
    // missing code when Cmdfou is clicked, and strlpp keeps 2 rows.
    const int append = lpp->queryModel()->rowCount() - 1;
    testing::typeInCell(w, "DBGrid8", append, "lpp_lib", "SANS CODE");
    t->messages.clear();
    click(w, "Cmdfou");
    EXPECT_EQ(t->messages.last(), " Code obligatoire");
    EXPECT_EQ(t->main.scalar("SELECT COUNT(*) FROM strlpp").toInt(), 2);
}

// Under KB, A1 has three units in strproduit, K1 has genre "K" and O2 has no unit; T_proges and
// T_nsvges are registered as plain widgets so the hand-overs can be seen without the real windows.
TEST_F(ArticleWindow, StockViewsHandTheUnitOrTheArticleOver) {
    use("KB");
    t->addArticle("A1", tracked());
    t->addArticle("K1", tracked({{"art_aig", "K"}}));
    t->addArticle("O2", tracked());
    // The units are inserted as 24050002, 24050001, 24050003, each with a different tes_vte value,
    // all on article A1.
    for (const auto& [imm, state] : std::vector<std::pair<const char*, const char*>>{
             {"24050002", "N"}, {"24050001", "L"}, {"24050003", "O"}})
        t->main.exec(
            "INSERT INTO strproduit (pro_ann, imm_art, ref_art, tes_vte) "
            "VALUES ('20', ?, 'A1', ?)",
            {imm, state});
    QWidget* unitWindow = nullptr;
    t->windows.registerWindow("T_proges", [&] {
        unitWindow = new QWidget;
        unitWindow->setObjectName("T_proges");
        return unitWindow;
    });
    t->windows.registerWindow("T_nsvges", [] { return new QWidget; });

    t->state.ref_visu = "O2";
    open();
    click(w, "Cmdvisstk");
    // O2 has no unit in stock, and it is a tracked article, so the movement view is refused as
    // well.
    EXPECT_EQ(t->messages.last(), "aucun produit en stock pour cette référence");
    click(w, "Cmdvismvt");
    EXPECT_EQ(t->messages.last(), "Ce choix est réservé aux références non suivies");
    click(w, "cmdFirst");  // A1
    click(w, "Cmdvisstk");
    auto* units = child<ui::BoundGrid>(w, "DBGrid7");
    ASSERT_TRUE(units->isVisible());
    // Two of the three units are counted, and the grid starts with 24050001 although it was
    // inserted second.
    EXPECT_EQ(textOf(w, "Label37"), "Nbre sélection : 2");  // every unit not invoiced
    EXPECT_EQ(units->queryModel()->record(0).text("imm_art"), "24050001");
    // Picking row 1 hands unit 24050002 over through imm_visu, loads T_proges and closes the
    // article window, so w reads null.
    emit units->rowActivated(1);
    testing::settle();
    EXPECT_EQ(t->state.imm_visu, "24050002");
    EXPECT_TRUE(t->windows.isLoaded("T_proges"));
    EXPECT_TRUE(w.isNull());  // the article window closed itself

    // K1 has genre "K", so the stock view is refused; the movement view is enabled, hands K1 over
    // through ref_visu, loads T_nsvges and closes the article window.
    t->state.ref_visu = "K1";
    open();
    click(w, "Cmdvisstk");
    EXPECT_EQ(t->messages.last(), "Cette référence n'est pas suivie");
    ASSERT_TRUE(child<QPushButton>(w, "Cmdvismvt")->isEnabled());
    click(w, "Cmdvismvt");
    EXPECT_EQ(t->state.ref_visu, "K1");
    EXPECT_TRUE(t->windows.isLoaded("T_nsvges"));
    EXPECT_TRUE(w.isNull());

    open();
    // The listing button loads T_artedt and leaves the article window open, unlike the two
    // hand-overs above.
    click(w, "Cmdvisu");  // the listing opens beside the article window
    EXPECT_TRUE(t->windows.isLoaded("T_artedt"));
    EXPECT_FALSE(w.isNull());
}

}  // namespace
}  // namespace borvex::articles
