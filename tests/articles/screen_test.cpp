/*
 * Tests the article screen logic: the switches and captions of each installation, the defaults set
 * when an article is cleared, how a stored row is shown on the screen, and the handlers run when
 * the user leaves a box. Display tests add rows through the ArticleData fixture, then load them
 * with findArticle and showArticle and check the screen fields, labels and frame flags. Handlers
 * return a message that is empty when the typed value is accepted. Some handlers also upper-case
 * their box or change other boxes, frames and labels. Tests that compare formatted numbers first
 * set comma as the decimal symbol.
 */
#include <gtest/gtest.h>

#include "articles/article_store.h"
#include "articles/articles_fixture.h"
#include "articles/messages.h"
#include "platform/text/format_patterns.h"

namespace borvex::articles {
namespace {

using testing::ArticleData;

// Builds installation KA with its KR flag set. Several tests use it as the case with a third line
// that is not English, a sub-family and TIPS defaults.
ArticleInstallation kaKr() {
    return articleInstallation("KA", true);
}

// Each row lists the switches expected for one installation. KB appears twice, with and without
// the KR flag, to show that the flag changes nothing outside KA. The kind caption is expected to
// follow the ancillary switch alone.
TEST(ArticleInstallations, BlocksCaptionsAndStoredFieldsPerInstallation) {
    struct Case {
        ArticleInstallation inst;
        bool thirdLine, english, subFamily, ancillary, ean, tipsPrice, noDialog;
        const char* fourth;
    };
    const Case cases[] = {
        {kaKr(), true, false, true, false, false, true, false, "Intracom"},
        {articleInstallation("KA"), false, false, false, false, false, true, false, "Intracom"},
        {articleInstallation("KB"), true, true, false, true, true, true, false, "Stock"},
        {articleInstallation("KJ"), false, false, false, true, false, false, false, "Stock"},
        {articleInstallation("KL"), false, false, false, false, false, true, false, "Intracom"},
        {articleInstallation("KD"), false, false, false, false, false, false, true, "Intracom"},
        {articleInstallation("KG"), false, false, false, false, false, false, true, "Intracom"},
        {articleInstallation("KB", true), true, true, false, true, true, true, false, "Stock"},
    };
    for (const Case& c : cases) {
        // Tags failure messages, e.g. "KB/KR" for the last row, so a failing row can be told apart
        // from plain KB.
        const std::string at = c.inst.code.toStdString() + (c.inst.kaKr ? "/KR" : "");
        EXPECT_EQ(c.inst.thirdLine(), c.thirdLine) << at;
        EXPECT_EQ(c.inst.thirdLineIsEnglish(), c.english) << at;
        EXPECT_EQ(c.inst.subFamily(), c.subFamily) << at;
        EXPECT_EQ(c.inst.ancillary(), c.ancillary) << at;
        EXPECT_EQ(c.inst.ean(), c.ean) << at;
        EXPECT_EQ(c.inst.tipsPrice(), c.tipsPrice) << at;
        EXPECT_EQ(c.inst.noPrintDialog(), c.noDialog) << at;
        EXPECT_EQ(c.inst.fourthAccountCaption(), c.fourth) << at;
        EXPECT_EQ(c.inst.kindCaption(),
                  c.ancillary ? "(A)rticle(T)exte (X)ancillaire" : "Type  (A)rticle (T)exte")
            << at;
    }
    // From the application state, the KR flag needs installation KA and access KR, and the user
    // code must also be set. The first check leaves the user code at its default.
    shell::AppState state;
    state.cod_inst = "KA";
    state.cod_acc = "KR";
    EXPECT_FALSE(articleInstallation(state).kaKr);  // a user code is needed too
    state.cod_uti = "01";
    EXPECT_TRUE(articleInstallation(state).kaKr);
}

// The third argument of clearArticle says whether a new article is being created. The account
// fields are reset only in that case.
TEST(ArticleDefaults, NewArticleGeneralAndKaKr) {
    ArticleScreen s;
    s.fields.txtop1 = "T";
    s.fields.txtcpt = "701000000";
    s.label41 = "LPP shown before";
    clearArticle(s, articleInstallation("KB"), false);
    EXPECT_EQ(s.fields.txtcpt, "701000000");  // not creating: the accounts stay
    // With creation, the four accounts get their default numbers and the other fields their
    // defaults. The kind boxes and the LPP label are left as they were.
    clearArticle(s, articleInstallation("KB"), true);
    const ArticleFields& f = s.fields;
    EXPECT_EQ(QStringList({f.txtcpt, f.txtcpte, f.txtcpta, f.txtcpts}),
              QStringList({"700000000", "700100000", "600000000", "300000000"}));
    EXPECT_EQ(QStringList({f.txtsfam, f.txttva, f.txtpv1, f.txtttc, f.txtres, f.txttar, f.txtrem,
                           f.txtmin, f.txtgpie, f.txttip, f.txtaig, f.txtcrp}),
              QStringList({"000", "1", "0", "0", "0", "T", "0", "0", "O", "", "", ""}));
    EXPECT_EQ(f.category, Category::Lpp);
    EXPECT_EQ(f.txtop1, "T");                  // the kind boxes stay
    EXPECT_EQ(s.label41, "LPP shown before");  // so does the LPP label
    EXPECT_EQ(s.label3, "N° HOMOLOGATION :");  // never blank on a first creation

    // On KA/KR creation, the TIPS defaults replace the general ones and a TTC price basis is
    // switched back to HT.
    ArticleScreen k;
    k.fields.basis = PriceBasis::TTC;
    clearArticle(k, kaKr(), true);
    EXPECT_EQ(QStringList({k.fields.txtgpie, k.fields.txtaig, k.fields.txttyp, k.fields.txthom,
                           k.fields.txttip, k.fields.txtcrp, k.fields.txttar}),
              QStringList({"N", "K", "N", "N", "NON SOUMIS", "001", "H"}));
    EXPECT_EQ(k.fields.category, Category::Tips);
    EXPECT_EQ(k.fields.basis, PriceBasis::HT);
}

// The lookup tables are filled so that showing an article can resolve TIPS, LPP, family lists A, W
// and S, supplier and VAT codes to names. LPP 3102205 has a null name.
class ArticleDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        d.addTips("1234567", "TIPS hanche");
        d.addLpp("3102204", "LPP hanche");
        d.addLpp("3102205", QVariant());  // found, without a name
        d.addParam("A", "001", "Hanches");
        d.addParam("W", "001", "Ancillaires hanche");
        d.addParam("S", "010", "Cotyles");
        d.addSupplier("000012", "Implants du Nord");
        d.addVat("1", 5.5);
        d.addVat("2", 20);
    }
    // label10 is preset to "stale" so a test can see whether showArticle overwrites it. The
    // reference must exist, because the result of findArticle is dereferenced without a check.
    ArticleScreen show(const QString& ref, const ArticleInstallation& inst) {
        ArticleScreen s;
        s.label10 = "stale";
        showArticle(d.main, *findArticle(d.main, ref), inst, s);
        return s;
    }
    ArticleData d;
};

