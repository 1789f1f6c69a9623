#include "sales/tracked_lines.h"

#include <gtest/gtest.h>

#include "sales/document_rows.h"
#include "sales_fixture.h"

namespace borvex::sales {
namespace {

using testing::SalesFixture;

// SetUp adds PROTH with art_stk 5, so every stock check counts from 5: one sale leaves 4, one
// credit gives 6.
class TrackedLinesTest : public ::testing::Test {
protected:
    void SetUp() override { t.addArticle("PROTH", "O", {{"art_stk", 5.0}}); }
    // Dereferences priceArticle's result, so ref must name an article the fixture added; the
    // depots are those allowedDepots returns for an invoice with these arguments.
    TrackedLines linesFor(const QString& ref = "PROTH") {
        TrackedLines l;
        l.price = *priceArticle(t.db(), ref, t.pricing());
        l.depots = allowedDepots(DocKind::Invoice, "N", "123", "");
        return l;
    }
    // Units are written in the order given; the TrackedLines is taken by value, so the caller's
    // copy is left as it was and can be reused.
    TrackedWritten write(DocKind kind, const DocumentKey& key, const QStringList& imms,
                         TrackedLines l) {
        QVector<UnitKey> units;
        for (const QString& imm : imms) units.append(unitKeyOf(imm));
        return writeTrackedLines(t.store, kind, key, units, l);
    }
    SalesFixture t;
};

TEST_F(TrackedLinesTest, EachDocumentTypeMovesItsUnit) {
    // One row per kind: the unit's state, depot and client before the write, then the expected
    // tes_vte, num_dep and nbl_dep after, the signed quantity, the stock after and whether the
    // reg_ fields take the document's data.
    const struct {
        DocKind kind;
        const char* stateBefore;
        const char* depotBefore;
        const char* clientBefore;
        const char* state;
        const char* depot;
        const char* nbl;
        double qte;
        double stock;
        bool implant;
    } cases[] = {
        {DocKind::Delivery, "N", "001", "", "L", "001", "", 1, 4, true},
        {DocKind::Invoice, "N", "123", "", "O", "123", "", 1, 4, true},
        {DocKind::Consignment, "N", "001", "", "O", "001", "", 1, 4, true},
        {DocKind::Credit, "O", "123", "000123", "N", "002", "AVOIR", -1, 6, false},
        {DocKind::ConsignmentCredit, "O", "123", "000123", "N", "002", "AVOIR", -1, 6, false},
    };
    // Registers depot 002, which every case sets as returnDepot; only the credit kinds are
    // expected to move the unit there.
    t.addRow("strparam", {{"cod_par", "D"}, {"num_par", "002"}, {"lib_par", "DEPOT RETOUR"}});
    int i = 0;
    for (const auto& c : cases) {
        const QString imm = QString("2403%1").arg(++i, 4, 10, QChar('0'));
        // Reset on each pass so every case's expected stock is measured from 5.
        t.db().exec("UPDATE strarticle SET art_stk = 5");
        // Implanted earlier: a sale writes its own patient, a credit note empties it.
        t.addUnit(imm, "PROTH", c.stateBefore, c.depotBefore,
                  {{"clt_vte", c.clientBefore},
                   {"nbl_dep", ""},
                   {"reg_pat", "ANCIEN PATIENT"},
                   {"reg_clt", "ANCIENNE CLINIQUE"},
                   {"reg_dat", "01/02/2024"}});
        const DocumentKey key = t.create(c.kind, "15/03/2024");
        TrackedLines l = linesFor();
        l.returnDepot = "002";
        const TrackedWritten w = write(c.kind, key, {imm}, l);
        ASSERT_TRUE(w.ok()) << typeDocOf(c.kind).toStdString() << " " << w.refusal.toStdString();
        EXPECT_EQ(w.first, 1);

        const db::Record u = t.unit(imm);
        const std::string type = typeDocOf(c.kind).toStdString();
        EXPECT_EQ(u.text("tes_vte"), c.state) << type;
        EXPECT_EQ(u.text("num_dep"), c.depot) << type;
        EXPECT_EQ(u.text("nbl_dep"), c.nbl) << type;
        EXPECT_EQ(u.text("num_vte"), key.number) << type;
        EXPECT_EQ(u.text("dat_vte"), "15/03/2024") << type;
        EXPECT_EQ(u.text("tri_vte"), "20240315") << type;
        // Ends as 000123 for every kind, including the sale kinds whose unit had an empty client
        // before.
        EXPECT_EQ(u.text("clt_vte"), "000123") << type;
        EXPECT_EQ(u.text("ref_vte"), "CMD-77") << type;
        EXPECT_DOUBLE_EQ(u.number("pro_vte"), 100) << type;
        // Sales overwrite the earlier patient, clinic and date with the document's; credits empty
        // all three.
        EXPECT_EQ(u.text("reg_pat"), c.implant ? "DUPONT JEAN" : "") << type;
        EXPECT_EQ(u.text("reg_clt"), c.implant ? "CLINIQUE DU PORT" : "") << type;
        EXPECT_EQ(u.text("reg_dat"), c.implant ? "15/03/2024" : "") << type;

        const QVector<db::Record> rows = t.lines(c.kind, key);
        ASSERT_EQ(rows.size(), 1) << type;
        const db::Record& r = rows[0];
        EXPECT_EQ(r.text("fac_imm"), imm) << type;
        EXPECT_EQ(r.text("fac_ref"), "PROTH") << type;
        EXPECT_EQ(r.text("fac_li1"), "Unité " + imm) << type;
        EXPECT_EQ(r.text("fac_id1"), "LOT1234567") << type;  // lot in two parts of 10
        EXPECT_EQ(r.text("fac_id2"), "8901") << type;
        EXPECT_EQ(r.text("fac_typ"), "N") << type;
        EXPECT_EQ(r.text("fac_ste"), "S9") << type;
        EXPECT_EQ(r.text("fac_dpr"), "2029/01") << type;
        EXPECT_EQ(r.text("fac_fimm"), "F" + imm) << type;
        EXPECT_EQ(r.text("fac_fref"), "FR-PROTH") << type;
        // Amounts follow the signed quantity: a credit line holds fac_ht -100 and fac_ttc -105.5.
        EXPECT_DOUBLE_EQ(r.number("fac_qte"), c.qte) << type;
        EXPECT_DOUBLE_EQ(r.number("fac_ht"), 100 * c.qte) << type;
        EXPECT_DOUBLE_EQ(r.number("fac_ttc"), 105.5 * c.qte) << type;
        // Credit lines carry the return depot 002; every other line carries the depot the unit
        // came from.
        EXPECT_EQ(r.text("fac_dep"), isCredit(c.kind) ? "002" : c.depotBefore) << type;
        EXPECT_EQ(r.text("fac_nho"), "CE0123") << type;
        EXPECT_DOUBLE_EQ(t.stock("PROTH"), c.stock) << type;
    }
}

TEST_F(TrackedLinesTest, UnitsRefused) {
    t.addUnit("24030001", "PROTH", "N", "001");
    t.addUnit("24030002", "PROTH", "O", "123", {{"clt_vte", "000456"}});
    t.addUnit("24030003", "PROTH", "L", "001");
    t.addUnit("24030004", "PROTH", "N", "777");
    t.addUnit("24030005", "PROTH", "A", "A01");
    t.addArticle("AUTRE", "O");
    t.addUnit("24030006", "AUTRE", "N", "001");
    const DocumentKey invoice = t.create(DocKind::Invoice);
    const DocumentKey credit = t.create(DocKind::Credit);
    const DocumentKey note = t.create(DocKind::Delivery);
    const struct {
        DocKind kind;
        DocumentKey key;
        const char* imm;
        const char* refusal;
    } cases[] = {
        {DocKind::Invoice, invoice, "24039999", "Immatriculation inconnue"},
        {DocKind::Invoice, invoice, "24030002", "Cette immatriculation a été vendue"},
        {DocKind::Invoice, invoice, "24030003", "Cette immatriculation a été livrée"},
        {DocKind::Invoice, invoice, "24030004", "Cette immatriculation est au dépôt 777"},
        {DocKind::Invoice, invoice, "24030005", "Cette immatriculation n'est pas disponible"},
        {DocKind::Invoice, invoice, "24030006",
         "Cette immatriculation est d'une autre référence : AUTRE"},
        {DocKind::Credit, credit, "24030001",
         "Cette immatriculation n'a pas été vendue à ce client"},
        {DocKind::Credit, credit, "24030002",
         "Cette immatriculation n'a pas été vendue à ce client"},
    };
    // returnDepot is set so that the credit cases get past the return-depot check and receive the
    // unit's own refusal.
    for (const auto& c : cases) {
        TrackedLines l = linesFor();
        l.returnDepot = "001";
        EXPECT_EQ(write(c.kind, c.key, {c.imm}, l).refusal, QString::fromUtf8(c.refusal)) << c.imm;
    }
    // A delivery note takes units from "001" only, or from its typed depot with opt_btl "O".
    TrackedLines l = linesFor();
    // With flag N the typed depot 777 is not among the allowed depots, so the unit at 777 is
    // refused.
    l.depots = allowedDepots(DocKind::Delivery, "N", "123", "777");
    EXPECT_EQ(write(DocKind::Delivery, note, {"24030004"}, l).refusal,
              "Cette immatriculation est au dépôt 777");
    l.depots = allowedDepots(DocKind::Delivery, "O", "123", "777");
    EXPECT_EQ(l.depots, QStringList{"777"});
    EXPECT_TRUE(write(DocKind::Delivery, note, {"24030004"}, l).ok());
    // For an invoice, flag O and depot 777 still give only 001.
    EXPECT_EQ(allowedDepots(DocKind::Invoice, "O", "", "777"), QStringList{"001"});

    // A fresh TrackedLines has no returnDepot. Unit 24030002 was sold to another client, so
    // getting this message shows the return-depot check runs before the client check.
    l = linesFor();
    EXPECT_EQ(write(DocKind::Credit, credit, {"24030002"}, l).refusal,
              "Dépôt de retour obligatoire");
    // None of the refused writes added a line to either document.
    EXPECT_EQ(t.lines(DocKind::Invoice, invoice).size(), 0);
    EXPECT_EQ(t.lines(DocKind::Credit, credit).size(), 0);
    EXPECT_DOUBLE_EQ(t.stock("PROTH"), 4.0);  // only the delivery note's unit
}

// Checking a unit does not hold it for that document. writeTrackedLines checks again, so the
// second document is refused and the unit keeps the first document's number.
TEST_F(TrackedLinesTest, NoUnitOnTwoOpenDocuments) {
    t.addUnit("24030001", "PROTH", "N", "001");
    const DocumentKey a = t.create(DocKind::Invoice);
    const DocumentKey b = t.create(DocKind::Consignment);
    // Both windows checked the unit before either wrote it.
    EXPECT_TRUE(checkUnit(t.db(), DocKind::Invoice, unitKeyOf("24030001"), {"001"}, "000123")
                    .unit.has_value());
    EXPECT_TRUE(write(DocKind::Invoice, a, {"24030001"}, linesFor()).ok());
    EXPECT_EQ(write(DocKind::Consignment, b, {"24030001"}, linesFor()).refusal,
              "Cette immatriculation a été vendue");
    EXPECT_EQ(t.lines(DocKind::Consignment, b).size(), 0);
    EXPECT_EQ(t.unit("24030001").text("num_vte"), a.number);
}

TEST_F(TrackedLinesTest, UnitLineAndStockTogetherOrNotAtAll) {
    t.addUnit("24030001", "PROTH", "N", "001");
    const DocumentKey key = t.create(DocKind::Invoice);
    // The temporary trigger aborts any change to art_stk, so the write fails at the stock step.
    // The unit, the strfacl rows and the stock are all expected to stay as they were.
    t.db().exec(
        "CREATE TEMP TRIGGER full_disk BEFORE UPDATE OF art_stk ON strarticle "
        "BEGIN SELECT RAISE(ABORT, 'disque plein'); END");
    EXPECT_THROW(write(DocKind::Invoice, key, {"24030001"}, linesFor()), db::DbError);
    EXPECT_EQ(t.unit("24030001").text("tes_vte"), "N");
    EXPECT_TRUE(t.unit("24030001").text("num_vte").isEmpty());
    EXPECT_EQ(t.db().scalar("SELECT COUNT(*) FROM strfacl").toInt(), 0);
    EXPECT_DOUBLE_EQ(t.stock("PROTH"), 5.0);
}

TEST_F(TrackedLinesTest, RangeGoesByOnesAndStopsAtTheEnd) {
    for (int i = 1; i <= 6; ++i)
        t.addUnit(QString("2403000%1").arg(i), "PROTH", i == 3 ? "O" : "N", "001");
    const DocumentKey key = t.create(DocKind::Invoice);
    TrackedLines l = linesFor();
    l.range = true;
    const QVector<UnitKey> units =
        rangeUnits(t.db(), DocKind::Invoice, "24030001", "24030005", "PROTH", l.depots, "000123");
    ASSERT_EQ(units.size(), 4);  // the sold unit 3 and unit 6 out of the range are not offered
    // Unit 4 is sold elsewhere between the query and the write.
    t.db().exec("UPDATE strproduit SET tes_vte = 'L' WHERE imm_art = '24030004'");
    TrackedWritten w = writeTrackedLines(t.store, DocKind::Invoice, key, units, l);
    ASSERT_TRUE(w.ok());
    EXPECT_EQ(w.written, 3);
    EXPECT_EQ(w.first, 1);
    EXPECT_EQ(w.last, 3);
    EXPECT_EQ(w.skipped, QStringList{"24030004 : Cette immatriculation a été livrée"});
    EXPECT_DOUBLE_EQ(w.ht, 300);
    EXPECT_FALSE(w.full);

    // A range that reaches the end of the document: lines up to 999, the rest stays in stock.
    const DocumentKey full = t.create(DocKind::Invoice);
    t.addRow("strfacl", {{"fac_aa", "2024"}, {"fac_no", full.number}, {"fac_lg", "996"}});
    for (int i = 1; i <= 5; ++i) t.addUnit(QString("2404000%1").arg(i), "PROTH", "N", "123");
    const QVector<UnitKey> more =
        rangeUnits(t.db(), DocKind::Invoice, "24040001", "24040005", "PROTH", l.depots, "000123");
    w = writeTrackedLines(t.store, DocKind::Invoice, full, more, l);
    EXPECT_EQ(w.written, 3);
    EXPECT_EQ(w.first, 997);
    EXPECT_EQ(w.last, 999);
    EXPECT_TRUE(w.full);
    EXPECT_EQ(t.unit("24040004").text("tes_vte"), "N");
    EXPECT_EQ(t.unit("24040005").text("tes_vte"), "N");

    // A single unit after line 997 is refused whole.
    l.range = false;
    EXPECT_EQ(write(DocKind::Invoice, full, {"24040004"}, l).refusal,
              "Document plein - ligne non crée");
    // A single unit goes 3 after the last line, or at a free number.
    EXPECT_EQ(write(DocKind::Invoice, key, {"24040004"}, l).first, 6);
    l.insertAt = 2;
    EXPECT_EQ(write(DocKind::Invoice, key, {"24040005"}, l).refusal, "Cette ligne existe déjà");
    l.insertAt = 5;
    EXPECT_EQ(write(DocKind::Invoice, key, {"24040005"}, l).first, 5);
}

TEST(UnitIdentifiersTest, ByUnitType) {
    // Builds a db::Record from the given fields and returns what unitIdentifiers derives from it.
    const auto unit = [](QVariantMap f) {
        db::Record r;
        for (auto it = f.begin(); it != f.end(); ++it) r.set(it.key(), it.value());
        return unitIdentifiers(r);
    };
    // Type G takes id1 from ino_cer, id2 from pee_cer and pvt from reg_art. Type N takes id1 from
    // lot_art, with an empty id2 when the lot is short. Type F takes reg_art and prints pie_art
    // 12.0 as 12. An unknown type gives an empty id1.
    UnitIdentifiers g =
        unit({{"pro_typ", "G"}, {"ino_cer", "D1"}, {"pee_cer", "T2"}, {"reg_art", "01/02/2024"}});
    EXPECT_EQ(g.id1, "D1");
    EXPECT_EQ(g.id2, "T2");
    EXPECT_EQ(g.pvt, "01/02/2024");
    UnitIdentifiers n = unit({{"pro_typ", "N"}, {"lot_art", "SHORTLOT"}});
    EXPECT_EQ(n.id1, "SHORTLOT");
    EXPECT_EQ(n.id2, "");
    UnitIdentifiers f = unit({{"pro_typ", "F"}, {"reg_art", "RG7"}, {"pie_art", 12.0}});
    EXPECT_EQ(f.id1, "RG7");
    EXPECT_EQ(f.id2, "12");
    EXPECT_EQ(unit({{"pro_typ", "X"}}).id1, "");
    // proAnn follows from the first two digits: 90 gives 19 and 05 gives 20.
    EXPECT_EQ(unitKeyOf("90120001").proAnn, "19");
    EXPECT_EQ(unitKeyOf("05120001").proAnn, "20");
}

}  // namespace
}  // namespace borvex::sales
