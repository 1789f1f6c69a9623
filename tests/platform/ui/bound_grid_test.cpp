#include "platform/ui/bound_grid.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <QVBoxLayout>

#include "fixtures/ui_harness.h"
#include "platform/db/collation.h"
#include "platform/text/format_patterns.h"
#include "platform/ui/window_registry.h"

namespace borvex::ui {
namespace {

// A small table of parameters in a temporary SQLite file.
class GridTest : public ::testing::Test {
protected:
    void SetUp() override {
        connection = QUuid::createUuid().toString();
        db = QSqlDatabase::addDatabase("QSQLITE", connection);
        db.setDatabaseName(dir.filePath("borvex.mdb"));
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(db::registerFrenchCollation(db));  // as every connection of the program
        exec(
            "CREATE TABLE strparam (par_typ TEXT COLLATE NOCASE, par_cod TEXT COLLATE NOCASE, "
            "par_lib TEXT COLLATE NOCASE)");
        for (const auto& [cod, lib] :
             {std::pair{"03", "Genou"}, {"01", "Hanche"}, {"02", "Epaule"}})
            exec("INSERT INTO strparam VALUES ('FAM', ?, ?)", {cod, lib});
        exec("INSERT INTO strparam VALUES ('DEP', '09', 'Dépôt')");
    }
    void TearDown() override {
        grid.reset();
        db.close();
        db = {};
        QSqlDatabase::removeDatabase(connection);
    }
    void exec(const QString& sql, const QVariantList& params = {}) {
        QSqlQuery query(db);
        ASSERT_TRUE(query.prepare(sql));
        for (const auto& v : params) query.addBindValue(v);
        ASSERT_TRUE(query.exec());
    }
    QString scalar(const QString& sql) {
        QSqlQuery query(db);
        query.exec(sql);
        return query.next() ? query.value(0).toString() : QString();
    }
    BoundGrid& makeGrid() {
        grid = std::make_unique<BoundGrid>(messages);
        EXPECT_TRUE(grid->setQuery(
            db, "SELECT rowid, par_cod, par_lib FROM strparam WHERE par_typ = ? ORDER BY rowid",
            {"FAM"}));
        grid->hideField("rowid");
        return *grid;
    }
    QStringList column(int c) {
        QStringList out;
        for (int r = 0; r < grid->queryModel()->loadedCount(); ++r)
            out << grid->queryModel()->data(grid->queryModel()->index(r, c)).toString();
        return out;
    }
    void moveTo(int row) { grid->setCurrentIndex(grid->queryModel()->index(row, 1)); }

