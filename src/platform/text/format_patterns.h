#pragma once
// Number and date formatting by display patterns ("000000",
// "#####0.00", "### ##0.00", "##0", "dd/mm/yyyy", "dd-mmm-yyyy", "yyyymmdd", "mm/yyyy", "hh:mm").
//
// Number patterns: "0" a digit always shown, "#" a digit shown when significant, "." the decimal
// separator of the workstation, "," digit grouping, "%" per cent; any other character (a blank
// included) is shown as it stands, "\x" and "..." quote literals. Digits beyond the pattern's
// integer placeholders go at the leftmost one. Values are rounded half away from zero on their
// decimal digits (see decimal_text.h): 2.5 -> "3", 0.125 "0.00" -> "0.13", 1.005 -> "1.01".
// A negative value that rounds to zero is shown without its sign. Only the first section of a
// pattern with ";" sections is used. Named patterns: "General Number", "Fixed", "Standard",
// "Percent", "Short Date".

#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>
#include <optional>

namespace borvex::text {

// The workstation's decimal separator ("," on a French system) and digit grouping character.
QChar decimalSeparator();
QChar groupSeparator();

// Sets the separators while it lives (tests, or a forced setting). Not thread-safe.
class ScopedNumberSymbols {
public:
    explicit ScopedNumberSymbols(QChar decimal, QChar group = QChar(0x00A0));
    ~ScopedNumberSymbols();
    ScopedNumberSymbols(const ScopedNumberSymbols&) = delete;
    ScopedNumberSymbols& operator=(const ScopedNumberSymbols&) = delete;

private:
    std::optional<QChar> previousDecimal_;
    std::optional<QChar> previousGroup_;
};

// True when the pattern formats dates and times rather than numbers.
bool isDatePattern(const QString& pattern);

QString format(double value, const QString& pattern);

// A text holding a number (with "," or "." as decimal separator, blanks allowed around it) is
// formatted as that number; with a date pattern, a text holding a date "d/m/yyyy" is formatted
// as that date; any other text, the empty text included, comes back unchanged.
QString format(const QString& text, const QString& pattern);
inline QString format(const char* text, const QString& pattern) {
    return format(QString::fromUtf8(text), pattern);
}

// Numbers, dates, times and texts; a null or invalid variant gives "".
// Whether a value of that type (a QMetaType id) is formatted as a number.
bool isNumberType(int metaTypeId);
QString format(const QVariant& value, const QString& pattern);

// Date patterns: d dd ddd dddd, m mm mmm mmmm (French names: "janv.", "févr.", ...), yy yyyy,
// h hh, n nn (or m mm right after an hour), s ss; "/" and ":" and other characters as they stand.
QString formatDate(const QDate& date, const QString& pattern);
QString formatTime(const QTime& time, const QString& pattern);
QString formatDateTime(const QDateTime& dateTime, const QString& pattern);

}  // namespace borvex::text
