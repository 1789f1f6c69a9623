#include "data/pricing.h"

#include "platform/text/codes.h"

namespace borvex::data {

std::optional<double> findVatRate(db::Database& db, const QString& vatCode) {
    const std::optional<db::Record> row = db.selectOne(
        "SELECT par1_tx FROM strparfac WHERE par1_cde = ? ORDER BY rowid LIMIT 1", {vatCode});
    if (!row) return std::nullopt;
    return row->number("par1_tx");
}

double vatRate(db::Database& db, const QString& vatCode) {
    return findVatRate(db, vatCode).value_or(kFallbackVatRate);
}

double priceExcludingTax(double priceIncludingTax, double rate) {
    return text::roundCents(priceIncludingTax / (100.0 + rate) * 100.0);
}

double priceIncludingTax(double priceExcludingTax, double rate) {
    return text::roundCents((rate + 100.0) * priceExcludingTax / 100.0);
}

}  // namespace borvex::data
