/*
 * Tests for transfer slips, which move tracked units from a source depot to the depot of a client.
 * The tests cover slip numbering, header and unit checks, and writing unit, range and text lines
 * numbered up to 999. They also cover deleting lines, renumbering, transferring a slip into a new
 * one, and options chosen by installation code. SlipsFixture supplies the databases, a default
 * header and helpers such as slip, writeUnit, writeRange and writeText that call the code under
 * test. The first line written on a slip also creates its placeholder row 000. The writes are
 * expected to be all or nothing: a database error partway leaves units, line rows and headers
 * unchanged.
 */
#include "sales/transfer_slips.h"

#include <gtest/gtest.h>

#include <QSet>
#include <thread>

#include "sales/document_store.h"
#include "sales/numbering.h"
#include "slips_fixture.h"

namespace borvex::sales {
namespace {

using testing::SlipsFixture;

// Immatriculation of the fixture's units: for example, imm(12) is 24030012.
QString imm(int i) {
    return QString("2403%1").arg(i, 4, 10, QChar('0'));
}

// ---- Numbers ----

TEST(SlipNumbers, OneSeriesOverTheYearsThatFollowsThePlaceholder) {
    // Numbers run in one series whatever year the slip carries.
    SlipsFixture t;
    EXPECT_EQ(t.slip().number, "000001");
    EXPECT_EQ(t.slip().number, "000002");
    EXPECT_EQ(t.slip("000123", "001", "05/01/2025").number, "000003");  // January follows on
    // A slip dated into an earlier year does not bring a number back.
    EXPECT_EQ(t.slip("000123", "001", "20/12/2023").number, "000004");
    EXPECT_EQ(t.slip().number, "000005");

    // The renumbering placeholder: next slip 100.
    t.addRow("strbtre", {{"fac_aa", "2025"},
                         {"fac_no", "000099"},
                         {"fac_lg", "ENT"},
                         {"fac_clt", "000000"},
                         {"fac_dat", "06/01/2025"}});
    EXPECT_EQ(t.slip("000123", "001", "07/01/2025").number, "000100");
    EXPECT_EQ(t.slip("000123", "001", "07/01/2025").number, "000101");

    // A restart at 1 in a new year moves on past the numbers slips still carry: a slip is
    // found by its number alone.
    t.addRow("strbtre", {{"fac_aa", "2026"},
                         {"fac_no", "000000"},
                         {"fac_lg", "ENT"},
                         {"fac_clt", "000000"},
                         {"fac_dat", "02/01/2026"}});
    // Numbers 000001 to 000005 are still held by earlier slips, so after this marker the next
    // number is 000006.
    EXPECT_EQ(t.slip("000123", "001", "03/01/2026").number, "000006");
    // Archived slips keep their numbers too.
    db::Database archive = t.dossier.open("historic.mdb");
    // Number 000007 is held only in historic.mdb, yet it is still skipped, so the next number is
    // 000008.
    archive.exec("INSERT INTO strbtre (fac_aa, fac_no, fac_lg) VALUES ('2019', '000007', 'ENT')");
    EXPECT_EQ(t.slip("000123", "001", "03/01/2026").number, "000008");

    // Every real slip must hold a different fac_no; marker rows are left out by their client
    // 000000.
    const QVector<db::Record> numbers =
        t.db().select("SELECT fac_no FROM strbtre WHERE fac_clt <> '000000'");
    QSet<QString> distinct;
    for (const db::Record& r : numbers) distinct.insert(r.text("fac_no"));
    EXPECT_EQ(distinct.size(), numbers.size());
    // A newly created slip starts with fac_eta equal to kNotTransferred.
    EXPECT_EQ(t.slipHeaderRow({"2024", "000001"}).text("fac_eta"), kNotTransferred);
}

// Two threads create 20 slips each, each through its own DocumentStore on the same files. The test
// expects 40 distinct numbers that include 000001 and 000040.
TEST(SlipNumbers, TwoWorkstationsSavingAtOnce) {
    SlipsFixture t;
    const SlipHeader header = t.header();
    const QString data = t.dossier.dataFolder();
    constexpr int kPerStation = 20;
    QStringList taken[2];
    std::thread stations[2];
    for (int s = 0; s < 2; ++s) {
        // Each thread appends only to its own taken[s], and both arrays are read only after the
        // joins.
        stations[s] = std::thread([&, s] {
            // Both windows are open before either saves.
            DocumentStore store(data + "vente.mdb", data + "borvex.mdb", data + "historic.mdb");
            for (int i = 0; i < kPerStation; ++i) {
                const SlipSaved saved = createSlip(store, header);
                taken[s] << saved.key.number;
            }
        });
    }
    for (auto& s : stations) s.join();
    QSet<QString> all;
    for (const QStringList& numbers : taken)
        for (const QString& n : numbers) all.insert(n);
    EXPECT_EQ(all.size(), 2 * kPerStation);
    EXPECT_TRUE(all.contains("000001"));
    // arg pads 40 to six digits, giving 000040.
    EXPECT_TRUE(all.contains(QString("%1").arg(2 * kPerStation, 6, 10, QChar('0'))));
}

// ---- Header ----

TEST(SlipHeaderChecks, RefusalsInOrder) {
    // Each case breaks one field of the default header and expects checkSlipHeader's message and
    // the name of the field to focus. createSlip must refuse with the same message, and the final
    // count shows that no header was inserted.
    SlipsFixture t;
    struct Case {
        const char* what;
        std::function<void(SlipHeader&)> change;
        QString message;
        QString focus;
    };
    // The default header goes from 001 to 123, so a source of 123 makes the depots equal. The last
    // case clears client and source together and gets the client message, so the client is checked
    // first.
    const Case cases[] = {
        {"client", [](SlipHeader& h) { h.client.clear(); }, msg::kClientRequired, "txtclt"},
        {"source", [](SlipHeader& h) { h.sourceDepot.clear(); }, msg::kSourceDepotRequired,
         "txtdepd"},
        {"empty date", [](SlipHeader& h) { h.date = "__/__/____"; }, msg::kInvalidDate, "Mskdat"},
        {"no such day", [](SlipHeader& h) { h.date = "31/02/2024"; }, msg::kInvalidDate, "Mskdat"},
        {"same depots", [](SlipHeader& h) { h.sourceDepot = "123"; }, msg::kSameDepot, "txtdepd"},
        {"no destination", [](SlipHeader& h) { h.destinationDepot.clear(); },
         msg::kDestinationRequired, "txtclt"},
        {"client before source", [](SlipHeader& h) { h.client.clear(), h.sourceDepot.clear(); },
         msg::kClientRequired, "txtclt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SlipHeader h = t.header();
        c.change(h);
        const auto refusal = checkSlipHeader(h);
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->message, c.message);
        EXPECT_EQ(refusal->focus, c.focus);
        EXPECT_EQ(createSlip(t.store, h).refusal, c.message);
    }
    EXPECT_FALSE(checkSlipHeader(t.header()));
    EXPECT_EQ(t.db().scalar("SELECT COUNT(*) FROM strbtre").toInt(), 0);
}

// slipClient reads a client into a SlipClient and returns nothing for an unknown code.
TEST(SlipHeaderChecks, ClientFillsNameAddressAndDestination) {
    SlipsFixture t;
    t.addClient("000789", {{"clt_nom", "CLINIQUE SUD"},
                           {"clt_l1", "2 rue Haute"},
                           {"clt_l5", "31000 TOULOUSE"},
                           {"clt_dep", "789"},
                           {"clt_liv2", "Quai de livraison"},
                           {"clt_memo", "Appeler avant"}});
    const SlipClient client = *slipClient(t.db(), "000789");
    EXPECT_EQ(client.memo.value_or(""), "Appeler avant");
    EXPECT_FALSE(slipClient(t.db(), "999999"));

    SlipHeader h;
    h.address = QStringList{"a", "b", "c", "d", "e"};
    fillSlipFromClient(h, client, false);  // modification or transfer: the ordinary address
    EXPECT_EQ(h.name, "CLINIQUE SUD");
    EXPECT_EQ(h.address, (QStringList{"2 rue Haute", "b", "c", "d", "31000 TOULOUSE"}));
    EXPECT_EQ(h.destinationDepot, "789");
    fillSlipFromClient(h, client, true);  // creation: one delivery line replaces all five
    EXPECT_EQ(h.address, (QStringList{"", "Quai de livraison", "", "", ""}));

    // A label is found by kind and code; code 123 exists only under kind D, so kind E finds
    // nothing.
    EXPECT_EQ(slipParamLabel(t.db(), "D", "123").value_or("?"), "DEPOT PORT");
    EXPECT_EQ(slipParamLabel(t.db(), "E", "COU").value_or("?"), "COURSIER");
    EXPECT_FALSE(slipParamLabel(t.db(), "E", "123"));
}

// modifySlip writes only fac_pat, fac_btr and fac_trs. The client and destination depot stay as
// created, and an unknown key is refused.
TEST(SlipHeaderChecks, ModificationSavesPatientVoucherAndCarrierOnly) {
    SlipsFixture t;
    const DocumentKey key = t.slip();
    ASSERT_TRUE(modifySlip(t.store, key, "DURAND", "B7", "POS").ok());
    const db::Record row = t.slipHeaderRow(key);
    EXPECT_EQ(row.text("fac_pat"), "DURAND");
    EXPECT_EQ(row.text("fac_btr"), "B7");
    EXPECT_EQ(row.text("fac_trs"), "POS");
    EXPECT_EQ(row.text("fac_clt"), "000123");
    EXPECT_EQ(row.text("fac_depa"), "123");
    EXPECT_EQ(modifySlip(t.store, {"2024", "000042"}, "X", "", "").refusal, msg::kUnknownDocument);
}

// ---- Units and their move ----

TEST(SlipUnits, ImmatriculationCheckRefusals) {
    // checkSlipUnit checks against source depot 001. emptied names the input to clear: txtref for
    // an unknown unit, txtimm for any other refusal. A unit in state A inside depot 001 is
    // accepted.
    SlipsFixture t;
    t.addUnit("24030001", "R1", "N", "001");
    t.addUnit("24030002", "R1", "O", "001");
    t.addUnit("24030003", "R1", "L", "001");
    t.addUnit("24030004", "R1", "N", "002");
    t.addUnit("24030005", "R1", "O", "002");  // sold and elsewhere: the state comes first
    t.addUnit("24030006", "R1", "A", "001");  // inside an instrument set, in the depot
    const struct {
        const char* imm;
        QString refusal;
        QString emptied;
    } cases[] = {
        {"24030001", "", ""},
        {"24039999", msg::kUnknownUnit, "txtref"},
        {"24030002", msg::kUnitSold, "txtimm"},
        {"24030003", msg::kUnitDelivered, "txtimm"},
        {"24030004", msg::kUnitInDepot + "002", "txtimm"},
        {"24030005", msg::kUnitSold, "txtimm"},
        {"24030006", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.imm);
        const SlipUnitCheck check = checkSlipUnit(t.db(), c.imm, "001");
        EXPECT_EQ(check.refusal, c.refusal);
        EXPECT_EQ(check.emptied, c.emptied);
        // A unit record comes back exactly when there is no refusal.
        EXPECT_EQ(check.unit.has_value(), c.refusal.isEmpty());
    }
}

// Writes one unit per installation code and checks the fields the slip sets on the unit, the
// fields it leaves alone, and the fifteen columns of the line row.
TEST(SlipUnits, TheNineMovedFieldsAndTheLineRow) {
    const struct {
        const char* inst;
        const char* client;
        QVariant familyAfter;  // null: fam_dep left as it was
    } cases[] = {
        {"KA", "000123", QVariant()},  // fam_dep kept
        {"KJ", "000123", "F12"},       // the family of depot 123
        {"KB", "000456", ""},          // depot 456 has no family
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inst);
        // The installation code given to the fixture decides whether fam_dep is replaced.
        SlipsFixture t(c.inst);
        t.addUnit("24030001", "R1", "N", "001",
                  {{"fam_dep", "OLD"},
                   {"pro_typ", "G"},
                   {"ino_cer", "D-77"},
                   {"pee_cer", "T-5"},
                   {"reg_art", "01/2024"},
                   {"tri_vte", "20200101"}});
        const DocumentKey key = t.slip(c.client);
        const SlipLinesWritten w = t.writeUnit(key, "24030001");
        ASSERT_TRUE(w.ok()) << w.refusal.toStdString();
        const db::Record u = t.unit("24030001");
        const SlipHeader h = t.header(c.client);
        EXPECT_EQ(u.text("num_dep"), h.destinationDepot);
        EXPECT_EQ(u.text("fam_dep"), c.familyAfter.isNull() ? "OLD" : c.familyAfter.toString());
        EXPECT_EQ(u.text("clt_dep"), c.client);
        // nom_dep keeps only the first ten characters of the header name.
        EXPECT_EQ(u.text("nom_dep"), h.name.left(10));
        // Both nbl_dep and num_vte take the slip number.
        EXPECT_EQ(u.text("nbl_dep"), key.number);
        EXPECT_EQ(u.text("num_vte"), key.number);
        EXPECT_EQ(u.text("dat_vte"), "15/03/2024");
        EXPECT_EQ(u.text("clt_vte"), c.client);
        EXPECT_EQ(u.text("ref_vte"), "MARTIN PAU");  // the patient's first 10 characters
        EXPECT_EQ(u.text("tes_vte"), "N");
        EXPECT_EQ(u.text("tri_vte"), "20200101");  // not one of the nine

        // Writing the first line also creates the placeholder 000; the unit takes 001.
        EXPECT_EQ(t.lineCodes(key), (QStringList{"000", "001"}));
        const db::Record line = t.slipLines(key).first();
        // expected[i] is the value for columns[i]. fac_id1, fac_id2 and fac_pvt repeat ino_cer,
        // pee_cer and reg_art of this type G unit.
        const QStringList expected{"2024", key.number, "001",     "24030001",       "R1",
                                   "S9",   "2024/01",  "2029/01", "Unité 24030001", "D-77",
                                   "T-5",  "01/2024",  "G",       "F24030001",      "FR-R1"};
        const QStringList columns{"fac_aa",  "fac_no",  "fac_lg",  "fac_imm",  "fac_ref",
                                  "fac_ste", "fac_dst", "fac_dpr", "fac_li1",  "fac_id1",
                                  "fac_id2", "fac_pvt", "fac_typ", "fac_fimm", "fac_fref"};
        for (int i = 0; i < columns.size(); ++i)
            EXPECT_EQ(line.text(columns[i]), expected[i]) << columns[i].toStdString();
        EXPECT_TRUE(line.value("fac_qte").isNull());  // only the fifteen columns are written
    }
}

// A unit accepted when typed may change before its line is written, so the write checks it again.
// Each refusal here writes no line and leaves the unit where it is.
TEST(SlipUnits, AUnitIsCheckedAgainWhenItsLineIsWritten) {
    SlipsFixture t;
    t.addUnit("24030001", "R1", "N", "001");
    const DocumentKey key = t.slip();
    // Accepted when typed, invoiced by another workstation before Valider.
    t.db().exec("UPDATE strproduit SET tes_vte = 'O', num_vte = '000777' WHERE imm_art = ?",
                {"24030001"});
    EXPECT_EQ(t.writeUnit(key, "24030001").refusal, msg::kUnitSold);
    // Available again but now in depot 456, so the depot refusal applies, followed by the depot
    // number.
    t.db().exec("UPDATE strproduit SET tes_vte = 'N', num_dep = '456' WHERE imm_art = ?",
                {"24030001"});
    EXPECT_EQ(t.writeUnit(key, "24030001").refusal, msg::kUnitInDepot + "456");
    EXPECT_TRUE(t.lineCodes(key).isEmpty());               // not even the placeholder
    EXPECT_EQ(t.unit("24030001").text("num_dep"), "456");  // not moved
}

// ---- Line numbers ----

TEST(SlipLineNumbers, StepsLimitsAndInsertions) {
    SlipsFixture t;
    t.addUnits(12);
    const DocumentKey key = t.slip();
    // A single line goes 3 after the last line: 1, then 4. A range goes on by ones from last + 1,
    // here 5 to 7. A text line steps by 3 again: 7 + 3 = 10.
    EXPECT_EQ(t.writeUnit(key, imm(1)).first, 1);
    EXPECT_EQ(t.writeUnit(key, imm(2)).first, 4);
    const SlipLinesWritten range = t.writeRange(key, "R1", imm(3), imm(5));
    EXPECT_EQ(range.written, 3);
    EXPECT_EQ(range.first, 5);
    EXPECT_EQ(range.last, 7);
    EXPECT_EQ(t.writeText(key, "Texte libre").first, 10);
    // An inserted line takes the number typed; a number in use is refused.
    EXPECT_EQ(t.writeUnit(key, imm(6), 2).first, 2);
    EXPECT_EQ(t.writeUnit(key, imm(7), 4).refusal, msg::kLineExists);
    EXPECT_EQ(t.unit(imm(7)).text("num_dep"), "001");
    EXPECT_EQ(t.lineCodes(key),
              (QStringList{"000", "001", "002", "004", "005", "006", "007", "010"}));

    // The end of the slip.
    const struct {
        int last;     // last line before
        int units;    // 1: single line, more: a range
        int written;  // lines written
        int first;    // first number written
        bool full;    // "Document plein - ligne non crée"
    } cases[] = {
        {996, 1, 1, 999, false}, {997, 1, 0, 0, true},    {999, 1, 0, 0, true},
        {996, 5, 3, 997, true},  {997, 2, 2, 998, false}, {999, 3, 0, 0, true},
    };
    // Each case seeds a slip with 000 and one line at last, then writes one unit or a range. A
    // single line needs last + 3 ≤ 999, so 996 gives 999 and 997 is refused. A range fills from
    // last + 1 up to 999: after 996, three of five units are written and full is set; after 997,
    // both units fit.
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("last %1, %2 unit(s)").arg(c.last).arg(c.units).toStdString());
        SlipsFixture e;
        e.addUnits(c.units);
        const DocumentKey k = e.slip();
        // lineCode gives the three-digit code of a line number, such as 996.
        e.addRow("strbtrl", {{"fac_aa", k.year}, {"fac_no", k.number}, {"fac_lg", "000"}});
        e.addRow("strbtrl",
                 {{"fac_aa", k.year}, {"fac_no", k.number}, {"fac_lg", lineCode(c.last)}});
        const SlipLinesWritten w =
            c.units == 1 ? e.writeUnit(k, imm(1)) : e.writeRange(k, "R1", imm(1), imm(c.units));
        EXPECT_EQ(w.written, c.written);
        EXPECT_EQ(w.first, c.first);
        // A single unit reports the end through its kDocumentFull refusal; a range reports it
        // through w.full.
        EXPECT_EQ(c.units == 1 ? w.refusal == msg::kDocumentFull : w.full, c.full);
        // The units not written stay in the source depot; one placeholder only.
        EXPECT_EQ(e.db().scalar("SELECT COUNT(*) FROM strproduit WHERE num_dep = '001'").toInt(),
                  c.units - c.written);
        EXPECT_EQ(e.lineCodes(k).count("000"), 1);
        EXPECT_LE(e.lineCodes(k).last().toInt(), 999);
    }
}

