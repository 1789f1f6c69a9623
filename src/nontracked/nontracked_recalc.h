#pragma once
// The recalculation of the stock of non-tracked articles (T_procalns, "Recalcul stock") over a
// period of days "yyyymmdd", both ends included:
//  1. every article whose genre art_aig is not "O" gets art_stk 0 (a Null genre is left alone);
//  2. each article of genre "K" gets the sum of its movements of strmvtstk in the period,
//     inventories "I" and entries "E" less exits "S" (kinds compared exactly; a Null quantity
//     counts nothing), rounded to two decimals;
//  3. the lines of the invoices and credit notes (own headers "ENT" of strface) and of the
//     delivery notes not invoiced (strlive, fac_cpt not "T") dated in the period are gathered
//     from the vente.mdb of the sales folders "KV\", "KW\" and "KX\" of the data folder into
//     strtristk of tristk.mdb (emptied first; it keeps them afterwards);
//  4. each article of genre "K" loses the total quantity of its lines, free-text lines "TX"
//     left out; credit-note lines carry negative quantities and so raise the stock. Lines of
//     tracked articles, of other genres or of unknown references change nothing.
//
// One transaction over borvex.mdb and tristk.mdb (the sales databases attached read-only): no
// workstation sees the stocks at 0 halfway, and a failure or a missing file (named in the
// DbError) leaves every stock and the work table as they were. Every step is one statement over
// the whole table, never one query per article or document.

#include <QString>
#include <QStringList>
#include <optional>

#include "nontracked/movements_report.h"
#include "platform/db/database.h"

namespace borvex::stock::recalc {

namespace msg {
inline const QString kNoDate = QStringLiteral("saisir une date");
using movements::msg::kBadEnd;    // "date fin non valide"
using movements::msg::kBadStart;  // "date début non valide"
inline const QString kStarting = QStringLiteral("debut du recalcul");
inline const QString kDone = QStringLiteral("Mise a jour article terminé");
}  // namespace msg

// A bound of the period not known (box empty or refused).
inline const QString kNoDateKey = QStringLiteral("00000000");

// The sales folders read, under the data folder.
inline const QStringList kSalesFolders = {QStringLiteral("KV\\"), QStringLiteral("KW\\"),
                                          QStringLiteral("KX\\")};

// The key of a date box left: "yyyymmdd" of a valid "dd/mm/yyyy", kNoDateKey for the empty box;
// nullopt for a text that is no date (the box refuses it).
std::optional<QString> periodKey(const QString& boxText);

struct RecalcResult {
    int reset = 0;          // articles other than "O" set to 0 first
    int fromMovements = 0;  // "K" articles given a stock by their movements
    int salesLines = 0;     // lines gathered into strtristk
    int soldArticles = 0;   // "K" articles lowered by their sales
};

// Recalculates over `triDeb`..`triFin` on `borvex` (a connection on borvex.mdb of `dataFolder`,
// outside any transaction). Throws DbError, with nothing changed, on any failure.
RecalcResult recalculateNonTrackedStock(db::Database& borvex, const QString& dataFolder,
                                        const QString& triDeb, const QString& triFin);

}  // namespace borvex::stock::recalc
