#include "platform/db/sql_rounding.h"

#include <sqlite3.h>

#include <array>
#include <cmath>

#include "platform/text/decimal_text.h"

namespace borvex::db {

namespace {

constexpr std::array<double, 9> kPowers = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};

// Below this scaled magnitude, 15 significant digits keep six digits past the rounding place
// and the product's own error is under 1e-6: only a fraction close to one half can round
// otherwise than through text, and that case goes to text.
constexpr double kFastLimit = 1e9;
constexpr double kHalfMargin = 1e-5;

void roundToFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const int decimals = argc > 1 ? sqlite3_value_int(argv[1]) : 2;
    sqlite3_result_double(context, roundHalfAway(sqlite3_value_double(argv[0]), decimals));
}

}  // namespace

double roundHalfAway(double value, int decimals) {
    if (decimals < 0) decimals = 0;
    if (value == 0.0 || !std::isfinite(value)) return 0.0;
    if (decimals < static_cast<int>(kPowers.size())) {
        const double power = kPowers[static_cast<std::size_t>(decimals)];
        const double scaled = std::fabs(value) * power;
        if (scaled < kFastLimit) {
            const double whole = std::floor(scaled);
            const double fraction = scaled - whole;
            if (std::fabs(fraction - 0.5) > kHalfMargin) {
                const double kept = fraction > 0.5 ? whole + 1 : whole;
                if (kept == 0.0) return 0.0;  // never "-0"
                // An integer over a power of ten, both exact: the double nearest the decimal.
                return value < 0 ? -(kept / power) : kept / power;
            }
        }
    }
    return text::roundTo(value, decimals);
}

bool registerRoundFunction(sqlite3* handle) {
    if (!handle) return false;
    const QByteArray name = kRoundFunction.toLatin1();
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    for (int argc : {1, 2}) {
        if (sqlite3_create_function_v2(handle, name.constData(), argc, flags, nullptr,
                                       roundToFunction, nullptr, nullptr, nullptr) != SQLITE_OK)
            return false;
    }
    return true;
}

}  // namespace borvex::db
