/*
 * Tests the sender side of the exchange. exchangeFileName builds the file name, and noteNumber
 * normalises typed note numbers. exportRow builds one tripro row from a unit and its delivery-note
 * line, and takeDeliveryNote appends a note's units from vente.mdb to the tripro work table.
 * SenderContext opens the sales, main and work databases of one dossier and adds notes, lines and
 * units.
 */
#include "exchange/note_export.h"

#include <gtest/gtest.h>

#include "data/layouts.h"
#include "fixtures/dossier.h"

namespace borvex::exchange {
namespace {

using testing::TestDossier;

// A sender's dossier: delivery notes in vente.mdb, units in borvex.mdb, tripro.mdb at work.
struct SenderContext {
    // dossier is declared before the three databases, so it exists when they are opened from it.
    explicit SenderContext(const QString& inst = QStringLiteral("KA"))
        : dossier(inst),
          sales(dossier.open("vente.mdb")),
          main(dossier.open("borvex.mdb")),
          work(dossier.openWork("tripro.mdb")) {}

    void addNote(const QString& no, const QVariant& currency) {
        sales.exec(
            "INSERT INTO strlive (fac_aa, fac_no, fac_lg, fac_mon) VALUES "
            "('2024', ?, 'ENT', ?)",
            {no, currency});
    }
    void addLine(const QString& no, const QString& lg, const QVariant& imm, double ht, double ttc) {
        sales.exec(
            "INSERT INTO strlivl (fac_aa, fac_no, fac_lg, fac_imm, fac_ht, fac_ttc) "
            "VALUES ('2024', ?, ?, ?, ?, ?)",
            {no, lg, imm, ht, ttc});
    }
    void addUnit(const QString& imm, const QVariantMap& fields = {}) {
        db::Record r;
        r.set("pro_ann", "20");
        r.set("imm_art", imm);
        r.set("ref_art", "PROTH");
        // Purchase price 55 and currency FRF are set so the export can be seen to replace them:
        // pro_pac goes out as 0 and pro_mon as the note's currency.
        r.set("pro_pac", 55.0);
        r.set("pro_mon", "FRF");
        r.set("pro_tar", "T");
        for (auto it = fields.begin(); it != fields.end(); ++it) r.set(it.key(), it.value());
        main.insert("strproduit", r);
    }
    NoteTaken take(const QString& no) {
        return takeDeliveryNote(sales, main, work, no, dossierInst);
    }
    QVector<db::Record> rows() { return work.select("SELECT * FROM tripro ORDER BY rowid"); }

