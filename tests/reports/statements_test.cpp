// Client statements: the period checks, the header selection (bounds, client, KF's four user
// folders), the pages on the window and the printed statements with their amounts as the
// print stored them.
#include "reports/statements.h"

#include <gtest/gtest.h>

#include <QDir>

#include "platform/print/page_view.h"
#include "platform/text/codes.h"
#include "reports/due_dates.h"
#include "reports/period_choice.h"
#include "statements_fixture.h"

namespace borvex::reports {
namespace {

using testing::addHeader;
using testing::addStatementClient;
using testing::countOf;
using testing::drawnTexts;
using testing::yOf;

// Stands for a date box left empty; the cases below put it in the start box, the end box or both.
const QString E = text::kEmptyDateMask;

// errors() returns a list, so each case checks both the order of the refusals and that none
// repeats: both boxes empty give a single kDateRequired, and an impossible date in each box gives
// kStartInvalid then kEndInvalid.
TEST(PeriodChoiceTest, RefusalsComeInOrderEachOnce) {
    struct Case {
        QString start, end;
        QStringList errors;
    };
    // The last two cases are accepted: equal bounds pass, and 29/02/2024 is a real day in a leap
    // year.
    const Case cases[] = {
        {E, E, {msg::kDateRequired}},
        // The empty start key sorts after every digit.
        {E, "31/01/2024", {msg::kDateRequired, msg::kEndBeforeStart}},
        {"01/01/2024", E, {msg::kDateRequired}},
        {"31/02/2024", "01/03/2024", {msg::kStartInvalid}},
        {"31/02/2024", "32/03/2024", {msg::kStartInvalid, msg::kEndInvalid}},
        {"02/01/2024", "01/01/2024", {msg::kEndBeforeStart}},
        {"01/01/2024", "01/01/2024", {}},
        {"29/02/2024", "31/12/2024", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.start + " - " + c.end).toStdString());
        // The extra parentheses stop the comma inside the braces from splitting the EXPECT_EQ
        // macro arguments.
        EXPECT_EQ((PeriodChoice{c.start, c.end}.errors()), c.errors);
    }
    // An empty end becomes a key of underscores, which sorts after any all-digit key, while a
    // filled start becomes yyyymmdd: 05/03/2024 gives 20240305.
    EXPECT_EQ((PeriodChoice{"05/03/2024", E}.endKey()), "________");
    EXPECT_EQ((PeriodChoice{"05/03/2024", E}.startKey()), "20240305");
}

// Numeric codes are padded with zeros to six digits, an all-zero code means every client, and a
// code holding a letter or a quote comes back unchanged.
TEST(PeriodChoiceTest, ClientCodesAreFilledToSixDigits) {
    EXPECT_EQ(clientCode("12"), "000012");
    EXPECT_EQ(clientCode("000000"), kAllClients);
    EXPECT_EQ(clientCode("A12"), "A12");
    EXPECT_EQ(clientCode("O'B"), "O'B");
}

// The balance is fac_ttc minus fac_acpt, a null counting as 0: 120 - 20 = 100 and null - 30 = -30.
// The label says Avoir for a negative balance and Facture otherwise, zero included. totalsStored
// is true only when fac_ttc is not null.
TEST(DocumentAmounts, BalanceLabelAndStoredTotal) {
    struct Case {
        QVariant ttc, acpt;
        double balance;
        const char* label;
        bool stored;
    };
    const Case cases[] = {
        {120.0, QVariant(), 120.0, "Facture N° : 000001 du 05/03/2024", true},
        {120.0, 20.0, 100.0, "Facture N° : 000001 du 05/03/2024", true},
        {-50.0, QVariant(), -50.0, "Avoir N° : 000001 du 05/03/2024", true},
        {120.0, 120.0, 0.0, "Facture N° : 000001 du 05/03/2024", true},
        {QVariant(), QVariant(), 0.0, "Facture N° : 000001 du 05/03/2024", false},
        {QVariant(), 30.0, -30.0, "Avoir N° : 000001 du 05/03/2024", false},
    };
    for (const Case& c : cases) {
        db::Record h;
        h.set("fac_no", "000001");
        h.set("fac_datf", "05/03/2024");
        h.set("fac_ttc", c.ttc);
        h.set("fac_acpt", c.acpt);
        EXPECT_DOUBLE_EQ(documentBalance(h), c.balance);
        EXPECT_EQ(documentLineText(h), QString::fromUtf8(c.label));
        EXPECT_EQ(totalsStored(h), c.stored);
    }
}

// numbers() turns rows into "client/number" strings, so a selection's content and order compare as
// one list.
class StatementData : public ::testing::Test {
protected:
    testing::ReportsContext t{"KA"};
    QStringList numbers(const QVector<db::Record>& rows) {
        QStringList out;
        for (const db::Record& r : rows) out << r.text("fac_clt") + "/" + r.text("fac_no");
        return out;
    }
};

// Both 01/03 and 31/03 are kept, 29/02 and 01/04 fall outside, and the credit of -40 is still
// selected. The result is ordered by client then number, so 000002/000010 comes last even though
// its date is the earliest.
TEST_F(StatementData, SelectionTakesBothBoundsHeadersOnlyByClientThenNumber) {
    addHeader(t.sales, "000002", "000010", "01/03/2024");
    addHeader(t.sales, "000001", "000012", "31/03/2024");
    addHeader(t.sales, "000001", "000011", "15/03/2024", {{"fac_ttc", -40.0}});
    addHeader(t.sales, "000001", "000013", "01/04/2024");
    addHeader(t.sales, "000001", "000009", "29/02/2024");
    // Same client, number and date as 000012, but its fac_lg is not ENT, so it is left out.
    addHeader(t.sales, "000001", "000012", "31/03/2024", {{"fac_lg", "F01"}});
    EXPECT_EQ(numbers(selectPeriodHeaders(t.sales, "20240301", "20240331", kAllClients)),
              (QStringList{"000001/000011", "000001/000012", "000002/000010"}));
    EXPECT_EQ(numbers(selectPeriodHeaders(t.sales, "20240301", "20240331", "000002")),
              (QStringList{"000002/000010"}));
    // A quote in the box is a value like any other.
    EXPECT_TRUE(selectPeriodHeaders(t.sales, "20240301", "20240331", "0'1").isEmpty());
}

// The folder names in the list end with a backslash, while the folders on disk are created without
// one. P1 and P3 receive the copied database with no headers added.
TEST_F(StatementData, KfGathersTheFourUserFoldersOnceEachAndNamesAMissingOne) {
    const QString data = t.dossier.dataFolder();
    const QStringList folders{"KU\\", "P1\\", "P2\\", "P3\\"};
    for (const QString& f : {"KU", "P1", "P2", "P3"}) {
        QDir().mkpath(data + f);
        ASSERT_TRUE(QFile::copy(data + "vente.mdb", data + f + "/vente.mdb"));
    }
    {
        db::Database ku = db::Database::open(data + "KU/", "vente.mdb");
        addHeader(ku, "000001", "000001", "05/03/2024",
                  {{"fac_rglt", "30"}, {"fac_ech", "30/04/2024"}});
        db::Database p2 = db::Database::open(data + "P2/", "vente.mdb");
        addHeader(p2, "000001", "000001", "06/03/2024");
        addHeader(p2, "000002", "000004", "06/04/2024");
    }
    db::Database work = t.dossier.openWork("trirel.mdb");
    addHeader(work, "000009", "000099", "05/03/2024");  // a previous run's row
    gatherUserFolders(work, data, folders, "20240301", "20240331", kAllClients);
    const auto rows = selectPeriodHeaders(work, "20240301", "20240331", kAllClients);
    // The work table keeps neither the previous run's row nor P2's April header. The two rows with
    // equal client and number, one from KU and one from P2, are both kept, and rows[0] is the KU
    // one.
    EXPECT_EQ(numbers(rows), (QStringList{"000001/000001", "000001/000001"}));
    // The payment mode and due date come along for the statement's payment line.
    EXPECT_EQ(rows[0].text("fac_rglt"), "30");
    EXPECT_EQ(rows[0].text("fac_ech"), "30/04/2024");

    // With P3 gone, the second gathering has to throw a DbError whose text names that folder.
    QDir(data + "P3").removeRecursively();
    try {
        gatherUserFolders(work, data, folders, "20240301", "20240331", kAllClients);
        FAIL() << "a missing folder must stop the gathering";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.text().contains("P3")) << e.text().toStdString();
    }
    // The gathering does not recreate the folder. The work table holds two headers after the
    // failure, the same count the first gathering left.
    EXPECT_FALSE(QDir(data + "P3").exists());
    EXPECT_EQ(work.scalar("SELECT COUNT(*) FROM strface").toInt(), 2);
}

