#include "platform/text/format_patterns.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>
#include <cstdio>

#include "platform/text/decimal_text.h"
#include "platform/text/number_text.h"

namespace borvex::text {

namespace {

std::optional<QChar> g_decimal;
std::optional<QChar> g_group;

// ---- number patterns ------------------------------------------------------------------------

struct Token {
    enum Kind { Zero, Hash, Literal } kind;
    QString text;
};

struct NumberPattern {
    QList<Token> integer;
    QList<Token> fraction;
    bool point = false;
    bool grouping = false;
    bool percent = false;
};

bool isDigitToken(const Token& t) {
    return t.kind != Token::Literal;
}

// Reads the first section of a pattern; quoted and escaped characters become literals.
NumberPattern parseNumberPattern(const QString& pattern) {
    NumberPattern p;
    bool inFraction = false;
    auto add = [&](Token t) { (inFraction ? p.fraction : p.integer).append(std::move(t)); };
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char(';')) break;
        if (c == QLatin1Char('"')) {
            const int end = pattern.indexOf(QLatin1Char('"'), i + 1);
            const int stop = end < 0 ? pattern.size() : end;
            add({Token::Literal, pattern.mid(i + 1, stop - i - 1)});
            i = stop;
        } else if (c == QLatin1Char('\\')) {
            if (i + 1 < pattern.size()) add({Token::Literal, QString(pattern[++i])});
        } else if (c == QLatin1Char('0')) {
            add({Token::Zero, {}});
        } else if (c == QLatin1Char('#')) {
            add({Token::Hash, {}});
        } else if (c == QLatin1Char('.') && !inFraction) {
            p.point = true;
            inFraction = true;
        } else if (c == QLatin1Char(',') && !inFraction) {
            p.grouping = true;
        } else {
            if (c == QLatin1Char('%')) p.percent = true;
            add({Token::Literal, QString(c)});
        }
    }
    return p;
}

QString groupDigits(const QString& digits, QChar separator) {
    QString out;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += separator;
        out += digits[i];
    }
    return out;
}

