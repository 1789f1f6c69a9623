// Renumbering of the document series: the check of the next number, the placeholder row in the
// database the entry windows use, a concurrent save, and the frame driven as the user does.
#include "maintenance/renumbering.h"

#include <gtest/gtest.h>

#include <QTest>

#include "maintenance/Frmnum.h"
#include "maintenance_fixture.h"
#include "shell/menu_table.h"

namespace borvex::maintenance {
namespace {

using testing::textOf;

// Each case names a log-in and the folder its series should use, given by the letter that
// testing::logIn stores in the AppState folder fields: "d" is rep_don, "a" is rep_alt, "u" is
// rep_uti. For example, with KF, account KS and no user, vente.mdb is looked for in "a" and
// proforma.mdb in "d".
TEST(Renumbering, FolderOfEachSeriesByLogIn) {
    const struct {
        const char* inst;
        const char* acc;
        const char* user;
        const char* sales;     // folder of vente.mdb: d data, a alternate, u user
        const char* proforma;  // folder of proforma.mdb
    } cases[] = {
        {"KF", "KS", "", "a", "d"},   {"KF", "KS", "P1", "a", "u"}, {"KF", "", "P1", "u", "u"},
        {"KA", "KR", "P1", "u", "u"}, {"KA", "KR", "", "d", "d"},   {"KA", "", "P1", "d", "d"},
    };
    for (const auto& c : cases) {
        const shell::AppState s = testing::logIn(c.inst, c.acc, c.user);
        // The four sales selectors all live in vente.mdb, so they share one expected folder; only
        // PRO has its own column.
        for (const char* selector : {"BTR", "LIV", "FAC", "CSG"})
            EXPECT_EQ(seriesFolder(s, *seriesFor(selector)), c.sales) << c.inst << c.acc << c.user;
        EXPECT_EQ(seriesFolder(s, *seriesFor("PRO")), c.proforma) << c.inst << c.acc << c.user;
    }
    // An unknown selector yields no series, so the dereferences of seriesFor above hold only for
    // the five known selectors.
    EXPECT_FALSE(seriesFor("XYZ"));
}

// Each case is the last number read from the table (year, six-digit number), the computer's year
// and the typed text. Unchanged means the typed number already follows the last one in the same
// series. Confirm means a placeholder must be written. Impossible covers a number at or below the
// last in the same year, an earlier computer year, empty or non-numeric text, and 0, whose
// placeholder would be -1. Year 2005 with 000000 is what an empty table reports.
TEST(Renumbering, CheckOfTheNextNumber) {
    using enum NextCheck;
    const struct {
        const char* lastYear;
        const char* lastNumber;
        const char* year;
        const char* typed;
        NextCheck expected;
    } cases[] = {
        {"2005", "000000", "2025", "1", Unchanged},  // empty table, the proposed number
        {"2005", "000000", "2025", "100", Confirm},
        {"2025", "000123", "2025", "124", Unchanged},  // the last number plus one
        {"2025", "000123", "2025", "000124", Unchanged},
        {"2025", "000123", "2025", "125", Confirm},
        {"2025", "000123", "2025", "123", Impossible},  // the last one itself
        {"2025", "000123", "2025", "100", Impossible},  // a lower one in the same year
        {"2025", "000123", "2025", "", Impossible},
        {"2024", "000500", "2025", "1", Confirm},  // a new year starts again
        {"2024", "000500", "2025", "501", Unchanged},
        {"2026", "000001", "2025", "999", Impossible},  // the computer's year is earlier
        {"2025", "999999", "2025", "999999", Impossible},
        {"2024", "000500", "2025", "abc", Impossible},  // no number: no placeholder
        {"2024", "000500", "2025", "0", Impossible},    // a placeholder -1
        {"2024", "000500", "2025", "12a", Impossible},
    };
    // The streamed values name the failing case, because one loop checks every row.
    for (const auto& c : cases)
        EXPECT_EQ(checkNextNumber({c.lastYear, c.lastNumber}, c.year, c.typed), c.expected)
            << c.lastYear << c.lastNumber << " " << c.year << " " << c.typed;
}

// Each test opens the series' file from the fixture's dossier. addHeader inserts an 'ENT' header
// row, and next() asks db::nextNumber, inside a transaction, for the number a newly saved document
// of the series would get.
class Placeholder : public ::testing::Test {
protected:
    db::Database open(const Series& s) { return t.dossier.open(s.file); }
    void addHeader(db::Database& db, const Series& s, const QString& year, const QString& no) {
        db.exec(QStringLiteral("INSERT INTO %1 (fac_aa, fac_no, fac_lg) VALUES (?, ?, 'ENT')")
                    .arg(s.table),
                {year, no});
    }
    qint64 rows(db::Database& db, const Series& s) {
        return db.scalar("SELECT COUNT(*) FROM " + s.table).toLongLong();
    }
    qint64 next(db::Database& db, const Series& s) {
        db::Transaction tx(db);
        return db::nextNumber(db, s.table, "fac_no");
    }

