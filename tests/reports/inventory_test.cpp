// The inventory's selections: units not invoiced by each criterion and sort, articles by each
// criterion, their readable texts, and the article stock at a date computed without writing
// art_stk.
#include "reports/inventory.h"

#include <gtest/gtest.h>

#include "reports_fixture.h"
#include "sales/pricing.h"
#include "sales/sales_fixture.h"
#include "sales/tracked_lines.h"

namespace borvex::reports {
namespace {

// Six units over three depots and four states: 00000003 is the only unit in state "O" and no case
// returns it, 00000004 alone has the depot family F1, and 00000005's reference contains a quote.
class UnitInventorySelect : public ::testing::Test {
protected:
    void SetUp() override {
        t.addUnit("00000001", {{"ref_art", "B200"}, {"num_dep", "002"}, {"tes_vte", "N"}});
        t.addUnit("00000002", {{"ref_art", "A100"}, {"num_dep", "001"}, {"tes_vte", "L"}});
        t.addUnit("00000003", {{"ref_art", "A100"}, {"num_dep", "001"}, {"tes_vte", "O"}});
        t.addUnit("00000004",
                  {{"ref_art", "C300"}, {"num_dep", "001"}, {"tes_vte", "A"}, {"fam_dep", "F1"}});
        t.addUnit("00000005", {{"ref_art", "A'1"}, {"num_dep", "003"}, {"tes_vte", "N"}});
        t.addUnit("00000006", {{"ref_art", "B200"}, {"num_dep", "001"}, {"tes_vte", "N"}});
    }
    // Returns the immatriculations in the order selectUnits yields them, so each case checks the
    // sort as well as which units are kept.
    QStringList select(const UnitInventory& s) {
        QStringList imms;
        for (const db::Record& r : selectUnits(t.main, s.query, kInventoryUnitColumns))
            imms << r.text("imm_art");
        return imms;
    }
    testing::ReportsContext t;
};

TEST_F(UnitInventorySelect, RowsOrderAndReadableText) {
    // Each case gives the criteria, the expected immatriculations in order and the readable text.
    // With no sort chosen the rows come by depot, 001 (00000002, 00000004, 00000006) before 002
    // and 003, and units in states "L" and "A" are listed with those in "N".
    const struct {
        const char* what;
        UnitInventoryCriteria c;
        QStringList imms;
        QString txt;
    } cases[] = {
        // Sold units never; no criterion: every other unit, by depot only.
        {"nothing",
         {},
         {"00000002", "00000004", "00000006", "00000001", "00000005"},
         "Sélection :"},
        {"range, depot, by reference",
         {.txtdebref = "A100", .txtfinref = "B200", .txtnumdep = "001", .Option12 = ByReference},
         {"00000002", "00000006"},
         "Sélection : référence >= 'A100' et référence <= 'B200' "},
        {"one reference wins over the range",
         {.txtref = "B200", .txtdebref = "C", .Option12 = ByImmatriculation},
         {"00000001", "00000006"},
         "Sélection : référence = 'B200' "},
        {"immatriculations",
         {.txtdebimm = "00000002", .txtfinimm = "00000004", .Option12 = ByImmatriculation},
         {"00000002", "00000004"},
         "Sélection : immat >= '00000002' et immat <= '00000004' "},
        {"depot family, not named", {.txtfamd = "F1"}, {"00000004"}, "Sélection :"},
        {"a quote in a reference",
         {.txtref = "A'1"},
         {"00000005"},
         "Sélection : référence = 'A'1' "},
        {"by depot and reference",
         {.Option12 = ByDepotReference},
         {"00000002", "00000006", "00000004", "00000001", "00000005"},
         "Sélection :"},
    };
    // The depot number and the depot family filter the rows but never appear in txt_sel. The
    // quoted reference A'1 is shown as typed yet still matches 00000005. By depot and reference,
    // depot 001 comes out as A100, B200, C300.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const UnitInventory s = buildUnitInventory(c.c);
        EXPECT_EQ(select(s), c.imms);
        // countUnits runs on the same query and must give the same number as the rows returned.
        EXPECT_EQ(countUnits(t.main, s.query), c.imms.size());
        EXPECT_EQ(s.txt_sel, c.txt);
    }
}

class ArticleInventorySelect : public ::testing::Test {
protected:
    // The stocks are 3, -2, 0, none and 1. With no criterion only nonzero stocks are listed, so A3
    // (0) and A4 (no art_stk) drop out in every case; A1 has art_aig "O" and A2 has "K".
    void SetUp() override {
        t.addArticle(
            "A1", {{"art_stk", 3}, {"art_cpt", "700000000"}, {"art_fam", "002"}, {"art_aig", "O"}});
        t.addArticle("A2", {{"art_stk", -2},
                            {"art_cpt", "700000000"},
                            {"art_fam", "002"},
                            {"art_aig", "K"},
                            {"art_fou", "000017"}});
        t.addArticle("A3", {{"art_stk", 0}, {"art_cpt", "700000000"}, {"art_aig", "O"}});
        t.addArticle("A4", {{"art_cpta", "607000000"}, {"art_aig", "O"}});  // no stock at all
        t.addArticle("B'5", {{"art_stk", 1},
                             {"art_cpte", "701000000"},
                             {"art_cpts", "310000000"},
                             {"art_aig", "O"}});
    }
    // selectArticles takes the whole inventory rather than a query, because a dated inventory
    // computes its stock (see StockAtDate).
    QStringList select(const ArticleInventory& s) {
        QStringList refs;
        for (const db::Record& r : selectArticles(t.main, s)) refs << r.text("art_ref");
        return refs;
    }
    testing::ReportsContext t;
};

TEST_F(ArticleInventorySelect, RowsAndReadableText) {
    const struct {
        const char* what;
        ArticleInventoryCriteria c;
        QStringList refs;
        QString txt;
    } cases[] = {
        {"nothing: a stock, negative included", {}, {"A1", "A2", "B'5"}, "Sélection :"},
        {"accounts, family, tracked",
         {.Txtcpt = "700000000", .txtfam = "002", .Option4 = 0},
         {"A1"},
         "Sélection : vente = '700000000' et fam = '002' et art.suivi "},
        {"not tracked, supplier",
         {.txtfou = "000017", .Option4 = 1},
         {"A2"},
         "Sélection : fourn = '000017' et art. non suivi "},
        {"export and stock accounts, a quote",
         {.txtref = "B'5", .Txtcpte = "701000000", .Txtcpts = "310000000"},
         {"B'5"},
         "Sélection : référence = 'B'5' et export = '701000000' et stock = '310000000' "},
        {"reference range",
         {.txtdebref = "A2", .txtfinref = "A4"},
         {"A2"},
         "Sélection : référence >= 'A2' et référence <= 'A4' "},
        {"purchase account of an article without stock",
         {.Txtcpta = "607000000"},
         {},
         "Sélection : achat = '607000000' "},
    };
    // Option4 = 0 keeps the articles with art_aig "O" (A1 here) and 1 keeps the others (A2 with
    // "K"). The range A2..A4 covers three articles, but only A2 has stock. The purchase account
    // matches only A4, which has no stock, so nothing is listed although the text still names the
    // account.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ArticleInventory s = buildArticleInventory(c.c);
        // No Mskdat is given, so the inventory is undated, and the filters work on the stored
        // art_stk.
        EXPECT_FALSE(s.dated());
        EXPECT_EQ(select(s), c.refs);
        EXPECT_EQ(countArticles(t.main, s), c.refs.size());
        EXPECT_EQ(s.txt_sel, c.txt);
    }
}

