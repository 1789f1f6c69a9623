#pragma once
// Posting the printed invoices and credit notes of a period to the sales journal, on one
// connection where vente.mdb holds the documents, borvex.mdb (attached) the articles, clients
// and billing codes, and compta.mdb (attached) the journal: the emptying of the journal, the
// entries, the revenue accounts of the lines, the "T" marks and the article rewrites commit
// together or not at all.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include "accounting/journal_piece.h"
#include "accounting/revenue_account.h"
#include "platform/db/database.h"

namespace borvex::accounting {

struct TransferSettings {
    QString installation;         // cod_inst
    QString accountsCurrency;     // mon_cpt
    bool monthMode = false;       // the month of the date, transferred or not, instead of up to it
    bool listsMonthOnly = false;  // the untransferred list takes the month (KM, KA with a user)
    CataloguePrefixes catalogues;
};

// "yyyymmdd" of the period's date.
QString periodKey(const QDate& date);

// The "ENT" rows of the period, by fac_aa, fac_no: never printed (Null fac_ttc), or to post
// (fac_ttc not 0). `leaveTransferred` keeps the month's documents already "T" out (completing
// the last transfer).
struct PeriodDocuments {
    QVector<db::Record> unprinted;
    QVector<db::Record> toPost;
};
PeriodDocuments selectPeriod(db::Database& db, const TransferSettings& settings, const QString& key,
                             bool leaveTransferred);

// The query selectPeriod() runs, for a grid over the same rows: the unprinted documents or
// those to post, with their rowid and `columns` (names from code).
struct DocumentQuery {
    QString sql;
    QVariantList params;
};
DocumentQuery periodQuery(const TransferSettings& settings, const QString& key,
                          bool leaveTransferred, bool unprinted, const QStringList& columns);

BillingAccounts readBillingAccounts(db::Database& db);

struct TransferResult {
    int piecesKept = 0;
    QVector<Piece> unbalanced;   // removed, to list with their entries
    QVector<Piece> withoutRate;  // foreign currency without a usable fac_eur, to list
    QStringList missingClients;  // fac_clt of documents whose client row is gone
    QStringList untransferred;   // fac_no left in the period, marked without a piece
};

// The run over the documents "&Ok" selected: `emptyJournal` first removes every entry (not when
// completing). Throws DbError with nothing written.
TransferResult runTransfer(db::Database& db, const TransferSettings& settings, const QString& key,
                           bool emptyJournal, bool leaveTransferred);

}  // namespace borvex::accounting