    testing::MaintenanceContext t;
    // A fixed date, so the placeholder's year is 2025 and its date columns read 14/03/2025.
    const QDate march{2025, 3, 14};
};

// On an empty table, typing 100 in March 2025 writes one header numbered 000099 (the typed number
// minus one) with client 000000 and no name. The next document then gets 100.
TEST_F(Placeholder, EachSeriesGetsItsRowAndTheNextDocumentTheNumberWanted) {
    for (const char* selector : {"BTR", "LIV", "FAC", "CSG", "PRO"}) {
        SCOPED_TRACE(selector);
        const Series s = *seriesFor(selector);
        db::Database db = open(s);
        EXPECT_EQ(readLastNumber(db, s).year, "2005");
        EXPECT_EQ(readLastNumber(db, s).number, "000000");
        EXPECT_EQ(writePlaceholder(db, s, march, "100"), NextCheck::Confirm);
        const db::Record row = *db.selectOne("SELECT * FROM " + s.table);
        EXPECT_EQ(row.text("fac_aa"), "2025");
        EXPECT_EQ(row.text("fac_no"), "000099");
        EXPECT_EQ(row.text("fac_lg"), "ENT");
        EXPECT_EQ(row.text("fac_clt"), "000000");
        EXPECT_TRUE(row.value("fac_nom").isNull());
        // Series whose transfer() is true keep their date in fac_dat and have no amount columns.
        // The others get fac_datf, zero amounts and null tri_datf and fac_cpt.
        if (s.transfer()) {
            EXPECT_EQ(row.text("fac_dat"), "14/03/2025");
            EXPECT_FALSE(row.contains("fac_ht"));
        } else {
            EXPECT_EQ(row.text("fac_datf"), "14/03/2025");
            for (const char* amount : {"fac_ht", "fac_exo", "fac_port"})
                EXPECT_EQ(row.value(amount), QVariant(0.0)) << amount;
            EXPECT_TRUE(row.value("tri_datf").isNull());
            EXPECT_TRUE(row.value("fac_cpt").isNull());
        }
        EXPECT_EQ(next(db, s), 100);
    }
}

// The last document is 2024/000500. Typing 1 on 2 January 2025 writes placeholder 2025/000000, and
// the next document gets 1 rather than 501.
TEST_F(Placeholder, ANewYearStartsAgainAtOne) {
    const Series s = *seriesFor("FAC");
    db::Database db = open(s);
    addHeader(db, s, "2024", "000500");
    EXPECT_EQ(writePlaceholder(db, s, QDate(2025, 1, 2), "1"), NextCheck::Confirm);
    EXPECT_EQ(readLastNumber(db, s).year, "2025");
    EXPECT_EQ(readLastNumber(db, s).number, "000000");
    EXPECT_EQ(next(db, s), 1);
}

// The frame shows last number 10, and 12 checks as Confirm. Another connection then saves 11, and
// writePlaceholder checks again against the table: 12 now follows 11, so it returns Unchanged and
// adds no row (still 2).
TEST_F(Placeholder, ADocumentSavedMeanwhileIsNeverOvertaken) {
    const Series s = *seriesFor("LIV");
    db::Database db = open(s);
    addHeader(db, s, "2025", "000010");
    const LastNumber shown = readLastNumber(db, s);
    ASSERT_EQ(checkNextNumber(shown, "2025", "12"), NextCheck::Confirm);
    db::Database other = open(s);  // another workstation saves number 11
    addHeader(other, s, "2025", "000011");
    EXPECT_EQ(writePlaceholder(db, s, march, "12"), NextCheck::Unchanged);
    EXPECT_EQ(rows(db, s), 2);

    for (int n = 12; n <= 16; ++n)
        addHeader(other, s, "2025", QStringLiteral("%1").arg(n, 6, 10, QChar('0')));
    // After 12 to 16 are saved (7 rows in all), 15 is at or below the last, so nothing is written
    // and the next document gets 17.
    EXPECT_EQ(writePlaceholder(db, s, march, "15"), NextCheck::Impossible);
    EXPECT_EQ(rows(db, s), 7);
    EXPECT_EQ(next(db, s), 17);
}

// The year 2025 holds 50, and a 2024 row is added after it. 50 is refused, and so is 51, whose
// placeholder would be 000050. Neither writes a row. 60 writes 000059, so the next document gets
// 60.
TEST_F(Placeholder, ANumberTheYearAlreadyHoldsIsRefused) {
    const Series s = *seriesFor("CSG");
    db::Database db = open(s);
    addHeader(db, s, "2025", "000050");
    addHeader(db, s, "2024", "000900");  // an older document brought back from the archive
    EXPECT_EQ(writePlaceholder(db, s, march, "50"), NextCheck::Impossible);
    EXPECT_EQ(writePlaceholder(db, s, march, "51"), NextCheck::Impossible);
    EXPECT_EQ(rows(db, s), 2);
    EXPECT_EQ(writePlaceholder(db, s, march, "60"), NextCheck::Confirm);
    EXPECT_EQ(next(db, s), 60);
}

// The copy "F01" of a delivery note integrated into invoice 3 is the newest row: the series
// still stands at the newest document, 10.
TEST_F(Placeholder, AnIntegratedNotesCopyIsNotTheLastDocument) {
    const Series s = *seriesFor("FAC");
    db::Database db = open(s);
    addHeader(db, s, "2025", "000003");
    addHeader(db, s, "2025", "000010");
    // The F01 row is inserted last and carries the older number 3. The last number read is still
    // 10, so 5 is refused, 11 needs nothing, and 20 writes placeholder 000019.
    db.exec("INSERT INTO strface (fac_aa, fac_no, fac_lg) VALUES ('2025', '000003', 'F01')");
    EXPECT_EQ(readLastNumber(db, s).number, "000010");
    EXPECT_EQ(writePlaceholder(db, s, march, "5"), NextCheck::Impossible);
    EXPECT_EQ(writePlaceholder(db, s, march, "11"), NextCheck::Unchanged);
    EXPECT_EQ(writePlaceholder(db, s, march, "20"), NextCheck::Confirm);
    EXPECT_EQ(next(db, s), 20);
}

// Renaming fac_port makes the placeholder insert fail for CSG. The DbError reaches the caller, the
// table keeps its single row, and the next number stays 51.
TEST_F(Placeholder, AFailedWriteLeavesTheSeriesAsItWas) {
    const Series s = *seriesFor("CSG");
    db::Database db = open(s);
    addHeader(db, s, "2025", "000050");
    db.exec("ALTER TABLE strcsge RENAME COLUMN fac_port TO fac_port_ancien");
    EXPECT_THROW(writePlaceholder(db, s, march, "60"), db::DbError);
    EXPECT_EQ(rows(db, s), 1);
    EXPECT_EQ(next(db, s), 51);
}

// The frame is registered with a fixed today of 14/03/2025. vente.mdb holds invoice 2025/000010
// and the selector is FAC, so the frame opens on the invoice series.
class RenumberFrame : public ::testing::Test {
protected:
    RenumberFrame() {
        t.windows.registerWindow(shell::frames::kRenumber, [this] {
            auto* f = new Frmnum(t.ctx);
            f->today = [] { return QDate(2025, 3, 14); };
            return f;
        });
        vente = t.dossier.open("vente.mdb");
        vente.exec("INSERT INTO strface (fac_aa, fac_no, fac_lg) VALUES ('2025', '000010', 'ENT')");
        t.state.sel_param = "FAC";
    }
    // The answer to the opening question is set before the window opens. The window is shown only
    // when visible, because a refused question leaves it hidden.
    QWidget* choose(bool ok) {
        t.messages.answer(ok);
        QWidget* w = t.windows.open(shell::frames::kRenumber);
        if (w && w->isVisible()) testing::showWindow(w);
        return w;
    }
    // Enter in the next-number box: the focus moves on and the check runs.
    void enter(QWidget* w, const QString& typed) {
        testing::type(w, "Txtnum5", typed);
        QTest::keyClick(testing::child<QWidget>(w, "Txtnum5"), Qt::Key_Return);
        testing::settle();
    }
    qint64 invoices() { return vente.scalar("SELECT COUNT(*) FROM strface").toLongLong(); }

