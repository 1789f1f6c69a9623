// The transfer of a proforma into a delivery note of vente.mdb: the rows carried, the numbers,
// the mark, the folders, and nothing half-written.
#include <gtest/gtest.h>

#include "fixtures/refused_rows.h"
#include "proforma_fixture.h"
#include "sales/proforma_transfer.h"

namespace borvex::sales {
namespace {

namespace pf = proforma;
using testing::ProformaFixture;

const QString kToday = QStringLiteral("05/02/2025");

// A proforma with a line of each kind: K (001), tracked O (004), N (007), free text (010), an
// article since deleted (013), a text article (016-018).
DocumentKey mixedProforma(ProformaFixture& t) {
    t.addArticle("GONE", "N");
    const DocumentKey k = t.create("15/03/2024");
    EXPECT_TRUE(t.article(k, "K1", 2).ok());
    EXPECT_TRUE(t.article(k, "O1", 1).ok());
    EXPECT_TRUE(t.article(k, "N1", 3).ok());
    EXPECT_TRUE(t.freeText(k, "Délai 8 jours").ok());
    EXPECT_TRUE(t.article(k, "GONE", 1).ok());
    EXPECT_TRUE(t.textArticle(k, "AB\r\nCD").ok());
    t.db().exec("DELETE FROM strarticle WHERE art_ref = 'GONE'");
    t.pdb().exec("UPDATE strface SET fac_eur = 655957, fac_mon = 'FRF', fac_ttc = 999");
    return k;
}

TEST(ProformaTransfer, CarriesTheRowsThatAreNotTrackedUnderTheirOwnCodes) {
    ProformaFixture t;
    t.addRow("strlive", {{"fac_aa", "2025"}, {"fac_no", "000041"}, {"fac_lg", "ENT"}});
    const DocumentKey k = mixedProforma(t);
    ASSERT_EQ(pf::transferRefusal(t.state, k), std::nullopt);
    const pf::NoteTransfer done = pf::transferToDeliveryNote(t.state, k, kToday);
    ASSERT_TRUE(done.ok()) << done.refusal.toStdString();
    // The sales entry's numbering: after the year's last note.
    EXPECT_EQ(done.note, (DocumentKey{"2025", "000042"}));
    EXPECT_EQ(t.lineCodes(t.db(), "strlivl", done.note),
              (QStringList{"000", "001", "007", "010", "016", "017", "018"}));
    EXPECT_EQ(done.lines, 7);

    const db::Record note = *t.db().selectOne(
        "SELECT * FROM strlive WHERE fac_aa = '2025' AND fac_no = '000042' AND fac_lg = 'ENT'");
    EXPECT_EQ(note.text("fac_datf"), kToday);
    EXPECT_EQ(note.text("tri_datf"), "20250205");
    EXPECT_EQ(note.text("fac_blv"), k.number);
    EXPECT_EQ(note.text("fac_clt"), "000123");
    EXPECT_EQ(note.text("fac_nom"), "CLINIQUE DU PORT");
    EXPECT_EQ(note.text("fac_pat"), "DUPONT");
    EXPECT_EQ(note.text("fac_refc"), "CMD-9");
    EXPECT_EQ(note.text("fac_cpt"), "N");
    EXPECT_EQ(note.text("fac_mon"), "FRF");
    EXPECT_EQ(note.number("fac_eur"), 655957);  // the proforma's rate comes along
    EXPECT_EQ(note.number("fac_ttc"), 999);
    const QVector<db::Record> lines = t.db().select(
        "SELECT * FROM strlivl WHERE fac_no = '000042' AND fac_lg <> '000' ORDER BY fac_lg");
    for (const db::Record& l : lines) {
        EXPECT_EQ(l.text("fac_nbl"), k.number);
        EXPECT_EQ(l.text("fac_aa"), "2025");
    }
    EXPECT_EQ(lines[0].text("fac_ref"), "K1");
    EXPECT_DOUBLE_EQ(lines[0].number("fac_ht"), 180);
    EXPECT_EQ(lines[0].text("fac_dep"), "001");
    EXPECT_EQ(lines[2].text("fac_li1"), "Délai 8 jours");
    EXPECT_EQ(lines[5].text("fac_li1"), "Notice");
    EXPECT_TRUE(lines[0].value("fac_li3").isNull());
    // Nothing of the stock moves.
    EXPECT_EQ(t.stock("K1"), 10);

    // The proforma is marked, and refused from then on.
    EXPECT_EQ(t.headerRow(k).text("fac_cpt"), "T");
    EXPECT_EQ(pf::transferRefusal(t.state, k), pf::msg::kTransferred);
    EXPECT_EQ(pf::transferToDeliveryNote(t.state, k, kToday).refusal, pf::msg::kTransferred);
    EXPECT_EQ(pf::transferRefusal(t.state, {"2024", "000099"}), pf::msg::kUnknownProforma);
    EXPECT_EQ(t.db().scalar("SELECT COUNT(*) FROM strlive").toInt(), 2);
}

TEST(ProformaTransfer, OneTransactionOverBothFiles) {
    ProformaFixture t;
    const DocumentKey k = mixedProforma(t);
    // The note's lines cannot be written: the note's header, its number and the mark are undone.
    testing::refuseRowsWhere(t.db(), "refuse_lines", "strlivl", "fac_lg = '010'");
    EXPECT_THROW(pf::transferToDeliveryNote(t.state, k, kToday), db::DbError);
    EXPECT_EQ(t.db().scalar("SELECT COUNT(*) FROM strlive").toInt(), 0);
    EXPECT_EQ(t.db().scalar("SELECT COUNT(*) FROM strlivl").toInt(), 0);
    EXPECT_EQ(t.headerRow(k).text("fac_cpt"), "N");
    testing::acceptRowsAgain(t.db(), "refuse_lines");
    const pf::NoteTransfer done = pf::transferToDeliveryNote(t.state, k, kToday);
    ASSERT_TRUE(done.ok());
    EXPECT_EQ(done.note.number, "000001");
}

TEST(ProformaTransfer, AProformaWithoutPlaceholderOrLinesStillGivesANote) {
    ProformaFixture t;
    const DocumentKey k = t.create();
    const pf::NoteTransfer done = pf::transferToDeliveryNote(t.state, k, kToday);
    ASSERT_TRUE(done.ok());
    EXPECT_EQ(t.lineCodes(t.db(), "strlivl", done.note), (QStringList{"000"}));
    // A proforma holding two placeholders (older data) gives one.
    const DocumentKey twice = t.create();
    for (int i = 0; i < 2; ++i) t.pdb().exec(
            "INSERT INTO strfacl (fac_aa, fac_no, fac_lg) VALUES (?, ?, '000')",
            {twice.year, twice.number});
    const pf::NoteTransfer second = pf::transferToDeliveryNote(t.state, twice, kToday);
    EXPECT_EQ(t.lineCodes(t.db(), "strlivl", second.note), (QStringList{"000"}));
}

TEST(ProformaTransfer, TheNoteGoesWhereTheSalesWindowsReadIt) {
    {
        // KF with access code KS: the proformas of the data folder, the notes of the alternate
        // sales folder.
        ProformaFixture t("KF", "KS");
        const QString alternate = t.dossier.root() + "/alternatif/";
        QDir().mkpath(alternate);
        QFile::copy(t.dossier.dataFolder() + "vente.mdb", alternate + "vente.mdb");
        t.state.rep_alt = alternate;
        const DocumentKey k = t.create();
        ASSERT_TRUE(t.article(k, "K1", 1).ok());
        const pf::NoteTransfer done = pf::transferToDeliveryNote(t.state, k, kToday);
        ASSERT_TRUE(done.ok());
        db::Database alt = db::Database::openPath(alternate + "vente.mdb");
        EXPECT_EQ(alt.scalar("SELECT COUNT(*) FROM strlive").toInt(), 1);
        EXPECT_EQ(t.db().scalar("SELECT COUNT(*) FROM strlive").toInt(), 0);
    }
    // The quote variant: the user folder's files, the third label kept.
    ProformaFixture t("KA", "KR", "DUPONT");
    t.addArticle("L3", "N", {{"art_lib3", "Troisième"}});
    const DocumentKey k = t.create();
    ASSERT_TRUE(t.article(k, "L3", 1).ok());
    const pf::NoteTransfer done = pf::transferToDeliveryNote(t.state, k, kToday);
    ASSERT_TRUE(done.ok());
    db::Database user = db::Database::openPath(t.state.rep_uti + "vente.mdb");
    EXPECT_EQ(user.scalar("SELECT fac_li3 FROM strlivl WHERE fac_lg = '001'").toString(),
              "Troisième");
    EXPECT_EQ(t.db().scalar("SELECT COUNT(*) FROM strlive").toInt(), 0);
}

}  // namespace
}  // namespace borvex::sales
