// Proformas: header checks and numbering, lines and their numbers, pricing and amounts, due
// dates, deletions and the footer total, on proforma.mdb.
#include <gtest/gtest.h>

#include <QSet>
#include <thread>

#include "platform/text/dates.h"
#include "proforma_fixture.h"
#include "sales/footer.h"
#include "sales/numbering.h"
#include "sales/plain_documents.h"

namespace borvex::sales {
namespace {

namespace pf = proforma;
namespace nt = sales::plain;
using testing::ProformaFixture;

// Each refusal case makes several fields wrong at once, so the message and focus show which check
// runs first: the client before the order date, the order date before the document date, both
// dates before their order, and the currency last. In "bad order date" the document date "xx" is
// also invalid, yet Mskdatc is named. In "bad date" the empty mask "__/__/____" passes as an order
// date and only Mskdatf is refused.
TEST(ProformaHeader, ChecksInTheirOrderThenWritesTheHeader) {
    ProformaFixture t;
    struct Case {
        const char* what;
        QString client, orderDate, date, currency;
        QString message, focus;
    };
    const Case cases[] = {
        {"no client", "", "99/99/9999", "31/02/2024", "XXX", "Client obligatoire", "txtclt"},
        {"bad order date", "000123", "31/02/2024", "xx", "XXX", "Date invalide", "Mskdatc"},
        {"bad date", "000123", "__/__/____", "31/02/2024", "XXX", "Date invalide", "Mskdatf"},
        {"order after", "000123", "03/01/2024", "02/01/2024", "XXX",
         "Date commande > date du document", "Mskdatc"},
        {"currency", "000123", "31/12/2023", "02/01/2024", "XXX", "Monnaie inconnue", "Txtmon"},
    };
    for (const Case& c : cases) {
        // Each case starts from the fixture's valid header, so only the four fields overwritten
        // here can cause the refusal.
        pf::HeaderInput in = t.header();
        in.txtclt = c.client;
        in.Mskdatc = c.orderDate;
        in.Mskdatf = c.date;
        in.Txtmon = c.currency;
        const pf::HeaderSaved s = pf::createProforma(t.proformas, in);
        ASSERT_TRUE(s.refusal) << c.what;
        EXPECT_EQ(s.refusal->message, c.message) << c.what;
        EXPECT_EQ(s.refusal->focus, c.focus) << c.what;
    }
    // A refusal writes no header row: after five refused cases strface is still empty.
    EXPECT_EQ(t.pdb().scalar("SELECT COUNT(*) FROM strface").toInt(), 0);

    // An order date the same day is accepted; an empty one is stored empty.
    pf::HeaderInput in = t.header("02/01/2024");
    // An order date equal to the document date is accepted, so the "later than" check is strict.
    in.Mskdatc = "02/01/2024";
    const pf::HeaderSaved s = pf::createProforma(t.proformas, in);
    ASSERT_FALSE(s.refusal);
    // The first proforma of an empty file takes 000001, keyed by the year of its date.
    EXPECT_EQ(s.key, (DocumentKey{"2024", "000001"}));
    EXPECT_EQ(s.lblmon, "Euro");
    // The header made by t.create has an empty order date. tri_datf is the date turned into a
    // sortable key: 15/03/2024 gives 20240315.
    const DocumentKey second = t.create("15/03/2024");
    const db::Record h = t.headerRow(second);
    EXPECT_EQ(h.text("fac_no"), "000002");
    EXPECT_EQ(h.text("fac_datc"), "");
    EXPECT_EQ(h.text("tri_datf"), "20240315");
    EXPECT_EQ(h.text("fac_pat"), "DUPONT");
    // fac_cpt "N" is a proforma not yet transferred; the tests below set "T" to stand for a
    // transferred one, and a transfer writes "T" itself.
    EXPECT_EQ(h.text("fac_cpt"), "N");
    EXPECT_EQ(h.text("fac_blv"), "000000");
    EXPECT_EQ(h.text("fac_exp"), "N");
    EXPECT_EQ(h.number("fac_eur"), 100000);
    // The payment mode and fac_trs are left null at creation and the HT total at 0; the footer
    // fills them later.
    EXPECT_TRUE(h.value("fac_rglt").isNull());
    EXPECT_TRUE(h.value("fac_trs").isNull());
    EXPECT_EQ(h.number("fac_ht"), 0);
}

// One number series runs over every year: 2023's 000123 makes the first 2024 proforma 000124.
TEST(ProformaHeader, OneNumberSeriesOverTheYearsTakenInsideTheWrite) {
    ProformaFixture t;
    t.addProformaHeader("2023", "000123");
    EXPECT_EQ(t.create("10/01/2024").number, "000124");  // a new year goes on
    // A second workstation, its own connection, writes between: numbers never repeat.
    DocumentStore other = pf::openProformas(t.state);
    const pf::HeaderSaved theirs = pf::createProforma(other, t.header("11/01/2024"));
    EXPECT_EQ(theirs.key.number, "000125");
    EXPECT_EQ(t.create("11/01/2024").number, "000126");
    // The renumbering's placeholder decides the next number; a number still in use in any
    // year is passed.
    t.addProformaHeader("2024", "000122");
    EXPECT_EQ(t.create("12/01/2024").number, "000127");
    // The last one deleted: its number comes again.
    const DocumentKey last{"2024", "000127"};
    // Deleting the highest proforma frees its number, so the next proforma is 000127 again, one
    // past the remaining 000126.
    ASSERT_TRUE(pf::deleteProforma(t.proformas, last).ok());
    EXPECT_EQ(t.create("12/01/2024").number, "000127");
}

TEST(ProformaHeader, TwoWorkstationsCreatingAtOnceNeverShareANumber) {
    ProformaFixture t;
    // 20 creations per station, 40 in all.
    constexpr int kPerStation = 20;
    // Each thread appends only to its own list, so the lists need no lock; they are read only
    // after both joins.
    QStringList taken[2];
    // One station dates its proformas in another year: the series is one.
    const pf::HeaderInput inputs[2] = {t.header("15/03/2024"), t.header("15/03/2025")};
    std::thread stations[2];
    for (int s = 0; s < 2; ++s) {
        stations[s] = std::thread([&, s] {
            // Each thread opens its own store, so the creations of the two threads race on
            // separate connections to one file.
            DocumentStore store = pf::openProformas(t.state);
            const pf::HeaderInput& in = inputs[s];
            for (int i = 0; i < kPerStation; ++i)
                taken[s] << pf::createProforma(store, in).key.number;
        });
    }
    for (std::thread& s : stations) s.join();
    QSet<QString> all;
    for (const QStringList& list : taken)
        for (const QString& n : list) all.insert(n);
    // 40 distinct numbers from 40 creations means no number was handed out twice, although one
    // station dates its proformas in 2025. 000001 and 000040 show that the single series starts at
    // 1 and reaches 40.
    EXPECT_EQ(all.size(), 2 * kPerStation);
    EXPECT_TRUE(all.contains("000001"));
    EXPECT_TRUE(all.contains("000040"));
}

TEST(ProformaHeader, AModificationRewritesOnlyItsOwnProformaAndNeverATransferredOne) {
    ProformaFixture t;
    // a is 2024/000001.
    const DocumentKey a = t.create();
    // Another proforma carrying the same number in another year (older data).
    t.addProformaHeader("2023", a.number, {{"fac_pat", "AUTRE"}, {"fac_cpt", "T"}});
    // The input's date 20/03/2024, client 000456 and name differ from a's. Only the reference and
    // patient fields are taken from it.
    pf::HeaderInput in = t.header("20/03/2024", "000456");
    in.txtrefc = "NOUVELLE";
    in.txtpat = "MARTIN";
    in.Txtnom = "AUTRE NOM";
    const pf::HeaderSaved s = pf::modifyProforma(t.proformas, a, in);
    ASSERT_FALSE(s.refusal);
    const db::Record h = t.headerRow(a);
    EXPECT_EQ(h.text("fac_refc"), "NOUVELLE");
    EXPECT_EQ(h.text("fac_pat"), "MARTIN");
    EXPECT_EQ(h.text("fac_datc"), "");  // an empty order date is stored empty
    EXPECT_EQ(h.text("fac_clt"), "000123");  // client, name and date stay
    EXPECT_EQ(h.text("fac_nom"), "CLINIQUE DU PORT");
    EXPECT_EQ(h.text("fac_datf"), "15/03/2024");
    EXPECT_EQ(t.headerRow({"2023", a.number}).text("fac_pat"), "AUTRE");
    EXPECT_EQ(t.headerRow({"2023", a.number}).text("fac_cpt"), "T");

    // Once the 2024 row is marked "T", the same modification is refused and the mark stays.
    // modificationRefusal gives the same message from the file alone, with no input.
    t.pdb().exec("UPDATE strface SET fac_cpt = 'T' WHERE fac_aa = '2024'");
    const pf::HeaderSaved refused = pf::modifyProforma(t.proformas, a, in);
    ASSERT_TRUE(refused.refusal);
    EXPECT_EQ(refused.refusal->message, pf::msg::kTransferredNotModifiable);
    EXPECT_EQ(t.headerRow(a).text("fac_cpt"), "T");
    EXPECT_EQ(pf::modificationRefusal(t.pdb(), a), pf::msg::kTransferredNotModifiable);
}

TEST(ProformaLines, NumbersInStepsOfThreeWithInsertionsTextsAndAFullDocument) {
    ProformaFixture t;
    const DocumentKey k = t.create();
    EXPECT_EQ(pf::lastLine(t.pdb(), k), 0);
    EXPECT_EQ(pf::insertionProposal(t.pdb(), k), 4);
    // Lines go up in steps of three from 001: the article takes 001 and the free text 004. 000 is
    // the header's placeholder row in strfacl.
    ASSERT_TRUE(t.article(k, "K1", 2).ok());
    ASSERT_TRUE(t.freeText(k, "Livraison sous 8 jours").ok());
    EXPECT_EQ(t.lineCodes(k), (QStringList{"000", "001", "004"}));

    // A text article: its text's rows, then its label, one after the other.
    const pf::LineSaved block = t.textArticle(k, "AB\r\nCD");
    ASSERT_TRUE(block.ok());
    EXPECT_EQ(block.first, 7);
    EXPECT_EQ(block.last, 9);
    const QVector<db::Record> rows = t.proformaLines(k);
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[2].text("fac_li1"), "AB");
    // On a text row fac_remx holds the block's row count, 3 here, not a discount.
    EXPECT_EQ(rows[2].number("fac_remx"), 3);  // the block's rows, for the print
    EXPECT_EQ(rows[3].text("fac_li1"), "CD");
    EXPECT_EQ(rows[4].text("fac_li1"), "Notice");
    for (int i = 2; i < 5; ++i) {
        EXPECT_EQ(rows[i].text("fac_ref"), "TXTART");
        EXPECT_EQ(rows[i].number("fac_qte"), 0);
    }
    EXPECT_EQ(rows[1].text("fac_ref"), "TX");
    EXPECT_EQ(rows[1].text("fac_li1"), "Livraison sous 8 jours");
    // A long text line goes on over a second row: nothing typed is lost.
    ASSERT_TRUE(t.textArticle(k, QString(45, 'x')).ok());
    EXPECT_EQ(t.lineCodes(k).mid(6), (QStringList{"012", "013", "014"}));

