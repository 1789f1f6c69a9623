/*
 * Browsing, client, currency, payment-mode and header helpers shared by proformas and non-tracked
 * invoices. The lookups either run a short query on the given database at once or return a
 * ListQuery, SQL plus bound parameters, for a picker to run later. The header path builds
 * HeaderValues through headerValues, which adds surgeon, carrier and voucher to the shared fields.
 * It then passes them to checkHeaderEntry, whose refusal comes back as a stock::Refusal with the
 * same message and focus.
 */
#include "sales/plain_documents.h"

#include "platform/db/prefix_match.h"
#include "platform/text/codes.h"
#include "platform/text/format_patterns.h"
#include "sales/document_entry.h"
#include "sales/header_boxes.h"
#include "sales/pricing.h"

namespace borvex::sales::plain {

// ---- Browsing ----

DocumentKey keyOf(const db::Record& header) {
    // The key is the year fac_aa and the number fac_no, both read as text from the header row.
    return {header.text("fac_aa"), header.text("fac_no")};
}

QString documentNumber(const QString& typed) {
    // Trimmed before padding, so surrounding spaces never count toward the six characters.
    return text::padCode(typed.trimmed(), 6);
}

bool clientHasDocuments(db::Database& db, const QString& client) {
    // Only existence matters: LIMIT 1 stops at the first header, and an invalid scalar is read as
    // no row.
    return db.scalar("SELECT 1 FROM strface WHERE fac_clt = ? LIMIT 1", {client}).isValid();
}

int lineCount(db::Database& db, const DocumentKey& key) {
    // COUNT(*) always yields one row, so a document with only its '000' placeholder gives 0.
    return db
        .scalar("SELECT COUNT(*) FROM strfacl WHERE fac_aa = ? AND fac_no = ? AND fac_lg <> '000'",
                {key.year, key.number})
        .toInt();
}

// ---- Client ----

ListQuery clientsByName(const QString& typed) {
    const QString name = typed.trimmed();
    // beginsWithBounds and beginsWithClause together build a prefix match on clt_nom; rowid breaks
    // ties between equal names so the order is stable.
    QVariantList params = db::beginsWithBounds(name);
    return {QStringLiteral("SELECT rowid, clt_cod, clt_nom, clt_l5 FROM strclient WHERE ") +
                db::beginsWithClause(QStringLiteral("clt_nom")) +
                QStringLiteral(" ORDER BY clt_nom COLLATE FRENCH, rowid"),
            params};
}

// ---- Currency ----

CurrencyCheck checkCurrency(db::Database& db, const QString& code) {
    CurrencyCheck c;
    const auto m = db.selectOne(
        "SELECT mon_lib FROM strmonnaie WHERE mon_cle = ? ORDER BY rowid LIMIT 1", {code});
    // Without a currency row, found stays false and label and euro stay empty.
    if (!m) return c;
    c.found = true;
    c.label = m->text("mon_lib");
    c.euro = text::format(*euroRate(db, code), QStringLiteral("General Number"));
    return c;
}

ListQuery currencyList() {
    return {QStringLiteral("SELECT rowid, mon_cle, mon_lib, mon_euro FROM strmonnaie"), {}};
}

// ---- Footer ----

ListQuery paymentModes(const QString& orderBy) {
    QString sql = QStringLiteral("SELECT rowid, cde_rglt, lib_rglt, A, B, C FROM strparrgt");
    // A column name cannot be a bound parameter, so it is quoted and appended; without orderBy no
    // order is requested.
    if (!orderBy.isEmpty()) sql += QStringLiteral(" ORDER BY ") + db::Database::quoted(orderBy);
    return {sql, {}};
}

// ---- Header ----

HeaderValues sharedHeaderValues(const HeaderFields& in) {
    HeaderValues h;
    h.date = in.Mskdatf;
    h.client = in.txtclt;
    h.name = in.Txtnom;
    h.address = in.address;
    h.rep = in.Txtrep;
    h.vatRegime = in.txtexp;
    h.orderRef = in.txtrefc;
    // The order date is converted by orderDateToStore, while the document date Mskdatf is passed
    // on as typed.
    h.orderDate = orderDateToStore(in.Mskdatc);
    h.currency = in.Txtmon;
    return h;
}

HeaderValues headerValues(const HeaderInput& in) {
    HeaderValues h = sharedHeaderValues(in);
    h.surgeon = in.txtchr;
    h.carrier = in.txttrs;
    h.voucher = in.txtbtr;
    return h;
}

std::optional<Refusal> checkHeader(db::Database& db, const HeaderInput& in) {
    // nullopt means every header check passed; otherwise the first refusal keeps its message and
    // the box to focus.
    if (const auto r = checkHeaderEntry(db, headerValues(in))) return Refusal(r->message, r->focus);
    return std::nullopt;
}

}  // namespace borvex::sales::plain
