#include "platform/ui/window_registry.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>

#include "fixtures/ui_harness.h"
#include "platform/db/db_error.h"
#include "platform/ui/message_service.h"
#include "platform/ui/window_setup.h"

namespace borvex::ui {
namespace {

using testing::settle;

// A window whose constructor is its load handler: it counts the loads.
struct CountingWindow : QWidget {
    explicit CountingWindow(int& loads) {
        ++loads;
        auto* box = new QLineEdit(this);
        box->setObjectName("txtcod");
    }
};

class WindowRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        registry.registerWindow("T_param", [this] { return new CountingWindow(loads); });
    }
    void TearDown() override {
        registry.unloadAll();
        settle();
    }
    WindowRegistry registry;
    int loads = 0;
};

TEST_F(WindowRegistryTest, LoadedNamesListsTheWindowsStillAlive) {
    registry.registerWindow("T_partarif", [this] { return new CountingWindow(loads); });
    EXPECT_TRUE(registry.loadedNames().isEmpty());
    registry.load("T_partarif");
    registry.open("T_param");
    EXPECT_EQ(registry.loadedNames(), (QStringList{"T_param", "T_partarif"}));
    registry.find("T_partarif")->close();  // closed by its title bar: deleted
    settle();
    EXPECT_EQ(registry.loadedNames(), QStringList{"T_param"});
}

TEST_F(WindowRegistryTest, OpeningTwiceKeepsOneInstanceAndItsState) {
    QWidget* first = registry.open("T_param");
    ASSERT_NE(first, nullptr);
    testing::child<QLineEdit>(first, "txtcod")->setText("FAM");
    registry.hide("T_param");
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(registry.isLoaded("T_param"));

    QWidget* second = registry.open("T_param");
    EXPECT_EQ(second, first);
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(testing::textOf(second, "txtcod"), "FAM");
}

TEST_F(WindowRegistryTest, UnloadDestroysSoTheLoadRunsAgain) {
    QPointer<QWidget> first = registry.open("T_param");
    testing::child<QLineEdit>(first, "txtcod")->setText("FAM");
    registry.unload("T_param");
    EXPECT_FALSE(registry.isLoaded("T_param"));
    settle();
    EXPECT_TRUE(first.isNull());

    QWidget* again = registry.open("T_param");
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(testing::textOf(again, "txtcod"), "");
}

TEST_F(WindowRegistryTest, ClosingByTheTitleBarUnloads) {
    QWidget* window = registry.open("T_param");
    window->close();
    settle();
    EXPECT_FALSE(registry.isLoaded("T_param"));
    registry.open("T_param");
    EXPECT_EQ(loads, 2);
}

TEST_F(WindowRegistryTest, LoadDoesNotShowAndUnknownNamesGiveNothing) {
    QWidget* window = registry.load("T_param");
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->objectName(), "T_param");
    EXPECT_EQ(registry.open("T_inconnu"), nullptr);
    EXPECT_FALSE(registry.isRegistered("T_inconnu"));
}

// A window whose load fails (its database is missing, say): it reports it and says so.
struct FailingWindow : QWidget, LoadOutcome {
    explicit FailingWindow(MessageService& messages) {
        messages.inform("L'erreur suivante s'est produite:");
        new QLineEdit(this);
    }
    bool loadFailed() const override { return true; }
};

TEST(WindowRegistryLoadFailure, AWindowThatFailsToLoadIsNeverShown) {
    ScriptedMessages messages;
    WindowRegistry registry;
    registry.setReporter(&messages);
    QPointer<QWidget> failed;
    registry.registerWindow("T_parlpp", [&] { return failed = new FailingWindow(messages); });
    registry.registerWindow("T_parrem", []() -> QWidget* {
        throw db::DbError(db::err::kFileNotFound, "Fichier introuvable : borvex.mdb");
    });
    EXPECT_EQ(registry.open("T_parlpp"), nullptr);
    EXPECT_FALSE(registry.isLoaded("T_parlpp"));
    ASSERT_FALSE(failed.isNull());
    EXPECT_FALSE(failed->isVisible());
    settle();
    EXPECT_TRUE(failed.isNull());  // destroyed: the next open loads again

    EXPECT_EQ(registry.open("T_parrem"), nullptr);  // what the load throws is reported
    EXPECT_FALSE(registry.isLoaded("T_parrem"));
    ASSERT_EQ(messages.shown.size(), 2);
    EXPECT_TRUE(messages.shown[1].contains("Fichier introuvable : borvex.mdb"));
    EXPECT_TRUE(messages.shown[1].contains("3024"));
    EXPECT_EQ(registry.registeredNames(), (QStringList{"T_parlpp", "T_parrem"}));
}