// The stock at 31/12/2013 of tracked articles, from their units.
class StockAtDate : public ::testing::Test {
protected:
    // T1's stock at 31/12/2013 traced: 00000001 (N), 00000002 (L), 00000003 (A) and 00000004 (sold
    // 10/01/2014) count. 00000005, sold on the date, and 00000006, sold before it, do not, and
    // 00000007 and 00000008 entered later. That gives 4, against art_stk 9.
    void SetUp() override {
        // T1: today 9 in the article, 4 at the date.
        t.addArticle("T1",
                     {{"art_stk", 9}, {"art_aig", "O"}, {"art_li1", "Tige"}, {"art_pam", 10.5}});
        unit("00000001", "T1", "20131001", "N");
        unit("00000002", "T1", "20131001", "L", "20140105");  // delivered: in stock
        unit("00000003", "T1", "20131001", "A");              // inside a set: in stock
        unit("00000004", "T1", "20131001", "O", "20140110");  // invoiced after the date
        unit("00000005", "T1", "20131001", "O", "20131231");  // invoiced on the date
        unit("00000006", "T1", "20131001", "O", "20130601");  // invoiced before
        unit("00000007", "T1", "20140102", "N");              // entered after the date
        unit("00000008", "T1", "20140102", "O", "20140201");  // entered and sold after
        // T2: no stock today, 1 at the date.
        t.addArticle("T2", {{"art_stk", 0}, {"art_aig", "O"}});
        // Entered 01/01/2013 and sold 01/03/2014, this unit was in stock at the date.
        unit("00000009", "T2", "20130101", "O", "20140301");
        // T3: stock today, none at the date.
        t.addArticle("T3", {{"art_stk", 2}, {"art_aig", "O"}});
        // Both T3 units entered on 01/02/2014, after the date, so T3 is absent at 31/12/2013
        // although its art_stk is 2.
        unit("00000010", "T3", "20140201", "N");
        unit("00000011", "T3", "20140201", "N");
        // K1: not tracked, no unit.
        t.addArticle("K1", {{"art_stk", 5}, {"art_aig", "K"}});
    }
    // The entry date goes into tri_liv and the sale date into tri_vte, both as yyyymmdd text; an
    // empty sold leaves tri_vte null.
    void unit(const QString& imm, const QString& ref, const QString& entered, const QString& state,
              const QString& sold = {}) {
        t.addUnit(imm, {{"ref_art", ref},
                        {"tri_liv", entered},
                        {"tes_vte", state},
                        {"tri_vte", sold.isEmpty() ? QVariant() : QVariant(sold)}});
    }
    // Reads every article's stored art_stk as ref=stock, sorted, so a snapshot taken before a
    // selection can be compared with one taken after.
    QStringList stocks() {
        return t.column(t.main,
                        "SELECT art_ref || '=' || art_stk FROM strarticle ORDER BY art_ref");
    }
    testing::ReportsContext t;
};