    QTemporaryDir dir;
    QString connection;
    QSqlDatabase db;
    ScriptedMessages messages;
    std::unique_ptr<BoundGrid> grid;
};

TEST_F(GridTest, ReadsWithBoundValuesAndPassesTheModelTester) {
    BoundGrid& g = makeGrid();
    QAbstractItemModelTester tester(g.queryModel(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(column(1), QStringList({"03", "01", "02"}));
    EXPECT_TRUE(g.isColumnHidden(0));
    g.setCaptions({"", "Code", "Libellé"});
    EXPECT_EQ(g.queryModel()->headerData(2, Qt::Horizontal).toString(), "Libellé");
    g.setEditing({.table = "strparam", .appendRow = true});
    EXPECT_EQ(g.queryModel()->rowCount(), 4);  // the append row
}

TEST_F(GridTest, HeaderClickSortsByTheColumnsFieldOnly) {
    BoundGrid& g = makeGrid();
    emit g.horizontalHeader()->sectionClicked(2);
    EXPECT_EQ(g.queryModel()->sortField(), "par_lib");
    EXPECT_EQ(column(2), QStringList({"Epaule", "Genou", "Hanche"}));
    EXPECT_TRUE(g.sortByField("PAR_COD"));
    EXPECT_EQ(column(1), QStringList({"01", "02", "03"}));
    // Anything that is not a field of the model is refused, and the order stays.
    EXPECT_FALSE(g.sortByField("par_cod; DROP TABLE strparam"));
    EXPECT_FALSE(g.queryModel()->sortBy("par_typ"));  // a column of the table, not of the grid
    EXPECT_EQ(column(1), QStringList({"01", "02", "03"}));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(GridTest, DoubleClickGivesTheRowAndItsRecord) {
    BoundGrid& g = makeGrid();
    int activated = -1;
    QObject::connect(&g, &BoundGrid::rowActivated, [&](int row) { activated = row; });
    emit g.doubleClicked(g.queryModel()->index(1, 1));
    EXPECT_EQ(activated, 1);
    moveTo(1);
    EXPECT_EQ(g.currentRecord().text("par_lib"), "Hanche");
}

TEST_F(GridTest, EditedRowIsWrittenWhenTheRowIsLeft) {
    BoundGrid& g = makeGrid();
    g.setEditing({.table = "strparam", .fields = {"par_lib"}});
    QueryModel* m = g.queryModel();
    EXPECT_FALSE(m->flags(m->index(0, 1)) & Qt::ItemIsEditable);  // par_cod is not editable
    moveTo(0);
    ASSERT_TRUE(m->setData(m->index(0, 2), "Genou droit"));
    EXPECT_EQ(scalar("SELECT par_lib FROM strparam WHERE par_cod = '03'"), "Genou");
    moveTo(2);  // leaves row 0
    EXPECT_EQ(scalar("SELECT par_lib FROM strparam WHERE par_cod = '03'"), "Genou droit");
    EXPECT_FALSE(m->isDirty(0));
    EXPECT_EQ(m->data(m->index(0, 2)).toString(), "Genou droit");
}

TEST_F(GridTest, ValidatorRefusesAndKeepsTheRowAsTyped) {
    BoundGrid& g = makeGrid();
    int refused = 0;
    g.setEditing(
        {.table = "strparam", .appendRow = true, .validate = [&](const db::Record& row, bool) {
             if (!row.text("par_cod").trimmed().isEmpty()) return true;
             ++refused;
             messages.inform("Le code est obligatoire", Icon::Exclamation);
             return false;
         }});
    QueryModel* m = g.queryModel();
    moveTo(0);
    m->setData(m->index(0, 1), "");
    moveTo(1);
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM strparam WHERE par_cod = '03'"), "1");
    EXPECT_EQ(messages.last(), "Le code est obligatoire");
    // What was typed stays, on its row made current again.
    testing::settle();
    EXPECT_EQ(m->data(m->index(0, 1)).toString(), "");
    EXPECT_TRUE(m->isDirty(0));
    EXPECT_EQ(g.currentIndex().row(), 0);
    // Escape gives the row its stored values back.
    QTest::keyClick(&g, Qt::Key_Escape);
    EXPECT_FALSE(m->isDirty(0));
    EXPECT_EQ(m->data(m->index(0, 1)).toString(), "03");
    moveTo(1);
    EXPECT_EQ(refused, 1);
}

// A window holding an edited grid and a button: the edit under way is written, or refused and
// kept as typed, before the window closes, the grid is queried again or the button acts.
TEST_F(GridTest, EditUnderWayIsWrittenOrKeptBeforeCloseRequeryOrAnotherControl) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* g = new BoundGrid(messages, &window);
    layout->addWidget(g);
    auto* button = new QPushButton("Suite", &window);
    button->setObjectName("cmdpan");
    layout->addWidget(button);
    ASSERT_TRUE(g->setQuery(
        db, "SELECT rowid, par_cod, par_lib FROM strparam WHERE par_typ = 'FAM' ORDER BY rowid"));
    g->setEditing({.table = "strparam",
                   .fields = {"par_lib"},
                   .validate = [&](const db::Record& row, bool) {
                       if (!row.text("par_lib").isEmpty()) return true;
                       messages.inform(" Libellé obligatoire");
                       return false;
                   }});
    QStringList seenByButton;
    QObject::connect(button, &QPushButton::clicked, [&] {
        seenByButton << scalar("SELECT par_lib FROM strparam WHERE par_cod = '03'");
    });
    const auto stored = [&] { return scalar("SELECT par_lib FROM strparam WHERE par_cod = '03'"); };
    g->setObjectName("DBGrid5");
    const auto typeLabel = [&](const QString& text) {
        testing::typeInCell(&window, "DBGrid5", 0, "par_lib", text);
    };

    // Closing the window (title bar or Quitter).
    testing::showWindow(&window);
    typeLabel("Genou droit");
    EXPECT_TRUE(window.close());
    EXPECT_EQ(stored(), "Genou droit");
    testing::showWindow(&window);
    typeLabel("");
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(messages.last(), " Libellé obligatoire");
    EXPECT_EQ(g->queryModel()->data(g->queryModel()->index(0, 2)).toString(), "");  // as typed
    EXPECT_EQ(stored(), "Genou droit");

    // A query run again.
    typeLabel("Genou gauche");
    EXPECT_TRUE(g->requery());
    EXPECT_EQ(stored(), "Genou gauche");
    EXPECT_EQ(g->queryModel()->data(g->queryModel()->index(0, 2)).toString(), "Genou gauche");
    typeLabel("");
    messages.clear();
    EXPECT_FALSE(g->requery());
    EXPECT_FALSE(g->sortByField("par_lib"));
    EXPECT_FALSE(g->setQuery(db, "SELECT rowid, par_cod, par_lib FROM strparam"));
    EXPECT_EQ(messages.shown.size(), 3);
    EXPECT_TRUE(g->queryModel()->isDirty(0));

    // Another control of the window: the focus leaving the grid writes first.
    typeLabel("Rotule");
    EXPECT_TRUE(testing::click(&window, "cmdpan"));
    EXPECT_EQ(seenByButton, QStringList{"Rotule"});
    typeLabel("");
    messages.clear();
    EXPECT_FALSE(testing::click(&window, "cmdpan"));  // refused: the click is lost
    EXPECT_EQ(seenByButton.size(), 1);
    EXPECT_EQ(messages.shown, QStringList{" Libellé obligatoire"});
    EXPECT_TRUE(g->hasFocus());
    EXPECT_EQ(g->currentIndex().row(), 0);
    EXPECT_EQ(stored(), "Rotule");
    g->queryModel()->revertRow(0);
    window.hide();
}

TEST_F(GridTest, AppendRowInsertsANewRecord) {
    BoundGrid& g = makeGrid();
    g.setEditing({.table = "strparam", .appendRow = true, .write = {}});
    QueryModel* m = g.queryModel();
    const int append = m->rowCount() - 1;
    EXPECT_TRUE(m->isAppendRow(append));
    moveTo(append);
    m->setData(m->index(append, 1), "04");
    m->setData(m->index(append, 2), "Coude");
    EXPECT_TRUE(g.commitPending());
    EXPECT_EQ(scalar("SELECT par_lib FROM strparam WHERE par_cod = '04'"), "Coude");
    EXPECT_EQ(m->rowCount(), append + 2);  // the written row and a new append row
    EXPECT_FALSE(m->isAppendRow(append));
    EXPECT_EQ(m->value(append, "rowid").toLongLong(),
              scalar("SELECT rowid FROM strparam WHERE par_cod = '04'").toLongLong());
}

// Windows unloaded by code (the main window closing takes every window with it): the edit
// under way in a grid is written, or refused and kept on screen with its window.
TEST_F(GridTest, AnEditUnderWayIsWrittenOrRefusedWhenItsWindowIsUnloaded) {
    WindowRegistry registry;
    registry.registerWindow("T_parrgt", [this] {
        auto* window = new QWidget;
        auto* layout = new QVBoxLayout(window);
        auto* g = new BoundGrid(messages, window);
        g->setObjectName("DBGrid1");
        layout->addWidget(g);
        g->setQuery(db,
                    "SELECT rowid, par_cod, par_lib FROM strparam WHERE par_typ = 'FAM' "
                    "ORDER BY rowid");
        g->setEditing({.table = "strparam",
                       .fields = {"par_lib"},
                       .validate = [this](const db::Record& row, bool) {
                           if (!row.text("par_lib").isEmpty()) return true;
                           messages.inform(" Libellé obligatoire");
                           return false;
                       }});
        return window;
    });
    QWidget other;  // where the user clicks meanwhile (the main window)
    const auto stored = [&] { return scalar("SELECT par_lib FROM strparam WHERE par_cod = '03'"); };
    const auto typeThenLeave = [&](const QString& text) {
        QWidget* window = registry.open("T_parrgt");
        testing::showWindow(window);
        testing::typeInCell(window, "DBGrid1", 0, "par_lib", text);
        testing::showWindow(&other);
        return QPointer<QWidget>(window);
    };

    QPointer<QWidget> window = typeThenLeave("Genou droit");
    EXPECT_TRUE(registry.unloadAll());
    testing::settle();
    EXPECT_EQ(stored(), "Genou droit");
    EXPECT_TRUE(window.isNull());

    window = typeThenLeave("");
    EXPECT_FALSE(registry.unload("T_parrgt"));
    EXPECT_FALSE(registry.unloadAll());
    EXPECT_EQ(messages.shown, QStringList({" Libellé obligatoire", " Libellé obligatoire"}));
    testing::settle();
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(registry.isLoaded("T_parrgt"));
    EXPECT_TRUE(window->isVisible());
    auto* g = testing::child<BoundGrid>(window, "DBGrid1");
    EXPECT_TRUE(g->queryModel()->isDirty(0));
    EXPECT_EQ(stored(), "Genou droit");
    g->queryModel()->revertRow(0);
    EXPECT_TRUE(registry.unloadAll());
    testing::settle();
    EXPECT_TRUE(window.isNull());
}

// A grid that adds rows, opened on an empty list, typed into from the keyboard only: each row
// typed offers the next empty row below, and is written when the user moves on to it.
TEST_F(GridTest, TypingIntoTheEmptyRowOffersTheNextOneAndLeavingItWritesIt) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* g = new BoundGrid(messages, &window);
    g->setObjectName("DBGrid1");
    layout->addWidget(g);
    ASSERT_TRUE(g->setQuery(
        db, "SELECT rowid, par_typ, par_cod, par_lib FROM strparam WHERE par_typ = 'RGT'"));
    g->hideField("rowid");
    g->setEditing(
        {.table = "strparam", .appendRow = true, .validate = [&](const db::Record& row, bool) {
             if (!row.text("par_cod").isEmpty()) return true;
             messages.inform(" Code obligatoire");
             return false;
         }});
    QueryModel* m = g->queryModel();
    QAbstractItemModelTester tester(m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    testing::showWindow(&window);
    const auto rows = [&] {
        return scalar(
            "SELECT group_concat(par_cod, ' ') FROM strparam "
            "WHERE par_typ = 'RGT' ORDER BY rowid");
    };
    const auto key = [](int k) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(k));
        testing::settle();
    };
    ASSERT_EQ(m->rowCount(), 1);
    EXPECT_TRUE(m->isAppendRow(0));

    // The first record: its first cell typed, and the next empty row is there already.
    testing::typeInCell(&window, "DBGrid1", 0, "par_typ", "RGT");
    key(Qt::Key_Tab);
    EXPECT_EQ(m->rowCount(), 2);
    EXPECT_TRUE(m->isNewRow(0));
    EXPECT_TRUE(m->isAppendRow(1));
    EXPECT_EQ(g->currentRecordRow(), -1);  // not a record until written
    EXPECT_EQ(rows(), "");
    testing::typeInCell(&window, "DBGrid1", 0, "par_cod", "30");
    key(Qt::Key_Tab);
    testing::typeInCell(&window, "DBGrid1", 0, "par_lib", "Trente jours");
    key(Qt::Key_Tab);  // from the last cell to the empty row: the record is written
    EXPECT_EQ(g->currentIndex().row(), 1);
    EXPECT_EQ(rows(), "30");
    EXPECT_FALSE(m->isNewRow(0));
    EXPECT_EQ(m->value(0, "rowid").toLongLong(),
              scalar("SELECT rowid FROM strparam WHERE par_cod = '30'").toLongLong());

    // The second one, left with Down.
    testing::typeInCell(&window, "DBGrid1", 1, "par_typ", "RGT");
    key(Qt::Key_Tab);
    testing::typeInCell(&window, "DBGrid1", 1, "par_cod", "60");
    key(Qt::Key_Down);
    EXPECT_EQ(g->currentIndex().row(), 2);
    EXPECT_EQ(rows(), "30 60");
    EXPECT_EQ(m->rowCount(), 3);
    EXPECT_TRUE(m->isAppendRow(2));

    // A third one refused: it stays as typed, current again; Escape takes it away.
    testing::typeInCell(&window, "DBGrid1", 2, "par_typ", "RGT");
    key(Qt::Key_Down);
    EXPECT_EQ(messages.last(), " Code obligatoire");
    EXPECT_EQ(g->currentIndex().row(), 2);
    EXPECT_TRUE(m->isNewRow(2));
    EXPECT_EQ(m->rowCount(), 4);
    QTest::keyClick(g, Qt::Key_Escape);
    EXPECT_EQ(m->rowCount(), 3);
    EXPECT_TRUE(m->isAppendRow(2));
    EXPECT_FALSE(m->hasPending());
    EXPECT_EQ(rows(), "30 60");
    window.hide();
}

TEST_F(GridTest, AWriteFailureIsReportedAndTheChangeStaysPending) {
    BoundGrid& g = makeGrid();
    g.setEditing(
        {.table = "strparam", .write = [](const db::Record&, const QStringList&, bool) -> qint64 {
             throw db::DbError(3022, "Doublon");
         }});
    QueryModel* m = g.queryModel();
    moveTo(0);
    m->setData(m->index(0, 2), "X");
    moveTo(1);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].contains("Doublon"));
    EXPECT_TRUE(m->isDirty(0));
}

