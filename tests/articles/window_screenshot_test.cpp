// The article windows as a user first sees them, written as PNG files when
// BORVEX_SCREENSHOT_DIR is set.
#include <gtest/gtest.h>

#include "articles/T_artedt.h"
#include "articles/T_artges.h"
#include "articles/window_fixture.h"
#include "platform/text/format_patterns.h"

namespace borvex::articles {
namespace {

using testing::textOf;

TEST(ArticleScreenshots, TrackedArticleInKbAndTheListing) {
    testing::ArticleWindows t("KB");
    text::ScopedNumberSymbols french(QChar(','));
    t.addArticle("PH-001", {{"art_li1", "PROTHESE DE HANCHE"},
                            {"art_li2", "TIGE CIMENTEE"},
                            {"art_ang", "Hip prosthesis"},
                            {"art_aig", "O"},
                            {"art_anc", "A"},
                            {"art_typ", "F"},
                            {"art_hom", "O"},
                            {"art_ste", "O"},
                            {"art_nho", "CE0123"},
                            {"art_cat", "L"},
                            {"art_lpp", "3102204"},
                            {"art_tip", "1234567"},
                            {"art_fou", "000012"},
                            {"art_fam", "001"},
                            {"art_tva", "1"},
                            {"art_tar", "T"},
                            {"art_pv1", 199.53},
                            {"art_ttc", 210.5},
                            {"art_res", 210.5},
                            {"art_stk", 4.0},
                            {"art_pam", 80.125},
                            {"art_dpa", 82.0},
                            {"art_min", 2.0},
                            {"art_gpie", "O"},
                            {"art_ean", "3760000000011"},
                            {"art_cpt", "700000000"},
                            {"art_cpte", "700100000"},
                            {"art_cpta", "600000000"},
                            {"art_cpts", "300000000"}});
    auto* w = t.open<T_artges>("T_artges");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Les Articles ");
    EXPECT_EQ(textOf(w, "Txtref"), "PH-001");
    EXPECT_EQ(textOf(w, "Label41"), "LPP HANCHE");
    EXPECT_EQ(textOf(w, "Label33"), "Article tenu en stock et suivi");
    EXPECT_EQ(textOf(w, "txtart_ean"), "3760000000011");
    EXPECT_TRUE(testing::child<QWidget>(w, "Frame5")->isVisible());
    testing::screenshot(w, "T_artges_KB_suivi");
    testing::click(w, "CmdModifier");
    testing::click(w, "Cmdfou");
    testing::screenshot(w, "T_artges_KB_fournisseurs");
    testing::click(w, "Option1_2");  // several LPP codes: their frame over the window
    EXPECT_TRUE(testing::child<QWidget>(w, "Frame8")->isVisible());
    testing::screenshot(w, "T_artges_KB_plusieurs_lpp");
    testing::click(w, "cmdfinlpp");
    testing::click(w, "cmdannule");
    testing::click(w, "Cmdref");
    testing::screenshot(w, "T_artges_KB_liste");

    auto* edt = t.open<T_artedt>("T_artedt");
    ASSERT_TRUE(edt);
    EXPECT_EQ(edt->windowTitle(), "Visualisation / Edition des articles");
    testing::screenshot(edt, "T_artedt_KB");
    testing::click(edt, "cmdvalide");
    testing::screenshot(edt, "T_artedt_KB_selection");

    auto* ean = t.open<QWidget>("T_gencode");
    ASSERT_TRUE(ean);
    testing::screenshot(ean, "T_gencode");
}

}  // namespace
}  // namespace borvex::articles
