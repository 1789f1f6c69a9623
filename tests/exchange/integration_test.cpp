/*
 * Exercises integrateUnits, which turns rows received from another dossier's tripro export into
 * new strproduit units, their first stock movements and article stock and price updates. Each test
 * builds an ExchangeContext over the stock fixture, feeds it sentUnit rows with a delivery header
 * and context, and reads the database back. The tests cover numbering, the columns taken from the
 * header, the row or the article, refusals that must write nothing, rollback on a database error,
 * and concurrent integrations and stock entries. articleKeyOf and unitSerialOf are checked on
 * their own for how a row's article key and serial are chosen.
 */
#include "exchange/integration.h"

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <thread>

#include "data/layouts.h"
#include "data/unit_movements.h"
#include "exchange/integration_rows.h"
#include "stock/immat_numbering.h"
#include "stock/stock_fixture.h"

namespace borvex::exchange {
namespace {

using testing::StockContext;

// A received tripro row: a unit of the sender, with its price and the supplier columns.
db::Record sentUnit(const QString& senderImm, const QString& ref, double price,
                    const QVariant& fouImm = QString(""), const QVariant& fouRef = QString("")) {
    // Every strproduit column is set to Null first, so the record has the full row shape and any
    // column the test does not set arrives as Null.
    db::Record r;  // every tripro column, Null unless set
    for (const db::ColumnDef& c : data::strproduitTable().columns) r.set(c.name, QVariant());
    r.set("pro_ann", "20");
    r.set("imm_art", senderImm);
    r.set("ref_art", ref);
    r.set("pro_vte", price);
    r.set("fou_imm", fouImm);
    r.set("fou_ref", fouRef);
    r.set("lot_art", "LOT-9");
    r.set("pie_art", 0.0);
    r.set("pro_mon", "EUR");
    // ind_ste, fam_dep and num_conf are filled so the installation test can see whether they are
    // copied or left Null.
    r.set("ind_ste", "2");
    r.set("fam_dep", "F01");
    r.set("num_conf", "C7");
    return r;
}

// The constructor gives VIS-N the supplier reference RF-VIS, tariff T and art_ttc 4.5, so rows
// keyed RF-VIS resolve to VIS-N and take 4.5 as their sale price.
struct ExchangeContext : StockContext {
    explicit ExchangeContext(const QString& inst = QStringLiteral("KA")) : StockContext(inst) {
        db.exec(
            "UPDATE strarticle SET art_rfou = 'RF-VIS', art_tar = 'T', art_ttc = 4.5 "
            "WHERE art_ref = 'VIS-N'");
    }
    // Note number "12" comes back as num_liv 000012 and the date 10/05/2024 as tri_liv 20240510;
    // "17" comes back as fou_cde 000017.
    IntegrationHeader header() const {
        return {"12", "10/05/2024", "09/05/2024", "C12", "__/__/____", "17"};
    }
    // rep_don and cod_inst come from the fixture state; the numbering test swaps rep_don to change
    // the numbering rule.
    IntegrationContext ctx() const {
        return {state.rep_don, state.cod_inst, QString(), dossier.dataFolder()};
    }
    IntegrationResult run(const QVector<db::Record>& rows) {
        return integrateUnits(db, rows, header(), ctx());
    }
    db::Record unit(const QString& imm) {
        return *db.selectOne("SELECT * FROM strproduit WHERE imm_art = ?", {imm});
    }
    db::Record article(const QString& ref) {
        return *db.selectOne("SELECT * FROM strarticle WHERE art_ref = ?", {ref});
    }
};

// The key is fou_ref only when the row has a non-empty fou_imm serial; an empty or Null serial
// falls back to ref_art.
TEST(Integration, ArticleKeyOfARow) {
    EXPECT_EQ(articleKeyOf(sentUnit("1", "REF", 0, "SER1", "RF-1")), "RF-1");
    EXPECT_EQ(articleKeyOf(sentUnit("1", "REF", 0, "", "RF-1")), "REF");
    EXPECT_EQ(articleKeyOf(sentUnit("1", "REF", 0, QVariant(), "RF-1")), "REF");  // Null: none
    // The serial goes with the key: the row's own, else the sender's unit.
    EXPECT_EQ(unitSerialOf(sentUnit("1", "REF", 0, "SER1", "RF-1")), "SER1");
    EXPECT_EQ(unitSerialOf(sentUnit("1", "REF", 0, QVariant(), "RF-1")), "1");
}

// Three rows: no serial keyed by ref_art RF-100, a serial keyed by fou_ref RF-VIS, and a Null
// serial with empty fou_ref, again keyed by RF-100.
TEST(Integration, UnitsTakeTheHeaderTheRowAndTheArticle) {
    ExchangeContext t;
    const IntegrationResult r = t.run({sentUnit("23110005", "RF-100", 13.0),
                                       sentUnit("23110006", "X", 20.0, "00004567", "RF-VIS"),
                                       sentUnit("23110007", "RF-100", 14.0, QVariant(), "")});
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.supplierName, "IMPLANTS SA");
    // Numbers take the 2405 prefix of the note's date (May 2024), not dat_cre's June, and run from
    // 0001 in row order.
    EXPECT_EQ(r.created, (QStringList{"24050001", "24050002", "24050003"}));
    EXPECT_TRUE(r.unknownReferences.isEmpty());

