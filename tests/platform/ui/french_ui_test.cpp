// The interface reads French throughout: Qt's own buttons and dialogs, and lists sorted in
// French order. With BORVEX_SCREENSHOT_DIR set, writes what the user sees there as PNG files.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>

#include "fixtures/ui_harness.h"
#include "platform/db/schema.h"
#include "platform/ui/bound_grid.h"
#include "platform/ui/message_service.h"
#include "platform/ui/record_store.h"

namespace borvex::ui {
namespace {

void saveShot(const QPixmap& shot, const QString& name) {
    const QString dir = qEnvironmentVariable("BORVEX_SCREENSHOT_DIR");
    if (!dir.isEmpty()) shot.save(dir + "/" + name + ".png");
}

QString plain(QString buttonText) {
    return buttonText.remove(QLatin1Char('&'));  // the mnemonic
}

// ---- Qt's own texts ------------------------------------------------------------------------

struct SeenBox {
    QStringList buttons;
    QString defaultButton;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Runs `show` (which opens a modal box) and answers the box with `answer` once it is on screen.
SeenBox answerBox(const std::function<void()>& show, QMessageBox::StandardButton answer,
                  const QString& shotName) {
    SeenBox seen;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        poll.stop();
        for (QAbstractButton* b : box->buttons()) seen.buttons << plain(b->text());
        seen.buttons.sort();
        if (box->defaultButton()) seen.defaultButton = plain(box->defaultButton()->text());
        seen.title = box->windowTitle();
        seen.icon = box->icon();
        saveShot(box->grab(), shotName);
        box->button(answer)->click();
    });
    poll.start();
    show();
    return seen;
}

TEST(FrenchInterface, QuestionBoxesReadOuiNon) {
    DialogMessageService messages;
    const struct {
        bool defaultNo;
        QMessageBox::StandardButton answer;
        bool expected;
        const char* defaultButton;
        const char* shot;
    } cases[] = {
        {false, QMessageBox::Yes, true, "Oui", "question_oui_non"},
        {true, QMessageBox::No, false, "Non", "question_non_par_defaut"},
    };
    for (const auto& c : cases) {
        bool result = !c.expected;
        const SeenBox seen = answerBox(
            [&] { result = messages.ask("Edition triée par code ? ", Icon::Question, c.defaultNo); },
            c.answer, c.shot);
        EXPECT_EQ(seen.buttons, (QStringList{"Non", "Oui"}));
        EXPECT_EQ(seen.defaultButton, QString(c.defaultButton));
        EXPECT_EQ(seen.title, "BORVEX");
        EXPECT_EQ(seen.icon, QMessageBox::Question);
        EXPECT_EQ(result, c.expected);
    }
    const SeenBox ok = answerBox([&] { messages.inform("Ce code existe déjà"); }, QMessageBox::Ok,
                                 "message_ok");
    EXPECT_EQ(ok.buttons, QStringList{"OK"});
}

TEST(FrenchInterface, QtDialogsAreTranslated) {
    // The print and file dialogs take their texts from the same translation.
    EXPECT_EQ(plain(QCoreApplication::translate("QPrintDialog", "Print")), "Imprimer");
    EXPECT_EQ(plain(QCoreApplication::translate("QFileDialog", "&Open")), "Ouvrir");
    EXPECT_EQ(plain(QCoreApplication::translate("QPlatformTheme", "Cancel")), "Annuler");
    EXPECT_EQ(QLocale().language(), QLocale::French);
}

// ---- French order in lists -----------------------------------------------------------------

const QStringList kWords = {"Zèbre", "Écluse", "écrou", "Deuxième", "Dépôt", "abc"};
const QStringList kFrench = {"abc", "Dépôt", "Deuxième", "Écluse", "écrou", "Zèbre"};

class FrenchList : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        db = db::Database::openOrCreate(dir.filePath("borvex.mdb"));
        db::upgrade(db, {{"strliste",
                          {db::text("cod", 6), db::text("lib", 30), db::number("qte")},
                          {}}});
        const QList<double> quantities = {9, 100, 10, 1.5, 20, 1000};
        for (int i = 0; i < kWords.size(); ++i)
            db.exec("INSERT INTO strliste (cod, lib, qte) VALUES (?, ?, ?)",
                    {QString::number(i + 1).rightJustified(6, '0'), kWords[i], quantities[i]});
    }
    static QStringList texts(const QVector<db::Record>& rows, const char* field) {
        QStringList out;
        for (const db::Record& r : rows) out << r.text(field);
        return out;
    }
    static QList<double> numbers(const QVector<db::Record>& rows, const char* field) {
        QList<double> out;
        for (const db::Record& r : rows) out << r.number(field);
        return out;
    }

    QTemporaryDir dir;
    db::Database db;
};

TEST_F(FrenchList, GridHeaderSortsTextInFrenchOrderAndNumbersInNumericOrder) {
    ScriptedMessages messages;
    QWidget window;
    window.setWindowTitle("Liste triée");
    auto* grid = new BoundGrid(messages, &window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(grid);
    ASSERT_TRUE(grid->setQuery(db.handle(), "SELECT rowid, cod, lib, qte FROM strliste"));
    grid->hideField("rowid");
    grid->setCaptions({"", "Code", "Libellé", "Quantité"});
    grid->setTitle("Tri français");
    window.resize(420, 300);
    testing::showWindow(&window);

    auto shown = [&] {
        QVector<db::Record> rows;
        for (int r = 0; r < grid->queryModel()->loadedCount(); ++r)
            rows << grid->queryModel()->record(r);
        return rows;
    };
    auto clickHeader = [&](const char* field) {
        QHeaderView* header = grid->horizontalHeader();
        const int section = grid->queryModel()->fieldIndex(field);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(section) + 4, 4));
        testing::settle();
    };

    clickHeader("lib");
    EXPECT_EQ(grid->queryModel()->sortField(), "lib");
    EXPECT_EQ(texts(shown(), "lib"), kFrench);
    saveShot(window.grab(), "grille_tri_francais");

    clickHeader("qte");
    EXPECT_EQ(numbers(shown(), "qte"), (QList<double>{1.5, 9, 10, 20, 100, 1000}));
    ASSERT_TRUE(grid->queryModel()->sortBy("lib", Qt::DescendingOrder));
    EXPECT_EQ(texts(shown(), "lib"), QStringList(kFrench.rbegin(), kFrench.rend()));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(FrenchList, RecordListsAndPrintsFollowTheSameOrder) {
    const RecordStore store(db, RecordSpec{"strliste", {"cod"}, {}});
    EXPECT_EQ(texts(store.list("lib"), "lib"), kFrench);
    EXPECT_EQ(numbers(store.list("qte"), "qte"), (QList<double>{1.5, 9, 10, 20, 100, 1000}));
    EXPECT_EQ(texts(store.list(), "lib"), kWords);  // table order
    EXPECT_TRUE(store.listSql("lib").contains("COLLATE FRENCH"));
    EXPECT_FALSE(store.listSql("qte").contains("COLLATE"));
}

}  // namespace
}  // namespace borvex::ui