// The stored genre art_aig is split into the kind "A" and the stocked and tracked boxes. Only the
// tracked genre "O" keeps the homologation label, enables the type boxes and shows art_hom/art_ste
// as stored ("O"). The other genres show "N".
TEST_F(ArticleDisplay, StockGenresSetTheKindBoxesLabelsAndBlocks) {
    struct Case {
        const char* genre;
        const char* op2;
        const char* op3;
        const char* label3;
        const char* label33;
        bool typeBoxes;
        const char* hom;
    };
    const Case cases[] = {
        {"O", "O", "O", "N° HOMOLOGATION :", "Article tenu en stock et suivi", true, "O"},
        {"K", "O", "N", "CODE CE :", "Article tenu en stock et non suivi", false, "N"},
        {"N", "N", "N", "CODE CE :", "Article non tenu en stock et non suivi", false, "N"},
    };
    for (const Case& c : cases) {
        // Each case gets its own reference ("GO", "GK", "GN") because the rows build up in the
        // same fixture.
        const QString ref = QStringLiteral("G%1").arg(c.genre);
        d.addArticle(ref, {{"art_aig", c.genre},
                           {"art_hom", "O"},
                           {"art_ste", "O"},
                           {"art_typ", "F"},
                           {"art_fam", "001"}});
        const ArticleScreen s = show(ref, articleInstallation("KD"));
        EXPECT_EQ(s.fields.txtop1, "A") << c.genre;
        EXPECT_EQ(s.fields.txtop2, c.op2) << c.genre;
        EXPECT_EQ(s.fields.txtop3, c.op3) << c.genre;
        EXPECT_EQ(s.label3, QString::fromUtf8(c.label3)) << c.genre;
        EXPECT_EQ(s.label33, QString::fromUtf8(c.label33)) << c.genre;
        EXPECT_EQ(s.typeBoxesEnabled, c.typeBoxes) << c.genre;
        EXPECT_EQ(s.fields.txthom, c.hom) << c.genre;
        EXPECT_EQ(s.fields.txtste, c.hom) << c.genre;
        EXPECT_TRUE(s.frame6 && s.frame7 && s.frame12 && !s.frame3) << c.genre;
        // stockGenre is the reverse mapping: kind "A" with stocked "O" and tracked "N" gives "K".
        EXPECT_EQ(stockGenre("A", c.op2, c.op3), c.genre);
    }
    // A text article (genre "T") shows the memo frame instead of the stock, type and price frames,
    // and both of its stock boxes are "N". stockGenre gives "T" whatever the boxes hold.
    d.addArticle("TXT", {{"art_aig", "T"}, {"art_memo", "Livré stérile"}, {"art_typ", "F"}});
    const ArticleScreen t = show("TXT", articleInstallation("KD"));
    EXPECT_TRUE(t.frame1 && t.frame3);
    EXPECT_FALSE(t.frame6 || t.frame7 || t.frame12 || t.frame5);
    EXPECT_EQ(QStringList({t.fields.txtop1, t.fields.txtop2, t.fields.txtop3}),
              QStringList({"T", "N", "N"}));
    EXPECT_EQ(t.fields.txtmemo, "Livré stérile");
    EXPECT_EQ(stockGenre("T", "O", "O"), "T");
}