    // Insertions: a free number; a number in use is refused when typed.
    EXPECT_EQ(pf::insertionProposal(t.pdb(), k), 17);
    // 004 is taken and is refused. A free 5 is returned both as a number and as three zero-padded
    // digits.
    EXPECT_EQ(pf::checkInsertNumber(t.pdb(), k, "4").refusal, pf::msg::kLineExists);
    const pf::InsertNumber five = pf::checkInsertNumber(t.pdb(), k, "5");
    EXPECT_EQ(five.number, 5);
    EXPECT_EQ(five.text, "005");
    // 0 is not an insertion number and gives no text; non-digits give number 0.
    EXPECT_EQ(pf::checkInsertNumber(t.pdb(), k, "0").text, "");
    EXPECT_EQ(pf::checkInsertNumber(t.pdb(), k, "abc").number, 0);
    // The article inserted at 5 lands between 004 and 007.
    ASSERT_TRUE(t.article(k, "N1", 1, 5).ok());
    // An insertion whose number box is still pending.
    pf::LineInput pending;
    pending.numberPending = true;
    pending.ref = "TX";
    pending.aig = "T";
    EXPECT_EQ(pf::saveLine(t.proformas, k, pending).refusal->message, pf::msg::kLineRequired);
    pending.numberBox = "6";
    const pf::LineSaved text = pf::saveLine(t.proformas, k, pending);
    EXPECT_EQ(text.refusal->message, pf::msg::kNoTextInsertion);
    EXPECT_TRUE(text.refusal->resetBox);
    pending.ref.clear();
    EXPECT_EQ(pf::saveLine(t.proformas, k, pending).refusal->message, pf::msg::kReferenceRequired);

