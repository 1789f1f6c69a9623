#include <gtest/gtest.h>

#include <QPointer>

#include "fixtures/ui_harness.h"
#include "platform/text/format_patterns.h"
#include "reference/code_price_window.h"
#include "reference/price_push.h"
#include "reference/reference_fixture.h"

namespace borvex::reference {
namespace {

using testing::child;
using testing::click;
using testing::type;

TEST(PricePush, PriceExcludingTaxAtTheArticleRate) {
    testing::ReferenceContext t;
    t.db.exec("INSERT INTO strparfac (par1_cde, par1_tx) VALUES ('1', 5.5), ('2', 19.6)");
    EXPECT_DOUBLE_EQ(vatRate(t.db, "2"), 19.6);
    EXPECT_DOUBLE_EQ(vatRate(t.db, "9"), 5.5);
    EXPECT_DOUBLE_EQ(vatRate(t.db, ""), 5.5);
    EXPECT_DOUBLE_EQ(priceExcludingTax(12.5, 5.5), 11.85);
    EXPECT_DOUBLE_EQ(priceExcludingTax(12.5, 19.6), 10.45);
    EXPECT_DOUBLE_EQ(priceExcludingTax(0, 19.6), 0);

    t.addArticle("A1", {{"art_lpp", "1234567"}, {"art_tva", "1"}});
    t.addArticle("A2", {{"art_lpp", "1234567"}, {"art_tva", "2"}});
    t.addArticle("A3", {{"art_lpp", "MULTI"}, {"art_tva", "1"}, {"art_ttc", 99.0}});
    t.addArticle("A4", {{"art_tip", "1234567"}, {"art_tva", "1"}});
    EXPECT_EQ(pushCodePrice(t.db, "art_lpp", "1234567", 12.5), 2);
    auto price = [&](const char* ref, const char* field) {
        return t.db
            .scalar(QStringLiteral("SELECT %1 FROM strarticle WHERE art_ref = ?").arg(field), {ref})
            .toDouble();
    };
    EXPECT_DOUBLE_EQ(price("A1", "art_pv1"), 11.85);
    EXPECT_DOUBLE_EQ(price("A2", "art_pv1"), 10.45);
    EXPECT_DOUBLE_EQ(price("A2", "art_ttc"), 12.5);
    EXPECT_DOUBLE_EQ(price("A2", "art_res"), 12.5);
    EXPECT_DOUBLE_EQ(price("A3", "art_ttc"), 99.0);  // "MULTI" keeps its prices
    EXPECT_EQ(t.db.scalar("SELECT art_pv1 FROM strarticle WHERE art_ref = 'A4'").isNull(), true);
    EXPECT_EQ(pushCodePrice(t.db, "art_tip", "1234567", 20), 1);
    EXPECT_DOUBLE_EQ(price("A4", "art_ttc"), 20);
}

class LppWindow : public ::testing::Test {
protected:
    void TearDown() override { delete window; }
    void open(const QString& inst = "KA") {
        t.state.cod_inst = inst;
        window = new T_parlpp(t.ctx);
        testing::showWindow(window);
    }
    testing::ReferenceContext t;
    QPointer<T_parlpp> window;
};

TEST_F(LppWindow, CreationPushesThePriceToTheArticles) {
    text::ScopedNumberSymbols comma(',');
    t.addArticle("A1", {{"art_lpp", "3102204"}, {"art_tva", "1"}});
    open();
    click(window, "CmdAjout");
    type(window, "Txtcod", "3102204");
    type(window, "Txtlib", "Prothèse d'épaule");
    type(window, "txtttc", "12,5");
    testing::tab();
    EXPECT_EQ(testing::textOf(window, "txtttc"), "12,50");
    t.messages.answer(true);
    click(window, "cmdvalide");
    EXPECT_EQ(
        t.messages.shown,
        (QStringList{"Voulez vous mettre à jour les ARTICLES PV/RESP ? ",
                     "Obligatoire : Faire une mise à jour des produits à partir des articles"}));
    EXPECT_EQ(t.db.scalar("SELECT lpp_lib FROM strlpp WHERE lpp_code = '3102204'").toString(),
              "Prothèse d'épaule");
    EXPECT_DOUBLE_EQ(t.db.scalar("SELECT art_pv1 FROM strarticle").toDouble(), 11.85);
}

TEST_F(LppWindow, ModificationAndItsRefusals) {
    t.db.exec(
        "INSERT INTO strlpp (lpp_code, lpp_lib, lpp_ttc) VALUES ('1111111', 'Un', 1), "
        "('2222222', 'Deux', 2)");
    open();
    emit child<ui::BoundGrid>(window, "DBGrid2")->rowActivated(0);
    EXPECT_EQ(testing::textOf(window, "Txtcod"), "1111111");
    type(window, "Txtcod", "2222222");
    click(window, "cmdvalide");
    EXPECT_EQ(t.messages.last(), "Ce code existe déjà");
    EXPECT_EQ(t.db.scalar("SELECT lpp_lib FROM strlpp WHERE lpp_code = '2222222'").toString(),
              "Deux");

    emit child<ui::BoundGrid>(window, "DBGrid2")->rowActivated(0);
    type(window, "txtttc", "abc");
    click(window, "cmdvalide");
    EXPECT_TRUE(t.messages.last().startsWith("L'erreur suivante s'est produite:"));
    EXPECT_EQ(window->mode(), shell::RecordWindow::Mode::Modify);
    type(window, "txtttc", "3");
    t.messages.answer(false);
    click(window, "cmdvalide");
    EXPECT_EQ(t.messages.last(), "Voulez vous mettre à jour les ARTICLES PV/RESP ? ");
    EXPECT_DOUBLE_EQ(
        t.db.scalar("SELECT lpp_ttc FROM strlpp WHERE lpp_code = '1111111'").toDouble(), 3);
}

TEST_F(LppWindow, KdListHasNoPriceAndPrintsSeventyTwoRowsAPage) {
    for (int i = 1; i <= 73; ++i)
        t.db.exec("INSERT INTO strlpp (lpp_code, lpp_lib, lpp_ttc) VALUES (?, ?, ?)",
                  {QStringLiteral("%1").arg(1000000 + i), QStringLiteral(" Code %1 ").arg(i), i});
    t.print.setChooser(print::PrintService::cancelChooser());  // KD shows no dialog
    open("KD");
    EXPECT_TRUE(child<QWidget>(window, "DBGrid1")->isVisible());
    EXPECT_FALSE(child<QWidget>(window, "DBGrid2")->isVisible());
    click(window, "CmdAjout");
    EXPECT_FALSE(child<QWidget>(window, "txtttc")->isVisible());
    click(window, "cmdannule");
    click(window, "Cmdvisu");
    click(window, "Cmdimp");
    testing::settle();
    EXPECT_TRUE(window.isNull());
    testing::expectGolden("lpp_list_73_kd", t.print.lastRecording());
    EXPECT_EQ(t.print.lastRecording().count("\npage "), 2);
}

TEST(TipsWindow, PriceOnlyWhereKeptAndPushedByTipsCode) {
    testing::ReferenceContext t("KE");
    QPointer<T_partips> w = new T_partips(t.ctx);
    testing::showWindow(w);
    EXPECT_TRUE(child<QWidget>(w, "DBGrid1")->isVisible());
    click(w, "CmdAjout");
    type(w, "Txtcod", "123456789012345678901X");
    EXPECT_EQ(testing::textOf(w, "Txtcod").size(), 21);
    type(w, "Txtlib", "Code sans prix");
    click(w, "cmdvalide");
    EXPECT_TRUE(t.messages.shown.isEmpty());  // no price, no question
    delete w;

    testing::ReferenceContext ka("KA");
    ka.addArticle("A1", {{"art_tip", "3102204"}});
    ka.addArticle("A2", {{"art_lpp", "3102204"}});
    w = new T_partips(ka.ctx);
    testing::showWindow(w);
    click(w, "CmdAjout");
    type(w, "Txtcod", "3102204");
    type(w, "Txtlib", "Tige");
    type(w, "txtttc", "100");
    ka.messages.answer(true);
    click(w, "cmdvalide");
    EXPECT_EQ(ka.messages.shown.first(), "Voulez vous mettre à jour les fiches? ");
    EXPECT_DOUBLE_EQ(ka.db.scalar("SELECT art_ttc FROM strarticle WHERE art_ref = 'A1'").toDouble(),
                     100);
    EXPECT_TRUE(ka.db.scalar("SELECT art_ttc FROM strarticle WHERE art_ref = 'A2'").isNull());
    delete w;
}

}  // namespace
}  // namespace borvex::reference
