#include "platform/ui/picker_bar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGridLayout>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <QVBoxLayout>

#include "fixtures/ui_harness.h"

namespace borvex::ui {
namespace {

// A window with a picker grid among other controls, over a table of two rows.
class PickerBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        connection = QUuid::createUuid().toString();
        db = QSqlDatabase::addDatabase("QSQLITE", connection);
        db.setDatabaseName(dir.filePath("borvex.mdb"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("CREATE TABLE strmonnaie (mon_cle TEXT, mon_lib TEXT)"));
        ASSERT_TRUE(q.exec("INSERT INTO strmonnaie VALUES ('EUR', 'Euro'), ('USD', 'Dollar')"));
        window = std::make_unique<QWidget>();
        grid = new BoundGrid(messages, window.get());
        grid->setObjectName("DBGrid7");
        grid->hide();
    }
    void TearDown() override {
        window.reset();
        db.close();
        db = {};
        QSqlDatabase::removeDatabase(connection);
    }
    void list(const QString& where = "1") {
        ASSERT_TRUE(
            grid->setQuery(db, "SELECT rowid, mon_cle, mon_lib FROM strmonnaie WHERE " + where));
    }
    PickerBar* bar() { return pickerBarOf(grid); }

    QTemporaryDir dir;
    QString connection;
    QSqlDatabase db;
    ScriptedMessages messages;
    std::unique_ptr<QWidget> window;
    BoundGrid* grid = nullptr;
    int backs = 0;
};

TEST_F(PickerBarTest, ShownUnderTheGridWithItAndEscapeGoesBack) {
    auto* box = new QVBoxLayout(window.get());
    auto* before = new QWidget(window.get());
    box->addWidget(before);
    box->addWidget(grid);
    box->addWidget(new QWidget(window.get()));
    addPickerBar(grid, [this] { ++backs; });
    testing::showWindow(window.get());
    EXPECT_FALSE(bar()->isVisible());
    bar()->button()->click();  // a hidden picker has nothing to leave
    EXPECT_EQ(backs, 0);

    list();
    grid->show();
    testing::settle();
    EXPECT_TRUE(bar()->isVisible());
    EXPECT_EQ(box->indexOf(bar()), box->indexOf(grid) + 1);
    EXPECT_EQ(bar()->button()->text(), "&Retour");
    EXPECT_FALSE(bar()->emptyLabel()->isVisible());  // two rows to choose from

    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_EQ(backs, 1);
    bar()->button()->click();
    EXPECT_EQ(backs, 2);
    // Escape with the focus on the button goes back too.
    bar()->button()->setFocus();
    QTest::keyClick(bar()->button(), Qt::Key_Escape);
    EXPECT_EQ(backs, 3);

    grid->hide();
    EXPECT_FALSE(bar()->isVisible());

    // The window hides the control that had the focus to show the picker: the list takes it,
    // and an Escape that no control takes goes back too.
    auto* box2 = new QLineEdit(window.get());
    box->addWidget(box2);
    box2->show();
    box2->setFocus();
    testing::settle();
    box2->hide();
    grid->show();
    testing::settle();
    EXPECT_EQ(QApplication::focusWidget(), grid);
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_EQ(backs, 4);
}

TEST_F(PickerBarTest, AnEmptyListSaysSo) {
    new QVBoxLayout(window.get());
    window->layout()->addWidget(grid);
    addPickerBar(grid, [this] { ++backs; });
    testing::showWindow(window.get());
    list("mon_cle = 'XXX'");
    grid->show();
    testing::settle();
    ASSERT_TRUE(bar()->emptyLabel()->isVisible());
    EXPECT_EQ(bar()->emptyLabel()->text(), kEmptyPickerText);
    // Queried again with rows: the text goes.
    list();
    testing::settle();
    grid->viewport()->repaint();
    EXPECT_FALSE(bar()->emptyLabel()->isVisible());
}

// A grid laid in cells, then moved into other cells by its window after the band was added
// (as the partner windows do): the band follows it, on the row under its cells.
TEST_F(PickerBarTest, FollowsAGridMovedInAGridLayout) {
    auto* cells = new QGridLayout(window.get());
    cells->addWidget(new QWidget(window.get()), 0, 0);
    cells->addWidget(grid, 1, 0);
    addPickerBar(grid, [this] { ++backs; });
    cells->removeWidget(grid);
    cells->addWidget(grid, 0, 0, 3, 2);
    testing::showWindow(window.get());
    list();
    grid->show();
    testing::settle();
    int row = 0, column = 0, rows = 0, columns = 0;
    cells->getItemPosition(cells->indexOf(bar()), &row, &column, &rows, &columns);
    EXPECT_EQ(row, 3);
    EXPECT_EQ(column, 0);
    EXPECT_EQ(columns, 2);
    EXPECT_TRUE(bar()->isVisible());
}

}  // namespace
}  // namespace borvex::ui
