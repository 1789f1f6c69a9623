#pragma once
// Dates as the databases keep them: "dd/mm/yyyy" texts with a sort key "yyyymmdd"; sterilisation
// and expiry dates as "mm/yyyy".

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

namespace borvex::text {

// What an empty date box reads.
inline const QString kEmptyDateMask = QStringLiteral("__/__/____");

// Exactly "dd/mm/yyyy" naming a real calendar day (years 100 to 9999): "29/02/2004" yes;
// "31/02/2004", "29/02/2100", "1/2/2004", "" and "__/__/____" no.
bool isValidDate(const QString& ddmmyyyy);

// The date of a valid "dd/mm/yyyy" text; an invalid QDate otherwise.
QDate parseDate(const QString& ddmmyyyy);

// Exactly "mm/yyyy" with a month 01 to 12.
bool isValidMonthYear(const QString& mmyyyy);

// Characters 7 to 10, 4 to 5 and 1 to 2: "05/03/2004" -> "20040305". The text is rearranged as
// it stands, valid or not, as the sort keys have always been built.
QString toSortKey(const QString& ddmmyyyy);

// Back from "yyyymmdd" to "dd/mm/yyyy", as it stands.
QString fromSortKey(const QString& yyyymmdd);

QString toDateText(const QDate& date);  // "dd/mm/yyyy"; "" for an invalid date
QString toSortKey(const QDate& date);   // "yyyymmdd"; "" for an invalid date

// Today, which tests can fix with ScopedToday.
QDate currentDate();
QString todayText();     // "dd/mm/yyyy"
QString todaySortKey();  // "yyyymmdd"

// The time of day, which tests can fix with ScopedTime (printed "à hh:mm" on listings).
QTime currentTime();

class ScopedTime {
public:
    explicit ScopedTime(const QTime& now);
    ~ScopedTime();
    ScopedTime(const ScopedTime&) = delete;
    ScopedTime& operator=(const ScopedTime&) = delete;

private:
    std::optional<QTime> previous_;
};

class ScopedToday {
public:
    explicit ScopedToday(const QDate& today);
    ~ScopedToday();
    ScopedToday(const ScopedToday&) = delete;
    ScopedToday& operator=(const ScopedToday&) = delete;

private:
    std::optional<QDate> previous_;
};

}  // namespace borvex::text