TEST(WindowSetupTest, CentresOnTheScreenEvenWhenLarger) {
    EXPECT_EQ(centredPosition({15360, 11520}, {4000, 3000}), QPoint(5680, 4260));
    EXPECT_EQ(centredPosition({800, 600}, {1000, 700}), QPoint(-100, -50));

    QWidget window;
    window.resize(200, 100);
    init_fenetre(window, "Mot de passe");
    EXPECT_EQ(window.windowTitle(), "Mot de passe");
    EXPECT_EQ(window.windowState(), Qt::WindowNoState);
}


// A window that places itself (init_fenetre) before its controls exist, as the windows do.
struct LateLayoutWindow : QWidget {
    explicit LateLayoutWindow(QSize least) {
        init_fenetre(*this, "Gestion des clients");
        auto* layout = new QVBoxLayout(this);
        auto* body = new QWidget(this);
        body->setMinimumSize(least);
        layout->addWidget(body);
    }
};

TEST(WindowPlacementTest, FirstShowingCentresTheWholeWindowOnTheScreen) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    WindowRegistry registry;
    const QSize small(area.width() / 2, area.height() / 2);
    registry.registerWindow("T_fouges", [small] { return new LateLayoutWindow(small); });
    registry.registerWindow("t_cltges",
                            [area] { return new LateLayoutWindow(area.size() + QSize(200, 150)); });

    // The main window, framed as the others will be.
    QWidget menu;
    testing::showWindow(&menu);
    settle();

    // Centred at the size of its controls, not at the size it had when it was built, its frame
    // included.
    QWidget* w = registry.open("T_fouges");
    ASSERT_NE(w, nullptr);
    settle();
    EXPECT_GE(w->width(), small.width());
    EXPECT_EQ(w->pos(), area.topLeft() + centredPosition(area.size(), w->frameGeometry().size()));
    EXPECT_TRUE(area.contains(w->frameGeometry()));

    // Moved by the user, hidden and shown again: it stays where it was put.
    w->move(area.topLeft() + QPoint(5, 7));
    registry.hide("T_fouges");
    registry.open("T_fouges");
    EXPECT_EQ(w->pos(), area.topLeft() + QPoint(5, 7));

    // Larger than the screen: its top-left corner (title bar, first controls) stays on it.
    QWidget* large = registry.open("t_cltges");
    ASSERT_NE(large, nullptr);
    settle();
    EXPECT_EQ(large->pos(), area.topLeft());
    registry.unloadAll();
    settle();
}

// The frame a window takes on a 1600 x 1000 screen (and on one with a task bar above), for the
// sizes the windows really take.
TEST(WindowPlacementTest, TheFrameIsKeptWithinTheFreeArea) {
    const QRect screen(0, 0, 1600, 1000);
    const QRect belowBar(0, 30, 1600, 970);
    const struct {
        const char* what;
        QRect area, frame;
        QSize least;
        QRect kept;
    } cases[] = {
        {"inside", screen, {250, 140, 1104, 754}, {}, {250, 140, 1104, 754}},
        {"past the right", screen, {250, 140, 1377, 754}, {1377, 400}, {223, 140, 1377, 754}},
        {"past the bottom", screen, {445, 176, 714, 860}, {714, 860}, {445, 140, 714, 860}},
        {"under a task bar", belowBar, {445, 0, 714, 860}, {714, 860}, {445, 30, 714, 860}},
        {"too tall: shorter", belowBar, {10, 20, 700, 1200}, {700, 600}, {10, 30, 700, 970}},
        {"least too tall", belowBar, {10, 20, 700, 1200}, {700, 1100}, {10, 30, 700, 1100}},
        {"off the left", screen, {-50, 100, 400, 300}, {}, {0, 100, 400, 300}},
    };
    for (const auto& c : cases) EXPECT_EQ(keptWithin(c.frame, c.least, c.area), c.kept) << c.what;

    // The first showing centres the frame, title bar and borders included.
    EXPECT_EQ(firstFrame({1104, 754}, {}, screen), QRect(248, 123, 1104, 754));
    EXPECT_EQ(firstFrame({1104, 1024}, {1104, 700}, screen), QRect(248, 0, 1104, 1000));
}