// --- the window's pages -----------------------------------------------------------------------

class StatementPages : public StatementData {
protected:
    // Client 000002 gets clt_edtr N. The refused-clients test shows such a client is skipped on
    // the window.
    void SetUp() override {
        view.resize(556, 615);
        addStatementClient(t.main, "000001", "O");
        addStatementClient(t.main, "000002", "N");
        addStatementClient(t.main, "000003", "O");
    }
    // page() keeps only what follows the last "clear" in the recording, which is the page the view
    // shows now.
    QStringList page() { return drawnTexts(lastPage(view.recordedText())); }
    static QString lastPage(const QString& rec) { return rec.section("clear", -1); }
    print::PageView view;
    StatementSelections sel;
};

TEST_F(StatementPages, SeventeenLinesAPageTotalAt6700AndTheClientGoesOn) {
    // padCode numbers the documents 000001 to 000018, all for client 000001 at 10 each.
    for (int i = 1; i <= 18; ++i)
        addHeader(t.sales, "000001", text::padCode(i, 6), "05/03/2024", {{"fac_ttc", 10.0}});
    sel.sales = selectPeriodHeaders(t.sales, "20240301", "20240331", kAllClients);
    StatementScreen screen(sel, statementClients(t.main));
    screen.first(view);
    QStringList p = page();
    EXPECT_EQ(yOf(p, "Client : 000001"), 200);
    EXPECT_EQ(yOf(p, "Facture N° : 000001"), 1300);
    // Document lines step by 300: 1300 + 16 × 300 = 6100 for the 17th, the last line on the page,
    // so the total does not fit there.
    EXPECT_EQ(yOf(p, "Facture N° : 000017"), 6100);
    EXPECT_EQ(countOf(p, "Facture"), 17);
    EXPECT_EQ(yOf(p, "TOTAL DU RELEVE"), -1);
    screen.next(view);
    p = page();
    // The client heading is repeated at the top of the continuation page.
    EXPECT_EQ(yOf(p, "Client : 000001"), 200);
    EXPECT_EQ(yOf(p, "Facture N° : 000018"), 1300);
    // The total sits 600 below the last document line: 1300 + 600 = 1900.
    EXPECT_EQ(yOf(p, "TOTAL DU RELEVE"), 1900);
    // 18 documents at 10 give 180.00 EUR.
    EXPECT_TRUE(p.join('\n').contains("180.00 EUR")) << p.join('\n').toStdString();

    // 17 documents end on one page, the total at 6700.
    t.sales.exec("DELETE FROM strface WHERE fac_no = '000018'");
    // A new screen is built from the reselected rows, now 17 documents.
    sel.sales = selectPeriodHeaders(t.sales, "20240301", "20240331", kAllClients);
    StatementScreen again(sel, statementClients(t.main));
    again.first(view);
    // 6100 + 600 = 6700: all 17 lines and the total fit on one page.
    EXPECT_EQ(yOf(page(), "TOTAL DU RELEVE"), 6700);
}

