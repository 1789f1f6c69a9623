// The six archive and reactivation windows driven as the user does: bounds typed and picked,
// the count, the move and its closing messages; and an archived unit still traced and never
// numbered again where the user folder is not the data folder.
#include "maintenance/archive_window.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPointer>

#include "maintenance_fixture.h"
#include "platform/ui/bound_grid.h"
#include "reports/T_traimm.h"
#include "stock/immat_numbering.h"
#include "stock/stock_entry.h"

namespace borvex::maintenance {
namespace {

using testing::child;
using testing::click;
using testing::focusedName;
using testing::textOf;
using testing::type;

// Rows of the three families, written into the file a window takes them from.
void addDocument(db::Database& into, const QString& header, const QString& lines,
                 const QString& year, const QString& number, const QString& mark,
                 const QStringList& headerRows = {"ENT"}) {
    // Transfer slips have no transfer mark (a null `mark`).
    for (const QString& lg : headerRows) {
        // One header row is written for each entry of `headerRows`, all sharing year and number. A
        // document given {"ENT", "F01"} therefore counts twice in a grid but once as a document.
        db::Record r;
        r.set("fac_aa", year);
        r.set("fac_no", number);
        r.set("fac_lg", lg);
        r.set("fac_nom", "CLINIQUE");
        if (!mark.isNull()) r.set("fac_cpt", mark);
        into.insert(header, r);
    }
    // Every document also gets two line rows, "000" and "001", so a move is seen to carry the line
    // table as well as the header.
    for (const char* lg : {"000", "001"})
        into.exec(QString("INSERT INTO %1 (fac_aa, fac_no, fac_lg) VALUES (?, ?, ?)").arg(lines),
                  {year, number, lg});
}

void addUnit(db::Database& into, const QString& immat, const QString& sold,
             const QString& label = "Tige") {
    // Units are written into whichever database is passed, with the sold flag and label set on the
    // row.
    testing::MaintenanceContext::addUnit(into, immat, {{"tes_vte", sold}, {"pro_li1", label}});
}

class ArchiveWindows : public ::testing::Test {
protected:
    // The document type is stored in the shared state before the window opens, because the
    // document windows take their title and tables from it. The window is shown only when opening
    // succeeded; a refused open returns null.
    QWidget* open(const QString& name, const QString& typeDoc = {}) {
        t.state.type_doc = typeDoc;
        QWidget* w = t.windows.open(name);
        if (w) testing::showWindow(w);
        return w;
    }
    bool shown(QWidget* w, const char* name) { return child<QWidget>(w, name)->isVisible(); }
    ui::BoundGrid* grid(QWidget* w) { return child<ui::BoundGrid>(w, "DBGrid1"); }
    int rows(db::Database& db, const QString& sql) { return db.scalar(sql).toInt(); }

