#pragma once
// What the sales writers check of the values they are given, whatever window or workstation
// calls them. The windows refuse most of it as their boxes are left; a writer called without its
// window (another workstation, a batch, a test) must not store what no window would: a document
// for a client that does not exist, units sent to a depot no sale can take them from, a negative
// line that turns an invoice into a credit note, a quantity or an amount that is not a number.

#include <QString>

#include "partners/pickers.h"
#include "platform/db/database.h"
#include "sales/document_kind.h"
#include "sales/pricing.h"

namespace borvex::sales {

// A client of strclient.
bool isKnownClient(db::Database& db, const QString& code);
// A depot of list "D", or the main depot "001".
using partners::isKnownDepot;

// The client of a new document: "Client obligatoire" when empty, "Ce code n'existe pas" when
// unknown; "" for a known client.
QString checkDocumentClient(db::Database& db, const QString& client);

// Where a credit note puts its units back: "Dépôt de retour obligatoire" when empty, "Dépôt
// inconnu" when unknown (isKnownDepot); "" when they may go there.
QString checkReturnDepot(db::Database& db, const QString& depot);

struct TrackedLines;
// What units written on a document need before the write begins: a credit note's return depot
// (checkReturnDepot) and the article's prices (checkLinePrice).
QString checkTrackedLines(db::Database& db, DocKind kind, const TrackedLines& lines);

// The quantity of an article line: "Quantité incorrecte" beyond text::isQuantity (an infinity, a
// NaN, "1e308"), "Quantité obligatoire" for 0, and "Quantité négative : ..." on any document but
// a credit note (AVO, AVG): one negative line makes an invoice or a slip a credit note
// (document_kind.h). A credit note's quantity is typed as a count and stored negative.
QString checkLineQuantity(DocKind kind, double qte);
// Tariff, purchase price, discount and net price of a line within text::isAmount ("Montant
// incorrect").
QString checkLinePrice(const LinePrice& price);
// The amounts computed for a line, within text::isAmount ("Montant incorrect").
QString checkLineAmounts(const LineAmounts& amounts);

}  // namespace borvex::sales
