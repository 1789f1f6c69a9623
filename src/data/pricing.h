#pragma once
// VAT rates of the billing codes and the two prices of an article or a code: the one rule for
// every window that turns a price including tax into one excluding tax, or back.

#include <QString>
#include <optional>

#include "platform/db/database.h"

namespace borvex::data {

// The rate used when a VAT code has no row in strparfac.
inline constexpr double kFallbackVatRate = 5.5;

// par1_tx of the first strparfac row of the code; nullopt when the code has no row.
std::optional<double> findVatRate(db::Database& db, const QString& vatCode);
// The same, 5.5 when the code has no row.
double vatRate(db::Database& db, const QString& vatCode);

// Price excluding tax, rounded to two decimals as "#####0.00" shows it.
double priceExcludingTax(double priceIncludingTax, double rate);
// Price including tax, rounded to two decimals as "#####0.00" shows it.
double priceIncludingTax(double priceExcludingTax, double rate);

}  // namespace borvex::data
