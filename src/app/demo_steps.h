#pragma once
// The steps of the demo dossier (demo_dossier.h), each in its own file, and what they share:
// the program-wide state as the application reads it at start-up, the main database, the day
// the dates run back from and the report.

#include <QDate>
#include <QString>
#include <QStringList>

#include "platform/db/database.h"
#include "sales/document_kind.h"
#include "shell/app_state.h"

namespace borvex::app::demo {

struct Context {
    shell::AppState state;
    db::Database main;  // borvex.mdb
    QDate today;
    QStringList done;

    // The day `days` before today, "dd/mm/yyyy".
    QString daysAgo(int days) const;
    QDate dayAgo(int days) const { return today.addDays(-days); }
};

// A refusal of the data code stops the demo: it is a fault of the demo, never of the user.
void require(const QString& refusal, const QString& what);
inline void require(bool ok, const QString& refusal, const QString& what) {
    if (!ok) require(refusal.isEmpty() ? QStringLiteral("refusé") : refusal, what);
}

// The commission code of every article, on which each representative has his rate.
inline const QString kArticleCommissionCode = QStringLiteral("001");

// The documents the sales step writes, for the printing step.
struct Written {
    sales::DocKind kind;
    sales::DocumentKey key;
};

void writeReferenceLists(Context& c);          // demo_reference.cpp
void writePartners(Context& c);                // demo_partners.cpp
void writeArticles(Context& c);                // demo_articles.cpp
void receiveStock(Context& c);                 // demo_stock.cpp
QList<Written> writeSales(Context& c);         // demo_sales.cpp
sales::DocumentKey writeProforma(Context& c);  // demo_proforma.cpp
void printDocuments(Context& c, const QList<Written>& documents,
                    const sales::DocumentKey& proforma);  // demo_print.cpp
void writeReceivedNote(Context& c);                       // demo_exchange.cpp

}  // namespace borvex::app::demo
