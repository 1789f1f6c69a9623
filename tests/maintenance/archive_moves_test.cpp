// The moves to and from historic.mdb: whole documents, slips and units with their movements,
// every column as stored, keys already at the destination, and the files' journal mode.
#include "maintenance/archive_moves.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>

#include "data/document_series.h"
#include "data/layouts.h"
#include "data/unit_movements.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/schema.h"

namespace borvex::maintenance {
namespace {

using sales::DocKind;

// vente.mdb, borvex.mdb and historic.mdb with the layouts they hold.
struct ArchiveFiles {
    // Declared first, so the directory exists before the paths below are built from it; the
    // directory and its files go when the struct is destroyed.
    QTemporaryDir dir;
    QString sales = dir.filePath("vente.mdb");
    QString main = dir.filePath("borvex.mdb");
    QString archive = dir.filePath("historic.mdb");

    // vente.mdb holds the sales layouts and borvex.mdb the unit and movement layouts, while
    // historic.mdb holds both because it receives every family.
    ArchiveFiles() {
        auto unitTables =
            std::vector<db::TableDef>{data::strproduitTable(), data::strmouvementTable()};
        auto archiveTables = data::salesTables();
        archiveTables.insert(archiveTables.end(), unitTables.begin(), unitTables.end());
        create(sales, data::salesTables());
        create(main, unitTables);
        create(archive, archiveTables);
    }
    // Opens or creates the file and brings it to the given layouts.
    static void create(const QString& path, const std::vector<db::TableDef>& tables) {
        auto db = db::Database::openOrCreate(path);
        db::upgrade(db, tables);
    }
    db::Database open(const QString& path) { return db::Database::openPath(path); }
};

// Finds a layout by table name among the unit, movement and sales tables; an unknown name gives an
// empty TableDef.
db::TableDef layout(const QString& table) {
    if (table == "strproduit") return data::strproduitTable();
    if (table == data::kMovementsTable) return data::strmouvementTable();
    for (auto& t : data::salesTables())
        if (t.name == table) return t;
    return {};
}

// A row with a value of its own in every column of the layout (one column left Null), the
// key columns set from `key`.
db::Record fullRow(const QString& table, const QVariantMap& key, int salt) {
    // Number columns get salt*100+index and text columns salt then index, so salt 10 with column 3
    // gives 1003 or '103'. Column 5 stays Null, so a move must carry a Null through unchanged.
    db::Record r;
    const auto def = layout(table);
    for (size_t i = 0; i < def.columns.size(); ++i) {
        const auto& c = def.columns[i];
        if (i == 5) {
            r.set(c.name, QVariant());
            continue;
        }
        r.set(c.name, c.type == db::ColumnType::Number
                          ? QVariant(salt * 100 + int(i))
                          : QVariant(QString("%1%2").arg(salt).arg(i)));
    }
    // Key values are set last, replacing the generated ones in their columns.
    for (auto it = key.begin(); it != key.end(); ++it) r.set(it.key(), it.value());
    return r;
}

// Every row of `table` matching `where`, all columns in layout order, sorted.
QList<QVariantList> rowsOf(db::Database& db, const QString& table, const QString& where,
                           const QVariantList& params) {
    // Selects the layout's columns in order and sorts by all of them, so two files compare equal
    // whatever their row order.
    QStringList cols;
    for (const auto& c : layout(table).columns) cols << c.name;
    QList<QVariantList> out;
    for (const auto& r : db.select(
             QString("SELECT %1 FROM %2 WHERE %3 ORDER BY %1").arg(cols.join(','), table, where),
             params))
        out << r.values();
    return out;
}

QVariantMap docKey(const QString& year, const QString& no, const QString& lg) {
    return {{"fac_aa", year}, {"fac_no", no}, {"fac_lg", lg}};
}

// A document: "ENT" with its mark, one "F01" row, lines "000" and "001".
void addDocument(db::Database& db, const sales::DocTables& t, const QString& year,
                 const QString& no, const QString& mark, int salt) {
    // The four rows take salts salt to salt+3, so callers space their salts by 10 to keep every
    // row distinct.
    auto ent = fullRow(t.header, docKey(year, no, "ENT"), salt);
    ent.set("fac_cpt", mark);
    db.insert(t.header, ent);
    auto f01 = fullRow(t.header, docKey(year, no, "F01"), salt + 1);
    f01.set("fac_cpt", "N");  // a row's own mark never decides
    db.insert(t.header, f01);
    db.insert(t.lines, fullRow(t.lines, docKey(year, no, "000"), salt + 2));
    db.insert(t.lines, fullRow(t.lines, docKey(year, no, "001"), salt + 3));
}

// Matches every row of one document, header or line, by year and number.
const QString kDoc = "fac_aa = ? AND fac_no = ?";

TEST(ArchiveMoves, DocumentsMoveWholeByTheirHeaderMarkBothWays) {
    // Each case runs on fresh files; only for Consignment does the N document move as well.
    const struct {
        DocKind kind;
        bool untransferredMoves;  // an "N" document is archived too
    } cases[] = {
        {DocKind::Delivery, false}, {DocKind::Invoice, false}, {DocKind::Consignment, true}};
    for (const auto& c : cases) {
        ArchiveFiles f;
        const auto t = sales::tablesOf(c.kind);
        {
            auto sales = f.open(f.sales);
            // 000010 and 000011 lie in the range 000010 to 000012; 2023/000010 differs only by
            // year and 000013 is past the range, so both of those must stay.
            addDocument(sales, t, "2024", "000010", "T", 10);
            addDocument(sales, t, "2024", "000011", "N", 20);
            addDocument(sales, t, "2023", "000010", "T", 30);  // same number, other year
            addDocument(sales, t, "2024", "000013", "T", 40);  // past the range
        }
        // Snapshots of both documents, header rows then line rows, compared later with wherever
        // the document ends up.
        QList<QVariantList> before[2];
        {
            auto sales = f.open(f.sales);
            before[0] = rowsOf(sales, t.header, kDoc, {"2024", "000010"}) +
                        rowsOf(sales, t.lines, kDoc, {"2024", "000010"});
            before[1] = rowsOf(sales, t.header, kDoc, {"2024", "000011"}) +
                        rowsOf(sales, t.lines, kDoc, {"2024", "000011"});
        }
        const QStringList expected =
            c.untransferredMoves ? QStringList{"000010", "000011"} : QStringList{"000010"};
        // documentsToMove lists the numbers that moveDocuments then moves.
        EXPECT_EQ(documentsToMove(f.sales, f.archive, c.kind, MoveDirection::Archive, "2024",
                                  "000010", "000012"),
                  expected);
        auto result = moveDocuments(f.sales, f.archive, c.kind, MoveDirection::Archive, "2024",
                                    "000010", "000012");
        // moved counts documents, not rows: 1 or 2 here, though each document has four rows.
        EXPECT_EQ(result.moved, expected.size());
        EXPECT_TRUE(result.refusals.isEmpty());
        {
            auto sales = f.open(f.sales);
            auto archive = f.open(f.archive);
            for (int d = 0; d < 2; ++d) {
                const QString no = d == 0 ? "000010" : "000011";
                const bool moved = expected.contains(no);
                // A moved document must be in the archive exactly as it was and gone from
                // vente.mdb; an unmoved one must be the reverse.
                auto& in = moved ? archive : sales;
                auto& out = moved ? sales : archive;
                EXPECT_EQ(rowsOf(in, t.header, kDoc, {"2024", no}) +
                              rowsOf(in, t.lines, kDoc, {"2024", no}),
                          before[d])
                    << int(c.kind) << no.toStdString();
                EXPECT_TRUE(rowsOf(out, t.header, kDoc, {"2024", no}).isEmpty());
                EXPECT_TRUE(rowsOf(out, t.lines, kDoc, {"2024", no}).isEmpty());
            }
            // Both header rows, ENT and F01, of each document left out remain.
            EXPECT_EQ(rowsOf(sales, t.header, kDoc, {"2023", "000010"}).size(), 2);
            EXPECT_EQ(rowsOf(sales, t.header, kDoc, {"2024", "000013"}).size(), 2);
        }
        // Back whatever the mark, every column as it left.
        result = moveDocuments(f.sales, f.archive, c.kind, MoveDirection::Reactivate, "2024",
                               "000000", "999999");
        EXPECT_EQ(result.moved, expected.size());
        auto sales = f.open(f.sales);
        EXPECT_EQ(rowsOf(sales, t.header, kDoc, {"2024", "000010"}) +
                      rowsOf(sales, t.lines, kDoc, {"2024", "000010"}),
                  before[0]);
        auto archive = f.open(f.archive);
        // Nothing of this kind is left in the archive.
        EXPECT_EQ(archive.scalar("SELECT COUNT(*) FROM " + t.header).toInt(), 0);
        EXPECT_EQ(archive.scalar("SELECT COUNT(*) FROM " + t.lines).toInt(), 0);
    }
}

TEST(ArchiveMoves, KeyAlreadyInTheDestinationStopsThatItemOnly) {
    ArchiveFiles f;
    const auto t = sales::tablesOf(DocKind::Invoice);
    {
        auto sales = f.open(f.sales);
        addDocument(sales, t, "2024", "000001", "T", 1);
        addDocument(sales, t, "2024", "000002", "T", 2);
        auto archive = f.open(f.archive);
        // The archive already holds a line of 2024/000001 under another line code, 005; the clash
        // is on year and number, so the whole document is refused.
        archive.insert(t.lines, fullRow(t.lines, docKey("2024", "000001", "005"), 9));
    }
    auto result = moveDocuments(f.sales, f.archive, DocKind::Invoice, MoveDirection::Archive,
                                "2024", "000001", "000002");
    // Only 000002 moves, while 2024/000001 is named and stays whole in vente.mdb with its two
    // header and two line rows.
    EXPECT_EQ(result.moved, 1);
    ASSERT_EQ(result.refusals.size(), 1);
    EXPECT_TRUE(result.refusals[0].contains("2024/000001")) << result.refusals[0].toStdString();
    auto sales = f.open(f.sales);
    EXPECT_EQ(rowsOf(sales, t.header, kDoc, {"2024", "000001"}).size(), 2);
    EXPECT_EQ(rowsOf(sales, t.lines, kDoc, {"2024", "000001"}).size(), 2);
    EXPECT_TRUE(rowsOf(sales, t.header, kDoc, {"2024", "000002"}).isEmpty());
}

TEST(ArchiveMoves, SlipsMoveWithEveryColumnBothWays) {
    ArchiveFiles f;
    QList<QVariantList> before;
    {
        auto sales = f.open(f.sales);
        sales.insert("strbtre", fullRow("strbtre", docKey("2024", "000007", "ENT"), 1));
        sales.insert("strbtrl", fullRow("strbtrl", docKey("2024", "000007", "001"), 2));
        // A 2025 slip with the same number lies outside the year asked for and stays.
        sales.insert("strbtre", fullRow("strbtre", docKey("2025", "000007", "ENT"), 3));
        before = rowsOf(sales, "strbtre", kDoc, {"2024", "000007"}) +
                 rowsOf(sales, "strbtrl", kDoc, {"2024", "000007"});
    }
    // slipsToMove lists only 000007 of 2024.
    EXPECT_EQ(slipsToMove(f.sales, f.archive, MoveDirection::Archive, "2024", "000001", "000009"),
              QStringList{"000007"});
    EXPECT_EQ(
        moveSlips(f.sales, f.archive, MoveDirection::Archive, "2024", "000001", "000009").moved, 1);
    {
        auto archive = f.open(f.archive);
        EXPECT_EQ(rowsOf(archive, "strbtre", kDoc, {"2024", "000007"}) +
                      rowsOf(archive, "strbtrl", kDoc, {"2024", "000007"}),
                  before);
        auto sales = f.open(f.sales);
        EXPECT_EQ(sales.scalar("SELECT COUNT(*) FROM strbtre").toInt(), 1);  // 2025 stays
        EXPECT_EQ(sales.scalar("SELECT COUNT(*) FROM strbtrl").toInt(), 0);
    }
    // A slip of the same key back in vente.mdb meanwhile: named, nothing moved.
    {
        auto sales = f.open(f.sales);
        // A new header with the same key in vente.mdb makes reactivation refuse the slip.
        sales.insert("strbtre", fullRow("strbtre", docKey("2024", "000007", "ENT"), 5));
    }
    auto result =
        moveSlips(f.sales, f.archive, MoveDirection::Reactivate, "2024", "000001", "000009");
    EXPECT_EQ(result.moved, 0);
    ASSERT_EQ(result.refusals.size(), 1);
    EXPECT_TRUE(result.refusals[0].contains("2024/000007"));
    auto archive = f.open(f.archive);
    // The refused slip keeps its line in the archive.
    EXPECT_EQ(rowsOf(archive, "strbtrl", kDoc, {"2024", "000007"}).size(), 1);
}

// Lines of the range whose header the source does not hold move all the same: to their header
// when the destination has it, alone otherwise; a slip whose lines the destination already holds
// stays, named; a line of another year stays.
TEST(ArchiveMoves, SlipLinesWithoutTheirHeaderMoveWithTheRange) {
    ArchiveFiles f;
    auto line = [](const char* year, const char* no, const char* lg) {
        return fullRow("strbtrl", docKey(year, no, lg), 1);
    };
    {
        auto sales = f.open(f.sales);
        sales.insert("strbtre", fullRow("strbtre", docKey("2024", "000001", "ENT"), 1));
        for (const auto& [no, lg] : {std::pair{"000001", "001"},
                                     {"000002", "000"},
                                     {"000002", "001"},
                                     {"000003", "001"},
                                     {"000004", "002"}})
            sales.insert("strbtrl", line("2024", no, lg));
        sales.insert("strbtrl", line("2025", "000003", "001"));
        auto archive = f.open(f.archive);
        archive.insert("strbtre", fullRow("strbtre", docKey("2024", "000002", "ENT"), 2));
        archive.insert("strbtrl", line("2024", "000004", "001"));
    }
    auto result = moveSlips(f.sales, f.archive, MoveDirection::Archive, "2024", "000001", "000009");
    // moved counts only 000001, whose header was in vente.mdb; the header-less lines of 000002 and
    // 000003 move without being counted, and 000004 is refused whole.
    EXPECT_EQ(result.moved, 1);
    ASSERT_EQ(result.refusals.size(), 1);
    EXPECT_TRUE(result.refusals[0].contains("2024/000004")) << result.refusals[0].toStdString();
    auto sales = f.open(f.sales);
    auto archive = f.open(f.archive);
    const QString lines =
        "SELECT group_concat(fac_aa || '/' || fac_no || '/' || fac_lg, ' ') "
        "FROM (SELECT * FROM strbtrl ORDER BY fac_aa, fac_no, fac_lg)";
    // The archive ends with 000001, both lines of 000002, 000003 and its own 000004/001.
    EXPECT_EQ(archive.scalar(lines).toString(),
              "2024/000001/001 2024/000002/000 2024/000002/001 2024/000003/001 2024/000004/001");
    // vente.mdb keeps the refused 000004/002 and the 2025 line.
    EXPECT_EQ(sales.scalar(lines).toString(), "2024/000004/002 2025/000003/001");
    EXPECT_EQ(sales.scalar("SELECT COUNT(*) FROM strbtre").toInt(), 0);
}

TEST(ArchiveMoves, UnitsMoveWithTheirMovements) {
    ArchiveFiles f;
    const QString unitWhere = "pro_ann = ? AND imm_art = ?";
    QList<QVariantList> before;
    {
        auto main = f.open(f.main);
        // Two sold units, each with movements 1 and 2, whose salts are their sequence numbers.
        for (const char* imm : {"20000001", "20000002"}) {
            main.insert(
                "strproduit",
                fullRow("strproduit", {{"pro_ann", "20"}, {"imm_art", imm}, {"tes_vte", "O"}}, 1));
            // Every movement row carries the unit's year and number, which is how it moves with
            // its unit.
            for (int seq : {1, 2})
                main.insert(data::kMovementsTable,
                            fullRow(data::kMovementsTable,
                                    {{"pro_ann", "20"}, {"imm_art", imm}, {"mvt_seq", seq}}, seq));
        }
        before = rowsOf(main, "strproduit", unitWhere, {"20", "20000001"}) +
                 rowsOf(main, data::kMovementsTable, unitWhere, {"20", "20000001"});
        auto archive = f.open(f.archive);
        // The archive already holds 20000002, so that unit must be refused.
        archive.insert("strproduit",
                       fullRow("strproduit", {{"pro_ann", "20"}, {"imm_art", "20000002"}}, 7));
    }
    auto result = moveUnits(f.main, f.archive, MoveDirection::Archive,
                            {{"20", "20000001"}, {"20", "20000002"}});
    EXPECT_EQ(result.moved, 1);
    // The refusal names the unit by year and number joined: 20 and 20000002 give 2020000002.
    EXPECT_EQ(result.refusals, QStringList{"immat en double 2020000002"});
    {
        auto archive = f.open(f.archive);
        EXPECT_EQ(rowsOf(archive, "strproduit", unitWhere, {"20", "20000001"}) +
                      rowsOf(archive, data::kMovementsTable, unitWhere, {"20", "20000001"}),
                  before);
        auto main = f.open(f.main);
        EXPECT_EQ(
            main.scalar("SELECT COUNT(*) FROM strmouvement WHERE imm_art = '20000001'").toInt(), 0);
        // The refused unit keeps both its movements in borvex.mdb.
        EXPECT_EQ(
            main.scalar("SELECT COUNT(*) FROM strmouvement WHERE imm_art = '20000002'").toInt(), 2);
    }
    // Reactivation brings 20000001 and its movements back, column for column as they left.
    EXPECT_EQ(moveUnits(f.main, f.archive, MoveDirection::Reactivate, {{"20", "20000001"}}).moved,
              1);
    auto main = f.open(f.main);
    EXPECT_EQ(rowsOf(main, "strproduit", unitWhere, {"20", "20000001"}) +
                  rowsOf(main, data::kMovementsTable, unitWhere, {"20", "20000001"}),
              before);
}

// A unit taken back into stock or on a new delivery note after the count stays in borvex.mdb.
TEST(ArchiveMoves, AUnitNoLongerSoldWhenItsTurnComesStays) {
    ArchiveFiles f;
    {
        auto main = f.open(f.main);
        for (const char* imm : {"20000001", "20000002", "20000003"})
            main.insert(
                "strproduit",
                fullRow("strproduit", {{"pro_ann", "20"}, {"imm_art", imm}, {"tes_vte", "O"}}, 1));
    }
    // The count takes all three sold units, and two of them change state before the move.
    const auto counted =
        unitsToMove(f.main, f.archive, MoveDirection::Archive, "2020000001", "2020000003");
    ASSERT_EQ(counted.size(), 3);
    {
        auto main = f.open(f.main);
        main.exec("UPDATE strproduit SET tes_vte = 'N' WHERE imm_art = '20000001'");
        main.exec("UPDATE strproduit SET tes_vte = 'L' WHERE imm_art = '20000003'");
    }
    // The state is checked again at move time: only 20000002, still O, moves, and the changed
    // units stay without a refusal.
    const auto result = moveUnits(f.main, f.archive, MoveDirection::Archive, counted);
    EXPECT_EQ(result.moved, 1);
    EXPECT_TRUE(result.refusals.isEmpty());
    auto main = f.open(f.main);
    EXPECT_EQ(main.scalar("SELECT group_concat(imm_art || tes_vte, ' ') FROM (SELECT * FROM "
                          "strproduit ORDER BY imm_art)")
                  .toString(),
              "20000001N 20000003L");
    EXPECT_EQ(f.open(f.archive).scalar("SELECT group_concat(imm_art) FROM strproduit").toString(),
              "20000002");
}

TEST(ArchiveMoves, SoldUnitsOfTheKeyRange) {
    ArchiveFiles f;
    {
        auto main = f.open(f.main);
        const struct {
            const char* year;
            const char* imm;
            const char* state;
        } units[] = {{"19", "99000001", "O"},
                     {"20", "20000001", "O"},
                     {"20", "20000002", "N"},
                     {"20", "20000003", "O"},
                     {"20", "20000009", "O"}};
        // Units keyed by year and number: 19/99000001 plus three of year 20, of which 20000002 is
        // not sold and 20000009 falls outside the range.
        for (const auto& u : units)
            main.insert(
                "strproduit",
                fullRow("strproduit",
                        {{"pro_ann", u.year}, {"imm_art", u.imm}, {"tes_vte", u.state}}, 1));
    }
    QStringList keys;
    // The range applies to year and number joined: 1999000001 and 2020000001 to 2020000003 fall
    // inside it, and 2020000009 does not.
    for (const auto& u :
         unitsToMove(f.main, f.archive, MoveDirection::Archive, "1999000000", "2020000003"))
        keys << u.year + u.immat;
    // The expected list puts 1999000001 last, although it is the smallest joined key.
    EXPECT_EQ(keys, (QStringList{"2020000001", "2020000003", "1999000001"}));
}

TEST(ArchiveMoves, MissingArchiveMovesNothingAndWalIsUndone) {
    ArchiveFiles f;
    const auto t = sales::tablesOf(DocKind::Consignment);
    {
        auto sales = f.open(f.sales);
        addDocument(sales, t, "2024", "000001", "N", 1);
    }
    try {
        // A missing archive raises kFileNotFound, and the document stays in vente.mdb.
        moveDocuments(f.sales, f.dir.filePath("absent.mdb"), DocKind::Consignment,
                      MoveDirection::Archive, "2024", "000001", "000001");
        ADD_FAILURE() << "missing file accepted";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.number(), db::err::kFileNotFound);
    }
    auto sales = f.open(f.sales);
    EXPECT_EQ(rowsOf(sales, t.lines, kDoc, {"2024", "000001"}).size(), 2);
    // Closed, so the next move runs with no connection of the test open on vente.mdb.
    sales.close();
    // A file left in WAL (where attached files do not commit together) is put back to a
    // rollback journal before anything moves.
    {
        auto archive = f.open(f.archive);
        archive.exec("PRAGMA journal_mode=WAL");
    }
    EXPECT_EQ(moveDocuments(f.sales, f.archive, DocKind::Consignment, MoveDirection::Archive,
                            "2024", "000001", "000001")
                  .moved,
              1);
    auto archive = f.open(f.archive);
    // After the move the archive's journal mode reads delete.
    EXPECT_EQ(archive.scalar("PRAGMA journal_mode").toString(), "delete");
}

TEST(ArchiveMoves, ReactivatedRowsNeverLeadTheNumbering) {
    // Run once for invoices and once for slips, each reactivating only 2026/000120.
    const struct {
        const char* header;
        std::function<void(ArchiveFiles&)> reactivate;
    } cases[] = {
        {"strface",
         [](ArchiveFiles& f) {
             moveDocuments(f.sales, f.archive, DocKind::Invoice, MoveDirection::Reactivate, "2026",
                           "000120", "000120");
         }},
        {"strbtre",
         [](ArchiveFiles& f) {
             moveSlips(f.sales, f.archive, MoveDirection::Reactivate, "2026", "000120", "000120");
         }},
    };
    for (const auto& c : cases) {
        ArchiveFiles f;
        const QString header = c.header;
        auto ent = [&](const QString& year, const QString& no) {
            auto r = fullRow(header, docKey(year, no, "ENT"), 1);
            if (header == "strface") r.set("fac_cpt", "T");
            return r;
        };
        // Only the archive holds 2026/000120 before reactivation.
        f.open(f.archive).insert(header, ent("2026", "000120"));
        {
            // A renumbering restart in 2027 (its "ENT" row one below the next number), then
            // three documents.
            auto sales = f.open(f.sales);
            sales.insert(header, ent("2027", "000000"));
            for (const char* no : {"000001", "000002", "000003"})
                sales.insert(header, ent("2027", no));
        }
        c.reactivate(f);
        auto sales = f.open(f.sales);
        EXPECT_EQ(sales.scalar("SELECT COUNT(*) FROM " + header + " WHERE fac_aa = '2026'").toInt(),
                  1)
            << c.header;
        // nextSeriesNumber is called inside an open transaction.
        db::Transaction tx(sales);
        // The next number is still 4, following 2027/000003; the reactivated 000120 of 2026 is
        // ignored.
        EXPECT_EQ(data::nextSeriesNumber(sales, header), 4) << c.header;
    }
}

}  // namespace
}  // namespace borvex::maintenance
