/*
 * Builds each demo sales document the way the entry windows would: header, lines and footer, each
 * checked by the sales code, with refusals passed to require under a label that names the
 * document. A SalesDesk keeps one document store and one slip installation for all its calls.
 * header() creates the document and records it in written_, lines() prices and writes its lines,
 * and footer() adds the due date. deliveryNote, invoice and creditNote run these steps in that
 * order, while slip writes transfer slips by its own path. lastUnits_ is refilled on every lines()
 * call, so read it right after the document whose units you want.
 */
#include "app/demo_sales_desk.h"

#include "platform/text/dates.h"
#include "sales/document_entry.h"
#include "sales/document_writer.h"
#include "sales/footer.h"
#include "sales/note_integration.h"
#include "sales/pricing.h"

namespace borvex::app::demo {

using sales::DocKind;
using sales::DocumentKey;

namespace {

// Lowest and highest unit numbers given to unitsInStockRange, so the search spans the whole range
// and only the article and the depots narrow it.
const QString kAllUnits[2] = {QStringLiteral("00000000"), QStringLiteral("99999999")};

// Label for refusals: the document's type text, a space, then key.number.
QString documentText(DocKind kind, const DocumentKey& key) {
    return sales::typeDocOf(kind) + QStringLiteral(" ") + key.number;
}

}  // namespace

// The store and the slip installation are opened once from the program state, and every document
// this desk writes goes through them.
SalesDesk::SalesDesk(Context& c)
    : c_(c), store_(sales::openSalesDocuments(c.state)), inst_(sales::slipInstallation(c.state)) {}

// A client unknown to the sales database is refused here. Callers that dereference findClient
// later rely on this check running first.
QString SalesDesk::clientDepot(const QString& client) {
    const std::optional<sales::ClientTerms> terms = sales::findClient(store_.db(), client);
    require(terms.has_value(), sales::msg::kNoSuchCode, QStringLiteral("client ") + client);
    return terms->depot;
}

// Dates the slip daysAgo days back, sends it from the main depot, fills the destination from the
// client, then writes one slip line per tracked unit. The voucher is "DEP-", then the client
// code's last two characters, then daysAgo: client "000001" at 135 gives "DEP-01135". The count
// check comes before the loop so that units[i] stays in range, and the first l.units units, in the
// order unitsInStockRange returns them, are the ones sent.
void SalesDesk::slip(int daysAgo, const QString& client, const QList<LinePlan>& lines,
                     bool withConditions) {
    sales::SlipHeader h;
    h.date = c_.daysAgo(daysAgo);
    h.sourceDepot = sales::kMainDepot;
    h.client = client;
    // The address starts as five empty lines before the client's details are copied in.
    h.address = QStringList(5, QString());
    const std::optional<sales::SlipClient> known = sales::slipClient(c_.main, client);
    require(known.has_value(), sales::msg::kNoSuchCode, QStringLiteral("bon de transfert"));
    sales::fillSlipFromClient(h, *known, true);
    h.voucher = QStringLiteral("DEP-") + client.right(2) + QString::number(daysAgo);
    h.carrier = QStringLiteral("COU");
    if (const auto refusal = sales::checkSlipHeader(c_.main, h))
        require(refusal->message, QStringLiteral("bon de transfert"));
    const sales::SlipSaved saved = sales::createSlip(store_, h);
    require(saved.refusal, QStringLiteral("bon de transfert"));
    const QString what = QStringLiteral("bon de transfert ") + saved.key.number;
    for (const LinePlan& l : lines) {
        const QVector<sales::UnitKey> units = sales::unitsInStockRange(
            store_.db(), kAllUnits[0], kAllUnits[1], QString::fromUtf8(l.ref), {h.sourceDepot});
        require(units.size() >= l.units, QStringLiteral("stock insuffisant"), what);
        for (int i = 0; i < l.units; ++i) {
            const sales::SlipUnitCheck unit =
                sales::checkSlipUnit(c_.main, units[i].immArt, h.sourceDepot);
            require(unit.refusal, what);
            sales::SlipLineEntry e;
            e.ref = QString::fromUtf8(l.ref);
            e.label = unit.unit->text("pro_li1");
            e.unit = units[i];
            const sales::SlipLinesWritten w = sales::writeSlipLines(store_, saved.key, e, inst_);
            require(w.refusal, what);
        }
    }
    // With conditions, the slip ends with a text line for article TXT-DEPOT, whose memo is read
    // from that article's art_memo in the main database.
    if (withConditions) {
        sales::SlipLineEntry e;
        e.ref = QStringLiteral("TXT-DEPOT");
        e.memo =
            c_.main.scalar("SELECT art_memo FROM strarticle WHERE art_ref = ?", {e.ref}).toString();
        require(sales::writeSlipLines(store_, saved.key, e, inst_).refusal, what);
    }
}

// The header is filled from the client's terms and the plan. The order date is set two days before
// the document date only when an order reference is given, and stays empty otherwise: daysAgo 100
// gives an order date 102 days back. The document joins written_, the list handed to printing,
// only after its creation has passed require.
DocumentKey SalesDesk::header(DocKind kind, const HeaderPlan& p) {
    const std::optional<sales::ClientTerms> terms = sales::findClient(store_.db(), p.client);
    require(terms.has_value(), sales::msg::kNoSuchCode, QStringLiteral("client ") + p.client);
    sales::HeaderValues h;
    sales::fillFromClient(h, *terms);
    h.date = c_.daysAgo(p.daysAgo);
    h.orderRef = p.order;
    h.orderDate = p.order.isEmpty() ? QString() : c_.daysAgo(p.daysAgo + 2);
    h.patient = p.patient;
    h.surgeon = p.surgeon;
    h.carrier = QStringLiteral("COU");
    h.currency = c_.state.mon_soc;
    const QString what = sales::typeDocOf(kind) + QStringLiteral(" du ") + h.date;
    if (const auto refusal = sales::checkHeaderEntry(store_.db(), h))
        require(refusal->message, what);
    const sales::Created created = sales::createDocument(store_, kind, h);
    require(created.refusal, what);
    written_ << Written{kind, created.key};
    return created.key;
}

// Each planned line is priced for the client on the document's day. A plan with units > 0 takes
// that many units in stock from the allowed depots, checks each unit for this client, writes it as
// its own tracked line and records it in lastUnits_; the plan's quantity is then ignored. Any
// other plan writes a quantity line: {"CIM-GENTA-40", 0, 2} writes 2 of that article.
void SalesDesk::lines(DocKind kind, const DocumentKey& key, const HeaderPlan& h,
                      const QList<LinePlan>& plan) {
    const QString what = documentText(kind, key);
    const QString depot = clientDepot(h.client);
    // Dereferenced without a check because clientDepot, called just above, has already required
    // the client to exist.
    const sales::ClientTerms terms = *sales::findClient(store_.db(), h.client);
    const sales::PricingContext pricing{h.client, terms.discountClass, terms.vatRegime,
                                        text::toSortKey(c_.dayAgo(h.daysAgo))};
    // The sales entry's depot rule: the note's typed depot is the client's.
    const QStringList depots = sales::allowedDepots(kind, c_.state.opt_btl, depot, depot);
    // Cleared on every call, even for an invoice with no lines of its own. Units from an earlier
    // document are gone once another document is written.
    lastUnits_.clear();
    for (const LinePlan& l : plan) {
        const QString ref = QString::fromUtf8(l.ref);
        const std::optional<sales::LinePrice> price =
            sales::priceArticle(store_.db(), ref, pricing);
        require(price.has_value(), sales::msg::kUnknownArticle, what);
        if (l.units > 0) {
            const QVector<sales::UnitKey> found =
                sales::unitsInStockRange(store_.db(), kAllUnits[0], kAllUnits[1], ref, depots);
            require(found.size() >= l.units, QStringLiteral("stock insuffisant ") + ref, what);
            for (int i = 0; i < l.units; ++i) {
                const sales::UnitCheck unit =
                    sales::checkUnit(store_.db(), kind, found[i], depots, h.client);
                require(unit.refusal, what);
                sales::TrackedLines t;
                t.price = *price;
                t.depots = depots;
                const sales::TrackedWritten w =
                    sales::writeTrackedLines(store_, kind, key, {found[i]}, t);
                require(w.refusal, what);
                lastUnits_ << found[i];
            }
            continue;
        }
        sales::LineRequest line;
        line.price = *price;
        line.qte = l.quantity;
        // A quantity line takes the client's depot only on a delivery note with opt_btl "O".
        // Invoices, and delivery notes with any other opt_btl value, use the main depot.
        line.depot = kind == DocKind::Delivery && c_.state.opt_btl == QLatin1String("O")
                         ? depot
                         : sales::kMainDepot;
        require(sales::writeArticleLine(store_, kind, key, line).refusal, what);
    }
}

// The due date is computed from the client's payment mode and the document date. settleCarriage
// runs on the footer once rglt, ech and fco are set.
void SalesDesk::footer(DocKind kind, const DocumentKey& key, const HeaderPlan& h) {
    const QString what = documentText(kind, key);
    const sales::ClientTerms terms = *sales::findClient(store_.db(), h.client);
    const sales::DueDate due =
        sales::dueDateFor(store_.db(), terms.paymentMode, c_.daysAgo(h.daysAgo));
    require(due.refusal, what);
    sales::Footer f;
    f.rglt = terms.paymentMode;
    f.ech = due.date;
    f.fco = QStringLiteral("O");
    sales::settleCarriage(f);
    require(sales::saveFooter(store_, kind, key, f).refusal, what);
}

// The header comes first because it creates the key, then the lines, then the footer.
DocumentKey SalesDesk::deliveryNote(const HeaderPlan& h, const QList<LinePlan>& plan) {
    const DocumentKey key = header(DocKind::Delivery, h);
    lines(DocKind::Delivery, key, h, plan);
    footer(DocKind::Delivery, key, h);
    return key;
}

// The invoice's own lines are written first. When integrateNotes is set, every delivery note that
// openDeliveryNotes returns for the client is then integrated, and finding none is refused. The
// footer is saved last, after the notes are in.
DocumentKey SalesDesk::invoice(const HeaderPlan& h, const QList<LinePlan>& plan,
                               bool integrateNotes) {
    const DocumentKey key = header(DocKind::Invoice, h);
    lines(DocKind::Invoice, key, h, plan);
    if (integrateNotes) {
        const QVector<DocumentKey> notes = sales::openDeliveryNotes(store_.db(), h.client);
        require(!notes.isEmpty(), QStringLiteral("aucun bon de livraison à facturer"),
                documentText(DocKind::Invoice, key));
        for (const DocumentKey& note : notes)
            require(sales::integrateDeliveryNote(store_, DocKind::Invoice, key, note).refusal,
                    documentText(DocKind::Invoice, key));
    }
    footer(DocKind::Invoice, key, h);
    return key;
}

// Each returned unit is checked for this client with no depot list, priced on the document date by
// its own article reference, and written as a tracked line that goes back to the main depot. The
// reason follows as a free-text line, then the footer. lastUnits_ is left unchanged.
DocumentKey SalesDesk::creditNote(const HeaderPlan& h, const QList<sales::UnitKey>& units,
                                  const QString& reason) {
    const DocumentKey key = header(DocKind::Credit, h);
    const QString what = documentText(DocKind::Credit, key);
    const sales::ClientTerms terms = *sales::findClient(store_.db(), h.client);
    const sales::PricingContext pricing{h.client, terms.discountClass, terms.vatRegime,
                                        text::toSortKey(c_.dayAgo(h.daysAgo))};
    for (const sales::UnitKey& u : units) {
        const sales::UnitCheck unit =
            sales::checkUnit(store_.db(), DocKind::Credit, u, {}, h.client);
        require(unit.refusal, what);
        const std::optional<sales::LinePrice> price =
            sales::priceArticle(store_.db(), unit.unit->text("ref_art"), pricing);
        require(price.has_value(), sales::msg::kUnknownArticle, what);
        sales::TrackedLines t;
        t.price = *price;
        t.returnDepot = sales::kMainDepot;
        require(sales::writeTrackedLines(store_, DocKind::Credit, key, {u}, t).refusal, what);
    }
    require(sales::writeFreeText(store_, DocKind::Credit, key, reason).refusal, what);
    footer(DocKind::Credit, key, h);
    return key;
}

}  // namespace borvex::app::demo
