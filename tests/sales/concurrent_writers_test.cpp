// Writers of several workstations at once on one dossier: none waits on a file it does not write,
// none waits crosswise on another, none fails.

#include <gtest/gtest.h>

#include <QSet>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "reference/tips_lpp.h"
#include "sales/pricing.h"
#include "sales_fixture.h"

namespace borvex::sales {
namespace {

using namespace std::chrono_literals;
using testing::SalesFixture;

// Another workstation writing the archive (an archiving, a maintenance pass) from its own thread:
// it holds historic.mdb exclusively until released, or until `longest` has passed.
class HeldArchive {
public:
    HeldArchive(const QString& path, std::chrono::milliseconds longest, const QString& write)
        : thread_([this, path, longest, write] {
              db::Database db = db::Database::openPath(path);
              db.exec("BEGIN EXCLUSIVE");
              db.exec(write);
              std::unique_lock lock(mutex_);
              held_ = true;
              changed_.notify_all();
              changed_.wait_for(lock, longest, [this] { return released_; });
              db.exec("COMMIT");
              held_ = false;
          }) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return held_; });
    }
    ~HeldArchive() {
        release();
        thread_.join();
    }
    bool held() {
        std::lock_guard lock(mutex_);
        return held_;
    }
    void release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false;
    bool released_ = false;
    std::thread thread_;
};

class ConcurrentWriters : public ::testing::Test {
protected:
    void SetUp() override { t.addArticle("PROTH", "O"); }
    QString file(const char* name) { return t.dossier.dataFolder() + name; }
    std::unique_ptr<DocumentStore> workstation() {
        return std::make_unique<DocumentStore>(file("vente.mdb"), file("borvex.mdb"),
                                               file("historic.mdb"));
    }
    TrackedLines unitLine() {
        TrackedLines l;
        l.price = *priceArticle(t.db(), "PROTH", t.pricing());
        l.depots = {"001"};
        return l;
    }
    SalesFixture t;
};

// The archive held longer than the busy timeout: a document created and a unit line written
// meanwhile, on two workstations, neither waiting for it.
TEST_F(ConcurrentWriters, TheArchiveHeldElsewhereKeepsNoWriterWaiting) {
    t.addUnit("24030001", "PROTH", "N", "001");
    std::unique_ptr<DocumentStore> other = workstation();
    const DocumentKey note = createDocument(*other, DocKind::Delivery, t.header()).key;
    const TrackedLines line = unitLine();
    t.create(DocKind::Invoice);  // 000001

    HeldArchive archive(file("historic.mdb"), 12s,
                        "INSERT INTO strface (fac_aa, fac_no, fac_lg) VALUES ('2024', '000002', "
                        "'ENT')");
    Created invoice;
    EXPECT_NO_THROW(invoice = createDocument(t.store, DocKind::Invoice, t.header()));
    EXPECT_EQ(invoice.key.number, "000002");
    TrackedWritten written;
    EXPECT_NO_THROW(written = writeTrackedLines(*other, DocKind::Delivery, note,
                                                {unitKeyOf("24030001")}, line));
    EXPECT_TRUE(written.ok()) << written.refusal.toStdString();
    EXPECT_TRUE(archive.held());  // both were done while the archive was still held
    archive.release();
}

// A workstation that has not read the archive yet waits while it is held, then numbers past what
// the archive holds once released: the rule "never a number the archive holds" still stands.
TEST_F(ConcurrentWriters, ANewWorkstationWaitsForTheArchiveOnlyWhileItIsHeld) {
    std::unique_ptr<DocumentStore> fresh = workstation();
    HeldArchive archive(file("historic.mdb"), 300ms,
                        "INSERT INTO strface (fac_aa, fac_no, fac_lg) VALUES ('2024', '000001', "
                        "'ENT')");
    Created invoice;
    EXPECT_NO_THROW(invoice = createDocument(*fresh, DocKind::Invoice, t.header()));
    EXPECT_EQ(invoice.key.number, "000002");
    EXPECT_FALSE(archive.held());
}