    const db::Record a = t.unit("24050001");
    // RF-100 resolves to the fixture article PROTH-F.
    EXPECT_EQ(a.text("ref_art"), "PROTH-F");
    EXPECT_EQ(a.text("pro_typ"), "F");
    EXPECT_DOUBLE_EQ(a.number("pro_pac"), 13.0);   // the sender's price is our purchase price
    EXPECT_DOUBLE_EQ(a.number("pro_vte"), 900.0);  // art_tar "H": art_pv1
    EXPECT_EQ(a.text("fou_imm"), "23110005");      // no serial: the sender's own unit
    EXPECT_EQ(a.text("fou_ref"), "RF-100");
    EXPECT_EQ(a.text("num_liv"), "000012");
    EXPECT_EQ(a.text("fou_cde"), "000017");
    EXPECT_EQ(a.text("tri_liv"), "20240510");
    // The blank order-date mask is stored as it was, and its sort form as underscores.
    EXPECT_EQ(a.text("dat_cde"), "__/__/____");
    EXPECT_EQ(a.text("tri_cde"), "________");
    EXPECT_EQ(a.text("num_dep"), "001");
    EXPECT_EQ(a.text("tes_vte"), "N");
    EXPECT_EQ(a.text("lot_art"), "LOT-9");
    EXPECT_EQ(a.text("dat_cre"), "20240615");
    EXPECT_TRUE(a.value("ind_ste").isNull());  // KA copies no installation field

    const db::Record b = t.unit("24050002");
    EXPECT_EQ(b.text("ref_art"), "VIS-N");
    EXPECT_DOUBLE_EQ(b.number("pro_vte"), 4.5);  // otherwise art_ttc
    EXPECT_EQ(b.text("fou_imm"), "00004567");
    EXPECT_EQ(b.text("fou_ref"), "RF-VIS");
    EXPECT_EQ(t.unit("24050003").text("fou_imm"), "23110007");  // Null serial taken as none

