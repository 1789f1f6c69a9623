// Archiving and reactivation on one workstation while others create documents and enter units
// into stock on the same dossier: nothing of the others is refused, and they get their turn
// between the archiving's transactions, not only once its whole run has ended.
#include <gtest/gtest.h>

#include <QSet>
#include <atomic>
#include <chrono>
#include <iostream>
#include <mutex>
#include <thread>

#include "maintenance/archive_moves.h"
#include "sales/sales_fixture.h"
#include "stock/stock_entry.h"
#include "stock/stock_entry_screen.h"

namespace borvex::maintenance {
namespace {

using namespace std::chrono_literals;

constexpr int kItems = 40;  // invoices of 2023 and sold units, moved there and back
constexpr int kBatch = 4;   // items per transaction: many commits in a run
// Writes each other workstation gets done while the archiving runs, at the least.
constexpr int kTurns = 8;

// Unit numbers are 2301 followed by four digits, so immat(7) is 23010007, inside the number range
// archiveAndReactivate asks for.
QString immat(int i) {
    return QStringLiteral("2301%1").arg(i, 4, 10, QChar('0'));
}

class ArchiveConcurrency : public ::testing::Test {
protected:
    void SetUp() override {
        t.addArticle("VIS-N", "O", {{"art_typ", "N"}, {"art_ste", "N"}});
        db::Transaction tx(t.db());
        for (int i = 1; i <= kItems; ++i) {
            const QString no = QString::number(i).rightJustified(6, '0');
            t.db().exec(
                "INSERT INTO strface (fac_aa, fac_no, fac_lg, fac_cpt) VALUES ('2023', ?, "
                "'ENT', 'T')",
                {no});
            for (const char* lg : {"000", "001"})
                t.db().exec("INSERT INTO strfacl (fac_aa, fac_no, fac_lg) VALUES ('2023', ?, ?)",
                            {no, lg});
            t.addUnit(immat(i), "VIS-N", "O", "001");
        }
        tx.commit();
        setItemsPerTransaction(kBatch);
    }
    // The per-transaction setting outlives the test, so it is put back to 0.
    void TearDown() override { setItemsPerTransaction(0); }

    QString file(const char* name) { return t.dossier.dataFolder() + name; }

    // Archives then reactivates the invoices and the units, checking each move took them all.
    void archiveAndReactivate() {
        // Archives then reactivates, documents before units each time, so the dossier ends as it
        // began.
        for (auto direction : {MoveDirection::Archive, MoveDirection::Reactivate}) {
            const MoveResult documents =
                moveDocuments(file("vente.mdb"), file("historic.mdb"), sales::DocKind::Invoice,
                              direction, "2023", "000001", "999999");
            const MoveResult units = moveUnits(file("borvex.mdb"), file("historic.mdb"), direction,
                                               unitsToMove(file("borvex.mdb"), file("historic.mdb"),
                                                           direction, "2023010000", "2023019999"));
            // All 40 must move every time: the other workstations' writes must neither refuse nor
            // skip an item.
            EXPECT_EQ(documents.moved, kItems);
            EXPECT_EQ(units.moved, kItems);
        }
    }

    // A fixed entry of VIS-N for installation KA, built once and reused for every entry in the
    // loop.
    stock::EntryInput entry(db::Database& db) {
        stock::EntryInput in = stock::clearedEntry();
        in.article = *stock::loadEntryArticle(db, "VIS-N", "KA");
        in.Txtdepstk = "001";
        in.Txtnlivstk = "BL77";
        in.Mskdlivstk = "10/05/2024";
        in.txtlotartstk = "LOT-A";
        in.Txtpacstk = "20,00";
        return in;
    }
    stock::EntryContext entryContext() {
        stock::EntryContext c;
        c.rep_don = t.dossier.dataFolder();
        c.cod_inst = "KA";
        c.mon_soc = "EUR";
        c.archiveFolder = t.dossier.dataFolder();
        c.Mskdatjour = "15/06/2024";
        c.jour_tri = "20240615";
        return c;
    }

    testing::SalesFixture t;
};

TEST_F(ArchiveConcurrency, ArchivingBesideDocumentCreationAndStockEntry) {
    const sales::HeaderValues header = t.header();
    const stock::EntryContext context = entryContext();
    // Failures from all three threads go through one mutex into one list, so the test reports
    // every exception instead of stopping at the first.
    std::mutex mutex;
    QStringList failures, invoices, units;
    std::atomic<bool> started{false}, archived{false};
    std::atomic<int> invoicesMeanwhile{0}, entriesMeanwhile{0};
    const auto failed = [&](const char* who, const std::exception& e) {
        std::lock_guard lock(mutex);
        failures << QString::fromLatin1(who) + ": " + QString::fromUtf8(e.what());
    };

    // Each writer opens its own store or connection, waits for started, then writes every 20 ms
    // until the archiving ends.
    std::thread sales([&] {
        sales::DocumentStore store(file("vente.mdb"), file("borvex.mdb"), file("historic.mdb"));
        while (!started) std::this_thread::yield();
        while (!archived) {
            try {
                const sales::Created c =
                    sales::createDocument(store, sales::DocKind::Invoice, header);
                // Counted only if archiving is still running when the write returns, so the
                // counter holds writes finished meanwhile.
                if (!archived) ++invoicesMeanwhile;
                std::lock_guard lock(mutex);
                invoices << c.key.number;
            } catch (const std::exception& e) {
                failed("facture", e);
            }
            std::this_thread::sleep_for(20ms);
        }
    });
    std::thread stockEntry([&] {
        db::Database db = db::Database::openPath(file("borvex.mdb"));
        const stock::EntryInput in = entry(db);
        while (!started) std::this_thread::yield();
        while (!archived) {
            try {
                const stock::EntryResult r = stock::createUnits(db, in, context);
                // A refusal is turned into an exception, so it is recorded as a failure just like
                // a database error.
                if (!r.ok()) throw db::DbError(db::err::kGeneric, r.refusal->message);
                if (!archived) ++entriesMeanwhile;
                std::lock_guard lock(mutex);
                units << r.first;
            } catch (const std::exception& e) {
                failed("entrée en stock", e);
            }
            std::this_thread::sleep_for(20ms);
        }
    });
    started = true;
    try {
        archiveAndReactivate();
    } catch (const std::exception& e) {
        failed("archivage", e);
    }
    // Set even when archiving threw, so both loops end and the joins return.
    archived = true;
    sales.join();
    stockEntry.join();

    std::cout << "while archiving: " << invoicesMeanwhile << " invoices, " << entriesMeanwhile
              << " stock entries\n";
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
    // At least kTurns writes each shows the writers got turns between the archiving's commits.
    EXPECT_GE(invoicesMeanwhile, kTurns);
    EXPECT_GE(entriesMeanwhile, kTurns);
    // A repeated invoice or unit number would mean the numbering clashed under contention.
    EXPECT_EQ(QSet<QString>(invoices.begin(), invoices.end()).size(), invoices.size());
    EXPECT_EQ(QSet<QString>(units.begin(), units.end()).size(), units.size());
    // After reactivation, the 40 invoices of 2023 and the 40 sold units are all back in the
    // fixture's database.
    EXPECT_EQ(t.db().scalar("SELECT COUNT(*) FROM strface WHERE fac_aa = '2023'").toInt(), kItems);
    EXPECT_EQ(t.db().scalar("SELECT COUNT(*) FROM strproduit WHERE tes_vte = 'O'").toInt(), kItems);
}

}  // namespace
}  // namespace borvex::maintenance
