/*
 * Checks the values given to the sales writers and returns an empty text when they pass, or the
 * refusal message otherwise. Each check returns its first refusal, so the order of the tests
 * decides which message a caller sees.
 */
#include "sales/input_checks.h"

#include "partners/pickers.h"
#include "platform/text/number_text.h"
#include "sales/document_writer.h"
#include "sales/outcome.h"
#include "sales/tracked_lines.h"

namespace borvex::sales {

bool isKnownClient(db::Database& db, const QString& code) {
    // The empty code is refused before any lookup.
    return !code.isEmpty() && findClient(db, code).has_value();
}

QString checkDocumentClient(db::Database& db, const QString& client) {
    if (client.trimmed().isEmpty()) return msg::kClientRequired;
    if (!isKnownClient(db, client)) return msg::kNoSuchCode;
    return {};
}

QString checkReturnDepot(db::Database& db, const QString& depot) {
    if (depot.isEmpty()) return msg::kNoReturnDepot;
    if (!isKnownDepot(db, depot)) return msg::kUnknownDepot;
    return {};
}

QString checkTrackedLines(db::Database& db, DocKind kind, const TrackedLines& lines) {
    // Only credit notes need a return depot; its refusal comes before any price refusal.
    if (isCredit(kind))
        if (QString refusal = checkReturnDepot(db, lines.returnDepot); !refusal.isEmpty())
            return refusal;
    return checkLinePrice(lines.price);
}

QString checkLineQuantity(DocKind kind, double qte) {
    // The range check comes before the zero test, so a NaN reports "Quantité incorrecte".
    if (!text::isQuantity(qte)) return msg::kBadQuantity;
    if (qte == 0) return msg::kQuantityRequired;
    // Negative quantities pass only for credit kinds; zero was already refused.
    if (qte < 0 && !isCredit(kind)) return msg::kNegativeQuantity;
    return {};
}

QString checkLinePrice(const LinePrice& price) {
    // The net price derived from the tariff and the discount is checked too, since it can leave
    // the range when both inputs are in it.
    for (double v : {price.px, price.pa, price.remx, netPrice(price.px, price.remx)})
        if (!text::isAmount(v)) return msg::kBadAmount;
    return {};
}

QString checkLineAmounts(const LineAmounts& amounts) {
    for (double v : {amounts.pv, amounts.ht, amounts.ttc})
        if (!text::isAmount(v)) return msg::kBadAmount;
    return {};
}

}  // namespace borvex::sales
