#pragma once
// The stock movement reports of non-tracked articles (T_nsvedt): a selection of strmvtstk by
// dates, kind and reference, shown in any column order and printed in that order as one of four
// cumulative reports. Every movement prints on its own line (designation from strarticle, or
// "Référence Inconnue"); the totals are split by kind: entries "E", exits "S", inventories "I"
// (any other kind is printed and counted nowhere), the final figure being I + E - S. A Null
// quantity or price counts 0.

#include <QString>
#include <optional>

#include "platform/db/database.h"
#include "platform/print/printer.h"
#include "stock/stock_entry_screen.h"
#include "stock/stock_rules.h"

namespace borvex::stock::movements {

namespace msg {
inline const QString kReferenceMissing = QStringLiteral("Veuillez saisir une référence");
inline const QString kBadStart = QStringLiteral("date début non valide");
inline const QString kBadEnd = QStringLiteral("date fin non valide");
inline const QString kEndBeforeStart = QStringLiteral("date fin < date début");
inline const QString kCannotSort = QStringLiteral("impossible de trier sur cette colonne");
inline const QString kPrintWarning = QStringLiteral(
    "ATTENTION : L'EDITION SERA EDITEE AVEC LE MEME CRITERE DE TRI QUE L'AFFICHAGE CI-DESSUS");
}  // namespace msg

// What the selection frame holds.
struct ReportSelection {
    int kind = 0;  // Option2: 0 Tous, 1 Inventaire, 2 Entrées, 3 Sorties
    QString start = QStringLiteral("__/__/____");  // Mskdeb
    QString end = QStringLiteral("__/__/____");    // Mskfin
    bool oneReference = false;                     // Option1 "Un"
    QString reference;                             // txtselref
};
// The checks of "&Valider", in order: reference, start date, end date, end before start.
std::optional<Refusal> checkSelection(const ReportSelection& s);

// The selected movements without order (the base of every sort), and ordered.
struct MovementQuery {
    QString where;  // "" or a condition on strmvtstk
    QVariantList params;
    QString orderBy = QStringLiteral("ref_stk, tri_stk");
};
MovementQuery selectionQuery(const ReportSelection& s);
// The list DBGrid1: rowid, ref_stk, eta_stk, qte_stk, pri_stk, tri_stk, dat_stk, com_stk,
// memo_stk of the selection in its order.
ListQuery listQuery(const MovementQuery& q);

// The list's columns: 0 "Référence", 1 "E/S", 2 "Quantité", 3 "Prix", 4 (tri_stk), 5 "Date",
// 6 "Commentaires", 7 "COMMENTAIRES". A click on a title orders by its field ("Date" by
// tri_stk); the long comment refuses. nullopt: refused, the order stays.
std::optional<QString> sortField(int column);

enum class ReportLayout {
    QuantityByReference = 0,  // "Cumul quantité par référence"
    QuantityGlobal = 1,       // "Cumul quantité global"
    ValuedByReference = 2,    // "Cumul valorisé par référence"
    ValuedGlobal = 3,         // "Cumul valorisé global"
};

// Prints the selection in its order on the printer (page header, one line per movement, the
// totals) and ends the document. An empty selection prints the page header alone.
void printReport(print::Printer& printer, db::Database& db, const MovementQuery& q,
                 ReportLayout layout);

}  // namespace borvex::stock::movements