TEST_F(GridTest, LargeResultsLoadLazilyAndCountWithoutLoading) {
    exec("BEGIN");
    for (int i = 0; i < 1000; ++i)
        exec("INSERT INTO strparam VALUES ('LOT', ?, ?)", {QString::number(i), "x"});
    exec("COMMIT");
    QueryModel model(db, "SELECT rowid, par_cod FROM strparam WHERE par_typ = ?", {"LOT"});
    EXPECT_EQ(model.loadedCount(), QueryModel::kPageSize);
    EXPECT_EQ(model.totalCount(), 1000);
    EXPECT_EQ(model.loadedCount(), QueryModel::kPageSize);
    EXPECT_TRUE(model.canFetchMore());
    {
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::Fatal);
        model.fetchAll();
    }
    EXPECT_EQ(model.rowCount(), 1000);
    EXPECT_EQ(model.value(999, "par_cod").toString(), "999");
    // (Qt 6.4's tester fetches from inside its own reset handler, so the re-sort runs without
    // it; the reset path is covered by the tester in the first test.)
    EXPECT_TRUE(model.sortBy("par_cod", Qt::DescendingOrder));
    EXPECT_EQ(model.value(0, "par_cod").toString(), "999");
}

TEST_F(GridTest, ABadQueryIsReported) {
    grid = std::make_unique<BoundGrid>(messages);
    EXPECT_FALSE(grid->setQuery(db, "SELECT * FROM strinconnu"));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].startsWith("L'erreur suivante s'est produite:"));
}

