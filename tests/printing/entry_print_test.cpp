// A document entered in the sales entry window and printed from it: "&Edition " hands its number
// to the print window of the installation, which hides the entry window, prints, stores the
// totals and shows the entry window again.
#include <gtest/gtest.h>

#include "printing_fixture.h"
#include "sales/T_gestion.h"
#include "sales/document_rows.h"
#include "sales/register.h"

namespace borvex::printing {
namespace {

using testing::click;
using testing::PrintingFixture;
using testing::tab;
using testing::type;

TEST(EntryPrint, AnInvoiceEnteredThenPrintedFromTheEntryWindow) {
    PrintingFixture f("KG");
    sales::registerWindows(f.ctx);
    f.state.mon_soc = QStringLiteral("EUR");
    f.db().exec("UPDATE strclient SET clt_rgt = '30', clt_exp = 'N' WHERE clt_cod = '000123'");
    f.addRow("strarticle", {{"art_ref", "VIS"},
                            {"art_li1", "Vis corticale"},
                            {"art_aig", "K"},
                            {"art_tar", "H"},
                            {"art_pv1", 100.0},
                            {"art_tva", "1"},
                            {"art_stk", 10.0}});

    f.state.type_doc = QStringLiteral("FAC");
    QWidget* entry = f.windows.open(QStringLiteral("T_gestion"));
    ASSERT_TRUE(entry);
    testing::showWindow(entry);
    ASSERT_TRUE(click(entry, "CmdAjout"));
    type(entry, "Mskdatf", "15/03/2024");
    type(entry, "txtclt", "123");
    type(entry, "txtpat", "DUPONT JEAN");
    ASSERT_TRUE(click(entry, "cmdvalide"));
    ASSERT_TRUE(click(entry, "Cmdajoutlig"));
    type(entry, "txtref", "VIS");
    tab();
    type(entry, "txtqte", "2");
    ASSERT_TRUE(click(entry, "cmdValidlig"));
    ASSERT_TRUE(click(entry, "Cmdquitlig"));
    ASSERT_TRUE(click(entry, "Cmdvalpied"));
    const sales::DocumentKey key = static_cast<sales::T_gestion*>(entry)->shownDocument();
    EXPECT_TRUE(sales::headerRow(f.db(), sales::DocKind::Invoice, key)->value("fac_ttc").isNull());

    f.messages.answer(false);  // "Edition Code Barre? ": the standard layout
    ASSERT_TRUE(click(entry, "cmdedt"));
    EXPECT_EQ(f.messages.last(), "Edition Code Barre? ");
    QWidget* print = f.windows.find(QStringLiteral("T_docedt2"));
    ASSERT_TRUE(print);
    EXPECT_EQ(f.state.mode_edt, "EDT");
    EXPECT_EQ(f.state.num_deb, key.number);
    EXPECT_EQ(f.state.num_fin, key.number);
    EXPECT_TRUE(entry->isHidden());  // the print window hides the entry while it works
    ASSERT_TRUE(click(print, "Cmdok"));
    EXPECT_EQ(f.print.recordings().size(), 1);
    EXPECT_FALSE(f.windows.isLoaded(QStringLiteral("T_docedt2")));
    EXPECT_FALSE(entry->isHidden());
    // The print stored the totals: 200 excluding VAT, 5.5 % VAT.
    const db::Record h = *sales::headerRow(f.db(), sales::DocKind::Invoice, key);
    EXPECT_DOUBLE_EQ(h.number("fac_ttc"), 211);
    EXPECT_DOUBLE_EQ(h.number("fac_tv1"), 11);
}

}  // namespace
}  // namespace borvex::printing
