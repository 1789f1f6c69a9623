/*
 * Tests bringing a client's open delivery notes into an invoice or consignment slip. Each note
 * gets a header row "F01", "F02"… after the document's "ENT" row, numbered in rising note-number
 * order. Its lines are copied after the document's own lines, with fac_nbl set to the note's
 * number. Its units are recorded as sold on the target document, and the note is marked 'T'. The
 * note() helper gives each note one tracked line per immatriculation plus one four-screw line.
 */
#include "sales/note_integration.h"

#include <gtest/gtest.h>

#include "sales/document_rows.h"
#include "sales/tracked_lines.h"
#include "sales_fixture.h"

namespace borvex::sales {
namespace {

using testing::SalesFixture;

class NoteIntegrationTest : public ::testing::Test {
protected:
    // PROTH is a tracked article and VIS a stocked one, used by every note.
    void SetUp() override {
        t.addArticle("PROTH", "O");
        t.addArticle("VIS", "K");
    }
    // A delivery note of `client` dated `date` with a unit line per immatriculation and a screw
    // line.
    DocumentKey note(const QString& date, const QString& patient, const QStringList& imms,
                     const QString& client = "000123") {
        sales::HeaderValues h = t.header(date, client);
        h.patient = patient;
        h.orderRef = "BC-" + patient;
        const DocumentKey key = createDocument(t.store, DocKind::Delivery, h).key;
        // Units are created at depot 001 with state "N" just before they are written on the note.
        TrackedLines l;
        l.price = *priceArticle(t.db(), "PROTH", t.pricing(client));
        l.depots = {"001"};
        l.range = true;
        QVector<UnitKey> units;
        for (const QString& imm : imms) {
            t.addUnit(imm, "PROTH", "N", "001");
            units.append(unitKeyOf(imm));
        }
        EXPECT_TRUE(writeTrackedLines(t.store, DocKind::Delivery, key, units, l).ok());
        LineRequest screw;
        screw.price = *priceArticle(t.db(), "VIS", t.pricing(client));
        screw.qte = 4;
        EXPECT_TRUE(writeArticleLine(t.store, DocKind::Delivery, key, screw).ok());
        return key;
    }
    // Rows are read in rowid order, so the "ENT" header comes before the note headers.
    QVector<db::Record> headerRows(DocKind kind, const DocumentKey& key) {
        return t.db().select(QStringLiteral("SELECT * FROM %1 WHERE fac_aa = ? AND fac_no = ? "
                                            "ORDER BY rowid")
                                 .arg(tablesOf(kind).header),
                             {key.year, key.number});
    }
    SalesFixture t;
};

TEST_F(NoteIntegrationTest, TwoNotesIntoAnInvoice) {
    const DocumentKey n1 = note("01/03/2024", "DURAND", {"24030001", "24030002"});
    const DocumentKey n2 = note("05/03/2024", "PETIT", {"24030003"});
    note("06/03/2024", "AUTRE", {"24030009"}, "000456");
    // The third note belongs to client 000456, so it is not listed.
    EXPECT_EQ(openDeliveryNotes(t.db(), "000123"), (QVector<DocumentKey>{n1, n2}));

    const DocumentKey inv = t.create(DocKind::Invoice, "20/03/2024");
    LineRequest own;
    own.price = *priceArticle(t.db(), "VIS", t.pricing());
    own.qte = 1;
    ASSERT_TRUE(writeArticleLine(t.store, DocKind::Invoice, inv, own).ok());  // line 001

    NoteIntegrated r1 = integrateDeliveryNote(t.store, DocKind::Invoice, inv, n1);
    ASSERT_TRUE(r1.ok()) << r1.refusal.toStdString();
    EXPECT_EQ(r1.headerRow, "F01");
    // Two unit lines plus the screw line make three lines.
    EXPECT_EQ(r1.lines, 3);
    EXPECT_EQ(r1.units, 2);
    NoteIntegrated r2 = integrateDeliveryNote(t.store, DocKind::Invoice, inv, n2);
    ASSERT_TRUE(r2.ok());
    EXPECT_EQ(r2.headerRow, "F02");

    const QVector<db::Record> heads = headerRows(DocKind::Invoice, inv);
    ASSERT_EQ(heads.size(), 3);
    EXPECT_EQ(heads[0].text("fac_lg"), "ENT");
    EXPECT_EQ(heads[0].text("fac_blv"), "000000");
    EXPECT_EQ(heads[1].text("fac_lg"), "F01");
    EXPECT_EQ(heads[1].text("fac_blv"), n1.number);
    EXPECT_EQ(heads[1].text("fac_datf"), "01/03/2024");  // the note's own date
    EXPECT_EQ(heads[1].text("fac_pat"), "DURAND");
    EXPECT_EQ(heads[1].text("fac_refc"), "BC-DURAND");
    EXPECT_EQ(heads[1].text("fac_cpt"), "N");  // as it stood before the note was marked
    EXPECT_EQ(heads[1].text("fac_aa"), inv.year);
    EXPECT_EQ(heads[1].text("fac_no"), inv.number);
    EXPECT_EQ(heads[2].text("fac_lg"), "F02");
    EXPECT_EQ(heads[2].text("fac_blv"), n2.number);

    const QVector<db::Record> rows = t.lines(DocKind::Invoice, inv);
    const QStringList expected{
        "001 000000 VIS", "002 000001 PROTH 24030001", "003 000001 PROTH 24030002",
        "004 000001 VIS", "005 000002 PROTH 24030003", "006 000002 VIS"};
    QStringList got;
    for (const db::Record& r : rows)
        got << QStringList{r.text("fac_lg"), r.text("fac_nbl"), r.text("fac_ref"),
                           r.text("fac_imm")}
                   .join(' ')
                   .trimmed();
    EXPECT_EQ(got, expected);

    // Each unit taken records the invoice's number and date, a yyyymmdd sort date, and "BL/"
    // followed by the note's patient.
    for (const char* imm : {"24030001", "24030002"}) {
        const db::Record u = t.unit(imm);
        EXPECT_EQ(u.text("tes_vte"), "O");
        EXPECT_EQ(u.text("num_vte"), inv.number);
        EXPECT_EQ(u.text("dat_vte"), "20/03/2024");
        EXPECT_EQ(u.text("tri_vte"), "20240320");
        EXPECT_EQ(u.text("reg_pat"), "BL/DURAND");
    }
    EXPECT_EQ(t.unit("24030003").text("reg_pat"), "BL/PETIT");
    EXPECT_EQ(headerRow(t.db(), DocKind::Delivery, n1)->text("fac_cpt"), "T");
    EXPECT_EQ(headerRow(t.db(), DocKind::Delivery, n2)->text("fac_cpt"), "T");
    EXPECT_TRUE(openDeliveryNotes(t.db(), "000123").isEmpty());
    // The four units went out on the three notes. Integrating them does not take stock a second
    // time.
    EXPECT_DOUBLE_EQ(t.stock("PROTH"), 6.0);  // taken once, by the delivery notes

    // Never twice, never another client's, never into a credit note.
    EXPECT_EQ(integrateDeliveryNote(t.store, DocKind::Invoice, inv, n1).refusal,
              "Ce bon de livraison n'est plus à facturer pour ce client");
    const DocumentKey other = openDeliveryNotes(t.db(), "000456").first();
    EXPECT_FALSE(integrateDeliveryNote(t.store, DocKind::Invoice, inv, other).ok());
    EXPECT_FALSE(integrateDeliveryNote(t.store, DocKind::Credit, inv, other).ok());
    EXPECT_EQ(headerRows(DocKind::Invoice, inv).size(), 3);
}

// n2 is integrated first, yet n1 still gets F01. Headers and copied lines are reordered by note
// number.
TEST_F(NoteIntegrationTest, NotesInRisingNumberOrder) {
    const DocumentKey n1 = note("01/03/2024", "A", {"24030001"});
    const DocumentKey n2 = note("02/03/2024", "B", {"24030002"});
    const DocumentKey slip = t.create(DocKind::Consignment, "20/03/2024");
    ASSERT_TRUE(integrateDeliveryNote(t.store, DocKind::Consignment, slip, n2).ok());
    const NoteIntegrated r = integrateDeliveryNote(t.store, DocKind::Consignment, slip, n1);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.headerRow, "F01");  // the lower number goes first
    const QVector<db::Record> heads = headerRows(DocKind::Consignment, slip);
    ASSERT_EQ(heads.size(), 3);
    EXPECT_EQ(heads[1].text("fac_lg") + heads[1].text("fac_blv"), "F01" + n1.number);
    EXPECT_EQ(heads[2].text("fac_lg") + heads[2].text("fac_blv"), "F02" + n2.number);
    QStringList got;
    for (const db::Record& r : t.lines(DocKind::Consignment, slip))
        got << r.text("fac_lg") + " " + r.text("fac_nbl");
    // n1's lines come first (001–002), then n2's (003–004).
    EXPECT_EQ(got, (QStringList{"001 " + n1.number, "002 " + n1.number, "003 " + n2.number,
                                "004 " + n2.number}));
}

// A line written after a note's integration goes before the note lines, and those are pushed to
// the end. The screw line goes 3 above 001, at 004, with its memo row at 005. The tracked lines
// take 006–007, and the note lines move to 008–009.
TEST_F(NoteIntegrationTest, OwnLinesStayBeforeTheNotes) {
    const DocumentKey n1 = note("01/03/2024", "A", {"24030001"});  // two lines
    const DocumentKey inv = t.create(DocKind::Invoice, "20/03/2024");
    ASSERT_TRUE(writeFreeText(t.store, DocKind::Invoice, inv, "Intervention du 1er").ok());
    ASSERT_TRUE(integrateDeliveryNote(t.store, DocKind::Invoice, inv, n1).ok());  // 002, 003

    LineRequest screw;
    screw.price = *priceArticle(t.db(), "VIS", t.pricing());
    screw.qte = 1;
    screw.memo = "Boîte de 10";
    EXPECT_EQ(writeArticleLine(t.store, DocKind::Invoice, inv, screw).first, 4);
    TrackedLines l;
    l.price = *priceArticle(t.db(), "PROTH", t.pricing());
    l.depots = {"001"};
    l.range = true;
    t.addUnit("24030007", "PROTH", "N", "001");
    t.addUnit("24030008", "PROTH", "N", "001");
    const TrackedWritten w = writeTrackedLines(t.store, DocKind::Invoice, inv,
                                               {unitKeyOf("24030007"), unitKeyOf("24030008")}, l);
    EXPECT_EQ(w.first, 6);
    EXPECT_EQ(w.last, 7);

    QStringList got;
    for (const db::Record& r : t.lines(DocKind::Invoice, inv))
        got << r.text("fac_lg") + " " + r.text("fac_nbl");
    EXPECT_EQ(got, (QStringList{"001 000000", "004 000000", "005 000000", "006 000000",
                                "007 000000", "008 " + n1.number, "009 " + n1.number}));
    // Inserting among the note lines is refused, while a free number among the document's own
    // lines is accepted.
    EXPECT_EQ(writeFreeText(t.store, DocKind::Invoice, inv, "x", 8).refusal,
              "Les lignes des bons de livraison repris restent en fin de document");
    EXPECT_EQ(writeFreeText(t.store, DocKind::Invoice, inv, "x", 2).first, 2);
}

// The note's two lines go right after the last line and must end by 998. After 997 they would need
// 998 and 999. The refusal leaves everything as it was: no header is added, the note stays "N" and
// the unit stays "L".
TEST_F(NoteIntegrationTest, RefusedPastLine998) {
    const DocumentKey n1 = note("01/03/2024", "A", {"24030001"});  // two lines
    const DocumentKey inv = t.create(DocKind::Invoice, "20/03/2024");
    t.addRow("strfacl", {{"fac_aa", "2024"}, {"fac_no", inv.number}, {"fac_lg", "997"}});
    EXPECT_EQ(integrateDeliveryNote(t.store, DocKind::Invoice, inv, n1).refusal,
              "Document plein - ligne non crée");
    EXPECT_EQ(headerRows(DocKind::Invoice, inv).size(), 1);
    EXPECT_EQ(headerRow(t.db(), DocKind::Delivery, n1)->text("fac_cpt"), "N");
    EXPECT_EQ(t.unit("24030001").text("tes_vte"), "L");
    // Starting from 996, the two lines fit at 997 and 998.
    t.db().exec("UPDATE strfacl SET fac_lg = '996' WHERE fac_lg = '997'");
    const NoteIntegrated r = integrateDeliveryNote(t.store, DocKind::Invoice, inv, n1);
    ASSERT_TRUE(r.ok());  // 997 and 998
    EXPECT_EQ(t.lines(DocKind::Invoice, inv).last().text("fac_lg"), "998");

    // With every header row transferred, the client has no open note left, and value(0) returns an
    // empty key.
    t.db().exec("UPDATE strface SET fac_cpt = 'T' WHERE fac_lg = 'ENT'");
    const DocumentKey n2 = openDeliveryNotes(t.db(), "000123").value(0);
    EXPECT_TRUE(n2.number.isEmpty());  // every note of the client is invoiced
}

}  // namespace
}  // namespace borvex::sales
