/*
 * Reads documents for printing. Free functions read record fields under the print rules (Null as
 * "" or 0). DocumentSource queries the header and line tables named by its DocTables, plus
 * reference tables on the same connection. range() and newest() yield keys of the form load()
 * takes. load() assembles a PrintDocument from the header table's ENT and note rows and from the
 * line table in the requested order.
 */
#include "printing/print_document.h"

#include <cmath>

#include "platform/text/decimal_text.h"
#include "platform/text/format_patterns.h"
#include "sales/document_rows.h"
#include "sales/document_writer.h"

namespace borvex::printing {

bool isNull(const db::Record& row, const QString& field) {
    return row.value(field).isNull();
}

QString text(const db::Record& row, const QString& field) {
    return row.text(field);
}

bool filled(const db::Record& row, const QString& field) {
    const QVariant v = row.value(field);
    // Both Null and "" fail; a number 0 passes, since its text is "0".
    return !v.isNull() && !v.toString().isEmpty();
}

double amount(const db::Record& row, const QString& field) {
    return row.number(field);
}

QString formatted(const db::Record& row, const QString& field, const QString& pattern) {
    const QVariant v = row.value(field);
    // Null gives an empty text rather than a formatted zero.
    return v.isNull() ? QString() : text::format(v.toDouble(), pattern);
}

double asPrinted(double value) {
    // Rounded to two decimals, so a sum of these values matches the sum of the figures as printed.
    return text::roundTo(value, 2);
}

LineKind lineKind(const db::Record& line) {
    // The order matters. A TX line is free text even with an immatriculation or a quantity, and an
    // immatriculation wins over the quantity test. Example: no fac_imm and a Null fac_qte read as
    // amount 0, giving Designation.
    if (text(line, "fac_ref") == sales::kFreeTextRef) return LineKind::FreeText;
    if (filled(line, "fac_imm")) return LineKind::Unit;
    return amount(line, "fac_qte") == 0 ? LineKind::Designation : LineKind::Article;
}

// Mirrors lineKind: true exactly for Article and Unit lines, so a unit with quantity 0 still
// counts.
bool countsInSums(const db::Record& line) {
    if (text(line, "fac_ref") == sales::kFreeTextRef) return false;
    return filled(line, "fac_imm") || amount(line, "fac_qte") != 0;
}

const db::Record* PrintDocument::note(const QString& number) const {
    // The first match in load order wins; a Null fac_blv never matches, even an empty number.
    for (const db::Record& n : notes)
        if (!isNull(n, "fac_blv") && text(n, "fac_blv") == number) return &n;
    return nullptr;
}

bool PrintDocument::hasNegativeLine() const {
    for (const db::Record& l : lines)
        if (amount(l, "fac_qte") < 0) return true;
    return false;
}

DocumentSource::DocumentSource(db::Database& db, const sales::DocTables& tables)
    : db_(db), tables_(tables) {}

QString DocumentSource::rangeQuery() const {
    return QStringLiteral(
               "SELECT DISTINCT fac_aa, fac_no FROM %1 WHERE fac_no BETWEEN ? AND ? AND "
               "fac_lg = ? ORDER BY fac_aa, fac_no")
        .arg(db::Database::quoted(tables_.header));
}

QVector<sales::DocumentKey> DocumentSource::range(const QString& first, const QString& last) {
    QVector<sales::DocumentKey> keys;
    // A reversed range returns no keys without querying. Texts compare lexically, which matches
    // number order only for equal-length texts such as 000009 and 000010.
    if (last < first) return keys;
    // DISTINCT with the header-row filter gives one key per document; the same number may appear
    // under several years.
    for (const db::Record& r : db_.select(rangeQuery(), {first, last, sales::kHeaderRow}))
        keys.push_back({r.text("fac_aa"), r.text("fac_no")});
    return keys;
}

std::optional<sales::DocumentKey> DocumentSource::newest(const QString& number) {
    // The highest fac_aa comes first, so LIMIT 1 keeps the newest year.
    const auto row =
        db_.selectOne(QStringLiteral("SELECT fac_aa FROM %1 WHERE fac_no = ? AND fac_lg = ? "
                                     "ORDER BY fac_aa DESC LIMIT 1")
                          .arg(db::Database::quoted(tables_.header)),
                      {number, sales::kHeaderRow});
    if (!row) return std::nullopt;
    return sales::DocumentKey{row->text("fac_aa"), number};
}

PrintDocument DocumentSource::load(const sales::DocumentKey& key, LineOrder order) {
    PrintDocument doc;
    doc.key = key;
    bool haveHeader = false;
    // Header-table rows of this key: the ENT row and the note rows, ordered by fac_lg, then rowid.
    for (db::Record& r :
         db_.select(QStringLiteral("SELECT * FROM %1 WHERE fac_aa = ? AND fac_no = ? "
                                   "ORDER BY fac_lg, rowid")
                        .arg(db::Database::quoted(tables_.header)),
                    {key.year, key.number})) {
        if (text(r, "fac_lg") == sales::kHeaderRow) {
            // Only the first ENT row is kept; any further ENT row is skipped, not added to the
            // notes.
            if (!haveHeader) doc.header = std::move(r);
            haveHeader = true;
        } else {
            doc.notes.push_back(std::move(r));
        }
    }
    // Checked after the whole result is read; a key that has only note rows throws too.
    if (!haveHeader)
        throw db::DbError(db::err::kNoCurrentRecord,
                          QStringLiteral("Document %1 introuvable").arg(key.number));
    QString orderBy;
    // Every order ends with fac_lg, rowid, so lines tied on the grouping fields keep the Detail
    // order among themselves.
    switch (order) {
        case LineOrder::Detail:
            orderBy = QStringLiteral("fac_lg, rowid");
            break;
        case LineOrder::RecapByLot:
            orderBy = QStringLiteral("fac_nbl, fac_ref, fac_id1, fac_id2, fac_lg, rowid");
            break;
        case LineOrder::RecapByPrice:
            orderBy = QStringLiteral("fac_nbl, fac_ref, fac_px, fac_lg, rowid");
            break;
    }
    // Placeholder rows are left out. orderBy comes only from the fixed texts above, so only the
    // table name needs quoting.
    doc.lines = db_.select(QStringLiteral("SELECT * FROM %1 WHERE fac_aa = ? AND fac_no = ? AND "
                                          "fac_lg <> ? ORDER BY %2")
                               .arg(db::Database::quoted(tables_.lines), orderBy),
                           {key.year, key.number, sales::kPlaceholderLine});
    return doc;
}

std::optional<QString> DocumentSource::clientVatNumber(const QString& client) {
    const auto row = db_.selectOne(
        QStringLiteral("SELECT clt_nic FROM strclient WHERE clt_cod = ? LIMIT 1"), {client});
    // A client row whose clt_nic is Null is treated like a missing client.
    if (!row || isNull(*row, "clt_nic")) return std::nullopt;
    return row->text("clt_nic");
}

std::optional<double> DocumentSource::vatRate(const QString& code) {
    const auto row = db_.selectOne(
        QStringLiteral("SELECT par1_tx FROM strparfac WHERE par1_cde = ? ORDER BY rowid LIMIT 1"),
        {code});
    if (!row) return std::nullopt;
    // A rate row with a Null par1_tx gives 0 here, not nullopt.
    return row->number("par1_tx");
}

std::optional<QString> DocumentSource::lppLabel(const QString& code) {
    const auto row = db_.selectOne(
        QStringLiteral("SELECT lpp_lib FROM strlpp WHERE lpp_code = ? ORDER BY rowid LIMIT 1"),
        {code});
    if (!row) return std::nullopt;
    return text(*row, "lpp_lib");
}

std::optional<QString> DocumentSource::paymentLabel(const QString& code) {
    const auto row = db_.selectOne(
        QStringLiteral("SELECT lib_rglt FROM strparrgt WHERE cde_rglt = ? ORDER BY rowid LIMIT 1"),
        {code});
    if (!row) return std::nullopt;
    return row->text("lib_rglt");
}

std::optional<QString> DocumentSource::shippingLabel(const QString& code) {
    const auto row = db_.selectOne(
        QStringLiteral("SELECT lib_par FROM strparam WHERE cod_par = 'E' AND num_par = ? "
                       "ORDER BY rowid LIMIT 1"),
        {code});
    if (!row) return std::nullopt;
    return row->text("lib_par");
}

void DocumentSource::writeHeader(const sales::DocumentKey& key, const db::Record& values) {
    // The three key fields select the ENT row alone; note rows share year and number but differ in
    // fac_lg.
    db::Record where;
    where.set("fac_aa", key.year);
    where.set("fac_no", key.number);
    where.set("fac_lg", sales::kHeaderRow);
    db_.update(tables_.header, where, values);
}

}  // namespace borvex::printing