    // Members are initialised in declaration order, so the context `t` exists before `sales` and
    // `archive` are opened from its dossier.
    testing::MaintenanceContext t;
    db::Database sales = t.dossier.open("vente.mdb");
    db::Database archive = t.dossier.open("historic.mdb");
};

TEST_F(ArchiveWindows, NumberBoundsTypedAndPicked) {
    addDocument(sales, "strface", "strfacl", "2023", "000001", "T");
    addDocument(sales, "strface", "strfacl", "2024", "000005", "T", {"ENT", "F01"});
    addDocument(sales, "strface", "strfacl", "2024", "000006", "N");  // not transferred
    // Before any pick, the grid and the confirm button stay hidden.
    QWidget* w = open("T_arcdoc", "FAC");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Archivage des Factures");
    EXPECT_EQ(textOf(w, "Label1"),
              "Nous allons archiver les documents dont les numeros sont compris entre ");
    EXPECT_FALSE(shown(w, "DBGrid1"));
    EXPECT_FALSE(shown(w, "Cmdok"));

    const struct {
        const char* typed;
        const char* left;
    } typed[] = {{"12", "000012"}, {"1234567", "1234567"}, {"", ""}, {"1'", "1'"}};
    // Leaving the first box formats what was typed with the same rule as sixDigitBound, checked
    // here through the window.
    for (const auto& c : typed) {
        type(w, "txtdeb", c.typed);
        testing::tab();
        EXPECT_EQ(textOf(w, "txtdeb"), c.left) << c.typed;
    }
    type(w, "txtann", "24");
    testing::tab();
    EXPECT_EQ(textOf(w, "txtann"), "24");  // the year is never formatted

    // Only the transferred invoices are offered, every header row of them.
    click(w, "cmddeb");
    ASSERT_TRUE(shown(w, "DBGrid1"));
    // Only rows marked "T" are listed: the 2023 invoice's header and both header rows of 000005,
    // so 3 rows. Invoice 000006, marked "N", is left out.
    EXPECT_EQ(grid(w)->queryModel()->rowCount(), 3);
    // Activating a grid row copies its number into the bound box and its label, sets the year from
    // that row, and hides both the box and the grid.
    emit grid(w)->rowActivated(0);
    EXPECT_EQ(textOf(w, "txtdeb"), "000001");
    EXPECT_EQ(textOf(w, "Label3"), "000001");
    EXPECT_EQ(textOf(w, "txtann"), "2023");
    EXPECT_FALSE(shown(w, "txtdeb"));
    EXPECT_FALSE(shown(w, "DBGrid1"));
    // Row 2, in the grid's order, is a row of invoice 000005. Picking it for the last bound
    // overwrites the year taken from the first pick.
    click(w, "Cmdfin");
    emit grid(w)->rowActivated(2);
    EXPECT_EQ(textOf(w, "Txtfin"), "000005");
    EXPECT_EQ(textOf(w, "Label5"), "000005");
    EXPECT_EQ(textOf(w, "txtann"), "2024");  // the last pick decides the year
    // Neither typing nor picking shows any message.
    EXPECT_TRUE(t.messages.shown.isEmpty());
}

// Validating with an empty bound sends the focus to the pick button of an empty first or last
// bound, or to the year box when the year is empty. It shows no message and leaves the validate
// button visible and the confirm button hidden.
TEST_F(ArchiveWindows, EmptyBoundsMoveTheFocusWithoutAMessage) {
    const struct {
        const char* window;
        const char* typeDoc;
        QStringList boxes;  // first, last, year
        QStringList values;
        const char* focus;
    } cases[] = {
        {"T_arcbtr", "BTR", {"txtdeb", "Txtfin", "txtann"}, {"", "000009", "2024"}, "cmddeb"},
        {"T_reafac", "LIV", {"txtdeb", "Txtfin", "txtann"}, {"000001", "", "2024"}, "Cmdfin"},
        {"T_arcdoc", "CSG", {"txtdeb", "Txtfin", "txtann"}, {"000001", "000002", ""}, "txtann"},
        {"T_arcpro", "", {"txtdebimm", "txtfinimm"}, {"", "2024050009"}, "Cmddebimm"},
        {"T_reapro", "", {"txtdebimm", "txtfinimm"}, {"2024050001", ""}, "Cmdfinimm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        QWidget* w = open(c.window, c.typeDoc);
        ASSERT_TRUE(w);
        for (int i = 0; i < c.boxes.size(); ++i) type(w, c.boxes[i], c.values[i]);
        click(w, "cmdvalide");
        EXPECT_EQ(focusedName(), c.focus);
        EXPECT_TRUE(t.messages.shown.isEmpty());
        EXPECT_TRUE(shown(w, "cmdvalide"));
        EXPECT_FALSE(shown(w, "Cmdok"));
        // The window is unloaded so the next case opens a fresh one.
        t.windows.unload(c.window);
    }
}

TEST_F(ArchiveWindows, UnitKeysHaveTenCharacters) {
    QWidget* w = open("T_arcpro");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Archivage des Produits Vendus");
    // Eight characters are refused when the box is left: a message is shown, the box is emptied
    // and the focus stays in it.
    type(w, "txtdebimm", "24050001");  // the immatriculation without its century
    testing::tab();
    EXPECT_EQ(t.messages.shown, QStringList{" 10 caracteres SVP"});
    EXPECT_EQ(textOf(w, "txtdebimm"), "");
    EXPECT_EQ(focusedName(), "txtdebimm");
    t.messages.clear();
    // Ten characters are accepted however they are made up, as unitKeyAccepted allows.
    type(w, "txtdebimm", "AB24050001");  // any ten characters
    testing::tab();
    EXPECT_TRUE(t.messages.shown.isEmpty());
    EXPECT_EQ(textOf(w, "txtdebimm"), "AB24050001");
}

// Each window counts its range, then moves it and closes; an empty range leaves only "Quitter".
TEST_F(ArchiveWindows, CountThenMoveEachFamilyBothWays) {
    const struct {
        const char* window;
        const char* typeDoc;
        bool fromArchive;
        const char* empty;
        const char* counted;
        const char* moved;  // the rows that move: none left in the source after the move
        int rows;           // those rows, as listed after the count
    } cases[] = {
        {"T_arcbtr", "BTR", false, "Aucune Bon de Transfert ne sera archivée",
         "Nous allons archiver 2 bons de transfert", "SELECT COUNT(*) FROM strbtre", 2},
        {"T_reabtr", "BTR", true, "Aucun Bon de Transfert ne sera réactualisé",
         "Nous allons réactualiser 2 bons de transfert", "SELECT COUNT(*) FROM strbtre", 2},
        // The invoice with its "F01" row counts once; the one not transferred stays.
        {"T_arcdoc", "FAC", false, "Aucun document ne sera archivée",
         "Nous allons archiver 2 documents", "SELECT COUNT(*) FROM strface WHERE fac_cpt = 'T'", 3},
        // Reactivation takes every document, whatever its mark.
        {"T_reafac", "FAC", true, "Aucun document ne sera réactualisé",
         "Nous allons réactualiser 3 documents", "SELECT COUNT(*) FROM strface", 4},
        {"T_arcpro", "", false, "Aucune Immatriculation sera archivée",
         "Nous allons archiver 2 immatriculations",
         "SELECT COUNT(*) FROM strproduit WHERE tes_vte = 'O'", 2},
        {"T_reapro", "", true, "Aucune Immatriculation ne sera réactualisée",
         "Nous allons réactualiser 2 immatriculations",
         "SELECT COUNT(*) FROM strproduit WHERE tes_vte = 'O'", 2},
    };
    // All six windows run the same steps, first with a range that finds nothing and then with one
    // that finds the rows. Each case starts from tables emptied at the end of the case before it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        // Archiving reads the documents from the sales base and reactivation reads them from the
        // archive. Units are archived from the main base `t.db` rather than from sales.
        db::Database& source = c.fromArchive ? archive : sales;
        const bool units = QString(c.window).endsWith("pro");
        db::Database& unitSource = c.fromArchive ? archive : t.db;
        if (units) {
            addUnit(unitSource, "24050001", "O");
            addUnit(unitSource, "24050002", "O");
            // With "N" this unit is not counted, listed or moved, since the checks count only "O"
            // rows.
            addUnit(unitSource, "24050003", "N");  // unsold: never moved
        } else if (QString(c.typeDoc) == "BTR") {
            addDocument(source, "strbtre", "strbtrl", "2024", "000001", QString());
            addDocument(source, "strbtre", "strbtrl", "2024", "000002", QString());
        } else {
            addDocument(source, "strface", "strfacl", "2024", "000001", "T", {"ENT", "F01"});
            addDocument(source, "strface", "strfacl", "2024", "000002", "T");
            addDocument(source, "strface", "strfacl", "2024", "000003", "N");
        }
        // The empty range differs from the full one by a single value. For units the last bound
        // lies below the first; for documents the year is too short.
        const auto fill = [&](QWidget* w, bool emptyRange) {
            if (units) {
                type(w, "txtdebimm", "2024050001");
                type(w, "txtfinimm", emptyRange ? "2024050000" : "2024050009");
            } else {
                type(w, "txtdeb", "1");
                type(w, "Txtfin", "9");
                // The year box is never padded, so "24" cannot match the four-digit year stored
                // with each document.
                type(w, "txtann", emptyRange ? "24" : "2024");  // a two-digit year finds nothing
            }
        };

        QWidget* w = open(c.window, c.typeDoc);
        ASSERT_TRUE(w);
        fill(w, true);
        click(w, "cmdvalide");
        // With nothing to move, both the validate and confirm buttons are hidden. That leaves only
        // the quit button, which takes the focus.
        EXPECT_EQ(t.messages.shown, QStringList({"Debut du traitement", c.empty}));
        EXPECT_FALSE(shown(w, "cmdvalide"));
        EXPECT_FALSE(shown(w, "Cmdok"));
        EXPECT_EQ(focusedName(), "Cmdquitte");
        click(w, "Cmdquitte");
        // Pending events are processed so the quitting window is gone before the same window is
        // opened again.
        testing::settle();
        t.messages.clear();

        w = open(c.window, c.typeDoc);
        fill(w, false);
        click(w, "cmdvalide");
        EXPECT_EQ(t.messages.shown, QStringList({"Debut du traitement", c.counted}));
        EXPECT_TRUE(shown(w, "Cmdok"));
        EXPECT_TRUE(shown(w, "DBGrid1"));
        // Counted: the range stays as it was counted.
        EXPECT_FALSE(child<QWidget>(w, "Frame2")->isEnabled());
        // The grid shows the header rows to move, which for documents can exceed the document
        // count. For example, archived invoices give 3 rows for 2 documents, and reactivated ones
        // give 4 rows for 3.
        EXPECT_EQ(grid(w)->queryModel()->rowCount(), c.rows);
        const QString firstBox = units ? "txtdebimm" : "txtdeb";
        const QString counted = textOf(w, firstBox);
        // After the count, activating a grid row no longer fills a bound, so the counted range
        // cannot change before the move.
        emit grid(w)->rowActivated(c.rows - 1);  // a double click reads nothing now
        EXPECT_EQ(textOf(w, firstBox), counted);

        t.messages.clear();
        // The guarded pointer turns null when the window is destroyed, which shows that confirming
        // the move closed it.
        QPointer<QWidget> window = w;
        click(w, "Cmdok");
        testing::settle();
        EXPECT_FALSE(window);
        // Only units brought back need no compaction.
        EXPECT_EQ(t.messages.shown,
                  QString(c.window) == "T_reapro"
                      ? QStringList{"Fin du traitement"}
                      : QStringList({"Fin du traitement", "Veuillez faire un recompactage"}));
        // The check query is run on both sides. The source must hold none of the moved rows and
        // the destination exactly `rows` of them.
        EXPECT_EQ(rows(units ? unitSource : source, c.moved), 0);
        db::Database& destination =
            units ? (c.fromArchive ? t.db : archive) : (c.fromArchive ? sales : archive);
        EXPECT_EQ(rows(destination, c.moved), c.rows);
        // Every table touched by any case is emptied in all three bases. Otherwise rows moved here
        // would change the counts of the next case.
        for (const char* table : {"strbtre", "strbtrl", "strface", "strfacl"}) {
            sales.exec(QString("DELETE FROM %1").arg(table));
            archive.exec(QString("DELETE FROM %1").arg(table));
        }
        archive.exec("DELETE FROM strproduit");
        t.db.exec("DELETE FROM strproduit");
        t.messages.clear();
    }
}

// A unit already in the destination is named and stays; an archive damaged after the count is
// reported, nothing moves and the window closes.
TEST_F(ArchiveWindows, RefusalsAndFailuresOfTheMove) {
    // Unit 24050001 is in both the archive and the main base, while 24050002 is only in the
    // archive.
    addUnit(archive, "24050001", "O");
    addUnit(archive, "24050002", "O");
    addUnit(t.db, "24050001", "O");
    QWidget* w = open("T_reapro");
    ASSERT_TRUE(w);
    type(w, "txtdebimm", "2024050001");
    type(w, "txtfinimm", "2024050002");
    click(w, "cmdvalide");
    t.messages.clear();
    click(w, "Cmdok");
    testing::settle();
    // The unit already present is named in a message, and the move still ends normally, with no
    // compaction request since units are being reactivated.
    EXPECT_EQ(t.messages.shown, QStringList({"immat en double 2024050001", "Fin du traitement"}));
    // The duplicate stays in the archive while 24050002 is moved, leaving one row there and two in
    // the main base.
    EXPECT_EQ(rows(archive, "SELECT COUNT(*) FROM strproduit"), 1);
    EXPECT_EQ(rows(t.db, "SELECT COUNT(*) FROM strproduit"), 2);

    addUnit(t.db, "24050003", "O");
    QPointer<QWidget> w2 = open("T_arcpro");
    type(w2, "txtdebimm", "2024050003");
    type(w2, "txtfinimm", "2024050003");
    click(w2, "cmdvalide");
    // The table is dropped between count and confirm, so the count succeeds and the move itself
    // fails.
    archive.exec("DROP TABLE strproduit");  // the archive damaged after the count
    t.messages.clear();
    click(w2, "Cmdok");
    testing::settle();
    // The failure is reported and the window still closes, but the end message is never shown.
    EXPECT_FALSE(w2);
    ASSERT_FALSE(t.messages.shown.isEmpty());
    EXPECT_TRUE(t.messages.shown.first().startsWith("L'erreur suivante s'est produite:"))
        << t.messages.shown.join('|').toStdString();
    EXPECT_FALSE(t.messages.shown.contains("Fin du traitement"));
    // The unit stays in the main base, so nothing was removed from the source when the move
    // failed.
    EXPECT_EQ(rows(t.db, "SELECT COUNT(*) FROM strproduit WHERE imm_art = '24050003'"), 1);
}

TEST_F(ArchiveWindows, ADocumentWindowOpenedForAnotherTypeStartsAfresh) {
    addDocument(sales, "strlive", "strlivl", "2024", "000001", "T");
    QWidget* w = open("T_arcdoc", "LIV");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Archivage des Bons de Livraison");
    type(w, "txtdeb", "1");
    click(w, "cmddeb");
    EXPECT_TRUE(shown(w, "DBGrid1"));

    // The same type: the window as it was left.
    EXPECT_EQ(open("T_arcdoc", "LIV"), w);
    EXPECT_EQ(textOf(w, "txtdeb"), "000001");
    // Another type: the same window, emptied, for consignment slips.
    EXPECT_EQ(open("T_arcdoc", "CSG"), w);
    EXPECT_EQ(w->windowTitle(), "Archivage des Bons de Consignation");
    EXPECT_EQ(textOf(w, "txtdeb"), "");
    EXPECT_FALSE(shown(w, "DBGrid1"));
    click(w, "cmddeb");
    EXPECT_EQ(grid(w)->queryModel()->rowCount(), 0);  // strcsge: empty

    // The reactivation window's title does not depend on the type.
    EXPECT_EQ(open("T_reafac", "FAC")->windowTitle(), "Réactualisation");
}

TEST_F(ArchiveWindows, AMissingArchiveIsReportedAndTheWindowNeverOpens) {
    // Without the archive file, the open returns null and the message names the file. The window
    // is not left loaded.
    ASSERT_TRUE(QFile::remove(t.dossier.dataFolder() + "historic.mdb"));
    EXPECT_EQ(open("T_arcbtr", "BTR"), nullptr);
    EXPECT_TRUE(t.messages.last().contains("historic.mdb")) << t.messages.last().toStdString();
    EXPECT_FALSE(t.windows.isLoaded("T_arcbtr"));
}

// In KA with KR and a user code the sales rule names the user folder; the units' archive lies
// in the data folder all the same, where the trace and the stock entry look for it.
TEST(ArchivedUnit, StillTracedAndNeverNumberedAgainWithAUserFolder) {
    // This test builds its own context, outside the fixture, because it changes the user settings
    // before any window opens.
    testing::MaintenanceContext t;
    // A user folder with its own copy of the sales base is set up. The assertion checks that the
    // sales folder now differs from the data folder, which is the case under test.
    const QString user = t.dossier.root() + "/U1/";
    ASSERT_TRUE(QDir().mkpath(user));
    ASSERT_TRUE(QFile::copy(t.dossier.dataFolder() + "vente.mdb", user + "vente.mdb"));
    t.state.cod_acc = "KR";
    t.state.cod_uti = "U1";
    t.state.rep_uti = user;
    ASSERT_NE(shell::salesFolder(t.state), t.state.rep_don);
    addUnit(t.db, "24050001", "O", "Tige femorale");

    QWidget* w = t.windows.open("T_arcpro");
    ASSERT_TRUE(w);
    testing::showWindow(w);
    type(w, "txtdebimm", "2024050001");
    type(w, "txtfinimm", "2024050001");
    click(w, "cmdvalide");
    click(w, "Cmdok");
    testing::settle();
    // The third message, after the start and count messages, is the end of the move. The main base
    // is then empty.
    ASSERT_EQ(t.messages.shown.value(2), "Fin du traitement");
    ASSERT_EQ(t.db.scalar("SELECT COUNT(*) FROM strproduit").toInt(), 0);

    t.messages.clear();
    // The trace window over the main unit base still finds the archived unit and shows its label,
    // with no message, so it looks for the archive in the data folder.
    reports::T_traimm trace(t.ctx, reports::UnitBase::Main);
    testing::showWindow(&trace);
    type(&trace, "txtimm", "24050001");
    testing::tab();
    EXPECT_EQ(textOf(&trace, "lblimm"), "Tige femorale");
    EXPECT_TRUE(t.messages.shown.isEmpty()) << t.messages.last().toStdString();

    // The stock entry context for a May 2024 date gives the archive folder in which numbering also
    // looks.
    const auto entry = stock::entryContext(t.state, QDate(2024, 5, 20));
    const auto next =
        stock::peekNextImmatriculations(t.db, stock::archivePath(entry.archiveFolder), {"2405", 1});
    // The next number is one past the archived unit, so 24050001 is still counted as used after
    // leaving the main base.
    EXPECT_EQ(next.first, 24050002);
}

}  // namespace
}  // namespace borvex::maintenance
