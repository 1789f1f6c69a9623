#include "platform/text/vb_val.h"

#include <QLocale>

namespace borvex::text {

namespace {

bool isAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isIgnoredByVal(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
           c == QLatin1Char('\r');
}

bool isGroupBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QChar(0x00A0) || c == QChar(0x202F);
}

double toDoubleC(const QString& canonical) {
    bool ok = false;
    const double v = QLocale::c().toDouble(canonical, &ok);
    return ok ? v : 0.0;
}

}  // namespace

double val(const QString& text) {
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (!isIgnoredByVal(c)) s += c;

    int i = 0;
    QString number;
    if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) {
        if (s[i] == QLatin1Char('-')) number += QLatin1Char('-');
        ++i;
    }
    QString integer;
    while (i < s.size() && isAsciiDigit(s[i])) integer += s[i++];
    QString fraction;
    if (i < s.size() && s[i] == QLatin1Char('.')) {
        ++i;
        while (i < s.size() && isAsciiDigit(s[i])) fraction += s[i++];
    }
    if (integer.isEmpty() && fraction.isEmpty()) return 0.0;
    number += integer.isEmpty() ? QStringLiteral("0") : integer;
    if (!fraction.isEmpty()) number += QLatin1Char('.') + fraction;

    // Exponent: "e", "E", "d" or "D", then an optional sign and at least one digit.
    if (i < s.size() && QStringLiteral("eEdD").contains(s[i])) {
        int j = i + 1;
        QString exponent;
        if (j < s.size() && (s[j] == QLatin1Char('-') || s[j] == QLatin1Char('+')))
            exponent += s[j++];
        const int digitsStart = j;
        while (j < s.size() && isAsciiDigit(s[j])) exponent += s[j++];
        if (j > digitsStart) number += QLatin1Char('e') + exponent;
    }
    return toDoubleC(number);
}

std::optional<double> parseNumber(const QString& text) {
    const QString s = text.trimmed();
    int i = 0;
    QString number;
    if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) {
        if (s[i] == QLatin1Char('-')) number += QLatin1Char('-');
        ++i;
    }
    QString integer;
    while (i < s.size()) {
        if (isAsciiDigit(s[i])) {
            integer += s[i++];
        } else if (isGroupBlank(s[i]) && !integer.isEmpty() && i + 1 < s.size() &&
                   isAsciiDigit(s[i + 1])) {
            ++i;  // a grouping blank between digits
        } else {
            break;
        }
    }
    QString fraction;
    bool separator = false;
    if (i < s.size() && (s[i] == QLatin1Char(',') || s[i] == QLatin1Char('.'))) {
        separator = true;
        ++i;
        while (i < s.size() && isAsciiDigit(s[i])) fraction += s[i++];
    }
    if (i != s.size() || (integer.isEmpty() && fraction.isEmpty())) return std::nullopt;
    number += integer.isEmpty() ? QStringLiteral("0") : integer;
    if (separator && !fraction.isEmpty()) number += QLatin1Char('.') + fraction;
    bool ok = false;
    const double v = QLocale::c().toDouble(number, &ok);
    if (!ok) return std::nullopt;
    return v;
}

}  // namespace borvex::text