    TestDossier dossier;
    QString dossierInst = QStringLiteral("KA");
    db::Database sales, main, work;
};

TEST(NoteExport, FileNamesAndNumbers) {
    // The file name is EXBL, then the note number, then .mdb.
    EXPECT_EQ(exchangeFileName("000012"), "EXBL000012.mdb");
    EXPECT_EQ(exchangeFileName(""), "EXBL.mdb");
    // Digits are padded to six and surrounding blanks trimmed; seven digits stay as they are.
    // Empty, signed, decimal, quoted or non-digit input gives no number.
    EXPECT_EQ(noteNumber("12"), "000012");
    EXPECT_EQ(noteNumber(" 1234567 "), "1234567");
    for (const char* bad : {"", "12a", "1'2", "-3", "1.5"}) EXPECT_FALSE(noteNumber(bad)) << bad;
}

TEST(NoteExport, RowBuilder) {
    db::Record unit;
    // Every column is filled with "v_" plus its name, so each exported value shows which column it
    // came from.
    for (const db::ColumnDef& c : data::strproduitTable().columns)
        unit.set(c.name, QString("v_") + c.name);
    db::Record line;
    line.set("fac_ht", 100.0);
    line.set("fac_ttc", 120.0);
    const auto valueOf = [](const QVariantList& row, const QString& inst, const char* column) {
        return row.value(exportColumns(inst).indexOf(column));
    };
    const struct {
        QVariant lot, expected;
    } lots[] = {{QString(""), QString("  ")}, {QVariant(), QVariant()}, {"L1", "L1"}};
    for (const auto& c : lots) {
        unit.set("lot_art", c.lot);
        const QVariantList row = exportRow(unit, line, "EUR", "KA");
        EXPECT_EQ(valueOf(row, "KA", "lot_art"), c.expected);
        EXPECT_EQ(valueOf(row, "KA", "lot_art").isNull(), c.expected.isNull());
    }
    const QVariantList row = exportRow(unit, line, "EUR", "KA");
    ASSERT_EQ(row.size(), exportColumns("KA").size());
    EXPECT_EQ(row.size(), 47);
    EXPECT_DOUBLE_EQ(valueOf(row, "KA", "pro_pac").toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(valueOf(row, "KA", "pro_vte").toDouble(), 100.0);  // fac_ht even for "T"
    EXPECT_EQ(valueOf(row, "KA", "pro_mon"), "EUR");
    EXPECT_EQ(valueOf(row, "KA", "pro_tar"), "v_pro_tar");
    // KJ, KB, KF and KD add three installation columns (50 instead of 47). Lowercase "kd" gets 47,
    // so the match is case-sensitive.
    for (const char* inst : {"KJ", "KB", "KF", "KD", "KA", "KL", "kd"}) {
        const bool sends = QStringList{"KJ", "KB", "KF", "KD"}.contains(inst);
        const QVariantList r = exportRow(unit, line, "EUR", inst);
        EXPECT_EQ(r.size(), sends ? 50 : 47) << inst;
        EXPECT_EQ(exportColumns(inst).contains("num_conf"), sends) << inst;
        if (sends) {
            EXPECT_EQ(valueOf(r, inst, "fam_dep"), "v_fam_dep") << inst;
        }
    }
}

TEST(NoteExport, NotesTakenInTheirLinesOrder) {
    SenderContext t;
    t.addNote("001234", "EUR");
    // Lines are inserted out of order and taken in fac_lg order. A Null unit, an unknown unit and
    // the "000" line produce no row, which leaves two rows.
    t.addLine("001234", "002", "24050002", 20.0, 24.0);
    t.addLine("001234", "001", "24050001", 10.0, 12.0);
    t.addLine("001234", "003", QVariant(), 0, 0);      // free text: no unit
    t.addLine("001234", "004", "99999999", 5.0, 6.0);  // unit not found
    t.addLine("001234", "000", "24050003", 1.0, 1.0);  // placeholder line
    t.addUnit("24050001", {{"lot_art", ""}});
    t.addUnit("24050002", {{"ind_ste", "2"}});
    t.addUnit("24050003");

    const NoteTaken first = t.take("001234");
    EXPECT_TRUE(first.refusal.isEmpty());
    EXPECT_EQ(first.rows, 2);
    const NoteTaken again = t.take("001234");  // the same note twice: its units twice
    EXPECT_EQ(again.rows, 2);
    const QVector<db::Record> rows = t.rows();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].text("imm_art"), "24050001");
    // The empty lot became two blanks, pro_vte is the line's fac_ht 10, pro_pac is 0 and pro_mon
    // is the note's EUR.
    EXPECT_EQ(rows[0].text("lot_art"), "  ");
    EXPECT_DOUBLE_EQ(rows[0].number("pro_vte"), 10.0);
    EXPECT_DOUBLE_EQ(rows[0].number("pro_pac"), 0.0);
    EXPECT_EQ(rows[0].text("pro_mon"), "EUR");
    EXPECT_EQ(rows[1].text("imm_art"), "24050002");
    EXPECT_TRUE(rows[1].value("ind_ste").isNull());  // KA sends no installation field
    EXPECT_TRUE(rows[1].value("dat_cre").isNull());
}

TEST(NoteExport, RefusedNotesAddNothing) {
    SenderContext t;
    t.addNote("000007", "EUR");
    t.addUnit("24050001");
    // An unknown note gives kUnknownNote and headerFound false. A note with no lines gives
    // kNoteWithoutLines with headerFound true.
    const NoteTaken unknown = t.take("000008");
    EXPECT_EQ(unknown.refusal, kUnknownNote);
    EXPECT_FALSE(unknown.headerFound);
    const NoteTaken empty = t.take("000007");
    EXPECT_EQ(empty.refusal, kNoteWithoutLines);
    EXPECT_TRUE(empty.headerFound);  // still names the file
    EXPECT_TRUE(t.rows().isEmpty());

    t.addLine("000007", "001", "24050001", 1, 1);
    ASSERT_EQ(t.take("000007").rows, 1);
    // clearExchangeTable empties tripro.
    clearExchangeTable(t.work);
    EXPECT_TRUE(t.rows().isEmpty());
}

}  // namespace
}  // namespace borvex::exchange
