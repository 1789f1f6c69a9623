#include <gtest/gtest.h>

#include <QPointer>

#include "fixtures/ui_harness.h"
#include "platform/text/dates.h"
#include "reference/T_tipslpp.h"
#include "reference/pan.h"
#include "reference/reference_fixture.h"
#include "reference/tips_lpp.h"
#include "reference/tips_lpp_print.h"

namespace borvex::reference {
namespace {

TEST(TipsToLpp, NormalisedTipsCode) {
    const QList<QPair<QString, QString>> cases{{"123 456.7", "123456.7"},
                                               {"12.34.56", "123456"},
                                               {"1234567.8", "12345678"},
                                               {"310 220.4", "310220.4"},
                                               {"3.102.204", "3102204"},
                                               {"  ", ""},
                                               {"", ""}};
    for (const auto& [in, out] : cases) EXPECT_EQ(normaliseTips(in), out) << in.toStdString();
}

TEST(TipsToLpp, SalesFolderOfTheRun) {
    shell::AppState s;
    s.rep_don = "D/";
    s.rep_uti = "U/";
    s.rep_alt = "A/";
    s.cod_inst = "KF";
    s.cod_acc = "KS";
    EXPECT_EQ(conversionSalesFolder(s), "A/");
    s.cod_acc = "KF";
    s.cod_uti = "01";
    EXPECT_EQ(conversionSalesFolder(s), "D/");  // KF with a user keeps the data folder
    s.cod_inst = "KA";
    s.cod_acc = "KR";
    EXPECT_EQ(conversionSalesFolder(s), "U/");
}

class Conversion : public ::testing::Test {
protected:
    void SetUp() override {
        t.db.exec(
            "INSERT INTO strlpp (lpp_code, lpp_tips) VALUES ('3102204', '310220.4'), "
            "('1111111', '999999'), ('2222222', '999999')");
        t.addArticle("COD", {{"art_tip", "310 220.4"}, {"art_lpp", "OLD"}, {"art_li1", "Codé"}});
        t.addArticle("UNK", {{"art_tip", "123"}, {"art_lpp", "7777777"}, {"art_li1", "Inconnu"}});
        t.addArticle("MUL", {{"art_tip", "999999"}, {"art_li1", "Multiple"}, {"art_li2", "bis"}});
        t.addArticle("MULTI", {{"art_tip", "310220.4"}, {"art_lpp", "MULTI"}});
        t.addArticle("LPP", {{"art_lpp", "5555555"}});
        t.db.exec(
            "INSERT INTO strproduit (imm_art, ref_art, pro_lpp) VALUES ('1', 'COD', 'x'), "
            "('2', 'LPP', '5555555'), ('3', 'GONE', 'g')");
        db::Database hist = t.dossier.open("historic.mdb");
        hist.exec("INSERT INTO strproduit (imm_art, ref_art, pro_lpp) VALUES ('4', 'COD', 'y')");
        db::Database vente = t.dossier.open("vente.mdb");
        vente.exec(
            "INSERT INTO strlive (fac_no, fac_lg, fac_cpt) VALUES ('000001', 'ENT', 'N'), "
            "('000002', 'ENT', 'T')");
        vente.exec(
            "INSERT INTO strlivl (fac_no, fac_lg, fac_ref, fac_tip) VALUES "
            "('000001', '000', 'COD', 'p'), ('000001', '001', 'COD', 'o'), "
            "('000002', '001', 'COD', 'i')");
    }
    QString value(const QString& file, const QString& sql) {
        db::Database d = t.dossier.open(file);
        return d.scalar(sql).toString();
    }
    testing::ReferenceContext t;
};

TEST_F(Conversion, CodesWhatItCanAndKeepsTheRest) {
    const ConversionReport r =
        convertTipsToLpp(t.dossier.dataFolder() + "borvex.mdb", t.dossier.dataFolder());
    EXPECT_EQ(r.articlesCoded, 1);
    ASSERT_EQ(r.errors.size(), 2);
    EXPECT_EQ(r.errors[0].reason, "Inconnu");
    EXPECT_EQ(r.errors[1].reason, "Multiple");
    auto lpp = [&](const char* ref) {
        return t.db.scalar("SELECT art_lpp FROM strarticle WHERE art_ref = ?", {ref}).toString();
    };
    EXPECT_EQ(lpp("COD"), "3102204");
    EXPECT_EQ(lpp("UNK"), "7777777");
    EXPECT_EQ(lpp("MULTI"), "MULTI");
    EXPECT_EQ(lpp("LPP"), "5555555");
    EXPECT_EQ(t.db.scalar("SELECT pro_lpp FROM strproduit WHERE imm_art = '1'").toString(),
              "3102204");
    EXPECT_EQ(t.db.scalar("SELECT pro_lpp FROM strproduit WHERE imm_art = '2'").toString(),
              "5555555");
    EXPECT_EQ(t.db.scalar("SELECT pro_lpp FROM strproduit WHERE imm_art = '3'").toString(), "g");
    EXPECT_EQ(value("historic.mdb", "SELECT pro_lpp FROM strproduit"), "3102204");
    EXPECT_EQ(value("vente.mdb",
                    "SELECT fac_tip FROM strlivl WHERE fac_lg = '001' AND fac_no = '000001'"),
              "3102204");
    EXPECT_EQ(value("vente.mdb", "SELECT fac_tip FROM strlivl WHERE fac_lg = '000'"), "p");
    EXPECT_EQ(value("vente.mdb", "SELECT fac_tip FROM strlivl WHERE fac_no = '000002'"), "i");
    EXPECT_EQ(r.units, 1);
    EXPECT_EQ(r.archivedUnits, 1);
    EXPECT_EQ(r.deliveryLines, 1);
}

TEST_F(Conversion, FailureInTheLastFileRollsEveryFileBack) {
    // The delivery lines are written last: their table missing fails the run after the articles
    // and the units of both databases were updated.
    t.dossier.open("vente.mdb").exec("DROP TABLE strlivl");
    EXPECT_THROW(convertTipsToLpp(t.dossier.dataFolder() + "borvex.mdb", t.dossier.dataFolder()),
                 db::DbError);
    EXPECT_EQ(t.db.scalar("SELECT art_lpp FROM strarticle WHERE art_ref = 'COD'").toString(),
              "OLD");
    EXPECT_EQ(t.db.scalar("SELECT pro_lpp FROM strproduit WHERE imm_art = '1'").toString(), "x");
    EXPECT_EQ(value("historic.mdb", "SELECT pro_lpp FROM strproduit"), "y");
}

TEST_F(Conversion, WindowRunsAfterThePrintDialogOnly) {
    t.print.setChooser(print::PrintService::cancelChooser());
    QPointer<T_tipslpp> w = new T_tipslpp(t.ctx);
    testing::showWindow(w);
    testing::click(w, "cmdok1");
    testing::settle();
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(t.messages.shown.isEmpty());
    EXPECT_EQ(t.db.scalar("SELECT art_lpp FROM strarticle WHERE art_ref = 'COD'").toString(),
              "OLD");

    t.print.setChooser({});
    text::ScopedToday today(QDate(2024, 3, 5));
    w = new T_tipslpp(t.ctx);
    testing::showWindow(w);
    testing::click(w, "cmdok1");
    testing::settle();
    EXPECT_EQ(t.messages.shown,
              (QStringList{"Mise à Jour des fiches Articles", "Mise à jour des des fiches Produits",
                           "Mise à jour des des lignes des Bons Livraison", "Traitement termine"}));
    EXPECT_EQ(t.db.scalar("SELECT art_lpp FROM strarticle WHERE art_ref = 'COD'").toString(),
              "3102204");
    testing::expectGolden("tipslpp_errors", t.print.lastRecording());
}

TEST(ConversionErrors, FortyTwoLinesAPage) {
    testing::ReferenceContext t;
    text::ScopedToday today(QDate(2024, 3, 5));
    QVector<ConversionError> errors;
    for (int i = 1; i <= 43; ++i)
        errors.append({QStringLiteral("R%1").arg(i), "Lib", "", "T", "Inconnu"});
    auto printer = t.print.createPrinter("erreurs");
    printConversionErrors(*printer, errors, "SOCIETE");
    printer->endDoc();
    const QString out = t.print.lastRecording();
    EXPECT_EQ(out.count("\npage "), 2);
    EXPECT_TRUE(out.contains("Page : 2/2"));
    EXPECT_TRUE(out.contains("text 0 13800 \"Arial Narrow\" 8 \"R42\""));
    errors.resize(42);
    printer = t.print.createPrinter("erreurs");
    printConversionErrors(*printer, errors, "SOCIETE");
    printer->endDoc();
    EXPECT_EQ(t.print.lastRecording().count("\npage "), 1);
}

TEST(Pan, GenerationAndCopy) {
    testing::ReferenceContext t("KD");
    t.addArticle("A1", {{"art_li1", "Un"}, {"art_dpa", 10.0}});
    t.addArticle("A2", {{"art_li1", "Deux"}});
    PanReport r = generatePan(t.db);
    EXPECT_EQ(r.added, 2);
    EXPECT_EQ(t.db.scalar("SELECT pan_pan FROM strpan WHERE pan_ref = 'A1'").toDouble(), 0);
    EXPECT_EQ(copyPaToPan(t.db), 1);
    t.db.exec("UPDATE strarticle SET art_dpa = 12, art_li1 = 'Nouveau' WHERE art_ref = 'A1'");
    t.db.exec("UPDATE strpan SET pan_pan = 7 WHERE pan_ref = 'A2'");
    r = generatePan(t.db);
    EXPECT_EQ(r.updated, 2);
    EXPECT_EQ(r.added, 0);
    EXPECT_EQ(t.db.scalar("SELECT pan_pa FROM strpan WHERE pan_ref = 'A1'").toDouble(), 12);
    EXPECT_EQ(t.db.scalar("SELECT pan_pan FROM strpan WHERE pan_ref = 'A1'").toDouble(), 10);
    EXPECT_EQ(t.db.scalar("SELECT pan_lib FROM strpan WHERE pan_ref = 'A1'").toString(), "Un");
    EXPECT_EQ(t.db.scalar("SELECT pan_pan FROM strpan WHERE pan_ref = 'A2'").toDouble(), 7);
}

}  // namespace
}  // namespace borvex::reference
