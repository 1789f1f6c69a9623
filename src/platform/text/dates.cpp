#include "platform/text/dates.h"

namespace borvex::text {

namespace {

std::optional<QDate> g_today;
std::optional<QTime> g_time;

bool digitsAt(const QString& s, std::initializer_list<int> positions) {
    for (int p : positions)
        if (p >= s.size() || s[p] < QLatin1Char('0') || s[p] > QLatin1Char('9')) return false;
    return true;
}

}  // namespace

QDate parseDate(const QString& s) {
    if (s.size() != 10 || s[2] != QLatin1Char('/') || s[5] != QLatin1Char('/')) return {};
    if (!digitsAt(s, {0, 1, 3, 4, 6, 7, 8, 9})) return {};
    const int year = s.mid(6, 4).toInt();
    if (year < 100) return {};
    const QDate d(year, s.mid(3, 2).toInt(), s.left(2).toInt());
    return d.isValid() ? d : QDate();
}

bool isValidDate(const QString& ddmmyyyy) {
    return parseDate(ddmmyyyy).isValid();
}

bool isValidMonthYear(const QString& s) {
    if (s.size() != 7 || s[2] != QLatin1Char('/') || !digitsAt(s, {0, 1, 3, 4, 5, 6})) return false;
    const int month = s.left(2).toInt();
    return month >= 1 && month <= 12 && s.mid(3, 4).toInt() >= 100;
}

QString toSortKey(const QString& d) {
    return d.mid(6, 4) + d.mid(3, 2) + d.left(2);
}

QString fromSortKey(const QString& k) {
    return k.mid(6, 2) + QLatin1Char('/') + k.mid(4, 2) + QLatin1Char('/') + k.left(4);
}

QString toDateText(const QDate& date) {
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString toSortKey(const QDate& date) {
    return date.isValid() ? date.toString(QStringLiteral("yyyyMMdd")) : QString();
}

QDate currentDate() {
    return g_today ? *g_today : QDate::currentDate();
}
QString todayText() {
    return toDateText(currentDate());
}
QString todaySortKey() {
    return toSortKey(currentDate());
}

QTime currentTime() {
    return g_time ? *g_time : QTime::currentTime();
}

ScopedTime::ScopedTime(const QTime& now) : previous_(g_time) {
    g_time = now;
}
ScopedTime::~ScopedTime() {
    g_time = previous_;
}

ScopedToday::ScopedToday(const QDate& today) : previous_(g_today) {
    g_today = today;
}
ScopedToday::~ScopedToday() {
    g_today = previous_;
}

}  // namespace borvex::text
