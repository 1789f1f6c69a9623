#pragma once
// Renumbering of a document series. The entry windows number a new document as the last header
// row's number plus one; the renumbering adds a placeholder header row (client "000000", no
// lines) numbered one less than the number wanted next. The placeholder is written in a write
// transaction that reads the last row again, so a document saved meanwhile by another
// workstation is never overtaken, and a failed attempt leaves the series as it was.

#include <QDate>
#include <QString>
#include <optional>

#include "platform/db/database.h"
#include "shell/app_state.h"

namespace borvex::maintenance {

inline const QString kUtilitaires = QStringLiteral("Utilitaires");
inline const QString kTraitementAbandonne = QStringLiteral("traitement abandonné");
inline const QString kTraitementTermine = QStringLiteral("traitement terminé");
inline const QString kNumerotationImpossible = QStringLiteral("Numérotation impossible");
inline const QString kNumerotationOk = QStringLiteral("Numérotation ok ? ?");

struct Series {
    QString selector;  // "BTR", "LIV", "FAC", "CSG", "PRO"
    QString question;  // "Changement Numéro des ... ?"
    QString file;      // vente.mdb or proforma.mdb
    QString table;     // header table
    bool transfer() const { return selector == QLatin1String("BTR"); }
};

std::optional<Series> seriesFor(const QString& selector);

// The folder the entry windows of the series use: the sales rule for vente.mdb, the proforma
// window's rule (user folder for KF, or KA with access code KR, when a user code is set) for
// proforma.mdb.
QString seriesFolder(const shell::AppState& s, const Series& series);

// The last header row of a series as the frame shows it: its year and its number
// ("2005" and "000000" for an empty table).
struct LastNumber {
    QString year;
    QString number;
};
// The last row is the one the entry windows number from: the newest "ENT" row with a number
// (data/document_series.h), never a delivery note's copy in an invoice.
LastNumber readLastNumber(db::Database& db, const Series& series);

enum class NextCheck {
    Impossible,  // "Numérotation impossible": does not come after the last number
    Unchanged,   // "traitement terminé": the series already goes on with that number
    Confirm,     // a placeholder is to be written, after "Numérotation ok ? ?"
};

// The check of a typed next number against the last one: year and number compared as texts
// "yyyy000000", the number rewritten on six digits. A next number that is not a whole number
// from 1 to 999999 is refused as well (it would give no valid placeholder).
NextCheck checkNextNumber(const LastNumber& last, const QString& currentYear, const QString& typed);

// Writes the placeholder for `typed` in the year and date of `choice`, after reading the last
// row again inside the transaction and checking once more (a year that already holds the
// placeholder's number or the wanted one is refused too). Returns what that check gave:
// Confirm means the row was written (and the next number the entry windows take is `typed`).
NextCheck writePlaceholder(db::Database& db, const Series& series, const QDate& choice,
                           const QString& typed);

}  // namespace borvex::maintenance