// Client 000001 has a partly paid invoice (120 - 20 = 100), one never printed, a credit of -30 and
// one fully paid by its advance. 000002 is refused, 000004 has no client row and 000003 is
// accepted.
TEST_F(StatementPages, RefusedClientsArePassedAndNotPrintedDocumentsCountNothing) {
    addHeader(t.sales, "000001", "000001", "05/03/2024", {{"fac_ttc", 120.0}, {"fac_acpt", 20.0}});
    addHeader(t.sales, "000001", "000002", "06/03/2024", {{"fac_ttc", QVariant()}});
    addHeader(t.sales, "000001", "000003", "07/03/2024", {{"fac_ttc", -30.0}});
    addHeader(t.sales, "000001", "000004", "08/03/2024", {{"fac_ttc", 50.0}, {"fac_acpt", 50.0}});
    addHeader(t.sales, "000002", "000005", "05/03/2024");
    addHeader(t.sales, "000004", "000006", "05/03/2024");  // no client row
    addHeader(t.sales, "000003", "000007", "05/03/2024");
    sel.sales = selectPeriodHeaders(t.sales, "20240301", "20240331", kAllClients);
    StatementScreen screen(sel, statementClients(t.main));
    screen.first(view);
    const QString p = page().join('\n');
    // The never-printed 000002 is the second line (1300 + 300 = 1600), and its amount column at x
    // 6500 reads Non Editée.
    EXPECT_TRUE(p.contains("6500 1600 Non Editée")) << p.toStdString();
    EXPECT_TRUE(p.contains("Avoir N° : 000003"));
    EXPECT_TRUE(p.contains("0.00 EUR"));                       // paid by its advance
    EXPECT_TRUE(p.contains(" 70.00 EUR")) << p.toStdString();  // 100 - 30, the total
    // The click skips 000002, whose clt_edtr is N, and shows 000003.
    screen.next(view);
    EXPECT_EQ(yOf(page(), "Client : 000003"), 200);
    // Only a refused client left: the click leaves the window empty.
    screen.next(view);
    EXPECT_TRUE(page().isEmpty());
}

