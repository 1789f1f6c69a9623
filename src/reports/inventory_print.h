#pragma once
// The printed inventories of T_stkedt, portrait, Arial Narrow, a line every 250 twips from Y 1600
// (50 lines a page): "INVENTAIRE PRODUITS" of the selected units in one of four editions, valued
// at each unit's purchase price, and "INVENTAIRE ARTICLES" valued at the average purchase price.

#include <QString>
#include <QVector>
#include <functional>

#include "platform/db/database.h"
#include "platform/print/printer.h"

namespace borvex::reports {

inline constexpr int kInventoryLinesPerPage = 50;

// The units in the order of their edition (InventoryOrder): by immatriculation, by reference with
// a line per reference, by depot and reference with a line per reference and per depot, or one
// line per depot. `detailed`: unit lines under the reference lines, bold subtotals; otherwise
// only the subtotal lines (the edition by immatriculation prints its unit lines either way).
// `depotLabel` names a depot ("" for none). Ends the job.
struct UnitEditionOptions {
    int edition = 3;
    bool detailed = false;
    QString txtSel;
    QString company;
    std::function<QString(const QString&)> depotLabel;
};
void printUnitInventory(print::Printer& printer, const QVector<db::Record>& units,
                        const UnitEditionOptions& options);

// The articles (art_ref, art_li1, art_stk, art_pam), headed "INVENTAIRE ARTICLES", followed by
// " AU " and `date` when one is given. Ends the job.
void printArticleInventory(print::Printer& printer, const QVector<db::Record>& articles,
                           const QString& txtSel, const QString& company, const QString& date);

}  // namespace borvex::reports
