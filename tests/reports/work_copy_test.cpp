// The work copies into tripro (45 columns for the traceability report, 46 and the
// installation's extras for the product listing, the virtual units after the main ones), and
// what the product listing writes back: the expiry stamp, the removal of an unsold unit, the
// batch corrections, each whole or not at all.
#include <gtest/gtest.h>

#include "data/unit_movements.h"
#include "reports/product_actions.h"
#include "reports/work_copy.h"
#include "reports_fixture.h"

namespace borvex::reports {
namespace {

// A unit with a value in every column of the layout (numbers for the numeric ones).
QVariantMap everyColumn(db::Database& db, const QString& imm) {
    QVariantMap m;
    for (const QString& c : db.columns("strproduit")) {
        if (c == "pie_art" || c == "pro_pac" || c == "pro_vte")
            m[c] = 7.0;
        else
            m[c] = c.left(6);
    }
    m["imm_art"] = imm;
    m["pro_ann"] = "20";
    m["pro_lpp"] = "1111111";
    return m;
}

QStringList writtenColumns(db::Database& tri) {
    QStringList written;
    const db::Record r = *tri.selectOne("SELECT * FROM tripro ORDER BY rowid");
    for (const QString& c : r.names())
        if (!r.value(c).isNull()) written << c;
    return written;
}

TEST(WorkCopy, ColumnsOfEachCopy) {
    testing::ReportsContext t("KB");
    t.addLpp("1111111", "Libellé LPP");
    t.addUnit("00000001", everyColumn(t.main, "00000001"));
    const UnitQuery all = UnitQuery::of({}, "imm_art");

    copyToWorkTable(t.tri, true, {{t.main.path(), all, implantedCopyColumns()}});
    EXPECT_EQ(implantedCopyColumns().size(), 45);
    QStringList written = writtenColumns(t.tri);
    written.sort();
    QStringList expected = implantedCopyColumns();
    expected.sort();
    EXPECT_EQ(written, expected);
    for (const char* absent : {"pro_lpp", "pro_mon", "pro_ean", "pro_ang", "ind_ste", "num_conf",
                               "fam_dep", "dat_cre", "mot_pas", "e_llpp"})
        EXPECT_FALSE(written.contains(absent)) << absent;

    // The product listing: 46 columns everywhere; KB, KJ, KF the conformity columns; KB the
    // barcodes and the LPP label.
    const struct {
        const char* inst;
        bool isVirtual;
        int columns;
    } cases[] = {{"KA", false, 46}, {"KJ", false, 49}, {"KB", false, 51}, {"KB", true, 46}};
    for (const auto& c : cases) EXPECT_EQ(productCopyColumns(c.inst, c.isVirtual).size(), c.columns) << c.inst;
    copyToWorkTable(t.tri, true, {{t.main.path(), all, productCopyColumns("KB", false), true}});
    EXPECT_EQ(writtenColumns(t.tri).size(), 52);
    EXPECT_EQ(t.tri.scalar("SELECT e_llpp FROM tripro").toString(), "Libellé LPP");
}

TEST(WorkCopy, EmptiesOrKeepsAndPutsVirtualUnitsLast) {
    testing::ReportsContext t("KB");
    t.addUnit("00000002", {{"ref_art", "A"}, {"pro_lpp", "9999999"}});
    t.addUnit("00000001", {{"ref_art", "B"}, {"pro_lpp", ""}});
    testing::ReportsContext::addUnit(t.virt, "00000003", {{"ref_art", "A"}});
    t.tri.exec("INSERT INTO tripro (imm_art) VALUES ('OLD')");
    const UnitQuery byImm = UnitQuery::of({}, "imm_art");

    auto copied = copyToWorkTable(t.tri, false,
                                  {{t.main.path(), byImm, productCopyColumns("KB", false), true},
                                   {t.virt.path(), byImm, productCopyColumns("KB", true)}});
    EXPECT_EQ(t.column(t.tri, "SELECT imm_art FROM tripro ORDER BY rowid"),
              (QStringList{"OLD", "00000001", "00000002", "00000003"}));
    ASSERT_EQ(copied.size(), 2u);
    EXPECT_EQ(copied[0].count(), 2);
    EXPECT_EQ(copied[1].count(), 1);
    EXPECT_TRUE(copied[1].contains(t.tri.scalar("SELECT rowid FROM tripro WHERE imm_art = '00000003'").toLongLong()));
    // An unknown or empty LPP code gives an empty label.
    EXPECT_EQ(t.column(t.tri, "SELECT e_llpp FROM tripro WHERE imm_art LIKE '0000000_' AND imm_art < '00000003' ORDER BY imm_art"),
              (QStringList{"", ""}));

    copied = copyToWorkTable(t.tri, true, {{t.main.path(), UnitQuery::of({}, workOrder(0)), productCopyColumns("KA", false)}});
    EXPECT_EQ(t.column(t.tri, "SELECT imm_art FROM tripro ORDER BY rowid"),
              (QStringList{"00000002", "00000001"}));
    EXPECT_EQ(copied[0].first, 1);
    // Read back in the order of a sort option.
    QStringList byImmatriculation;
    for (const db::Record& r : t.tri.select(workTableSql(workOrder(1)))) byImmatriculation << r.text("imm_art");
    EXPECT_EQ(byImmatriculation, (QStringList{"00000001", "00000002"}));
}

TEST(WorkCopy, ACopyThatFailsLeavesTheTableAsItWas) {
    testing::ReportsContext t;
    t.addUnit("00000001");
    t.tri.exec("INSERT INTO tripro (imm_art) VALUES ('OLD')");
    t.tri.exec("CREATE TEMP TRIGGER refuse BEFORE INSERT ON tripro WHEN NEW.imm_art = '00000001' "
               "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_THROW(copyToWorkTable(t.tri, true, {{t.main.path(), UnitQuery::of({}, {}), implantedCopyColumns()}}),
                 db::DbError);
    EXPECT_EQ(t.column(t.tri, "SELECT imm_art FROM tripro"), QStringList{"OLD"});
}

class Actions : public ::testing::Test {
protected:
    void SetUp() override {
        t.addArticle("REF-A", {{"art_stk", 5.0}});
        t.addUnit("00000001", {{"ref_art", "REF-A"}, {"tes_vte", "N"}});
        // The same immatriculation in the other century: never the unit of "20".
        t.addUnit("00000001", {{"ref_art", "REF-A"}, {"tes_vte", "N"}, {"pro_ann", "19"}});
        t.addUnit("00000002", {{"ref_art", "REF-A"}, {"tes_vte", "O"}, {"num_vte", "000010"},
                               {"clt_vte", "000042"}, {"clt_dep", "000042"}, {"num_dep", "042"}});
    }
    testing::ReportsContext t{"KA"};
};

TEST_F(Actions, StampByCenturyAndImmatriculation) {
    t.tri.exec("INSERT INTO tripro (pro_ann, imm_art) VALUES ('20', '00000001'), ('20', '00000009'), "
               "('20', '00000002')");
    const qint64 virtualRow = t.tri.scalar("SELECT rowid FROM tripro WHERE imm_art = '00000002'").toLongLong();
    EXPECT_EQ(stampWorkUnits(t.tri, t.main, "20240102", "20240101", {virtualRow}), 1);
    EXPECT_EQ(t.unitValue("00000001", "dat_rel"), "20240102");
    EXPECT_EQ(t.unitValue("00000001", "dat_sel"), "20240101");
    EXPECT_TRUE(t.unitValue("00000001", "dat_rel", "19").isNull());
    EXPECT_TRUE(t.unitValue("00000002", "dat_rel").isNull());  // a virtual unit's row
    // An empty relaunch date is written as typed.
    stampWorkUnits(t.tri, t.main, "", "20240101");
    EXPECT_EQ(t.unitValue("00000001", "dat_rel"), "");
}

TEST_F(Actions, RemovalOfAnUnsoldUnitWithItsArticlesStock) {
    EXPECT_EQ(removeUnsoldUnit(t.main, "20", "00000002", "REF-A"), RemoveResult::Refused);
    EXPECT_EQ(removeUnsoldUnit(t.main, "20", "00000077", "REF-A"), RemoveResult::NotFound);
    EXPECT_EQ(t.main.scalar("SELECT art_stk FROM strarticle").toDouble(), 5.0);
    EXPECT_EQ(removeUnsoldUnit(t.main, "20", "00000001", "REF-A"), RemoveResult::Removed);
    EXPECT_EQ(t.main.scalar("SELECT art_stk FROM strarticle").toDouble(), 4.0);
    EXPECT_EQ(t.main.scalar("SELECT COUNT(*) FROM strproduit WHERE imm_art = '00000001'").toInt(), 1);
    EXPECT_EQ(t.unitValue("00000001", "pro_ann", "19"), "19");
    // A unit whose article is unknown goes all the same.
    EXPECT_EQ(removeUnsoldUnit(t.main, "19", "00000001", "NOWHERE"), RemoveResult::Removed);
    EXPECT_EQ(removeQuestion("00000001"), "Etes-vous sûr de vouloir supprimer : 00000001?");

    // The stock and the deletion go together: a deletion that fails leaves the stock.
    t.addUnit("00000003", {{"ref_art", "REF-A"}, {"tes_vte", "N"}});
    t.main.exec("CREATE TEMP TRIGGER keep BEFORE DELETE ON strproduit BEGIN SELECT RAISE(ABORT, 'locked'); END");
    EXPECT_THROW(removeUnsoldUnit(t.main, "20", "00000003", "REF-A"), db::DbError);
    EXPECT_EQ(t.main.scalar("SELECT art_stk FROM strarticle").toDouble(), 4.0);
}

TEST_F(Actions, CorrectionsOfTheSelection) {
    const UnitQuery sold = UnitQuery::of({{"tes_vte = 'O'", {}}}, {});
    EXPECT_EQ(applyCorrection(t.main, Correction::Maj001, sold), 1);
    const QVariantMap expected{{"tes_vte", "N"}, {"num_vte", ""}, {"num_dep", "001"}, {"dat_vte", ""},
                               {"tri_vte", ""},  {"clt_vte", ""}, {"ref_vte", ""},   {"nbl_dep", ""},
                               {"clt_dep", "001"}, {"nom_dep", ""}};
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(t.unitValue("00000002", it.key()), it.value()) << it.key().toStdString();
    t.main.exec("UPDATE strproduit SET tes_vte = 'O', clt_dep = '000042' WHERE imm_art = '00000002'");
    applyCorrection(t.main, Correction::Inv, sold);
    EXPECT_EQ(t.unitValue("00000002", "clt_dep"), "");  // emptied, not "001"
    const UnitQuery one = UnitQuery::of({{"imm_art = ?", {"00000002"}}}, {});
    EXPECT_EQ(applyCorrection(t.main, Correction::Kl, one), 1);
    EXPECT_EQ(t.unitValue("00000002", "num_dep"), "900");
    EXPECT_EQ(t.unitValue("00000001", "num_dep"), QVariant());
    // Each correction is one of the unit's movements, after the lines that moved it before.
    const QVector<data::StoredMovement> moves = data::unitMovements(t.main, "20", "00000002");
    ASSERT_EQ(moves.size(), 3);
    EXPECT_EQ(moves.last().place.kind, data::kCorrectionMovement);
    EXPECT_EQ(moves.last().before.value("num_dep"), QVariant("001"));
    EXPECT_EQ(moves.last().after.value("num_dep"), QVariant("900"));

    // One transaction: a unit that cannot be written leaves every unit as it was.
    t.main.exec("CREATE TEMP TRIGGER keep BEFORE UPDATE ON strproduit WHEN OLD.pro_ann = '19' "
                "BEGIN SELECT RAISE(ABORT, 'locked'); END");
    EXPECT_THROW(applyCorrection(t.main, Correction::Kl, UnitQuery::of({}, {})), db::DbError);
    EXPECT_EQ(t.unitValue("00000001", "num_dep"), QVariant());
}

}  // namespace
}  // namespace borvex::reports
