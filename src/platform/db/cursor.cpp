#include "platform/db/cursor.h"

#include <QRegularExpression>
#include <algorithm>
#include <numeric>

#include "platform/db/native_statement.h"

namespace borvex::db {

namespace {

[[noreturn]] void noCurrentRecord() {
    throw DbError(err::kNoCurrentRecord, QStringLiteral("Aucun enregistrement en cours."));
}

// ORDER BY terms split at the commas that separate them (not those inside parentheses or
// quotes, as in "substr(a, 1, 2)").
QStringList orderTerms(const QString& orderBy) {
    QStringList terms;
    int depth = 0;
    QChar quote;
    qsizetype start = 0;
    for (qsizetype i = 0; i < orderBy.size(); ++i) {
        const QChar c = orderBy[i];
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == '\'' || c == '"' || c == '`') {
            quote = c;
        } else if (c == '[') {
            quote = ']';
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (c == ',' && depth == 0) {
            terms << orderBy.mid(start, i - start).trimmed();
            start = i + 1;
        }
    }
    terms << orderBy.mid(start).trimmed();
    terms.removeAll(QString());
    return terms;
}

// The same order read from the end: ASC and DESC swap, and so do NULLS FIRST and LAST
// (SQLite puts nulls first going up, last going down, so a plain term reverses exactly).
QString reversedTerm(QString term) {
    static const QRegularExpression nullsRe(QStringLiteral("\\s+NULLS\\s+(FIRST|LAST)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression directionRe(QStringLiteral("\\s+(ASC|DESC)$"),
                                                QRegularExpression::CaseInsensitiveOption);
    QString nulls;
    QRegularExpressionMatch m = nullsRe.match(term);
    if (m.hasMatch()) {
        nulls = m.captured(1).compare(QLatin1String("FIRST"), Qt::CaseInsensitive) == 0
                    ? QStringLiteral(" NULLS LAST")
                    : QStringLiteral(" NULLS FIRST");
        term.truncate(m.capturedStart());
    }
    bool descending = false;
    m = directionRe.match(term);
    if (m.hasMatch()) {
        descending = m.captured(1).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
        term.truncate(m.capturedStart());
    }
    return term + (descending ? QStringLiteral(" ASC") : QStringLiteral(" DESC")) + nulls;
}

// " WHERE (a) AND (b)" of the conditions given, "" when there is none.
QString whereClause(const QStringList& conditions) {
    QStringList parts;
    for (const QString& c : conditions)
        if (!c.trimmed().isEmpty()) parts << '(' + c + ')';
    return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(" AND ");
}

}  // namespace

Cursor::Cursor(Database& db, CursorQuery query) : db_(&db), query_(std::move(query)) {
    const QStringList terms = orderTerms(query_.orderBy);
    QStringList backward;
    for (const QString& t : terms) backward << reversedTerm(t);
    forwardOrder_ = (terms + QStringList{QStringLiteral("rowid")}).join(QStringLiteral(", "));
    backwardOrder_ =
        (backward + QStringList{QStringLiteral("rowid DESC")}).join(QStringLiteral(", "));
    requery();
}

void Cursor::requery() {
    QString sql =
        QStringLiteral("SELECT rowid FROM %1").arg(query_.table) + whereClause({query_.where});
    // Table order is sorted here: SQLite may then read the keys from the narrowest index
    // instead of walking every page of the table.
    const bool tableOrder = query_.orderBy.trimmed().isEmpty();
    if (!tableOrder) sql += QStringLiteral(" ORDER BY ") + forwardOrder_;
    std::unique_ptr<detail::NativeStatement> oneOff;
    keys_ = db_->statementFor(sql, oneOff).selectKeys(query_.params);
    if (tableOrder) std::sort(keys_.begin(), keys_.end());
    keysAscending_ = tableOrder || std::is_sorted(keys_.begin(), keys_.end());
    byKey_.clear();
    row_ = Record();
    pos_ = -1;
    if (!keys_.empty()) settle(0, Direction::Forward);
}

bool Cursor::bof() const {
    return keys_.empty() || pos_ < 0;
}

bool Cursor::eof() const {
    return keys_.empty() || pos_ >= count();
}

bool Cursor::readRow(qint64 rowid) {
    const QString columns = query_.columns.isEmpty()
                                ? QStringLiteral("rowid, *")
                                : QStringLiteral("rowid, ") + query_.columns.join(", ");
    const QString sql =
        QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(columns, query_.table);
    std::unique_ptr<detail::NativeStatement> oneOff;
    std::optional<Record> row = db_->statementFor(sql, oneOff).selectOne({rowid});
    if (!row) return false;
    row_ = std::move(*row);
    return true;
}

void Cursor::forgetKey(int pos) {
    keys_.erase(keys_.begin() + pos);
    if (!byKey_.empty()) {
        byKey_.erase(std::find(byKey_.begin(), byKey_.end(), pos));
        for (int& p : byKey_)
            if (p > pos) --p;
    }
    if (pos < pos_) --pos_;
}

void Cursor::settle(int pos, Direction dir) {
    while (pos >= 0 && pos < count()) {
        if (readRow(keys_[pos])) {
            pos_ = pos;
            return;
        }
        forgetKey(pos);  // deleted since the keys were read
        if (dir == Direction::Backward) --pos;
    }
    row_ = Record();
    pos_ = dir == Direction::Forward ? count() : -1;
}

int Cursor::positionOf(qint64 rowid) {
    if (keysAscending_) {
        const auto it = std::lower_bound(keys_.begin(), keys_.end(), rowid);
        return it != keys_.end() && *it == rowid ? int(it - keys_.begin()) : -1;
    }
    if (byKey_.empty() && !keys_.empty()) {
        byKey_.resize(keys_.size());
        std::iota(byKey_.begin(), byKey_.end(), 0);
        std::sort(byKey_.begin(), byKey_.end(), [&](int a, int b) { return keys_[a] < keys_[b]; });
    }
    const auto it = std::lower_bound(byKey_.begin(), byKey_.end(), rowid,
                                     [&](int p, qint64 k) { return keys_[p] < k; });
    return it != byKey_.end() && keys_[*it] == rowid ? *it : -1;
}

void Cursor::moveFirst() {
    if (keys_.empty()) noCurrentRecord();
    settle(0, Direction::Forward);
}

void Cursor::moveLast() {
    if (keys_.empty()) noCurrentRecord();
    settle(count() - 1, Direction::Backward);
}

void Cursor::moveNext() {
    if (eof()) noCurrentRecord();
    settle(pos_ + 1, Direction::Forward);
}

void Cursor::movePrevious() {
    if (bof()) noCurrentRecord();
    settle(pos_ - 1, Direction::Backward);
}

bool Cursor::moveToKey(qint64 rowid) {
    const int pos = positionOf(rowid);
    if (pos < 0) return false;
    if (!readRow(rowid)) {
        forgetKey(pos);
        return false;
    }
    pos_ = pos;
    return true;
}

void Cursor::refresh() {
    if (bof() || eof()) noCurrentRecord();
    settle(pos_, Direction::Forward);
}

const Record& Cursor::current() const {
    if (bof() || eof()) noCurrentRecord();
    return row_;
}

qint64 Cursor::key() const {
    if (bof() || eof()) noCurrentRecord();
    return keys_[pos_];
}

bool Cursor::findFirst(const QString& condition, const QVariantList& params) {
    return find(condition, params, Direction::Forward, false);
}

bool Cursor::findNext(const QString& condition, const QVariantList& params) {
    return find(condition, params, Direction::Forward, true);
}

bool Cursor::findLast(const QString& condition, const QVariantList& params) {
    return find(condition, params, Direction::Backward, false);
}

bool Cursor::findPrevious(const QString& condition, const QVariantList& params) {
    return find(condition, params, Direction::Backward, true);
}

// The cursor's own query narrowed by the condition runs in the cursor's order (or its reverse);
// the first row it returns that is one of the cursor's rows, past the current one, is the match.
// In table order the rows before the current one are left out by the query itself.
bool Cursor::find(const QString& condition, const QVariantList& params, Direction dir,
                  bool fromHere) {
    const bool forward = dir == Direction::Forward;
    if (keys_.empty()) return false;
    if (fromHere && (forward ? eof() : bof())) return false;
    const bool fromEnd = !fromHere || (forward ? pos_ < 0 : pos_ >= count());

    QStringList conditions{query_.where, condition};
    QVariantList values = query_.params + params;
    if (!fromEnd && keysAscending_) {
        conditions << (forward ? QStringLiteral("rowid > ?") : QStringLiteral("rowid < ?"));
        values << keys_[pos_];
    }
    const QString sql = QStringLiteral("SELECT rowid FROM %1").arg(query_.table) +
                        whereClause(conditions) + QStringLiteral(" ORDER BY ") +
                        (forward ? forwardOrder_ : backwardOrder_);

    std::unique_ptr<detail::NativeStatement> oneOff;
    detail::NativeStatement& st = db_->statementFor(sql, oneOff);
    for (;;) {
        int found = -1;
        st.forEachKey(values, [&](qint64 rowid) {
            const int p = positionOf(rowid);
            if (p < 0) return true;  // added since the keys were read
            if (!fromEnd && (forward ? p <= pos_ : p >= pos_)) return true;
            found = p;
            return false;
        });
        if (found < 0) return false;
        if (readRow(keys_[found])) {
            pos_ = found;
            return true;
        }
        forgetKey(found);  // deleted between the find and the read: look again
    }
}

}  // namespace borvex::db
