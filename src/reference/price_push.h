#pragma once
// Pushing a reimbursement code's price including tax to the articles that carry the code:
// art_pv1 gets the price excluding tax at the rate of the article's VAT code, art_ttc and art_res
// the price itself.

#include <QString>

#include "platform/db/database.h"

namespace borvex::reference {

// Rate of a VAT code: par1_tx of the first strparfac row of the code, 5.5 when there is none.
double vatRate(db::Database& db, const QString& vatCode);

// Price excluding tax, rounded to two decimals as "#####0.00" shows it.
double priceExcludingTax(double priceIncludingTax, double rate);

// The articles whose `codeColumn` ("art_lpp" or "art_tip") equals `code` exactly get the prices;
// one transaction. Returns the number of articles changed.
int pushCodePrice(db::Database& db, const QString& codeColumn, const QString& code,
                  double priceIncludingTax);

}  // namespace borvex::reference