// The memo's rows are written as one block of consecutive numbers. An inserted block is refused
// when any number it needs is taken.
TEST(SlipLineNumbers, TextArticleRowsAllFitOrNoneIsWritten) {
    SlipsFixture t;
    SlipLineEntry text;
    text.ref = "TXTART";
    text.memo = "Première ligne\r\nSeconde ligne";
    const DocumentKey key = t.slip();
    SlipLinesWritten w = writeSlipLines(t.store, key, text, t.inst);
    EXPECT_EQ(w.first, 1);
    EXPECT_EQ(w.last, 2);
    text.insertAt = 3;  // rows 003 and 004: free
    EXPECT_EQ(writeSlipLines(t.store, key, text, t.inst).last, 4);
    text.insertAt = 5;            // 005 is free, 006 is not
    t.writeText(key, "sixième");  // 007
    // Moves the text row just written from 007 to 006, so that inserting two rows at 005 collides
    // at 006.
    t.db().exec("UPDATE strbtrl SET fac_lg = '006' WHERE fac_lg = '007'");
    EXPECT_EQ(writeSlipLines(t.store, key, text, t.inst).refusal, msg::kLineExists);
    EXPECT_EQ(t.lineCodes(key), (QStringList{"000", "001", "002", "003", "004", "006"}));

    // Near the end: two rows after line 996 would pass 999 (999 then 1000).
    t.db().exec("UPDATE strbtrl SET fac_lg = '996' WHERE fac_lg = '006'");
    text.insertAt = 0;
    text.memo = "a\r\nb\r\nc\r\nd";
    // After 996 the next number is 999, so four rows would run to 1002 and are refused; one row
    // fits at 999.
    EXPECT_EQ(writeSlipLines(t.store, key, text, t.inst).refusal, msg::kDocumentFull);
    text.memo = "une seule ligne";
    EXPECT_EQ(writeSlipLines(t.store, key, text, t.inst).first, 999);
}

