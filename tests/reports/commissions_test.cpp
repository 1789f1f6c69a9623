// Commissions: the statd period shown, the rebuild of this window's rows (one transaction,
// gross and net amounts), the commission cut to the cent on exact decimals at the stored rate,
// the VAT on commissions at the strparfac rates, and the printed statements.
#include "reports/commissions.h"

#include <gtest/gtest.h>

#include "platform/text/codes.h"
#include "statements_fixture.h"

namespace borvex::reports {
namespace {

using testing::addHeader;
using testing::countOf;
using testing::drawnTexts;
using testing::yOf;

TEST(LineCommission, CutToTheCentBelowOnExactDecimals) {
    struct Case {
        double net, rate, commission;
    };
    const Case cases[] = {
        {100, 7.5, 7.50}, {-10.01, 10, -1.01}, {29.00, 1, 0.29}, {0, 10, 0},
        {100, 0, 0},      {33.33, 3, 0.99},    {19.99, 5, 0.99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.net);
        EXPECT_DOUBLE_EQ(lineCommission(c.net, c.rate), c.commission);
    }
}

class Commissions : public ::testing::Test {
protected:
    Commissions() {
        t.state.rep_alt = t.dossier.dataFolder();
        t.main.exec("INSERT INTO strparfac (par1_cde, par1_tx) VALUES ('1', 5.5), ('2', 19.6)");
    }
    // One statd row as a rebuild writes it.
    void statdRow(const QString& rep, const QString& no, const QString& lg, double net,
                  const QString& tva, const QString& crp, const QVariantMap& more = {}) {
        db::Record r = testing::row(more);
        r.set("sta_rep", rep);
        r.set("sta_no", no);
        r.set("sta_lg", lg);
        r.set("sta_aa", "2024");
        if (!more.contains("sta_datf")) r.set("sta_datf", "20240315");
        r.set("sta_ref", "REF-" + crp);
        r.set("sta_li1", "LIBELLE TRES LONG QUI DEPASSE LES TRENTE CARACTERES");
        r.set("sta_qte", 1.0);
        r.set("sta_net", net);
        r.set("sta_tva", tva);
        r.set("sta_crp", crp);
        t.tri.insert("statd", r);
    }
    void rate(const QString& rep, const QString& code, double rate) {
        t.main.exec("INSERT INTO strtauxrep (c_rep, c_ref, c_tau) VALUES (?, ?, ?)",
                    {rep, code, rate});
    }
    QString print(const QVector<db::Record>& rows) {
        auto printer = t.print.createPrinter("Commissions");
        printCommissions(*printer, rows, t.main, "01/03/2024", "31/03/2024");
        return t.print.lastRecording();
    }
    testing::ReportsContext t{"KA"};
};

TEST_F(Commissions, PeriodOfTheTableInTableOrder) {
    EXPECT_FALSE(currentStatdPeriod(t.tri));
    statdRow("001", "000020", "001", 1, "2", "A", {{"sta_datf", "20240310"}});
    statdRow("001", "000010", "001", 1, "2", "A", {{"sta_datf", "20240302"}});
    const auto p = currentStatdPeriod(t.tri);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->start, "10/03/2024");
    EXPECT_EQ(p->end, "02/03/2024");
    EXPECT_EQ(p->firstCaption, "Facture n° 000020 du 10/03/2024");
}

TEST_F(Commissions, RebuildWritesThePeriodsLinesAndAFailureKeepsThePreviousRows) {
    addHeader(t.sales, "000001", "000001", "15/03/2024", {{"fac_rep", "001"}, {"fac_rem", 10.0}});
    const auto line = [this](const QString& lg, const QVariantMap& f) {
        testing::ReportsContext::addLine(t.sales, "strfacl", "000001", "", f);
        t.sales.exec("UPDATE strfacl SET fac_lg = ? WHERE rowid = last_insert_rowid()", {lg});
    };
    line("001", {{"fac_ref", "A"},
                 {"fac_qte", 2.0},
                 {"fac_px", 119.60},
                 {"fac_ht", 250.0},
                 {"fac_tva", "2"},
                 {"fac_tar", "T"}});
    line("002", {{"fac_ref", "B"}, {"fac_qte", 0.0}, {"fac_ht", 10.0}});
    line("000", {{"fac_ref", "P"}, {"fac_qte", 1.0}});
    addHeader(t.sales, "000001", "000002", "01/04/2024");
    statdRow("009", "000099", "001", 5, "0", "A");
    EXPECT_EQ(periodHeaderCount(commissionSalesPath(t.state), "20240301", "20240331"), 1);
    EXPECT_EQ(periodHeaderCount(commissionSalesPath(t.state), "20240401", "20240430"), 1);
    EXPECT_EQ(rebuildCommissionStatistics(t.tri, t.state, "20240301", "20240331"), 1);
    const auto row = t.tri.selectOne("SELECT * FROM statd");
    ASSERT_TRUE(row);
    EXPECT_DOUBLE_EQ(row->number("sta_brut"), 200.00);  // 119.60 x 2 at 19.6 %
    EXPECT_DOUBLE_EQ(row->number("sta_net"), 225.00);   // 250 less 10 %
    EXPECT_EQ(row->text("sta_rep"), "001");
    EXPECT_EQ(row->text("sta_datf"), "20240315");

    // A source that cannot be read: the rows of the last rebuild stay.
    t.state.cod_inst = "KF";
    t.state.cod_acc = "KS";
    t.state.rep_alt = t.dossier.root() + "/absent/";
    EXPECT_THROW(rebuildCommissionStatistics(t.tri, t.state, "20240301", "20240331"), db::DbError);
    EXPECT_EQ(t.tri.scalar("SELECT COUNT(*) FROM statd").toInt(), 1);
}

TEST_F(Commissions, StatementLinesRatesAndTotalsByVatRate) {
    rate("001", "A", 7.5);
    rate("001", "B", 10);
    statdRow("001", "000001", "001", 100, "2", "A");
    statdRow("001", "000001", "002", -10.01, "1", "B");
    statdRow("001", "000002", "001", 50, "0", "B");
    statdRow("001", "000002", "002", 80, "2", "Z");  // no rate
    statdRow("002", "000003", "001", 29, "2", "A");  // representative unknown, no rate
    t.addParam("R", "001", "DURAND PIERRE");
    const QString rec = print(selectCommissionRows(t.tri, "000", "999"));
    testing::expectGolden("commissions", rec);
    const QStringList texts = drawnTexts(rec);
    const QString all = texts.join('\n');
    EXPECT_TRUE(all.contains("Représentant : 001 DURAND PIERRE"));
    EXPECT_TRUE(all.contains("Représentant : 002 INCONNU"));
    EXPECT_TRUE(all.contains("7.50 |")) << all.toStdString();
    EXPECT_TRUE(all.contains(" 1.47\n"));  // 7.50 x 19.6 %
    EXPECT_TRUE(all.contains("-1.01 |"));
    EXPECT_TRUE(all.contains("COMMISSIONS SUR C.A. SOUMIS A TVA 5.50 % : "));
    EXPECT_TRUE(all.contains("COMMISSIONS SUR C.A. SOUMIS A TVA 19.60 % : "));
    EXPECT_TRUE(all.contains("COMMISSIONS SUR C.A. NON SOUMIS A TVA : "));
    EXPECT_EQ(countOf(texts, "NET A PAYER : "), 2);
    EXPECT_TRUE(all.contains("|LIBELLE TRES LONG QUI DEPASSE \n"));
    // A range other than the full one filters on the text comparison.
    EXPECT_EQ(selectCommissionRows(t.tri, "002", "005").size(), 1);
}

TEST_F(Commissions, FiftySevenLinesAPageAndTheTotalsWithTheirRepresentative) {
    rate("001", "A", 10);
    for (int i = 1; i <= 58; ++i) statdRow("001", text::padCode(i, 6), "001", 10, "0", "A");
    statdRow("002", "000100", "001", 10, "0", "A");
    const QStringList texts = drawnTexts(print(selectCommissionRows(t.tri, "000", "999")));
    EXPECT_EQ(yOf(texts, "000057 |"), 15250);
    EXPECT_EQ(yOf(texts, "000058 |"), 1250);  // page 2, under a repeated header
    EXPECT_EQ(countOf(texts, "Représentant : 001"), 2);
    // Page 2 holds 001's last line and totals, page 3 the next representative.
    const int pages = countOf(texts, "RELEVE DES COMMISSIONS");
    EXPECT_EQ(pages, 3);
    EXPECT_TRUE(texts.contains("11000 0 3"));
    const double net001 = yOf(texts, "NET A PAYER : ");
    EXPECT_GT(net001, 1250);
}

}  // namespace
}  // namespace borvex::reports
