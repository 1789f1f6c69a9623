#pragma once
// The 23 sales statistics of T_staedt over statd (tri.mdb): the catalogue (number, order,
// titles), the nine filters, and the statistic read as grouped sums.
//
// A statistic is read once as one grouped query: one row per innermost group with its five
// sums and the names of its first row (lowest rowid), in the statistic's order. The screen
// pages, the print and the export walk these group lines instead of the rows, so a statistic
// over millions of lines costs one GROUP BY. Statistics 16 and 17 group by département but are
// ordered by the whole postcode: an inner key met under two postcodes of a département gives
// one line per run of rows, as the row walk would.

#include <QString>
#include <QVariantList>
#include <QVector>
#include <functional>
#include <map>
#include <optional>

#include "platform/db/database.h"

namespace borvex::reports::stats {

inline const QString kEmptyStatistic = QStringLiteral("Edition vide");

// The statistic numbers in menu order.
const QStringList& statisticNumbers();
bool isStatistic(const QString& number);
// The order appended to the query (" order by sta_clt"); empty for a number outside the list.
QString orderBy(const QString& number);
// Levels of grouping: 1, 2 or 3 (statistic 52).
int levels(const QString& number);

// The nine selection boxes, taken as typed (the window pads the client codes and upper-cases
// the currency when they are left).
struct Filters {
    QString cltFrom, cltTo, clientFamily, reference, articleFamily, representative, surgeon,
        currency, grouping;
};
// Whether the grouping box counts for this installation (KF, KB, KJ, KD).
bool usesGrouping(const QString& installation);
// " WHERE …" of the non-empty boxes, every value bound; empty when no box is filled.
struct Where {
    QString sql;
    QVariantList params;
};
Where filterClause(const Filters& filters, const QString& installation);

// Whether any row of statd passes the filters.
bool hasRows(db::Database& tri, const Filters& filters, const QString& installation);

struct Sums {
    double qte = 0, brut = 0, net = 0, achat = 0, marge = 0;
    void add(const Sums& other) {
        qte += other.qte, brut += other.brut, net += other.net, achat += other.achat,
            marge += other.marge;
    }
    // Margin over net in percent; 0 unless both are non-zero.
    double rate() const { return (marge != 0 && net != 0) ? marge / net * 100.0 : 0.0; }
};

// One innermost group. Keys are as the statistic shows them (a month "yyyymm", a département
// of two characters); a Null key reads as an empty text.
struct GroupLine {
    QString key1, key2, key3;
    QString vat;  // statistic 98 on paper: the VAT code of the group
    bool vatNull = false;
    QString nom, li1;  // sta_nom and sta_li1 of the group's first row
    Sums sums;
};

// Where the statistic is shown: the paper groups statistic 98 by account and VAT code, and
// passes over more empty keys than the screen.
enum class Medium { Screen, Paper };

QVector<GroupLine> readGroups(db::Database& tri, const QString& number, const Filters& filters,
                              const QString& installation, Medium medium);

// The names the pages look up in borvex.mdb (strparam, strfournis) and compta.mdb (strplan);
// each code is looked up once per statistic.
class Names {
public:
    Names(db::Database* main, db::Database* compta) : main_(main), compta_(compta) {}
    QString clientFamily(const QString& code);   // " " + lib_par, or " Inconnu"
    QString articleFamily(const QString& code);  // same
    QString representative(const QString& code);
    QString surgeon(const QString& code);   // lib_par without the blank, or " Inconnu"
    QString supplier(const QString& code);  // fou_nom, or empty
    std::optional<QString> account(const QString& code);  // cpt_lib, nullopt when missing
    // "5.5 %", "19.6 %", "20 %": par1_tx of the code's first strparfac row, 19.6 without one.
    QString vatRateText(const QString& code, bool isNull);

private:
    QString parameter(const QString& list, const QString& code, bool blank);
    db::Database* main_;
    db::Database* compta_;
    std::map<QString, QString> cache_;
    std::map<QString, std::optional<QString>> accounts_;
};

// The period line of the pages: "dd/mm/yyyy" of the first and last sta_datf in the order
// sta_datf, sta_aa, sta_no; nullopt when statd is empty.
struct Span {
    QString firstDate, lastDate, firstLabel, lastLabel;
};
std::optional<Span> readSpan(db::Database& tri);

}  // namespace borvex::reports::stats

namespace borvex::reports::stats {

// The names a group line carries: the outer group's (key1) and the line's own (the last level
// shown: key2 of a two-level statistic, the family of statistic 52). The paper and the export
// print no supplier name; the screen looks it up.
QString outerName(const QString& number, const GroupLine& g, Names& names, Medium medium);
QString innerName(const QString& number, const GroupLine& g, Names& names);

}  // namespace borvex::reports::stats

namespace borvex::reports::stats {

inline const QString kEmptyDate = QStringLiteral("__/__/____");
inline const QString kRegenerateQuestion =
    QStringLiteral("Voulez-vous regénérer le fichiers des statistiques ? ");
inline const QString kAbandoned = QStringLiteral("Opération abandonnée");

// The period typed for a regeneration: the messages of its refusal, in order (empty when it
// is accepted), and the two days as "yyyymmdd".
struct PeriodCheck {
    QStringList messages;
    QString first, last;
    bool accepted() const { return messages.isEmpty(); }
};
PeriodCheck checkPeriod(const QString& from, const QString& to);

}  // namespace borvex::reports::stats
