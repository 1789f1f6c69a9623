// The screen pages of the statistics, read from the recording of the page view: how many lines
// a page holds (17 groups, 25 inner lines), where the subtotal and the grand total go, what
// carries over from one page to the next, and statistic 52's families.
#include "reports/statistics_pages.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QRegularExpression>

#include "platform/print/fonts.h"
#include "platform/print/page_view.h"
#include "statistics_fixture.h"

namespace borvex::reports::stats {
namespace {

using testing::StatisticsContext;
using testing::StatRecorder;

// Each test fills t with statistic rows, builds ScreenPages from t.groups(number) and reads its
// pages through nextPage. The one view is reused, so every draw starts by clearing it.
class StatisticPages : public ::testing::Test {
protected:
    // Draws the next page on a cleared view; its recording from the last clear.
    QString nextPage(ScreenPages& pages, const QString& number) {
        view.clear();
        pages.drawNext(view.printer(), number, "01/01/2024", "31/03/2024", names);
        const QString all = view.recordedText();
        // Only the text from the last "clear" entry on is kept, so a search never matches a place
        // drawn on an earlier page.
        return all.mid(all.lastIndexOf("clear"));
    }
    // Gives every place where text is drawn on the page, each as an "x y" string such as "0 1300".
    // The list is empty when the text is not drawn.
    static QStringList at(const QString& page, const QString& text) {
        return StatRecorder::placesOf(page, text);
    }
    // Counts the drawn strings that begin with prefix, because each recorded string follows a
    // quote. "000001  CLIENT 000001" counts once for "0000", since its second code does not follow
    // a quote.
    static int count(const QString& page, const QString& prefix) {
        return int(page.count("\"" + prefix));
    }

