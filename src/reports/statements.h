#pragma once
// Client statements of invoices over a period: the header selection (vente.mdb, veldanor.mdb
// for KE and KL, the gathered user folders for KF), the pages drawn on the window one click at a
// time and the printed statements. Amounts are those a priced print stored in the header
// (fac_ttc). On the window a document without them is "Non Editée" and counts in no total; on
// paper a document is "Non Editée" when its balance is 0, so an unprinted one carrying an
// advance prints and counts its negative advance (the due-date listing follows both rules too).

#include <QImage>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

#include "platform/db/database.h"
#include "platform/print/page_view.h"
#include "platform/print/printer.h"

namespace borvex::reports {

inline const QString kNotPrinted = QStringLiteral("Non Editée");

// fac_ttc (0 when missing) less fac_acpt when present.
double documentBalance(const db::Record& header);
// "Avoir N° : " for a balance below 0, "Facture N° : " otherwise; then the number and date.
QString documentLineText(const db::Record& header);
// Whether a priced print stored the document's totals: the window's rule for an amount.
bool totalsStored(const db::Record& header);
// The paper's rule: a balance other than 0 (to the cent) is printed and counted.
bool balanceShownOnPaper(const db::Record& header);
// A number "#####0.00" ending at `edge` (measured in the printer's font), then `after`.
void printAmountEndingAt(print::Printer& printer, double edge, double y, double value,
                         const QString& after = {});

// The "ENT" headers of [startKey, endKey] of `headerTable`, one client unless `client` is
// "000000", by client then number.
QVector<db::Record> selectPeriodHeaders(db::Database& db, const QString& startKey,
                                        const QString& endKey, const QString& client);

// KF with a user: the headers of the period of each user folder's vente.mdb (`folders`, each
// "KU\"-like under `dataFolder`) copied, whole rows, into the emptied `work` table strface, in
// one transaction. A missing folder or database is named by the error thrown (DbError), and
// the work table is then left as it was.
void gatherUserFolders(db::Database& work, const QString& dataFolder, const QStringList& folders,
                       const QString& startKey, const QString& endKey, const QString& client);

struct StatementSelections {
    QVector<db::Record> sales;       // vente.mdb or the gathered work table
    QVector<db::Record> nontracked;  // veldanor.mdb (KE, KL)
    int count() const { return int(sales.size() + nontracked.size()); }
};

// A client gets a statement when strclient has its row with clt_edtr "O".
using ClientFilter = std::function<bool(const QString& client)>;
ClientFilter statementClients(db::Database& main);

// The twips the window's page writes across: amounts end at 7000, their currency after them.
inline constexpr int kStatementScreenWidth = 8340;

// The pages on the window: one client a page, at most 17 documents, "&Page Suivante" going on
// with the same client or the next one, then with the non-tracked selection.
class StatementScreen {
public:
    StatementScreen(const StatementSelections& selections, ClientFilter accepts);
    void first(print::PageView& view);  // "&Début"
    void next(print::PageView& view);   // "&Page Suivante"

private:
    const QVector<db::Record>& rows() const;
    bool atEnd() const { return pos_ >= rows().size(); }
    void drawPage(print::Printer& screen);

    const StatementSelections& sel_;
    ClientFilter accepts_;
    bool nontracked_ = false;   // xaff "KL"
    bool newStatement_ = true;  // aig "1"
    int pos_ = 0;
    QString client_;
    double total_ = 0;
};

struct StatementPrintSetup {
    QString inst;       // cod_inst
    QString access;     // cod_acc
    QString startText;  // the period as typed
    QString endText;
    QImage header;  // ent_ picture (null: none)
    QImage footer;  // pied_ picture
};

// Every statement of both selections, each on new pages with its letter header, 24 documents a
// page, its total and its own payment mode and due date. Ends the document.
void printStatements(print::Printer& printer, const StatementSelections& selections,
                     db::Database& main, const ClientFilter& accepts,
                     const StatementPrintSetup& setup);

}  // namespace borvex::reports