// Checks that each code is resolved to its name and that amounts get two decimals, except art_pam,
// which gets three (12.3456 gives "12,346"). art_tar, art_ori and art_cat become the price basis,
// the origin label and the category.
TEST_F(ArticleDisplay, NamesPricesAndFiguresOfAShownArticle) {
    text::ScopedNumberSymbols comma(',');
    d.addArticle("A1", {{"art_tip", "1234567"},
                        {"art_cat", "T"},
                        {"art_fam", "001"},
                        {"art_fou", "000012"},
                        {"art_tva", "2"},
                        {"art_pv1", 83.333},
                        {"art_ttc", 100.0},
                        {"art_tar", "H"},
                        {"art_ori", "H"},
                        {"art_typ", "F"},
                        {"art_aig", "O"},
                        {"art_stk", 3.0},
                        {"art_pam", 12.3456},
                        {"art_min", 2.0},
                        {"art_ean", "3760000000017"},
                        {"art_ang", "Hip"},
                        {"art_anc", "A"}});
    ArticleScreen s = show("A1", articleInstallation("KB"));
    EXPECT_EQ(s.ref_cours, "A1");
    EXPECT_EQ(s.label2, "TIPS hanche");
    EXPECT_EQ(s.label41, "Ce code n'existe pas");  // the empty LPP code is looked up as well
    EXPECT_EQ(s.label8, "Hanches");
    EXPECT_EQ(s.label7, "Implants du Nord");
    // VAT code "2" resolves to rate 20, which is shown as "20,00" and also kept in taux_tva for
    // later price work.
    EXPECT_EQ(s.label10, "20,00");
    EXPECT_DOUBLE_EQ(s.taux_tva, 20);
    // 83.333 is rounded to two decimals, giving "83,33".
    EXPECT_EQ(s.fields.txtpv1, "83,33");
    EXPECT_EQ(s.fields.txtttc, "100,00");
    EXPECT_EQ(s.fields.basis, PriceBasis::HT);
    EXPECT_EQ(s.fields.category, Category::Tips);
    EXPECT_EQ(s.label36, "Origine Humaine");
    EXPECT_EQ(s.label19, "3,00");
    EXPECT_EQ(s.label22, "12,346");
    EXPECT_EQ(s.fields.txtmin, "2");
    EXPECT_TRUE(s.frame5 && s.eanShown);
    EXPECT_EQ(s.fields.txtart_ean, "3760000000017");
    EXPECT_EQ(s.fields.txtli3, "Hip");

    // The same article elsewhere: no EAN, no English line; ancillary kind from art_anc in KJ.
    s = show("A1", articleInstallation("KD"));
    // In KD, frame5 still shows but the EAN box is hidden. The EAN and third-line boxes are
    // emptied even though the row still holds values for them.
    EXPECT_TRUE(s.frame5);
    EXPECT_FALSE(s.eanShown);
    EXPECT_EQ(s.fields.txtart_ean, "");
    EXPECT_EQ(s.fields.txtli3, "");
    // With art_anc set to 'X', showing the row in KJ puts "X" in the kind box.
    d.main.exec("UPDATE strarticle SET art_anc = 'X' WHERE art_ref = 'A1'");
    s = show("A1", articleInstallation("KJ"));
    EXPECT_EQ(s.fields.txtop1, "X");
    EXPECT_EQ(s.label8, "Ancillaires hanche");  // the family list of the kind
}

