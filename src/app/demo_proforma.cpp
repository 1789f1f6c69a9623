// The demo's proforma: a knee replacement quoted to a clinic, entered as the proforma window
// enters it (client, header checks, lines priced for the client, footer with its due date).

#include "app/demo_steps.h"
#include "platform/text/dates.h"
#include "sales/footer.h"
#include "sales/proforma_documents.h"

namespace borvex::app::demo {

namespace proforma = sales::proforma;

// Creates the proforma for client "000002" and returns its key for printing. The client's defaults
// fill the header, the header is saved, each line is priced for that client at the proforma date,
// and the footer carries a due date derived from the client's payment mode.
sales::DocumentKey writeProforma(Context& c) {
    const QString client = QStringLiteral("000002");
    // Five days before today. This is the header date, and its sort key also dates the pricing.
    const int daysAgo = 5;
    sales::DocumentStore store = proforma::openProformas(c.state);
    // An empty refusal means the client was found. Any text stops the demo.
    const proforma::ClientFill fill = proforma::loadClient(store.db(), client, true);
    require(fill.refusal, QStringLiteral("proforma"));
    proforma::HeaderInput h;
    h.txtclt = client;
    h.Txtnom = fill.Txtnom;
    h.address = fill.address;
    h.txtrefc = QStringLiteral("DEVIS-PARC-0611");
    h.Mskdatf = c.daysAgo(daysAgo);
    h.txtpat = QStringLiteral("LAMBERT HENRI");
    h.Txtrep = fill.Txtrep;
    h.txtexp = fill.txtexp;
    h.Txtmon = c.state.mon_soc;
    const proforma::HeaderSaved saved = proforma::createProforma(store, h);
    require(saved.refusal ? saved.refusal->message : QString(), QStringLiteral("proforma"));
    const QString what = QStringLiteral("proforma ") + saved.key.number;

    const sales::PricingContext pricing = proforma::pricingContext(
        client, fill.txtremc, fill.txtexp, text::toSortKey(c.dayAgo(daysAgo)), false);
    // Reference and quantity pairs: one femoral and one tibial component, and two units of the
    // last reference.
    const std::pair<const char*, double> lines[] = {
        {"GEN-FEM-T3D", 1}, {"GEN-TIB-T3", 1}, {"CIM-GENTA-40", 2}};
    for (const auto& [ref, quantity] : lines) {
        const std::optional<sales::LinePrice> price =
            sales::priceArticle(store.db(), QString::fromUtf8(ref), pricing);
        // An article that priceArticle does not know stops the proforma with the unknown-article
        // message.
        require(price.has_value(), sales::msg::kUnknownArticle, what);
        proforma::LineInput in;
        in.ref = price->ref;
        in.aig = price->aig;
        in.li1 = price->li1;
        in.price = *price;
        in.qte = quantity;
        // Every line takes the client's default depot.
        in.depot = fill.txtdep;
        const proforma::LineSaved line = proforma::saveLine(store, saved.key, in);
        require(line.refusal ? line.refusal->message : QString(), what);
    }
    // The due date is derived from the client's payment mode and the header date typed above.
    const sales::DueDate due =
        sales::dueDateFor(store.db(), fill.txtrglt, h.Mskdatf);
    require(due.refusal, what);
    const sales::plain::FooterInput footer{fill.txtrglt, due.date, "0", "0", "0", "0", "0", true};
    require(sales::plain::saveFooter(store, saved.key, footer).refusal, what);
    c.done << QStringLiteral("1 proforma (prothèse de genou)");
    return saved.key;
}

}  // namespace borvex::app::demo
