#include "platform/text/codes.h"

#include "platform/text/decimal_text.h"
#include "platform/text/format_patterns.h"

namespace borvex::text {

QString padCode(const QString& code, int width) {
    return format(code, QString(qMax(width, 1), QLatin1Char('0')));
}

QString padCode(long long code, int width) {
    QString digits = QString::number(code < 0 ? -code : code);
    if (digits.size() < width) digits.prepend(QString(width - digits.size(), QLatin1Char('0')));
    return code < 0 ? QLatin1Char('-') + digits : digits;
}

double roundCents(double amount) {
    return roundTo(amount, 2, Rounding::HalfAwayFromZero);
}

double cutCents(double amount) {
    return roundTo(amount, 2, Rounding::Floor);
}

}  // namespace borvex::text