// Covers lookups that fail. An unknown supplier gives "Ce code n'existe pas". Unknown VAT code "7"
// shows "Inconnu" and leaves taux_tva at 5.5, the rate of code "1". "MULTI" in art_lpp gives the
// Multi category and label.
TEST_F(ArticleDisplay, CodesNotFoundMultiLppUnknownVatAndEmptyFields) {
    d.addArticle("M1", {{"art_lpp", "MULTI"},
                        {"art_cat", "M"},
                        {"art_tva", "7"},
                        {"art_ori", "X"},
                        {"art_aig", "K"},
                        {"art_fou", "999999"}});
    d.addArticle("L1", {{"art_lpp", "3102205"}, {"art_aig", "K"}, {"art_ori", ""}});
    // E1 has null account and VAT columns. They are used below to check that null columns replace
    // what the screen held.
    d.addArticle("E1", {{"art_aig", "K"}, {"art_cpt", QVariant()}, {"art_tva", QVariant()}});
    ArticleScreen s = show("M1", articleInstallation("KD"));
    EXPECT_EQ(s.label41, " Plusieurs LPP");
    EXPECT_EQ(s.fields.category, Category::Multi);
    EXPECT_EQ(s.label10, "Inconnu");
    EXPECT_DOUBLE_EQ(s.taux_tva, 5.5);
    EXPECT_EQ(s.label36, "");  // an unknown origin leaves the label empty
    EXPECT_EQ(s.label7, "Ce code n'existe pas");

    s = show("L1", articleInstallation("KD"));
    EXPECT_EQ(s.label41, "");  // found without a name: nothing left over from before
    EXPECT_EQ(s.label36, "Origine Ni Humaine, Ni Animale");

    // An account is filled before E1 is shown, to prove that a null column overwrites the screen
    // instead of keeping the earlier article's value.
    s.fields.txtcpt = "701000000";
    showArticle(d.main, *findArticle(d.main, "E1"), articleInstallation("KD"), s);
    EXPECT_EQ(s.fields.txtcpt, "");  // not the account of the article shown before
    EXPECT_EQ(s.fields.txttva, "1");
    EXPECT_EQ(s.fields.category, Category::Lpp);
    EXPECT_FALSE(s.frame5);

    // KA/KR: the cleared defaults show where the row holds nothing; sub-family looked up.
    d.addArticle("KR1", {{"art_aig", "K"}, {"art_sfam", "010"}, {"art_lib3", "LIGNE 3"}});
    // KR1 has no TIPS code or category stored, so the KA/KR values "NON SOUMIS" and Tips show.
    // Sub-family "010" is named from list S.
    s = show("KR1", kaKr());
    EXPECT_EQ(s.fields.txttip, "NON SOUMIS");
    EXPECT_EQ(s.fields.category, Category::Tips);
    EXPECT_EQ(s.label43, "Cotyles");
    EXPECT_EQ(s.fields.txtli3, "LIGNE 3");
}

// startFromModel turns the shown article into the start of a new one. The reference is copied into
// txtref, the EAN is emptied, and the stock, price and order figures are reset to zero in their
// display formats (two or three decimals).
TEST_F(ArticleDisplay, CompletionStartsFromTheModelWithoutStockNorEan) {
    text::ScopedNumberSymbols comma(',');
    d.addArticle("MOD", {{"art_aig", "O"},
                         {"art_typ", "F"},
                         {"art_stk", 4.0},
                         {"art_pam", 10.0},
                         {"art_cdec", 1.0},
                         {"art_ean", "3760000000017"}});
    ArticleScreen s = show("MOD", articleInstallation("KB"));
    startFromModel(s);
    EXPECT_EQ(s.fields.txtref, "MOD");
    EXPECT_EQ(s.fields.txtart_ean, "");
    EXPECT_EQ(QStringList({s.label19, s.label22, s.label24, s.label28, s.label29}),
              QStringList({"0,00", "0,000", "0,000", "0,00", "0,00"}));
}

