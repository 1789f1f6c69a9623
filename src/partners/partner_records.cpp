/*
 * Maps each Partner kind to its table with its code and name columns, and builds the queries the
 * client and supplier windows run on them. It proposes the next free six-digit code, locates a
 * record by exact code or by the first code at or after a given one, lists records by code or by
 * name prefix, and removes or saves a record through a RecordStore keyed on the code column.
 * Lookups return the rowid with the code so the windows can position on that row, and ties on a
 * code or name are ordered by rowid. storedCode gives the padded form that new-code checks and the
 * code boxes share.
 */
#include "partners/partner_records.h"

#include "platform/db/collation.h"
#include "platform/db/prefix_match.h"
#include "platform/text/codes.h"

namespace borvex::partners {

namespace {

const PartnerTable kClients{QStringLiteral("strclient"), QStringLiteral("clt_cod"),
                            QStringLiteral("clt_nom")};
const PartnerTable kSuppliers{QStringLiteral("strfournis"), QStringLiteral("fou_cod"),
                              QStringLiteral("fou_nom")};

// The largest six-digit number.
constexpr qint64 kHighestCode = 999999;

// Six-digit codes, the only numeric form the windows write: in the code index their text order
// is their numeric order. The range condition lets the index serve the walk.
QString numericCodeCondition(const QString& code) {
    // BETWEEN keeps a range the index can use; the length and the GLOB leave out any code that is
    // not exactly six digits, such as "12A456" or "00012".
    return code + " BETWEEN '000000' AND '999999' AND length(" + code + ") = 6 AND " + code +
           " NOT GLOB '*[^0-9]*'";
}

}  // namespace

const PartnerTable& partnerTable(Partner kind) {
    return kind == Partner::Client ? kClients : kSuppliers;
}

ui::RecordSpec partnerSpec(Partner kind) {
    const PartnerTable& t = partnerTable(kind);
    // The record's key is the code column alone.
    return {t.table, {t.code}, {}};
}

QString storedCode(const QString& typed) {
    // The typed code padded to kCodeWidth, then put through boxText; checkNewCode and the code
    // boxes both use it, so what is typed and what is looked up agree.
    return boxText(text::padCode(typed, kCodeWidth));
}

QString proposeCode(db::Database& db, Partner kind) {
    const PartnerTable& t = partnerTable(kind);
    const QString numeric = numericCodeCondition(t.code);
    const QVariant highest = db.scalar("SELECT " + t.code + " FROM " + t.table + " WHERE " +
                                       numeric + " ORDER BY " + t.code + " DESC LIMIT 1");
    // No numeric code yet gives 1; a highest code of "000041" gives 42, proposed as "000042".
    const qint64 next = highest.isNull() ? 1 : highest.toString().toLongLong() + 1;
    auto taken = [&](qint64 n) {
        return db.selectOne("SELECT 1 FROM " + t.table + " WHERE " + t.code + " = ? LIMIT 1",
                            {text::padCode(n, kCodeWidth)})
            .has_value();
    };
    if (next <= kHighestCode) return text::padCode(next, kCodeWidth);
    // Every number up to the highest code is used or skipped: take the lowest free one, the
    // code after the first six-digit code whose successor is free.
    if (!taken(1)) return text::padCode(1, kCodeWidth);
    // The lowest six-digit code below "999999" whose successor, padded back to six digits, is
    // absent: with "000001", "000002" and "000004" it finds "000002", and "000003" is proposed.
    const QVariant gap = db.scalar(
        "SELECT c." + t.code + " FROM " + t.table + " c WHERE " + numericCodeCondition("c." + t.code) +
        " AND c." + t.code + " < '999999' AND NOT EXISTS (SELECT 1 FROM " + t.table + " d WHERE d." +
        t.code + " = substr('00000' || (CAST(c." + t.code + " AS INTEGER) + 1), -6)) ORDER BY c." +
        t.code + " LIMIT 1");
    // Every number from 1 to 999999 taken: an empty code.
    if (gap.isNull()) return {};
    return text::padCode(gap.toString().toLongLong() + 1, kCodeWidth);
}

NewCodeCheck checkNewCode(db::Database& db, Partner kind, const QString& typed) {
    NewCodeCheck c;
    c.code = storedCode(typed);
    // exists reflects the padded code, not the typed text.
    c.exists = findCode(db, kind, c.code).has_value();
    return c;
}

std::optional<RowPosition> returnPosition(db::Database& db, Partner kind,
                                          const QString& returnCode) {
    const PartnerTable& t = partnerTable(kind);
    // The first code at or after returnCode, so a deleted "000015" leads to "000016"; with none at
    // or after it, nullopt.
    const auto row = db.selectOne("SELECT rowid, " + t.code + " FROM " + t.table + " WHERE " +
                                      t.code + " >= ? ORDER BY " + t.code + ", rowid LIMIT 1",
                                  {returnCode});
    if (!row) return std::nullopt;
    return RowPosition{row->value("rowid").toLongLong(), row->text(t.code)};
}

std::optional<RowPosition> findCode(db::Database& db, Partner kind, const QString& code) {
    const PartnerTable& t = partnerTable(kind);
    // With duplicate codes, the row with the lowest rowid.
    const auto row = db.selectOne("SELECT rowid, " + t.code + " FROM " + t.table + " WHERE " +
                                      t.code + " = ? ORDER BY rowid LIMIT 1",
                                  {code});
    if (!row) return std::nullopt;
    return RowPosition{row->value("rowid").toLongLong(), row->text(t.code)};
}

PartnerSearch PartnerSearch::byCode(Partner kind) {
    PartnerSearch s;
    s.kind_ = kind;
    s.order_ = partnerTable(kind).code;
    return s;
}

PartnerSearch PartnerSearch::byName(Partner kind, const QString& nameBox) {
    PartnerSearch s;
    s.kind_ = kind;
    s.order_ = partnerTable(kind).name;
    s.where_ = db::beginsWithClause(s.order_);
    // The name search matches the trimmed box as a prefix, through beginsWithClause and its
    // bounds.
    s.params_ = db::beginsWithBounds(nameBox.trimmed());
    return s;
}

QString PartnerSearch::sql(const QStringList& columns, const QString& orderBy) const {
    const PartnerTable& t = partnerTable(kind_);
    // Only a column the list shows sorts it (its name goes into the text). Codes sort on their
    // index; other columns, all text, in French order.
    const QStringList sortable = columns.isEmpty() ? QStringList{t.code, t.name} : columns;
    // An orderBy outside the shown columns, or any column other than code and name when none are
    // given, falls back to the search's own order; the match ignores case.
    const QString column =
        !orderBy.isEmpty() && sortable.contains(orderBy, Qt::CaseInsensitive) ? orderBy : order_;
    const QString order =
        db::orderTerm(column, column.compare(t.code, Qt::CaseInsensitive) != 0);
    QString sql = "SELECT rowid, " + (columns.isEmpty() ? QStringLiteral("*") : columns.join(", ")) +
                  " FROM " + t.table;
    if (!where_.isEmpty()) sql += " WHERE " + where_;
    // rowid as the last key fixes the order of rows that tie on the sort column.
    return sql + " ORDER BY " + order + ", rowid";
}

QVector<db::Record> PartnerSearch::rows(db::Database& db, const QStringList& columns,
                                        const QString& orderBy) const {
    return db.select(sql(columns, orderBy), params_);
}

bool removePartner(db::Database& db, Partner kind, const QString& code) {
    ui::RecordStore store(db, partnerSpec(kind));
    // Removes by the code key through RecordStore; its result is returned as is.
    return store.removeFirst({code});
}

namespace detail {

SaveResult savePartner(db::Database& db, Partner kind, EditMode mode, const QString& returnCode,
                       const db::Record& row, bool existsReturnsTyped) {
    const QString code = row.text(partnerTable(kind).code);
    ui::RecordStore store(db, partnerSpec(kind));
    SaveResult r;
    r.returnCode = returnCode;
    // Create passes no key; Modify passes returnCode, the code the window returned to.
    r.outcome = store.save(mode == EditMode::Create ? QStringList{} : QStringList{returnCode}, row);
    switch (r.outcome) {
    case ui::SaveOutcome::Created:
    case ui::SaveOutcome::Updated:
        r.written = true;
        // After a write the window returns to the saved record's code.
        r.returnCode = code;
        break;
    case ui::SaveOutcome::AlreadyExists:
        r.message = msg::kCodeExiste;
        // The typed code becomes the return code only when creating and existsReturnsTyped is set;
        // otherwise the caller's stays.
        if (mode == EditMode::Create && existsReturnsTyped) r.returnCode = code;
        break;
    case ui::SaveOutcome::DoesNotExist:
        // Browsing, the edit band saves the record of the code box only when it exists.
        if (mode == EditMode::Modify) r.message = msg::kCodeInexistant;
        break;
    }
    return r;
}

}  // namespace detail

}  // namespace borvex::partners