TEST_F(StockAtDate, CountsUnitsEnteredAndNotYetSoldWithoutWritingTheArticles) {
    const QStringList before = stocks();
    const ArticleInventory s = buildArticleInventory({.Mskdat = "31/12/2013"});
    ASSERT_FALSE(s.refusal);
    // Mskdat in dd/mm/yyyy is turned into yyyymmdd: "31/12/2013" gives "20131231".
    EXPECT_EQ(s.dat_inv, "20131231");
    QStringList got;
    for (const db::Record& r : selectArticles(t.main, s))
        got << r.text("art_ref") + "=" + QString::number(r.number("art_stk"));
    // Only articles with units in stock at the date are listed: T3 had none then, and K1 is not
    // listed either.
    EXPECT_EQ(got, (QStringList{"T1=4", "T2=1"}));
    EXPECT_EQ(countArticles(t.main, s), 2);
    // Comparing with the snapshot shows that the dated selection wrote nothing back to art_stk.
    EXPECT_EQ(stocks(), before);

    // The other criteria apply on top; the price comes along for the value.
    const ArticleInventory one =
        buildArticleInventory({.txtref = "T1", .Option4 = 0, .Mskdat = "31/12/2013"});
    const QVector<db::Record> rows = selectArticles(t.main, one);
    ASSERT_EQ(rows.size(), 1);
    // The row also carries the article's art_pam and art_li1, so the price is available for the
    // value.
    EXPECT_EQ(rows[0].number("art_pam"), 10.5);
    EXPECT_EQ(rows[0].text("art_li1"), "Tige");
    EXPECT_EQ(one.txt_sel, "Sélection : référence = 'T1' et art.suivi ");
}