// Rates and amounts: numbers shown with the column's format, edited in place as that text.
class NumberGridTest : public GridTest {
protected:
    void SetUp() override {
        GridTest::SetUp();
        exec("CREATE TABLE strtaux (code TEXT COLLATE NOCASE, taux REAL, valeur REAL)");
        exec("INSERT INTO strtaux VALUES ('000123', 45.5, 30)");
        exec("INSERT INTO strtaux VALUES ('000124', 5, NULL)");
        exec("INSERT INTO strtaux VALUES ('000125', 1234.567, 12.5)");
    }
    BoundGrid& makeNumberGrid() {
        grid = std::make_unique<BoundGrid>(messages);
        EXPECT_TRUE(grid->setQuery(db, "SELECT rowid, code, taux, valeur FROM strtaux"));
        grid->hideField("rowid");
        return *grid;
    }
    QString shown(int row, int column) {
        return grid->queryModel()->index(row, column).data().toString();
    }
    text::ScopedNumberSymbols frenchSeparator{QChar(',')};
};

TEST_F(NumberGridTest, NumbersShowInTheColumnsFormatRightAligned) {
    BoundGrid& g = makeNumberGrid();
    QueryModel* m = g.queryModel();
    // Without a format a number reads as the general number, with the system separator.
    EXPECT_EQ(shown(0, 2), "45,5");
    EXPECT_EQ(shown(2, 3), "12,5");
    const struct {
        const char* pattern;
        int row;
        const char* text;
    } cases[] = {
        {"Fixed", 0, "45,50"}, {"Fixed", 2, "1234,57"},     {"General Number", 1, "5"},
        {"00.00", 1, "05,00"}, {"#####0.00", 2, "1234,57"}, {"### ##0.00", 2, "1 234,57"},
    };
    for (const auto& c : cases) {
        g.setFormat("taux", c.pattern);
        EXPECT_EQ(shown(c.row, 2).replace(QChar(0x00A0), ' '), c.text) << c.pattern;
    }
    g.setFormat("taux", "Fixed");
    g.setFormat("valeur", "Fixed");
    EXPECT_EQ(shown(1, 3), "");        // Null stays empty
    EXPECT_EQ(shown(0, 1), "000123");  // a code is text, never a number
    EXPECT_EQ(m->index(0, 2).data(Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_FALSE(m->index(0, 1).data(Qt::TextAlignmentRole).isValid());
    // The record keeps the stored number, whatever the display.
    EXPECT_DOUBLE_EQ(m->record(0).value("taux").toDouble(), 45.5);
    // The format outlives a new query (a sort, a selection).
    ASSERT_TRUE(g.sortByField("taux"));
    EXPECT_EQ(shown(0, 3), "");
    EXPECT_EQ(shown(2, 2), "1234,57");
}

TEST_F(NumberGridTest, AFormattedNumberIsEditedAsTextAndWrittenAsANumber) {
    BoundGrid& g = makeNumberGrid();
    g.setFormat("taux", "Fixed");
    g.setEditing({.table = "strtaux"});
    QueryModel* m = g.queryModel();
    // The editor starts from the text shown.
    EXPECT_EQ(m->index(0, 2).data(Qt::EditRole).toString(), "45,50");
    const struct {
        const char* typed;
        const char* stored;  // typeof() and value in the table
    } cases[] = {
        {"12,5", "real 12.5"}, {" 7.25 ", "real 7.25"}, {"1 234,5", "real 1234.5"}, {"", "null "}};
    for (const auto& c : cases) {
        moveTo(0);
        ASSERT_TRUE(m->setData(m->index(0, 2), QString::fromUtf8(c.typed)));
        moveTo(1);  // leaves the row: it is written
        EXPECT_EQ(scalar("SELECT typeof(taux) || ' ' || ifnull(taux, '') FROM strtaux "
                         "WHERE code = '000123'"),
                  c.stored)
            << c.typed;
        EXPECT_FALSE(m->isDirty(0));
    }
    EXPECT_TRUE(messages.shown.isEmpty());

    // A text that is no number is refused when the row is written; the table keeps its value.
    moveTo(2);
    ASSERT_TRUE(m->setData(m->index(2, 2), "12,5x"));
    EXPECT_EQ(shown(2, 2), "12,5x");  // shown as typed until then
    moveTo(1);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].contains("Type incompatible"));
    EXPECT_TRUE(m->isDirty(2));
    EXPECT_EQ(scalar("SELECT taux FROM strtaux WHERE code = '000125'"), "1234.567");
}