// leaveKind checks the kind box against the installation. KA refuses "x", KB refuses "Z" with a
// message that also offers X, and KJ accepts "x" as ancillary and names the family from list W.
TEST_F(ArticleDisplay, KindStockAndTrackingHandlers) {
    ArticleScreen s;
    s.fields.txtfam = "001";
    // Kind per installation.
    s.fields.txtop1 = "x";
    EXPECT_EQ(leaveKind(d.main, s, articleInstallation("KA")), "Taper T ou A  !!");
    s.fields.txtop1 = "x";
    EXPECT_EQ(leaveKind(d.main, s, articleInstallation("KJ")), "");
    EXPECT_EQ(s.label8, "Ancillaires hanche");
    s.fields.txtop1 = "Z";
    EXPECT_EQ(leaveKind(d.main, s, articleInstallation("KB")), "Taper T ou A ou X!!");
    // A lower-case "t" is accepted. The text kind sets genre "T" and both stock boxes to "N",
    // shows the memo frame and hides the stock frames.
    s.fields.txtop1 = "t";
    EXPECT_EQ(leaveKind(d.main, s, articleInstallation("KA")), "");
    EXPECT_EQ(QStringList({s.fields.txtaig, s.fields.txtop2, s.fields.txtop3}),
              QStringList({"T", "N", "N"}));
    EXPECT_TRUE(s.frame3);
    EXPECT_FALSE(s.frame6 || s.frame12 || s.typeBoxesEnabled);
    s.fields.txtfam = "002";  // not a family of list "A"
    s.fields.txtop1 = "A";
    // Switching to kind "A" with a family that list A lacks empties the family and reports it not
    // found. It also enables the stock, type and price frames and the type boxes.
    EXPECT_EQ(leaveKind(d.main, s, articleInstallation("KA")), "");
    EXPECT_EQ(s.fields.txtfam, "");
    EXPECT_EQ(s.label8, "Ce code n'existe pas");
    EXPECT_TRUE(s.frame6 && s.frame12 && s.frame7 && s.typeBoxesEnabled && !s.frame3);

    // Stock and tracking, in the orders a user may answer them.
    struct Step {
        const char* box;  // "2" stocked, "3" tracked
        const char* typed;
        const char* message;
        const char* genre;
    };
    // Each road is a sequence of boxes left in turn, and the genre in txtaig is checked after each
    // step. Stocked "O" leaves the genre empty until tracking is answered, while stocked "N" gives
    // "N" at once. In the fourth road, stocked "O" gives "K" again because tracked is still "N".
    const std::vector<std::vector<Step>> roads = {
        {{"2", "n", "", "N"}, {"3", "n", "", "N"}},
        {{"2", "o", "", ""}, {"3", "n", "", "K"}},
        {{"2", "N", "", "N"}, {"3", "O", "", "O"}},  // tracking "O" wins
        {{"2", "O", "", ""}, {"3", "N", "", "K"}, {"2", "N", "", "N"}, {"2", "O", "", "K"}},
        {{"2", "x", "Taper O ou N !!", ""}},
        {{"3", "?", "Taper O ou N !!", ""}},
    };
    for (const auto& road : roads) {
        ArticleScreen r;
        r.fields.txtop1 = "A";
        QString trace;
        for (const Step& st : road) {
            // Binds a reference to the box named by the step, so the typed text lands in the field
            // that the matching handler reads.
            QString& box = QString(st.box) == "2" ? r.fields.txtop2 : r.fields.txtop3;
            box = st.typed;
            trace += QString(st.box) + "=" + st.typed + " ";
            const QString m = QString(st.box) == "2" ? leaveStocked(r) : leaveTracked(r);
            EXPECT_EQ(m, QString::fromUtf8(st.message)) << trace.toStdString();
            EXPECT_EQ(r.fields.txtaig, st.genre) << trace.toStdString();
        }
    }
    // Leaving stocked at "N" forces tracked, marking and sterilisation to "N", shows the CE code
    // label and disables the type boxes. Answering tracked "O" afterwards restores the
    // homologation label and the type boxes.
    ArticleScreen n;
    n.fields.txtop1 = "A";
    n.fields.txtop2 = "N";
    leaveStocked(n);
    EXPECT_EQ(QStringList({n.fields.txtop3, n.fields.txthom, n.fields.txtste, n.label3}),
              QStringList({"N", "N", "N", "CODE CE :"}));
    EXPECT_FALSE(n.typeBoxesEnabled);
    n.fields.txtop3 = "O";
    leaveTracked(n);
    EXPECT_EQ(n.label3, "N° HOMOLOGATION :");
    EXPECT_TRUE(n.typeBoxesEnabled);
}

