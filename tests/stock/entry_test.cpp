/*
 * Tests for creating tracked stock units from an entry, each run on a fresh StockContext whose
 * context dates creation 15/06/2024 and whose entries are delivered 10/05/2024. createUnits checks
 * an EntryInput, takes a block of month-numbered immatriculations, and writes one strproduit row
 * per unit. For manufactured units it also writes one strconform row per unit, and it updates the
 * article's stock and purchase prices. validateEntry and previewFirstImmatriculation are the
 * read-only steps a screen runs before that, and supplierSerial with recordSupplierSerial records
 * serials afterwards. The tests check field values, refusals that leave every table untouched, the
 * all-or-nothing transaction, and numbering when two connections write at the same time.
 */
#include <gtest/gtest.h>

#include <QSet>
#include <atomic>
#include <thread>

#include "platform/text/number_text.h"
#include "stock/immat_numbering.h"
#include "stock/stock_entry.h"
#include "stock_fixture.h"

namespace borvex::stock {
namespace {

using testing::StockContext;

// Dereferences the optional row without a check, so callers must only ask for immatriculations
// they know were created.
db::Record unitRow(db::Database& db, const QString& imm) {
    return *db.selectOne("SELECT * FROM strproduit WHERE imm_art = ?", {imm});
}

TEST(StockEntry, ManufacturedUnitsWithPiecesAndConformityRows) {
    StockContext t;
    EntryInput in = t.entry("PROTH-F", 3);
    in.txtfabconstk = "N";
    // With "N" as the conformity code, Option1 = 1 turns the unit into a derogated one, which is
    // stored as fab_con "Y" and labelled "Dérogé" in strconform.
    in.Option1 = 1;  // derogated
    in.txtfabcaustk = "02";
    const EntryResult r = createUnits(t.db, in, t.context());
    ASSERT_TRUE(r.ok()) << r.refusal->message.toStdString();
    // The delivery of 10/05/2024 gives the prefix 2405, and a month with no units starts at
    // sequence 0001.
    EXPECT_EQ(r.first, "24050001");
    EXPECT_EQ(r.last, "24050003");
    EXPECT_EQ(r.immatriculations(), (QStringList{"24050001", "24050002", "24050003"}));
    EXPECT_EQ(r.supplierRef.toString(), "RF-100");

    const db::Record u = unitRow(t.db, "24050002");
    // Checks every stored column of the middle unit by name. A QVariant() entry means the column
    // must be NULL, which is not the same as an empty string.
    const struct {
        const char* field;
        QVariant value;
    } expected[] = {
        {"pro_ann", "20"},         {"ref_art", "PROTH-F"},    {"num_cde", "C12"},
        {"dat_cde", "02/05/2024"}, {"tri_cde", "20240502"},   {"fou_cde", "000017"},
        {"num_liv", "BL77"},       {"dat_liv", "10/05/2024"}, {"tri_liv", "20240510"},
        {"dat_dlv", "09/05/2024"}, {"tri_dlv", "20240509"},   {"pro_typ", "F"},
        {"ino_cer", "CM1"},        {"pee_cer", "CM2"},        {"reg_art", "REG"},
        {"pie_art", 6.0},          {"lot_art", ""},           {"nof_art", "OF9"},
        {"fab_con", "Y"},          {"fab_cau", "02"},         {"num_ste", "ST1"},
        {"dat_ste", "2024/05"},    {"dat_per", "2029/04"},    {"num_dep", "001"},
        {"tes_vte", "N"},          {"clt_dep", ""},           {"num_vte", ""},
        {"pro_pac", 20.0},         {"pro_vte", 900.0},        {"pro_li1", "PROTHESE HANCHE"},
        {"pro_tip", "1234567"},    {"pro_nho", "CE0123"},     {"pro_tar", "H"},
        {"reg_pat", ""},           {"fou_imm", ""},           {"pro_mon", "EUR"},
        {"dat_cre", "20240615"},   {"mot_pas", ""},           {"dat_vte", QVariant()},
        {"tri_vte", QVariant()},   {"fam_dep", QVariant()},   {"num_conf", QVariant()},
        {"ind_ste", QVariant()},   {"pro_ean", QVariant()},   {"stk_anc_cod", QVariant()},
    };
    // Piece numbers count up from the typed first piece, one per unit: 5, 6 and 7 for the three
    // units, so the middle one holds 6.
    for (const auto& e : expected) EXPECT_EQ(u.value(e.field), e.value) << e.field;
    EXPECT_EQ(unitRow(t.db, "24050001").value("pie_art").toInt(), 5);
    EXPECT_EQ(unitRow(t.db, "24050003").value("pie_art").toInt(), 7);

    // Ordering by rowid follows insertion order, so history[2] is the conformity row of the third
    // unit created.
    const auto history = t.db.select("SELECT * FROM strconform ORDER BY rowid");
    ASSERT_EQ(history.size(), 3);
    EXPECT_EQ(history[2].text("conf_imm"), "24050003");
    EXPECT_EQ(history[2].text("conf_ann"), "20");
    EXPECT_EQ(history[2].text("conf_li1"), "PROTHESE HANCHE");
    EXPECT_EQ(history[2].text("conf_typ"), "Y");
    EXPECT_EQ(history[2].text("conf_cau"), "02");
    EXPECT_EQ(history[2].text("conf_lca"), "COTE HORS TOLERANCE");
    // conf_date and conf_dat hold the creation day (15/06/2024), not the delivery day, in display
    // form and in sortable form.
    EXPECT_EQ(history[2].text("conf_date"), "15/06/2024");
    EXPECT_EQ(history[2].text("conf_dat"), "20240615");
    EXPECT_EQ(history[2].text("conf_lib"), QString::fromUtf8("Dérogé"));
}

// Graft (G) and plain (N) articles keep their own fields, get no conformity history, and leave the
// manufacturing columns NULL.
TEST(StockEntry, UnitsOfEachType) {
    struct Case {
        const char* ref;
        const char* ino;
        const char* pee;
        const char* reg;
        double piece;
        const char* lot;
        int conformityRows;
    } cases[] = {
        {"GREF-G", "DON1", "TIS1", "01/05/2024", 0, "", 0},
        {"VIS-N", "", "", "", 0, "LOT-A", 0},
    };
    for (const Case& c : cases) {
        StockContext t;
        const EntryResult r = createUnits(t.db, t.entry(c.ref, 2), t.context());
        ASSERT_TRUE(r.ok()) << c.ref;
        const db::Record u = unitRow(t.db, r.last);
        EXPECT_EQ(u.text("ino_cer"), c.ino) << c.ref;
        EXPECT_EQ(u.text("pee_cer"), c.pee) << c.ref;
        EXPECT_EQ(u.text("reg_art"), c.reg) << c.ref;
        EXPECT_EQ(u.value("pie_art").toDouble(), c.piece) << c.ref;
        EXPECT_EQ(u.text("lot_art"), c.lot) << c.ref;
        // nof_art and fab_con stay NULL here, while num_ste and dat_ste below are stored as empty
        // strings, so the two checks differ on purpose.
        EXPECT_TRUE(u.value("nof_art").isNull()) << c.ref;
        EXPECT_TRUE(u.value("fab_con").isNull()) << c.ref;
        // Not subject to sterilisation: empty, whatever the boxes hold.
        EXPECT_EQ(u.value("num_ste"), QVariant("")) << c.ref;
        EXPECT_EQ(u.value("dat_ste"), QVariant("")) << c.ref;
        EXPECT_EQ(t.count("SELECT COUNT(*) FROM strconform"), c.conformityRows) << c.ref;
    }
}

// When the code is "O", a cause still held in the input is dropped: conformity row and unit both
// store an empty cause.
TEST(StockEntry, ConformingEntryAfterANonConformingOneRecordsNoCause) {
    StockContext t;
    EntryInput in = t.entry("PROTH-F", 1);
    in.txtfabconstk = "O";
    in.txtfabcaustk = "03";  // left over from the previous entry
    ASSERT_TRUE(createUnits(t.db, in, t.context()).ok());
    const db::Record c = *t.db.selectOne("SELECT * FROM strconform");
    EXPECT_EQ(c.text("conf_typ"), "O");
    EXPECT_EQ(c.text("conf_cau"), "");
    EXPECT_EQ(c.text("conf_lca"), "");
    EXPECT_EQ(c.text("conf_lib"), "Conforme");
    EXPECT_EQ(unitRow(t.db, "24050001").text("fab_cau"), "");
}

// Installation-dependent columns: KB stores the EAN and the sterilisation index, and KL leaves
// both NULL.
TEST(StockEntry, InstallationFields) {
    StockContext kb("KB");
    kb.db.exec(
        "UPDATE strarticle SET art_ean = '3401234567890123', art_ang = 'HIP' "
        "WHERE art_ref = 'PROTH-F'");
    EntryInput in = kb.entry("PROTH-F");
    in.txtindste = "B";
    ASSERT_TRUE(createUnits(kb.db, in, kb.context()).ok());
    const db::Record u = unitRow(kb.db, "24050001");
    // The 16-character art_ean is stored cut to its first 13 characters.
    EXPECT_EQ(u.text("pro_ean"), "3401234567890");
    EXPECT_EQ(u.text("pro_ang"), "HIP");
    EXPECT_EQ(u.text("ind_ste"), "B");

    StockContext kl("KL");
    ASSERT_TRUE(createUnits(kl.db, kl.entry("VIS-N"), kl.context()).ok());
    EXPECT_TRUE(unitRow(kl.db, "24050001").value("pro_ean").isNull());
    EXPECT_TRUE(unitRow(kl.db, "24050001").value("ind_ste").isNull());
}

// Worked averages: 2 units at 10 plus 3 at 20 give (20 + 60) / 5 = 16. A NULL average counts as 0:
// (0 + 20) / 4 = 5. A NULL stock counts as 0. KA stores 10.01 and KD stores 10.007, so KA rounds
// the average to two decimals and KD to three.
TEST(StockEntry, ArticleStockAndPurchasePrices) {
    struct Case {
        const char* inst;
        QVariant stock;
        QVariant average;
        int quantity;
        const char* price;
        double newStock;
        QVariant newAverage;
    } cases[] = {
        {"KA", 2.0, 10.0, 3, "20", 5, 16.0},
        {"KD", 2.0, 10.0, 3, "20", 5, 16.0},
        {"KA", 2.0, QVariant(), 2, "10", 4, 5.0},
        {"KA", QVariant(), QVariant(), 2, "7,5", 2, 7.5},
        {"KA", 1.0, 10.0, 2, "10,01", 3, 10.01},  // 30.02 / 3 = 10.0067
        {"KD", 1.0, 10.0, 2, "10,01", 3, 10.007},
        {"KA", -3.0, 12.0, 3, "20", 0, 12.0},  // stock back to 0: average kept
    };
    for (const Case& c : cases) {
        StockContext t(c.inst);
        t.db.exec("UPDATE strarticle SET art_stk = ?, art_pam = ? WHERE art_ref = 'VIS-N'",
                  {c.stock, c.average});
        EntryInput in = t.entry("VIS-N", c.quantity);
        in.Txtpacstk = c.price;
        ASSERT_TRUE(createUnits(t.db, in, t.context()).ok());
        const db::Record a = *t.db.selectOne("SELECT * FROM strarticle WHERE art_ref = 'VIS-N'");
        EXPECT_DOUBLE_EQ(a.number("art_stk"), c.newStock) << c.inst << c.price;
        EXPECT_DOUBLE_EQ(a.number("art_pam"), c.newAverage.toDouble()) << c.inst << c.price;
        // art_dpa always takes the price typed for this entry, parsed with a decimal comma.
        EXPECT_DOUBLE_EQ(a.number("art_dpa"), text::parseNumber(c.price).value());
    }
}

// The input is built while the article row exists and the row is deleted afterwards. Units are
// still created, and articleUpdated reports that no article row was changed.
TEST(StockEntry, ArticleWithoutRowStillGetsItsUnits) {
    StockContext t;
    EntryInput in = t.entry("VIS-N", 2);
    t.db.exec("DELETE FROM strarticle WHERE art_ref = 'VIS-N'");
    const EntryResult r = createUnits(t.db, in, t.context());
    ASSERT_TRUE(r.ok());
    EXPECT_FALSE(r.articleUpdated);
    EXPECT_EQ(t.count("SELECT COUNT(*) FROM strproduit"), 2);
}

// Refused before anything is written, with the screen's messages.
TEST(StockEntry, RefusalsWriteNothing) {
    struct Case {
        const char* name;
        const char* ref;
        std::function<void(EntryInput&)> change;
        const char* message;
        const char* focus;
    } cases[] = {
        {"manufactured fields", "PROTH-F", [](EntryInput& i) { i.txtregartstk = ""; },
         "Les zones FABRIQUE sont obligatoires en saisie", "Txtinocerstk"},
        {"graft fields", "GREF-G", [](EntryInput& i) { i.Mskregartgstk = kEmptyDate; },
         "Les zones GREFFON sont obligatoires en saisie", "txtinocergstk"},
        {"lot", "VIS-N", [](EntryInput& i) { i.txtlotartstk = ""; },
         "Le N° LOT est obligatoire en saisie", "txtlotartstk"},
        {"empty expiry", "PROTH-F", [](EntryInput& i) { i.txtdperstk = kEmptyMonthYear; },
         "date stérilisation incorrecte", "txtdstestk"},
        {"month 13", "PROTH-F", [](EntryInput& i) { i.txtdstestk = "13/2024"; },
         "date stérilisation incorrecte", "txtdstestk"},
        {"default month", "PROTH-F", [](EntryInput& i) { i.txtdstestk = "00/2024"; },
         "date stérilisation incorrecte", "txtdstestk"},
        {"expiry before", "PROTH-F", [](EntryInput& i) { i.txtdperstk = "01/2024"; },
         "date péremption incorrecte", "txtdperstk"},
        {"decimal quantity", "VIS-N", [](EntryInput& i) { i.Txtnumpro = "2,5"; },
         "Quantité incorrecte", "Txtnumpro"},
        {"quantity 1000", "VIS-N", [](EntryInput& i) { i.Txtnumpro = "1000"; },
         "Quantité incorrecte", "Txtnumpro"},
        {"price text", "VIS-N", [](EntryInput& i) { i.Txtpacstk = "vingt"; },
         "Prix d'achat incorrect", "Txtpacstk"},
        {"price zero in KA", "VIS-N", [](EntryInput& i) { i.Txtpacstk = "0,00"; },
         "Prix Achat obligatoire", "Txtpacstk"},
        {"piece text", "PROTH-F", [](EntryInput& i) { i.txtpieartstk = "A1"; },
         "N° de pièce incorrect", "txtpieartstk"},
        {"pieces past 999", "PROTH-F",
         [](EntryInput& i) {
             i.Txtnumpro = "990";
             i.txtpieartstk = "10";
         },
         "incohérence avec la quantité à entrer", "Txtnumpro"},
        {"unknown cause", "PROTH-F",
         [](EntryInput& i) {
             i.txtfabconstk = "N";
             i.Option1 = 0;
             // With Option1 = 0 the cause 03 is refused as unknown, although the conformity-change
             // test finds 03 in its own cause list.
             i.txtfabcaustk = "03";  // a cause of the rejected kind
         },
         "Cette cause n'existe pas", "txtfabcaustk"},
        {"delivery date", "VIS-N", [](EntryInput& i) { i.Mskdlivstk = kEmptyDate; },
         "date livraison invalide", "Mskdlivstk"},
        // Units in a depot of no list: no sale nor slip could ever take them.
        {"no depot", "VIS-N", [](EntryInput& i) { i.Txtdepstk = ""; }, "Ce dépôt n'existe pas",
         "Txtdepstk"},
        {"unknown depot", "VIS-N", [](EntryInput& i) { i.Txtdepstk = "ZZZ"; },
         "Ce dépôt n'existe pas", "Txtdepstk"},
    };
    for (const Case& c : cases) {
        StockContext t;
        EntryInput in = t.entry(c.ref, 2);
        c.change(in);
        const EntryResult r = createUnits(t.db, in, t.context());
        ASSERT_FALSE(r.ok()) << c.name;
        EXPECT_EQ(r.refusal->message, QString::fromUtf8(c.message)) << c.name;
        EXPECT_EQ(r.refusal->focus, c.focus) << c.name;
        EXPECT_EQ(t.count("SELECT COUNT(*) FROM strproduit"), 0) << c.name;
        EXPECT_EQ(t.count("SELECT COUNT(*) FROM strconform"), 0) << c.name;
        EXPECT_EQ(t.count("SELECT COUNT(*) FROM strarticle WHERE art_dpa IS NOT NULL"), 0)
            << c.name;
    }
}

// validateEntry rewrites the input in place. It pads "5/2024" to "05/2024" and replaces an expiry
// earlier than sterilisation with a proposed one, five years less a month later: 05/2024 gives
// 04/2029. It reports the proposal in reset, as a refusal. Running it again on the corrected input
// returns nothing, which means it passes.
TEST(StockEntry, ValidationCompletesTheDatesAndProposesTheExpiry) {
    StockContext t;
    EntryInput in = t.entry("PROTH-F");
    in.txtdstestk = "5/2024";
    in.txtdperstk = "3/2024";
    const auto r = validateEntry(in, t.context(), t.db);
    ASSERT_TRUE(r);
    EXPECT_EQ(in.txtdstestk, "05/2024");
    EXPECT_EQ(in.txtdperstk, "04/2029");
    EXPECT_EQ(r->reset, "04/2029");
    EXPECT_FALSE(validateEntry(in, t.context(), t.db));
}

// With 24059989 taken, sequences 9990 to 9999 remain, so 10 units fit and 11 are refused. Once
// 9999 is used, even one unit gets kMonthFullMessage, and nothing spills into the 2406 prefix.
TEST(StockEntry, AMonthThatCannotTakeTheQuantity) {
    StockContext t;
    t.addUnit("24059989");
    const EntryResult refused = createUnits(t.db, t.entry("VIS-N", 11), t.context());
    ASSERT_FALSE(refused.ok());
    EXPECT_TRUE(refused.refusal->message.contains("10 immatriculation(s)"))
        << refused.refusal->message.toStdString();
    EXPECT_EQ(t.count("SELECT COUNT(*) FROM strproduit"), 1);
    const EntryResult last = createUnits(t.db, t.entry("VIS-N", 10), t.context());
    ASSERT_TRUE(last.ok());
    EXPECT_EQ(last.last, "24059999");
    const EntryResult full = createUnits(t.db, t.entry("VIS-N", 1), t.context());
    ASSERT_FALSE(full.ok());
    EXPECT_EQ(full.refusal->message, kMonthFullMessage);
    EXPECT_EQ(t.count("SELECT COUNT(*) FROM strproduit WHERE imm_art LIKE '2406%'"), 0);
}

// The next number comes after the highest unit in both borvex.mdb and historic.mdb, so the
// archived 24050077 makes the entry start at 24050078.
TEST(StockEntry, NumbersFollowTheArchivedUnitsAndTheQuornaRule) {
    StockContext t;
    db::Database archive = t.dossier.open("historic.mdb");
    t.addUnit(archive, "24050077");
    EXPECT_EQ(createUnits(t.db, t.entry("VIS-N"), t.context()).first, "24050078");

    EntryContext quorna = t.context();
    // A data folder whose last component is "quorna" raises the prefix by 1000 (2405 becomes 3405)
    // and starts sequences at 1001.
    quorna.rep_don = "D:\\dossiers\\quorna\\";
    EXPECT_EQ(createUnits(t.db, t.entry("VIS-N"), quorna).first, "34051001");
    EXPECT_EQ(createUnits(t.db, t.entry("VIS-N"), quorna).first, "34051002");
}

// previewFirstImmatriculation only reads. A second connection with busy_timeout 0 fails at once on
// any lock, so its successful write shows that the preview left no lock behind.
TEST(StockEntry, PreviewHoldsNoLockAndTheCreationTakesItsOwnNumbers) {
    StockContext t;
    const EntryInput in = t.entry("VIS-N", 2);
    const Preview p = previewFirstImmatriculation(t.db, in, t.context());
    ASSERT_FALSE(p.refusal);
    EXPECT_EQ(p.first, "24050001");
    // While "Nous allons créer l'immat" waits, another workstation writes at once.
    db::Database other = t.dossier.open("borvex.mdb");
    other.exec("PRAGMA busy_timeout = 0");
    {
        db::Transaction write(other);
        t.addUnit(other, "24050001");
        write.commit();
    }
    const EntryResult r = createUnits(t.db, in, t.context());
    // createUnits takes its numbers inside its own transaction, so it skips the 24050001 written
    // by the other connection.
    EXPECT_EQ(r.first, "24050002");  // lblcrepro shows the number really given
    EXPECT_EQ(r.last, "24050003");
}

// A failure in the middle leaves nothing: no unit, no conformity row, no article change.
TEST(StockEntry, WholeEntryOrNothing) {
    StockContext t;
    // The temporary trigger aborts the insert of the third unit, partway through the five-unit
    // entry.
    t.db.exec(
        "CREATE TEMP TRIGGER fail_third BEFORE INSERT ON strproduit "
        "WHEN NEW.imm_art = '24050003' BEGIN SELECT RAISE(ABORT, 'disque plein'); END");
    // The DbError escapes createUnits instead of becoming a refusal. The counts below show that
    // units 1 and 2, their conformity rows and the article update were all rolled back.
    EXPECT_THROW(createUnits(t.db, t.entry("PROTH-F", 5), t.context()), db::DbError);
    EXPECT_EQ(t.count("SELECT COUNT(*) FROM strproduit"), 0);
    EXPECT_EQ(t.count("SELECT COUNT(*) FROM strconform"), 0);
    EXPECT_EQ(t.count("SELECT COUNT(*) FROM strarticle WHERE art_dpa IS NOT NULL"), 0);
    // The connection is usable again, the archive detached.
    t.db.exec("DROP TRIGGER fail_third");
    EXPECT_TRUE(createUnits(t.db, t.entry("PROTH-F", 5), t.context()).ok());
    // Apart from the temp schema only main remains, so the archive attached for numbering was
    // detached even on the failing path.
    EXPECT_EQ(t.db.scalar("SELECT COUNT(*) FROM pragma_database_list WHERE name <> 'temp'").toInt(), 1);
}

// Two workstations entering stock in the same month at the same time.
TEST(StockEntry, TwoConnectionsAtOnceNeverShareANumber) {
    StockContext t;
    const EntryInput in = t.entry("VIS-N", 40);
    const EntryContext ctx = t.context();
    const QString folder = t.dossier.dataFolder();
    std::atomic<int> failures{0};
    // Each thread opens its own connection and makes six 40-unit entries. Any refusal or exception
    // is counted as a failure.
    const auto station = [&] {
        try {
            db::Database db = db::Database::open(folder, "borvex.mdb");
            for (int i = 0; i < 6; ++i)
                if (!createUnits(db, in, ctx).ok()) ++failures;
        } catch (const db::DbError&) {
            ++failures;
        }
    };
    std::thread a(station), b(station);
    a.join();
    b.join();
    EXPECT_EQ(failures.load(), 0);
    // 2 stations × 6 entries × 40 units = 480 rows, all with distinct numbers and ending at
    // sequence 0480 with no gap. Stock goes from 2 to 482.
    EXPECT_EQ(t.count("SELECT COUNT(*) FROM strproduit"), 480);
    EXPECT_EQ(t.count("SELECT COUNT(DISTINCT imm_art) FROM strproduit"), 480);
    EXPECT_EQ(t.db.scalar("SELECT MAX(imm_art) FROM strproduit").toString(), "24050480");
    EXPECT_DOUBLE_EQ(
        t.db.scalar("SELECT art_stk FROM strarticle WHERE art_ref = 'VIS-N'").toDouble(), 482);
}

TEST(StockEntry, SupplierSerials) {
    struct Case {
        const char* typed;
        const char* stored;  // "" refused
    } cases[] = {{"123", "00000123"}, {"ABC12", "ABC12"}, {"", ""}, {"0000", ""}, {"  ", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(supplierSerial(c.typed).value_or(QString()), c.stored) << c.typed;

    StockContext t("KL");
    const EntryResult r = createUnits(t.db, t.entry("PROTH-F", 3), t.context());
    ASSERT_TRUE(r.ok());
    int n = 0;
    for (const QString& imm : r.immatriculations())
        EXPECT_TRUE(recordSupplierSerial(t.db, r.century, imm,
                                         *supplierSerial(QString::number(++n)), r.supplierRef));
    EXPECT_EQ(unitRow(t.db, "24050003").text("fou_imm"), "00000003");
    EXPECT_EQ(unitRow(t.db, "24050003").text("fou_ref"), "RF-100");
    // An immatriculation with no unit row makes recordSupplierSerial return false.
    EXPECT_FALSE(recordSupplierSerial(t.db, "20", "99999999", "1", r.supplierRef));
}

}  // namespace
}  // namespace borvex::stock