    // Each unit starts its movement journal as a stock entry of the note.
    for (const QString& imm : r.created) {
        // Each new unit's journal holds exactly one entry, seq 1: an entry movement carrying the
        // note number and depot 001.
        const auto m = data::latestMovement(t.db, "20", imm);
        ASSERT_TRUE(m) << imm.toStdString();
        EXPECT_EQ(m->seq, 1);
        EXPECT_EQ(m->place.kind, data::kEntryMovement);
        EXPECT_EQ(m->place.number, "000012");
        EXPECT_EQ(m->after.text("num_dep"), "001");
    }
}

TEST(Integration, InstallationFieldsCopiedInKdKjKbKfOnly) {
    // Six installations: KD, KJ, KB and KF copy ind_ste, num_conf and fam_dep from the row, while
    // KA and KL leave them Null.
    for (const char* inst : {"KD", "KJ", "KB", "KF", "KA", "KL"}) {
        ExchangeContext t(inst);
        ASSERT_TRUE(t.run({sentUnit("1", "RF-100", 1.0)}).ok()) << inst;
        const db::Record u = t.unit("24050001");
        const bool copied = QString(inst) != "KA" && QString(inst) != "KL";
        EXPECT_EQ(u.value("ind_ste").isNull(), !copied) << inst;
        EXPECT_EQ(u.value("num_conf").isNull(), !copied) << inst;
        if (copied) {
            EXPECT_EQ(u.text("fam_dep"), "F01") << inst;
        }
    }
}

TEST(Integration, NumbersFollowTheMonthTheArchiveAndTheQuornaRule) {
    ExchangeContext t;
    // The next number is one past the highest in both the main base and the historic.mdb archive.
    // 24050041 gives 24050042, then an archived 24050077 gives 24050078.
    t.addUnit("24050041");
    EXPECT_EQ(t.run({sentUnit("1", "RF-100", 1.0)}).created, QStringList{"24050042"});
    db::Database archive = t.dossier.open("historic.mdb");
    t.addUnit(archive, "24050077");
    EXPECT_EQ(t.run({sentUnit("2", "RF-100", 1.0)}).created, QStringList{"24050078"});

    // A rep_don in the quorna folder switches to another rule, whose first number here is
    // 34051001.
    IntegrationContext quorna = t.ctx();
    quorna.rep_don = "D:\\dossiers\\quorna\\";
    EXPECT_EQ(integrateUnits(t.db, {sentUnit("3", "RF-100", 1.0)}, t.header(), quorna).created,
              QStringList{"34051001"});
}

TEST(Integration, AnUnknownReferenceLeavesAGapAndAMessage) {
    ExchangeContext t;
    const IntegrationResult r =
        t.run({sentUnit("23110005", "RF-100", 1.0), sentUnit("23110006", "NOPE", 1.0),
               sentUnit("23110007", "RF-100", 1.0)});
    ASSERT_TRUE(r.ok());
    // The unknown row still uses up its number: 24050002 is never created and the third row gets
    // 24050003.
    EXPECT_EQ(r.created, (QStringList{"24050001", "24050003"}));
    EXPECT_EQ(r.unknownReferences,
              QStringList{"Référence FOURNISSEUR inconnue NOPE impossible de créer : 23110006"});
    EXPECT_EQ(t.count("SELECT COUNT(*) FROM strproduit"), 2);
}

// A received file is typed input: one row that no window would have written refuses the whole
// file before anything is written, and the message names the row and the column.
TEST(Integration, HostileRowsRefuseTheWholeFile) {
    // Three bytes including NUL and 0xff: a binary value where text or a number is expected.
    const QByteArray blob("\x00\x01\xff", 3);
    const struct {
        const char* column;
        QVariant value;
    } cases[] = {
        {"pro_vte", "NaN"},      {"pro_vte", "Infinity"},
        {"pro_vte", "abc"},      {"pro_vte", "12,50 EUR"},
        {"pro_vte", blob},       {"pro_vte", 1e308},
        {"pro_vte", -1e308},     {"pro_vte", std::numeric_limits<double>::infinity()},
        {"pie_art", "trois"},    {"pro_ann", QVariant()},
        {"pro_ann", "99"},       {"pro_ann", "XYZ"},
        {"lot_art", blob},       {"fou_imm", "SERIE-1"},  // the first row's serial again
        {"fou_imm", "serie-1"},   // the same serial in other letters, as the stock compares
        {"fou_imm", "00004567"},  // a serial of this supplier already in stock
        {"imm_art", "SERIE-1"},   // no serial of its own: the sender's unit is the serial
        {"dat_ste", "10/2026"},   // a month is stored year "/" month, and nothing else
        {"dat_ste", "2026/13"},  {"dat_ste", "abcd/ef"},
        {"dat_ste", blob},       {"dat_per", "10/2031"},
        {"dat_per", "2031/00"},  {"dat_per", "abcd/ef"},
        {"dat_per", blob},       {"dat_per", 203110},
        {"dat_per", "2031/100"},  // longer than the column: never cut into a month
    };
    for (const auto& c : cases) {
        ExchangeContext t;
        // This existing unit carries serial 00004567 and supplier 000017 (the header's "17"), so a
        // row reusing that serial clashes with the stock.
        t.addUnit("24040001", {{"fou_imm", "00004567"}, {"fou_cde", "000017"}});
        db::Record hostile = sentUnit("23110006", "X", 7.0, "SERIE-2", "RF-VIS");
        // For imm_art the spoiled row has no serial, so its imm_art becomes the serial, and
        // SERIE-1 clashes with the first row's.
        if (QString(c.column) == "imm_art") hostile = sentUnit("23110006", "RF-100", 7.0);
        hostile.set(c.column, c.value);
        // The first and third rows are valid, and they must still not be written.
        const IntegrationResult r = t.run({sentUnit("23110005", "X", 13.0, "SERIE-1", "RF-VIS"),
                                           hostile, sentUnit("23110007", "RF-100", 14.0)});
        const std::string what = std::string(c.column) + " " + c.value.toString().toStdString();
        ASSERT_FALSE(r.ok()) << what;
        EXPECT_TRUE(r.refusal->message.startsWith(
            "Fichier refusé, rien n'a été intégré : ligne 2, zone " + QString(c.column)))
            << what << " / " << r.refusal->message.toStdString();
        EXPECT_TRUE(r.created.isEmpty());
        // Afterwards only the pre-added unit remains and no movement exists. VIS-N keeps the
        // fixture stock 2, average 10 and Null last price, and PROTH-F's stock stays Null.
        EXPECT_EQ(t.count("SELECT COUNT(*) FROM strproduit"), 1) << what;
        EXPECT_EQ(t.count("SELECT COUNT(*) FROM strmouvement"), 0) << what;
        const db::Record vis = t.article("VIS-N");
        EXPECT_DOUBLE_EQ(vis.number("art_stk"), 2) << what;
        EXPECT_DOUBLE_EQ(vis.number("art_pam"), 10) << what;
        EXPECT_TRUE(vis.value("art_dpa").isNull()) << what;
        EXPECT_TRUE(t.article("PROTH-F").value("art_stk").isNull()) << what;
    }
}

// What a window's boxes would have done with the same values: texts cut to their columns'
// widths, a price typed with a comma read as the price.
TEST(Integration, ReceivedTextsCutAndPricesReadAsTyped) {
    ExchangeContext t;
    // The 19-character serial is cut to the 8 characters of fou_imm, giving "SERIE-1-".
    db::Record row = sentUnit("23110005", "X", 0, "SERIE-1-TROP-LONGUE", "RF-VIS");
    row.set("lot_art", QString(10 * 1024 * 1024, QChar('L')));
    // Blanks are trimmed and the comma is read as a decimal point: 12.5 becomes the purchase price
    // and VIS-N's last purchase price.
    row.set("pro_vte", " 12,50 ");
    row.set("fab_cau", QString(100000, QChar('C')));
    // A year/month dat_ste is accepted, and an empty dat_per stays empty.
    row.set("dat_ste", "2026/10");
    row.set("dat_per", "");
    const IntegrationResult r = t.run({row});
    ASSERT_TRUE(r.ok()) << r.refusal->message.toStdString();
    const db::Record u = t.unit("24050001");
    EXPECT_EQ(u.text("dat_ste"), "2026/10");
    EXPECT_EQ(u.text("dat_per"), "");
    EXPECT_EQ(u.text("lot_art"), QString(20, QChar('L')));
    EXPECT_EQ(u.text("fou_imm"), "SERIE-1-");
    EXPECT_EQ(u.text("fab_cau").size(), kLongestReceivedText);
    EXPECT_DOUBLE_EQ(u.number("pro_pac"), 12.5);
    EXPECT_DOUBLE_EQ(t.article("VIS-N").number("art_dpa"), 12.5);
}

// An empty look-up key names no article: the row is left with the unknown reference's message
// (before, "WHERE art_rfou = ''" gave it to the first article without a supplier reference).
TEST(Integration, AnEmptyKeyFindsNoArticle) {
    ExchangeContext t;
    // GREF-G gets an empty supplier reference, so an empty key that matched it would show up as
    // GREF-G stock or units.
    t.db.exec("UPDATE strarticle SET art_rfou = '' WHERE art_ref = 'GREF-G'");
    const IntegrationResult r =
        t.run({sentUnit("23110005", "X", 1.0, "SERIE-1", ""),
               sentUnit("23110006", "X", 1.0, "SERIE-2", QVariant()), sentUnit("23110007", "", 1.0),
               sentUnit("23110008", "RF-100", 1.0)});
    ASSERT_TRUE(r.ok());
    // The three skipped rows use up 24050001 to 24050003, so the valid row gets 24050004. In each
    // message, two spaces stand where the empty key would be.
    EXPECT_EQ(r.created, QStringList{"24050004"});
    EXPECT_EQ(r.unknownReferences,
              (QStringList{"Référence FOURNISSEUR inconnue  impossible de créer : 23110005",
                           "Référence FOURNISSEUR inconnue  impossible de créer : 23110006",
                           "Référence FOURNISSEUR inconnue  impossible de créer : 23110007"}));
    EXPECT_TRUE(t.article("GREF-G").value("art_stk").isNull());
    EXPECT_EQ(t.count("SELECT COUNT(*) FROM strproduit WHERE ref_art = 'GREF-G'"), 0);
}

// A full month, or a file longer than the numbers left, is refused before any write.
TEST(Integration, AMonthThatCannotTakeTheFile) {
    // The last existing number and the file's row count. From 24059999 one row has no number left;
    // from 24059998 two rows do not fit, but one row fits and gets 24059999.
    struct Case {
        const char* last;
        int rows;
        bool accepted;
    } cases[] = {{"24059999", 1, false}, {"24059998", 2, false}, {"24059998", 1, true}};
    for (const Case& c : cases) {
        ExchangeContext t;
        t.addUnit(c.last);
        const IntegrationResult r = t.run(QVector<db::Record>(c.rows, sentUnit("1", "RF-100", 5)));
        EXPECT_EQ(r.ok(), c.accepted) << c.last << " " << c.rows;
        if (!c.accepted) {
            EXPECT_EQ(r.refusal->message, stock::kMonthFullMessage);
            // Only the pre-added unit remains, and PROTH-F has no last purchase price.
            EXPECT_EQ(t.count("SELECT COUNT(*) FROM strproduit"), 1);
            EXPECT_TRUE(t.article("PROTH-F").value("art_dpa").isNull());
        }
    }
}

// A blank or impossible date (31/02) is refused with kInvalidDate and focus on Mskdatvte. An
// unknown or empty supplier is refused with kUnknownSupplier and focus on txtfournis.
TEST(Integration, RefusedHeadersWriteNothing) {
    struct Case {
        const char* date;
        const char* supplier;
        QString message;
        const char* focus;
    } cases[] = {{"__/__/____", "17", kInvalidDate, "Mskdatvte"},
                 {"31/02/2024", "17", kInvalidDate, "Mskdatvte"},
                 {"10/05/2024", "99", kUnknownSupplier, "txtfournis"},
                 {"10/05/2024", "", kUnknownSupplier, "txtfournis"}};
    for (const Case& c : cases) {
        ExchangeContext t;
        IntegrationHeader h = t.header();
        h.Mskdatvte = c.date;
        h.txtfournis = c.supplier;
        const IntegrationResult r = integrateUnits(t.db, {sentUnit("1", "RF-100", 1)}, h, t.ctx());
        ASSERT_FALSE(r.ok()) << c.date << c.supplier;
        EXPECT_EQ(r.refusal->message, c.message);
        EXPECT_EQ(r.refusal->focus, c.focus);
        EXPECT_EQ(t.count("SELECT COUNT(*) FROM strproduit"), 0);
    }
}

// Stock 4 at average 10 plus one unit at 13 gives (4×10+13)/5 = 10.6. Null stock and average count
// as 0. From stock -1 the new stock is 0 and the average 8 is kept. A second unit at 16 gives
// (5×10.6+16)/6 = 11.5. 10.005 is stored as 10.01 for the average but as received for the last
// price.
TEST(Integration, ArticleStockAndPrices) {
    struct Case {
        QVariant stock, average;
        QVector<double> prices;
        double newStock, newAverage, last;
    } cases[] = {
        {4.0, 10.0, {13.0}, 5, 10.6, 13},        {QVariant(), QVariant(), {7.25}, 1, 7.25, 7.25},
        {-1.0, 8.0, {3.0}, 0, 8.0, 3},            // stock back to 0: average kept
        {4.0, 10.0, {13.0, 16.0}, 6, 11.5, 16},   // recomputed per unit
        {0.0, 10.0, {10.005}, 1, 10.01, 10.005},  // two decimals stored, last price as received
    };
    for (const Case& c : cases) {
        ExchangeContext t;
        t.db.exec("UPDATE strarticle SET art_stk = ?, art_pam = ? WHERE art_ref = 'VIS-N'",
                  {c.stock, c.average});
        QVector<db::Record> rows;
        for (double p : c.prices)
            rows << sentUnit("1", "X", p, "S" + QString::number(rows.size()), "RF-VIS");
        ASSERT_TRUE(t.run(rows).ok());
        const db::Record a = t.article("VIS-N");
        EXPECT_DOUBLE_EQ(a.number("art_stk"), c.newStock) << c.prices.first();
        EXPECT_DOUBLE_EQ(a.number("art_pam"), c.newAverage) << c.prices.first();
        EXPECT_DOUBLE_EQ(a.number("art_dpa"), c.last);
    }
}

TEST(Integration, AFailureLeavesNothing) {
    ExchangeContext t;
    // The temp trigger aborts the second unit's insert. The DbError must roll back the first unit,
    // its movement and the article stock.
    t.db.exec(
        "CREATE TEMP TRIGGER fail_second BEFORE INSERT ON strproduit "
        "WHEN NEW.imm_art = '24050002' BEGIN SELECT RAISE(ABORT, 'disque plein'); END");
    EXPECT_THROW(t.run({sentUnit("1", "RF-100", 1), sentUnit("2", "RF-100", 1)}), db::DbError);
    EXPECT_EQ(t.count("SELECT COUNT(*) FROM strproduit"), 0);
    EXPECT_EQ(t.count("SELECT COUNT(*) FROM strmouvement"), 0);
    EXPECT_TRUE(t.article("PROTH-F").value("art_stk").isNull());
    t.db.exec("DROP TRIGGER fail_second");
    // After the trigger is dropped numbering starts again at 24050001, so no number was kept from
    // the failed run.
    EXPECT_EQ(t.run({sentUnit("1", "RF-100", 1)}).created, QStringList{"24050001"});
}

// Two workstations integrating, and entering stock, in the same month at the same time.
TEST(Integration, TwoWorkstationsAtOnceNeverShareANumber) {
    ExchangeContext t;
    // Each file's serials are new.
    const auto rows = [](bool integrating, int file) {
        QVector<db::Record> r;
        // Serials combine the station kind, the file counter and the row index, so no two files
        // clash.
        for (int i = 0; i < 25; ++i)
            r << sentUnit("1", "X", 2.0, QString("S%1-%2-%3").arg(integrating).arg(file).arg(i),
                          "RF-VIS");
        return r;
    };
    const IntegrationHeader header = t.header();
    const IntegrationContext ctx = t.ctx();
    const stock::EntryInput entry = t.entry("VIS-N", 25);
    const stock::EntryContext entryCtx = t.context();
    const QString folder = t.dossier.dataFolder();
    std::atomic<int> failures{0};
    std::atomic<int> files{0};
    // Each thread opens its own connection. Two integrate four 25-row files each and one runs four
    // 25-unit VIS-N entries: 12 runs × 25 = 300 distinct numbers, up to 24050300 with no gap.
    const auto station = [&](bool integrating) {
        try {
            db::Database db = db::Database::open(folder, "borvex.mdb");
            for (int i = 0; i < 4; ++i) {
                const bool ok = integrating
                                    ? integrateUnits(db, rows(true, files++), header, ctx).ok()
                                    : stock::createUnits(db, entry, entryCtx).ok();
                if (!ok) ++failures;
            }
        } catch (const db::DbError&) {
            ++failures;
        }
    };
    std::thread a(station, true), b(station, true), c(station, false);
    a.join();
    b.join();
    c.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(t.count("SELECT COUNT(DISTINCT imm_art) FROM strproduit"), 300);
    EXPECT_EQ(t.db.scalar("SELECT MAX(imm_art) FROM strproduit").toString(), "24050300");
    EXPECT_EQ(t.count("SELECT COUNT(*) FROM strmouvement"), 300);
    // All rows key RF-VIS, which is VIS-N, so the fixture stock of 2 plus 300 gives 302.
    EXPECT_DOUBLE_EQ(t.article("VIS-N").number("art_stk"), 302);
}

}  // namespace
}  // namespace borvex::exchange
