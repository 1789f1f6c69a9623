// A record window keeps its width through its states: bands shown and hidden must not leave
// the window wider than it opened.
#include <gtest/gtest.h>

#include <QApplication>

#include "fixtures/ui_harness.h"
#include "reference/T_param.h"
#include "reference_fixture.h"

using namespace borvex;

namespace {

TEST(RecordWindowSize, CreateAndSaveKeepTheWidth) {
    borvex::testing::ReferenceContext rc("KA");
    rc.state.sel_param = "REP";
    rc.windows.registerWindow("T_param", [&] { return new reference::T_param(rc.ctx); });
    QWidget* w = rc.windows.open("T_param");
    QApplication::processEvents();
    const QSize opened = w->size();

    borvex::testing::click(w, "CmdAjout");
    borvex::testing::type(w, "Txtnum", "R7");
    borvex::testing::type(w, "txtlib", "Jean");
    borvex::testing::click(w, "cmdvalide");
    QApplication::processEvents();

    EXPECT_EQ(rc.db.scalar("SELECT COUNT(*) FROM strparam WHERE num_par = 'R7'").toInt(), 1);
    EXPECT_EQ(w->size().width(), opened.width());
    rc.windows.unloadAll();
}

}  // namespace
