/*
 * Tests checkArticle, which takes a filled ArticleScreen and returns either no value or a Refusal
 * holding a message and the name of the box to focus. Each table case starts from trackedArticle,
 * which passes every check, and applies one change, so any refusal belongs to that change alone. A
 * second test shows that the checks run in a fixed order and only the first failure is reported.
 * The last test shows that checkArticle also writes to the screen as it runs, so Multi and the
 * price basis update fields even when a later check refuses.
 */
#include <gtest/gtest.h>

#include <functional>

#include "articles/article_store.h"
#include "articles/articles_fixture.h"

namespace borvex::articles {
namespace {

using testing::trackedArticle;

// Each row holds a change applied to a passing article and the refusal that change must produce.
struct CheckCase {
    const char* name;
    std::function<void(ArticleFields&)> change;
    const char* message;  // "" when the article passes
    // The focus name is compared exactly, so letter case counts: "txtlpp" for the LPP case against
    // "Txtref" for the others.
    const char* focus;
};

// Sets the first box to "T" and the next two to "N", as the text-article cases need, and returns f
// so a case can chain one more change.
ArticleFields& asText(ArticleFields& f) {
    f.txtop1 = "T";
    f.txtop2 = f.txtop3 = "N";
    f.txtaig = "T";
    return f;
}
// Keeps the article stocked but untracked, so the rows that hold for tracked articles only no
// longer apply.
ArticleFields& asStockedUntracked(ArticleFields& f) {
    f.txtop3 = "N";
    f.txtaig = "K";
    return f;
}

// One failing box at a time, on an article that otherwise passes: the message and the box
// that gets the focus.
const CheckCase kCases[] = {
    {"reference", [](ArticleFields& f) { f.txtref.clear(); }, " Référence obligatoire", "Txtref"},
    {"designation", [](ArticleFields& f) { f.txtli1.clear(); }, " Libellé obligatoire", "Txtli1"},
    {"kind", [](ArticleFields& f) { f.txtop1.clear(); }, " Type A/T/X obligatoire", "Txtop1"},
    {"stocked", [](ArticleFields& f) { f.txtop2.clear(); }, " Tenu stock obligatoire", "Txtop2"},
    {"tracked", [](ArticleFields& f) { f.txtop3.clear(); }, " Suivi obligatoire", "Txtop3"},
    {"type", [](ArticleFields& f) { f.txttyp.clear(); }, " Type F/N/G obligatoire", "Txttyp"},
    {"marking", [](ArticleFields& f) { f.txthom.clear(); }, " Homologation O/N obligatoire",
     "Txthom"},
    {"sterilisation", [](ArticleFields& f) { f.txtste.clear(); }, " Stérilisation O/N obligatoire",
     "Txtste"},
    {"tips",
     [](ArticleFields& f) {
         // The TIPS code is required only under the Tips category, so the fixture's Lpp category
         // would never ask for it.
         f.category = Category::Tips;
         f.txttip.clear();
     },
     " TIPS obligatoire", "Txttip"},
    {"lpp", [](ArticleFields& f) { f.txtlpp.clear(); }, " LPP obligatoire", "txtlpp"},
    {"supplier", [](ArticleFields& f) { f.txtfou.clear(); }, " Fournisseur obligatoire", "Txtfou"},
    {"family", [](ArticleFields& f) { f.txtfam.clear(); }, " Famille obligatoire", "Txtfam"},
    {"graft origin",
     [](ArticleFields& f) {
         // Origin is required only for type "G", and the "manufactured article without origin"
         // case shows that type "F" passes without it.
         f.txttyp = "G";
         f.txtori.clear();
     },
     " Origine obligatoire", "Txtori"},
    {"homologation number", [](ArticleFields& f) { f.txtnho.clear(); },
     "N° Homologation/CE obligatoire", "Txtnho"},
    // Rows 6 to 8 hold for tracked articles only, rows 9 to 15 for every article but text.
    {"untracked without type",
     [](ArticleFields& f) {
         // Type, marking and sterilisation may all be missing at once on an untracked article.
         asStockedUntracked(f).txttyp.clear();
         f.txthom.clear();
         f.txtste.clear();
     },
     "", ""},
    {"text article needs rows 1 to 5 only",
     [](ArticleFields& f) {
         // Every box past row 5 is emptied together, and the article must still pass.
         asText(f);
         f.txttyp = f.txthom = f.txtste = f.txtfou = f.txtfam = f.txtlpp = f.txtnho = "";
     },
     "", ""},
    {"text article without designation", [](ArticleFields& f) { asText(f).txtli1.clear(); },
     " Libellé obligatoire", "Txtli1"},
    {"manufactured article without origin", [](ArticleFields& f) { f.txtori.clear(); }, "", ""},
    {"blanks count as typed",
     [](ArticleFields& f) {
         // Whitespace alone is enough for a required box, because the check does not trim it.
         f.txtfou = " ";
         f.txtfam = "  ";
     },
     "", ""},
    {"not marked: no number needed",
     [](ArticleFields& f) {
         f.txthom = "N";
         f.txtnho.clear();
     },
     "", ""},
    {"several LPP need no LPP code",
     [](ArticleFields& f) {
         f.category = Category::Multi;
         f.txtlpp.clear();
     },
     "", ""},
    // Numbers are refused before the save rather than by the database.
    {"price that is no number", [](ArticleFields& f) { f.txtpv1 = "12a"; },
     "Valeur numérique incorrecte", "Txtpv1"},
    {"minimum that is no number", [](ArticleFields& f) { f.txtmin = "deux"; },
     "Valeur numérique incorrecte", "Txtmin"},
    {"empty price reads 0", [](ArticleFields& f) { f.txtres.clear(); }, "", ""},
};

TEST(ArticleChecks, EachCheckHasItsMessageAndFocus) {
    for (const CheckCase& c : kCases) {
        // Each case gets a fresh screen, because both the change and checkArticle alter the
        // fields.
        ArticleScreen s = trackedArticle("REF1");
        c.change(s.fields);
        const std::optional<Refusal> r = checkArticle(s);
        // gtest evaluates the streamed text only when the expectation fails, so r->message is read
        // only when r holds a value.
        if (QString(c.message).isEmpty()) {
            EXPECT_FALSE(r.has_value()) << c.name << ": " << r->message.toStdString();
        } else {
            ASSERT_TRUE(r.has_value()) << c.name;
            // Messages are compared with their leading space, and fromUtf8 keeps the accented
            // letters intact.
            EXPECT_EQ(r->message, QString::fromUtf8(c.message)) << c.name;
            EXPECT_EQ(r->focus, QString::fromUtf8(c.focus)) << c.name;
        }
    }
}

TEST(ArticleChecks, TheFirstFailingCheckWinsInOrder) {
    // A tracked article without type, TIPS code, supplier and family: the type comes first.
    ArticleScreen s = trackedArticle("REF1");
    // The Tips category makes the TIPS code required, so four checks fail together and each
    // correction exposes the next one.
    s.fields.category = Category::Tips;
    s.fields.txttyp = s.fields.txttip = s.fields.txtfou = s.fields.txtfam = "";
    EXPECT_EQ(checkArticle(s)->message, " Type F/N/G obligatoire");
    s.fields.txttyp = "N";
    EXPECT_EQ(checkArticle(s)->message, " TIPS obligatoire");
    s.fields.txttip = "NON SOUMIS";
    EXPECT_EQ(checkArticle(s)->message, " Fournisseur obligatoire");
    s.fields.txtfou = "000012";
    EXPECT_EQ(checkArticle(s)->message, " Famille obligatoire");
}

TEST(ArticleChecks, SeveralLppAndThePriceBasisAreSetOnTheWay) {
    ArticleScreen s = trackedArticle("REF1");
    // Multi replaces the LPP code with "MULTI", empties the TIPS code and sets label41, and these
    // changes stay even though the check then refuses the missing supplier.
    s.fields.category = Category::Multi;
    s.fields.txttip = "1234567";
    s.fields.txtlpp.clear();
    s.fields.txtfou.clear();  // refused after row 11: its effect is already on screen
    EXPECT_EQ(checkArticle(s)->message, " Fournisseur obligatoire");
    EXPECT_EQ(s.fields.txtlpp, "MULTI");
    EXPECT_EQ(s.fields.txttip, "");
    EXPECT_EQ(s.label41, " Plusieurs LPP");

    s.fields.txtfou = "000012";
    // Once the supplier is back the article passes, and each pass writes the basis into txttar as
    // "H" for HT and "T" for TTC.
    s.fields.basis = PriceBasis::HT;
    EXPECT_FALSE(checkArticle(s));
    EXPECT_EQ(s.fields.txttar, "H");
    s.fields.basis = PriceBasis::TTC;
    EXPECT_FALSE(checkArticle(s));
    EXPECT_EQ(s.fields.txttar, "T");

    ArticleScreen text = trackedArticle("TXT");
    asText(text.fields);
    // A text article under Multi keeps its LPP code, because the Multi rewrite is skipped for text
    // articles.
    text.fields.category = Category::Multi;
    text.fields.txtlpp = "3102204";
    EXPECT_FALSE(checkArticle(text));
    EXPECT_EQ(text.fields.txtlpp, "3102204");  // a text article keeps its boxes
}

}  // namespace
}  // namespace borvex::articles