QString formatWithPattern(double value, const NumberPattern& p) {
    if (p.percent) value *= 100;  // the slip of the product disappears in the 15-digit rounding

    int fractionPlaces = 0;
    int fractionMandatory = 0;
    for (const Token& t : p.fraction) {
        if (!isDigitToken(t)) continue;
        ++fractionPlaces;
        if (t.kind == Token::Zero) fractionMandatory = fractionPlaces;
    }
    const DecimalDigits d = toDecimalDigits(value, fractionPlaces, Rounding::HalfAwayFromZero);

    // Fraction: "#" places drop trailing zeros, "0" places keep them.
    QString fraction = d.fractionDigits;
    while (fraction.size() > fractionMandatory && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    QString fractionText;
    int used = 0;
    for (const Token& t : p.fraction) {
        if (!isDigitToken(t))
            fractionText += t.text;
        else if (used < fraction.size())
            fractionText += fraction[used++];
    }

    // Integer: placeholders from the first "0" on are mandatory.
    int integerPlaces = 0;
    int firstZero = -1;
    int leftmostDigit = -1;
    for (int i = 0; i < p.integer.size(); ++i) {
        if (!isDigitToken(p.integer[i])) continue;
        if (leftmostDigit < 0) leftmostDigit = i;
        if (p.integer[i].kind == Token::Zero && firstZero < 0) firstZero = integerPlaces;
        ++integerPlaces;
    }
    QString digits = d.integerDigits;
    const int mandatory = firstZero < 0 ? 0 : integerPlaces - firstZero;
    if (digits.size() < mandatory)
        digits.prepend(QString(mandatory - digits.size(), QLatin1Char('0')));
    const QChar group = groupSeparator();
    if (p.grouping) digits = groupDigits(digits, group);

    QString integerText;
    for (int i = p.integer.size() - 1; i >= 0; --i) {
        const Token& t = p.integer[i];
        if (!isDigitToken(t)) {
            integerText.prepend(t.text);
        } else if (i == leftmostDigit) {
            integerText.prepend(digits);
            digits.clear();
        } else if (!digits.isEmpty()) {
            QString taken = digits.right(1);
            digits.chop(1);
            if (p.grouping && !digits.isEmpty() && digits.endsWith(group)) {
                taken.prepend(group);
                digits.chop(1);
            }
            integerText.prepend(taken);
        }
    }
    if (leftmostDigit < 0) integerText.prepend(digits);  // pattern without integer places

    QString out = d.negative ? QStringLiteral("-") : QString();
    out += integerText;
    if (p.point) out += decimalSeparator();
    out += fractionText;
    return out;
}

QString generalNumber(double value) {
    if (!std::isfinite(value)) return QString();
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", value);
    QString s = QString::fromLatin1(buf).toUpper();
    if (s == QLatin1String("-0")) s = QStringLiteral("0");
    s.replace(QLatin1Char('.'), decimalSeparator());
    return s;
}

// The named patterns, by their number pattern.
std::optional<QString> namedNumberPattern(const QString& pattern) {
    const QString name = pattern.trimmed().toLower();
    if (name == QLatin1String("fixed")) return QStringLiteral("0.00");
    if (name == QLatin1String("standard")) return QStringLiteral("#,##0.00");
    if (name == QLatin1String("percent")) return QStringLiteral("0.00%");
    return std::nullopt;
}

bool isGeneralNumber(const QString& pattern) {
    const QString name = pattern.trimmed().toLower();
    return name.isEmpty() || name == QLatin1String("general number");
}

bool isShortDate(const QString& pattern) {
    return pattern.trimmed().compare(QLatin1String("short date"), Qt::CaseInsensitive) == 0;
}

// ---- dates ----------------------------------------------------------------------------------

const char* const kMonthShort[] = {"janv.", "févr.", "mars",  "avr.", "mai",  "juin",
                                   "juil.", "août",  "sept.", "oct.", "nov.", "déc."};
const char* const kMonthLong[] = {"janvier",   "février", "mars",     "avril",
                                  "mai",       "juin",    "juillet",  "août",
                                  "septembre", "octobre", "novembre", "décembre"};
const char* const kDayShort[] = {"lun.", "mar.", "mer.", "jeu.", "ven.", "sam.", "dim."};
const char* const kDayLong[] = {"lundi",    "mardi",  "mercredi", "jeudi",
                                "vendredi", "samedi", "dimanche"};

QString twoDigits(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString formatDateParts(const QDate& date, const QTime& time, const QString& pattern) {
    QString out;
    bool afterHour = false;  // "mm" right after an hour means minutes
    for (int i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('"')) {
            const int end = pattern.indexOf(QLatin1Char('"'), i + 1);
            const int stop = end < 0 ? pattern.size() : end;
            out += pattern.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        if (c == QLatin1Char('\\')) {
            if (i + 1 < pattern.size()) out += pattern[i + 1];
            i += 2;
            continue;
        }
        const QChar lower = c.toLower();
        if (QStringLiteral("dmyhns").contains(lower)) {
            int run = 1;
            while (i + run < pattern.size() && pattern[i + run].toLower() == lower) ++run;
            i += run;
            if (lower == QLatin1Char('d')) {
                const int dow = date.dayOfWeek();
                if (run == 1)
                    out += QString::number(date.day());
                else if (run == 2)
                    out += twoDigits(date.day());
                else if (run == 3)
                    out += dow > 0 ? QString::fromUtf8(kDayShort[dow - 1]) : QString();
                else if (run == 4)
                    out += dow > 0 ? QString::fromUtf8(kDayLong[dow - 1]) : QString();
                else
                    out += formatDateParts(date, time, QStringLiteral("dd/mm/yyyy"));
            } else if (lower == QLatin1Char('m') && !afterHour) {
                const int m = date.month();
                if (run == 1)
                    out += QString::number(m);
                else if (run == 2)
                    out += twoDigits(m);
                else if (m >= 1 && m <= 12)
                    out += QString::fromUtf8(run == 3 ? kMonthShort[m - 1] : kMonthLong[m - 1]);
            } else if (lower == QLatin1Char('y')) {
                if (run == 1)
                    out += QString::number(date.dayOfYear());
                else if (run < 4)
                    out += twoDigits(date.year() % 100);
                else
                    out += QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
            } else if (lower == QLatin1Char('h')) {
                out += run == 1 ? QString::number(time.hour()) : twoDigits(time.hour());
            } else if (lower == QLatin1Char('n') || lower == QLatin1Char('m')) {
                out += run == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
            } else {  // s
                out += run == 1 ? QString::number(time.second()) : twoDigits(time.second());
            }
            afterHour = lower == QLatin1Char('h');
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

// "d/m/yyyy" (also "dd-mm-yyyy" and "dd.mm.yyyy"): a date text as a French user writes it.
QDate parseDayMonthYear(const QString& text) {
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{4})\\s*$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch()) return {};
    return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
}

}  // namespace

QChar decimalSeparator() {
    if (g_decimal) return *g_decimal;
    const QString s = QLocale::system().decimalPoint();
    return s.isEmpty() ? QLatin1Char('.') : s[0];
}

QChar groupSeparator() {
    if (g_group) return *g_group;
    const QString s = QLocale::system().groupSeparator();
    if (s.isEmpty()) return QLatin1Char(' ');
    // The narrow no-break blank has no place in the Windows code page of our text files.
    if (s[0] == QChar(0x202F)) return QChar(0x00A0);
    return s[0];
}

ScopedNumberSymbols::ScopedNumberSymbols(QChar decimal, QChar group)
    : previousDecimal_(g_decimal), previousGroup_(g_group) {
    g_decimal = decimal;
    g_group = group;
}

ScopedNumberSymbols::~ScopedNumberSymbols() {
    g_decimal = previousDecimal_;
    g_group = previousGroup_;
}

bool isDatePattern(const QString& pattern) {
    if (isShortDate(pattern)) return true;
    if (isGeneralNumber(pattern) || namedNumberPattern(pattern)) return false;
    bool dateLetter = false;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('"')) {
            const int end = pattern.indexOf(QLatin1Char('"'), i + 1);
            i = end < 0 ? pattern.size() : end;
        } else if (c == QLatin1Char('\\')) {
            ++i;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            return false;
        } else if (QStringLiteral("dmyhns").contains(c.toLower())) {
            dateLetter = true;
        }
    }
    return dateLetter;
}

