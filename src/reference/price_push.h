#pragma once
// Pushing a reimbursement code's price including tax to the articles that carry the code:
// art_pv1 gets the price excluding tax at the rate of the article's VAT code, art_ttc and art_res
// the price itself.

#include <QString>

#include "data/pricing.h"
#include "platform/db/database.h"

namespace borvex::reference {

using data::priceExcludingTax;
using data::vatRate;

// The articles whose `codeColumn` ("art_lpp" or "art_tip") equals `code` exactly get the prices;
// one transaction. Returns the number of articles changed.
int pushCodePrice(db::Database& db, const QString& codeColumn, const QString& code,
                  double priceIncludingTax);

}  // namespace borvex::reference
