#include "platform/text/number_text.h"

#include <QLocale>
#include <cmath>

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
    return ok && std::isfinite(v) ? v : 0.0;
}

// The front both readers share: an optional sign, integer digits, then a fraction after one of
// `points`. `grouped` lets a grouping blank stand between two digits ("1 234").
struct DecimalScan {
    QString canonical;  // C-locale text of what was read, "0" when no digit came
    int end = 0;        // first character not read
    bool hasDigits = false;
};

DecimalScan scanDecimal(const QString& s, QStringView points, bool grouped) {
    DecimalScan scan;
    int i = 0;
    if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) {
        if (s[i] == QLatin1Char('-')) scan.canonical += QLatin1Char('-');
        ++i;
    }
    QString integer;
    while (i < s.size()) {
        if (isAsciiDigit(s[i])) {
            integer += s[i++];
        } else if (grouped && isGroupBlank(s[i]) && !integer.isEmpty() && i + 1 < s.size() &&
                   isAsciiDigit(s[i + 1])) {
            ++i;
        } else {
            break;
        }
    }
    QString fraction;
    if (i < s.size() && points.contains(s[i])) {
        ++i;
        while (i < s.size() && isAsciiDigit(s[i])) fraction += s[i++];
    }
    scan.end = i;
    scan.hasDigits = !integer.isEmpty() || !fraction.isEmpty();
    scan.canonical += integer.isEmpty() ? QStringLiteral("0") : integer;
    if (!fraction.isEmpty()) scan.canonical += QLatin1Char('.') + fraction;
    return scan;
}

}  // namespace

double val(const QString& text) {
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (!isIgnoredByVal(c)) s += c;

    const DecimalScan scan = scanDecimal(s, u".", false);
    if (!scan.hasDigits) return 0.0;
    QString number = scan.canonical;

    // Exponent: "e", "E", "d" or "D", then an optional sign and at least one digit.
    const int i = scan.end;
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

bool isAmount(double value) {
    return std::isfinite(value) && std::fabs(value) < kAmountLimit;
}

bool isQuantity(double value) {
    return std::isfinite(value) && std::fabs(value) < kQuantityLimit;
}

std::optional<double> parseNumber(const QString& text) {
    const QString s = text.trimmed();
    const DecimalScan scan = scanDecimal(s, u",.", true);
    if (scan.end != s.size() || !scan.hasDigits) return std::nullopt;
    bool ok = false;
    const double v = QLocale::c().toDouble(scan.canonical, &ok);
    if (!ok || !isAmount(v)) return std::nullopt;
    return v;
}

}  // namespace borvex::text