    testing::MaintenanceContext t;
    db::Database vente;
};

// The frame shows last number 000010 in 2025 and proposes 11 with the focus on it. Entering 20 and
// confirming writes header 000019, shows the two closing messages under the kUtilitaires title and
// unloads the frame.
TEST_F(RenumberFrame, ShowsTheLastNumberAndWritesThePlaceholder) {
    QWidget* w = choose(true);
    ASSERT_TRUE(w && w->isVisible());
    EXPECT_EQ(t.messages.shown, QStringList{"Changement Numéro des Factures ?"});
    EXPECT_EQ(textOf(w, "Txtnum4"), "000010");
    EXPECT_EQ(textOf(w, "Label3"), "2025");
    EXPECT_EQ(textOf(w, "Label4"), "2025");
    EXPECT_EQ(textOf(w, "Txtnum5"), "11");
    EXPECT_EQ(testing::focusedName(), "Txtnum5");

    t.messages.answer(true);
    enter(w, "20");
    EXPECT_EQ(t.messages.shown, (QStringList{"Changement Numéro des Factures ?", kNumerotationOk,
                                             kTraitementTermine}));
    EXPECT_EQ(t.messages.titles.last(), kUtilitaires);
    EXPECT_FALSE(t.windows.isLoaded(shell::frames::kRenumber));
    EXPECT_EQ(vente.scalar("SELECT fac_no FROM strface ORDER BY rowid DESC LIMIT 1").toString(),
              "000019");
}

// Refusing the opening question, typing the proposed 11, typing 10 or "abc", and declining the
// confirmation of 30 each end with the frame unloaded and strface still holding its one invoice.
TEST_F(RenumberFrame, EveryOtherOutcomeWritesNothing) {
    const struct {
        bool ok;            // the first question
        const char* typed;  // "" : the frame never shows
        bool confirm;       // "Numérotation ok ? ?"
        QStringList after;  // the messages after the first question
    } cases[] = {
        {false, "", false, {kTraitementAbandonne}},
        {true, "11", false, {kTraitementTermine}},
        {true, "10", false, {kNumerotationImpossible}},
        {true, "abc", false, {kNumerotationImpossible}},
        {true, "30", false, {kNumerotationOk}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        t.messages.clear();
        QWidget* w = choose(c.ok);
        // An empty typed text means the frame never becomes visible, so nothing is typed.
        if (*c.typed) {
            ASSERT_TRUE(w->isVisible());
            t.messages.answer(c.confirm);
            enter(w, c.typed);
        }
        // The opening question is dropped so that only the messages after it are compared.
        t.messages.shown.removeFirst();
        EXPECT_EQ(t.messages.shown, c.after);
        EXPECT_FALSE(t.windows.isLoaded(shell::frames::kRenumber));
        EXPECT_EQ(invoices(), 1);
    }
}

}  // namespace
}  // namespace borvex::maintenance
