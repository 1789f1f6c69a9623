// The label generation window (ranges of transfer slips and invoices, KA's virtual units, the
// hand-over to the product listing) and the barcode label printing window.
#include <gtest/gtest.h>

#include <QPointer>

#include "reports/implanted_selection.h"
#include "reports/labels.h"
#include "reports_fixture.h"

namespace borvex::reports {
namespace {

using testing::child;
using testing::click;
using testing::textOf;

class LabelWindows : public ::testing::Test {
protected:
    void SetUp() override {
        // Units are added out of immatriculation order, so the label order checked later shows
        // that generation sorts by immatriculation and not by insertion.
        t.addUnit("00000003", {{"tes_vte", "N"}, {"num_vte", "000012"}, {"clt_vte", "000042"}});
        t.addUnit("00000001", {{"tes_vte", "N"}, {"num_vte", "000030"}});
        // This unit shares the number 000012 with the "N" unit above but has state "O", so the
        // transfer-slip range and the invoice range each keep only the units of their own state.
        t.addUnit("00000002", {{"tes_vte", "O"}, {"num_vte", "000012"}});
        // The virtual unit is numbered 000013, so the invoice range 12..13 reaches it as well as
        // the main table's unit.
        testing::ReportsContext::addUnit(t.virt, "00000009", {{"tes_vte", "O"}, {"num_vte", "000013"}});
        // This pre-existing row shows whether a generation emptied etiq or appended to it.
        t.tri.exec("INSERT INTO etiq (e_imm) VALUES ('OLD')");
    }
    // Opens the window, picks source option `index` and validates the first step, so the returned
    // window is already on its range step.
    QWidget* source(int index) {
        QWidget* w = t.open("T_etiedt");
        EXPECT_TRUE(w && w->isVisible());
        child<QRadioButton>(w, QString("Option1_%1").arg(index))->click();
        click(w, "cmdok1");
        return w;
    }
    bool shown(QWidget* w, const char* name) { return child<QWidget>(w, name)->isVisible(); }
    // Ordered by rowid, which is the order in which generation wrote the labels.
    QStringList labels() { return t.column(t.tri, "SELECT e_imm FROM etiq ORDER BY rowid"); }
    testing::ReportsContext t{"KA"};
};

TEST_F(LabelWindows, TransferSlipRange) {
    QWidget* w = t.open("T_etiedt");
    EXPECT_EQ(w->windowTitle(), "Génération des étiquettes");
    EXPECT_TRUE(child<QRadioButton>(w, "Option1_2")->isChecked());
    child<QRadioButton>(w, "Option1_0")->click();
    click(w, "cmdok1");
    EXPECT_FALSE(shown(w, "cmdok1"));
    EXPECT_TRUE(shown(w, "Frame3"));
    // Both boxes are still empty, so the range is refused.
    click(w, "Cmdok2");
    EXPECT_EQ(t.messages.last(), kMakeASelection);
    testing::type(w, "txtnumdeb", "50");
    testing::type(w, "txtnumfin", "40");
    // An end below the start is refused, and both boxes are cleared as well as the message being
    // shown.
    click(w, "Cmdok2");
    EXPECT_EQ(t.messages.last(), kEndBeforeStartNumber);
    EXPECT_EQ(textOf(w, "txtnumdeb"), "");
    EXPECT_EQ(textOf(w, "txtnumfin"), "");
    testing::type(w, "txtnumfin", "30");
    // With only the end typed, the start becomes 000000 and both boxes are padded to six digits.
    // The range 0..30 holds the "N" units 000012 and 000030, hence 2 products.
    click(w, "Cmdok2");
    EXPECT_EQ(textOf(w, "txtnumdeb"), "000000");
    EXPECT_EQ(textOf(w, "txtnumfin"), "000030");
    EXPECT_EQ(textOf(w, "Label6"), "Il y a 2 Produits");
    EXPECT_FALSE(shown(w, "Frame1"));
    EXPECT_TRUE(shown(w, "DBGrid2"));
    EXPECT_FALSE(shown(w, "DBGrid1"));  // no virtual unit after transfer slips
    click(w, "Cmdetiq");
    EXPECT_EQ(labels(), (QStringList{"00000001", "00000003"}));  // emptied, by immatriculation
    // A second generation empties etiq again instead of appending, so the count stays at 2.
    click(w, "Cmdetiq");
    EXPECT_EQ(labels().size(), 2);
    EXPECT_EQ(testing::focusedName(), "Cmdquitte");
}

TEST_F(LabelWindows, InvoiceRangeWithVirtualUnits) {
    // Option 1 selects invoices and shows their range frame.
    QWidget* w = source(1);
    EXPECT_TRUE(shown(w, "Frame4"));
    testing::type(w, "txtfacdeb", "12");
    testing::type(w, "txtfacfin", "13");
    // Both "O" units are kept: 00000002 from the main table and 00000009 from the virtual one,
    // which is why the second grid is shown.
    click(w, "Cmdok3");
    EXPECT_EQ(textOf(w, "txtfacdeb"), "000012");
    EXPECT_EQ(textOf(w, "Label6"), "Il y a 2 Produits");
    EXPECT_TRUE(shown(w, "DBGrid1"));
    click(w, "Cmdetiq");
    EXPECT_EQ(labels(), (QStringList{"00000002", "00000009"}));
}

TEST_F(LabelWindows, NothingInTheRangeClosesTheWindow) {
    // A QPointer goes null when the window is deleted, which lets the test see the window close.
    QPointer<QWidget> w = source(0);
    // The highest transfer slip is 000030, so a start of 000031 finds nothing.
    testing::type(w, "txtnumdeb", "000031");
    click(w, "Cmdok2");
    EXPECT_EQ(t.messages.last(), kNoUnitFound);
    // Lets the deferred deletion run before the pointer is checked.
    testing::settle();
    EXPECT_FALSE(w);
    // When nothing is found, etiq keeps its old content.
    EXPECT_EQ(labels(), QStringList{"OLD"});
}

TEST_F(LabelWindows, ProductsHandOverToTheProductListing) {
    QPointer<QWidget> w = t.open("T_etiedt");
    click(w, "cmdok1");  // "Produits" is the source chosen at opening
    testing::settle();
    EXPECT_FALSE(w);
    EXPECT_TRUE(t.windows.isLoaded("T_proedt"));
}

TEST_F(LabelWindows, BarcodeLabelPrinting) {
    t.tri.exec("DELETE FROM etiq");
    // Four labels with distinct immatriculations give the grid four rows and the print four
    // barcodes.
    for (int i = 0; i < 4; ++i)
        t.tri.exec("INSERT INTO etiq (e_ref, e_imm, e_lpp, e_llpp, e_ori, e_res, e_euro) "
                   "VALUES ('REF', ?, '1234567', 'LIBELLE', 'ORIGINE HUMAINE', '12,50  EUR', '10,00')",
                   {QString::number(i)});
    QWidget* w = t.open("T_etibarre");
    ASSERT_TRUE(w && w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Edition étiquettes code barre");
    EXPECT_EQ(child<ui::BoundGrid>(w, "DBGrid4")->queryModel()->rowCount(), 4);
    click(w, "Cmdetiq");
    const QString doc = t.print.lastRecording();
    // Four labels fill two landscape pages, yet the printer's own orientation is left in portrait
    // afterwards.
    EXPECT_EQ(doc.count("page "), 2);
    EXPECT_TRUE(doc.contains("page 1 landscape"));
    EXPECT_EQ(doc.count("barcode "), 4);
    EXPECT_EQ(t.print.current().orientation, print::Orientation::Portrait);
    EXPECT_EQ(testing::focusedName(), "Cmdquitte");
    EXPECT_TRUE(t.messages.shown.isEmpty());

    // A cancelled dialog closes the window without a word; so does an empty table.
    t.print.setChooser(print::PrintService::cancelChooser());
    // The window is watched through a QPointer, because a cancelled dialog deletes it.
    QPointer<QWidget> window = w;
    click(w, "Cmdetiq");
    testing::settle();
    EXPECT_FALSE(window);
    t.print.setChooser(print::PrintService::acceptChooser());
    t.tri.exec("DELETE FROM etiq");
    window = t.open("T_etibarre");
    // An unchanged recording count after the click proves that an empty table printed nothing.
    const int recorded = t.print.recordings().size();
    click(window, "Cmdetiq");
    testing::settle();
    EXPECT_FALSE(window);
    EXPECT_EQ(t.print.recordings().size(), recorded);
    EXPECT_TRUE(t.messages.shown.isEmpty());
}

}  // namespace
}  // namespace borvex::reports
