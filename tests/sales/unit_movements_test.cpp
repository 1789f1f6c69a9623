// A unit's movements in the order they were written: a line gives its unit back only while it is
// the unit's latest movement, and puts back exactly what it replaced, whatever numbers the five
// series share.

#include "data/unit_movements.h"

#include <gtest/gtest.h>

#include "sales/document_entry.h"
#include "sales/document_rows.h"
#include "sales/note_integration.h"
#include "sales/numbering.h"
#include "slips_fixture.h"

namespace borvex::sales {
namespace {

// Each TEST_F builds a new instance of this class, so every test starts from its own SlipsFixture
// `t` with no documents, lines or movements left over from another test.
class UnitMovementsTest : public ::testing::Test {
protected:
    // A document of `kind` dated `date` with one line of unit `imm`; credit notes take it back
    // to `returnDepot`.
    DocumentKey withUnit(DocKind kind, const QString& date, const QString& imm,
                         const QString& returnDepot = "001") {
        // EXPECT rather than ASSERT, so a failed creation is reported but the line write below is
        // still attempted.
        const DocumentKey key = t.create(kind, date);
        EXPECT_FALSE(key.number.isEmpty());
        addUnitLine(kind, key, imm, returnDepot);
        return key;
    }
    // The returned TrackedWritten lets a test read `first`; the tests compare it to 4 when a
    // second line goes into a document that already holds one.
    TrackedWritten addUnitLine(DocKind kind, const DocumentKey& key, const QString& imm,
                               const QString& returnDepot = "001") {
        TrackedLines l;
        // Every line is priced from article "R1" at the fixture's pricing, so only the unit key
        // differs between the lines the tests write.
        l.price = *priceArticle(t.db(), "R1", t.pricing());
        l.depots = allowedDepots(kind, "N", "123", "");
        l.returnDepot = returnDepot;
        // The unit list holds exactly one key, so each call writes one line and, as the later
        // count test shows, one movement.
        const TrackedWritten w = writeTrackedLines(t.store, kind, key, {unitKeyOf(imm)}, l);
        // The failure message carries the document type and the refusal text, so a refused write
        // shows which document refused and why.
        EXPECT_TRUE(w.ok()) << typeDocOf(kind).toStdString() << " " << w.refusal.toStdString();
        return w;
    }
    // Lines are addressed by their integer position, turned into a code by lineCode. Slip
    // deletions below pass the code as text instead.
    LineDeleted removeLine(DocKind kind, const DocumentKey& key, int line) {
        return deleteDocumentLine(t.store, kind, key, lineCode(line));
    }
    // The unit's whereabouts, as one text for the comparisons.
    std::string where(const QString& imm) {
        // Seven of the unit's fields are joined with '|' into one string, so one EXPECT_EQ
        // compares the whole state and prints both versions on a mismatch.
        const db::Record u = t.unit(imm);
        return QStringList{u.text("tes_vte"), u.text("num_dep"), u.text("num_vte"),
                           u.text("nbl_dep"), u.text("dat_vte"), u.text("reg_pat"),
                           u.text("reg_dat")}
            .join('|')
            .toStdString();
    }
    // Counts the journal rows for this unit under "20". Rows written before the journal existed
    // are not counted.
    int movements(const QString& imm) { return data::unitMovements(t.db(), "20", imm).size(); }

