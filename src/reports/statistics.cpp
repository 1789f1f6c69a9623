/*
 * Turns each statistic number into one grouped SQLite query over statd, reads the rows back as
 * group lines, and looks up the names and the period the pages show. A number is resolved through
 * the definitions table, which gives its order clause and its grouping keys. filterClause builds
 * the bound WHERE shared by hasRows and readGroups. readGroups adds the keyless-row condition, the
 * VAT key of statistic 98 on paper and the postcode-run merge. Names keeps each lookup result,
 * found or not, for its own lifetime.
 */
#include "reports/statistics.h"

#include <QLocale>

#include "data/pricing.h"
#include "platform/text/dates.h"

namespace borvex::reports::stats {
namespace {

// One statistic. `order` feeds only orderBy, while `keys` drive readGroups' SELECT, GROUP BY and
// ORDER BY. So statistic 15 groups and sorts by département, although orderBy names the whole
// sta_cp.
struct Definition {
    const char* number;
    const char* order;  // the columns of " order by"
    QStringList keys;   // grouping expressions, outer first
};

// Built on the first call. Its order is the menu order that statisticNumbers returns, and find
// stops at the first entry whose number matches.
const QVector<Definition>& definitions() {
    static const QVector<Definition> defs = {
        {"1", "sta_clt", {"sta_clt"}},
        {"5", "sta_clt,sta_ref", {"sta_clt", "sta_ref"}},
        {"51", "sta_clt,sta_fam", {"sta_clt", "sta_fam"}},
        {"52", "sta_clt,sta_fam,sta_no", {"sta_clt", "sta_fam", "sta_no"}},
        {"4", "sta_cdf", {"sta_cdf"}},
        {"8", "sta_cdf,sta_clt", {"sta_cdf", "sta_clt"}},
        {"11", "sta_cdf,sta_ref", {"sta_cdf", "sta_ref"}},
        {"2", "sta_ref", {"sta_ref"}},
        {"6", "sta_ref,sta_clt", {"sta_ref", "sta_clt"}},
        {"3", "sta_fam", {"sta_fam"}},
        {"7", "sta_fam,sta_ref", {"sta_fam", "sta_ref"}},
        {"12", "sta_fam,sta_clt", {"sta_fam", "sta_clt"}},
        {"9", "sta_rep", {"sta_rep"}},
        {"10", "sta_rep,sta_clt", {"sta_rep", "sta_clt"}},
        {"13", "sta_chr", {"sta_chr"}},
        {"14", "sta_chr,sta_ref", {"sta_chr", "sta_ref"}},
        {"15", "sta_cp", {"substr(sta_cp,1,2)"}},
        {"16", "sta_cp,sta_ref", {"sta_cp", "sta_ref"}},
        {"17", "sta_cp,sta_clt", {"sta_cp", "sta_clt"}},
        {"99", "sta_datf", {"substr(sta_datf,1,6)"}},
        {"98", "sta_imp,sta_tva", {"sta_imp"}},
        {"97", "sta_fou", {"sta_fou"}},
        {"96", "sta_fou,sta_ref", {"sta_fou", "sta_ref"}},
    };
    return defs;
}

// Linear search of the table. For an unknown number it returns nullptr, which orderBy turns into
// empty text, levels into 1 and readGroups into no lines.
const Definition* find(const QString& number) {
    for (const auto& d : definitions())
        if (number == QLatin1String(d.number)) return &d;
    return nullptr;
}

// The statistics whose rows without a key (Null or "") are never shown: on screen the surgeon and
// postcode ones; on paper also those grouped first by a family and département/client.
bool skipsEmptyKey(const QString& number, Medium medium) {
    static const QStringList screen = {"13", "14", "15", "16"};
    static const QStringList paper = {"13", "15", "7", "8", "11", "12", "14", "16", "17"};
    return (medium == Medium::Screen ? screen : paper).contains(number);
}

// Statistics 16 and 17 group by the whole postcode but show only its first two characters, so
// readGroups merges adjacent lines that share the département and the inner key.
bool isPostcodeRun(const QString& number) {
    return number == "16" || number == "17";
}

}  // namespace

const QStringList& statisticNumbers() {
    static const QStringList numbers = [] {
        QStringList n;
        for (const auto& d : definitions()) n << QLatin1String(d.number);
        return n;
    }();
    return numbers;
}

bool isStatistic(const QString& number) {
    return find(number) != nullptr;
}

QString orderBy(const QString& number) {
    const Definition* d = find(number);
    return d ? QStringLiteral(" order by ") + QLatin1String(d->order) : QString();
}

int levels(const QString& number) {
    const Definition* d = find(number);
    return d ? int(d->keys.size()) : 1;
}

bool usesGrouping(const QString& installation) {
    return QStringList{"KF", "KB", "KJ", "KD"}.contains(installation);
}

// Each filled box adds its clause and, in the same order, its bound value, so the n-th ? takes the
// n-th parameter. The grouping box is dropped for other installations even when typed. Example:
// cltFrom "000100" and currency "EUR" give " WHERE sta_clt >= ? AND sta_mon = ?" with params
// {"000100", "EUR"}.
Where filterClause(const Filters& f, const QString& installation) {
    const std::pair<const QString*, const char*> boxes[] = {
        {&f.cltFrom, "sta_clt >= ?"},      {&f.cltTo, "sta_clt <= ?"},
        {&f.clientFamily, "sta_cdf = ?"},  {&f.reference, "sta_ref = ?"},
        {&f.articleFamily, "sta_fam = ?"}, {&f.representative, "sta_rep = ?"},
        {&f.surgeon, "sta_chr = ?"},       {&f.currency, "sta_mon = ?"},
        {&f.grouping, "sta_regf = ?"},
    };
    Where where;
    QStringList clauses;
    for (const auto& [value, clause] : boxes) {
        if (value->isEmpty()) continue;
        if (value == &f.grouping && !usesGrouping(installation)) continue;
        clauses << QLatin1String(clause);
        where.params << *value;
    }
    if (!clauses.isEmpty()) where.sql = QStringLiteral(" WHERE ") + clauses.join(" AND ");
    return where;
}

// LIMIT 1 stops at the first passing row. The keyless-row condition of readGroups is not applied
// here, so a statistic can read no lines while this returns true.
bool hasRows(db::Database& tri, const Filters& filters, const QString& installation) {
    const Where w = filterClause(filters, installation);
    return tri.selectOne("SELECT 1 FROM statd" + w.sql + " LIMIT 1", w.params).has_value();
}

QVector<GroupLine> readGroups(db::Database& tri, const QString& number, const Filters& filters,
                              const QString& installation, Medium medium) {
    const Definition* def = find(number);
    if (!def) return {};
    QStringList keys = def->keys;
    // Statistic 98 on paper groups by account and then by VAT code. The extra key is read into vat
    // and vatNull rather than into a key field.
    const bool byVat = number == "98" && medium == Medium::Paper;
    if (byVat) keys << "sta_tva";

    Where where = filterClause(filters, installation);
    if (skipsEmptyKey(number, medium)) {
        // The entry writes "" for a code left blank: such rows are as keyless as Null ones.
        where.sql += where.sql.isEmpty() ? " WHERE " : " AND ";
        where.sql += "COALESCE(" + keys.first() + ", '') <> ''";
    }
    QStringList selected, grouped;
    // Grouping and ordering by the aliases k1, k2… writes an expression key such as
    // substr(sta_cp,1,2) only once; k1 is the outer key.
    for (int i = 0; i < keys.size(); ++i) {
        selected << keys[i] + " AS k" + QString::number(i + 1);
        grouped << "k" + QString::number(i + 1);
    }
    // SQLite takes the bare columns from the row of min(rowid): the group's first row.
    const QString sql = "SELECT " + selected.join(", ") +
                        ", min(rowid), sta_nom, sta_li1, total(sta_qte), total(sta_brut), "
                        "total(sta_net), total(sta_achat), total(sta_marge) FROM statd" +
                        where.sql + " GROUP BY " + grouped.join(", ") + " ORDER BY " +
                        grouped.join(", ");
    // Column layout: keys at 0..n-1, min(rowid) at n (only there to pin the bare columns), sta_nom
    // at n+1, sta_li1 at n+2, then the five totals in Sums field order. total() yields 0.0 for a
    // group whose values are all Null.
    const QVector<db::Record> rows = tri.select(sql, where.params);

    const int n = int(keys.size());
    QVector<GroupLine> lines;
    lines.reserve(rows.size());
    for (const db::Record& r : rows) {
        GroupLine g;
        QString* targets[] = {&g.key1, &g.key2, &g.key3};
        // There are at most three targets: statistic 52 fills all three, while 98 on paper fills
        // only key1.
        const int keyCount = byVat ? n - 1 : n;
        for (int i = 0; i < keyCount; ++i) *targets[i] = r.value(i).toString();
        if (byVat) {
            g.vatNull = r.value(n - 1).isNull();
            g.vat = r.value(n - 1).toString();
        }
        g.nom = r.value(n + 1).toString();
        g.li1 = r.value(n + 2).toString();
        g.sums = {r.value(n + 3).toDouble(), r.value(n + 4).toDouble(), r.value(n + 5).toDouble(),
                  r.value(n + 6).toDouble(), r.value(n + 7).toDouble()};
        if (isPostcodeRun(number)) {
            g.key1 = g.key1.left(2);
            // The next postcode of the département starting with the same inner key continues
            // the run of rows: one line.
            if (!lines.isEmpty() && lines.last().key1 == g.key1 && lines.last().key2 == g.key2) {
                lines.last().sums.add(g.sums);
                continue;
            }
        }
        lines.push_back(g);
    }
    return lines;
}

// Reads lib_par from the first strparam row by rowid for list C, A, R or H. The cache key joins
// list and code with a unit separator so that no two pairs collide. A missing row, or no database,
// gives " Inconnu", and that result is cached too.
QString Names::parameter(const QString& list, const QString& code, bool blank) {
    const QString cacheKey = list + '\x1f' + code;
    if (auto it = cache_.find(cacheKey); it != cache_.end()) return it->second;
    QString name = QStringLiteral(" Inconnu");
    if (main_) {
        if (auto r =
                main_->selectOne("SELECT lib_par FROM strparam WHERE cod_par = ? AND num_par = ? "
                                 "ORDER BY rowid LIMIT 1",
                                 {list, code}))
            name = (blank ? QStringLiteral(" ") : QString()) + r->text("lib_par");
    }
    cache_[cacheKey] = name;
    return name;
}

QString Names::clientFamily(const QString& code) {
    return parameter("C", code, true);
}
QString Names::articleFamily(const QString& code) {
    return parameter("A", code, true);
}
QString Names::representative(const QString& code) {
    return parameter("R", code, true);
}
QString Names::surgeon(const QString& code) {
    return parameter("H", code, false);
}

// Cached the same way under an "F" prefix. The result is empty when there is no strfournis row or
// no database.
QString Names::supplier(const QString& code) {
    const QString cacheKey = QStringLiteral("F\x1f") + code;
    if (auto it = cache_.find(cacheKey); it != cache_.end()) return it->second;
    QString name;
    if (main_) {
        if (auto r = main_->selectOne(
                "SELECT fou_nom FROM strfournis WHERE fou_cod = ? ORDER BY rowid LIMIT 1", {code}))
            name = r->text("fou_nom");
    }
    cache_[cacheKey] = name;
    return name;
}

// Kept in its own map because a missing account is nullopt rather than a text; a miss is cached as
// well.
std::optional<QString> Names::account(const QString& code) {
    if (auto it = accounts_.find(code); it != accounts_.end()) return it->second;
    std::optional<QString> label;
    if (compta_) {
        if (auto r = compta_->selectOne(
                "SELECT cpt_lib FROM strplan WHERE cpt_aff = ? ORDER BY rowid LIMIT 1", {code}))
            label = r->text("cpt_lib");
    }
    accounts_[code] = label;
    return label;
}

// Not cached: each call with a non-Null code queries data::findVatRate. A Null code, no database
// or no rate found falls back to 19.6.
QString Names::vatRateText(const QString& code, bool isNull) {
    std::optional<double> rate;
    if (main_ && !isNull) rate = data::findVatRate(*main_, code);
    // Shortest text of the rate: 5.5, 19.6, 20.
    QString text = QLocale::c().toString(rate.value_or(19.6), 'f', 3);
    while (text.endsWith('0')) text.chop(1);
    // "20.000" loses its zeros in the loop and becomes "20."; this step drops the dot to give
    // "20".
    if (text.endsWith('.')) text.chop(1);
    return text + QStringLiteral(" %");
}

// Two single-row reads, ascending and then descending on the same columns with rowid as the last
// tiebreak, find the ends of the period.
std::optional<Span> readSpan(db::Database& tri) {
    const QString order = QStringLiteral(" ORDER BY sta_datf, sta_aa, sta_no, rowid");
    auto first = tri.selectOne("SELECT sta_datf, sta_no FROM statd" + order + " LIMIT 1");
    if (!first) return std::nullopt;
    auto last = tri.selectOne(
        "SELECT sta_datf, sta_no FROM statd ORDER BY sta_datf DESC, sta_aa DESC, sta_no DESC, "
        "rowid DESC LIMIT 1");
    // sta_datf is "yyyymmdd": characters 6–7 are the day, 4–5 the month and 0–3 the year.
    auto date = [](const QString& d) { return d.mid(6, 2) + '/' + d.mid(4, 2) + '/' + d.left(4); };
    Span s;
    s.firstDate = date(first->text("sta_datf"));
    s.lastDate = date(last->text("sta_datf"));
    s.firstLabel = "Facture n° " + first->text("sta_no") + " du " + s.firstDate;
    s.lastLabel = "Facture n° " + last->text("sta_no") + " du " + s.lastDate;
    return s;
}

}  // namespace borvex::reports::stats

