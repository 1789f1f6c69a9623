/*
 * Checks the bounds that the archive and reactivation windows receive and builds the French texts
 * they show before and after a move. Every function is pure: it takes the family, direction,
 * bounds or count, returns a value and never touches a file.
 */
#include "maintenance/archive_range.h"

namespace borvex::maintenance {

// Only a text of one to six digits is padded, so "12" becomes "000012". An empty text, "1234567"
// and "12a" come back unchanged and reach the query as typed.
QString sixDigitBound(const QString& typed) {
    if (typed.isEmpty() || typed.size() > 6) return typed;
    for (const QChar c : typed)
        if (!c.isDigit()) return typed;
    return typed.rightJustified(6, QLatin1Char('0'));
}

// An empty box passes so the user can leave it and pick later. Any length other than ten is
// refused, whatever the characters are.
bool unitKeyAccepted(const QString& typed) {
    return typed.isEmpty() || typed.size() == 10;
}

EmptyBound firstEmptyBound(ArchiveFamily family, const QString& first, const QString& last,
                           const QString& year) {
    if (first.isEmpty()) return EmptyBound::First;
    if (last.isEmpty()) return EmptyBound::Last;
    // Units carry the century inside their key and have no year box, so the year is never checked
    // for them.
    if (family != ArchiveFamily::Units && year.isEmpty()) return EmptyBound::Year;
    return EmptyBound::None;
}

QString countMessage(ArchiveFamily family, MoveDirection direction, int count) {
    const bool archive = direction == MoveDirection::Archive;
    struct Texts {
        const char* empty;
        const char* tail;
    };
    Texts t{};
    switch (family) {
        case ArchiveFamily::Slips:
            t = archive ? Texts{"Aucune Bon de Transfert ne sera archivée", " bons de transfert"}
                        : Texts{"Aucun Bon de Transfert ne sera réactualisé", " bons de transfert"};
            break;
        case ArchiveFamily::Documents:
            t = archive ? Texts{"Aucun document ne sera archivée", " documents"}
                        : Texts{"Aucun document ne sera réactualisé", " documents"};
            break;
        case ArchiveFamily::Units:
            t = archive ? Texts{"Aucune Immatriculation sera archivée", " immatriculations"}
                        : Texts{"Aucune Immatriculation ne sera réactualisée", " immatriculations"};
            break;
    }
    // A count of zero gets the window's own sentence instead of "Nous allons archiver 0
    // documents".
    if (count == 0) return QString::fromUtf8(t.empty);
    return (archive ? QStringLiteral("Nous allons archiver ")
                    : QStringLiteral("Nous allons réactualiser ")) +
           QString::number(count) + QString::fromUtf8(t.tail);
}

QStringList closingMessages(ArchiveFamily family, MoveDirection direction) {
    if (family == ArchiveFamily::Units && direction == MoveDirection::Reactivate)
        return {msg::kEnd};
    return {msg::kEnd, msg::kCompact};
}

}  // namespace borvex::maintenance
