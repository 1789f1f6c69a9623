// A window placed over its caller: centred on it, and kept whole on the caller's screen.
#include "platform/ui/window_placement.h"

#include <gtest/gtest.h>

namespace borvex::ui {
namespace {

TEST(WindowPlacement, CentredOverTheCallerAndKeptOnTheScreen) {
    const QRect screen(0, 0, 1600, 1000);
    struct Case {
        const char* what;
        QRect caller;
        QSize size;
        QPoint at;
    };
    const Case cases[] = {
        {"centred", {100, 50, 1000, 800}, {400, 300}, {400, 300}},
        {"caller smaller than the window", {700, 400, 200, 100}, {400, 300}, {600, 300}},
        {"past the right and bottom edges", {1300, 800, 400, 300}, {400, 300}, {1200, 700}},
        {"past the left and top edges", {-300, -200, 400, 300}, {400, 300}, {0, 0}},
        {"larger than the screen: its top-left corner shows",
         {0, 0, 1600, 1000},
         {2000, 1200},
         {0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(centredOver(c.caller, c.size, screen), c.at) << c.what;
    // A screen that does not start at the origin (a second monitor, a panel on the left).
    EXPECT_EQ(centredOver({1600, 0, 200, 100}, {400, 300}, {1600, 0, 1280, 1024}), QPoint(1600, 0));
    EXPECT_EQ(centredOver({1700, 300, 800, 600}, {400, 300}, {1600, 0, 1280, 1024}),
              QPoint(1900, 450));
}

}  // namespace
}  // namespace borvex::ui
