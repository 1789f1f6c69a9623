/*
 * Tests a record store bound to one list of a parameter table (saving, finding, listing, removing,
 * cursor walks and cell checks), and the page counts of printed record lists. The fixture opens a
 * test dossier and builds the store over strparam, keyed on num_par, with cod_par fixed to C. It
 * then inserts two rows of list C and one of list F, which the store must leave untouched.
 */
#include <gtest/gtest.h>

#include "fixtures/dossier.h"
#include "platform/db/cursor.h"
#include "platform/print/recording_backend.h"
#include "platform/ui/record_print.h"
#include "platform/ui/record_store.h"

namespace borvex::ui {
namespace {

class RecordStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        db = dossier.open("borvex.mdb");
        db::Record c;
        c.set("cod_par", "C");
        // The third part of the spec, cod_par = 'C', is written on created rows, and the tests
        // below show that lookups and lists see only rows with that value.
        store = std::make_unique<RecordStore>(db, RecordSpec{"strparam", {"num_par"}, c});
        db.exec(
            "INSERT INTO strparam (cod_par, num_par, lib_par) VALUES ('C', '01', 'Un'), "
            "('C', '02', 'Deux'), ('F', '01', 'Autre liste')");
    }
    db::Record fields(const QString& code, const QString& label) {
        db::Record r;
        r.set("num_par", code);
        r.set("lib_par", label);
        return r;
    }
    testing::TestDossier dossier;
    db::Database db;
    std::unique_ptr<RecordStore> store;
};

TEST_F(RecordStoreTest, SaveOutcomes) {
    EXPECT_EQ(store->save({}, fields("01", "x")), SaveOutcome::AlreadyExists);
    EXPECT_EQ(store->save({}, fields("o'3", "L'étiquette")), SaveOutcome::Created);
    EXPECT_EQ(store->find({"O'3"})->text("lib_par"), "L'étiquette");  // case ignored, quote kept
    EXPECT_EQ(store->find({"o'3"})->text("cod_par"), "C");            // scope written
    EXPECT_EQ(store->save({"01"}, fields("01", "Un bis")), SaveOutcome::Updated);
    // Renaming row 01 to a key another row already holds is refused, and that row keeps its label
    // "Deux".
    EXPECT_EQ(store->save({"01"}, fields("02", "Écrase")), SaveOutcome::AlreadyExists);
    EXPECT_EQ(store->find({"02"})->text("lib_par"), "Deux");
    EXPECT_EQ(store->save({"01"}, fields("09", "Nouveau")), SaveOutcome::DoesNotExist);
    // Only scope C counts here: 01, 02 and o'3. The F row is left out.
    EXPECT_EQ(store->list().size(), 3);
    // Sorted by label, "Deux" comes before "L'étiquette" and "Un bis", so 02 comes first.
    EXPECT_EQ(store->list("lib_par").first().text("num_par"), "02");
    EXPECT_EQ(db.scalar("SELECT lib_par FROM strparam WHERE cod_par = 'F'").toString(),
              "Autre liste");
    EXPECT_TRUE(store->removeFirst({"01"}));
    // A second removal finds no row 01 left in scope C. The F row with code 01 survives, so one
    // row remains.
    EXPECT_FALSE(store->removeFirst({"01"}));
    EXPECT_TRUE(db.scalar("SELECT COUNT(*) FROM strparam WHERE num_par = '01'").toInt() == 1);
}

TEST_F(RecordStoreTest, CursorRunsOverTheListInItsOrder) {
    db.exec("INSERT INTO strparam (cod_par, num_par, lib_par) VALUES ('C', '03', 'Écluse')");
    // Whatever the order string, even one that is not a column, the cursor query and the list must
    // give the same sequence.
    for (const QString& order : {QString(), QStringLiteral("lib_par"), QStringLiteral("x; --")}) {
        db::Cursor cursor(db, store->cursorQuery(order));
        QStringList walked;
        for (; !cursor.eof(); cursor.moveNext()) walked << cursor.text("num_par");
        QStringList listed;
        for (const db::Record& r : store->list(order)) listed << r.text("num_par");
        EXPECT_EQ(walked, listed) << order.toStdString();
    }
    EXPECT_EQ(store->list("lib_par").first().text("num_par"), "02");  // Deux, Écluse, Un
}

TEST_F(RecordStoreTest, CellChecksRefuseEmptyAndDuplicateKeys) {
    const db::Record first = store->list().first();
    const qint64 rowid = first.value("rowid").toLongLong();
    // A row keeping its own key passes. Another row's key, or a blank key (a single space counts
    // as blank), is refused. A new row (rowid -1) is refused any key that already exists.
    EXPECT_EQ(store->checkCell(rowid, fields("01", "Un")), "");
    EXPECT_EQ(store->checkCell(rowid, fields("02", "Un")), msg::kCodeExiste);
    EXPECT_EQ(store->checkCell(rowid, fields(" ", "Un")), msg::kCodeObligatoire);
    EXPECT_EQ(store->checkCell(-1, fields("01", "Nouveau")), msg::kCodeExiste);
    EXPECT_EQ(store->checkCell(-1, fields("03", "Nouveau")), "");
}

// Prints `rows` records numbered from 1 under the given page limit, and returns the document the
// recording backend captured.
QString printRows(int rows, double limit) {
    QString out;
    print::Printer printer(
        std::make_unique<print::RecordingBackend>([&](const QString& doc) { out = doc; }));
    ListPrintLayout layout;
    layout.title = "TITRE";
    layout.pageLimit = limit;
    layout.printRow = [](print::Printer& p, const db::Record& r, double y) {
        p.printAt(0, y, r.text("n"));
    };
    QVector<db::Record> list;
    for (int i = 0; i < rows; ++i) list.append(db::Record({"n"}, {i + 1}));
    printRecordList(printer, layout, list);
    printer.endDoc();
    return out;
}

TEST(RecordPrint, PageCounts) {
    struct Case {
        int rows;
        double limit;
        int pages;
    };
    // 57 and 72 rows fill one page at their limits, and one row more starts a second page. 145 = 2
    // × 72 + 1 needs three pages.
    for (const Case c : {Case{57, kRowsOf57, 1}, Case{58, kRowsOf57, 2}, Case{72, kRowsOf72, 1},
                         Case{73, kRowsOf72, 2}, Case{145, kRowsOf72, 3}}) {
        const QString out = printRows(c.rows, c.limit);
        EXPECT_EQ(out.count("\npage "), c.pages) << c.rows;
        const int lastY = c.limit == kRowsOf57 ? 12100 : 15100;
        if (c.pages == 1)
            EXPECT_TRUE(out.contains(QStringLiteral("text 0 %1 ").arg(lastY))) << c.rows;
    }
    EXPECT_TRUE(printRows(0, kRowsOf57).isEmpty());  // an empty list prints nothing
}

}  // namespace
}  // namespace borvex::ui
