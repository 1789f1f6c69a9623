/*
 * Implements the shared rules of tracked units: exact installation-code tests, the purchase-price
 * pattern, the eight-digit immatriculation and its century key, and month-and-year handling. Typed
 * month-and-year text is completed, validated, converted to and from the stored year/month form,
 * and used to propose an expiry. The two box checks chain these helpers and return a
 * MonthYearCheck that the window applies.
 */
#include "stock/stock_rules.h"

#include <QStringList>

#include "platform/text/codes.h"

namespace borvex::stock {

namespace {

int monthOf(const QString& mmyyyy) {
    return mmyyyy.left(2).toInt();
}
int yearOf(const QString& mmyyyy) {
    return mmyyyy.right(4).toInt();
}
// "yyyymm" of a box "mm/yyyy", compared as text as the boxes always were.
QString monthKey(const QString& mmyyyy) {
    return mmyyyy.right(4) + mmyyyy.left(2);
}

bool allDigits(const QString& s) {
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

}  // namespace

bool keepsEan(const QString& inst) {
    return inst == QLatin1String("KB");
}
bool pricesWithThreeDecimals(const QString& inst) {
    return inst == QLatin1String("KD");
}
bool requiresPurchasePrice(const QString& inst) {
    return inst == QLatin1String("KA");
}

QString purchasePricePattern(const QString& inst) {
    return pricesWithThreeDecimals(inst) ? QStringLiteral("####0.000") : QStringLiteral("####0.00");
}

QString centuryOf(const QString& immatriculation) {
    return immatriculation.startsWith(QLatin1Char('9')) ? QStringLiteral("19")
                                                        : QStringLiteral("20");
}

QString immatriculationText(const QString& typed) {
    const QString t = typed.trimmed();
    // Only an all-digit trimmed text is padded; any other text comes back untrimmed.
    return allDigits(t) ? text::padCode(t, 8) : typed;
}

QString immatriculationText(qint64 number) {
    return text::padCode(number, 8);
}

QString unitKey(const QString& immatriculation) {
    return centuryOf(immatriculation) + immatriculation;
}

QString completeMonthYear(const QString& typed) {
    QString s = typed.trimmed();
    // A one-digit month before the slash gets a leading zero: "5/2024" becomes "05/2024".
    if (s.size() > 1 && s[1] == QLatin1Char('/')) s.prepend(QLatin1Char('0'));
    // With no slash at index 2, the last four characters are taken as the year: "52024" becomes
    // "5/2024" and then "05/2024", and "052024" becomes "05/2024" directly.
    if (s.size() > 4 && s[2] != QLatin1Char('/')) {
        s = s.left(s.size() - 4) + QLatin1Char('/') + s.right(4);
        if (s.size() > 1 && s[1] == QLatin1Char('/')) s.prepend(QLatin1Char('0'));
    }
    return s;
}

bool isMonthYear(const QString& text) {
    if (text.size() != 7 || text[2] != QLatin1Char('/')) return false;
    if (!allDigits(text.left(2)) || !allDigits(text.right(4))) return false;
    const int m = monthOf(text);
    return m >= 1 && m <= 12;
}

QString proposedExpiry(const QString& sterilisation, bool twoDigitMonth) {
    if (!isMonthYear(sterilisation)) return kEmptyMonthYear;
    const int m = monthOf(sterilisation);
    const int y = yearOf(sterilisation);
    // January has no month minus one in the same year: "01/2024" gives "12/2028", which is four
    // years on.
    if (m == 1) return QStringLiteral("12/%1").arg(y + 4);
    const QString month = twoDigitMonth ? text::padCode(m - 1, 2) : QString::number(m - 1);
    return month + QLatin1Char('/') + QString::number(y + 5);
}

QString monthYearToStored(const QString& box) {
    if (box.isEmpty()) return QString("");
    // The split assumes the box reads "mm/yyyy": "05/2024" gives "2024/05".
    return box.right(4) + QLatin1Char('/') + box.left(2);
}

QString storedToMonthYear(const QString& stored) {
    if (stored.isEmpty()) return QString("");
    return stored.right(2) + QLatin1Char('/') + stored.left(4);
}

MonthYearCheck checkSterilisationDate(const QString& typed, const QString& jourTri,
                                      const QString& inst, const QString& box,
                                      bool twoDigitExpiry) {
    MonthYearCheck r;
    const QString currentYear = jourTri.left(4);
    // jourTri's first four characters are the year, so the focus proposal "00/2024" is left
    // unchecked and proposes no expiry.
    if (typed == QStringLiteral("00/") + currentYear) {
        r.unchanged = true;
        r.text = typed;
        return r;
    }
    r.text = completeMonthYear(typed);
    bool wrong = !isMonthYear(r.text);
    // With jourTri "20240315", only the years 2019 to 2024 pass; installations keeping the
    // sterilisation index accept any year.
    if (!wrong && !keepsSterilisationIndex(inst)) {
        const int y = yearOf(r.text);
        const int now = currentYear.toInt();
        wrong = y > now || y < now - 5;
    }
    if (wrong) {
        r.refusal = Refusal{QStringLiteral("date stérilisation incorrecte"), box, kEmptyMonthYear};
        r.text = kEmptyMonthYear;
        return r;
    }
    r.proposedExpiry = proposedExpiry(r.text, twoDigitExpiry);
    return r;
}

MonthYearCheck checkExpiryDate(const QString& typed, const QString& sterilisation,
                               const QString& box) {
    MonthYearCheck r;
    if (typed == kEmptyMonthYear || sterilisation == kEmptyMonthYear) {
        r.unchanged = true;
        r.text = typed;
        return r;
    }
    r.text = completeMonthYear(typed);
    // monthKey compares "yyyymm" as text: "04/2029" against "05/2024" compares "202904" with
    // "202405" and passes. An invalid sterilisation text makes the proposal "__/____".
    if (!isMonthYear(r.text) || monthKey(r.text) < monthKey(sterilisation)) {
        const QString proposal = proposedExpiry(sterilisation, true);
        r.refusal = Refusal{QStringLiteral("date péremption incorrecte"), box, proposal};
        r.text = proposal;
    }
    return r;
}

}  // namespace borvex::stock
