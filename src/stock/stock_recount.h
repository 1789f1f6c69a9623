#pragma once
// The recount of tracked stock (T_procal, "Recalcul du stock"): every article tracked unit by
// unit (art_aig "O") gets as art_stk the number of its units not invoiced (tes_vte other than
// "O": in stock, in a consignment depot, delivered, inside an instrument set; a Null state is
// not counted). Prices are not recounted; other articles are neither read nor written.
//
// One transaction: every tracked article is set to 0, then each gets its count from one grouped
// count of the units; a failure leaves every article as it was.
//
// The sales documents lower art_stk by the line quantity as soon as a unit is delivered ("L") or
// invoiced ("O"), while this count (and the recount after a unit's save) still counts delivered
// units: the two agree on units in stock and invoiced units, and a recount run while delivery
// notes are not yet invoiced gives their units back to the stock until the invoice.

#include <QString>

#include "platform/db/database.h"

namespace borvex::stock {

// Texts of the window.
inline const QString kRecountRunning = QStringLiteral("TRAITEMENT EN COURS");
inline const QString kRecountDone = QStringLiteral("TRAITEMENT TERMINE");
// A recount that failed: nothing was changed.
inline const QString kRecountStopped = QStringLiteral("TRAITEMENT INTERROMPU");
inline const QString kRecountStartMessage = QStringLiteral("Debut du traitement");
inline const QString kRecountEndMessage = QStringLiteral("Fin du traitement");

struct RecountResult {
    int articles = 0;   // tracked articles set
    int withUnits = 0;  // of which had units counted
};
RecountResult recountTrackedStock(db::Database& db);

// The grouped count, read on the ref_art index (the bench prints its plan).
QString groupedCountSql();

}  // namespace borvex::stock
