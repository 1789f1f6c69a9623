// The printed statistics: page fill of both layouts (45 and 31 group lines), the heads of
// installations KF and KD, statistic 52's families and invoices, statistic 98's accounts and
// VAT rates. Golden files of the recording printer in tests/reports/golden.
#include "reports/statistics_print.h"

#include <gtest/gtest.h>

#include "statistics_fixture.h"

namespace borvex::reports::stats {
namespace {

using testing::StatisticsContext;
using testing::StatRecorder;

// Each test builds its own StatisticsContext and prints one statistic through a StatRecorder. It
// then checks places in the recording or compares it with a golden file.
class StatisticPrint : public ::testing::Test {
protected:
    QString print(StatisticsContext& t, const QString& number, bool landscape = false) {
        StatRecorder rec;
        Names names(&t.main, &t.compta);
        // The orientation is set on the recording printer before printStatistic runs.
        // printStatistic also receives the landscape flag, the installation code and the period,
        // with groups built for paper.
        rec.printer.setOrientation(landscape ? print::Orientation::Landscape
                                             : print::Orientation::Portrait);
        printStatistic(rec.printer, t.groups(number, Medium::Paper), names,
                       {number, t.state.cod_inst, "01/01/2024", "31/03/2024", landscape});
        rec.printer.endDoc();
        // Returns the recording after endDoc, the whole document as one text.
        return rec.text;
    }
    static void addClients(StatisticsContext& t, int count) {
        // Client i gets amount 100 x i, quantity 2, purchase 60 x i and margin 40 x i.
        for (int i = 1; i <= count; ++i)
            t.addStat(QString("%1").arg(i, 6, 10, QChar('0')), "A", 100.0 * i,
                      {{"sta_qte", 2}, {"sta_achat", 60.0 * i}, {"sta_marge", 40.0 * i}});
    }
    // The Y of each group line of each page, as "page: first..last (count)".
    static QStringList pageFill(const QString& doc) {
        QStringList fill;
        // Each page of the recording starts with a "page" entry, and mid(1) drops the text before
        // the first one.
        for (const QString& page : doc.split("\npage ").mid(1)) {
            QList<int> lines;
            // Group lines are texts at x 50 that start with a six-digit code, two blanks and
            // CLIENT; the regex captures their y.
            const QRegularExpression re("^text 50 (\\d+) .*\"\\d{6}  CLIENT",
                                        QRegularExpression::MultilineOption);
            for (auto m = re.globalMatch(page); m.hasNext();) lines << m.next().captured(1).toInt();
            // A page with no group line yields "0..0 (0)", because value() falls back to 0.
            fill << QString("%1..%2 (%3)")
                        .arg(lines.value(0))
                        .arg(lines.value(lines.size() - 1))
                        .arg(lines.size());
        }
        return fill;
    }
};

TEST_F(StatisticPrint, PortraitHoldsFortyFiveLinesAPage) {
    StatisticsContext t;
    addClients(t, 46);
    const QString doc = print(t, "1");
    // Portrait holds 45 lines a page, from y 1300 to 14500, (14500 - 1300) / 44 = 300 apart. The
    // 46th client stands alone on the second page.
    EXPECT_EQ(pageFill(doc), (QStringList{"1300..14500 (45)", "1300..1300 (1)"}));
    testing::expectGolden("statistiques_clients_portrait", doc);
}

TEST_F(StatisticPrint, LandscapeHoldsThirtyOneLinesWithUnitPrices) {
    StatisticsContext t;
    addClients(t, 32);
    const QString doc = print(t, "1", true);
    // Landscape holds 31 lines, (10300 - 1300) / 30 = 300 apart, and adds a PU/NET column that is
    // found at two places.
    EXPECT_EQ(pageFill(doc), (QStringList{"1300..10300 (31)", "1300..1300 (1)"}));
    EXPECT_EQ(StatRecorder::placesOf(doc, "PU/NET").size(), 2);
    testing::expectGolden("statistiques_clients_paysage", doc);
}

TEST_F(StatisticPrint, KfAndKdPrintNoGrossAmount) {
    for (const char* inst : {"KF", "KD"}) {
        StatisticsContext t(inst);
        // Purchase 7.038 and margin -0.0012 show which decimals each installation prints.
        t.addStat("000001", "A", 10, {{"sta_achat", 7.038}, {"sta_marge", -0.0012}});
        const QString doc = print(t, "5");
        EXPECT_TRUE(StatRecorder::placesOf(doc, "MT BRUT").isEmpty()) << inst;
        EXPECT_EQ(StatRecorder::placesOf(doc, "MT NET").size(), 1) << inst;
        // KD: purchase and margin of the group line with three decimals, not the total's.
        const bool kd = QString(inst) == "KD";
        EXPECT_EQ(StatRecorder::placesOf(doc, "7.038").size(), kd ? 1 : 0) << inst;
        // KF prints 7.04 both on the group line and on the total. KD prints 7.038 on the group
        // line and 7.04 only on the total.
        EXPECT_EQ(StatRecorder::placesOf(doc, "7.04").size(), kd ? 1 : 2) << inst;
        if (kd) testing::expectGolden("statistiques_kd_client_article", doc);
    }
}

TEST_F(StatisticPrint, FiftyTwoPrintsFamiliesInvoicesAndClientTotals) {
    StatisticsContext t;
    t.addParam("A", "010", "PROTHESES");
    // Client 000001 has invoice 000011 with families 010 and 020, and credit note 000012 in family
    // 010. Client 000002 has invoice 000013. Family 020 has no parameter row, so it is named
    // "Inconnu".
    t.addStat("000001", "A", 100, {{"sta_fam", "010"}, {"sta_no", "000011"}});
    t.addStat("000001", "B", 50, {{"sta_fam", "020"}, {"sta_no", "000011"}});
    t.addStat("000001", "A", -40, {{"sta_fam", "010"}, {"sta_no", "000012"}, {"sta_qte", -1}});
    t.addStat("000002", "A", 10, {{"sta_fam", "010"}, {"sta_no", "000013"}});
    const QString doc = print(t, "52");
    EXPECT_EQ(StatRecorder::placesOf(doc, "010   PROTHESES").size(),
              4);  // 2 clients: heading, line
    EXPECT_EQ(StatRecorder::placesOf(doc, "020   Inconnu").size(), 2);
    // There is one "TOTAL : " per client.
    EXPECT_EQ(StatRecorder::placesOf(doc, "TOTAL : ").size(), 2);
    testing::expectGolden("statistiques_client_famille_facture", doc);
}

TEST_F(StatisticPrint, NinetyEightPrintsEachAccountAndRateOfItsCode) {
    StatisticsContext t;
    // VAT code 1 is 2.1 % and code 2 is 20 %. Account 706100000 is named in the accounting plan,
    // while 707000000 is not.
    t.main.insert("strparfac", testing::row({{"par1_cde", "1"}, {"par1_tx", 2.1}}));
    t.main.insert("strparfac", testing::row({{"par1_cde", "2"}, {"par1_tx", 20.0}}));
    t.compta.insert("strplan", testing::row({{"cpt_aff", "706100000"}, {"cpt_lib", "VENTES"}}));
    t.addStat("000001", "A", 100, {{"sta_imp", "706100000"}, {"sta_tva", "1"}});
    t.addStat("000001", "A", 200, {{"sta_imp", "706100000"}, {"sta_tva", "2"}});
    t.addStat("000001", "A", 5, {{"sta_imp", "706100000"}, {"sta_tva", QVariant()}});
    // The -305 on another account brings the net total to 100 + 200 + 5 - 305 = 0.
    t.addStat("000001", "A", -305, {{"sta_imp", "707000000"}, {"sta_tva", "2"}});
    const QString doc = print(t, "98", true);
    const QString line = "706100000 - VENTES - tva : ";
    // The row with a Null VAT code prints at 19.6 % and comes first at y 1300. Then come 2.1 % at
    // 1600 and 20 % at 1900, 300 apart, all at x 50.
    EXPECT_EQ(StatRecorder::placesOf(doc, line + "19.6 %"), QStringList{"50 1300"});
    EXPECT_EQ(StatRecorder::placesOf(doc, line + "2.1 %"), QStringList{"50 1600"});
    EXPECT_EQ(StatRecorder::placesOf(doc, line + "20 %"), QStringList{"50 1900"});
    EXPECT_EQ(StatRecorder::placesOf(doc, "707000000 - Compte inconnu - tva : 20 %").size(), 1);
    EXPECT_EQ(StatRecorder::placesOf(doc, "0.00").size(), 1);  // the net total, printed at 0
    // Statistic 98 has no PU/NET column, even in landscape.
    EXPECT_TRUE(StatRecorder::placesOf(doc, "PU/NET").isEmpty());
    testing::expectGolden("statistiques_imputations", doc);
}

}  // namespace
}  // namespace borvex::reports::stats
