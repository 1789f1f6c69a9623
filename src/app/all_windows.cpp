#include "app/all_windows.h"

#include "maintenance/register.h"
#include "printing/register.h"
#include "reference/register.h"

namespace borvex::app {

namespace {

// One registration function per area, in the order the areas are registered.
constexpr void (*kAreas[])(shell::AppContext&) = {
    &reference::registerWindows,
    &maintenance::registerWindows,
    &printing::registerWindows,
};

}  // namespace

void registerAllWindows(shell::AppContext& ctx) {
    for (const auto area : kAreas) area(ctx);
}

}  // namespace borvex::app
