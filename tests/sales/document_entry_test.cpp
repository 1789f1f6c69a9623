// What the sales entry window asks of the data: header checks, line deletion with its unit and
// stock put back, deletion of an empty document, the stock warning, the print window by
// installation and the delivery addresses of blent.mdb.
#include "sales/document_entry.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "sales/document_rows.h"
#include "sales/note_integration.h"
#include "sales/numbering.h"
#include "sales_fixture.h"
#include "shell/app_state.h"

namespace borvex::sales {
namespace {

using testing::SalesFixture;

// Each case changes one field of an otherwise valid header; checkHeaderEntry returns the refusal's
// message and the name of the control to focus, and an empty pair means the header is accepted. A
// client of one space counts as no client.
TEST(SalesHeaderEntry, ChecksInOrder) {
    SalesFixture t;
    struct Case {
        const char* what;
        QString client, date, orderDate, currency;
        QString message, focus;
    };
    // "__/__/____" is the empty date mask: as an order date it is accepted like the stored empty
    // string, but as the document date it is refused on Mskdatf.
    const Case cases[] = {
        {"complete", "000123", "15/03/2024", "__/__/____", "EUR", "", ""},
        {"order date the same day", "000123", "15/03/2024", "15/03/2024", "EUR", "", ""},
        {"order date stored empty", "000123", "15/03/2024", "", "EUR", "", ""},
        {"no client", " ", "15/03/2024", "__/__/____", "EUR", msg::kClientRequired, "txtclt"},
        {"bad order date", "000123", "15/03/2024", "31/02/2024", "EUR", msg::kInvalidDate,
         "Mskdatc"},
        {"no document date", "000123", "__/__/____", "__/__/____", "EUR", msg::kInvalidDate,
         "Mskdatf"},
        {"order after document", "000123", "15/03/2024", "16/03/2024", "EUR",
         msg::kOrderAfterDocument, "Mskdatc"},
        {"unknown currency", "000123", "15/03/2024", "__/__/____", "XYZ", msg::kUnknownCurrency,
         "Txtmon"},
    };
    for (const Case& c : cases) {
        HeaderValues h = t.header();
        h.client = c.client;
        h.date = c.date;
        h.orderDate = c.orderDate;
        h.currency = c.currency;
        // No refusal means accepted, so the comparison falls back to empty strings to match the
        // accepted cases.
        const auto refusal = checkHeaderEntry(t.db(), h);
        EXPECT_EQ(refusal ? refusal->message : QString(), c.message) << c.what;
        EXPECT_EQ(refusal ? refusal->focus : QString(), c.focus) << c.what;
    }
    // The empty mask is stored as an empty string, and a full date is stored as typed.
    EXPECT_EQ(orderDateToStore("__/__/____"), "");
    EXPECT_EQ(orderDateToStore("01/02/2024"), "01/02/2024");
}

// Two articles in stock for deletion tests. sell writes one unit line, allows depots 001 and 123,
// and passes returnDepot, which only the credit-note calls fill.
class LineDeletion : public ::testing::Test {
protected:
    void SetUp() override {
        t.addArticle("PROTH", "O");
        t.addArticle("VIS", "K");
    }
    TrackedWritten sell(DocKind kind, const DocumentKey& key, const QString& imm,
                        const QString& returnDepot = {}) {
        TrackedLines l;
        l.price = *priceArticle(t.db(), "PROTH", t.pricing());
        l.depots = {"001", "123"};
        l.returnDepot = returnDepot;
        return writeTrackedLines(t.store, kind, key, {unitKeyOf(imm)}, l);
    }
    SalesFixture t;
};

// A sale's line deleted: the unit back in stock where it was, the sale's fields emptied, the
// article's stock back, the line gone; for each kind of sale.
TEST_F(LineDeletion, ASaleGivesItsUnitBack) {
    for (DocKind kind : {DocKind::Delivery, DocKind::Invoice, DocKind::Consignment}) {
        SCOPED_TRACE(typeDocOf(kind).toStdString());
        // Each kind of sale gets its own unit so earlier iterations don't interfere: a kind whose
        // int value is 2 uses "24030002".
        const QString imm = QStringLiteral("2403000%1").arg(int(kind));
        // The unit starts with num_vte "000077" from an older document, so the check below can
        // tell a restore from a blanking.
        t.addUnit(imm, "PROTH", "N", "123", {{"num_vte", "000077"}});
        const db::Record was = t.unit(imm);
        const DocumentKey key = t.create(kind);
        ASSERT_TRUE(sell(kind, key, imm).ok());
        const double stock = t.stock("PROTH");
        // The unit's state after the sale depends on the kind of document, as unitStateAfter gives
        // it.
        EXPECT_EQ(t.unit(imm).text("tes_vte"), unitStateAfter(kind));

        // The first written line is "001". The stock read just above is after the sale, so the
        // deletion must add exactly one back.
        const LineDeleted done = deleteDocumentLine(t.store, kind, key, "001");
        ASSERT_TRUE(done.ok()) << done.refusal.toStdString();
        // One unit at the fixture's price: 100 is reported as removed.
        EXPECT_DOUBLE_EQ(done.ht, 100);
        // Exactly as before the sale, down to the number an older document left.
        const db::Record u = t.unit(imm);
        // Comparing every value of the row catches any sale field left behind, not only tes_vte.
        EXPECT_EQ(u.values(), was.values());
        EXPECT_EQ(u.text("num_vte"), "000077");
        EXPECT_DOUBLE_EQ(t.stock("PROTH"), stock + 1);
        EXPECT_TRUE(t.lines(kind, key).isEmpty());
    }
}

// Sold on the invoice of 10/03 from depot 123, then taken back by the credit of 20/03 into depot
// 001, which marks nbl_dep "AVOIR". Deleting the credit line must restore the sale as it stood
// before the credit.
TEST_F(LineDeletion, ACreditNoteSendsItsUnitBackToItsSale) {
    t.addUnit("24030001", "PROTH", "N", "123");
    const DocumentKey invoice = t.create(DocKind::Invoice, "10/03/2024");
    ASSERT_TRUE(sell(DocKind::Invoice, invoice, "24030001").ok());
    const DocumentKey credit = t.create(DocKind::Credit, "20/03/2024");
    ASSERT_TRUE(sell(DocKind::Credit, credit, "24030001", "001").ok());
    EXPECT_EQ(t.unit("24030001").text("num_dep"), "001");
    EXPECT_EQ(t.unit("24030001").text("nbl_dep"), "AVOIR");

    const LineDeleted done = deleteDocumentLine(t.store, DocKind::Credit, credit, "001");
    ASSERT_TRUE(done.ok()) << done.refusal.toStdString();
    // A credit line's amount is negative, so its removal reports -100.
    EXPECT_DOUBLE_EQ(done.ht, -100);
    const db::Record u = t.unit("24030001");
    EXPECT_EQ(u.text("tes_vte"), "O");
    EXPECT_EQ(u.text("num_vte"), invoice.number);
    EXPECT_EQ(u.text("dat_vte"), "10/03/2024");
    // tri_vte is the sale date reordered for sorting: 10/03/2024 gives 20240310.
    EXPECT_EQ(u.text("tri_vte"), "20240310");
    EXPECT_EQ(u.text("num_dep"), "123");
    EXPECT_EQ(u.text("nbl_dep"), "");
    EXPECT_DOUBLE_EQ(t.stock("PROTH"), 9);  // 10, sold, back, and the credit undone
}

// Builds one document per refusal, then checks that each refused deletion keeps the line count,
// and that the PROTH stock and the integrated note's unit stay unchanged.
TEST_F(LineDeletion, RefusalsLeaveEverythingAsItWas) {
    t.addUnit("24030001", "PROTH", "N", "001");
    t.addUnit("24030002", "PROTH", "N", "001");
    const DocumentKey invoice = t.create(DocKind::Invoice);
    ASSERT_TRUE(sell(DocKind::Invoice, invoice, "24030001").ok());
    // The unit moved on since (credited elsewhere, say): the line stays.
    t.db().exec("UPDATE strproduit SET tes_vte = 'N', num_vte = '000999' WHERE imm_art = '24030001'");
    // A line brought by a delivery note stays on the invoice.
    const DocumentKey note = t.create(DocKind::Delivery, "01/03/2024");
    ASSERT_TRUE(sell(DocKind::Delivery, note, "24030002").ok());
    ASSERT_TRUE(integrateDeliveryNote(t.store, DocKind::Invoice, invoice, note).ok());
    // A credit note whose unit has no sale line to go back to.
    t.addUnit("24030003", "PROTH", "O", "123", {{"clt_vte", "000123"}, {"num_vte", "000042"}});
    const DocumentKey credit = t.create(DocKind::Credit);
    ASSERT_TRUE(sell(DocKind::Credit, credit, "24030003", "001").ok());
    // Without its movement row, the credit has no sale for the unit to go back to, which leads to
    // kSaleNotFound.
    t.db().exec("DELETE FROM strmouvement WHERE imm_art = '24030003'");  // an older credit line
    const DocumentKey transferred = t.create(DocKind::Invoice);
    LineRequest screws;
    screws.price = *priceArticle(t.db(), "VIS", t.pricing());
    screws.qte = 2;
    ASSERT_TRUE(writeArticleLine(t.store, DocKind::Invoice, transferred, screws).ok());
    // fac_cpt 'T' marks the invoice as transferred, and its lines can then no longer be deleted.
    t.db().exec("UPDATE strface SET fac_cpt = 'T' WHERE fac_no = ?", {transferred.number});

    struct Case {
        const char* what;
        DocKind kind;
        DocumentKey key;
        QString line, refusal;
    };
    // "002" is the line the note brought onto the invoice. "000" is the placeholder, which is
    // treated as if no line existed.
    const Case cases[] = {
        {"unit moved on", DocKind::Invoice, invoice, "001", msg::kUnitElsewhere},
        {"line of a note", DocKind::Invoice, invoice, "002", msg::kLineOfNote},
        {"no sale to go back to", DocKind::Credit, credit, "001", msg::kSaleNotFound},
        {"transferred", DocKind::Invoice, transferred, "001", msg::kTransferred},
        {"no such line", DocKind::Invoice, invoice, "050", msg::kLineGone},
        {"the placeholder", DocKind::Invoice, invoice, "000", msg::kLineGone},
    };
    // The stock is read after all the setup writes, so only the deletions themselves are checked.
    const double stock = t.stock("PROTH");
    for (const Case& c : cases) {
        const int before = t.lines(c.kind, c.key).size();
        EXPECT_EQ(deleteDocumentLine(t.store, c.kind, c.key, c.line).refusal, c.refusal) << c.what;
        EXPECT_EQ(t.lines(c.kind, c.key).size(), before) << c.what;
    }
    EXPECT_DOUBLE_EQ(t.stock("PROTH"), stock);
    // The note's unit stays sold because its line was refused.
    EXPECT_EQ(t.unit("24030002").text("tes_vte"), "O");
}

// The memo is written as its own line "002" after the article line "001". Stock goes 10 to 7 for 3
// screws, and the deletion reports 3 × 100 = 300.
TEST_F(LineDeletion, AnArticleLineGivesItsQuantityBack) {
    const DocumentKey key = t.create(DocKind::Invoice);
    LineRequest screws;
    screws.price = *priceArticle(t.db(), "VIS", t.pricing());
    screws.qte = 3;
    screws.memo = "Pose le 12";
    ASSERT_TRUE(writeArticleLine(t.store, DocKind::Invoice, key, screws).ok());
    EXPECT_DOUBLE_EQ(t.stock("VIS"), 7);
    // The memo row holds no quantity: nothing moves.
    ASSERT_TRUE(deleteDocumentLine(t.store, DocKind::Invoice, key, "002").ok());
    EXPECT_DOUBLE_EQ(t.stock("VIS"), 7);
    const LineDeleted done = deleteDocumentLine(t.store, DocKind::Invoice, key, "001");
    ASSERT_TRUE(done.ok());
    EXPECT_DOUBLE_EQ(done.ht, 300);
    EXPECT_DOUBLE_EQ(t.stock("VIS"), 10);
}

// A document holding only the placeholder line counts as empty and can be deleted, and its
// placeholder row goes with it. A document with a real line is refused and its header kept.
TEST(SalesEmptyDocument, DeletedOnlyWithoutLines) {
    SalesFixture t;
    t.addArticle("VIS", "K");
    const DocumentKey empty = t.create(DocKind::Delivery);
    ensurePlaceholder(t.db(), "strlivl", empty);
    const DocumentKey full = t.create(DocKind::Delivery);
    LineRequest screws;
    screws.price = *priceArticle(t.db(), "VIS", t.pricing());
    screws.qte = 1;
    ASSERT_TRUE(writeArticleLine(t.store, DocKind::Delivery, full, screws).ok());

    EXPECT_EQ(deleteEmptyDocument(t.store, DocKind::Delivery, full).refusal,
              msg::kDocumentHasLines);
    EXPECT_TRUE(headerRow(t.db(), DocKind::Delivery, full));
    EXPECT_TRUE(deleteEmptyDocument(t.store, DocKind::Delivery, empty).ok());
    EXPECT_FALSE(headerRow(t.db(), DocKind::Delivery, empty));
    EXPECT_EQ(t.db().scalar("SELECT COUNT(*) FROM strlivl WHERE fac_no = ?", {empty.number}).toInt(),
              0);
}

// stockShortage gives the quantity on hand only when the quantity asked exceeds it: asking 3 of 3
// gives nothing, 4 of 3 gives 3. An article with the "N" code or an unknown reference never warns.
TEST(SalesStockWarning, OnlyForAStockedArticleShort) {
    SalesFixture t;
    t.addArticle("VIS", "K", {{"art_stk", 3.0}});
    t.addArticle("SERVICE", "N", {{"art_stk", 0.0}});
    EXPECT_FALSE(stockShortage(t.db(), "VIS", 3));
    EXPECT_EQ(stockShortage(t.db(), "VIS", 4), 3.0);
    EXPECT_FALSE(stockShortage(t.db(), "SERVICE", 5));
    EXPECT_FALSE(stockShortage(t.db(), "INCONNU", 5));
}

// The callback stands in for asking the user about barcodes; asked records whether
// entryPrintWindow called it. KD never asks and always gets T_docedt3. KE without barcodes gets no
// window name.
TEST(SalesPrintWindow, ByInstallationAndAnswer) {
    struct Case {
        const char* inst;
        bool barcode;
        const char* window;
        bool asked;
    };
    const Case cases[] = {
        {"KD", true, "T_docedt3", false}, {"KD", false, "T_docedt3", false},
        {"KA", true, "T_docbarre", true}, {"KA", false, "T_docedt2", true},
        {"KG", false, "T_docedt2", true}, {"KB", false, "T_docedt", true},
        {"KJ", false, "T_docedt", true},  {"KF", false, "T_docedt", true},
        {"KF", true, "T_docbarre", true}, {"KE", false, "", true},
        {"KE", true, "T_docbarre", true},
    };
    for (const Case& c : cases) {
        bool asked = false;
        const QString w = entryPrintWindow(c.inst, [&] {
            asked = true;
            return c.barcode;
        });
        EXPECT_EQ(w, c.window) << c.inst << " " << c.barcode;
        EXPECT_EQ(asked, c.asked) << c.inst;
    }
}

// The user folder's backslash comes out as a forward slash in the path to blent.mdb.
TEST(SalesDeliveryAddress, KeptPerNoteInTheUserFolder) {
    testing::TestDossier dossier;
    shell::AppState s;
    s.rep_uti = dossier.dataFolder() + "U1\\";
    const QString path = deliveryAddressPath(s);
    EXPECT_EQ(path, dossier.dataFolder() + "U1/blent.mdb");
    ASSERT_TRUE(QDir().mkpath(dossier.dataFolder() + "U1"));
    EXPECT_FALSE(readDeliveryAddress(path, "000001"));  // no file yet

    // Saving note 000001 a second time replaces its address rather than adding a row, so strbl
    // ends with 2 rows. The one-line address of 000002 is read back padded to five lines.
    saveDeliveryAddress(path, "000001", {"BLOC B", "2 rue Haute", "", "", "75001 PARIS"});
    saveDeliveryAddress(path, "000002", {"QUAI 3"});
    saveDeliveryAddress(path, "000001", {"BLOC C", "2 rue Haute", "", "", "75001 PARIS"});
    EXPECT_EQ(readDeliveryAddress(path, "000001"),
              (QStringList{"BLOC C", "2 rue Haute", "", "", "75001 PARIS"}));
    EXPECT_EQ(readDeliveryAddress(path, "000002"), (QStringList{"QUAI 3", "", "", "", ""}));
    // A note never saved reads as nothing, just as when the file was missing.
    EXPECT_FALSE(readDeliveryAddress(path, "000003"));
    db::Database db = db::Database::openPath(path);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM strbl").toInt(), 2);
}

}  // namespace
}  // namespace borvex::sales