// When the sales selection is empty, the first page comes from the non-tracked rows. When both are
// filled, the sales statements come first and the next click moves on to the non-tracked ones.
TEST_F(StatementPages, KeAndKlGoOnWithTheNonTrackedSelection) {
    db::Database veldanor = t.dossier.open("veldanor.mdb");
    addHeader(veldanor, "000001", "000001", "05/03/2024", {{"fac_ttc", 33.0}});
    sel.nontracked = selectPeriodHeaders(veldanor, "20240301", "20240331", kAllClients);
    StatementScreen screen(sel, statementClients(t.main));
    screen.first(view);  // the sales selection is empty
    EXPECT_TRUE(page().join('\n').contains("33.00 EUR"));
    addHeader(t.sales, "000003", "000001", "05/03/2024", {{"fac_ttc", 44.0}});
    sel.sales = selectPeriodHeaders(t.sales, "20240301", "20240331", kAllClients);
    StatementScreen both(sel, statementClients(t.main));
    both.first(view);
    EXPECT_TRUE(page().join('\n').contains("44.00 EUR"));
    both.next(view);
    EXPECT_TRUE(page().join('\n').contains("33.00 EUR"));
}

// --- paper ------------------------------------------------------------------------------------

class StatementPaper : public StatementPages {
protected:
    // Prints every statement of sel on a printer named Relevés and returns what the print
    // recorded.
    QString print(const StatementPrintSetup& setup) {
        auto printer = t.print.createPrinter("Relevés");
        printStatements(*printer, sel, t.main, statementClients(t.main), setup);
        return t.print.lastRecording();
    }
    void SetUp() override {
        StatementPages::SetUp();
        // Mode 30 gets the label that the payment-line checks below expect.
        t.main.exec("INSERT INTO strparrgt (cde_rglt, lib_rglt) VALUES ('30', '30 JOURS NET')");
    }
};

// Client 000001 has 25 documents at 10 each, and only the first carries a payment mode and a due
// date. Client 000003 has two documents, one never printed and one paid by its advance.
TEST_F(StatementPaper, EachStatementItsOwnPaymentLineAndTwentyFourLinesAPage) {
    for (int i = 1; i <= 25; ++i)
        addHeader(t.sales, "000001", text::padCode(i, 6), "05/03/2024",
                  {{"fac_ttc", 10.0},
                   {"fac_rglt", i == 1 ? QVariant("30") : QVariant()},
                   {"fac_ech", i == 1 ? QVariant("30/04/2024") : QVariant()},
                   {"fac_l1", "12 RUE DES LILAS"},
                   {"fac_l5", "13000 MARSEILLE"}});
    // The next statement: its documents carry neither mode nor due date.
    addHeader(t.sales, "000003", "000030", "05/03/2024",
              {{"fac_ttc", QVariant()}, {"fac_mon", QVariant()}, {"fac_nom", QVariant()}});
    addHeader(t.sales, "000003", "000031", "06/03/2024", {{"fac_ttc", 80.0}, {"fac_acpt", 80.0}});
    sel.sales = selectPeriodHeaders(t.sales, "20240301", "20240331", kAllClients);
    const QString rec = print({"KA", "", "01/03/2024", "31/03/2024", {}, {}});
    testing::expectGolden("releves_factures", rec);
    const QStringList texts = drawnTexts(rec);
    // Paper lines start at 7600 and step by 300: 7600 + 23 × 300 = 14500 for the 24th, the last on
    // the page, so the 25th goes to a second page.
    EXPECT_EQ(yOf(texts, "Facture N° : 000001"), 7600);
    EXPECT_EQ(yOf(texts, "Facture N° : 000024"), 14500);
    // The mode line comes once for 000001's statement, even though that statement covers two
    // pages.
    EXPECT_EQ(countOf(texts, "Mode de Règlement : 30 JOURS NET - Echéance : 30/04/2024"), 1);
    // 000003's documents carry neither mode nor due date, so its line prints with both parts
    // blank.
    EXPECT_EQ(countOf(texts, "Mode de Règlement :  - Echéance : "), 1);
    // Three headings: two pages for client 000001 and one for client 000003.
    EXPECT_EQ(countOf(texts, "RELEVE DE FACTURES  Du 01/03/2024 au 31/03/2024"), 3);
    const QString joined = texts.join('\n');
    EXPECT_TRUE(joined.contains(" 250.00 EUR")) << "25 x 10";
    // Never printed and paid by its advance alike: a balance of 0, "Non Editée".
    EXPECT_TRUE(joined.contains("6500 7600 Non Editée"));
    // 000003's two documents are the first and second lines of its page: 7600 and 7900.
    EXPECT_TRUE(joined.contains("6500 7900 Non Editée")) << joined.toStdString();
}

