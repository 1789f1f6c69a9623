#pragma once
// Rounding inside SQL as the application rounds (text::roundTo: 15 significant digits, then half
// away from zero), so that amounts computed by an INSERT ... SELECT equal the ones computed in
// C++. SQLite's own round() works on the binary value and may differ on halves (1.005).
//
// Every connection gets ROUNDTO(x, decimals) and ROUNDTO(x) (to the cent); Null gives Null.

#include <QString>

struct sqlite3;

namespace borvex::db {

inline const QString kRoundFunction = QStringLiteral("ROUNDTO");

// Registers ROUNDTO on a connection; false when SQLite refuses it.
bool registerRoundFunction(sqlite3* handle);

// The value ROUNDTO gives: text::roundTo(value, decimals), computed without text where the
// result cannot depend on the 15-digit step.
double roundHalfAway(double value, int decimals);

}  // namespace borvex::db
