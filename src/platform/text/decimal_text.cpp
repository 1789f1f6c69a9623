#include "platform/text/decimal_text.h"

#include <QLocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace borvex::text {

namespace {

constexpr int kSignificant = 15;

// Adds one to a string of decimal digits.
void increment(QString& digits) {
    for (int i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != QLatin1Char('9')) {
            digits[i] = QChar(digits[i].unicode() + 1);
            return;
        }
        digits[i] = QLatin1Char('0');
    }
    digits.prepend(QLatin1Char('1'));
}

bool anyNonZero(const QString& digits) {
    for (QChar c : digits)
        if (c != QLatin1Char('0')) return true;
    return false;
}

}  // namespace

DecimalDigits toDecimalDigits(double value, int decimals, Rounding rounding) {
    if (decimals < 0) decimals = 0;
    DecimalDigits out;
    out.fractionDigits = QString(decimals, QLatin1Char('0'));
    if (!std::isfinite(value) || value == 0.0) return out;

    const bool negative = value < 0;
    // "d.dddddddddddddde+XX": the 15 significant digits and the decimal exponent.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.*e", kSignificant - 1, std::fabs(value));
    QString digits;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') digits += QLatin1Char(*p);
    const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;

    // The value is 0.<digits> x 10^(exponent + 1); scaled by 10^decimals, `point` digits are
    // kept and the rest are dropped.
    const int point = exponent + 1 + decimals;
    QString kept;
    QString dropped;
    if (point >= digits.size()) {
        kept = digits + QString(point - digits.size(), QLatin1Char('0'));
    } else if (point > 0) {
        kept = digits.left(point);
        dropped = digits.mid(point);
    } else {
        dropped = QString(-point, QLatin1Char('0')) + digits;
    }

    bool up = false;
    switch (rounding) {
        case Rounding::HalfAwayFromZero:
            up = !dropped.isEmpty() && dropped[0] >= QLatin1Char('5');
            break;
        case Rounding::Floor:
            up = negative && anyNonZero(dropped);
            break;
        case Rounding::TowardZero:
            break;
    }
    if (kept.isEmpty()) kept = QStringLiteral("0");
    if (up) increment(kept);

    if (kept.size() < decimals + 1)
        kept.prepend(QString(decimals + 1 - kept.size(), QLatin1Char('0')));
    QString integer = kept.left(kept.size() - decimals);
    int firstSignificant = 0;
    while (firstSignificant < integer.size() && integer[firstSignificant] == QLatin1Char('0'))
        ++firstSignificant;
    out.integerDigits = integer.mid(firstSignificant);
    out.fractionDigits = kept.right(decimals);
    out.negative = negative && (!out.integerDigits.isEmpty() || anyNonZero(out.fractionDigits));
    return out;
}

QString toPlainDecimal(double value, int decimals, Rounding rounding) {
    const DecimalDigits d = toDecimalDigits(value, decimals, rounding);
    QString s = d.negative ? QStringLiteral("-") : QString();
    s += d.integerDigits.isEmpty() ? QStringLiteral("0") : d.integerDigits;
    if (decimals > 0) s += QLatin1Char('.') + d.fractionDigits;
    return s;
}

double roundTo(double value, int decimals, Rounding rounding) {
    return QLocale::c().toDouble(toPlainDecimal(value, decimals, rounding));
}

}  // namespace borvex::text
