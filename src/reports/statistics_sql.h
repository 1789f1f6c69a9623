#pragma once
// The INSERT ... SELECT that adds to statd the invoice and credit-note lines of one attached
// source database. Kept apart from the rebuild so the bench runs the very same statement.

#include <QString>

#include "reports/statistics_rebuild.h"

namespace borvex::reports {

// Adds to main.statd the lines of `source` (the alias of an attached vente.mdb, historic.mdb or
// veldanor.mdb) dated between the two bound parameters, "yyyymmdd" first and last day; the
// articles, clients, VAT rates, family groupings and PAN prices come from the attached `base`.
QString statisticsInsertSql(const QString& source, const QString& base,
                            const RebuildOptions& options);

// The VAT rate of a code that has no strparfac row: the pricing module's rule for documents
// whose default rate does not follow the year (sales::VatDefault::Always196).
inline constexpr double kStatisticsDefaultVatRate = 19.6;

}  // namespace borvex::reports
