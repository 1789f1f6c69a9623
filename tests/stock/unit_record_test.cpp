/*
 * Checks the read-side helpers of tracked units: the whereabouts lines, the conformity and caption
 * texts, how edit boxes are filled from a row, which operations each sale state allows, and how
 * keys are found, with their list queries and conformity history. Most cases build an in-memory
 * row with unit() and need no database. StockContext is used only where a helper reads the
 * database, such as supplier names, cause labels, searches, or query plans that must use an index.
 */
#include "stock/unit_record.h"

#include <gtest/gtest.h>

#include "data/layouts.h"
#include "platform/db/query_plan.h"
#include "platform/text/format_patterns.h"
#include "stock_fixture.h"

namespace borvex::stock {
namespace {

using testing::StockContext;

// A strproduit row with every field Null but `fields`.
db::Record unit(const QVariantMap& fields) {
    db::Record r;
    // Every strproduit column is first set to Null so the helpers under test see a complete row.
    // The given fields then overwrite their columns.
    for (const db::ColumnDef& c : data::strproduitTable().columns) r.set(c.name, QVariant());
    for (auto it = fields.begin(); it != fields.end(); ++it) r.set(it.key(), it.value());
    return r;
}

TEST(UnitRecord, WhereaboutsLinesPerState) {
    // The document number and date are merged only into the cases that expect a second line naming
    // a document.
    const QVariantMap doc{{"num_vte", "000123"}, {"dat_vte", "02/03/2024"}};
    const auto with = [&](QVariantMap m) {
        // insert replaces same-named keys, so the document fields win over the case's own.
        for (auto it = doc.begin(); it != doc.end(); ++it) m.insert(it.key(), it.value());
        return m;
    };
    struct Case {
        // The installation code changes the output: a depot's family is appended only under "KJ"
        // and "KD", and is dropped under "KA".
        const char* name;
        const char* inst;
        QVariantMap fields;
        const char* line1;
        const char* line2;
    } cases[] = {
        {"in stock",
         "KA",
         {{"tes_vte", "N"}, {"num_dep", "001"}, {"clt_vte", ""}},
         "Produit stocké au dépôt : 001",
         ""},
        {"in stock, family",
         "KJ",
         {{"tes_vte", "N"}, {"num_dep", "001"}, {"fam_dep", "02"}},
         "Produit stocké au dépôt : 001(famille: 02)",
         ""},
        {"family ignored elsewhere",
         "KA",
         {{"tes_vte", "N"}, {"num_dep", "001"}, {"fam_dep", "02"}},
         "Produit stocké au dépôt : 001",
         ""},
        {"transferred", "KA", with({{"tes_vte", "N"}, {"num_dep", "D02"}, {"clt_vte", "000045"}}),
         "Produit transféré au client 000045 Dépôt : D02",
         "Bon de Transfert N° 000123 du 02/03/2024"},
        {"transferred, family", "KD",
         with({{"tes_vte", "N"}, {"num_dep", "D02"}, {"clt_vte", "000045"}, {"fam_dep", "07"}}),
         "Produit transféré au client 000045 Dépôt : D02(famille: 07)",
         "Bon de Transfert N° 000123 du 02/03/2024"},
        {"taken back", "KA",
         with({{"tes_vte", "N"}, {"num_dep", "001"}, {"clt_vte", "000045"}, {"nbl_dep", "AVOIR"}}),
         "Produit stocké au dépôt : 001", "Reprise au client, Avoir N° 000123 du 02/03/2024"},
        {"taken back, no client", "KA",
         with({{"tes_vte", "N"}, {"num_dep", "001"}, {"clt_vte", ""}, {"nbl_dep", "AVOIR"}}),
         "Produit stocké au dépôt : 001", ""},
        {"returned", "KA", with({{"tes_vte", "N"}, {"num_dep", "XXX"}, {"clt_vte", "000017"}}),
         "Produit retourné au fournisseur 000017 Dépôt : XXX",
         "Bon de retour N° 000123 du 02/03/2024"},
        {"delivered, no client", "KA", with({{"tes_vte", "L"}, {"num_dep", "001"}}),
         "Produit livré au client  Dépôt : 001", "Bon de Livraison N° 000123 du 02/03/2024"},
        {"sold", "KA", with({{"tes_vte", "O"}, {"num_dep", "D02"}, {"clt_vte", "000045"}}),
         "Produit vendu au client 000045 Dépôt : D02", "Facture N° 000123 du 02/03/2024"},
        {"sold, returned", "KA",
         with({{"tes_vte", "O"}, {"num_dep", "XXX"}, {"clt_vte", "000017"}}),
         "Produit retourné au fournisseur 000017 Dépôt : XXX",
         "Bon de retour N° 000123 du 02/03/2024"},
        {"set at home",
         "KJ",
         {{"tes_vte", "A"}, {"num_dep", "A01"}, {"stk_anc_cod", "S1"}, {"fam_dep", "02"}},
         "Ancillaire : S1 stocké au dépôt : A01",
         ""},
        {"set at a client",
         "KJ",
         {{"tes_vte", "A"},
          {"num_dep", "D02"},
          {"stk_anc_cod", "S1"},
          {"clt_vte", "000045"},
          {"fam_dep", "02"}},
         "Ancillaire : S1 en dépôt chez le client 000045 Dépôt : D02",
         ""},
        {"other state", "KA", {{"tes_vte", "n"}, {"num_dep", "001"}}, "", ""},
        {"null state", "KA", {{"num_dep", "001"}}, "", ""},
    };
    for (const Case& c : cases) {
        const Whereabouts w = whereabouts(unit(c.fields), c.inst);
        // The case name is streamed so a failure shows which row of the table broke.
        EXPECT_EQ(w.line1, QString::fromUtf8(c.line1)) << c.name;
        EXPECT_EQ(w.line2, QString::fromUtf8(c.line2)) << c.name;
    }
}

TEST(UnitRecord, ConformityAndCaptions) {
    // Cause labels and the supplier name are looked up in the fixture database. "KD" is the
    // installation under which the supplier serial caption shows.
    StockContext t("KD");
    struct Case {
        QVariantMap fields;
        const char* text;
    } cases[] = {
        {{{"pro_typ", "F"}, {"fab_con", "O"}, {"fab_cau", ""}}, "Ce produit est conforme"},
        {{{"pro_typ", "F"}, {"fab_con", "X"}, {"fab_cau", "01"}},
         "Ce produit est retouché  CAUSE : 01 / RAYURE"},
        {{{"pro_typ", "F"}, {"fab_con", "X"}, {"fab_cau", "09"}},
         "Ce produit est retouché  CAUSE : 09"},
        {{{"pro_typ", "F"}, {"fab_con", "Z"}, {"fab_cau", "  "}}, "Ce produit est rebuté"},
        {{{"pro_typ", "F"}, {"fab_con", QVariant()}, {"fab_cau", "03"}}, "  CAUSE : 03"},
        {{{"pro_typ", "N"}, {"fab_con", "O"}, {"fab_cau", ""}}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(conformityText(t.db, unit(c.fields)), QString::fromUtf8(c.text));

    EXPECT_EQ(supplierCaption(t.db, unit({{"fou_cde", "000017"}})), "IMPLANTS SA");
    // An unknown supplier gives a message, but a Null supplier code gives an empty caption.
    EXPECT_EQ(supplierCaption(t.db, unit({{"fou_cde", "000099"}})), "Ce fournisseur n'existe pas");
    EXPECT_EQ(supplierCaption(t.db, unit({{"fou_cde", QVariant()}})), "");
    const db::Record serial = unit({{"fou_imm", "00000123"},
                                    {"fou_ref", QVariant()},
                                    {"pro_mon", "EUR"},
                                    {"pro_ean", "_____________"}});
    // A Null fou_ref prints as nothing after "Réf. ", while "KA" shows no serial caption at all.
    EXPECT_EQ(supplierSerialCaption(serial, "KD"),
              QString::fromUtf8("(Four.: immat. 00000123 / Réf. )"));
    EXPECT_EQ(supplierSerialCaption(serial, "KA"), "");
    EXPECT_EQ(priceFrameCaption(serial), " PRIX EN : EUR");
    EXPECT_EQ(priceFrameCaption(unit({{"pro_mon", QVariant()}})), "");
    // The barcode caption is optional: it is present under "KB", but absent under "KA" or when the
    // EAN is Null.
    EXPECT_EQ(*barcodeCaption(serial, "KB"), "Code barre : _____________");
    EXPECT_FALSE(barcodeCaption(serial, "KA"));
    EXPECT_FALSE(barcodeCaption(unit({{"pro_ean", QVariant()}}), "KB"));
}

TEST(UnitRecord, BoxesFilledFromTheUnit) {
    // The decimal separator is forced to a comma, so the price box reads "120,5" whatever the
    // machine locale.
    text::ScopedNumberSymbols symbols(',');
    const UnitEdit f = editFromUnit(unit({{"pro_typ", "F"},
                                          {"num_liv", "BL1"},
                                          {"dat_cde", QVariant()},
                                          {"pro_pac", 120.5},
                                          {"ino_cer", "C1"},
                                          {"pie_art", QVariant()},
                                          {"dat_ste", "2003/07"},
                                          {"dat_per", "2008/06"},
                                          {"reg_dat", "31/02/2024"},
                                          {"ind_ste", "B"},
                                          {"pro_ean", "123"},
                                          {"pro_ang", "HIP"}}),
                                    "KB");
    EXPECT_EQ(f.Txtnumliv, "BL1");
    // Null values become kEmptyDate in date boxes and "0" in the piece box.
    EXPECT_EQ(f.Mskdatcde, kEmptyDate);
    EXPECT_EQ(f.txtpropac, "120,5");  // the plain number, without format
    EXPECT_EQ(f.Txtinocer, "C1");
    EXPECT_EQ(f.txtpieart, "0");
    // Sterilisation and expiry dates are stored as "yyyy/mm" and shown as "mm/yyyy", e.g.
    // "2003/07" becomes "07/2003".
    EXPECT_EQ(f.Txtdatste, "07/2003");
    EXPECT_EQ(f.Txtdatper, "06/2008");
    EXPECT_TRUE(f.Frame6);
    // The stored "31/02/2024" is not a real date, so the box falls back to kEmptyDate instead of
    // showing it.
    EXPECT_EQ(f.Mskregdat, kEmptyDate);  // not a valid date
    EXPECT_EQ(f.txtindstemaj, "B");
    EXPECT_EQ(f.ean_produit, "123");
    EXPECT_EQ(f.ang_produit, "HIP");

    const UnitEdit g = editFromUnit(unit({{"pro_typ", "G"},
                                          {"ino_cer", "D1"},
                                          {"reg_art", "01/05/2024"},
                                          {"dat_ste", ""},
                                          {"dat_per", "2029/04"},
                                          {"ind_ste", "B"},
                                          {"reg_dat", "03/04/2024"}}),
                                    "KA");
    // For a type-G unit, ino_cer goes to the graft box Txtinocerg and Txtinocer stays empty.
    EXPECT_EQ(g.Txtinocerg, "D1");
    EXPECT_EQ(g.Txtinocer, "");
    EXPECT_EQ(g.Mskregartg, "01/05/2024");
    EXPECT_FALSE(g.Frame6);  // an expiry without sterilisation date shows no frame
    // Under "KA" with type G, the sterilisation indicator box stays empty even though ind_ste is
    // "B".
    EXPECT_EQ(g.txtindstemaj, "");
    EXPECT_EQ(g.Mskregdat, "03/04/2024");
}

// Only "N" (in stock) may be modified or deleted, and only "O" may be implanted. A Null state is
// refused for all three.
TEST(UnitRecord, OperationsAllowedByState) {
    const char* modifiable = "cette immatriculation n'est pas modifiable";
    const char* notSold = "Impossible..cette immatriculation n'est pas vendue";
    const char* notDeletable = "impossible de supprimer cette immatriculation";
    struct Case {
        QVariant state;
        const char* modify;
        const char* implant;
        const char* remove;
    } cases[] = {
        {"N", "", notSold, ""},
        {"L", modifiable, notSold, notDeletable},
        {"O", modifiable, "", notDeletable},
        {"A", modifiable, notSold, notDeletable},
        {QVariant(), modifiable, notSold, notDeletable},
    };
    // No refusal maps to an empty string, so "allowed" and "refused" compare against the same
    // column of the table.
    const auto message = [](const std::optional<Refusal>& r) { return r ? r->message : QString(); };
    for (const Case& c : cases) {
        const db::Record u = unit({{"tes_vte", c.state}});
        EXPECT_EQ(message(checkCanModify(u)), QString::fromUtf8(c.modify));
        EXPECT_EQ(message(checkCanImplant(u)), QString::fromUtf8(c.implant));
        EXPECT_EQ(message(checkCanDelete(u)), QString::fromUtf8(c.remove));
    }
    // An empty date and a valid date are both accepted. An impossible day such as 33 is refused
    // with no message and resets the box to kEmptyDate.
    EXPECT_FALSE(checkImplantationDate(kEmptyDate));
    EXPECT_FALSE(checkImplantationDate("03/04/2024"));
    const auto wrong = checkImplantationDate("33/04/2024");
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->message, "");
    EXPECT_EQ(wrong->reset, kEmptyDate);
}

TEST(UnitRecord, SearchesAndReturnToAUnit) {
    StockContext t("KJ");
    // "90120001" falls in the 1990s per the key "1990120001" checked below, so it sorts before
    // every 2024 unit.
    for (const char* imm : {"90120001", "24050001", "24050002", "24050010", "24060001"})
        t.addUnit(imm, {{"ref_art", "VIS-N"}, {"tes_vte", "N"}});
    t.db.exec(
        "UPDATE strproduit SET fou_imm = '00000123' WHERE imm_art IN ('24050002', '24050010')");
    t.db.exec("UPDATE strproduit SET fou_imm = 'ABC', fou_ref = 'R1' WHERE imm_art = '24060001'");

    const ImmatriculationSearch typed = searchImmatriculation("24050003");
    EXPECT_EQ(*typed.cle, "2024050003");
    // "24050003" does not exist, so the search lands on the next key in order, "2024050010",
    // skipping nothing between.
    EXPECT_EQ(unitAtOrAfter(t.db, *typed.cle)->imm_art, "24050010");  // the next one
    // Short input is left-padded with zeros to eight digits, and its key takes century "20".
    EXPECT_EQ(searchImmatriculation("123").box, "00000123");
    EXPECT_EQ(*searchImmatriculation("123").cle, "2000000123");
    EXPECT_EQ(*searchImmatriculation("90120001").cle, "1990120001");
    // All-zero input and empty input give no key to search.
    EXPECT_FALSE(searchImmatriculation("0000").cle);
    EXPECT_FALSE(searchImmatriculation("").cle);
    // A key below every unit finds the first unit in key order, the 1990s one. A key above every
    // unit finds none.
    EXPECT_EQ(unitAtOrAfter(t.db, "1900000000")->imm_art, "90120001");
    EXPECT_FALSE(unitAtOrAfter(t.db, "2099999999"));
    EXPECT_EQ(lastUnit(t.db)->imm_art, "24060001");

    // The outcome depends on how many units carry the serial. None gives kBeyondEveryUnit, which
    // unitAtOrAfter resolves to no unit. One gives that unit's key. Several gives a count and a
    // list query.
    const SerialSearch none = searchSupplierSerial(t.db, "77");
    EXPECT_EQ(none.kind, SerialSearch::Kind::None);
    EXPECT_EQ(none.cle, kBeyondEveryUnit);
    EXPECT_FALSE(unitAtOrAfter(t.db, none.cle));
    // Lowercase "abc" matches the stored "ABC".
    const SerialSearch one = searchSupplierSerial(t.db, "abc");
    EXPECT_EQ(one.kind, SerialSearch::Kind::One);
    EXPECT_EQ(one.cle, "2024060001");
    // "123" is padded to "00000123", like an immatriculation, before matching the two units.
    const SerialSearch several = searchSupplierSerial(t.db, "123");
    EXPECT_EQ(several.box, "00000123");
    EXPECT_EQ(several.kind, SerialSearch::Kind::Several);
    EXPECT_EQ(several.count, 2);
    EXPECT_EQ(t.db.select(several.list.sql, several.list.params).size(), 2);
    EXPECT_EQ(searchSupplierSerial(t.db, "000").kind, SerialSearch::Kind::Ignored);

    const auto imms = [&](const ListQuery& q) {
        QStringList found;
        for (const db::Record& r : t.db.select(q.sql, q.params)) found << r.text("imm_art");
        return found;
    };
    // The order follows the composite key, so the 1990s unit comes first.
    EXPECT_EQ(imms(allUnitsInKeyOrder()),
              (QStringList{"90120001", "24050001", "24050002", "24050010", "24060001"}));
    // The lowercase reference still finds all five units.
    EXPECT_EQ(imms(unitsOfReference("vis-n")).size(), 5);
    EXPECT_EQ(imms(unitsWithSupplierSerial()), (QStringList{"24050002", "24050010", "24060001"}));
    EXPECT_EQ(imms(unitsWithSupplierReference()), (QStringList{"24060001"}));
    // A reference with units yields no refusal. GREF-G has none, so it is refused with its name in
    // the message.
    EXPECT_FALSE(checkReferenceHasUnits(t.db, "VIS-N"));
    EXPECT_EQ(checkReferenceHasUnits(t.db, "GREF-G")->message,
              QString::fromUtf8("Aucun produit pour la Référence : GREF-G"));

    // Look-ups by immatriculation and by supplier serial read their indexes.
    for (const auto& [sql, params] :
         {std::pair{QString("SELECT pro_ann, imm_art FROM strproduit WHERE pro_ann = ? AND "
                            "imm_art >= ? ORDER BY pro_ann, imm_art LIMIT 1"),
                    QVariantList{"20", "24050003"}},
          std::pair{unitsOfSupplierSerial("00000123").sql, QVariantList{"00000123"}},
          std::pair{unitsOfReference("VIS-N").sql, QVariantList{"VIS-N"}}}) {
        const QString plan = db::queryPlan(t.db, sql, params);
        EXPECT_TRUE(plan.contains("USING INDEX") || plan.contains("USING COVERING INDEX"))
            << plan.toStdString();
    }
}

TEST(UnitRecord, ConformityHistoryOfAUnit) {
    StockContext t;
    // Three rows belong to 24050001, but one is in century "19". A fourth row belongs to another
    // unit.
    t.db.exec(
        "INSERT INTO strconform (conf_imm, conf_ann, conf_typ) VALUES "
        "('24050001', '20', 'O'), ('24050002', '20', 'O'), ('24050001', '20', 'Z'), "
        "('24050001', '19', 'X')");
    const ListQuery q = conformityHistory(UnitKey::fromText("2024050001"));
    const auto rows = t.db.select(q.sql, q.params);
    // Only the two rows matching both the immatriculation and century "20" come back, in the order
    // they were inserted.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].text("conf_typ"), "O");
    EXPECT_EQ(rows[1].text("conf_typ"), "Z");
}

}  // namespace
}  // namespace borvex::stock