// Typed text is trimmed and padded to three digits. Empty, zero or non-numeric input gives 0 with
// no text and no refusal. A line already present gives its code with kLineExists, and 1000 gives
// kDocumentFull.
TEST(SlipLineNumbers, InsertedNumberBox) {
    SlipsFixture t;
    const DocumentKey key = t.slip();
    t.writeText(key, "un");  // 001
    const struct {
        const char* typed;
        int number;
        QString text;
        QString refusal;
    } cases[] = {
        {"5", 5, "005", ""},     {"005", 5, "005", ""},
        {" 12 ", 12, "012", ""}, {"1", 0, "001", msg::kLineExists},
        {"0", 0, "", ""},        {"", 0, "", ""},
        {"abc", 0, "", ""},      {"1000", 0, "1000", msg::kDocumentFull},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const InsertNumber n = checkInsertNumber(t.db(), key, c.typed);
        EXPECT_EQ(n.number, c.number);
        EXPECT_EQ(n.text, c.text);
        EXPECT_EQ(n.refusal, c.refusal);
    }
    EXPECT_EQ(insertProposal(0), 4);  // no line: 001 + 3
    EXPECT_EQ(insertProposal(10), 13);
}

// Renumbering keeps the line order, rewrites the lines as 001, 004, 007 and so on, and leaves 000
// as it is.
TEST(SlipLineNumbers, Renumbering) {
    SlipsFixture t;
    const DocumentKey key = t.slip();
    for (const char* lg : {"000", "010", "001", "002"})
        t.addRow("strbtrl", {{"fac_aa", key.year},
                             {"fac_no", key.number},
                             {"fac_lg", lg},
                             {"fac_li1", QString("ligne ") + lg}});
    ASSERT_TRUE(renumberSlipLines(t.store, key).ok());
    EXPECT_EQ(t.lineCodes(key), (QStringList{"000", "001", "004", "007"}));
    const QVector<db::Record> lines = t.slipLines(key);
    EXPECT_EQ(lines[0].text("fac_li1"), "ligne 001");  // the order is kept
    EXPECT_EQ(lines[1].text("fac_li1"), "ligne 002");
    EXPECT_EQ(lines[2].text("fac_li1"), "ligne 010");

    // 333 lines end at 997; one more cannot be numbered in steps of three.
    const DocumentKey big = t.slip();
    for (int i = 1; i <= 333; ++i)
        t.addRow("strbtrl",
                 {{"fac_aa", big.year}, {"fac_no", big.number}, {"fac_lg", lineCode(i)}});
    ASSERT_TRUE(renumberSlipLines(t.store, big).ok());
    EXPECT_EQ(t.lineCodes(big).last(), "997");
    t.addRow("strbtrl", {{"fac_aa", big.year}, {"fac_no", big.number}, {"fac_lg", "999"}});
    EXPECT_EQ(renumberSlipLines(t.store, big).refusal, msg::kTooManyLines);
    EXPECT_EQ(t.lineCodes(big).last(), "999");  // nothing changed
}

