// The printed inventories: the four unit editions in their detailed and summary forms, and the
// article inventory of 50 lines a page. Golden files of the recording printer.
#include "reports/inventory_print.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "platform/print/recording_backend.h"
#include "printing/layout_checker.h"
#include "reports/inventory.h"
#include "reports_fixture.h"
#include "stock/stock_entry_screen.h"

namespace borvex::reports {
namespace {

// Holds the recording printer together with the last document it produced: the backend's callback
// replaces text with the document it is handed, so after several prints text holds only the
// latest.
struct Recorder {
    print::Printer printer{
        std::make_unique<print::RecordingBackend>([this](const QString& doc) { text = doc; }),
        {},
        QStringLiteral("test")};
    QString text;
    // Counts the lines of the recording that begin with "page ", which these tests take as the
    // number of pages.
    int pages() const {
        return int(text.count(QRegularExpression("^page ", QRegularExpression::MultilineOption)));
    }
    // The Y of the texts equal to `value`, in order.
    QList<int> yOf(const QString& value) const {
        QList<int> ys;
        // Matches recorded lines of the form text X Y … "value" and captures Y as group 2; the
        // value is escaped so that any regex characters in it, such as the dots or parentheses of
        // a label, match literally.
        const QRegularExpression line(
            QStringLiteral("^text (\\d+) (\\d+) .* \"%1\"$").arg(QRegularExpression::escape(value)),
            QRegularExpression::MultilineOption);
        for (auto m = line.globalMatch(text); m.hasNext();) ys << m.next().captured(2).toInt();
        return ys;
    }
};

class InventoryPrint : public ::testing::Test {
protected:
    // Two named depots and seven units, one of them invoiced; the helper defaults the state to
    // "N".
    void SetUp() override {
        t.addParam("D", "001", "DEPOT CENTRAL");
        t.addParam("D", "002", "CLINIQUE DU PARC");
        const auto unit = [this](const char* imm, const char* depot, const char* ref,
                                 const QVariant& label, const QVariant& price,
                                 const char* state = "N") {
            t.addUnit(imm, {{"num_dep", depot},
                            {"ref_art", ref},
                            {"pro_li1", label},
                            {"pro_pac", price},
                            {"tes_vte", state}});
        };
        // The six listed units are priced 1234.5 + 120.5 + 120.5 + 10 + 99.99 = 1585.49, and
        // 20000003's null price adds nothing; this is the total that every edition must print.
        unit("20000004", "002", "A100", "Tige fémorale", 1234.5);
        unit("20000001", "001", "A100", "Tige fémorale", 120.5);
        unit("20000003", "001", "B200", QVariant(), QVariant());  // no label, no price
        unit("20000002", "001", "A100", "Tige fémorale", 120.5);
        unit("20000005", "002", "", "Sans référence", 10);         // no reference
        unit("20000006", "", "C300", "Cotyle", 99.99);             // no depot
        unit("20000007", "001", "A100", "Tige vendue", 500, "O");  // invoiced: not listed
    }
    // Builds the selection for the edition, reads its rows with the inventory columns and prints
    // them; the depot-name callback looks the code up in the depot parameters, and an unknown or
    // empty code gives an empty name.
    QString print(int edition, bool detailed) {
        const UnitInventory s = buildUnitInventory({.Option12 = edition});
        Recorder r;
        printUnitInventory(r.printer, selectUnits(t.main, s.query, kInventoryUnitColumns),
                           {edition, detailed, s.txt_sel, "SOCIETE TEST", [this](const QString& d) {
                                return stock::depotName(t.main, d).value_or(QString());
                            }});
        return r.text;
    }
    // The date, time and comma separator are pinned so that the golden files and the "6,00" and "1
    // 585,49" checks do not depend on the machine running them.
    text::ScopedToday today{QDate(2024, 3, 14)};
    text::ScopedTime now{QTime(9, 30)};
    text::ScopedNumberSymbols comma{QChar(',')};
    testing::ReportsContext t;
};

TEST_F(InventoryPrint, FourUnitEditionsInBothForms) {
    // The loop indexes names by the edition value, so the four editions from ByImmatriculation to
    // DepotRecap must run 0 to 3 in this order.
    const char* names[] = {"immat", "reference", "depot_reference", "recap_depot"};
    for (int edition = ByImmatriculation; edition <= DepotRecap; ++edition)
        for (bool detailed : {true, false}) {
            const QString name = QStringLiteral("inventaire_produits_%1_%2")
                                     .arg(names[edition], detailed ? "detail" : "recap");
            SCOPED_TRACE(name.toStdString());
            const QString text = print(edition, detailed);
            testing::expectGolden(name, text);
            // Six units valued 1 585,49 whatever the edition.
            EXPECT_TRUE(text.contains("TOTAUX DE L'INVENTAIRE : QUANTITE 6,00"))
                << text.toStdString();
            EXPECT_TRUE(text.contains("\"1 585,49\"")) << text.toStdString();
        }
}

TEST_F(InventoryPrint, FiftyUnitLinesAPageAndTheTotalsAfterTheLast) {
    // Adds 45 units in depot 001 with no label or price to the six listed fixture units.
    for (int i = 0; i < 45; ++i)
        t.addUnit(QString::number(21000000 + i),
                  {{"num_dep", "001"}, {"ref_art", "B100"}, {"tes_vte", "N"}});
    // 51 units: 50 lines on the first page, one and the totals on the second.
    Recorder r;
    // Sorted by immatriculation, the six 2000000x units come first, so 21000043 is the fiftieth
    // row and 21000044 the fifty-first.
    const UnitInventory s = buildUnitInventory({.Option12 = ByImmatriculation});
    printUnitInventory(r.printer, selectUnits(t.main, s.query, kInventoryUnitColumns),
                       {ByImmatriculation, true, s.txt_sel, "SOCIETE TEST", {}});
    EXPECT_EQ(r.pages(), 2);
    // Rows step 250 down from 1600: row 50 sits at 1600 + 49 × 250 = 13850, and the first row of
    // page 2 is back at 1600.
    EXPECT_EQ(r.yOf("2021000043"), QList<int>{13850});
    EXPECT_EQ(r.yOf("2021000044"), QList<int>{1600});
    EXPECT_EQ(r.yOf("Page : 2"), QList<int>{450});
    // Each page has rules at 700 and 1100; page 2 has two more, at 1850 and 2350, below its single
    // row, where the totals follow.
    EXPECT_EQ(r.yOf(QString(150, '_')), (QList<int>{700, 1100, 700, 1100, 1850, 2350}));
}

TEST_F(InventoryPrint, ADepotOfThirtyOneUnitsKeepsItsQuantityOffTheRules) {
    // These 28 units and the fixture's three listed units in depot 001 (20000001, 20000002 and
    // 20000003) make 31; 20000007 is invoiced and is not counted.
    for (int i = 0; i < 28; ++i)
        t.addUnit(QString::number(21000000 + i),
                  {{"num_dep", "001"}, {"ref_art", "B100"}, {"pro_pac", 10}, {"tes_vte", "N"}});
    for (const int edition : {ByDepotReference, DepotRecap}) {
        const QString text = print(edition, true);
        ASSERT_TRUE(text.contains("Quantité : 31,00")) << edition;
        testing::LayoutExpectations expect;
        expect.rulesPastTheEdge = true;
        // Every fault the layout checker reports is streamed with the edition, so a failure shows
        // which of the two depot editions broke.
        const QStringList faults = testing::layoutFaults(text, expect);
        EXPECT_TRUE(faults.isEmpty()) << edition << "\n" << faults.join('\n').toStdString();
    }
}

// The row number drives the nulls: the label is null for multiples of 7, the stock for multiples
// of 5 and the price for multiples of 4; otherwise the stock cycles 1 to 3 and the price is n ×
// 1.5. For example, n = 20 has a label but neither stock nor price.
db::Record article(int n) {
    db::Record a = testing::row(
        {{"art_ref", QString("REF%1").arg(n, 3, 10, QChar('0'))},
         {"art_li1", n % 7 == 0 ? QVariant() : QVariant("Article " + QString::number(n))},
         {"art_stk", n % 5 == 0 ? QVariant() : QVariant(n % 3 + 1)},
         {"art_pam", n % 4 == 0 ? QVariant() : QVariant(n * 1.5)}});
    // Row 1 is given stock 2 and price 10.125, so the first line's value checks a three-decimal
    // product.
    if (n == 1) {
        a.set("art_stk", 2);
        a.set("art_pam", 10.125);
    }
    return a;
}

QVector<db::Record> articles(int count) {
    QVector<db::Record> rows;
    for (int i = 1; i <= count; ++i) rows << article(i);
    return rows;
}

TEST_F(InventoryPrint, ArticlesFiftyAPage) {
    Recorder fifty;
    printArticleInventory(fifty.printer, articles(50), "Sélection :", "SOCIETE TEST", {});
    EXPECT_EQ(fifty.pages(), 1);
    // REF050, the last of fifty rows, is at 13850, and the totals follow 500 lower at 14350 on the
    // same page; fifty rows and the totals therefore fit on one page.
    EXPECT_EQ(fifty.yOf("REF050"), QList<int>{13850});
    EXPECT_EQ(fifty.yOf("TOTAUX DE L'INVENTAIRE"), QList<int>{14350});
    // With an empty date the title is the plain "INVENTAIRE ARTICLES", on the same header line as
    // "Page : 1/1".
    EXPECT_EQ(fifty.yOf("Page : 1/1"), QList<int>{450});
    EXPECT_EQ(fifty.yOf("INVENTAIRE ARTICLES"), QList<int>{450});
    EXPECT_EQ(fifty.yOf("20,250"), QList<int>{1600});  // 2 x 10.125, unrounded

    Recorder r;
    // The date passed last goes into the title, which is repeated on both pages of 51 rows; REF051
    // opens page 2 at the first row position, 1600.
    printArticleInventory(r.printer, articles(51), "Sélection : art.suivi ", "SOCIETE TEST",
                          "31/12/2013");
    EXPECT_EQ(r.pages(), 2);
    EXPECT_EQ(r.yOf("REF051"), QList<int>{1600});
    EXPECT_EQ(r.yOf("INVENTAIRE ARTICLES AU 31/12/2013").size(), 2);
    testing::expectGolden("inventaire_articles_51", r.text);
}

}  // namespace
}  // namespace borvex::reports