// A window whose size was asked for before its controls were filled (smaller than they need),
// and one that grows later (a frame shown): both stay within the screen's free area.
TEST(WindowPlacementTest, WindowsStayWithinTheScreenAsTheyReallyAreAndWhenTheyGrow) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    WindowRegistry registry;
    registry.registerWindow("T_btrges", [area] {
        auto* w = new QWidget;
        w->resize(area.width() / 2, area.height() / 2);  // before the long labels came
        auto* layout = new QVBoxLayout(w);
        auto* labels = new QWidget(w);
        labels->setMinimumSize(area.width() - 40, 100);
        layout->addWidget(labels);
        return w;
    });
    registry.registerWindow("T_proges", [] {
        auto* w = new QWidget;
        auto* layout = new QVBoxLayout(w);
        auto* browse = new QWidget(w);
        browse->setMinimumSize(300, 200);
        layout->addWidget(browse);
        auto* entry = new QWidget(w);
        entry->setObjectName("Frment");
        entry->hide();
        layout->addWidget(entry);
        return w;
    });

    QWidget* slips = registry.open("T_btrges");
    settle();
    EXPECT_GE(slips->width(), area.width() - 40);
    EXPECT_TRUE(area.contains(slips->frameGeometry())) << slips->frameGeometry().right();

    QWidget* units = registry.open("T_proges");
    settle();
    EXPECT_TRUE(area.contains(units->frameGeometry()));
    auto* entry = testing::child<QWidget>(units, "Frment");
    entry->setMinimumSize(300, area.height() - 260);
    entry->show();  // the stock entry frame
    settle();
    EXPECT_GE(units->height(), area.height() - 260);
    EXPECT_TRUE(area.contains(units->frameGeometry())) << units->frameGeometry().bottom();
    registry.unloadAll();
    settle();
}

// Labels and a frame caption holding texts of another program's length (tens of thousands of
// characters), side by side, at the opening and set later: the window stays within the screen,
// while a label of ordinary text keeps its whole width.
TEST(WindowPlacementTest, OutsizedTextsNeverTakeTheWindowPastTheScreen) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QString huge(20000, QLatin1Char('W'));
    WindowRegistry registry;
    registry.registerWindow("T_fouges", [huge] {
        auto* w = new QWidget;
        auto* layout = new QHBoxLayout(w);
        auto* caption = new QLabel("Fournisseur :", w);
        caption->setObjectName("caption");
        layout->addWidget(caption);
        for (const char* name : {"Lblclt", "lblrglt"}) {
            auto* label = new QLabel(huge, w);
            label->setObjectName(name);
            layout->addWidget(label);
        }
        auto* frame = new QGroupBox(huge, w);
        layout->addWidget(frame);
        auto* later = new QLabel("court", w);
        later->setObjectName("later");
        layout->addWidget(later);
        return w;
    });
    QWidget* w = registry.open("T_fouges");
    settle();
    EXPECT_TRUE(area.contains(w->frameGeometry())) << w->frameGeometry().width();
    auto* caption = testing::child<QLabel>(w, "caption");
    EXPECT_GE(caption->width(), caption->sizeHint().width());
    testing::child<QLabel>(w, "later")->setText(huge);
    settle();
    EXPECT_TRUE(area.contains(w->frameGeometry())) << w->frameGeometry().width();
    EXPECT_LE(w->minimumSizeHint().width(), area.width());
    registry.unloadAll();
    settle();
}

}  // namespace
}  // namespace borvex::ui