// An archiving commits while a workstation waits for vente.mdb to create a document: the
// archiving frees vente.mdb first and holds the archive it changed a moment longer. The creation
// waits for the archive as for any file it needs, then numbers past what the archive now holds.
TEST_F(ConcurrentWriters, ADocumentCreatedWhileAnArchivingCommitsWaitsItsTurn) {
    std::mutex mutex;
    std::condition_variable changed;
    bool ready = false, go = false;
    Created invoice;
    QString failure;
    const HeaderValues header = t.header();
    std::thread station([&] {
        try {
            std::unique_ptr<DocumentStore> store = workstation();
            createDocument(*store, DocKind::Invoice, header);  // 000001: the archive read
            {
                std::unique_lock lock(mutex);
                ready = true;
                changed.notify_all();
                changed.wait(lock, [&] { return go; });
            }
            invoice = createDocument(*store, DocKind::Invoice, header);
        } catch (const db::DbError& e) {
            failure = e.text();
        }
    });
    db::Database sales = db::Database::openPath(file("vente.mdb"));
    db::Database archive = db::Database::openPath(file("historic.mdb"));
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return ready; });
        sales.exec("BEGIN IMMEDIATE");
        go = true;
        changed.notify_all();
    }
    std::this_thread::sleep_for(300ms);  // the creation waits for vente.mdb by now
    archive.exec("INSERT INTO strface (fac_aa, fac_no, fac_lg) VALUES ('2024', '000002', 'ENT')");
    archive.exec("BEGIN EXCLUSIVE");
    sales.exec("COMMIT");
    std::this_thread::sleep_for(1s);
    archive.exec("COMMIT");
    station.join();
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_EQ(invoice.key.number, "000003");
}

// The TIPS to LPP conversion over borvex.mdb, vente.mdb and historic.mdb, again and again beside
// two workstations writing delivery notes and unit lines: every run and every write succeeds.
TEST_F(ConcurrentWriters, TheLppConversionBesideTwoSalesWorkstations) {
    constexpr int kNotesPerStation = 30;
    constexpr int kConversions = 40;
    t.db().exec("INSERT INTO strlpp (lpp_code, lpp_tips) VALUES ('3102204', '310220.4')");
    t.db().exec("UPDATE strarticle SET art_tip = '310 220.4' WHERE art_ref = 'PROTH'");
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < kNotesPerStation; ++i)
            t.addUnit(QStringLiteral("2403%1%2").arg(s).arg(i, 3, 10, QChar('0')), "PROTH", "N",
                      "001");
    const TrackedLines line = unitLine();
    const HeaderValues header = t.header();
    const QString data = t.dossier.dataFolder();

    std::mutex failuresMutex;
    QStringList failures;
    const auto failed = [&](const QString& who, const std::exception& e) {
        std::lock_guard lock(failuresMutex);
        failures << who + ": " + QString::fromUtf8(e.what());
    };
    std::atomic<int> notes{0}, lines{0}, conversions{0};
    std::atomic<bool> go{false};
    std::thread stations[2];
    for (int s = 0; s < 2; ++s) {
        stations[s] = std::thread([&, s] {
            DocumentStore store(data + "vente.mdb", data + "borvex.mdb", data + "historic.mdb");
            while (!go) std::this_thread::yield();
            for (int i = 0; i < kNotesPerStation; ++i) {
                try {
                    const DocumentKey note = createDocument(store, DocKind::Delivery, header).key;
                    ++notes;
                    const QString imm = QStringLiteral("2403%1%2").arg(s).arg(i, 3, 10, QChar('0'));
                    if (writeTrackedLines(store, DocKind::Delivery, note, {unitKeyOf(imm)}, line)
                            .ok())
                        ++lines;
                } catch (const std::exception& e) {
                    failed(QStringLiteral("poste %1").arg(s), e);
                }
            }
        });
    }
    std::thread converter([&] {
        while (!go) std::this_thread::yield();
        for (int i = 0; i < kConversions; ++i) {
            try {
                reference::convertTipsToLpp(data + "borvex.mdb", data);
                ++conversions;
            } catch (const std::exception& e) {
                failed(QStringLiteral("conversion"), e);
            }
        }
    });
    go = true;
    for (std::thread& s : stations) s.join();
    converter.join();

    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
    EXPECT_EQ(notes, 2 * kNotesPerStation);
    EXPECT_EQ(lines, 2 * kNotesPerStation);
    EXPECT_EQ(conversions, kConversions);
    EXPECT_EQ(t.db().scalar("SELECT COUNT(*) FROM strproduit WHERE tes_vte = 'L'").toInt(),
              2 * kNotesPerStation);
    EXPECT_EQ(t.db().scalar("SELECT art_lpp FROM strarticle WHERE art_ref = 'PROTH'").toString(),
              "3102204");
}

