// The client and supplier listings: selections, their summaries, page counts and the printed
// layouts (golden files of the recording printer).
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "fixtures/golden.h"
#include "partners/listings.h"
#include "partners/partners_fixture.h"
#include "platform/print/recording_backend.h"
#include "platform/text/dates.h"

namespace borvex::partners {
namespace {

// Fixture that runs the selections against the test data and prints listings on a recording
// printer.
class Listings : public ::testing::Test {
protected:
    // Runs the selection's SQL with its parameters and collects one column in the order returned,
    // so each case checks both the rows and their order.
    QStringList codes(const Selection& s, const QString& column = "clt_cod") {
        QStringList out;
        for (const db::Record& r : t.db.select(s.sql, s.params)) out << r.text(column);
        return out;
    }
    // Prints on a recording printer; returns what was recorded.
    QString record(const std::function<int(print::Printer&)>& print, int* pages = nullptr) {
        // The backend's callback appends every document it receives to this text.
        QString text;
        {
            // The block ends the printer's life before the text is returned, so whatever the
            // backend delivers until the printer is destroyed is included.
            print::Printer printer(std::make_unique<print::RecordingBackend>(
                [&](const QString& document) { text += document; }));
            // The page count is written back only when the caller passes a pointer for it.
            const int n = print(printer);
            if (pages) *pages = n;
            EXPECT_EQ(printer.orientation(), print::Orientation::Portrait);
        }
        return text;
    }
    // With MultilineOption, ^ and $ match at each line, so each "page N landscape" line counts as
    // one sheet.
    static int sheets(const QString& recording) {
        return recording.count(QRegularExpression("^page \\d+ landscape$",
                                                  QRegularExpression::MultilineOption));
    }
    testing::PartnersData t;
};

TEST_F(Listings, ClientSelections) {
    // DUBOIS carries depot, representative and discount, so the case using all three selects only
    // it.
    t.client("000010", "DUBOIS", {{"clt_fam", "A"}, {"clt_dep", "D1"}, {"clt_rep", "R1"},
                                  {"clt_rem", "2"}});
    t.client("000012", "DUPONT", {{"clt_fam", "A"}});
    t.client("000020", "DURAND", {{"clt_fam", "B"}});
    t.client("000030", "MARTIN");
    t.client("000040", "dumas");
    // The summary shows O' as typed inside quotes, giving 'O'' , while the selection still finds
    // only 000050.
    t.client("000050", "O'NEIL", {{"clt_fam", "O'"}});
    // A client without a name is kept when no name bound is set and dropped by any name bound,
    // blanks included.
    t.client("000060");  // no name
    const struct {
        ClientCriteria criteria;
        QStringList codes;
        const char* text;
    } cases[] = {
        {{}, {"000010", "000012", "000020", "000030", "000040", "000050", "000060"},
         "Sélection :"},
        {{.codeFrom = "000040"}, {"000040", "000050", "000060"}, "Sélection : code >= '000040' "},
        {{.codeFrom = "000010", .codeTo = "000030", .family = "A"},
         {"000010", "000012"},
         "Sélection : code >= '000010' et code <= '000030' et famille = 'A' "},
        // The first two characters at least DU, the first three at most DUR.
        {{.nameFrom = "DU", .nameTo = "DUR", .byName = true},
         {"000010", "000040", "000012", "000020"},
         "Sélection : nom >= 'DU' et nom <= 'DUR' "},
        {{.nameTo = " dup "}, {"000010", "000012", "000040"}, "Sélection : nom <= 'dup' "},
        // Blanks only: n = 0, every client that has a name.
        {{.nameFrom = "   "},
         {"000010", "000012", "000020", "000030", "000040", "000050"},
         "Sélection : nom >= '' "},
        {{.family = "O'"}, {"000050"}, "Sélection : famille = 'O'' "},
        {{.depot = "D1", .representative = "R1", .discount = "2"},
         {"000010"},
         "Sélection : depôt = 'D1' et représentant = 'R1' et remise = '2' "},
        {{.family = "Z"}, {}, "Sélection : famille = 'Z' "},
    };
    // Example: nameTo " dup " trims to "dup", and comparing the first 3 characters without case
    // keeps DUBOIS, DUPONT and dumas but not DURAND.
    for (const auto& c : cases) {
        const Selection s = clientSelection(c.criteria);
        EXPECT_EQ(codes(s), c.codes) << c.text;
        EXPECT_EQ(s.text, c.text);
    }
}

// For every pair of bounds, compares against a reference query on the first n characters without
// case; the names include an empty one, an accented one, and % and _, which the reference treats
// as ordinary characters.
TEST_F(Listings, NameRangesCompareTheFirstCharactersOfTheName) {
    // The range conditions select what comparing the first n characters selects.
    for (const char* name : {"DU", "Du Parc", "DUBOIS", "DUR", "DURAND", "dure", "DUS", "D", "",
                             "ZED", "Écluse", "du%", "DU_"})
        t.client(QString::number(t.value("SELECT count(*) FROM strclient").toInt() + 1), name);
    const char* texts[] = {"DU", "dur", "D", "DURAND", "E", "du%", "ZZZ", " du "};
    for (const char* from : texts) {
        for (const char* to : texts) {
            // Each bound is trimmed before its length becomes n, so " du " gives n = 2.
            const QString f = QString(from).trimmed(), l = QString(to).trimmed();
            const QStringList expected = [&] {
                QStringList out;
                for (const db::Record& r : t.db.select(
                         "SELECT clt_cod FROM strclient WHERE substr(clt_nom, 1, ?) >= ? "
                         "COLLATE NOCASE AND substr(clt_nom, 1, ?) <= ? COLLATE NOCASE "
                         "ORDER BY clt_cod, rowid",
                         {f.size(), f, l.size(), l}))
                    out << r.text("clt_cod");
                return out;
            }();
            EXPECT_EQ(codes(clientSelection({.nameFrom = from, .nameTo = to})), expected)
                << from << " .. " << to;
        }
    }
}

// byName orders ALPHA, FABRICANT, O'BRIEN; the lower-case bound "o'b" still finds O'BRIEN, and the
// summary keeps it as typed.
TEST_F(Listings, SupplierSelections) {
    t.supplier("000001", "FABRICANT", {{"fou_fam", "F1"}});
    t.supplier("000002", "ALPHA");
    t.supplier("000003", "O'BRIEN", {{"fou_fam", "F1"}});
    const struct {
        SupplierCriteria criteria;
        QStringList codes;
        const char* text;
    } cases[] = {
        {{}, {"000001", "000002", "000003"}, "Sélection :"},
        {{.byName = true}, {"000002", "000001", "000003"}, "Sélection :"},
        {{.codeTo = "000002", .family = "F1"}, {"000001"},
         "Sélection : code <= '000002' et famille = 'F1' "},
        {{.nameFrom = "o'b"}, {"000003"}, "Sélection : nom >= 'o'b' "},
    };
    for (const auto& c : cases) {
        const Selection s = supplierSelection(c.criteria);
        EXPECT_EQ(codes(s, "fou_cod"), c.codes) << c.text;
        EXPECT_EQ(s.text, c.text);
    }
}

// Pages round up: 19 rows at 9 a page give 3, 18 give 2, and 0 rows give no page at all.
TEST(ListingPages, CountsAndLabels) {
    const struct {
        int rows, perPage, pages;
    } cases[] = {{0, 20, 0}, {1, 20, 1},  {20, 20, 1}, {21, 20, 2}, {40, 20, 2}, {8, 8, 1},
                 {9, 8, 2},  {9, 9, 1},   {10, 9, 2},  {18, 9, 2},  {19, 9, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(listingPages(c.rows, c.perPage), c.pages) << c.rows << "/" << c.perPage;
    EXPECT_EQ(clientsPerPage(ClientLayout::Simplified), 20);
    EXPECT_EQ(clientsPerPage(ClientLayout::Complete), 8);
    EXPECT_EQ(countText(21), "Nbre sélection : 21");
    EXPECT_EQ(countText(21, 2), "Nbre sélection : 21 / nbre de pages : 2");
}

using testing::listingClients;
using testing::listingSuppliers;

// Each layout is printed at its page size and one row more: 20 and 21 simplified, 8 and 9
// complete, 9 and 10 suppliers; the date is fixed so the golden pages do not change.
TEST_F(Listings, PrintedLayouts) {
    text::ScopedToday today(QDate(2024, 3, 5));
    const QString sel = "Sélection : code >= '000001' ";
    const struct {
        const char* golden;  // "" checks the page count only
        std::function<int(print::Printer&)> print;
        int pages;
    } cases[] = {
        {"", [&](print::Printer& p) {
             return printClientListing(p, listingClients(20), ClientLayout::Simplified, "SOCIETE TEST", sel);
         }, 1},
        {"clients_simplified_21", [&](print::Printer& p) {
             return printClientListing(p, listingClients(21), ClientLayout::Simplified, "SOCIETE TEST", sel);
         }, 2},
        {"", [&](print::Printer& p) {
             return printClientListing(p, listingClients(8), ClientLayout::Complete, "SOCIETE TEST", sel);
         }, 1},
        {"clients_complete_9", [&](print::Printer& p) {
             return printClientListing(p, listingClients(9), ClientLayout::Complete, "SOCIETE TEST", sel);
         }, 2},
        {"", [&](print::Printer& p) {
             return printSupplierListing(p, listingSuppliers(9), "SOCIETE TEST", "Sélection :");
         }, 1},
        {"suppliers_10", [&](print::Printer& p) {
             return printSupplierListing(p, listingSuppliers(10), "SOCIETE TEST", "Sélection :");
         }, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        int pages = 0;
        const QString recording = record(c.print, &pages);
        EXPECT_EQ(pages, c.pages);
        // The number of sheets equals the count returned, and the footer shows the total as its
        // own page number.
        EXPECT_EQ(sheets(recording), c.pages);  // no empty sheet at the end
        EXPECT_TRUE(recording.contains(QString("Page : %1/%1\"").arg(c.pages)));
        if (*c.golden) testing::expectGoldenFile("partners/golden", c.golden, recording);
    }
}

// pages starts at -1 so the test fails if the count is never written; an empty selection must
// return 0 and record nothing at all.
TEST_F(Listings, EmptySelectionPrintsNothing) {
    int pages = -1;
    const QString recording = record(
        [](print::Printer& p) {
            return printClientListing(p, {}, ClientLayout::Complete, "SOCIETE TEST", "Sélection :");
        },
        &pages);
    EXPECT_EQ(pages, 0);
    EXPECT_TRUE(recording.isEmpty());
}

}  // namespace
}  // namespace borvex::partners
