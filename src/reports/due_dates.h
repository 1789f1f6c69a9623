#pragma once
// Invoices by due date: the headers of vente.mdb (and veldanor.mdb for KL) copied into the work
// table strface of tridu.mdb keyed by their due date (tri_datf from fac_ech), the period
// selected there, listed on the window one client a page and printed whole. The stored due
// date fac_ech is read as written, never computed again.

#include <QString>
#include <QStringList>
#include <QVector>

#include "platform/db/database.h"
#include "platform/print/page_view.h"
#include "platform/print/printer.h"

namespace borvex::reports {

void emptyDueDateCopy(db::Database& tridu);

// Copies the "ENT" headers of each file of `sources` (one client unless "000000"), by client
// then number, into tridu's strface in one transaction. Returns the headers found in the
// sources (nbr_sel).
int copyDueDateHeaders(db::Database& tridu, const QStringList& sources, const QString& client);

// The copies due in [startKey, endKey], one client unless "000000", by client, due date,
// number.
QVector<db::Record> selectDueDates(db::Database& tridu, const QString& startKey,
                                   const QString& endKey, const QString& client);

// The twips the window's page writes across: its due dates stand from 8000 to about 8900.
inline constexpr int kDueDateScreenWidth = 9200;

// The window's pages: one client a page, at most 17 documents, the client total at the end.
class DueDateScreen {
public:
    explicit DueDateScreen(const QVector<db::Record>& rows) : rows_(rows) {}
    void first(print::PageView& view);  // "&Début"
    void next(print::PageView& view);   // "&Page Suivante"

private:
    const QVector<db::Record>& rows_;
    int pos_ = 0;
    bool newClient_ = true;
    QString client_;
    double total_ = 0;
};

// The whole listing: 45 documents a sheet, client totals, the total of the listing. Ends the
// document.
void printDueDates(print::Printer& printer, const QVector<db::Record>& rows,
                   const QString& startText, const QString& endText);

}  // namespace borvex::reports
