/*
 * Tests of how sales documents get their numbers and how their header and footer rows are written,
 * each on a fresh SalesFixture. The numbering tests expect one series per header table: invoices
 * with credit notes, delivery notes alone, consignments with consignment credits. Each series goes
 * on from the year's highest number, counting archived documents of that year and not the row
 * written last. The series must also hold when two threads create invoices at once. The remaining
 * tests check the fixed columns written at creation, the refusals of a header update, the footer's
 * stored total and the kind a document shows from the sign of its lines.
 */
#include "sales/numbering.h"

#include <gtest/gtest.h>

#include <QSet>
#include <thread>

#include "sales/document_entry.h"
#include "sales/document_rows.h"
#include "sales/note_integration.h"
#include "sales/pricing.h"
#include "sales/footer.h"
#include "sales_fixture.h"

namespace borvex::sales {
namespace {

using testing::SalesFixture;

// Creates a document of `kind` dated `date` (15/03/2024 by default) and keeps only its six-digit
// number.
QString number(SalesFixture& t, DocKind kind, const QString& date = "15/03/2024") {
    return t.create(kind, date).number;
}

TEST(DocumentNumbers, OneSeriesPerHeaderTable) {
    SalesFixture t;
    EXPECT_EQ(number(t, DocKind::Invoice), "000001");
    EXPECT_EQ(number(t, DocKind::Credit), "000002");  // credit notes share the invoices' series
    // Delivery notes have a series of their own: after two documents of the invoices' table, the
    // first note still takes 000001.
    EXPECT_EQ(number(t, DocKind::Delivery), "000001");
    // Consignments start their own series, and consignment credits go on in it, as the next line
    // expects with 000002.
    EXPECT_EQ(number(t, DocKind::Consignment), "000001");
    EXPECT_EQ(number(t, DocKind::ConsignmentCredit), "000002");
    EXPECT_EQ(number(t, DocKind::Invoice, "02/01/2025"), "000003");  // never reset by year
}

TEST(DocumentNumbers, FollowTheRenumberingPlaceholder) {
    SalesFixture t;
    // The first invoice takes 000001, so the placeholder added next is not the only row of the
    // year.
    number(t, DocKind::Invoice);
    // The renumbering utility's placeholder: next number 100.
    t.addRow("strface", {{"fac_aa", "2024"},
                         {"fac_no", "000099"},
                         {"fac_lg", "ENT"},
                         {"fac_clt", "000000"},
                         {"fac_datf", "01/03/2024"},
                         {"fac_ht", 0}});
    // The placeholder's 000099 leads the series, so 99 + 1 gives 000100 and not 000002.
    EXPECT_EQ(number(t, DocKind::Invoice), "000100");
    EXPECT_EQ(number(t, DocKind::Invoice), "000101");
    // A restart in a new year: the series starts again at 1, told apart by the year.
    t.addRow("strface", {{"fac_aa", "2025"},
                         {"fac_no", "000000"},
                         {"fac_lg", "ENT"},
                         {"fac_clt", "000000"},
                         {"fac_datf", "02/01/2025"}});
    // The year comes from the date given: in 2025 only the placeholder 000000 counts, so 0 + 1
    // gives 000001.
    EXPECT_EQ(number(t, DocKind::Invoice, "03/01/2025"), "000001");
    EXPECT_EQ(number(t, DocKind::Invoice, "03/01/2025"), "000002");
}

// A delivery note integrated into an invoice leaves its copy "F01" as the newest row of the
// invoices' table, under the invoice's older number: the series goes on after the newest
// document, never after the copy.
TEST(DocumentNumbers, FollowTheNewestDocumentNotAnIntegratedNotesCopy) {
    SalesFixture t;
    t.addArticle("VIS", "K");
    const DocumentKey first = t.create(DocKind::Invoice);
    const DocumentKey second = t.create(DocKind::Invoice);
    // The series reaches 000003 before the second invoice is deleted.
    EXPECT_EQ(number(t, DocKind::Invoice), "000003");
    // Deleting the empty 000002 leaves 000003 as the newest invoice, so the gap is not filled
    // again.
    ASSERT_TRUE(deleteEmptyDocument(t.store, DocKind::Invoice, second).ok());
    const DocumentKey note = t.create(DocKind::Delivery, "10/03/2024");
    LineRequest screw;
    screw.price = *priceArticle(t.db(), "VIS", t.pricing());
    screw.qte = 2;
    // The note gets an article line of two screws, priced for the fixture's client, before it is
    // integrated into the first invoice.
    ASSERT_TRUE(writeArticleLine(t.store, DocKind::Delivery, note, screw).ok());
    const NoteIntegrated integrated =
        integrateDeliveryNote(t.store, DocKind::Invoice, first, note);
    ASSERT_TRUE(integrated.ok()) << integrated.refusal.toStdString();
    // The copy under 000001 is the newest row, yet the series goes on from 000003 and gives
    // 000004.
    EXPECT_EQ(number(t, DocKind::Invoice), "000004");
    // The integrated note keeps its delivery number 000001, so the delivery series gives 000002.
    EXPECT_EQ(number(t, DocKind::Delivery), "000002");
}

TEST(DocumentNumbers, NeverTwiceInAYear) {
    SalesFixture t;
    for (int i = 0; i < 5; ++i) number(t, DocKind::Invoice);  // 1..5 of 2024
    // An old document reactivated from the archive becomes the newest row.
    t.addRow("strface", {{"fac_aa", "2024"}, {"fac_no", "000002"}, {"fac_lg", "ENT"}});
    // The reactivated 000002 is the newest row, but the year's highest number is 5, so the next is
    // 000006.
    EXPECT_EQ(number(t, DocKind::Invoice), "000006");
    // Numbers 7 to 9 of the year stand in the archive (documents archived since).
    db::Database archive = t.dossier.open("historic.mdb");
    // "00000%1" keeps six characters only while n has one digit, which holds for 7 to 9.
    for (int n = 7; n <= 9; ++n)
        archive.exec("INSERT INTO strface (fac_aa, fac_no, fac_lg) VALUES ('2024', ?, 'ENT')",
                     {QString("00000%1").arg(n)});
    // With 7 to 9 of 2024 in historic.mdb, the highest of the year is 9 across both databases, so
    // 000010 follows.
    EXPECT_EQ(number(t, DocKind::Invoice), "000010");
    // Another year's 000011 does not count.
    archive.exec("INSERT INTO strface (fac_aa, fac_no, fac_lg) VALUES ('2023', '000011', 'ENT')");
    // The 2023 row is left out, so 2024 goes on from 10 and gives 000011.
    EXPECT_EQ(number(t, DocKind::Invoice), "000011");
}

TEST(DocumentNumbers, TwoWorkstationsAtOnce) {
    SalesFixture t;
    // Each thread opens its own DocumentStore on the dossier's files; only the folder path is
    // shared with the fixture.
    const QString data = t.dossier.dataFolder();
    constexpr int kPerStation = 25;
    // Each thread appends only to its own list, taken[s], and the lists are read only after both
    // joins.
    QStringList taken[2];
    std::thread stations[2];
    // Read once on the fixture's connection: a connection is never shared between threads.
    const HeaderValues header = t.header();
    for (int s = 0; s < 2; ++s) {
        stations[s] = std::thread([&, s] {
            DocumentStore store(data + "vente.mdb", data + "borvex.mdb", data + "historic.mdb");
            // Each thread works on its own copy of the header values read above.
            HeaderValues h = header;
            // A save refused as busy is saved again, as the user would; never a number twice.
            int busy = 0;
            for (int i = 0; i < kPerStation;) {
                try {
                    // `i` moves on only when the creation succeeds, so a busy retry does not count
                    // as one of the 25.
                    taken[s] << createDocument(store, DocKind::Invoice, h).key.number;
                    ++i;
                } catch (const db::DbError& e) {
                    // Error number 5 counts as busy: the thread waits 10 ms and tries again, up to
                    // 199 times in all; any other error, or one more busy error, fails the test
                    // and ends that station.
                    if (e.number() == 5 && ++busy < 200) {  // busy
                        std::this_thread::sleep_for(std::chrono::milliseconds(10));
                        continue;
                    }
                    ADD_FAILURE() << "station " << s << ": " << e.number() << " "
                                  << e.text().toStdString();
                    return;
                }
            }
        });
    }
    // Both threads must end before their lists are read.
    for (std::thread& s : stations) s.join();
    QSet<QString> all;
    for (const QStringList& list : taken) {
        EXPECT_EQ(list.size(), kPerStation);
        for (const QString& n : list) all.insert(n);
    }
    // Fifty different numbers mean that neither station got a number the other also got.
    EXPECT_EQ(all.size(), 2 * kPerStation);
    // Both ends of the shared series appear: the first number and the fiftieth.
    EXPECT_TRUE(all.contains("000001"));
    EXPECT_TRUE(all.contains("000050"));
    EXPECT_FALSE(all.contains(""));
}

TEST(DocumentHeader, CreatedWithItsFixedColumns) {
    SalesFixture t;
    // Adds a currency FRF so that the header can be written in it.
    t.db().exec("INSERT INTO strmonnaie (mon_cle, mon_euro) VALUES ('FRF', 0.152449)");
    HeaderValues h = t.header("05/03/2024");
    h.currency = "FRF";
    h.surgeon = "H01";
    h.carrier = "E02";
    h.voucher = "B-9";
    h.orderDate = "01/03/2024";
    // The first delivery note of 2024 gets the key 2024 / 000001.
    const Created c = createDocument(t.store, DocKind::Delivery, h);
    ASSERT_TRUE(c.ok());
    EXPECT_EQ(c.key, (DocumentKey{"2024", "000001"}));
    const db::Record r = *headerRow(t.db(), DocKind::Delivery, c.key);
    EXPECT_EQ(r.text("fac_lg"), "ENT");
    // tri_datf holds the date as a sort key: 05/03/2024 gives 20240305.
    EXPECT_EQ(r.text("tri_datf"), "20240305");
    // The name, address, representative and payment terms checked from here to fac_rglt come from
    // the fixture's client of the header.
    EXPECT_EQ(r.text("fac_nom"), "CLINIQUE DU PORT");
    EXPECT_EQ(r.text("fac_l1"), "1 quai Nord");
    EXPECT_EQ(r.text("fac_l5"), "13000 MARSEILLE");
    EXPECT_EQ(r.text("fac_rep"), "R01");
    EXPECT_EQ(r.text("fac_rglt"), "30");
    EXPECT_EQ(r.text("fac_exp"), "N");
    EXPECT_EQ(r.text("fac_cpt"), "N");
    EXPECT_EQ(r.text("fac_blv"), "000000");
    EXPECT_TRUE(r.value("fac_clm").isNull());
    EXPECT_TRUE(r.value("fac_ttc").isNull());
    EXPECT_DOUBLE_EQ(r.number("fac_eur"), 15244.9);
    EXPECT_EQ(r.text("fac_chr"), "H01");
    EXPECT_EQ(r.text("fac_trs"), "E02");
    EXPECT_EQ(r.text("fac_btr"), "B-9");
    EXPECT_EQ(r.text("fac_pat"), "DUPONT JEAN");
    EXPECT_EQ(r.text("fac_refc"), "CMD-77");
    EXPECT_EQ(r.text("fac_datc"), "01/03/2024");

    // 31 February does not exist, so the creation is refused.
    h.date = "31/02/2024";
    EXPECT_EQ(createDocument(t.store, DocKind::Delivery, h).refusal, "Date incorrecte");
    h.date = "05/03/2024";
    h.currency = "XXX";
    EXPECT_EQ(createDocument(t.store, DocKind::Delivery, h).refusal, "Monnaie inconnue");
    // Neither refused creation adds a row to strlive: the count stays at one.
    EXPECT_EQ(t.db().scalar("SELECT COUNT(*) FROM strlive").toInt(), 1);
}

TEST(DocumentHeader, RewriteOnlyTheDocumentEditedAndNeverATransferredOne) {
    SalesFixture t;
    const DocumentKey a = t.create(DocKind::Invoice);
    const DocumentKey b = t.create(DocKind::Invoice);
    HeaderValues h = t.header("20/03/2024");
    h.patient = "MARTIN";
    EXPECT_TRUE(updateHeader(t.store, DocKind::Invoice, a, h).ok());
    EXPECT_EQ(headerRow(t.db(), DocKind::Invoice, a)->text("fac_pat"), "MARTIN");
    // The sort key follows the new date: 20/03/2024 gives 20240320.
    EXPECT_EQ(headerRow(t.db(), DocKind::Invoice, a)->text("tri_datf"), "20240320");
    // Only document `a` is rewritten: `b` keeps the fixture's patient.
    EXPECT_EQ(headerRow(t.db(), DocKind::Invoice, b)->text("fac_pat"), "DUPONT JEAN");

    // Document `a` belongs to 2024, so a 2025 date is refused.
    h.date = "02/01/2025";
    EXPECT_EQ(updateHeader(t.store, DocKind::Invoice, a, h).refusal,
              "La date doit rester dans l'année du document");
    h = t.header("20/03/2024", "000456");
    // The client can still change while the document has no line.
    EXPECT_TRUE(updateHeader(t.store, DocKind::Invoice, a, h).ok());  // no line yet
    // A line row 001 of `a` is written straight into strfacl.
    t.addRow("strfacl", {{"fac_aa", "2024"}, {"fac_no", a.number}, {"fac_lg", "001"}});
    h = t.header("20/03/2024", "000123");
    EXPECT_EQ(updateHeader(t.store, DocKind::Invoice, a, h).refusal,
              "Le document a des lignes : son client ne peut plus changer");
    // The refused update leaves the client set before the line was added.
    EXPECT_EQ(headerRow(t.db(), DocKind::Invoice, a)->text("fac_clt"), "000456");
    // fac_cpt 'T' marks `b` as transferred.
    t.db().exec("UPDATE strface SET fac_cpt = 'T' WHERE fac_no = ?", {b.number});
    h.date = "20/03/2024";
    EXPECT_EQ(updateHeader(t.store, DocKind::Invoice, b, h).refusal,
              "Document transféré : il ne peut plus être modifié");
    // A key with no header row is refused as not found.
    EXPECT_EQ(updateHeader(t.store, DocKind::Invoice, {"2024", "000777"}, h).refusal,
              "Document introuvable");
    // The refused update leaves `b`'s patient as it was.
    EXPECT_EQ(headerRow(t.db(), DocKind::Invoice, b)->text("fac_pat"), "DUPONT JEAN");
}

TEST(DocumentFooter, SavedWithTheLinesTotal) {
    SalesFixture t;
    const DocumentKey key = t.create(DocKind::Invoice);
    t.addRow("strfacl", {{"fac_aa", "2024"}, {"fac_no", key.number}, {"fac_lg", "000"}});
    t.addRow("strfacl",
             {{"fac_aa", "2024"}, {"fac_no", key.number}, {"fac_lg", "001"}, {"fac_ht", 100.25}});
    t.addRow("strfacl", {{"fac_aa", "2024"},
                         {"fac_no", key.number},
                         {"fac_lg", "002"},
                         {"fac_ht", 49.5},
                         {"fac_nbl", "000004"}});
    // A line of another document, 000999, which must not enter this document's total.
    t.addRow("strfacl",
             {{"fac_aa", "2024"}, {"fac_no", "000999"}, {"fac_lg", "001"}, {"fac_ht", 1000}});
    Footer f;
    f.rglt = "30";
    f.ech = "15/04/2024";
    f.rem = 5;
    f.esc = 2;
    f.acpt = 50;
    f.port = 12.5;
    f.exo = 3;
    f.fco = "O";  // carriage paid: no carriage charged
    ASSERT_TRUE(saveFooter(t.store, DocKind::Invoice, key, f).ok());
    db::Record r = *headerRow(t.db(), DocKind::Invoice, key);
    EXPECT_EQ(r.text("fac_rglt"), "30");
    EXPECT_EQ(r.text("fac_ech"), "15/04/2024");
    EXPECT_DOUBLE_EQ(r.number("fac_rem"), 5);
    EXPECT_DOUBLE_EQ(r.number("fac_esc"), 2);
    EXPECT_DOUBLE_EQ(r.number("fac_acpt"), 50);
    // Carriage paid ("O") stores a carriage of 0 whatever f.port holds.
    EXPECT_DOUBLE_EQ(r.number("fac_port"), 0);
    EXPECT_DOUBLE_EQ(r.number("fac_exo"), 3);
    EXPECT_EQ(r.text("fac_fco"), "O");
    EXPECT_DOUBLE_EQ(r.number("fac_ht"), 149.75);

    // An empty carriage-paid flag is stored as "N", and the carriage of 12.5 is kept.
    f.fco = "";
    ASSERT_TRUE(saveFooter(t.store, DocKind::Invoice, key, f).ok());
    r = *headerRow(t.db(), DocKind::Invoice, key);
    EXPECT_DOUBLE_EQ(r.number("fac_port"), 12.5);
    EXPECT_EQ(r.text("fac_fco"), "N");

    // Marks every document transferred, this one included.
    t.db().exec("UPDATE strface SET fac_cpt = 'T'");
    f.acpt = 0;
    EXPECT_FALSE(saveFooter(t.store, DocKind::Invoice, key, f).ok());
    // The refused save leaves the earlier deposit of 50.
    EXPECT_DOUBLE_EQ(headerRow(t.db(), DocKind::Invoice, key)->number("fac_acpt"), 50);
}

TEST(DocumentKindShown, CreditWhenALineIsNegative) {
    SalesFixture t;
    const DocumentKey key = t.create(DocKind::Invoice);
    EXPECT_EQ(documentKind(t.db(), DocKind::Invoice, key), DocKind::Invoice);
    // A single line with a negative quantity is enough for the invoice to show as a credit note.
    t.addRow("strfacl",
             {{"fac_aa", "2024"}, {"fac_no", key.number}, {"fac_lg", "001"}, {"fac_qte", -1}});
    EXPECT_EQ(documentKind(t.db(), DocKind::Invoice, key), DocKind::Credit);
    EXPECT_EQ(typeDocOf(documentKind(t.db(), DocKind::Credit, key)), "AVO");
    // With negative lines, a consignment shows as a consignment credit, and with none, a
    // consignment credit shows as a consignment.
    EXPECT_EQ(kindByLines(DocKind::Consignment, true), DocKind::ConsignmentCredit);
    EXPECT_EQ(kindByLines(DocKind::ConsignmentCredit, false), DocKind::Consignment);
    // A delivery note stays a delivery note whatever the sign of its lines.
    EXPECT_EQ(kindByLines(DocKind::Delivery, true), DocKind::Delivery);
    EXPECT_EQ(kindFromTypeDoc("AVG"), DocKind::ConsignmentCredit);
    // An unknown type code gives no kind.
    EXPECT_FALSE(kindFromTypeDoc("BTR"));
}

}  // namespace
}  // namespace borvex::sales