// ---- Kinds of lines ----

TEST(SlipTextLines, TextArticlesSplitAt40Characters) {
    // slipTextRows breaks at CRLF or LF. An empty line or a trailing break gives an empty row, and
    // empty text gives one empty row. A line longer than 40 characters continues on further rows
    // of at most 40.
    const QString forty(40, 'a');
    const struct {
        QString text;
        QStringList rows;
    } cases[] = {
        {"", {""}},
        {"court", {"court"}},
        {"un\r\ndeux", {"un", "deux"}},
        {"un\r\n", {"un", ""}},
        {"un\r\n\r\ntrois", {"un", "", "trois"}},
        {"un\ndeux", {"un", "deux"}},
        {forty, {forty}},
        {forty + "bbbbbbbbbb", {forty, "bbbbbbbbbb"}},
        {forty + forty + "c", {forty, forty, "c"}},
        {"Prothèse à retourner après usage\r\nMerci de la renvoyer à l'établissement d'origine",
         {"Prothèse à retourner après usage", "Merci de la renvoyer à l'établissement ",
          "d'origine"}},
    };
    for (const auto& c : cases) EXPECT_EQ(slipTextRows(c.text), c.rows) << c.text.toStdString();
}

// Only a text article may be written without a unit. expectedRows shows after each case that a
// refusal added no row.
TEST(SlipTextLines, WhatALineWithoutUnitMayBe) {
    SlipsFixture t;
    const DocumentKey key = t.slip();
    const struct {
        const char* ref;
        QString memo;
        QString refusal;
        int rows;
    } cases[] = {
        {"R1", "", msg::kTrackedArticle, 0},  // a tracked article names its unit
        {"NONSUIVI", "", msg::kNeitherTrackedNorText, 0},
        {"INCONNU", "", msg::kUnknownArticle, 0},
        {"", "", msg::kReferenceRequired, 0},
        {"TXTART", "Première ligne\r\nSeconde ligne", "", 2},
        {"TXTART", "", "", 1},  // an empty text: one empty row
    };
    int expectedRows = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ref);
        SlipLineEntry e;
        e.ref = c.ref;
        e.memo = c.memo;
        const SlipLinesWritten w = writeSlipLines(t.store, key, e, t.inst);
        EXPECT_EQ(w.refusal, c.refusal);
        EXPECT_EQ(w.written, c.rows);
        expectedRows += c.rows;
        EXPECT_EQ(t.slipLines(key).size(), expectedRows);
    }
    // A free line gets fac_ref TX and no immatriculation.
    t.writeText(key, QString(45, 'x'));  // a free text keeps 40 characters
    const db::Record free = t.slipLines(key).last();
    EXPECT_EQ(free.text("fac_ref"), "TX");
    EXPECT_EQ(free.text("fac_imm"), "");
    EXPECT_EQ(free.text("fac_li1"), QString(40, 'x'));
    // The TXTART block is still first, and its second row holds the memo's second line.
    EXPECT_EQ(t.slipLines(key)[0].text("fac_ref"), "TXTART");
    EXPECT_EQ(t.slipLines(key)[1].text("fac_li1"), "Seconde ligne");
}

