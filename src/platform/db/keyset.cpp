#include "platform/db/keyset.h"

namespace borvex::db {

namespace {

struct Step {
    QString expression;
    bool descending;
};

QList<Step> stepsOf(const QList<SortKey>& keys, PageDirection direction) {
    QList<Step> steps;
    for (const SortKey& k : keys)
        steps << Step{'(' + k.expression + ')',
                      k.descending != (direction == PageDirection::Backward)};
    return steps;
}

// Rows strictly past `value` on one key; "" when none can be (a Null going down, where Nulls
// come last). Nulls are never compared: a comparison with Null is never true.
QString pastOne(const Step& s, const QVariant& value, QVariantList& params) {
    const bool nullsFirst = !s.descending;
    if (value.isNull())
        return nullsFirst ? s.expression + QStringLiteral(" IS NOT NULL") : QString();
    params << value;
    if (!s.descending) return s.expression + QStringLiteral(" > ?");
    return '(' + s.expression + QStringLiteral(" < ? OR ") + s.expression +
           QStringLiteral(" IS NULL)");
}

QString equalOne(const Step& s, const QVariant& value, QVariantList& params) {
    if (value.isNull()) return s.expression + QStringLiteral(" IS NULL");
    params << value;
    return s.expression + QStringLiteral(" = ?");
}

// Past `last` on keys i.. : past on key i, or equal on it and past on the keys after it. The
// marks are numbered in the order they appear in the text.
QString pastFrom(const QList<Step>& steps, const QVariantList& last, qsizetype i,
                 QVariantList& params) {
    const QString past = pastOne(steps[i], last.value(i), params);
    if (i + 1 == steps.size()) return past;
    QVariantList tailParams;
    const QString equal = equalOne(steps[i], last.value(i), tailParams);
    const QString rest = pastFrom(steps, last, i + 1, tailParams);
    if (rest.isEmpty()) return past;  // nothing is past the remaining keys
    params += tailParams;
    const QString tied = equal + QStringLiteral(" AND (") + rest + ')';
    return past.isEmpty() ? tied : past + QStringLiteral(" OR (") + tied + ')';
}

}  // namespace

QString KeysetOrder::orderBy(PageDirection direction) const {
    QStringList terms;
    for (const Step& s : stepsOf(keys_, direction))
        terms << s.expression + (s.descending ? QStringLiteral(" DESC") : QString());
    return terms.join(QStringLiteral(", "));
}

QString KeysetOrder::after(const QVariantList& last, QVariantList& params,
                           PageDirection direction) const {
    if (keys_.isEmpty()) return QStringLiteral("0");
    const QString condition = pastFrom(stepsOf(keys_, direction), last, 0, params);
    return condition.isEmpty() ? QStringLiteral("0") : condition;
}

QString KeysetOrder::pageSql(const QString& source, const QVariantList& last, int size,
                             QVariantList& params, PageDirection direction) const {
    QString sql = QStringLiteral("SELECT * FROM (") + source + ')';
    if (!last.isEmpty()) sql += QStringLiteral(" WHERE ") + after(last, params, direction);
    params << size;
    return sql + QStringLiteral(" ORDER BY ") + orderBy(direction) + QStringLiteral(" LIMIT ?");
}

}  // namespace borvex::db