// Four workstations creating documents and writing unit lines at once: every write succeeds, no
// busy refusal, never a number twice.
TEST_F(ConcurrentWriters, FourWorkstationsWithoutABusyRefusal) {
    constexpr int kStations = 4;
    constexpr int kRounds = 15;
    for (int s = 0; s < kStations; ++s)
        for (int i = 0; i < kRounds; ++i)
            t.addUnit(QStringLiteral("2404%1%2").arg(s).arg(i, 3, 10, QChar('0')), "PROTH", "N",
                      "001");
    const TrackedLines line = unitLine();
    const HeaderValues header = t.header();
    const QString data = t.dossier.dataFolder();
    std::mutex mutex;
    QStringList failures, notes, invoices;
    std::atomic<int> lines{0};
    std::thread stations[kStations];
    for (int s = 0; s < kStations; ++s) {
        stations[s] = std::thread([&, s] {
            DocumentStore store(data + "vente.mdb", data + "borvex.mdb", data + "historic.mdb");
            for (int i = 0; i < kRounds; ++i) {
                try {
                    const DocumentKey note = createDocument(store, DocKind::Delivery, header).key;
                    const QString imm = QStringLiteral("2404%1%2").arg(s).arg(i, 3, 10, QChar('0'));
                    if (writeTrackedLines(store, DocKind::Delivery, note, {unitKeyOf(imm)}, line)
                            .ok())
                        ++lines;
                    const DocumentKey invoice = createDocument(store, DocKind::Invoice, header).key;
                    std::lock_guard lock(mutex);
                    notes << note.number;
                    invoices << invoice.number;
                } catch (const std::exception& e) {
                    std::lock_guard lock(mutex);
                    failures << QString::fromUtf8(e.what());
                }
            }
        });
    }
    for (std::thread& s : stations) s.join();
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
    EXPECT_EQ(lines, kStations * kRounds);
    EXPECT_EQ(QSet<QString>(notes.begin(), notes.end()).size(), kStations * kRounds);
    EXPECT_EQ(QSet<QString>(invoices.begin(), invoices.end()).size(), kStations * kRounds);
}

// While a sales workstation holds vente.mdb, the conversion waits for it holding nothing: it
// takes vente.mdb before borvex.mdb as every sales writer does, so borvex.mdb stays free for the
// other writers meanwhile, and nobody waits crosswise.
TEST_F(ConcurrentWriters, TheLppConversionTakesTheFilesInTheWritersOrder) {
    const QString data = t.dossier.dataFolder();
    db::Database sales = db::Database::openPath(file("vente.mdb"));
    sales.exec("BEGIN IMMEDIATE");
    std::atomic<bool> converted{false};
    std::thread converter([&] {
        try {
            reference::convertTipsToLpp(data + "borvex.mdb", data);
            converted = true;
        } catch (const db::DbError&) {
        }
    });
    std::this_thread::sleep_for(300ms);  // the conversion is waiting by now
    db::Database articles = db::Database::openPath(file("borvex.mdb"), 0);
    EXPECT_NO_THROW({
        articles.exec("BEGIN IMMEDIATE");
        articles.exec("ROLLBACK");
    });
    sales.exec("COMMIT");
    converter.join();
    EXPECT_TRUE(converted);
}

}  // namespace
}  // namespace borvex::sales
