// The client and supplier listing windows: selection, count, the print through the recording
// printer (the same pages as the listing layouts' golden files), the print dialog by
// installation, and what an empty selection does.
#include <gtest/gtest.h>

#include <QPointer>

#include "fixtures/golden.h"
#include "partners/T_fouedt.h"
#include "partners/partners_fixture.h"
#include "partners/t_cltedt.h"
#include "platform/print/print_service.h"
#include "platform/text/dates.h"

namespace borvex::partners {
namespace {

using testing::child;
using testing::click;
using testing::gridColumn;
using testing::shown;
using testing::textOf;
using testing::type;

// The window's job on the recording printer against the listing's golden file, printed there
// without a job name.
void expectSamePages(const QString& recording, const QString& job, const QString& golden) {
    const QString head = "document \"" + job + "\"";
    EXPECT_TRUE(recording.startsWith(head)) << recording.left(60).toStdString();
    QString pages = recording;
    pages.replace(0, head.size(), "document \"\"");
    testing::expectGoldenFile("partners/golden", golden, pages);
}

void insertAll(testing::PartnersWindows& t, const QString& table, const QVector<db::Record>& rows) {
    for (const db::Record& r : rows) t.db.insert(table, r);
}

TEST(ClientListingWindow, SelectsCountsAndPrintsTheCompleteLayout) {
    text::ScopedToday today(QDate(2024, 3, 5));
    testing::PartnersWindows t("KA");
    insertAll(t, "strclient", testing::listingClients(9));
    QPointer<t_cltedt> w = t.open<t_cltedt>("t_cltedt");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Visualisation / Edition des Clients");
    EXPECT_FALSE(shown(w, "Frame5") || shown(w, "DBGrid1") || shown(w, "Frame6"));
    type(w, "Txtcoddeb", "1");
    click(w, "cmdvalide");
    EXPECT_EQ(textOf(w, "Txtcoddeb"), "000001");
    EXPECT_EQ(textOf(w, "Label9"), "Nbre sélection : 9");
    EXPECT_TRUE(shown(w, "DBGrid1") && shown(w, "Frame5") && shown(w, "Frame1"));
    EXPECT_EQ(gridColumn(w, "DBGrid1", "clt_cod").size(), 9);
    click(w, "Cmdimp");
    EXPECT_TRUE(shown(w, "Frame6") && !shown(w, "Cmdimp"));
    click(w, "Option2_1");
    click(w, "Cmdok");
    testing::settle();
    EXPECT_TRUE(w.isNull());  // printing closes the window
    EXPECT_TRUE(t.state.edt_cours);
    ASSERT_EQ(t.print.recordings().size(), 1);
    expectSamePages(t.print.lastRecording(), "LISTE DES CLIENTS", "clients_complete_9");
    EXPECT_EQ(t.print.current().orientation, print::Orientation::Portrait);
}

TEST(ClientListingWindow, EmptySelectionsAndTheGridWrittenInPlace) {
    testing::PartnersWindows t("KA");
    t.client("000010", "DUBOIS", {{"clt_fam", "A"}});
    t.client("000020", "MARTIN", {{"clt_fam", "B"}});
    QPointer<t_cltedt> w = t.open<t_cltedt>("t_cltedt");
    type(w, "txtfam", "Z'");
    click(w, "cmdvalide");
    EXPECT_EQ(t.messages.last(), "Aucune sélection");
    EXPECT_FALSE(shown(w, "Frame5"));
    type(w, "txtfam", "");
    click(w, "Option1_1");
    click(w, "cmdvalide");
    EXPECT_EQ(textOf(w, "Label9"), "Nbre sélection : 2");
    // The grid writes a cell in place, and refuses an empty code.
    testing::typeInCell(w, "DBGrid1", 0, "clt_cod", "");
    click(w, "cmdvalide");
    EXPECT_EQ(t.messages.last(), " Code obligatoire");
    testing::typeInCell(w, "DBGrid1", 0, "clt_cod", "000010");
    testing::typeInCell(w, "DBGrid1", 0, "clt_rep", "R1");
    type(w, "txtfam", "Z");
    click(w, "cmdvalide");  // the row written first, then the new selection: empty
    EXPECT_EQ(t.value("SELECT clt_rep FROM strclient WHERE clt_cod = '000010'").toString(), "R1");
    EXPECT_EQ(t.messages.last(), "Aucune sélection");
    EXPECT_EQ(textOf(w, "Label9"), "Nbre sélection : 2");  // the previous count stays
    click(w, "Cmdimp");
    t.messages.clear();
    click(w, "Cmdok");  // nothing to print: said, and the window stays
    EXPECT_EQ(t.messages.shown, QStringList{"Aucune sélection"});
    EXPECT_TRUE(t.print.recordings().isEmpty());
    EXPECT_FALSE(w.isNull());
    click(w, "Cmdquitte");
    testing::settle();
    EXPECT_TRUE(w.isNull());
}

// The print dialog: cancelled, nothing is printed and the window closes without a word; KG and
// KD print on the current printer without it.
TEST(ListingWindows, PrintDialogByInstallation) {
    for (const char* inst : {"KA", "KB", "KD", "KG"}) {
        SCOPED_TRACE(inst);
        const bool withoutDialog = QString(inst) == "KD" || QString(inst) == "KG";
        testing::PartnersWindows t(inst);
        t.print.setChooser(print::PrintService::cancelChooser());
        insertAll(t, "strfournis", testing::listingSuppliers(3));
        QPointer<T_fouedt> w = t.open<T_fouedt>("T_fouedt");
        click(w, "cmdvalide");
        click(w, "Cmdimp");
        testing::settle();
        EXPECT_TRUE(w.isNull());
        EXPECT_EQ(t.print.recordings().size(), withoutDialog ? 1 : 0);
        EXPECT_EQ(t.state.edt_cours, withoutDialog);
        EXPECT_TRUE(t.messages.shown.isEmpty());
    }
}

TEST(SupplierListingWindow, SelectionClosesTheCriteriaAndPrintsNineAPage) {
    text::ScopedToday today(QDate(2024, 3, 5));
    testing::PartnersWindows t("KA");
    insertAll(t, "strfournis", testing::listingSuppliers(10));
    QPointer<T_fouedt> w = t.open<T_fouedt>("T_fouedt");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Visualisation / Edition des fournisseurs");
    type(w, "Txtnomdeb", "ZZZ");
    click(w, "cmdvalide");
    EXPECT_EQ(t.messages.last(), "Aucune sélection");
    EXPECT_TRUE(shown(w, "Frame1") && shown(w, "frmmaj"));  // a new selection may be made
    type(w, "Txtnomdeb", "");
    click(w, "cmdvalide");
    EXPECT_EQ(textOf(w, "Label9"), "Nbre sélection : 10");
    for (const char* hidden : {"Frame1", "Frame2", "Frame4", "frmmaj"})
        EXPECT_FALSE(shown(w, hidden)) << hidden;
    EXPECT_TRUE(shown(w, "Frame3") && shown(w, "DBGrid1") && shown(w, "Frame5"));
    click(w, "Cmdimp");
    testing::settle();
    EXPECT_TRUE(w.isNull());
    ASSERT_EQ(t.print.recordings().size(), 1);
    expectSamePages(t.print.lastRecording(), "LISTE DES FOURNISSEURS", "suppliers_10");
}

}  // namespace
}  // namespace borvex::partners
