/*
 * Registers the windows of every area by calling each function of a fixed table in turn with the
 * shared context. Registration order is therefore table order, with the accounting area last.
 */
#include "app/all_windows.h"

#include "accounting/register.h"
#include "articles/register.h"
#include "exchange/register.h"
#include "maintenance/register.h"
#include "nontracked/register.h"
#include "partners/register.h"
#include "printing/register.h"
#include "reference/register.h"
#include "reports/register.h"
#include "reports/statement_register.h"
#include "sales/register.h"
#include "stock/register.h"

namespace borvex::app {

namespace {

// One registration function per area, in the order the areas are registered.
constexpr void (*kAreas[])(shell::AppContext&) = {
    &reference::registerWindows,
    &articles::registerWindows,
    &maintenance::registerWindows,
    &partners::registerWindows,
    &stock::registerWindows,
    &stock::registerNonTrackedWindows,
    &reports::registerWindows,
    &reports::registerStatementWindows,
    &sales::registerWindows,
    &printing::registerWindows,
    &exchange::registerWindows,
    &accounting::registerWindows,
};

}  // namespace

void registerAllWindows(shell::AppContext& ctx) {
    // Each function gets the same context; a function added to kAreas runs at its position in the
    // table.
    for (const auto area : kAreas) area(ctx);
}

}  // namespace borvex::app