TEST_F(NumberGridTest, ColumnsFitTheirContentsAndHeadersAndTheTitleSitsAbove) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* grid = new BoundGrid(messages, &window);  // the window owns it
    grid->setObjectName("DBGrid1");
    layout->addWidget(grid);
    grid->setColumnWidthHint("code", 705 / 15);  // too narrow for six digits
    grid->setColumnWidthHint("valeur", 300);     // wider than needed: kept
    grid->setCaptions({"", "CLient", "Prix Spécial", "Valeur"});
    grid->setFormat("taux", "Fixed");
    ASSERT_TRUE(grid->setQuery(db, "SELECT rowid, code, taux, valeur FROM strtaux"));
    grid->hideField("rowid");
    const QFontMetrics fm(grid->font());
    EXPECT_GT(grid->columnWidth(1), fm.horizontalAdvance("000123"));
    EXPECT_GE(grid->columnWidth(2), grid->horizontalHeader()->sectionSizeHint(2));
    EXPECT_GT(grid->columnWidth(2), fm.horizontalAdvance("1234,57"));
    EXPECT_EQ(grid->columnWidth(3), 300);

    grid->setTitle("les familles ancillaires");
    QLabel* title = grid->titleLabel();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "les familles ancillaires");
    EXPECT_EQ(layout->indexOf(title), layout->indexOf(grid) - 1);
    testing::showWindow(&window);
    EXPECT_TRUE(title->isVisible());
    grid->hide();
    EXPECT_FALSE(title->isVisible());
    grid->show();
    EXPECT_TRUE(title->isVisible());
    EXPECT_LT(title->geometry().bottom(), grid->geometry().top());
}


// A window closed while its grid has the focus: the window deletes its grids first (their models
// hold its database), and the grid goes without reacting to the focus it gives up as it dies.
TEST_F(GridTest, AWindowClosedWithTheFocusInItsGridGoesQuietly) {
    auto* window = new QWidget;
    auto* layout = new QVBoxLayout(window);
    auto* inWindow = new BoundGrid(messages, window);
    layout->addWidget(inWindow);
    layout->addWidget(new QPushButton("Quitter", window));
    ASSERT_TRUE(inWindow->setQuery(db, "SELECT par_cod FROM strparam ORDER BY rowid"));
    testing::showWindow(window);
    inWindow->setFocus();
    testing::settle();
    ASSERT_EQ(QApplication::focusWidget(), inWindow);
    delete inWindow;
    delete window;
    testing::settle();
    EXPECT_TRUE(messages.shown.isEmpty());
}

}  // namespace
}  // namespace borvex::ui
