/*
 * Maps the five sales document kinds to their type_doc codes, their header and line tables and the
 * state a sold or returned unit takes. kindByLines works the kind out again from whether any line
 * is negative, so a document of the invoice or slip tables switches between sale and credit as its
 * lines change, while a delivery note stays one. The functions keep no state and read no database.
 */
#include "sales/document_kind.h"

namespace borvex::sales {

// The comparison is exact and case-sensitive: "liv" or " LIV" gives nullopt, just like any unknown
// code.
std::optional<DocKind> kindFromTypeDoc(const QString& typeDoc) {
    if (typeDoc == QLatin1String("LIV")) return DocKind::Delivery;
    if (typeDoc == QLatin1String("FAC")) return DocKind::Invoice;
    if (typeDoc == QLatin1String("AVO")) return DocKind::Credit;
    if (typeDoc == QLatin1String("CSG")) return DocKind::Consignment;
    if (typeDoc == QLatin1String("AVG")) return DocKind::ConsignmentCredit;
    return std::nullopt;
}

QString typeDocOf(DocKind kind) {
    switch (kind) {
        case DocKind::Delivery:
            return QStringLiteral("LIV");
        case DocKind::Invoice:
            return QStringLiteral("FAC");
        case DocKind::Credit:
            return QStringLiteral("AVO");
        case DocKind::Consignment:
            return QStringLiteral("CSG");
        case DocKind::ConsignmentCredit:
            return QStringLiteral("AVG");
    }
    // Reached only when `kind` holds a value outside the enumerators; the empty string then goes
    // back.
    return {};
}

// A credit note shares its sale's table pair, so the tables alone never tell sale from credit;
// documentKind reads the lines for that.
DocTables tablesOf(DocKind kind) {
    switch (kind) {
        case DocKind::Delivery:
            return {QStringLiteral("strlive"), QStringLiteral("strlivl")};
        case DocKind::Invoice:
        case DocKind::Credit:
            return {QStringLiteral("strface"), QStringLiteral("strfacl")};
        case DocKind::Consignment:
        case DocKind::ConsignmentCredit:
            return {QStringLiteral("strcsge"), QStringLiteral("strcsgl")};
    }
    return {};
}

bool isCredit(DocKind kind) {
    return kind == DocKind::Credit || kind == DocKind::ConsignmentCredit;
}

QString unitStateAfter(DocKind kind) {
    // The credit test comes first: ConsignmentCredit gives "N", Consignment "O", Delivery "L".
    if (isCredit(kind)) return QStringLiteral("N");
    return kind == DocKind::Delivery ? QStringLiteral("L") : QStringLiteral("O");
}

// Delivery ignores the flag; Invoice with a negative line gives Credit, and Credit with none gives
// Invoice back, so a credit whose negative lines are deleted reads as an invoice again.
DocKind kindByLines(DocKind kind, bool hasNegativeLine) {
    switch (kind) {
        case DocKind::Delivery:
            return DocKind::Delivery;
        case DocKind::Invoice:
        case DocKind::Credit:
            return hasNegativeLine ? DocKind::Credit : DocKind::Invoice;
        case DocKind::Consignment:
        case DocKind::ConsignmentCredit:
            return hasNegativeLine ? DocKind::ConsignmentCredit : DocKind::Consignment;
    }
    return kind;
}

}  // namespace borvex::sales