    testing::SlipsFixture t;
};

// Invoice 000001 and credit 000002 take numbers from one series, while the consignment starts its
// own series at 000001. The unit's latest movement is the consignment, so deleting the invoice
// line must be refused even though the numbers match. The refusal names the consignment note, and
// neither the unit nor the invoice's line changes.
TEST_F(UnitMovementsTest, SaleNumberSharedWithALaterSeriesDoesNotGiveTheUnitBack) {
    t.addUnits(1);  // 24030001 in 001
    const QString u = "24030001";
    const DocumentKey invoice = withUnit(DocKind::Invoice, "10/03/2024", u);
    const DocumentKey credit = withUnit(DocKind::Credit, "11/03/2024", u, "001");
    const DocumentKey consignment = withUnit(DocKind::Consignment, "12/03/2024", u);
    ASSERT_EQ(invoice.number, "000001");
    ASSERT_EQ(credit.number, "000002");
    ASSERT_EQ(consignment.number, "000001");  // the same number in another series
    const std::string sold = where(u);

    const LineDeleted refused = removeLine(DocKind::Invoice, invoice, 1);
    EXPECT_FALSE(refused.ok());
    EXPECT_NE(refused.refusal.indexOf("le bon de consignation N° 000001"), -1)
        << refused.refusal.toStdString();
    EXPECT_EQ(where(u), sold);
    EXPECT_EQ(t.lines(DocKind::Invoice, invoice).size(), 1);
}

// The invoice sells the unit, the credit takes it back, and the same invoice sells it again on a
// new line. Only that newest line may give the unit back. Deleting it restores the state the
// credit left, including kCreditDepotMark in nbl_dep.
TEST_F(UnitMovementsTest, TheSameDocumentTakingTheUnitAgainOnlyItsLatestLineGivesItBack) {
    t.addUnits(1);
    const QString u = "24030001";
    const DocumentKey invoice = withUnit(DocKind::Invoice, "10/03/2024", u);
    withUnit(DocKind::Credit, "11/03/2024", u, "001");
    const std::string afterCredit = where(u);
    const TrackedWritten again = addUnitLine(DocKind::Invoice, invoice, u);
    ASSERT_EQ(again.first, 4);

    EXPECT_FALSE(removeLine(DocKind::Invoice, invoice, 1).ok());
    ASSERT_TRUE(removeLine(DocKind::Invoice, invoice, 4).ok());
    EXPECT_EQ(where(u), afterCredit);
    EXPECT_EQ(t.unit(u).text("nbl_dep"), kCreditDepotMark);
}

TEST_F(UnitMovementsTest, SlipLinesGiveTheUnitBackOnlyFromTheLatestMove) {
    // The unit starts in depot 456. slip1 moves it to 123, slip2 moves it back, then slip1 moves
    // it again on a second line. slip1 now holds two lines for the unit, and only the newer one
    // (004) may be undone.
    t.addUnits(1, "456");
    const QString u = "24030001";
    const DocumentKey slip1 = t.slip("000123", "456");  // 456 -> 123
    ASSERT_TRUE(t.writeUnit(slip1, u).ok());
    const DocumentKey slip2 = t.slip("000456", "123");  // 123 -> 456
    ASSERT_TRUE(t.writeUnit(slip2, u).ok());
    const std::string afterSlip2 = where(u);
    ASSERT_EQ(t.writeUnit(slip1, u).first, 4);  // 456 -> 123 again

    const Outcome refused = deleteSlipLine(t.store, slip1, "001", t.inst);
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(t.unit(u).text("num_dep"), "123");
    // Undoing the latest move puts back exactly what slip2 had written, including clt_dep set to
    // slip2's number.
    ASSERT_TRUE(deleteSlipLine(t.store, slip1, "004", t.inst).ok());
    EXPECT_EQ(where(u), afterSlip2);
    EXPECT_EQ(t.unit(u).text("clt_dep"), "000456");
}

TEST_F(UnitMovementsTest, SlipLineStaysWhileItsUnitIsSoldAndTheCreditLineStillGoes) {
    t.addUnits(1);
    const QString u = "24030001";
    // Creating an unused slip first makes the moving slip 000002, the same number the credit gets
    // below. This checks that a number shared by a slip and a credit does not mix up which
    // movement is the latest.
    const DocumentKey first = t.slip();  // slip 000001, not used: numbers meet below
    const DocumentKey slip = t.slip();   // 001 -> 123, number 000002
    ASSERT_EQ(slip.number, "000002");
    ASSERT_TRUE(t.writeUnit(slip, u).ok());
    const DocumentKey invoice = withUnit(DocKind::Invoice, "15/03/2024", u);
    const std::string sold = where(u);
    // The credit takes the unit back into depot 123, where the slip had put it, so num_dep alone
    // cannot show which document moved it last.
    const DocumentKey credit = withUnit(DocKind::Credit, "16/03/2024", u, "123");
    ASSERT_EQ(credit.number, "000002");
    ASSERT_EQ(t.unit(u).text("num_dep"), "123");

    // The slip line is refused because the invoice and the credit both came after it. Removing the
    // credit line then restores the sale, down to the invoice's number in num_vte.
    EXPECT_FALSE(deleteSlipLine(t.store, slip, "001", t.inst).ok());
    EXPECT_EQ(t.unit(u).text("num_dep"), "123");
    ASSERT_TRUE(removeLine(DocKind::Credit, credit, 1).ok());
    EXPECT_EQ(where(u), sold);
    EXPECT_EQ(t.unit(u).text("num_vte"), invoice.number);
    (void)first;
}

// The order of writing decides which movement is latest, not the document dates. invoice3 is dated
// before invoice1 but written after it, so removing credit4 restores invoice3's sale. invoice1
// stays refused although its date is the latest.
TEST_F(UnitMovementsTest, DeletingACreditLineRestoresTheSaleItCredited) {
    t.addUnits(1);
    const QString u = "24030001";
    const DocumentKey invoice1 = withUnit(DocKind::Invoice, "20/10/2024", u);
    withUnit(DocKind::Credit, "21/10/2024", u, "001");
    // An invoice dated earlier than the first one (entered later, back-dated).
    const DocumentKey invoice3 = withUnit(DocKind::Invoice, "10/03/2024", u);
    const std::string soldOn3 = where(u);
    const DocumentKey credit4 = withUnit(DocKind::Credit, "11/03/2024", u, "001");
    ASSERT_EQ(invoice3.number, "000003");
    ASSERT_EQ(credit4.number, "000004");

    ASSERT_TRUE(removeLine(DocKind::Credit, credit4, 1).ok());
    EXPECT_EQ(where(u), soldOn3);
    EXPECT_FALSE(removeLine(DocKind::Invoice, invoice1, 1).ok());
    EXPECT_EQ(where(u), soldOn3);
}

// A consignment-kind credit restores the consignment sale it followed, not the earlier invoice
// from the other series that sold the same unit.
TEST_F(UnitMovementsTest, CreditAcrossSeriesRestoresTheConsignmentSale) {
    t.addUnits(1);
    const QString u = "24030001";
    withUnit(DocKind::Invoice, "10/03/2024", u);
    withUnit(DocKind::Credit, "11/03/2024", u, "001");
    withUnit(DocKind::Consignment, "12/03/2024", u);
    const std::string onSlip = where(u);
    const DocumentKey credit = withUnit(DocKind::ConsignmentCredit, "13/03/2024", u, "001");
    ASSERT_TRUE(removeLine(DocKind::ConsignmentCredit, credit, 1).ok());
    EXPECT_EQ(where(u), onSlip);
}

TEST_F(UnitMovementsTest, EveryWriteAddsOneMovementAndEveryDeletionTakesItsOwnAway) {
    t.addUnits(1);
    const QString u = "24030001";
    // Snapshot taken before any document touches the unit, used at the end to check that undoing
    // everything returns the unit exactly here.
    const std::string inStock = where(u);
    const DocumentKey slip = t.slip();
    ASSERT_TRUE(t.writeUnit(slip, u).ok());
    const DocumentKey note = withUnit(DocKind::Invoice, "15/03/2024", u);
    EXPECT_EQ(movements(u), 0 + 2);  // the fixture's unit predates the journal
    // Deletions run latest first. Deleting the slip line while the invoice still holds the unit
    // would be refused, as in the slip test above.
    ASSERT_TRUE(removeLine(DocKind::Invoice, note, 1).ok());
    ASSERT_TRUE(deleteSlipLine(t.store, slip, "001", t.inst).ok());
    EXPECT_EQ(movements(u), 0);
    EXPECT_EQ(where(u), inStock);
}

TEST_F(UnitMovementsTest, RenumberedSlipLinesKeepTheirMovements) {
    t.addUnits(3);
    const DocumentKey slip = t.slip();
    ASSERT_TRUE(t.writeUnit(slip, "24030001").ok());
    ASSERT_TRUE(t.writeUnit(slip, "24030002", 2).ok());
    ASSERT_TRUE(t.writeUnit(slip, "24030003", 3).ok());
    ASSERT_TRUE(renumberSlipLines(t.store, slip).ok());  // 001 002 003 -> 001 004 007
    // "000" is the slip's header line, listed alongside the unit lines.
    ASSERT_EQ(t.lineCodes(slip), (QStringList{"000", "001", "004", "007"}));
    ASSERT_TRUE(deleteSlipLine(t.store, slip, "004", t.inst).ok());
    EXPECT_EQ(t.unit("24030002").text("num_dep"), "001");
    ASSERT_TRUE(deleteSlipLine(t.store, slip, "007", t.inst).ok());
    EXPECT_EQ(t.unit("24030003").text("num_dep"), "001");
    EXPECT_EQ(t.unit("24030001").text("num_dep"), "123");
}

TEST_F(UnitMovementsTest, OlderLinesWithoutMovementRefuseWhenALaterLineNamesTheUnit) {
    t.addUnits(1);
    const QString u = "24030001";
    const DocumentKey invoice = withUnit(DocKind::Invoice, "10/03/2024", u);
    withUnit(DocKind::Credit, "11/03/2024", u, "001");
    withUnit(DocKind::Consignment, "12/03/2024", u);
    // As written before the journal existed.
    t.db().exec("DELETE FROM strmouvement");
    const LineDeleted refused = removeLine(DocKind::Invoice, invoice, 1);
    EXPECT_FALSE(refused.ok());
    // The refusal still quotes a document number, and the sale fields keep the invoice's values.
    EXPECT_NE(refused.refusal.indexOf("N° 0000"), -1) << refused.refusal.toStdString();
    EXPECT_EQ(t.unit(u).text("tes_vte"), "O");
    EXPECT_EQ(t.unit(u).text("num_vte"), "000001");
}

// ---- Delivery notes invoiced whole ----

TEST_F(UnitMovementsTest, ANoteWithoutLinesIsNeitherOfferedNorIntegrated) {
    // Only the note that has a line is listed as open. Integrating the empty note is refused and
    // leaves fac_cpt without kTransferredMark. Integrating the full note sells the unit, and the
    // count of 2 covers the note's own line plus the integration.
    t.addUnits(1);
    const DocumentKey empty = t.create(DocKind::Delivery, "10/03/2024");
    const DocumentKey full = withUnit(DocKind::Delivery, "11/03/2024", "24030001");
    EXPECT_EQ(openDeliveryNotes(t.db(), "000123"), (QVector<DocumentKey>{full}));
    const DocumentKey invoice = t.create(DocKind::Invoice, "12/03/2024");
    const NoteIntegrated refused = integrateDeliveryNote(t.store, DocKind::Invoice, invoice, empty);
    EXPECT_FALSE(refused.ok());
    EXPECT_NE(headerRow(t.db(), DocKind::Delivery, empty)->text("fac_cpt"), kTransferredMark);
    EXPECT_TRUE(integrateDeliveryNote(t.store, DocKind::Invoice, invoice, full).ok());
    EXPECT_EQ(t.unit("24030001").text("tes_vte"), "O");
    EXPECT_EQ(movements("24030001"), 2);
}

TEST_F(UnitMovementsTest, DeletingAnInvoiceGivesItsNotesBack) {
    const DocumentKey note = t.create(DocKind::Delivery, "10/03/2024");
    // The note's only line is a text line built by hand, with quantity 0 and no unit. Unlike a
    // note with no lines, it can be integrated, which takes the note off the open list.
    db::Record memo;
    for (const auto& [c, v] :
         std::initializer_list<std::pair<const char*, QVariant>>{{"fac_aa", note.year},
                                                                 {"fac_no", note.number},
                                                                 {"fac_lg", "001"},
                                                                 {"fac_ref", "TX"},
                                                                 {"fac_li1", "Texte"},
                                                                 {"fac_qte", 0.0},
                                                                 {"fac_clt", "000123"}})
        memo.set(c, v);
    t.db().insert("strlivl", memo);
    const DocumentKey invoice = t.create(DocKind::Invoice, "12/03/2024");
    ASSERT_TRUE(integrateDeliveryNote(t.store, DocKind::Invoice, invoice, note).ok());
    ASSERT_TRUE(openDeliveryNotes(t.db(), "000123").isEmpty());
    // The note's line is the invoice's only line; once removed by hand the invoice is empty.
    t.db().exec("DELETE FROM strfacl WHERE fac_no = ? AND fac_lg <> '000'", {invoice.number});
    // Deleting the now-empty invoice must make its integrated note open again.
    ASSERT_TRUE(deleteEmptyDocument(t.store, DocKind::Invoice, invoice).ok());
    EXPECT_EQ(openDeliveryNotes(t.db(), "000123"), (QVector<DocumentKey>{note}));
}

}  // namespace
}  // namespace borvex::sales
