#pragma once
// Inventory movements at a date (second frame of T_procalns): one movement "I" per article whose
// counted quantity stk1_art + stk2_art - stk3_art is not 0 (a Null among them counts no
// movement), written into strmvtstk of stocks.mdb, which nothing else reads. The movement takes
// ref_art as reference, col_art as col_stk, the comment "INVENTAIRE AU " and the date; its price
// is 0, or ta17_art rounded to four decimals in installation KP, where an article whose stk_art
// is "N" gets no movement.
//
// One transaction on stocks.mdb, borvex.mdb attached read-only and read in one statement: a
// failure adds no movement.

#include <QString>
#include <functional>
#include <optional>

#include "nontracked/movements_posting.h"
#include "nontracked/nontracked_recalc.h"
#include "platform/db/database.h"
#include "stock/stock_rules.h"

namespace borvex::stock::inventory {

namespace msg {
using recalc::msg::kNoDate;                                     // "saisir une date"
inline const QString& kBadDate = movements::msg::kInvalidDate;  // "date invalide"
inline const QString kNoArticle = QStringLiteral("Aucun article");
inline const QString kAskPrefix =
    QStringLiteral("Voulez-vous générer des écritures d'inventaire au ");
inline const QString kAskSuffix = QStringLiteral(" ? ");
inline const QString kDeclined = QStringLiteral("Recalcul terminé");
inline const QString kDone = QStringLiteral("génération inventaire terminée");
inline const QString kRecalcNeeded =
    QStringLiteral("Vous devez faire un reclacul du stock à partir de ce nouvel inventaire");
inline const QString kCommentPrefix = QStringLiteral("INVENTAIRE AU ");
}  // namespace msg

// The inventory date box at "&Validation": filled, and a real date.
std::optional<Refusal> checkInventoryDate(const QString& datInv);

enum class Outcome {
    NoArticle,  // the article table is empty: nothing written
    Declined,   // the question answered No: nothing written
    Generated,
};
struct InventoryResult {
    Outcome outcome = Outcome::NoArticle;
    int movements = 0;
};

// Generates the movements dated `datInv` (a valid "dd/mm/yyyy"), after `confirm` (asked with the
// question text) says Yes. Throws DbError (a missing stocks.mdb or borvex.mdb, named) with
// nothing written.
InventoryResult generateInventoryMovements(const QString& dataFolder, const QString& codInst,
                                           const QString& datInv,
                                           const std::function<bool(const QString&)>& confirm);

}  // namespace borvex::stock::inventory
