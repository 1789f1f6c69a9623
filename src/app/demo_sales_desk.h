#pragma once
// The sales entry of the demo, one call per document: what the slip window and the sales entry
// window do with the boxes a user would fill (header checks, unit checks, pricing, lines, notes
// integrated, footer with its due date), through the same sales code.

#include <QList>
#include <QString>

#include "app/demo_steps.h"
#include "sales/document_store.h"
#include "sales/tracked_lines.h"
#include "sales/transfer_slips.h"

namespace borvex::app::demo {

// A line of a document: `units` tracked units of a tracked article, or `quantity` of another.
struct LinePlan {
    const char* ref;
    int units = 0;
    double quantity = 0;
};

struct HeaderPlan {
    int daysAgo;
    QString client;  // "000001"
    QString patient;
    QString surgeon;  // list "H"
    QString order;    // the clinic's order reference
};

class SalesDesk {
public:
    explicit SalesDesk(Context& c);

    sales::DocumentStore& store() { return store_; }
    const QList<Written>& written() const { return written_; }

    // A transfer slip from the main depot to the client's depot.
    void slip(int daysAgo, const QString& client, const QList<LinePlan>& lines,
              bool withConditions = false);
    // A delivery note of units implanted, taken from the clinic's depot (the note's depot).
    sales::DocumentKey deliveryNote(const HeaderPlan& h, const QList<LinePlan>& lines);
    // An invoice of the client's delivery notes still open, and of its own lines.
    sales::DocumentKey invoice(const HeaderPlan& h, const QList<LinePlan>& lines,
                               bool integrateNotes);
    // A credit note taking back units sold to the client into the main depot.
    sales::DocumentKey creditNote(const HeaderPlan& h, const QList<sales::UnitKey>& units,
                                  const QString& reason);

    // The units of the client's latest tracked lines (for a credit note later).
    const QList<sales::UnitKey>& lastUnits() const { return lastUnits_; }

private:
    sales::DocumentKey header(sales::DocKind kind, const HeaderPlan& h);
    void lines(sales::DocKind kind, const sales::DocumentKey& key, const HeaderPlan& h,
               const QList<LinePlan>& lines);
    void footer(sales::DocKind kind, const sales::DocumentKey& key, const HeaderPlan& h);
    QString clientDepot(const QString& client);

    Context& c_;
    sales::DocumentStore store_;
    sales::SlipInstallation inst_;
    QList<Written> written_;
    QList<sales::UnitKey> lastUnits_;
};

}  // namespace borvex::app::demo
