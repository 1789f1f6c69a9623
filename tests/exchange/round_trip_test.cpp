/*
 * Tests the exchange path from end to end. presetHeader fills the integration header from a
 * received row and the installation code. Then a delivery note is taken from one dossier's sales,
 * written to an exchange file, read back by readReceivedFile and integrated into another dossier's
 * stock by integrateUnits. The round trip checks which values the receiving unit takes from the
 * sender and which it is given afresh.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "exchange/exchange_files.h"
#include "exchange/integration.h"
#include "exchange/note_export.h"
#include "exchange/received_file.h"
#include "stock/stock_fixture.h"

namespace borvex::exchange {
namespace {

TEST(ExchangePresets, HeaderFromTheFirstRowAndTheInstallation) {
    db::Record row;
    row.set("num_vte", "001234");
    row.set("dat_vte", "10/05/2024");
    // The values as typed in the boxes: presetHeader keeps the delivery date from them and takes
    // the sale number and date from the row.
    const IntegrationHeader typed{"9", "01/01/2024", "01/01/2024", "C1", "01/01/2024", "5"};
    const IntegrationHeader h = presetHeader(row, "KD", typed);
    EXPECT_EQ(h.txtnumvte, "001234");
    EXPECT_EQ(h.Mskdatvte, "10/05/2024");
    EXPECT_EQ(h.mskdatdlv, "01/01/2024");
    EXPECT_EQ(h.Txtnumcde, "");
    // The order date goes back to its empty mask.
    EXPECT_EQ(h.Mskdatcde, "__/__/____");
    EXPECT_EQ(h.txtfournis, "000017");
    // The supplier follows the installation code, matched with case: KF and KJ give 000100, while
    // KA and a lowercase kd give none.
    for (const auto& [inst, supplier] : {std::pair{"KF", "000100"}, std::pair{"KJ", "000100"},
                                         std::pair{"KA", ""}, std::pair{"kd", ""}})
        EXPECT_EQ(presetHeader(row, inst, typed).txtfournis, supplier) << inst;
    // Null row values replace nothing, so the typed number and date stay.
    db::Record nulls;
    nulls.set("num_vte", QVariant());
    nulls.set("dat_vte", QVariant());
    EXPECT_EQ(presetHeader(nulls, "KA", typed).txtnumvte, "9");  // the box keeps its text
    EXPECT_EQ(presetHeader(nulls, "KA", typed).Mskdatvte, "01/01/2024");
    EXPECT_EQ(productCountText(3), "3 produits à intégrer");
}

// A note exported by one dossier becomes stock in another.
TEST(ExchangeRoundTrip, ExportedNoteIntegrated) {
    testing::StockContext sender("KD");
    db::Database sales = sender.dossier.open("vente.mdb");
    db::Database work = sender.dossier.openWork("tripro.mdb");
    sales.exec(
        "INSERT INTO strlive (fac_aa, fac_no, fac_lg, fac_mon) "
        "VALUES ('2024', '001234', 'ENT', 'EUR')");
    // Note 2024/001234 gets its ENT header in EUR and two lines of 13 each, one per unit 24040001
    // and 24040002, which are added to the sender's stock under RF-100.
    for (int i = 1; i <= 2; ++i) {
        const QString imm = QString("2404000%1").arg(i);
        sales.exec(
            "INSERT INTO strlivl (fac_aa, fac_no, fac_lg, fac_imm, fac_ht) "
            "VALUES ('2024', '001234', ?, ?, 13)",
            {QString("00%1").arg(i), imm});
        sender.addUnit(imm, {{"ref_art", "RF-100"},
                             {"fou_imm", ""},
                             {"lot_art", ""},
                             {"num_vte", "001234"},
                             {"dat_vte", "10/05/2024"},
                             {"ind_ste", "2"}});
    }
    // Both units of the note land in the sender's tripro work file.
    ASSERT_EQ(takeDeliveryNote(sales, sender.db, work, "001234", "KD").rows, 2);
    // The work connection is closed before writeExchangeFile copies that file.
    work.close();
    const QString folder = sender.dossier.root() + "/echange/";
    ASSERT_TRUE(QDir().mkpath(folder));
    const FileCopy file =
        writeExchangeFile(sender.dossier.workFolder() + "tripro.mdb", folder, "001234");
    ASSERT_TRUE(file.ok()) << file.message.toStdString();

    testing::StockContext receiver("KD");
    // The receiver, a fresh dossier of the same installation, reads the copied file.
    const ReceivedFile received = readReceivedFile(file.path);
    ASSERT_TRUE(received.ok()) << received.error.toStdString();
    ASSERT_EQ(received.rows.size(), 2);
    IntegrationHeader h = presetHeader(received.rows.first(), "KD", {});
    // presetHeader with an empty typed header leaves the delivery date empty, so the sale date is
    // put there.
    h.mskdatdlv = h.Mskdatvte;
    const IntegrationResult r =
        integrateUnits(receiver.db, received.rows, h,
                       {receiver.state.rep_don, "KD", QString(), receiver.dossier.dataFolder()});
    ASSERT_TRUE(r.ok());
    // The receiver numbers the units itself, 24050001 and 24050002, rather than keeping the
    // sender's numbers.
    EXPECT_EQ(r.created, (QStringList{"24050001", "24050002"}));
    const db::Record u =
        *receiver.db.selectOne("SELECT * FROM strproduit WHERE imm_art = '24050002'");
    // ref_art is the receiver's own article, not the sender's RF-100; the price 13 comes from the
    // note line, the currency and note number from its header, and an empty lot is stored as two
    // spaces.
    EXPECT_EQ(u.text("ref_art"), "PROTH-F");
    EXPECT_EQ(u.text("fou_imm"), "24040002");  // the sender's unit
    EXPECT_EQ(u.text("lot_art"), "  ");
    EXPECT_DOUBLE_EQ(u.number("pro_pac"), 13.0);
    EXPECT_EQ(u.text("pro_mon"), "EUR");
    EXPECT_EQ(u.text("num_liv"), "001234");
    EXPECT_EQ(u.text("ind_ste"), "2");
    EXPECT_EQ(u.text("tes_vte"), "N");
}

}  // namespace
}  // namespace borvex::exchange
