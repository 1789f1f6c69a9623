#pragma once
// Invoice headers as the sales entry and a priced print leave them, and readers of the
// recorded pages: the statement, due-date and extract tests share them.

#include <QRegularExpression>

#include "reports_fixture.h"

namespace borvex::testing {

// An "ENT" header of `client` dated `date` ("dd/mm/yyyy"); a stored total unless `fields`
// gives fac_ttc (a Null QVariant: never printed).
inline void addHeader(db::Database& db, const QString& client, const QString& number,
                      const QString& date, const QVariantMap& fields = {}) {
    db::Record r = row(fields);
    r.set("fac_aa", date.right(4));
    r.set("fac_no", number);
    if (!fields.contains("fac_lg")) r.set("fac_lg", "ENT");
    r.set("fac_clt", client);
    r.set("fac_datf", date);
    r.set("tri_datf", text::toSortKey(date));
    if (!fields.contains("fac_mon")) r.set("fac_mon", "EUR");
    if (!fields.contains("fac_nom")) r.set("fac_nom", "CLINIQUE " + client);
    if (!fields.contains("fac_ttc")) r.set("fac_ttc", 100.0);
    db.insert("strface", r);
}

inline void addStatementClient(db::Database& main, const QString& code, const QString& edtr) {
    main.exec("INSERT INTO strclient (clt_cod, clt_nom, clt_edtr) VALUES (?, ?, ?)",
              {code, "CLINIQUE " + code, edtr});
}

// The texts drawn, as "x y text", in drawing order.
inline QStringList drawnTexts(const QString& recording) {
    static const QRegularExpression re(
        R"re(^text (-?[\d.]+) (-?[\d.]+) "[^"]*" [\d.]+ (?:[BU]+ )?"(.*)"(?: #\w+)?$)re");
    QStringList out;
    for (const QString& line : recording.split('\n')) {
        const auto m = re.match(line);
        if (m.hasMatch()) out << m.captured(1) + " " + m.captured(2) + " " + m.captured(3);
    }
    return out;
}

// The Y of the first text starting with `start`; -1 when none.
inline double yOf(const QStringList& texts, const QString& start) {
    for (const QString& t : texts)
        if (t.section(' ', 2).startsWith(start)) return t.section(' ', 1, 1).toDouble();
    return -1;
}

inline int countOf(const QStringList& texts, const QString& start) {
    int n = 0;
    for (const QString& t : texts)
        if (t.section(' ', 2).startsWith(start)) ++n;
    return n;
}

}  // namespace borvex::testing