// Each row types a value into one box, runs that box's leave handler, and checks both the message
// and the box after the handler has upper-cased it. The handler field is a plain function pointer,
// so the KB manufacturing-type handler is wrapped in a capture-less lambda.
TEST(ArticleFieldHandlers, TypeMarkingOriginPiecesAndDiscountClass) {
    struct Case {
        QString (*handler)(ArticleScreen&);
        QString ArticleFields::*box;
        const char* typed;
        const char* after;
        const char* message;
    };
    auto type = [](ArticleScreen& s) {
        return leaveManufacturingType(s, articleInstallation("KB"));
    };
    const Case cases[] = {
        {type, &ArticleFields::txttyp, "f", "F", ""},
        {type, &ArticleFields::txttyp, "x", "X", "Taper F / N ou G !!"},
        {leaveMarking, &ArticleFields::txthom, "o", "O", ""},
        {leaveMarking, &ArticleFields::txthom, "y", "Y", "Taper O ou N !!"},
        {leaveSterilisation, &ArticleFields::txtste, "n", "N", ""},
        {leaveSterilisation, &ArticleFields::txtste, "1", "1", "Taper O ou N !!"},
        {leaveOrigin, &ArticleFields::txtori, "h", "H", ""},
        {leaveOrigin, &ArticleFields::txtori, "a", "A", ""},
        {leaveOrigin, &ArticleFields::txtori, "", "", ""},
        {leaveOrigin, &ArticleFields::txtori, "B", "B", "Origine incorrecte"},
    };
    for (const Case& c : cases) {
        ArticleScreen s;
        // The member pointer picks the box for the row, e.g. &ArticleFields::txtori for the origin
        // rows, where "h", "a" and empty are accepted.
        s.fields.*c.box = c.typed;
        EXPECT_EQ(c.handler(s), QString::fromUtf8(c.message)) << c.typed;
        EXPECT_EQ(s.fields.*c.box, c.after) << c.typed;
    }
    // Type "F" shows frame5, and shows the EAN box only where the EAN is kept (KB, not KJ). An
    // unknown type hides both.
    ArticleScreen s;
    s.fields.txttyp = "F";
    leaveManufacturingType(s, articleInstallation("KB"));
    EXPECT_TRUE(s.frame5 && s.eanShown);
    leaveManufacturingType(s, articleInstallation("KJ"));
    EXPECT_TRUE(s.frame5 && !s.eanShown);
    s.fields.txttyp = "X";
    leaveManufacturingType(s, articleInstallation("KB"));
    EXPECT_FALSE(s.frame5 || s.eanShown);
    // Marking "n" puts "NON SOUMIS" into the homologation number box.
    s.fields.txthom = "n";
    leaveMarking(s);
    EXPECT_EQ(s.fields.txtnho, "NON SOUMIS");

    // leavePieces never refuses a value. Anything other than "N" or "n" becomes "O", so "" and "x"
    // both give "O".
    for (auto [typed, after] :
         std::vector<std::pair<QString, QString>>{{"", "O"}, {"x", "O"}, {"n", "N"}, {"O", "O"}}) {
        s.fields.txtgpie = typed;
        leavePieces(s);
        EXPECT_EQ(s.fields.txtgpie, after) << typed.toStdString();
    }
    // leaveDiscountClass keeps "2,5" and "9" as typed. "12", "-1", empty text and letters all
    // become "0".
    for (auto [typed, after] : std::vector<std::pair<QString, QString>>{
             {"12", "0"}, {"-1", "0"}, {"2,5", "2,5"}, {"9", "9"}, {"", "0"}, {"a", "0"}}) {
        s.fields.txtrem = typed;
        leaveDiscountClass(s);
        EXPECT_EQ(s.fields.txtrem, after) << typed.toStdString();
    }
}

}  // namespace
}  // namespace borvex::articles