TEST_F(StockAtDate, DatesWithNoStockOrNoDate) {
    // Before any unit entered: nothing to list (the window says so).
    EXPECT_EQ(countArticles(t.main, buildArticleInventory({.Mskdat = "01/01/2012"})), 0);
    // Much later: what is not sold today, the kept art_stk playing no part.
    QStringList got;
    // At 01/01/2020, T1 keeps 00000001, 00000002, 00000003 and 00000007 (4), while 00000004,
    // 00000005, 00000006 and 00000008 were sold by then. 00000002 still counts despite tri_vte
    // 05/01/2014 because its state is L. T2's only unit was sold in 2014, and both T3 units
    // remain.
    for (const db::Record& r :
         selectArticles(t.main, buildArticleInventory({.Mskdat = "01/01/2020"})))
        got << r.text("art_ref") + "=" + QString::number(r.number("art_stk"));
    EXPECT_EQ(got, (QStringList{"T1=4", "T3=2"}));
    // Each of these is refused: there is no 31 February, the day and month have only one digit,
    // and the last is letters.
    for (const QString& wrong : {"31/02/2013", "1/2/2013", "ab/cd/efgh"}) {
        SCOPED_TRACE(wrong.toStdString());
        const ArticleInventory s = buildArticleInventory({.Mskdat = wrong});
        EXPECT_EQ(s.refusal.value_or(""), kInvalidInventoryDate);
    }
}

// Where a unit stood at the date comes from its movements, each dated by its document: a unit
// invoiced on 01/10 and taken back by a credit note dated 20/10 but written on 23/10 was at the
// client in between, and back in stock from the credit note's date.
TEST(StockAtDateFromMovements, AUnitTakenBackByACreditNoteWasAtTheClientInBetween) {
    // PROTH starts with art_stk 2 and two units entered on 02/09/2024; only 24090001 is invoiced
    // and then credited.
    testing::SalesFixture s;
    s.addArticle("PROTH", "O", {{"art_stk", 2.0}});
    s.addUnit("24090001", "PROTH", "N", "123", {{"tri_liv", "20240902"}});
    s.addUnit("24090002", "PROTH", "N", "001", {{"tri_liv", "20240902"}});  // never moves
    sales::TrackedLines lines;
    lines.price = *sales::priceArticle(s.db(), "PROTH", s.pricing());
    lines.depots = sales::allowedDepots(sales::DocKind::Invoice, "N", "123", "");
    lines.returnDepot = "001";
    // The invoice has to be written before the credit note that takes the same unit back; both go
    // through writeTrackedLines with the same price, depots and return depot.
    for (const auto& [kind, date] : {std::pair{sales::DocKind::Invoice, "01/10/2024"},
                                     std::pair{sales::DocKind::Credit, "20/10/2024"}}) {
        const sales::DocumentKey key = s.create(kind, date);
        ASSERT_TRUE(
            sales::writeTrackedLines(s.store, kind, key, {sales::unitKeyOf("24090001")}, lines)
                .ok());
    }
    db::Database main = s.dossier.open("borvex.mdb");
    // The credit note's movement rows ('AVO') are redated to 23/10. The cases at 20 and 21/10 then
    // show the stock following the document's own date, not mvt_dat.
    main.exec("UPDATE strmouvement SET mvt_dat = '20241023' WHERE mvt_typ = 'AVO'");

    // 01/09 is before the units entered, so nothing is listed. 01/10 gives 1 because a unit
    // invoiced on the date is out that same day, and 20/10 gives 2 because it is back from the
    // credit note's date.
    const struct {
        const char* date;
        QStringList stock;
    } cases[] = {
        {"01/09/2024", {}},                                        // before the units entered
        {"30/09/2024", {"PROTH=2"}}, {"01/10/2024", {"PROTH=1"}},  // invoiced that day
        {"15/10/2024", {"PROTH=1"}}, {"20/10/2024", {"PROTH=2"}},  // back that day
        {"21/10/2024", {"PROTH=2"}}, {"25/10/2024", {"PROTH=2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        const ArticleInventory inventory = buildArticleInventory({.Mskdat = c.date});
        QStringList got;
        // Both the rows and the count are read from the database the sales fixture wrote to,
        // opened as main above.
        for (const db::Record& r : selectArticles(main, inventory))
            got << r.text("art_ref") + "=" + QString::number(r.number("art_stk"));
        EXPECT_EQ(got, c.stock);
        EXPECT_EQ(countArticles(main, inventory), c.stock.size());
    }
}

}  // namespace
}  // namespace borvex::reports