QString format(double value, const QString& pattern) {
    if (isGeneralNumber(pattern)) return generalNumber(value);
    if (const auto named = namedNumberPattern(pattern))
        return formatWithPattern(value, parseNumberPattern(*named));
    if (isDatePattern(pattern))
        return formatDate(QDate(1899, 12, 30).addDays(std::floor(value)), pattern);
    return formatWithPattern(value, parseNumberPattern(pattern));
}

QString format(const QString& text, const QString& pattern) {
    if (isDatePattern(pattern)) {
        const QDate date = parseDayMonthYear(text);
        return date.isValid() ? formatDate(date, pattern) : text;
    }
    const std::optional<double> number = parseNumber(text);
    return number ? format(*number, pattern) : text;
}

bool isNumberType(int metaTypeId) {
    switch (metaTypeId) {
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
            return true;
        default:
            return false;
    }
}

QString format(const QVariant& value, const QString& pattern) {
    if (!value.isValid() || value.isNull()) return QString();
    if (isNumberType(value.typeId())) return format(value.toDouble(), pattern);
    switch (value.typeId()) {
        case QMetaType::QDate:
            return formatDate(value.toDate(), pattern);
        case QMetaType::QTime:
            return formatTime(value.toTime(), pattern);
        case QMetaType::QDateTime:
            return formatDateTime(value.toDateTime(), pattern);
        default:
            return format(value.toString(), pattern);
    }
}

QString formatDate(const QDate& date, const QString& pattern) {
    if (!date.isValid()) return QString();
    return formatDateParts(
        date, QTime(0, 0),
        isShortDate(pattern) || pattern.isEmpty() ? QStringLiteral("dd/mm/yyyy") : pattern);
}

QString formatTime(const QTime& time, const QString& pattern) {
    if (!time.isValid()) return QString();
    return formatDateParts(QDate(1899, 12, 30), time, pattern);
}

QString formatDateTime(const QDateTime& dateTime, const QString& pattern) {
    if (!dateTime.isValid()) return QString();
    return formatDateParts(
        dateTime.date(), dateTime.time(),
        isShortDate(pattern) || pattern.isEmpty() ? QStringLiteral("dd/mm/yyyy") : pattern);
}

}  // namespace borvex::text
