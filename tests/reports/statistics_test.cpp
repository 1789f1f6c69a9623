// The statistics read from statd: the filters (bound values, the grouping box per
// installation), the order and grouping of the 23 statistics, the postcode runs, the names of a
// group's first row, statistic 98's VAT groups, the span and the period checks.
#include "reports/statistics.h"

#include <gtest/gtest.h>

#include "statistics_fixture.h"

namespace borvex::reports::stats {
namespace {

using testing::StatisticsContext;

// Renders each group as its non-empty keys joined by '/', then '=' and the net sum. For example,
// key1 "000001", key2 "A" and net 10 give "000001/A=10".
QStringList describe(const QVector<GroupLine>& lines) {
    QStringList out;
    for (const GroupLine& g : lines) {
        QString keys = g.key1;
        if (!g.key2.isEmpty()) keys += '/' + g.key2;
        if (!g.key3.isEmpty()) keys += '/' + g.key3;
        out << keys + '=' + QString::number(g.sums.net);
    }
    return out;
}

// The boxes are emitted in a fixed order (client from, client to, representative, currency), each
// as a "?" with its value appended to params in the same order. Empty Filters give an empty sql
// with no " WHERE".
TEST(StatisticFilters, EachBoxBindsItsValueInOrder) {
    Filters f;
    f.cltFrom = "000100";
    f.cltTo = "000120";
    f.representative = "R01";
    f.currency = "EUR";
    const Where w = filterClause(f, "KA");
    EXPECT_EQ(w.sql, " WHERE sta_clt >= ? AND sta_clt <= ? AND sta_rep = ? AND sta_mon = ?");
    EXPECT_EQ(w.params, (QVariantList{"000100", "000120", "R01", "EUR"}));
    EXPECT_TRUE(filterClause({}, "KA").sql.isEmpty());
}

// The sta_regf condition is added only for KF, KB, KJ and KD. For KA, KE and KL a filled grouping
// box is dropped without a trace.
TEST(StatisticFilters, GroupingCountsOnlyForItsInstallations) {
    Filters f;
    f.grouping = "G1";
    for (const char* inst : {"KF", "KB", "KJ", "KD"})
        EXPECT_EQ(filterClause(f, inst).sql, " WHERE sta_regf = ?") << inst;
    for (const char* inst : {"KA", "KE", "KL"})
        EXPECT_TRUE(filterClause(f, inst).sql.isEmpty()) << inst;
}

// The two rows differ in every box, so each case sets a single box and expects only the matching
// row. "REF'A" matches its row exactly and "c'2" matches nothing, so a quote never breaks the
// query.
TEST(StatisticFilters, EveryBoxNarrowsTheRowsAndAQuoteIsJustAValue) {
    StatisticsContext t;
    t.addStat("000001", "REF'A", 10,
              {{"sta_cdf", "C1"},
               {"sta_fam", "F1"},
               {"sta_rep", "R1"},
               {"sta_chr", "H1"},
               {"sta_mon", "EUR"},
               {"sta_regf", "G1"}});
    t.addStat("000002", "REFB", 20,
              {{"sta_cdf", "C2"},
               {"sta_fam", "F2"},
               {"sta_rep", "R2"},
               {"sta_chr", "H2"},
               {"sta_mon", "USD"},
               {"sta_regf", "G2"}});
    struct Case {
        QString Filters::*box;
        QString value;
        QStringList expected;
    };
    const Case cases[] = {
        {&Filters::cltFrom, "000002", {"000002=20"}},
        {&Filters::cltTo, "000001", {"000001=10"}},
        {&Filters::clientFamily, "C2", {"000002=20"}},
        {&Filters::reference, "REF'A", {"000001=10"}},
        {&Filters::articleFamily, "F1", {"000001=10"}},
        {&Filters::representative, "R2", {"000002=20"}},
        {&Filters::surgeon, "H1", {"000001=10"}},
        {&Filters::currency, "USD", {"000002=20"}},
        {&Filters::grouping, "G1", {"000001=10", "000002=20"}},  // KA: ignored
        {&Filters::clientFamily, "c'2", {}},
    };
    for (const Case& c : cases) {
        Filters f;
        // Assigns through the pointer-to-member, so only the box under test is set and every other
        // box stays empty.
        f.*(c.box) = c.value;
        EXPECT_EQ(describe(readGroups(t.tri, "1", f, "KA", Medium::Screen)), c.expected)
            << c.value.toStdString();
    }
    // hasRows applies the same filters: an unknown client family finds nothing, while empty
    // filters see both rows.
    Filters none;
    none.clientFamily = "ZZ";
    EXPECT_FALSE(hasRows(t.tri, none, "KA"));
    EXPECT_TRUE(hasRows(t.tri, {}, "KA"));
}

// Rows in an order no statistic uses, so that each must sort and group them itself.
class StatisticOrders : public ::testing::Test {
protected:
    // The nets 1, 2, 4 and 8 are powers of two, so every sum in the expectations shows which rows
    // merged. For example, 14 = 2 + 4 + 8 and 5 = 1 + 4.
    void SetUp() override {
        t.addStat("000002", "B", 1,
                  {{"sta_fam", "F2"},
                   {"sta_cdf", "C1"},
                   {"sta_rep", "R2"},
                   {"sta_chr", "H1"},
                   {"sta_cp", "75002"},
                   {"sta_datf", "20240301"},
                   {"sta_imp", "706"},
                   {"sta_fou", "S2"},
                   {"sta_no", "000010"}});
        t.addStat("000001", "A", 2,
                  {{"sta_fam", "F1"},
                   {"sta_cdf", "C2"},
                   {"sta_rep", "R1"},
                   {"sta_chr", "H2"},
                   {"sta_cp", "13001"},
                   {"sta_datf", "20240115"},
                   {"sta_imp", "707"},
                   {"sta_fou", "S1"},
                   {"sta_no", "000011"}});
        t.addStat("000001", "B", 4,
                  {{"sta_fam", "F2"},
                   {"sta_cdf", "C2"},
                   {"sta_rep", "R1"},
                   {"sta_chr", "H2"},
                   {"sta_cp", "13001"},
                   {"sta_datf", "20240120"},
                   {"sta_imp", "707"},
                   {"sta_fou", "S2"},
                   {"sta_no", "000011"}});
        t.addStat("000001", "A", 8,
                  {{"sta_fam", "F1"},
                   {"sta_cdf", "C2"},
                   {"sta_rep", "R1"},
                   {"sta_chr", "H2"},
                   {"sta_cp", "13001"},
                   {"sta_datf", "20240302"},
                   {"sta_imp", "706"},
                   {"sta_fou", "S1"},
                   {"sta_no", "000012"}});
    }
    StatisticsContext t;
};

TEST_F(StatisticOrders, EachStatisticGroupsInItsOrder) {
    // Worked sums: statistic 1 by client gives 000001 = 2+4+8 = 14. Statistic 15 keeps the first
    // two postcode digits, so "13" = 14. Statistic 99 takes year and month from sta_datf, giving
    // 202401 = 2+4 and 202403 = 1+8. Statistic 98 by sta_imp gives 706 = 1+8.
    const std::pair<const char*, QStringList> cases[] = {
        {"1", {"000001=14", "000002=1"}},
        {"2", {"A=10", "B=5"}},
        {"3", {"F1=10", "F2=5"}},
        {"4", {"C1=1", "C2=14"}},
        {"5", {"000001/A=10", "000001/B=4", "000002/B=1"}},
        {"51", {"000001/F1=10", "000001/F2=4", "000002/F2=1"}},
        {"52",
         {"000001/F1/000011=2", "000001/F1/000012=8", "000001/F2/000011=4", "000002/F2/000010=1"}},
        {"6", {"A/000001=10", "B/000001=4", "B/000002=1"}},
        {"7", {"F1/A=10", "F2/B=5"}},
        {"8", {"C1/000002=1", "C2/000001=14"}},
        {"9", {"R1=14", "R2=1"}},
        {"10", {"R1/000001=14", "R2/000002=1"}},
        {"11", {"C1/B=1", "C2/A=10", "C2/B=4"}},
        {"12", {"F1/000001=10", "F2/000001=4", "F2/000002=1"}},
        {"13", {"H1=1", "H2=14"}},
        {"14", {"H1/B=1", "H2/A=10", "H2/B=4"}},
        {"15", {"13=14", "75=1"}},
        {"16", {"13/A=10", "13/B=4", "75/B=1"}},
        {"17", {"13/000001=14", "75/000002=1"}},
        {"99", {"202401=6", "202403=9"}},
        {"98", {"706=9", "707=6"}},
        {"97", {"S1=10", "S2=5"}},
        {"96", {"S1/A=10", "S2/B=5"}},
    };
    // Ties the table to statisticNumbers(), so adding a statistic without a case here fails the
    // test.
    ASSERT_EQ(std::size(cases), size_t(statisticNumbers().size()));
    for (const auto& [number, expected] : cases) {
        EXPECT_TRUE(orderBy(number).startsWith(" order by sta_")) << number;
        EXPECT_EQ(describe(t.groups(number)), expected) << number;
    }
    EXPECT_EQ(orderBy("5"), " order by sta_clt,sta_ref");
    EXPECT_EQ(orderBy("52"), " order by sta_clt,sta_fam,sta_no");
    EXPECT_EQ(orderBy("98"), " order by sta_imp,sta_tva");
    // A number with no statistic gets an empty order clause.
    EXPECT_TRUE(orderBy("18").isEmpty());
}

TEST_F(StatisticOrders, SumsCarryTheFiveAmountsWithTheirSigns) {
    // The extra client 000003 sorts last in statistic 1, hence last() below. Net and brut add -100
    // + 30 = -70. The second row's Null sta_qte and sta_marge count as 0, leaving -1 and -40, so
    // the negative row keeps its sign in every sum.
    t.addStat("000003", "C", -100,
              {{"sta_qte", -1}, {"sta_brut", -100}, {"sta_achat", -60}, {"sta_marge", -40}});
    t.addStat("000003", "C", 30, {{"sta_qte", QVariant()}, {"sta_marge", QVariant()}});
    const GroupLine g = t.groups("1").last();
    EXPECT_DOUBLE_EQ(g.sums.net, -70);
    EXPECT_DOUBLE_EQ(g.sums.qte, -1);  // a Null quantity counts 0
    EXPECT_DOUBLE_EQ(g.sums.brut, -70);
    EXPECT_DOUBLE_EQ(g.sums.achat, -37.5);
    EXPECT_DOUBLE_EQ(g.sums.marge, -40);
}

// Statistic 16 merges only consecutive rows of the same departement and article. In postcode order
// the rows give runs A=1, B=2, A=4, then B=8+16=24, because 75003's B directly follows 75002's B.
TEST(StatisticGroups, PostcodeRunsOfADepartementStaySeparate) {
    StatisticsContext t;
    t.addStat("000001", "A", 1, {{"sta_cp", "75001"}});
    t.addStat("000001", "B", 2, {{"sta_cp", "75001"}});
    t.addStat("000002", "A", 4, {{"sta_cp", "75002"}});
    t.addStat("000003", "B", 8, {{"sta_cp", "75002"}});
    t.addStat("000004", "B", 16, {{"sta_cp", "75003"}});  // follows B of 75002: one run
    t.addStat("000005", "A", 32, {{"sta_cp", QVariant()}});
    EXPECT_EQ(describe(t.groups("16")), (QStringList{"75/A=1", "75/B=2", "75/A=4", "75/B=24"}));
    // Statistic 15 merges all five 75 rows: 1+2+4+8+16 = 31. The Null-postcode row (32) appears in
    // neither statistic.
    EXPECT_EQ(describe(t.groups("15")), (QStringList{"75=31"}));
    // A client without postcode is "00000" after a rebuild; Null ones show only where kept.
    EXPECT_EQ(describe(t.groups("17", Medium::Screen)).first(), "/000005=32");
    // On paper the Null row is dropped, so the first line is 000001's two 75001 rows: 1 + 2 = 3.
    EXPECT_EQ(describe(t.groups("17", Medium::Paper)).first(), "75/000001=3");
}

TEST(StatisticGroups, AGroupIsNamedByItsFirstRow) {
    StatisticsContext t;
    t.addStat("000001", "A", 1, {{"sta_nom", "ANCIEN NOM"}, {"sta_datf", "20240201"}});
    // The kept name is ANCIEN NOM, although its row has the later sta_datf, so the date does not
    // choose the name. A Null sta_nom gives "".
    t.addStat("000001", "A", 1, {{"sta_nom", "NOUVEAU NOM"}, {"sta_datf", "20240101"}});
    t.addStat("000002", "A", 1, {{"sta_nom", QVariant()}, {"sta_li1", QVariant()}});
    const auto lines = t.groups("1");
    EXPECT_EQ(lines[0].nom, "ANCIEN NOM");
    EXPECT_EQ(lines[1].nom, "");
    // In statistic 2 all three rows form article group A, and its li1 is filled even though one of
    // its rows has a Null sta_li1.
    EXPECT_EQ(t.groups("2")[0].li1, "ARTICLE A");
}

TEST(StatisticGroups, NullKeysGroupTogetherOrArePassedOver) {
    StatisticsContext t;
    // The two client-less rows form one group with an empty key, "=3", listed before 000001.
    // Statistics 13 and 14 key on sta_chr and drop those rows.
    t.addStat(QString(), "A", 1, {{"sta_chr", QVariant()}, {"sta_tva", QVariant()}});
    t.addStat(QString(), "A", 2, {{"sta_chr", QVariant()}, {"sta_tva", QVariant()}});
    t.addStat("000001", "A", 4, {{"sta_chr", "H1"}, {"sta_tva", "1"}});
    EXPECT_EQ(describe(t.groups("1")), (QStringList{"=3", "000001=4"}));
    EXPECT_EQ(describe(t.groups("13")), (QStringList{"H1=4"}));
    EXPECT_EQ(describe(t.groups("14")), (QStringList{"H1/A=4"}));
}

// The entry writes "" for a surgeon, family or postcode left blank: those rows are passed over
// wherever Null ones are, on screen and on paper.
TEST(StatisticGroups, EmptyCodesArePassedOverAsNullOnes) {
    StatisticsContext t;
    // The two blank rows carry "" in all four codes. In every keyed statistic below only 000003,
    // net 4, remains.
    const QVariantMap blank{{"sta_chr", ""}, {"sta_fam", ""}, {"sta_cdf", ""}, {"sta_cp", ""}};
    t.addStat("000001", "A", 1, blank);
    t.addStat("000002", "B", 2, blank);
    t.addStat("000003", "A", 4,
              {{"sta_chr", "H1"}, {"sta_fam", "F1"}, {"sta_cdf", "C1"}, {"sta_cp", "13001"}});
    const struct {
        const char* number;
        Medium medium;
        QStringList lines;
    } cases[] = {
        {"13", Medium::Screen, {"H1=4"}},
        {"13", Medium::Paper, {"H1=4"}},
        {"14", Medium::Screen, {"H1/A=4"}},
        {"14", Medium::Paper, {"H1/A=4"}},
        {"15", Medium::Screen, {"13=4"}},
        {"15", Medium::Paper, {"13=4"}},
        {"16", Medium::Screen, {"13/A=4"}},
        {"7", Medium::Paper, {"F1/A=4"}},
        {"8", Medium::Paper, {"C1/000003=4"}},
        {"11", Medium::Paper, {"C1/A=4"}},
        {"12", Medium::Paper, {"F1/000003=4"}},
        {"17", Medium::Paper, {"13/000003=4"}},
        // Statistics that keep keyless rows still show them, first.
        {"3", Medium::Paper, {"=3", "F1=4"}},
    };
    for (const auto& c : cases) {
        // Names the statistic and medium of a failing case.
        SCOPED_TRACE(std::string(c.number) + (c.medium == Medium::Paper ? " paper" : " screen"));
        EXPECT_EQ(describe(t.groups(c.number, c.medium)), c.lines);
    }
}

TEST(StatisticGroups, StatisticNinetyEightOnPaperSplitsByVatCode) {
    StatisticsContext t;
    t.addStat("1", "A", 1, {{"sta_imp", "706"}, {"sta_tva", QVariant()}});
    t.addStat("1", "A", 2, {{"sta_imp", "706"}, {"sta_tva", "1"}});
    t.addStat("1", "A", 4, {{"sta_imp", "706"}, {"sta_tva", QVariant()}});
    t.addStat("1", "A", 8, {{"sta_imp", "706"}, {"sta_tva", "2"}});
    // On screen statistic 98 gives one line per account: 1+2+4+8 = 15.
    EXPECT_EQ(describe(t.groups("98", Medium::Screen)), (QStringList{"706=15"}));
    const auto paper = t.groups("98", Medium::Paper);
    // On paper the account splits by sta_tva: Null codes first (1+4 = 5, flagged vatNull), then
    // code "1" = 2 and code "2" = 8.
    ASSERT_EQ(describe(paper), (QStringList{"706=5", "706=2", "706=8"}));
    EXPECT_TRUE(paper[0].vatNull);

    t.main.insert("strparfac", testing::row({{"par1_cde", "1"}, {"par1_tx", 2.1}}));
    t.main.insert("strparfac", testing::row({{"par1_cde", "2"}, {"par1_tx", 20.0}}));
    t.main.insert("strparfac", testing::row({{"par1_cde", "2"}, {"par1_tx", 5.5}}));
    Names names(&t.main, &t.compta);
    // Rates print without trailing zeros ("20 %" from 20.0). Code "2" takes its first inserted
    // row. An unknown code, or a vatNull line, gives "19.6 %".
    EXPECT_EQ(names.vatRateText("1", false), "2.1 %");
    EXPECT_EQ(names.vatRateText("2", false), "20 %");  // the code's first row
    EXPECT_EQ(names.vatRateText("9", false), "19.6 %");
    EXPECT_EQ(names.vatRateText("", true), "19.6 %");
}

// Client family, article family and representative names come with a leading space. A found
// surgeon has none, but a missing one gives " Inconnu". A missing supplier gives "", and a missing
// account gives an empty optional. Codes are looked up within their own list, so "010", which
// exists only for article families, is unknown as a client family.
TEST(StatisticNames, LookUpsGiveTheirBlankOrInconnu) {
    StatisticsContext t;
    t.addParam("C", "001", "HOPITAUX");
    t.addParam("A", "010", "PROTHESES");
    t.addParam("R", "R01", "DUPONT");
    t.addParam("H", "H01", "DR MARTIN");
    t.main.insert("strfournis", testing::row({{"fou_cod", "000007"}, {"fou_nom", "FOURNI"}}));
    t.compta.insert("strplan", testing::row({{"cpt_aff", "706"}, {"cpt_lib", "VENTES"}}));
    Names n(&t.main, &t.compta);
    EXPECT_EQ(n.clientFamily("001"), " HOPITAUX");
    EXPECT_EQ(n.articleFamily("010"), " PROTHESES");
    EXPECT_EQ(n.representative("R01"), " DUPONT");
    EXPECT_EQ(n.surgeon("H01"), "DR MARTIN");
    EXPECT_EQ(n.surgeon("H02"), " Inconnu");
    EXPECT_EQ(n.clientFamily("002"), " Inconnu");
    EXPECT_EQ(n.clientFamily("010"), " Inconnu");  // another list's code
    EXPECT_EQ(n.supplier("000007"), "FOURNI");
    EXPECT_EQ(n.supplier("000008"), "");
    EXPECT_EQ(n.account("706").value_or("?"), "VENTES");
    EXPECT_FALSE(n.account("707").has_value());
}

TEST(StatisticSpan, FirstAndLastRowsInDateOrder) {
    StatisticsContext t;
    // An empty statd gives no span at all.
    EXPECT_FALSE(readSpan(t.tri).has_value());
    t.addStat("1", "A", 1, {{"sta_datf", "20240310"}, {"sta_no", "000030"}});
    t.addStat("1", "A", 1, {{"sta_datf", "20240105"}, {"sta_no", "000012"}});
    t.addStat("1", "A", 1, {{"sta_datf", "20240105"}, {"sta_no", "000011"}});
    // The span's ends are the earliest and latest by date, and ties break on invoice number. On
    // 20240105, 000011 wins over 000012 although it was inserted later. Dates are shown as
    // dd/mm/yyyy.
    const auto span = readSpan(t.tri);
    ASSERT_TRUE(span.has_value());
    EXPECT_EQ(span->firstDate, "05/01/2024");
    EXPECT_EQ(span->lastDate, "10/03/2024");
    EXPECT_EQ(span->firstLabel, "Facture n° 000011 du 05/01/2024");
    EXPECT_EQ(span->lastLabel, "Facture n° 000030 du 10/03/2024");
}

TEST(StatisticPeriod, ChecksAndTheirMessages) {
    const QString e = kEmptyDate;
    // checkPeriod returns every message that applies, not just the first. For example, an empty
    // start with a filled end gives both "date obligatoire" and "date fin < date début". Equal
    // dates and a period across a year end pass.
    const struct {
        QString from, to;
        QStringList messages;
    } cases[] = {
        {e, e, {"date obligatoire"}},
        {e, "10/01/2004", {"date obligatoire", "date fin < date début"}},
        {"31/02/2004", "10/03/2004", {"date début non valide"}},
        {"01/01/2004", "32/01/2004", {"date fin non valide"}},
        {"10/01/2004", "09/01/2004", {"date fin < date début"}},
        {"10/01/2004", "10/01/2004", {}},
        {"31/12/2003", "01/01/2004", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(checkPeriod(c.from, c.to).messages, c.messages)
            << c.from.toStdString() << " " << c.to.toStdString();
    // An accepted period also gives both ends as yyyymmdd, the form of sta_datf.
    const PeriodCheck ok = checkPeriod("05/01/2024", "10/03/2024");
    EXPECT_EQ(ok.first, "20240105");
    EXPECT_EQ(ok.last, "20240310");
}

}  // namespace
}  // namespace borvex::reports::stats
