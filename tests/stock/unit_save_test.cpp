/*
 * Exercises the write side of tracked units against a StockContext database: saving an edited
 * unit, recording a conformity change, and deleting a unit. Each test loads a unit the way the
 * window shows it, changes some boxes and saves. It then reads back the unit row, the article's
 * stock and average price, and the strconform history. Temporary triggers that raise ABORT show
 * that the unit row and the article update commit together or roll back together.
 */
#include "stock/unit_save.h"

#include <gtest/gtest.h>

#include "stock_fixture.h"

namespace borvex::stock {
namespace {

using testing::StockContext;

class UnitSave : public ::testing::Test {
protected:
    UnitSaveContext context(const QString& inst = "KA") const {
        // The arguments are the installation, the currency written to pro_mon, and today as a
        // display date and as a compact date. The two dates are the values the history rows
        // receive in conf_date and conf_dat.
        return {inst, "EUR", "15/06/2024", "20240615"};
    }
    db::Record article(const QString& ref = "VIS-N") {
        return *t.db.selectOne("SELECT * FROM strarticle WHERE art_ref = ?", {ref});
    }
    db::Record unitRow(const QString& imm) {
        return *t.db.selectOne("SELECT * FROM strproduit WHERE imm_art = ?", {imm});
    }
    UnitEdit shown(const QString& imm, const QString& inst = "KA") {
        // The edit is built exactly as the window would show it, so a test changes only the boxes
        // it cares about. The unit must exist.
        return editFromUnit(*loadUnit(t.db, UnitKey::fromImmatriculation(imm)), inst);
    }
    void addUnits(const QVariantList& prices, const QString& state = "N") {
        for (const QVariant& p : prices)
            t.addUnit(QStringLiteral("2405%1").arg(++n_, 4, 10, QLatin1Char('0')),
                      {{"ref_art", "VIS-N"}, {"tes_vte", state}, {"pro_pac", p}, {"pro_typ", "N"}});
    }
    StockContext t;
    int n_ = 0;
};

// The save recounts the article from its units not invoiced.
TEST_F(UnitSave, ModificationRecountsTheArticle) {
    struct Case {
        const char* name;
        QVariantList prices;
        QVariantList invoiced;
        double stock;    // expected art_stk (2: unchanged)
        double average;  // expected art_pam (10: unchanged)
    } cases[] = {
        {"three units", {10.0, 20.0, 30.0}, {99.0}, 3, 20},
        {"unrounded average", {10.0, 10.0, 11.0}, {}, 3, 31.0 / 3},
        {"prices of zero", {0.0, 0.0}, {}, 2, 10},
        {"a price unknown", {10.0, QVariant()}, {}, 2, 10},
    };
    for (const Case& c : cases) {
        // The units and the article are reset for each case, and n_ restarts so the edited unit is
        // always 24050001.
        t.db.exec("DELETE FROM strproduit");
        t.db.exec("UPDATE strarticle SET art_stk = 2, art_pam = 10 WHERE art_ref = 'VIS-N'");
        n_ = 0;
        addUnits(c.prices);
        addUnits(c.invoiced, "O");
        UnitEdit e = shown("24050001");
        e.Txtnumliv = "BL-NEW";
        ASSERT_TRUE(saveUnit(t.db, UnitKey::fromText("2024050001"), e, context()).ok()) << c.name;
        EXPECT_EQ(unitRow("24050001").text("num_liv"), "BL-NEW") << c.name;
        EXPECT_DOUBLE_EQ(article().number("art_stk"), c.stock) << c.name;
        EXPECT_DOUBLE_EQ(article().number("art_pam"), c.average) << c.name;
    }
}

TEST_F(UnitSave, FieldsWrittenByType) {
    t.addUnit("24050001", {{"pro_typ", "N"},
                           {"ref_art", "VIS-N"},
                           {"tes_vte", "N"},
                           {"pro_pac", 5.0},
                           {"ino_cer", "OLD"},
                           {"pie_art", 4.0},
                           {"dat_ste", "2024/01"},
                           {"dat_per", "2028/12"},
                           {"num_ste", "S"}});
    UnitEdit e = shown("24050001");
    e.Txtlotart = "LOT9";
    e.Txtdatste = "03/2026";
    e.txtpropac = "7,25";
    ASSERT_TRUE(saveUnit(t.db, UnitKey::fromText("2024050001"), e, context()).ok());
    db::Record u = unitRow("24050001");
    EXPECT_EQ(u.text("lot_art"), "LOT9");
    // For this type-N unit the save writes ino_cer as empty and pie_art as 0, although the row
    // held "OLD" and 4.
    EXPECT_EQ(u.text("ino_cer"), "");
    EXPECT_EQ(u.value("pie_art").toDouble(), 0.0);
    // The "mm/yyyy" box is written back as "yyyy/mm".
    EXPECT_EQ(u.text("dat_ste"), "2026/03");
    EXPECT_EQ(u.text("pro_mon"), "EUR");
    EXPECT_EQ(u.text("reg_dat"), kEmptyDate);  // an implantation without date, as the box reads
    // The comma decimal "7,25" is parsed to 7.25.
    EXPECT_DOUBLE_EQ(u.number("pro_pac"), 7.25);

    // Without sterilisation date the frame is hidden: the three fields are not written.
    t.addUnit("24050002", {{"pro_typ", "F"},
                           {"ref_art", "PROTH-F"},
                           {"tes_vte", "N"},
                           {"num_ste", "KEEP"},
                           {"dat_per", "2029/04"},
                           {"pie_art", 3.0}});
    e = shown("24050002", "KJ");
    // Frame6 is hidden because the unit has no sterilisation date.
    EXPECT_FALSE(e.Frame6);
    e.txtpieart = "8";
    e.txtindstemaj = "b";
    ASSERT_TRUE(saveUnit(t.db, UnitKey::fromText("2024050002"), e, context("KJ")).ok());
    u = unitRow("24050002");
    // num_ste and dat_per keep their stored values. The piece number is written, and the lowercase
    // indicator is stored in uppercase.
    EXPECT_EQ(u.text("num_ste"), "KEEP");
    EXPECT_EQ(u.text("dat_per"), "2029/04");
    EXPECT_EQ(u.value("pie_art").toDouble(), 8.0);
    EXPECT_EQ(u.text("ind_ste"), "B");
    EXPECT_EQ(u.text("lot_art"), "");
}

TEST_F(UnitSave, ImplantationOfTheOnlyUnitLeavesTheArticle) {
    t.db.exec("UPDATE strarticle SET art_stk = 2, art_pam = 10 WHERE art_ref = 'VIS-N'");
    // The only unit is already invoiced, so no unit is left to recount and the article keeps 2 and
    // 10.
    addUnits({50.0}, "O");
    UnitEdit e = shown("24050001");
    e.txtregpat = "M. DURAND";
    e.Txtregclt = "CLINIQUE DU PARC";
    e.Mskregdat = "03/06/2024";
    ASSERT_TRUE(saveUnit(t.db, UnitKey::fromText("2024050001"), e, context()).ok());
    const db::Record u = unitRow("24050001");
    EXPECT_EQ(u.text("reg_pat"), "M. DURAND");
    EXPECT_EQ(u.text("reg_clt"), "CLINIQUE DU PARC");
    EXPECT_EQ(u.text("reg_dat"), "03/06/2024");
    // Filling the implantation fields does not change the sale state, which stays "O".
    EXPECT_EQ(u.text("tes_vte"), "O");
    EXPECT_DOUBLE_EQ(article().number("art_stk"), 2);
    EXPECT_DOUBLE_EQ(article().number("art_pam"), 10);
}

TEST_F(UnitSave, RefusalsWriteNothing) {
    t.addUnit("24050001", {{"pro_typ", "F"},
                           {"ref_art", "VIS-N"},
                           {"tes_vte", "N"},
                           {"pro_pac", 5.0},
                           {"num_liv", "BL1"}});
    struct Case {
        const char* name;
        std::function<void(UnitEdit&)> change;
        const char* cle;
        const char* message;
    } cases[] = {
        {"price", [](UnitEdit& e) { e.txtpropac = "12 euros"; }, "2024050001",
         "Prix d'achat incorrect"},
        {"piece", [](UnitEdit& e) { e.txtpieart = "A"; }, "2024050001", "N° de pièce incorrect"},
        {"piece too big", [](UnitEdit& e) { e.txtpieart = "1000"; }, "2024050001",
         "N° de pièce incorrect"},
        {"deleted meanwhile", [](UnitEdit&) {}, "2024059999", "Cette immatriculation n'existe pas"},
    };
    for (const Case& c : cases) {
        UnitEdit e = shown("24050001");
        e.Txtnumliv = "CHANGED";
        c.change(e);
        const SaveOutcome out = saveUnit(t.db, UnitKey::fromText(c.cle), e, context());
        ASSERT_FALSE(out.ok()) << c.name;
        EXPECT_EQ(out.refusal->message, QString::fromUtf8(c.message)) << c.name;
        // Each refusal leaves the other edited box, num_liv, unwritten.
        EXPECT_EQ(unitRow("24050001").text("num_liv"), "BL1") << c.name;
    }
    // An empty price box stores Null rather than failing.
    UnitEdit e = shown("24050001");
    e.txtpropac = "";
    ASSERT_TRUE(saveUnit(t.db, UnitKey::fromText("2024050001"), e, context()).ok());
    EXPECT_TRUE(unitRow("24050001").value("pro_pac").isNull());
}

// The unit and the recount are written together or not at all.
TEST_F(UnitSave, UnitAndRecountInOneTransaction) {
    addUnits({10.0, 20.0});
    // The trigger lets the unit update through but aborts when the article row is updated by the
    // recount.
    t.db.exec(
        "CREATE TEMP TRIGGER no_article BEFORE UPDATE ON strarticle "
        "BEGIN SELECT RAISE(ABORT, 'verrou'); END");
    UnitEdit e = shown("24050001");
    e.Txtnumliv = "CHANGED";
    EXPECT_THROW(saveUnit(t.db, UnitKey::fromText("2024050001"), e, context()), db::DbError);
    // The unit's change is rolled back with the failed recount: num_liv is still as addUnits left
    // it.
    EXPECT_EQ(unitRow("24050001").text("num_liv"), "");
}

TEST_F(UnitSave, ConformityChange) {
    // The unit starts retouched with cause 01. pro_li1 is copied into each history row as
    // conf_li1.
    t.addUnit("24050001", {{"pro_typ", "F"},
                           {"tes_vte", "N"},
                           {"fab_con", "X"},
                           {"fab_cau", "01"},
                           {"pro_li1", "PROTHESE"}});
    struct Case {
        ConformityChange change;
        const char* fab_con;
        const char* fab_cau;
        const char* conf_cau;
        const char* conf_lca;
        const char* conf_lib;
    } cases[] = {
        {{3, "", ""}, "O", "", "", "", "Conforme"},
        {{2, "03", "FISSURE"}, "Z", "03", "03", "FISSURE", "Rebuté"},
        {{2, "03", ""}, "Z", "03", "03", "", "Rebuté"},  // saved without picking again
    };
    int rows = 0;
    for (const Case& c : cases) {
        ASSERT_TRUE(
            saveConformityChange(t.db, UnitKey::fromText("2024050001"), c.change, context()).ok());
        const db::Record u = unitRow("24050001");
        EXPECT_EQ(u.text("fab_con"), c.fab_con);
        EXPECT_EQ(u.text("fab_cau"), c.fab_cau);
        // The latest history row is read by rowid. Every save appends exactly one row, counted by
        // `rows`.
        const db::Record h = *t.db.selectOne("SELECT * FROM strconform ORDER BY rowid DESC");
        EXPECT_EQ(h.text("conf_imm"), "24050001");
        EXPECT_EQ(h.text("conf_ann"), "20");
        EXPECT_EQ(h.text("conf_li1"), "PROTHESE");
        EXPECT_EQ(h.text("conf_typ"), c.fab_con);
        EXPECT_EQ(h.text("conf_cau"), c.conf_cau);
        EXPECT_EQ(h.text("conf_lca"), c.conf_lca);
        EXPECT_EQ(h.text("conf_lib"), QString::fromUtf8(c.conf_lib));
        EXPECT_EQ(h.text("conf_date"), "15/06/2024");
        EXPECT_EQ(h.text("conf_dat"), "20240615");
        EXPECT_EQ(t.count("SELECT COUNT(*) FROM strconform"), ++rows);
    }
    const SaveOutcome none =
        saveConformityChange(t.db, UnitKey::fromText("2024050001"), {-1, "", ""}, context());
    ASSERT_FALSE(none.ok());
    EXPECT_EQ(t.count("SELECT COUNT(*) FROM strconform"), rows);
    EXPECT_FALSE(
        saveConformityChange(t.db, UnitKey::fromText("2024059999"), {3, "", ""}, context()).ok());
    EXPECT_EQ(t.count("SELECT COUNT(*) FROM strconform"), rows);
}

TEST_F(UnitSave, Deletion) {
    t.db.exec("UPDATE strarticle SET art_stk = 4, art_pam = 10 WHERE art_ref = 'VIS-N'");
    addUnits({10.0, 10.0});
    // Unit 24050002 is moved to the delivered state "L", which may not be deleted.
    t.db.exec("UPDATE strproduit SET tes_vte = 'L' WHERE imm_art = '24050002'");
    t.db.exec(
        "INSERT INTO strconform (conf_imm, conf_ann, conf_typ) VALUES ('24050001', '20', 'O')");

    const SaveOutcome sold = deleteUnit(t.db, UnitKey::fromText("2024050002"));
    ASSERT_FALSE(sold.ok());
    EXPECT_EQ(sold.refusal->message, "impossible de supprimer cette immatriculation");
    EXPECT_DOUBLE_EQ(article().number("art_stk"), 4);

    ASSERT_TRUE(deleteUnit(t.db, UnitKey::fromText("2024050001")).ok());
    EXPECT_FALSE(loadUnit(t.db, UnitKey::fromText("2024050001")));
    // Deleting one unit lowers the stock by one, from 4 to 3, and leaves the average at 10.
    EXPECT_DOUBLE_EQ(article().number("art_stk"), 3);
    EXPECT_DOUBLE_EQ(article().number("art_pam"), 10);
    // The history row of the deleted unit is kept.
    EXPECT_EQ(t.count("SELECT COUNT(*) FROM strconform"), 1);           // the history stays
    EXPECT_EQ(unitAtOrAfter(t.db, "2024050001")->imm_art, "24050002");  // where the window lands

    // A unit whose article is gone is deleted all the same.
    t.addUnit("24050003", {{"ref_art", "NOPE"}, {"tes_vte", "N"}});
    ASSERT_TRUE(deleteUnit(t.db, UnitKey::fromText("2024050003")).ok());
    EXPECT_FALSE(deleteUnit(t.db, UnitKey::fromText("2024050003")).ok());

    // The article and the unit go together or not at all.
    n_ = 3;
    addUnits({10.0});
    t.db.exec(
        "CREATE TEMP TRIGGER keep BEFORE DELETE ON strproduit BEGIN SELECT RAISE(ABORT, 'x'); END");
    EXPECT_THROW(deleteUnit(t.db, UnitKey::fromText("2024050004")), db::DbError);
    EXPECT_DOUBLE_EQ(article().number("art_stk"), 3);
}

}  // namespace
}  // namespace borvex::stock
