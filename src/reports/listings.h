#pragma once
// The printed unit listings: "TRACABILITE" of the implanted units (T_tracab, T_tracabv) and
// "LISTE DES PRODUITS" of the product listing's work table (T_proedt), plain or one client a
// page. Portrait pages in Arial Narrow, a row every 300 twips under column bars.

#include <QString>
#include <QVector>

#include "platform/db/database.h"
#include "platform/print/printer.h"

namespace borvex::reports {

// Pages of `rows` units at `perPage` a page (0 for none).
int pageCount(int rows, int perPage);

// The traceability listing holds 44 units a page.
inline constexpr int kUnitsPerPage = 44;
// Prints the selection (pro_ann, imm_art, ref_art, pro_li1, reg_pat, reg_dat) and ends the job.
void printImplantedListing(print::Printer& printer, const QVector<db::Record>& units,
                           const QString& txtSel, const QString& company);

// The product listing: 44 rows a page, 39 for KM whose header stands 1700 twips lower.
int productRowsPerPage(const QString& inst);
// Prints the work table's rows (the columns of workTableSql) and ends the job. `byClient`: one
// client a page, headed "Client : " and its code ("Dépôt Initial" without client).
void printProductListing(print::Printer& printer, const QVector<db::Record>& rows,
                         const QString& txtSel, const QString& company, const QString& inst,
                         bool byClient);

}  // namespace borvex::reports
