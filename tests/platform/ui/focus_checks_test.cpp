#include "platform/ui/focus_checks.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "fixtures/qt_printers.h"
#include "fixtures/ui_harness.h"
#include "platform/db/db_error.h"

namespace borvex::ui {
namespace {

using testing::click;
using testing::focusedName;
using testing::focusOn;
using testing::settle;
using testing::type;

// Shows real modal boxes, closed a moment later as a user would, so that the focus really
// goes to a message box and comes back.
class RealBoxes : public ScriptedMessages {
public:
    void inform(const QString& text, Icon icon, const QString& title = QString()) override {
        ScriptedMessages::inform(text, icon, title);
        QMessageBox box(QMessageBox::Warning, "BORVEX", text, QMessageBox::Ok,
                        QApplication::activeWindow());
        QTimer::singleShot(30, &box, [&box] { box.accept(); });
        box.exec();
    }
};

class FocusChecksTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        for (const char* name : {"txtcod", "txtlib"}) {
            auto* box = new QLineEdit(&window);
            box->setObjectName(name);
            layout->addWidget(box);
        }
        auto* button = new QPushButton("Valider", &window);
        button->setObjectName("cmdval");
        layout->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        testing::showWindow(&window);
    }
    // A check in the manner of the windows: an empty box is refused with a message.
    FocusChecks::Check refuseEmpty(const QString& name, int& runs) {
        return [this, name, &runs] {
            ++runs;
            if (!testing::textOf(&window, name).isEmpty()) return true;
            messages.inform("Zone obligatoire " + name, Icon::Exclamation);
            return false;
        };
    }

    RealBoxes messages;
    QWidget window;
    FocusChecks checks{messages};
    int clicks = 0;
};

TEST_F(FocusChecksTest, RefusalShowsOneBoxAndGivesTheFocusBackWithoutLooping) {
    int codRuns = 0, libRuns = 0;
    checks.add(testing::child(&window, "txtcod"), refuseEmpty("txtcod", codRuns));
    checks.add(testing::child(&window, "txtlib"), refuseEmpty("txtlib", libRuns));

    focusOn(&window, "txtcod");
    focusOn(&window, "txtlib");  // leaves txtcod empty: its check refuses
    settle();

    EXPECT_EQ(codRuns, 1);
    EXPECT_EQ(libRuns, 0);  // the focus taken back from txtlib ran no check there
    EXPECT_EQ(messages.shown, QStringList({"Zone obligatoire txtcod"}));
    EXPECT_EQ(focusedName(), "txtcod");
}

TEST_F(FocusChecksTest, AcceptedTextLetsTheFocusGoOn) {
    int codRuns = 0;
    checks.add(testing::child(&window, "txtcod"), refuseEmpty("txtcod", codRuns));
    type(&window, "txtcod", "FAM");
    focusOn(&window, "txtlib");
    EXPECT_EQ(codRuns, 1);
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(focusedName(), "txtlib");
}

TEST_F(FocusChecksTest, ClickAfterARefusedBoxIsLost) {
    int codRuns = 0;
    checks.add(testing::child(&window, "txtcod"), refuseEmpty("txtcod", codRuns));
    focusOn(&window, "txtcod");
    EXPECT_FALSE(click(&window, "cmdval"));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(focusedName(), "txtcod");

    type(&window, "txtcod", "FAM");
    EXPECT_TRUE(click(&window, "cmdval"));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(codRuns, 2);
}

// The user's own click: the press moves the focus to the button, the release clicks. The
// release comes at once (both in one batch of window events) or once the check has run.
TEST_F(FocusChecksTest, AMouseClickThatLeavesABoxActsOnceWhenItsCheckPasses) {
    enum class Check { Passes, PassesWithAMessage, Refuses };
    const struct {
        Check check;
        bool releaseAfterTheCheck;
        int clicks;
    } cases[] = {
        {Check::Passes, false, 1},
        {Check::Passes, true, 1},
        {Check::PassesWithAMessage, false, 1},
        {Check::PassesWithAMessage, true, 1},
        {Check::Refuses, false, 0},
        {Check::Refuses, true, 0},
    };
    QStringList order;
    Check check = Check::Passes;
    checks.add(testing::child(&window, "txtcod"), [&] {
        order << "check";
        if (check == Check::Passes) return true;
        messages.inform(check == Check::Refuses ? "Code obligatoire" : "Code inconnu",
                        Icon::Exclamation);
        return check != Check::Refuses;
    });
    auto* button = testing::child<QPushButton>(&window, "cmdval");
    QObject::connect(button, &QPushButton::clicked, [&] { order << "click"; });
    for (const auto& c : cases) {
        const std::string label =
            std::to_string(int(c.check)) + "/" + std::to_string(c.releaseAfterTheCheck);
        check = c.check;
        type(&window, "txtcod", "X");
        order.clear();
        clicks = 0;
        if (c.releaseAfterTheCheck) {
            QTest::mousePress(button, Qt::LeftButton);
            settle();
            QTest::mouseRelease(button, Qt::LeftButton);
        } else {
            QTest::mouseClick(button, Qt::LeftButton);
        }
        settle();
        EXPECT_EQ(clicks, c.clicks) << label;
        EXPECT_EQ(order.value(0), QString("check")) << label;  // the check comes before the click
        EXPECT_EQ(order.size(), 1 + c.clicks) << label;
        EXPECT_FALSE(button->isDown()) << label;
        EXPECT_EQ(focusedName(), QString(c.clicks ? "cmdval" : "txtcod")) << label;
    }
}

TEST_F(FocusChecksTest, AShortcutOfAButtonChecksTheBoxFirst) {
    int codRuns = 0;
    checks.add(testing::child(&window, "txtcod"), refuseEmpty("txtcod", codRuns));
    testing::child<QPushButton>(&window, "cmdval")->setText("&Valider");
    focusOn(&window, "txtcod");
    QTest::keyClick(&window, Qt::Key_V, Qt::AltModifier);
    QTest::qWait(150);  // a shortcut's click comes once the button has been seen down
    settle();
    EXPECT_EQ(codRuns, 1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(messages.shown, QStringList({"Zone obligatoire txtcod"}));
    EXPECT_EQ(focusedName(), QString("txtcod"));

    type(&window, "txtcod", "FAM");
    QTest::keyClick(&window, Qt::Key_V, Qt::AltModifier);
    QTest::qWait(150);
    settle();
    EXPECT_EQ(codRuns, 2);
    EXPECT_EQ(clicks, 1);
}

TEST_F(FocusChecksTest, FocusLostToAnotherWindowRunsNoCheck) {
    int codRuns = 0;
    checks.add(testing::child(&window, "txtcod"), refuseEmpty("txtcod", codRuns));
    focusOn(&window, "txtcod");
    QWidget other;
    auto* box = new QLineEdit(&other);
    box->setObjectName("txtautre");
    testing::showWindow(&other);
    focusOn(&other, "txtautre");
    EXPECT_EQ(codRuns, 0);
}

TEST_F(FocusChecksTest, AFailingCheckIsReportedAndTheFocusStaysWhereItWent) {
    checks.add(testing::child(&window, "txtcod"),
               []() -> bool { throw db::DbError(3000, "Base inaccessible"); });
    focusOn(&window, "txtcod");
    focusOn(&window, "txtlib");
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].contains("Base inaccessible"));
    EXPECT_EQ(focusedName(), "txtlib");
}

}  // namespace
}  // namespace borvex::ui