// On paper the balance decides, printed document or not: "Non Editée" only for a balance of 0,
// any other balance printed and counted. The statement and the due-date listing alike.
TEST_F(StatementPaper, TheBalanceDecidesOnBothPaperListings) {
    // Unlike the window, where a document paid by its advance shows 0.00 EUR, paper prints Non
    // Editée for a zero balance. A null total with an advance of 100 gives -100, which is printed
    // and counted.
    const struct {
        const char* number;
        QVariant ttc, acpt;
        QString line, amount;
    } cases[] = {
        {"000001", 13866.11, QVariant(), "Facture N° : 000001", "13866.11"},
        {"000002", QVariant(), 100.0, "Avoir N° : 000002", "-100.00"},  // never printed
        {"000003", QVariant(), QVariant(), "Facture N° : 000003", "Non Editée"},
        {"000004", 50.0, 50.0, "Facture N° : 000004", "Non Editée"},  // paid by its advance
        {"000005", -30.0, QVariant(), "Avoir N° : 000005", "-30.00"},
    };
    for (const auto& c : cases)
        addHeader(t.sales, "000001", c.number, "05/03/2024",
                  {{"fac_ttc", c.ttc}, {"fac_acpt", c.acpt}, {"fac_ech", "31/03/2024"}});
    sel.sales = selectPeriodHeaders(t.sales, "20240301", "20240331", kAllClients);
    {
        auto printer = t.print.createPrinter("Echéances");
        printDueDates(*printer, sel.sales, "01/03/2024", "31/03/2024");
    }
    const QStringList dueDates = drawnTexts(t.print.lastRecording());
    const QStringList statements =
        drawnTexts(print({"KA", "", "01/03/2024", "31/03/2024", {}, {}}));
    // Both listings go through the same checks, so each must agree on every line's amount and on
    // the total.
    for (const QStringList& texts : {statements, dueDates}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.line.toStdString());
            // Each case looks for exactly one text on the same Y as the document line holding the
            // expected amount, with or without the EUR suffix.
            const QString y = QString::number(yOf(texts, c.line));
            // An ASSERT leaves the whole test, so a missing document line also ends the checks of
            // the other listing.
            ASSERT_NE(y, "-1");
            const QStringList amounts = texts.filter(QRegularExpression(
                "^-?[\\d.]+ " + y + " " + QRegularExpression::escape(c.amount) + "( EUR)?$"));
            EXPECT_EQ(amounts.size(), 1) << texts.join('\n').toStdString();
        }
        // The statement's or client's total: 13 866.11 - 100 - 30.
        const QString total = QString::number(yOf(texts, "TOTAL DU "));
        // The prefix TOTAL DU finds the total line of either listing, and its amount must sit on
        // the same Y.
        EXPECT_EQ(
            texts.filter(QRegularExpression("^[\\d.]+ " + total + " 13736\\.11( EUR)?$")).size(), 1)
            << texts.join('\n').toStdString();
    }
}

// KM prints the client name at 6500 2900 and the heading at 6400. KA with two pictures records
// them at 200 200 and 2000 15100, each 1500 by 750, with the heading at 6800.
TEST_F(StatementPaper, KmPlacesTheAddressHigherAndKaPrintsItsPictures) {
    addHeader(t.sales, "000001", "000001", "05/03/2024");
    sel.sales = selectPeriodHeaders(t.sales, "20240301", "20240331", kAllClients);
    QStringList texts = drawnTexts(print({"KM", "", "01/03/2024", "31/03/2024", {}, {}}));
    EXPECT_TRUE(texts.contains("6500 2900 CLINIQUE 000001"));
    EXPECT_EQ(yOf(texts, "RELEVE DE FACTURES"), 6400);
    // One 200 by 100 white image fills both picture slots of the setup.
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const QString rec = print({"KA", "", "01/03/2024", "31/03/2024", picture, picture});
    EXPECT_TRUE(rec.contains("picture 200 200 1500 750")) << rec.toStdString();
    EXPECT_TRUE(rec.contains("picture 2000 15100 1500 750"));
    EXPECT_EQ(yOf(drawnTexts(rec), "RELEVE DE FACTURES"), 6800);
}

}  // namespace
}  // namespace borvex::reports
