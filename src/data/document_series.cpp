/*
 * Gives the next fac_no of a header table, counting only the rows that match kSeriesRowCondition.
 */
#include "data/document_series.h"

namespace borvex::data {

qint64 nextSeriesNumber(db::Database& db, const QString& headerTable) {
    return db::nextNumber(db, headerTable, QStringLiteral("fac_no"), kSeriesRowCondition);
}

}  // namespace borvex::data