    // The last line at 996 takes 999; past it the document is full; an insertion may use 999.
    const DocumentKey full = t.create();
    // The article inserted at 996 becomes the last line, so the next one takes 996 + 3 = 999, the
    // highest number. A free text after it would need 1002, so it is refused with entryEnds set.
    ASSERT_TRUE(t.article(full, "K1", 1, 996).ok());
    ASSERT_TRUE(t.article(full, "K1", 1).ok());
    EXPECT_EQ(t.lineCodes(full).last(), "999");
    const pf::LineSaved refused = t.freeText(full, "trop");
    EXPECT_EQ(refused.refusal->message, msg::kDocumentFull);
    EXPECT_TRUE(refused.entryEnds);
    const DocumentKey insert = t.create();
    // After 997 an appended line would need 1000, so only an explicit number still fits. A free
    // text at 999 is accepted, but a three-row text article at 998 would need 998 to 1000 and is
    // refused.
    ASSERT_TRUE(t.article(insert, "K1", 1, 997).ok());
    EXPECT_EQ(t.freeText(insert, "x").refusal->message, msg::kDocumentFull);
    EXPECT_TRUE(t.freeText(insert, "fin", 999).ok());
    EXPECT_EQ(t.textArticle(insert, "AB\r\nCD", 998).refusal->message, msg::kDocumentFull);
}

TEST(ProformaLines, PricingByDateClassDiscountSpecialPriceAndExport) {
    ProformaFixture t;
    // M1 has a strartlpp row and an art_lpp of MULTI; its price keeps MULTI as the code and leaves
    // nho empty.
    t.addArticle("M1", "N", {{"art_lpp", "MULTI"}, {"art_nho", "NON SOUMIS"}});
    t.addRow("strartlpp", {{"lpp_ref", "M1"}, {"lpp_1", "1234567"}});
    // 000789 is an export client (clt_exp "O") of class "2".
    t.addClient("000789", {{"clt_nom", "EXPORT SA"}, {"clt_exp", "O"}, {"clt_rem", "2"}});
    // price loads the client as the header does and builds a pricing context from the client's
    // class and export flag, with the date as a sort key. It then dereferences the result, so
    // every call here expects an article that prices.
    const auto price = [&](const QString& ref, const QString& client, const QString& date) {
        const pf::ClientFill c = pf::loadClient(t.db(), client, true);
        return *priceArticle(t.pdb(), ref,
                             pf::pricingContext(client, c.txtremc, c.txtexp,
                                                text::toSortKey(date), false));
    };
    // Only the date differs between these two calls, and the tip changes between 29/02/2004 and
    // 01/03/2004.
    EXPECT_EQ(price("K1", "000123", "29/02/2004").tip, "T-OLD");
    EXPECT_EQ(price("K1", "000123", "01/03/2004").tip, "1111111");
    const LinePrice multi = price("M1", "000123", "01/03/2004");
    EXPECT_EQ(multi.tip, "MULTI");  // a proforma keeps the code as it stands
    EXPECT_EQ(multi.nho, "");
    // The class discount; a special price replaces the tariff and cancels it.
    EXPECT_EQ(price("K1", "000123", "15/03/2024").remx, 10);
    t.addRow("strtarifclt", {{"tar_clt", "000123"}, {"tar_ref", "K1"}, {"tar_pvt", 80.0}});
    const LinePrice special = price("K1", "000123", "15/03/2024");
    EXPECT_EQ(special.px, 80);
    EXPECT_EQ(special.remx, 0);
    // Export: no VAT code.
    EXPECT_EQ(price("K1", "000123", "15/03/2024").tva, "1");
    EXPECT_EQ(price("K1", "000789", "15/03/2024").tva, "0");
    EXPECT_EQ(pf::priceCaption("H"), "Ce prix de vente est HT");
    EXPECT_EQ(pf::priceCaption("T"), "Ce prix de vente est TTC");
}

TEST(ProformaLines, AmountsWithAndWithoutVatAndNoStockMoved) {
    ProformaFixture t;
    // VAT code 5 at 20 % is added to the sales file for these cases.
    t.db().exec("INSERT INTO strparfac (par1_cde, par1_tx) VALUES ('5', 20)");
    t.addClient("000789", {{"clt_nom", "EXPORT SA"}, {"clt_exp", "O"}});
    struct Case {
        const char* what;
        QString client, tar, tva;
        double px, remx, qte;
        double pv, ht, ttc;
    };
    // Traces, with remx a percentage. H: 100 less 10 % is pv 90, × 3 = 270 HT, × 1.2 = 324 TTC. T:
    // 120 / 1.2 = pv 100, × 2 = 200 HT, 240 TTC. Code 1 at 5.5 %: 9.99 / 1.055 rounds to 9.47, × 3
    // = 28.41, TTC 29.97. An empty basis acts as T. Export keeps pv 120 and adds no VAT. Unknown
    // code 9 falls back to 19.6 %: 100 gives 119.6. A 100 % discount gives 0 throughout.
    const Case cases[] = {
        {"excluding VAT", "000123", "H", "5", 100, 10, 3, 90, 270, 324},
        {"including VAT", "000123", "T", "5", 120, 0, 2, 100, 200, 240},
        {"including at 5.5", "000123", "T", "1", 9.99, 0, 3, 9.47, 28.41, 29.97},
        {"any other basis includes", "000123", "", "5", 120, 0, 2, 100, 200, 240},
        {"export", "000789", "T", "5", 120, 0, 2, 120, 240, 240},
        {"code missing: 19.6", "000123", "H", "9", 100, 0, 1, 100, 100, 119.6},
        {"discount 100", "000123", "H", "5", 100, 100, 2, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh proforma, so its one saved line is the first listed.
        const DocumentKey k = t.create("15/03/2024", c.client);
        pf::LineInput in;
        in.ref = "K1";
        in.aig = "K";
        in.li1 = "Article";
        in.price.tar = c.tar;
        in.price.tva = c.tva;
        in.price.px = c.px;
        in.price.remx = c.remx;
        in.qte = c.qte;
        ASSERT_TRUE(pf::saveLine(t.proformas, k, in).ok()) << c.what;
        const db::Record line = t.proformaLines(k).first();
        EXPECT_DOUBLE_EQ(line.number("fac_pv"), c.pv) << c.what;
        EXPECT_DOUBLE_EQ(line.number("fac_ht"), c.ht) << c.what;
        EXPECT_DOUBLE_EQ(line.number("fac_ttc"), c.ttc) << c.what;
    }
    // A proforma line of a tracked article names no unit; nothing leaves the stock.
    const DocumentKey k = t.create();
    ASSERT_TRUE(t.article(k, "O1", 1).ok());
    ASSERT_TRUE(t.article(k, "K1", 4).ok());
    EXPECT_EQ(t.stock("K1"), 10);
    EXPECT_EQ(t.stock("O1"), 10);
    EXPECT_EQ(t.proformaLines(k)[0].text("fac_imm"), "");
}

TEST(ProformaFooter, DueDatesByMonthsAndHalfMonthsAlwaysRealDates) {
    ProformaFixture t;
    struct Case {
        const char* date;
        double a, b, c;
        const char* due;
    };
    const Case cases[] = {
        {"15/01/2024", 0, 1, 0, "15/02/2024"},   {"15/01/2024", 1, 1, 0, "29/02/2024"},
        {"15/03/2024", 1, 1, 0, "30/04/2024"},   {"15/03/2024", 1, 0, 0, "31/03/2024"},
        {"20/12/2024", 0, 0.5, 0, "04/01/2025"}, {"10/12/2024", 0, 0.5, 0, "25/12/2024"},
        {"20/02/2023", 0, 0.5, 0, "07/03/2023"}, {"25/11/2024", 1, 1, 10, "10/01/2025"},
        {"05/11/2024", 0, 0, 10, "10/11/2024"},  {"20/11/2024", 0, 1.5, 0, "04/01/2025"},
        // A day its month lacks is never given.
        {"31/01/2023", 0, 1, 0, "28/02/2023"},   {"15/01/2024", 0, 1, 31, "29/02/2024"},
        // The payment mode means the same as on a sales document: 8 is ten days, 9 forty-five.
        {"15/01/2024", 0, 8, 0, "25/01/2024"},   {"14/12/2026", 0, 9, 0, "28/01/2027"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString code = QString("P%1").arg(++n);
        t.addRow("strparrgt",
                 {{"cde_rglt", code}, {"lib_rglt", "Mode"}, {"A", c.a}, {"B", c.b}, {"C", c.c}});
        const DueDate d = nt::dueDate(t.pdb(), code, c.date);
        EXPECT_EQ(d.date, c.due) << c.date << " " << c.a << " " << c.b << " " << c.c;
    }
    EXPECT_EQ(nt::dueDate(t.pdb(), "ZZ", "15/01/2024").refusal, "mode reglement inconnu");
}

TEST(ProformaFooter, TheTotalIsTheLinesAsTheyStand) {
    ProformaFixture t;
    const DocumentKey k = t.create();
    ASSERT_TRUE(t.article(k, "K1", 1).ok());   // 100 - 10 %: 90
    ASSERT_TRUE(t.article(k, "N1", 2).ok());   // 200
    ASSERT_TRUE(t.textArticle(k, "AB").ok());  // no amount
    // linesTotal sums the stored lines; the header's fac_ht is still 0 at this point.
    EXPECT_DOUBLE_EQ(nt::linesTotal(t.pdb(), k), 290);
    // A deleted line counts no more, whether the window was closed meanwhile or not.
    const qint64 k1 = t.pdb()
                          .scalar("SELECT rowid FROM strfacl WHERE fac_no = ? AND fac_ref = 'K1'",
                                  {k.number})
                          .toLongLong();
    // A second delete of the same rowid finds no line and is refused with kLineGone.
    ASSERT_TRUE(pf::deleteLine(t.proformas, k, k1).ok());
    EXPECT_EQ(pf::deleteLine(t.proformas, k, k1).refusal, pf::msg::kLineGone);
    EXPECT_DOUBLE_EQ(nt::linesTotal(t.pdb(), k), 200);
    // The footer takes its fields as typed strings; Txtexo uses a comma decimal, so "2,5" is
    // stored as 2.5.
    nt::FooterInput f;
    f.lblrgt = "30";
    f.Mskedat = "15/04/2024";
    f.Txtport = "15";
    f.Txtexo = "2,5";
    // Saving the footer writes the lines' total, 200, into fac_ht, along with carriage, exemption
    // and the typed due date; fac_fco comes out "N".
    ASSERT_TRUE(nt::saveFooter(t.proformas, k, f).ok());
    const db::Record h = t.headerRow(k);
    EXPECT_DOUBLE_EQ(h.number("fac_ht"), 200);
    EXPECT_DOUBLE_EQ(h.number("fac_port"), 15);
    EXPECT_DOUBLE_EQ(h.number("fac_exo"), 2.5);
    EXPECT_EQ(h.text("fac_fco"), "N");
    EXPECT_EQ(h.text("fac_ech"), "15/04/2024");

    // The end of the lines: a new proforma without lines is deleted, one at 0 asks.
    const DocumentKey empty = t.create();
    // The flag separates a creation (true) from a modification. A new proforma with no lines is
    // deleted, and a modified one goes to the footer even when empty. A new one whose lines total
    // 0 asks first.
    EXPECT_EQ(nt::closingStep(t.pdb(), empty, true), nt::Closing::DeleteEmpty);
    EXPECT_EQ(nt::closingStep(t.pdb(), empty, false), nt::Closing::OpenFooter);
    ASSERT_TRUE(t.freeText(empty, "rien").ok());
    EXPECT_EQ(nt::closingStep(t.pdb(), empty, true), nt::Closing::AskZeroTotal);
}

TEST(ProformaDeletion, AProformaWithItsLinesUnlessTransferred) {
    ProformaFixture t;
    // a and b each hold a placeholder and one K1 line.
    const DocumentKey a = t.create();
    ASSERT_TRUE(t.article(a, "K1", 1).ok());
    const DocumentKey b = t.create();
    ASSERT_TRUE(t.article(b, "K1", 1).ok());
    ASSERT_TRUE(pf::deleteProforma(t.proformas, a).ok());
    // Deleting a removes its lines with it and leaves b's header.
    EXPECT_EQ(t.pdb().scalar("SELECT COUNT(*) FROM strfacl WHERE fac_no = ?", {a.number}).toInt(),
              0);
    EXPECT_EQ(t.pdb().scalar("SELECT COUNT(*) FROM strface").toInt(), 1);
    // With every header marked "T", b's deletion is refused and both of its rows stay.
    t.pdb().exec("UPDATE strface SET fac_cpt = 'T'");
    EXPECT_EQ(pf::deleteProforma(t.proformas, b).refusal, pf::msg::kTransferred);
    EXPECT_EQ(t.lineCodes(b), (QStringList{"000", "001"}));
    // Nor are its lines touched.
    const qint64 row = t.pdb().scalar("SELECT rowid FROM strfacl WHERE fac_lg = '001'").toLongLong();
    EXPECT_EQ(pf::deleteLine(t.proformas, b, row).refusal, pf::msg::kTransferredNotModifiable);
    EXPECT_EQ(t.freeText(b, "x").refusal->message, pf::msg::kTransferredNotModifiable);
}

// The fixture's arguments pick the variant. KA/KR with a user name keeps files in the user's
// folder, uses the quote title and grid, and stores art_lib3. KF/KS gives the "Patient :" caption
// and the kj grid. KA/KR without a user keeps the data folder and stores no third label.
TEST(ProformaVariants, FoldersTitlesAndGrids) {
    {
        ProformaFixture t("KA", "KR", "DUPONT");
        EXPECT_EQ(pf::proformaFolder(t.state), t.dossier.dataFolder() + "DUPONT/");
        EXPECT_EQ(pf::windowTitle(t.state), "Gestion des Devis");
        EXPECT_EQ(pf::patientCaption(t.state), "Suivi par ");
        EXPECT_EQ(pf::linesGridName(t.state), "DBGrid2kr");
        // The third label is kept on the quote's lines.
        t.addArticle("L3", "N", {{"art_lib3", "Troisième"}});
        const DocumentKey k = t.create();
        ASSERT_TRUE(t.article(k, "L3", 1).ok());
        EXPECT_EQ(t.proformaLines(k)[0].text("fac_li3"), "Troisième");
        // The data folder's proforma.mdb stays empty, so the quote was written in the user's
        // folder.
        EXPECT_EQ(t.dossier.open("proforma.mdb").scalar("SELECT COUNT(*) FROM strface").toInt(),
                  0);
    }
    {
        ProformaFixture t("KF", "KS", "MARTIN");
        EXPECT_EQ(pf::proformaFolder(t.state), t.dossier.dataFolder() + "MARTIN/");
        EXPECT_EQ(pf::windowTitle(t.state), "Gestion des Devis");
        EXPECT_EQ(pf::patientCaption(t.state), "Patient :");
        EXPECT_EQ(pf::linesGridName(t.state), "DBGrid2kj");
    }
    ProformaFixture t("KA", "KR");
    EXPECT_EQ(pf::proformaFolder(t.state), t.dossier.dataFolder());
    EXPECT_EQ(pf::windowTitle(t.state), "Gestion des Proformas");
    EXPECT_EQ(pf::linesGridName(t.state), "DBGrid2");
    const DocumentKey k = t.create();
    // The article is added after the proforma; it only has to exist when the line is priced.
    t.addArticle("L3", "N", {{"art_lib3", "Troisième"}});
    ASSERT_TRUE(t.article(k, "L3", 1).ok());
    EXPECT_TRUE(t.proformaLines(k)[0].value("fac_li3").isNull());
}

TEST(ProformaClient, FillsEveryFieldAndRefusesAClientBarredFromInvoicing) {
    ProformaFixture t;
    // clt_fac "N" bars invoicing, and it gives a different refusal from an unknown code.
    t.addClient("000777", {{"clt_nom", "BLOQUE"}, {"clt_fac", "N"}});
    EXPECT_EQ(pf::loadClient(t.db(), "000777", true).refusal, pf::msg::kNoBilling);
    EXPECT_EQ(pf::loadClient(t.db(), "000999", true).refusal, pf::msg::kUnknownCode);
    const pf::ClientFill first = pf::loadClient(t.db(), "000123", true);
    EXPECT_EQ(first.address.value(0), "1 quai Nord");
    EXPECT_EQ(first.txtdep, "123");
    EXPECT_EQ(first.txtrglt, "30");
    // A second client without address gives empty lines, never the first one's.
    EXPECT_EQ(pf::loadClient(t.db(), "000456", true).address.value(0), "");
    t.addClient("000124", {{"clt_nom", "SUD"}, {"clt_l5", "06000 NICE"}});
    // clientsByTown returns SQL and parameters, not rows. "06" matches only 000124, the client
    // added with clt_l5 "06000 NICE". An empty filter matches all four clients present: 000123,
    // 000456, 000777 and 000124.
    const shell::GridQuery q = pf::clientsByTown("06");
    EXPECT_EQ(t.db().select(q.sql, q.params).size(), 1);
    const shell::GridQuery all = pf::clientsByTown("");
    EXPECT_EQ(t.db().select(all.sql, all.params).size(), 4);
}

}  // namespace
}  // namespace borvex::sales