    StatisticsContext t;
    // view records each drawing call as text, and the tests search that text.
    print::PageView view;
    // Names reads labels such as CLIENT 000001 or the family name PROTHESES from the context's
    // main and compta databases.
    Names names{&t.main, &t.compta};
};

TEST_F(StatisticPages, SeventeenGroupsFitOnePageWithTheTotal) {
    // Codes 000001 to 000017 each get amount 10 and, by default, quantity 1. The lines run from y
    // 1300 to 6100, (6100 - 1300) / 16 = 300 apart. The grand total sits 600 below the last line
    // and shows 170.00 and 17.00.
    for (int i = 1; i <= 17; ++i) t.addStat(QString("%1").arg(i, 6, 10, QChar('0')), "A", 10);
    ScreenPages pages(t.groups("1"));
    const QString page = nextPage(pages, "1");
    EXPECT_EQ(at(page, "Statistiques par Client"), QStringList{"5300 0"});
    EXPECT_EQ(at(page, "Du 01/01/2024 au 31/03/2024"), QStringList{"5300 200"});
    EXPECT_EQ(at(page, "000001  CLIENT 000001").value(0).section(' ', 1), "1300");
    EXPECT_EQ(at(page, "000017  CLIENT 000017").value(0).section(' ', 1), "6100");
    EXPECT_EQ(at(page, "CA TOTAL REALISE ").value(0), "0 6700");
    EXPECT_EQ(at(page, "170.00").size(), 1);
    EXPECT_EQ(at(page, "17.00").size(), 1);
    EXPECT_FALSE(pages.drawNext(view.printer(), "1", "", "", names));  // the last page stays
}

TEST_F(StatisticPages, TheEighteenthGroupGoesToTheNextPage) {
    // With 18 groups the first page holds 17 lines and no total. The 18th group starts the second
    // page at y 1300, the total follows at 1300 + 600 = 1900, and totalAmount is 18 x 10 = 180.
    for (int i = 1; i <= 18; ++i) t.addStat(QString("%1").arg(i, 6, 10, QChar('0')), "A", 10);
    ScreenPages pages(t.groups("1"));
    const QString first = nextPage(pages, "1");
    EXPECT_EQ(count(first, "0000"), 17);
    EXPECT_TRUE(at(first, "CA TOTAL REALISE ").isEmpty());
    const QString second = nextPage(pages, "1");
    EXPECT_EQ(at(second, "000018  CLIENT 000018"), QStringList{"0 1300"});
    EXPECT_EQ(at(second, "CA TOTAL REALISE "), QStringList{"0 1900"});
    EXPECT_DOUBLE_EQ(pages.totalAmount(), 180);

    pages.restart();  // "&Début": the first page again, the total not doubled
    nextPage(pages, "1");
    nextPage(pages, "1");
    // restart rewinds to the first page and resets the accumulated total, so drawing both pages
    // again still gives 180 and not 360.
    EXPECT_DOUBLE_EQ(pages.totalAmount(), 180);
}

TEST_F(StatisticPages, TwentyFiveInnerLinesAndTheSubtotalOnOnePage) {
    // Statistic 5 puts the client heading at y 500 and its 25 articles from 1200 to 6000, (6000 -
    // 1200) / 24 = 200 apart. The client subtotal comes 600 lower at 6600, and the grand total
    // another 600 lower at 7200.
    for (int i = 1; i <= 25; ++i)
        t.addStat("000001", QString("REF%1").arg(i, 2, 10, QChar('0')), 2);
    ScreenPages pages(t.groups("5"));
    const QString page = nextPage(pages, "5");
    EXPECT_EQ(at(page, "Client 000001 CLIENT 000001"), QStringList{"5300 500"});
    EXPECT_EQ(at(page, "REF01"), QStringList{"0 1200"});
    EXPECT_EQ(at(page, "REF25"), QStringList{"0 6000"});
    EXPECT_EQ(at(page, "CA TOTAL DE CE CLIENT "), QStringList{"0 6600"});
    EXPECT_EQ(at(page, "CA TOTAL REALISE "), QStringList{"0 7200"});
}

TEST_F(StatisticPages, ASubtotalCarriesOverToThePageWhereTheGroupEnds) {
    for (int i = 1; i <= 26; ++i)
        t.addStat("000001", QString("REF%1").arg(i, 2, 10, QChar('0')), 2);
    // Client 000002 has one line with amount 5 and quantity -1. The grand totals are therefore 52
    // + 5 = 57.00 in amount and 26 - 1 = 25.00 in quantity.
    t.addStat("000002", "REF01", 5, {{"sta_qte", -1}});
    ScreenPages pages(t.groups("5"));
    const QString first = nextPage(pages, "5");
    EXPECT_EQ(count(first, "REF"), 25);
    // The 26th article overflows the first page, so the client's subtotal waits for the page where
    // its group ends.
    EXPECT_TRUE(at(first, "CA TOTAL DE CE CLIENT ").isEmpty());
    const QString second = nextPage(pages, "5");
    // The second page repeats the client heading at y 500 before the carried-over article.
    EXPECT_EQ(at(second, "Client 000001 CLIENT 000001"), QStringList{"5300 500"});
    EXPECT_EQ(at(second, "REF26"), QStringList{"0 1200"});
    EXPECT_EQ(at(second, "CA TOTAL DE CE CLIENT "), QStringList{"0 1800"});
    EXPECT_EQ(at(second, "52.00").size(), 1);  // the whole group: 26 x 2
    const QString third = nextPage(pages, "5");
    // The next client begins on a third page, after the page that closed client 000001.
    EXPECT_EQ(at(third, "Client 000002 CLIENT 000002"), QStringList{"5300 500"});
    EXPECT_EQ(at(third, "57.00").size(), 1);  // grand total of both clients
    EXPECT_EQ(at(third, "25.00").size(), 1);  // 26 - 1
}

TEST_F(StatisticPages, OneLevelTextsOfEachKind) {
    // Each one-level statistic draws its group heading at 0 1300. Statistic 3 shows the family
    // code and its parameter label, 9 the representative, and 99 the month and year of sta_datf
    // 20231215. Statistic 97 shows the supplier code, 15 the first two digits of postcode 75011,
    // and 13 the sta_chr code with "Inconnu" because no name is found.
    t.addParam("A", "010", "PROTHESES");
    t.addParam("R", "R01", "DUPONT");
    t.addStat("000001", "A", 10,
              {{"sta_fam", "010"},
               {"sta_rep", "R01"},
               {"sta_datf", "20231215"},
               {"sta_fou", "000009"},
               {"sta_cp", "75011"},
               {"sta_chr", "H9"}});
    const std::pair<const char*, const char*> cases[] = {
        {"3", "Famille : 010 PROTHESES"},
        {"9", "Représentant : R01 DUPONT"},
        {"99", "12/2023"},
        {"97", "000009  "},
        {"15", "75  "},
        {"13", "H9   Inconnu"},
    };
    for (const auto& [number, text] : cases) {
        ScreenPages pages(t.groups(number));
        EXPECT_EQ(at(nextPage(pages, number), text), QStringList{"0 1300"}) << number;
    }
    ScreenPages articles(t.groups("2"));
    const QString page = nextPage(articles, "2");
    // Statistic 2 draws the article code and its name as two separate strings, with the name at x
    // 2000.
    EXPECT_EQ(at(page, "A"), QStringList{"0 1300"});
    EXPECT_EQ(at(page, "ARTICLE A"), QStringList{"2000 1300"});
}

TEST_F(StatisticPages, RowsWithoutTheKeyLeaveTheHeaderAndAZeroTotal) {
    // With sta_chr and sta_cp Null, statistics 13 to 16 group nothing. The page keeps its headers,
    // the total at y 1600 shows 0.00 twice, and no second page follows.
    t.addStat("000001", "A", 10, {{"sta_chr", QVariant()}, {"sta_cp", QVariant()}});
    for (const char* number : {"13", "14", "15", "16"}) {
        ScreenPages pages(t.groups(number));
        const QString page = nextPage(pages, number);
        EXPECT_EQ(at(page, "CA TOTAL REALISE "), QStringList{"0 1600"}) << number;
        EXPECT_EQ(at(page, "0.00").size(), 2) << number;
        EXPECT_FALSE(pages.drawNext(view.printer(), number, "", "", names)) << number;
    }
}

TEST_F(StatisticPages, StatisticFiftyTwoContinuesALongFamilyOnTheNextPage) {
    t.addParam("A", "010", "PROTHESES");
    // Forty invoices, 000001 to 000040, all in family 010, each with amount 1 and one client.
    for (int i = 1; i <= 40; ++i)
        t.addStat("000001", "A", 1,
                  {{"sta_fam", "010"}, {"sta_no", QString("%1").arg(i, 6, 10, QChar('0'))}});
    ScreenPages pages(t.groups("52"));
    const QString first = nextPage(pages, "52");
    // The family heading sits at y 1200 and each invoice number at x 3000, starting at 1400. At
    // 200 per line, (7200 - 1400) / 200 + 1 = 30 invoices fill the first page, and no totals are
    // drawn there yet.
    EXPECT_EQ(at(first, "010"), QStringList{"0 1200"});
    EXPECT_EQ(at(first, "000001"), QStringList{"3000 1400"});
    EXPECT_EQ(count(first, "0000"), 30);  // invoices down to Y 7200
    EXPECT_TRUE(at(first, "TOTAUX").isEmpty());
    const QString second = nextPage(pages, "52");
    EXPECT_EQ(at(second, "010"), QStringList{"0 1200"});  // the family's heading again
    EXPECT_EQ(at(second, "000031"), QStringList{"3000 1400"});
    EXPECT_EQ(at(second, "TOTAUX").size(), 1);
    // amount and quantity of the family, the client and the grand total
    EXPECT_EQ(at(second, "40.00").size(), 6);
}

// The column head names the amounts: its "C.A. réalisé" ends where they end, in the view's font
// (blanks of a proportional font are narrow: padded with them it stood far left of its column).
TEST_F(StatisticPages, TheAmountHeadEndsOverTheAmounts) {
    // Amount 1234.5 gives every statistic a group line. The pattern reads the head drawn at y 900:
    // its x, font family, size, optional bold flag B, and its text up to "C.A. réalisé".
    t.addStat("000001", "A", 1234.5);
    const QRegularExpression head(
        R"re(^text (-?\d+) 900 "([^"]*)" ([\d.]+) (B )?"(.*C\.A\. réalisé)"$)re",
        QRegularExpression::MultilineOption);
    for (const char* n : {"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10", "11",
                          "12", "13", "14", "15", "16", "17", "51", "52", "96", "97", "98"}) {
        ScreenPages pages(t.groups(n));
        const QString page = nextPage(pages, n);
        const auto m = head.match(page);
        ASSERT_TRUE(m.hasMatch()) << n;
        // The font is rebuilt from the recorded spec, so the advance is measured the way the view
        // draws it.
        const print::FontSpec font{m.captured(2), m.captured(3).toDouble(),
                                   !m.captured(4).isEmpty(), false};
        // The head ends at x plus the advance of its text in that font, in twips. Every listed
        // statistic must end within 1 of 7000, so a head drawn at x 5200 would need an advance of
        // 1800.
        const double end = m.captured(1).toDouble() +
                           QFontMetricsF(print::twipsFont(font)).horizontalAdvance(m.captured(5));
        EXPECT_NEAR(end, 7000, 1) << n << " " << m.captured(0).toStdString();
    }
}

}  // namespace
}  // namespace borvex::reports::stats
