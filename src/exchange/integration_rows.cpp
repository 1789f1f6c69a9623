#include "exchange/integration_rows.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <optional>

#include "data/layouts.h"
#include "data/row_fit.h"
#include "platform/db/schema.h"
#include "platform/text/dates.h"
#include "platform/text/format_patterns.h"
#include "platform/text/number_text.h"
#include "stock/stock_rules.h"

namespace borvex::exchange {

namespace {

const QString kTable = QStringLiteral("strproduit");

bool isBlank(const QVariant& v) {
    return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
}

bool isText(const QVariant& v) {
    return v.typeId() == QMetaType::QString;
}

bool isScalarNumber(const QVariant& v) {
    return text::isNumberType(v.typeId());
}

// A number column's value as the typed boxes read it: a number, or a text of one ("12,50");
// Null for nothing; nullopt for anything else (a word, a unit after the number, an infinity, a
// value beyond the amounts, binary data).
std::optional<QVariant> numberOf(const QVariant& v) {
    if (isBlank(v)) return QVariant();
    std::optional<double> read;
    if (isScalarNumber(v))
        read = v.toDouble();
    else if (isText(v))
        read = text::parseNumber(v.toString());
    if (!read || !text::isAmount(*read)) return std::nullopt;
    return QVariant(*read);
}

// A year and month as the unit window stores what its month box reads: "2026/10" from
// "10/2026".
bool isStoredMonth(const QString& s) {
    const QString box = stock::storedToMonthYear(s);
    return text::isValidMonthYear(box) && stock::monthYearToStored(box) == s;
}

// What each column of a row is, by position: rows of one read share their names, so the plan is
// made once per read rather than looked up per value.
struct RowPlan {
    QStringList names;
    // 'n' a number column of the unit, 't' a text column, 'm' a text column holding a stored
    // year and month, 0 none
    QVector<char> kind;
    QVector<int> width;
    int year = -1;

    explicit RowPlan(const QStringList& of) : names(of) {
        QHash<QString, const db::ColumnDef*> layout;
        static const db::TableDef unit = data::strproduitTable();
        for (const db::ColumnDef& d : unit.columns) layout.insert(d.name.toLower(), &d);
        for (int i = 0; i < names.size(); ++i) {
            const db::ColumnDef* d = layout.value(names[i].toLower());
            const bool month =
                d && (d->name == QLatin1String("dat_ste") || d->name == QLatin1String("dat_per"));
            kind << (!d ? '\0' : d->type == db::ColumnType::Number ? 'n' : month ? 'm' : 't');
            const int w = d ? data::layoutWidth(kTable, d->name) : 0;
            width << (w > 0 ? w : kLongestReceivedText);
            if (d && d->name == QLatin1String("pro_ann")) year = i;
        }
    }
};

QString shown(const QVariant& value) {
    if (value.isNull()) return QStringLiteral("vide");
    if (!isText(value) && !isScalarNumber(value)) return QStringLiteral("données binaires");
    const QString t = value.toString().simplified();
    return t.size() > 30 ? t.left(30) + QStringLiteral("…") : t;
}

}  // namespace

QString receivedRowRefusal(int rowNumber, const QString& column, const QVariant& value,
                           const QString& why) {
    return QStringLiteral("Fichier refusé, rien n'a été intégré : ligne %1, zone %2 (%3) : %4")
        .arg(rowNumber)
        .arg(column, shown(value), why);
}

QString fitReceivedRow(db::Record& row, int rowNumber) {
    thread_local std::optional<RowPlan> plan;
    if (!plan || plan->names != row.names()) plan.emplace(row.names());
    QVariantList values = row.values();
    for (int i = 0; i < values.size(); ++i) {
        QVariant& v = values[i];
        if (plan->kind[i] == 'n') {
            const std::optional<QVariant> n = numberOf(v);
            if (!n)
                return receivedRowRefusal(rowNumber, plan->names[i], v,
                                          QStringLiteral("montant incorrect"));
            v = *n;
        } else if (plan->kind[i] && !v.isNull()) {
            if (!isText(v) && !isScalarNumber(v))
                return receivedRowRefusal(rowNumber, plan->names[i], v,
                                          QStringLiteral("texte attendu"));
            // Checked whole: a month is never cut into another.
            if (plan->kind[i] == 'm' && !v.toString().isEmpty() && !isStoredMonth(v.toString()))
                return receivedRowRefusal(rowNumber, plan->names[i], v,
                                          QStringLiteral("date incorrecte (aaaa/mm)"));
            // A number is stored as its text by a text column; a text is cut to the width.
            if (!isText(v) || v.toString().size() > plan->width[i])
                v = v.toString().left(plan->width[i]);
        }
    }
    const QString year = plan->year >= 0 ? values[plan->year].toString() : QString();
    if (year != QLatin1String("20") && year != QLatin1String("19"))
        return receivedRowRefusal(rowNumber, QStringLiteral("pro_ann"),
                                  plan->year >= 0 ? values[plan->year] : QVariant(),
                                  QStringLiteral("année incorrecte (19 ou 20)"));
    row = db::Record(row.names(), values);
    return QString();
}

SupplierColumns supplierColumnsOf(const db::Record& row) {
    const QVariant own = row.value("fou_imm");
    if (!own.isNull() && !own.toString().isEmpty())
        return {QStringLiteral("fou_imm"), QStringLiteral("fou_ref")};
    return {QStringLiteral("imm_art"), QStringLiteral("ref_art")};
}

QString unitSerialOf(const db::Record& row) {
    return row.text(supplierColumnsOf(row).serial);
}

QString articleKeyOf(const db::Record& row) {
    return row.text(supplierColumnsOf(row).reference);
}

QString checkReceivedSerials(db::Database& db, const QVector<db::Record>& rows,
                             const QString& supplier) {
    QHash<QString, int> firstRow;
    QJsonArray serials;
    for (int i = 0; i < rows.size(); ++i) {
        const QString serial = unitSerialOf(rows[i]);
        if (serial.isEmpty()) continue;
        // Compared as the stock's NOCASE column compares them.
        const QString key = serial.toUpper();
        if (const auto seen = firstRow.constFind(key); seen != firstRow.constEnd())
            return receivedRowRefusal(
                i + 1, supplierColumnsOf(rows[i]).serial, serial,
                QStringLiteral("N° de série fournisseur déjà donné ligne %1").arg(*seen));
        firstRow.insert(key, i + 1);
        serials.append(serial);
    }
    if (serials.isEmpty()) return QString();
    const auto known = db.selectOne(
        QStringLiteral("SELECT fou_imm FROM strproduit WHERE fou_cde = ? AND fou_imm IN "
                       "(SELECT value FROM json_each(?)) LIMIT 1"),
        {supplier, QString::fromUtf8(QJsonDocument(serials).toJson(QJsonDocument::Compact))});
    if (!known) return QString();
    // The row that gives it (NOCASE found it: compare the same way).
    const QString serial = known->text("fou_imm");
    int row = 1;
    for (auto it = firstRow.cbegin(); it != firstRow.cend(); ++it)
        if (it.key().compare(serial, Qt::CaseInsensitive) == 0) row = it.value();
    return receivedRowRefusal(row, supplierColumnsOf(rows[row - 1]).serial, serial,
                              QStringLiteral("N° de série fournisseur déjà en stock"));
}

}  // namespace borvex::exchange
