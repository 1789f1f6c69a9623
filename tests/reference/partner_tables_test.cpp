#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <functional>
#include <tuple>
#include <vector>

#include "fixtures/ui_harness.h"
#include "platform/text/format_patterns.h"
#include "reference/T_parrem.h"
#include "reference/T_partarif.h"
#include "reference/T_partxrep.h"
#include "reference/grid_windows.h"
#include "reference/reference_fixture.h"
#include "reference/special_prices.h"

namespace borvex::reference {
namespace {

using testing::child;
using testing::click;
using testing::textOf;
using testing::type;

class Tarif : public ::testing::Test {
protected:
    void SetUp() override {
        t.db.exec(
            "INSERT INTO strclient (clt_cod, clt_nom, clt_l5) VALUES "
            "('000012', 'CLINIQUE DU PARC', 'LYON'), ('000013', 'CLINIQUE O''NEIL', 'NICE'), "
            "('000020', 'HOPITAL NORD', 'LILLE')");
        t.addArticle("REF-H", {{"art_li1", "Vis HT"}, {"art_pv1", 40.0}, {"art_tar", "H"}});
        t.addArticle("REF-T", {{"art_li1", "Vis TTC"}, {"art_pv1", 50.0}, {"art_tar", "T"}});
        window = new T_partarif(t.ctx);
        testing::showWindow(window);
    }
    void TearDown() override { delete window; }
    testing::ReferenceContext t;
    QPointer<T_partarif> window;
};

TEST_F(Tarif, LookUpsFillNameLabelAndPrice) {
    click(window, "CmdAjout");
    type(window, "txtclt", "12");
    type(window, "txtref", "ref-h");
    EXPECT_EQ(textOf(window, "txtclt"), "000012");
    EXPECT_EQ(textOf(window, "Txtnom"), "CLINIQUE DU PARC");
    testing::focusOn(window, "Txtpv");
    testing::settle();
    EXPECT_EQ(textOf(window, "txtlib"), "Vis HT");
    EXPECT_EQ(textOf(window, "Txtpv"), "40");
    EXPECT_EQ(textOf(window, "Label3"), "HT");
    type(window, "Txtpv", "35");
    click(window, "cmdvalide");
    EXPECT_EQ(t.db.scalar("SELECT tar_pvt FROM strtarifclt WHERE tar_clt = '000012'").toDouble(),
              35);

    click(window, "CmdAjout");
    type(window, "txtclt", "99");
    testing::tab();
    EXPECT_EQ(t.messages.last(), "Ce code n'existe pas");
    EXPECT_EQ(textOf(window, "txtclt"), "");
    click(window, "Cmdrecnom");
    type(window, "Txtnom", "clinique o'");
    testing::tab();
    auto* clients = child<ui::BoundGrid>(window, "DBGrid2");
    EXPECT_TRUE(clients->isVisible());
    ASSERT_EQ(clients->model()->rowCount(), 1);
    emit clients->rowActivated(0);
    EXPECT_EQ(textOf(window, "txtclt"), "000013");
    type(window, "txtref", "");
    click(window, "cmdvalide");
    EXPECT_EQ(t.messages.last(), " Référence obligatoire");
}

TEST_F(Tarif, ExistingPairAndSelectionPrint) {
    text::ScopedNumberSymbols point('.');
    t.db.exec(
        "INSERT INTO strtarifclt (tar_clt, tar_ref, tar_pvt, tar_nom, tar_lib) VALUES "
        "('000012', 'REF-H', 30, 'CLINIQUE DU PARC', 'Vis HT'), "
        "('000012', 'REF-T', 45, 'CLINIQUE DU PARC', 'Vis TTC'), "
        "('000020', 'GONE', 5, 'HOPITAL NORD', 'Disparu')");
    click(window, "CmdAjout");
    type(window, "txtclt", "000012");
    type(window, "Txtnom", "x");
    type(window, "txtref", "REF-H");
    type(window, "txtlib", "x");
    click(window, "cmdvalide");
    EXPECT_EQ(t.messages.last(), "Ce tarif existe déjà");
    EXPECT_EQ(t.db.scalar("SELECT COUNT(*) FROM strtarifclt").toInt(), 3);

    EXPECT_EQ(t.db.select(selectionSql("000000", ""), selectionParams("000000", "")).size(), 3);
    EXPECT_EQ(t.db.select(selectionSql("000012", ""), selectionParams("000012", "")).size(), 2);
    const auto pair =
        t.db.select(selectionSql("000012", "REF-T "), selectionParams("000012", "REF-T "));
    ASSERT_EQ(pair.size(), 1);
    EXPECT_EQ(printedPrice(pair[0]), "45.00  TTC");

    click(window, "Cmdvisu");
    type(window, "Txtclts", "");
    type(window, "Txtrefs", "");
    click(window, "Cmdvalide_s");
    EXPECT_TRUE(child<QWidget>(window, "Frame5")->isVisible());
    click(window, "Cmdimp");
    testing::settle();
    EXPECT_TRUE(window.isNull());
    const QString out = t.print.lastRecording();
    EXPECT_TRUE(out.contains("\"30.00  HT\"") || out.contains("\"30,00  HT\""));
    EXPECT_TRUE(out.contains("\"5.00\"") || out.contains("\"5,00\""));  // article gone: no basis
    testing::expectGolden("tarif_list", out);
}

TEST(Remise, RateFormatChecksAndPairProtection) {
    testing::ReferenceContext t;
    t.db.exec(
        "INSERT INTO strparrem (rem_art, rem_clt, rem_rem, rem_lib) VALUES "
        "('3', '1', 5, 'a'), ('3', '2', 10, 'b')");
    QPointer<T_parrem> w = new T_parrem(t.ctx);
    testing::showWindow(w);
    EXPECT_FALSE(child<QWidget>(w, "CmdAjout")->isVisible());
    auto* grid = child<ui::BoundGrid>(w, "DBGrid1");
    grid->setCurrentIndex(grid->model()->index(0, 1));
    click(w, "CmdModifier");
    EXPECT_EQ(textOf(w, "txtrem").remove(','), "05.00");
    type(w, "txtrem", "");
    click(w, "cmdvalide");
    EXPECT_EQ(t.messages.last(), " Remise obligatoire");
    EXPECT_EQ(w->mode(), shell::RecordWindow::Mode::Modify);
    type(w, "txtrem", "7");
    type(w, "Txtcodclt", "2");
    click(w, "cmdvalide");
    EXPECT_EQ(t.messages.last(), "Ce code existe déjà");  // the other pair keeps its rate
    EXPECT_EQ(t.db.scalar("SELECT rem_rem FROM strparrem WHERE rem_clt = '2'").toDouble(), 10);
    EXPECT_EQ(textOf(w, "txtrem"), "7");  // still open as typed
    click(w, "cmdannule");
    grid = child<ui::BoundGrid>(w, "DBGrid1");
    grid->setCurrentIndex(grid->model()->index(0, 1));
    click(w, "CmdModifier");
    type(w, "txtrem", "7.5");
    click(w, "cmdvalide");
    EXPECT_EQ(t.db.scalar("SELECT rem_rem FROM strparrem WHERE rem_clt = '1'").toDouble(), 7.5);
    click(w, "Cmdvisu");
    click(w, "Cmdimp");
    testing::settle();
    EXPECT_TRUE(t.print.lastRecording().contains("\"3 / 1  :  07.50\"") ||
                t.print.lastRecording().contains("\"3 / 1  :  07,50\""));
}

TEST(Remise, VisuEditionFromTheEditDropsIt) {
    testing::ReferenceContext t;
    t.db.exec("INSERT INTO strparrem (rem_art, rem_clt, rem_rem) VALUES ('3', '1', 5)");
    QPointer<T_parrem> w = new T_parrem(t.ctx);
    testing::showWindow(w);
    auto* grid = child<ui::BoundGrid>(w, "DBGrid1");
    grid->setCurrentIndex(grid->model()->index(0, 1));
    click(w, "CmdModifier");
    EXPECT_TRUE(child<QWidget>(w, "Cmdvisu")->isVisible());
    type(w, "txtrem", "9");
    click(w, "Cmdvisu");
    EXPECT_TRUE(child<QWidget>(w, "Frame5")->isVisible());
    EXPECT_FALSE(child<QWidget>(w, "Frame1")->isVisible());
    EXPECT_FALSE(child<QWidget>(w, "Frmmaj")->isVisible());
    EXPECT_TRUE(child<QWidget>(w, "Cmdvisu")->isVisible());
    EXPECT_FALSE(t.state.par.busy());
    EXPECT_EQ(t.db.scalar("SELECT rem_rem FROM strparrem").toDouble(), 5);
    delete w;
}

TEST(CommissionRates, CreationSurvivesTheOpeningOfAGridWindow) {
    testing::ReferenceContext t;
    t.addParam("R", "R1", "Durand");
    QPointer<T_partxrep> w = new T_partxrep(t.ctx);
    testing::showWindow(w);
    click(w, "CmdAjout");
    EXPECT_TRUE(t.state.gen.ajout);
    type(w, "Txtrep", "ZZ");
    testing::tab();
    EXPECT_EQ(t.messages.last(), "Ce code n'existe pas");
    type(w, "Txtrep", "R1");
    testing::tab();
    EXPECT_EQ(textOf(w, "Txtnom"), "Durand");
    auto* fac = new T_parfac(t.ctx);  // opened meanwhile from the menu
    EXPECT_TRUE(t.state.gen.ajout);
    type(w, "txtref", "A");
    type(w, "Txttau", "2,5");
    click(w, "cmdvalide");
    EXPECT_EQ(t.db.scalar("SELECT c_tau FROM strtauxrep WHERE c_rep = 'R1'").toDouble(), 2.5);
    EXPECT_FALSE(t.state.gen.busy());
    click(w, "CmdAjout");
    type(w, "Txtrep", "R1");
    click(w, "cmdvalide");
    EXPECT_EQ(t.messages.last(), "Ce code existe déjà");
    delete fac;
    delete w;
}

TEST(GridWindows, KeysAreCheckedWhenARowIsWritten) {
    testing::ReferenceContext t;
    t.db.exec("INSERT INTO strparrgt (cde_rglt, lib_rglt, B) VALUES ('30', 'Trente jours', 1)");
    QPointer<T_parrgt> w = new T_parrgt(t.ctx);
    ui::QueryModel* model = w->grid()->queryModel();
    ASSERT_EQ(model->rowCount(), 2);  // the row and the empty last line
    model->setData(model->index(1, model->fieldIndex("cde_rglt")), "30");
    EXPECT_FALSE(model->submitRow(1));
    EXPECT_EQ(t.messages.last(), "Ce code existe déjà");
    model->revertRow(1);
    model = w->grid()->queryModel();
    model->setData(model->index(1, model->fieldIndex("lib_rglt")), "Sans code");
    EXPECT_FALSE(model->submitRow(1));
    EXPECT_EQ(t.messages.last(), " Code obligatoire");
    model = w->grid()->queryModel();
    model->setData(model->index(1, model->fieldIndex("cde_rglt")), "CB");
    model->setData(model->index(1, model->fieldIndex("lib_rglt")), "Carte");
    EXPECT_TRUE(model->submitRow(1));
    EXPECT_EQ(t.db.scalar("SELECT COUNT(*) FROM strparrgt").toInt(), 2);
    delete w;
}

void pressKey(Qt::Key k) {
    QTest::keyClick(QApplication::focusWidget(), k);
    testing::settle();
}

// The two grid windows: the key field, a field beside it, the last field, and the rows written
// as "key:beside".
struct GridCase {
    std::function<GridWindow*()> open;
    QString table, code, other, last, rows;
};
std::vector<GridCase> gridCases(testing::ReferenceContext& t) {
    return {{[&] { return new T_parrgt(t.ctx); }, "strparrgt", "cde_rglt", "lib_rglt", "C",
             "SELECT group_concat(cde_rglt || ':' || lib_rglt, ' ') FROM strparrgt"},
            {[&] { return new T_parfac(t.ctx); }, "strparfac", "par1_cde", "par1_lib", "par1_lib",
             "SELECT group_concat(par1_cde || ':' || par1_lib, ' ') FROM strparfac"}};
}

// Both grid windows opened on an empty table take one record after the other from the
// keyboard: each typed row offers the next empty row, and is written when left.
TEST(GridWindows, RecordAfterRecordFromTheKeyboard) {
    testing::ReferenceContext t;
    for (const GridCase& c : gridCases(t)) {
        SCOPED_TRACE(c.table.toStdString());
        QPointer<GridWindow> w = c.open();
        testing::showWindow(w);
        for (const auto& [row, code, label] : {std::tuple{0, "1", "Premier"}, {1, "2", "Second"}}) {
            testing::typeInCell(w, "DBGrid1", row, c.code, code);
            pressKey(Qt::Key_Tab);
            testing::typeInCell(w, "DBGrid1", row, c.other, label);
            pressKey(Qt::Key_Down);
        }
        EXPECT_EQ(t.db.scalar(c.rows).toString(), "1:Premier 2:Second");
        EXPECT_EQ(w->grid()->queryModel()->rowCount(), 3);  // and the empty row
        EXPECT_TRUE(t.messages.shown.isEmpty());
        delete w;
    }
}

// The empty row at the foot that the user passes through without typing is no row: moving
// down from it or closing the window checks and writes nothing for it.
TEST(GridWindows, TheEmptyRowLeftUntouchedIsNoRow) {
    testing::ReferenceContext t;
    for (const GridCase& c : gridCases(t)) {
        SCOPED_TRACE(c.table.toStdString());
        QPointer<GridWindow> w = c.open();
        testing::showWindow(w);
        testing::typeInCell(w, "DBGrid1", 0, c.code, "1");
        testing::typeInCell(w, "DBGrid1", 0, c.other, "Premier");
        if (c.last != c.other) testing::typeInCell(w, "DBGrid1", 0, c.last, "9");
        pressKey(Qt::Key_Tab);  // from the last cell: the editor opens on the empty row below
        ASSERT_EQ(w->grid()->currentIndex().row(), 1);
        pressKey(Qt::Key_Down);
        EXPECT_TRUE(t.messages.shown.isEmpty());
        EXPECT_EQ(w->grid()->queryModel()->rowCount(), 2);  // the row typed and the empty row
        testing::typeInCell(w, "DBGrid1", 1, c.code, "");
        EXPECT_TRUE(w->close());
        EXPECT_TRUE(t.messages.shown.isEmpty());
        EXPECT_EQ(t.db.scalar(c.rows).toString(), "1:Premier");
        delete w;
    }
}

}  // namespace
}  // namespace borvex::reference
