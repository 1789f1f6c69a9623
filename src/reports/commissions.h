#pragma once
// The representatives' commissions: the period statd holds, its rebuild for a new period (the
// statistics rebuild with the plain rule, over this window's vente.mdb), and the statements
// printed from it, one representative a page run, with the commission on each line at the
// rate strtauxrep stores and the VAT on commissions at the rates of strparfac.

#include <QString>
#include <QVector>
#include <optional>

#include "platform/db/database.h"
#include "platform/print/printer.h"

namespace borvex::shell {
struct AppState;
}

namespace borvex::reports {

namespace msg {
inline const QString kRegenerate =
    QStringLiteral("Voulez-vous regénérer le fichiers des statistiques ? ");
inline const QString kNoInvoiceSelected = QStringLiteral("aucune facture sélectionnée");
}  // namespace msg

// The first and last rows of statd in table order: their dates "dd/mm/yyyy" and captions
// "Facture n° <no> du <date>"; nullopt for an empty table.
struct StatdPeriod {
    QString start, end;
    QString firstCaption, lastCaption;
};
std::optional<StatdPeriod> currentStatdPeriod(db::Database& tri);

// vente.mdb of this window: the alternate folder for KF with access KS, the user folder for KA
// with access KR and a user, else the data folder (no KF user folder here).
QString commissionSalesPath(const shell::AppState& s);

// Invoice and credit-note headers of vente.mdb in [startKey, endKey].
int periodHeaderCount(const QString& salesPath, const QString& startKey, const QString& endKey);

// statd rebuilt from the lines of the period in one transaction (a failure leaves the previous
// rows). Returns the rows written.
int rebuildCommissionStatistics(db::Database& tri, const shell::AppState& s,
                                const QString& startKey, const QString& endKey);

// The rows of the range, every row for "000" to "999", by representative, number, line.
QVector<db::Record> selectCommissionRows(db::Database& tri, const QString& first,
                                         const QString& last);

// Commission of a line: net x rate / 100 cut to the cent below (exact decimals); 0 when either
// is 0.
double lineCommission(double net, double rate);

// The statements of `rows`: 57 lines a page, each representative's totals on his own page.
// Ends the document.
void printCommissions(print::Printer& printer, const QVector<db::Record>& rows, db::Database& main,
                      const QString& startText, const QString& endText);

}  // namespace borvex::reports