// ---- Deleting a line ----

TEST(SlipLineDelete, TheUnitGoesBackOnlyFromWhereThisSlipPutIt) {
    // Deleting a unit line puts the unit back in 001 only while it still holds what this slip gave
    // it. A later sale, delivery or move refuses the delete with kUnitMovedOn, and a deleted unit
    // gets kUnknownUnit.
    const struct {
        const char* what;
        const char* inst;
        std::function<void(testing::SlipsFixture&)> meanwhile;
        QString refusal;
        QString familyBack;
    } cases[] = {
        {"back to 001 (KA: family kept)", "KA", {}, "", "OLD"},
        {"back to 001 (KJ: the family it had)", "KJ", {}, "", "OLD"},
        {"delivered since", "KA",
         [](testing::SlipsFixture& t) {
             t.db().exec("UPDATE strproduit SET tes_vte = 'L', num_vte = '000500'");
         },
         msg::kUnitMovedOn, ""},
        {"invoiced from the depot", "KA",
         [](testing::SlipsFixture& t) { t.db().exec("UPDATE strproduit SET tes_vte = 'O'"); },
         msg::kUnitMovedOn, ""},
        {"moved on by another slip", "KA",
         [](testing::SlipsFixture& t) {
             t.db().exec("UPDATE strproduit SET num_dep = '456', num_vte = '000009'");
         },
         msg::kUnitMovedOn, ""},
        {"unit deleted", "KA",
         [](testing::SlipsFixture& t) { t.db().exec("DELETE FROM strproduit"); }, msg::kUnknownUnit,
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SlipsFixture t(c.inst);
        // Deleting the line puts back what the slip replaced: empty texts here.
        QVariantMap was{{"fam_dep", "OLD"}};
        for (const char* f :
             {"clt_dep", "nom_dep", "nbl_dep", "num_vte", "dat_vte", "clt_vte", "ref_vte"})
            was[f] = QString("");
        t.addUnit("24030001", "R1", "N", "001", was);
        const DocumentKey key = t.slip();
        ASSERT_TRUE(t.writeUnit(key, "24030001").ok());
        // The text line goes 3 after the unit's 001, at 004.
        t.writeText(key, "texte");
        if (c.meanwhile) c.meanwhile(t);
        // Snapshot used by the refused cases, which must leave strproduit unchanged.
        const QVector<db::Record> before = t.db().select("SELECT * FROM strproduit");
        EXPECT_EQ(deleteSlipLine(t.store, key, "001", t.inst).refusal, c.refusal);
        if (c.refusal.isEmpty()) {
            const db::Record u = t.unit("24030001");
            EXPECT_EQ(u.text("num_dep"), "001");
            // Both codes give back OLD, including KJ, whose move replaces fam_dep.
            EXPECT_EQ(u.text("fam_dep"), c.familyBack);
            for (const char* f :
                 {"clt_dep", "nom_dep", "nbl_dep", "num_vte", "dat_vte", "clt_vte", "ref_vte"})
                EXPECT_EQ(u.value(f), QVariant(QString(""))) << f;
            EXPECT_EQ(u.text("tes_vte"), "N");
            EXPECT_EQ(t.lineCodes(key), (QStringList{"000", "004"}));
        } else {
            EXPECT_EQ(t.lineCodes(key), (QStringList{"000", "001", "004"}));
            EXPECT_EQ(t.db().select("SELECT * FROM strproduit").size(), before.size());
            if (!before.isEmpty()) {
                EXPECT_EQ(t.unit("24030001").values(), before[0].values());
            }
        }
        // A text line goes alone.
        EXPECT_TRUE(deleteSlipLine(t.store, key, "004", t.inst).ok());
        EXPECT_FALSE(t.lineCodes(key).contains("004"));
    }
}

// ---- Transfer ----

TEST(SlipTransfer, MixedUnitsMoveOnOrStay) {
    SlipsFixture t("KJ");
    for (int i = 1; i <= 6; ++i) t.addUnit(imm(i), "R1", "N", "001");
    const DocumentKey old = t.slip();  // 001 -> 123
    ASSERT_EQ(t.writeRange(old, "R1", imm(1), imm(6)).written, 6);
    SlipLineEntry text;
    text.ref = "TXTART";
    text.memo = "Première ligne\r\nSeconde ligne";
    ASSERT_TRUE(writeSlipLines(t.store, old, text, t.inst).ok());
    // Since: unit 4 delivered, unit 5 invoiced, unit 6 moved to another depot, unit 3 deleted.
    t.db().exec("UPDATE strproduit SET tes_vte = 'L', num_vte = '000321' WHERE imm_art = ?",
                {imm(4)});
    t.db().exec("UPDATE strproduit SET tes_vte = 'O', num_vte = '000654' WHERE imm_art = ?",
                {imm(5)});
    t.db().exec("UPDATE strproduit SET num_dep = '789' WHERE imm_art = ?", {imm(6)});
    t.db().exec("DELETE FROM strproduit WHERE imm_art = ?", {imm(3)});

    // The new slip starts from 123, the old destination, for client 000456, dated 20/03/2024.
    SlipHeader to = t.header("000456", "123", "20/03/2024");
    to.patient = "NOUVEAU";
    const SlipTransfer done = transferSlip(t.store, old, "123", to, t.inst);
    ASSERT_TRUE(done.ok()) << done.refusal.toStdString();
    EXPECT_EQ(done.key.number, "000002");
    // Each refused unit gets kNotTransferable, its immatriculation and a reason naming the
    // document or depot it now holds.
    EXPECT_EQ(done.refused,
              (QStringList{msg::kNotTransferable + imm(4) + " a été livré , BL N° : 000321",
                           msg::kNotTransferable + imm(5) + " a été vendue , FACT N° : 000654",
                           msg::kNotTransferable + imm(6) + " est au dépot : 789"}));
    // Only units 1 and 2 move; unit 3's line is copied even though its unit no longer exists.
    EXPECT_EQ(done.moved, 2);
    // The placeholder, units 1 and 2, the line of the unit that no longer exists, the text.
    EXPECT_EQ(t.lineCodes(done.key), (QStringList{"000", "001", "002", "003", "009", "010"}));
    for (int i : {1, 2}) {
        const db::Record u = t.unit(imm(i));
        EXPECT_EQ(u.text("num_dep"), "456");
        EXPECT_EQ(u.text("fam_dep"), "");  // depot 456 has no family
        EXPECT_EQ(u.text("num_vte"), "000002");
        EXPECT_EQ(u.text("dat_vte"), "20/03/2024");
        EXPECT_EQ(u.text("clt_vte"), "000456");
        EXPECT_EQ(u.text("ref_vte"), "NOUVEAU");
    }
    EXPECT_EQ(t.unit(imm(6)).text("num_dep"), "789");
    // The old slip's fac_eta becomes O followed by the new slip number.
    EXPECT_EQ(t.slipHeaderRow(old).text("fac_eta"), "O000002");
    const db::Record fresh = t.slipHeaderRow(done.key);
    EXPECT_EQ(fresh.text("fac_eta"), kNotTransferred);
    EXPECT_EQ(fresh.text("fac_depd"), "123");
    EXPECT_EQ(fresh.text("fac_depa"), "456");
    // The old slip keeps every line.
    EXPECT_EQ(t.lineCodes(old).size(), 9);

    // Once only.
    const SlipTransfer again = transferSlip(t.store, old, "123", to, t.inst);
    EXPECT_EQ(again.refusal, msg::kTransferredTo + "000002");
    EXPECT_EQ(t.db().scalar("SELECT COUNT(*) FROM strbtre").toInt(), 2);
}

// deleteEmptySlip removes the header and lines of a slip whose only line is 000. It returns false
// and keeps a slip that has a real line.
TEST(SlipTransfer, EmptySlipDeletion) {
    SlipsFixture t;
    const DocumentKey empty = t.slip();
    t.addRow("strbtrl", {{"fac_aa", empty.year}, {"fac_no", empty.number}, {"fac_lg", "000"}});
    const DocumentKey used = t.slip();
    t.writeText(used, "ligne");
    EXPECT_FALSE(deleteEmptySlip(t.store, used));
    EXPECT_TRUE(deleteEmptySlip(t.store, empty));
    EXPECT_FALSE(slipHeaderRowOf(t.db(), empty));
    EXPECT_TRUE(t.lineCodes(empty).isEmpty());
    EXPECT_TRUE(slipHeaderRowOf(t.db(), used));
}

// A failure in the middle of a write (here a row that the database refuses) leaves nothing
// half-written: no unit moved without its line, no line without its unit, no transfer half made.
TEST(SlipWrites, AFailureHalfwayLeavesNothing) {
    // Each case adds a temporary trigger that aborts one statement partway through a write. All
    // three tables must then match their snapshot row for row.
    const struct {
        const char* what;
        const char* trigger;  // on vente.mdb; its failure stops the write
        std::function<bool(testing::SlipsFixture&, const DocumentKey&)> write;
    } cases[] = {
        {"range, at its third unit",
         "CREATE TEMP TRIGGER stop BEFORE INSERT ON strbtrl WHEN NEW.fac_lg = '006' BEGIN "
         "SELECT RAISE(ABORT, 'disque plein'); END",
         [](testing::SlipsFixture& t, const DocumentKey& k) {
             return t.writeRange(k, "R1", imm(5), imm(9)).ok();
         }},
        {"transfer, marking the old slip",
         "CREATE TEMP TRIGGER stop BEFORE UPDATE OF fac_eta ON strbtre BEGIN "
         "SELECT RAISE(ABORT, 'disque plein'); END",
         [](testing::SlipsFixture& t, const DocumentKey& k) {
             return transferSlip(t.store, k, "123", t.header("000456", "123"), t.inst).ok();
         }},
        {"line delete, the line row",
         "CREATE TEMP TRIGGER stop BEFORE DELETE ON strbtrl BEGIN "
         "SELECT RAISE(ABORT, 'disque plein'); END",
         [](testing::SlipsFixture& t, const DocumentKey& k) {
             return deleteSlipLine(t.store, k, "001", t.inst).ok();
         }},
        {"renumbering, its last line",
         "CREATE TEMP TRIGGER stop BEFORE UPDATE OF fac_lg ON strbtrl WHEN NEW.fac_lg = '007' BEGIN "
         "SELECT RAISE(ABORT, 'disque plein'); END",
         [](testing::SlipsFixture& t, const DocumentKey& k) {
             // Renumbering 001, 002, 003 gives 001, 004, 007, so the trigger fires on the last
             // line.
             return renumberSlipLines(t.store, k).ok();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SlipsFixture t;
        t.addUnits(9);
        const DocumentKey key = t.slip();
        ASSERT_EQ(t.writeRange(key, "R1", imm(1), imm(3)).written, 3);  // 001 002 003
        const QVector<db::Record> units = t.db().select("SELECT * FROM strproduit ORDER BY rowid");
        const QVector<db::Record> lines = t.db().select("SELECT * FROM strbtrl ORDER BY rowid");
        const QVector<db::Record> slips = t.db().select("SELECT * FROM strbtre ORDER BY rowid");
        t.db().exec(c.trigger);
        // The write must throw DbError; returning normally fails the test.
        try {
            c.write(t, key);
            ADD_FAILURE() << "the refused row stops the write";
        } catch (const db::DbError&) {
        }
        // Compares the row count, then each row's values in rowid order.
        const auto same = [&](const char* sql, const QVector<db::Record>& before) {
            const QVector<db::Record> after = t.db().select(sql);
            ASSERT_EQ(after.size(), before.size()) << sql;
            for (int i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].values(), before[i].values());
        };
        same("SELECT * FROM strproduit ORDER BY rowid", units);
        same("SELECT * FROM strbtrl ORDER BY rowid", lines);
        same("SELECT * FROM strbtre ORDER BY rowid", slips);
    }
}

// Options derive from the installation code and the acc code. For KA the caption suffix and
// picture code change with acc. The picture code is acc when acc is set, otherwise the
// installation code.
TEST(SlipInstallationRules, ByCode) {
    const struct {
        const char* inst;
        const char* acc;
        bool serials, family, memo, recap, noDialog;
        const char* suffix;
        const char* carrier;
        const char* picture;
    } cases[] = {
        {"KA", "KR", false, false, false, false, false, "   ZUL", "POS", "KR"},
        {"KA", "", false, false, false, false, false, "   PELMORAN", "POS", "KA"},
        {"KB", "", false, true, true, false, false, "", "", "KB"},
        {"KJ", "", true, true, true, false, false, "", "", "KJ"},
        {"KD", "", true, true, false, false, true, "", "", "KD"},
        {"KE", "", false, false, false, true, false, "", "", "KE"},
        {"KL", "", true, false, false, true, false, "", "", "KL"},
        {"KG", "", false, false, false, false, true, "", "", "KG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inst);
        const SlipInstallation i{c.inst, c.acc};
        EXPECT_EQ(i.supplierSerials(), c.serials);
        EXPECT_EQ(i.depotFamily(), c.family);
        EXPECT_EQ(i.clientMemo(), c.memo);
        EXPECT_EQ(i.recapOption(), c.recap);
        EXPECT_EQ(i.printsWithoutDialog(), c.noDialog);
        EXPECT_EQ(i.captionSuffix(), c.suffix);
        EXPECT_EQ(i.defaultCarrier(), c.carrier);
        EXPECT_EQ(i.pictureCode(), c.picture);
    }
}

}  // namespace
}  // namespace borvex::sales
