#pragma once
// The period and client choice of the statement, due-date and commission windows: two date
// boxes checked in one order, keys "yyyymmdd" compared as texts (both ends included), and a
// client code zero-filled to six digits where "000000" means every client.

#include <QString>
#include <QStringList>

namespace borvex::reports {

namespace msg {
inline const QString kDateRequired = QStringLiteral("date obligatoire");
inline const QString kStartInvalid = QStringLiteral("date début non valide");
inline const QString kEndInvalid = QStringLiteral("date fin non valide");
inline const QString kEndBeforeStart = QStringLiteral("date fin < date début");
inline const QString kAbandoned = QStringLiteral("Opération abandonnée");
inline const QString kEmptyEdition = QStringLiteral("Edition vide");
}  // namespace msg

inline const QString kAllClients = QStringLiteral("000000");

struct PeriodChoice {
    QString start;  // the boxes' texts as typed ("__/__/____" when empty)
    QString end;
    QString startKey() const;  // "yyyymmdd"; an empty box gives "________"
    QString endKey() const;
    // The refusals, in the order they are shown, each at most once; empty when the period
    // passes. An empty start sorts after every digit, so it is also "date fin < date début".
    QStringList errors() const;
};

// The client code as the box leaves it: a number filled to six digits (12 -> 000012), any
// other text as typed.
QString clientCode(const QString& typed);

}  // namespace borvex::reports