namespace borvex::reports::stats {

// Names the outer group by statistic: the first row's client name or article label, or a lookup of
// key1. Statistics 15–17, 98 and 99, and 96 and 97 on paper, get an empty name.
QString outerName(const QString& number, const GroupLine& g, Names& names, Medium medium) {
    const QString& k = g.key1;
    if (number == "1" || number == "5" || number == "51" || number == "52") return g.nom;
    if (number == "2" || number == "6") return g.li1;
    if (number == "3" || number == "7" || number == "12") return names.articleFamily(k);
    if (number == "4" || number == "8" || number == "11") return names.clientFamily(k);
    if (number == "9" || number == "10") return names.representative(k);
    if (number == "13" || number == "14") return names.surgeon(k);
    if ((number == "97" || number == "96") && medium == Medium::Screen) return names.supplier(k);
    return {};
}

// A one-level statistic is named as outerName names it on paper, so 97 shows no supplier here. 51
// and 52 take the article family of key2, the by-client statistics the first row's client name,
// and the rest its article label.
QString innerName(const QString& number, const GroupLine& g, Names& names) {
    if (levels(number) == 1) return outerName(number, g, names, Medium::Paper);
    if (number == "51" || number == "52") return names.articleFamily(g.key2);
    static const QStringList byClient = {"6", "8", "10", "12", "17"};
    return byClient.contains(number) ? g.nom : g.li1;
}

}  // namespace borvex::reports::stats

namespace borvex::reports::stats {

// Collects every refusal instead of stopping at the first, and fills first and last even when a
// date is refused. An empty start with a filled end gives "date obligatoire" and then "date fin <
// date début", because "________" sorts after the end day. An empty end alone gives only "date
// obligatoire".
PeriodCheck checkPeriod(const QString& from, const QString& to) {
    PeriodCheck c;
    if (from == kEmptyDate || to == kEmptyDate) c.messages << QStringLiteral("date obligatoire");
    if (from != kEmptyDate && !text::isValidDate(from))
        c.messages << QStringLiteral("date début non valide");
    if (to != kEmptyDate && !text::isValidDate(to))
        c.messages << QStringLiteral("date fin non valide");
    // "yyyymmdd" from "dd/mm/yyyy" whatever the box holds: an empty box sorts after any date.
    auto day = [](const QString& d) { return d.mid(6, 4) + d.mid(3, 2) + d.left(2); };
    c.first = day(from);
    c.last = day(to);
    if (c.last < c.first) c.messages << QStringLiteral("date fin < date début");
    return c;
}

}  // namespace borvex::reports::stats
