// Invoices by due date: the copy keyed by the stored due date (headers only, KL's second
// source), the period selected on it, the pages on the window and the printed listing.
#include "reports/due_dates.h"

#include <gtest/gtest.h>

#include "platform/print/page_view.h"
#include "platform/text/codes.h"
#include "reports/period_choice.h"
#include "statements_fixture.h"

namespace borvex::reports {
namespace {

using testing::addHeader;
using testing::countOf;
using testing::drawnTexts;
using testing::yOf;

class DueDates : public ::testing::Test {
protected:
    testing::ReportsContext t{"KL"};
    db::Database tridu = t.dossier.openWork("tridu.mdb");
    QStringList sources() { return {t.sales.path()}; }
    QStringList listed(const QString& start, const QString& end, const QString& client) {
        QStringList out;
        for (const db::Record& r : selectDueDates(tridu, start, end, client))
            out << r.text("fac_clt") + "/" + r.text("fac_no");
        return out;
    }
};

TEST_F(DueDates, TheStoredDueDateDecidesBothBoundsIncluded) {
    addHeader(t.sales, "000001", "000001", "15/12/2023", {{"fac_ech", "01/03/2024"}});
    addHeader(t.sales, "000001", "000002", "01/03/2024", {{"fac_ech", "31/03/2024"}});
    addHeader(t.sales, "000001", "000003", "05/03/2024", {{"fac_ech", "01/04/2024"}});
    addHeader(t.sales, "000001", "000004", "06/03/2024");  // no due date
    addHeader(t.sales, "000001", "000005", "07/03/2024", {{"fac_ech", ""}});
    addHeader(t.sales, "000002", "000006", "08/03/2024", {{"fac_ech", "10/03/2024"}});
    addHeader(t.sales, "000002", "000006", "08/03/2024",
              {{"fac_lg", "F01"}, {"fac_ech", "10/03/2024"}});
    EXPECT_EQ(copyDueDateHeaders(tridu, sources(), kAllClients), 6);
    EXPECT_EQ(listed("20240301", "20240331", kAllClients),
              (QStringList{"000001/000001", "000001/000002", "000002/000006"}));
    EXPECT_EQ(tridu.scalar("SELECT tri_datf FROM strface WHERE fac_no = '000002'").toString(),
              "20240331");

    emptyDueDateCopy(tridu);
    EXPECT_EQ(copyDueDateHeaders(tridu, sources(), "000002"), 1);
    EXPECT_EQ(listed("20240301", "20240331", "000002"), (QStringList{"000002/000006"}));
    EXPECT_EQ(copyDueDateHeaders(tridu, sources(), "0'2"), 0);
}

TEST_F(DueDates, KlListsBothDatabasesInOneClientGroup) {
    db::Database veldanor = t.dossier.open("veldanor.mdb");
    addHeader(t.sales, "000001", "000007", "01/03/2024", {{"fac_ech", "20/03/2024"}});
    addHeader(veldanor, "000001", "000003", "01/03/2024", {{"fac_ech", "20/03/2024"}});
    addHeader(veldanor, "000001", "000007", "02/03/2024", {{"fac_ech", "20/03/2024"}});
    EXPECT_EQ(copyDueDateHeaders(tridu, {t.sales.path(), veldanor.path()}, kAllClients), 3);
    EXPECT_EQ(listed("20240301", "20240331", kAllClients),
              (QStringList{"000001/000003", "000001/000007", "000001/000007"}));
    // A missing source stops the copy before anything is written.
    EXPECT_THROW(
        copyDueDateHeaders(tridu, {t.sales.path(), t.dossier.dataFolder() + "x.mdb"}, kAllClients),
        db::DbError);
    EXPECT_EQ(tridu.scalar("SELECT COUNT(*) FROM strface").toInt(), 3);
}

TEST_F(DueDates, ScreenPagesSeventeenLinesAndTheClientTotal) {
    for (int i = 1; i <= 18; ++i)
        addHeader(t.sales, "000001", text::padCode(i, 6), "01/03/2024",
                  {{"fac_ech", "15/03/2024"}, {"fac_ttc", i == 2 ? QVariant() : QVariant(10.0)}});
    copyDueDateHeaders(tridu, sources(), kAllClients);
    const auto rows = selectDueDates(tridu, "20240301", "20240331", kAllClients);
    print::PageView view;
    view.resize(556, 615);
    DueDateScreen screen(rows);
    screen.first(view);
    auto page = [&] { return drawnTexts(view.recordedText().section("clear", -1)); };
    QStringList p = page();
    EXPECT_EQ(countOf(p, "Facture N° : "), 17);
    EXPECT_TRUE(p.contains("8000 6100 15/03/2024"));
    EXPECT_TRUE(p.contains("6500 1600 Non Editée"));
    EXPECT_EQ(yOf(p, "TOTAL DU CLIENT"), -1);
    screen.next(view);
    p = page();
    EXPECT_EQ(yOf(p, "Facture N° : 000018"), 1300);
    EXPECT_EQ(yOf(p, "TOTAL DU CLIENT "), 1900);
    EXPECT_TRUE(p.join('\n').contains("1900 170.00")) << p.join('\n').toStdString();
    screen.next(view);  // the end: the last page stays
    EXPECT_EQ(yOf(page(), "TOTAL DU CLIENT "), 1900);
}

TEST_F(DueDates, PrintedListingFortyFiveLinesASheetWithTotals) {
    for (int i = 1; i <= 46; ++i)
        addHeader(t.sales, "000001", text::padCode(i, 6), "01/03/2024",
                  {{"fac_ech", "15/03/2024"}, {"fac_ttc", 10.0}, {"fac_nom", "CLINIQUE DU PARC"}});
    addHeader(
        t.sales, "000002", "000050", "01/03/2024",
        {{"fac_ech", "20/03/2024"}, {"fac_ttc", QVariant()}, {"fac_nom", "CLINIQUE SAINT-ROCH"}});
    addHeader(t.sales, "000002", "000051", "01/03/2024",
              {{"fac_ech", "21/03/2024"}, {"fac_ttc", -12.5}, {"fac_nom", "CLINIQUE SAINT-ROCH"}});
    addHeader(t.sales, "000002", "000052", "01/03/2024",
              {{"fac_ech", "22/03/2024"},
               {"fac_ttc", 40.0},
               {"fac_acpt", 40.0},
               {"fac_nom", "CLINIQUE SAINT-ROCH"}});
    copyDueDateHeaders(tridu, sources(), kAllClients);
    const auto rows = selectDueDates(tridu, "20240301", "20240331", kAllClients);
    {
        auto printer = t.print.createPrinter("Echéances");
        printDueDates(*printer, rows, "01/03/2024", "31/03/2024");
    }
    const QString rec = t.print.lastRecording();
    testing::expectGolden("factures_echeances", rec);
    const QStringList texts = drawnTexts(rec);
    EXPECT_EQ(yOf(texts, "Facture N° : 000001"), 1400);
    EXPECT_EQ(yOf(texts, "Facture N° : 000046"), 1400);  // the 46th starts sheet 2
    EXPECT_EQ(countOf(texts, "   Page : "), 2);
    EXPECT_TRUE(texts.contains("9000 500    Page : 2"));
    EXPECT_TRUE(texts.join('\n').contains("TOTAL DU CLIENT : CLINIQUE SAINT-ROCH"));
    EXPECT_TRUE(texts.contains("8000 2500 Non Editée")) << texts.join('\n').toStdString();
    const double all = yOf(texts, "TOTAL DE L'ENSEMBLE");
    EXPECT_GT(all, 0);
    // 46 x 10 - 12.50 + 0.00: the unprinted one counts nothing.
    EXPECT_TRUE(texts.join('\n').contains(QString::number(all) + " 447.50"))
        << texts.join('\n').toStdString();
}

}  // namespace
}  // namespace borvex::reports
