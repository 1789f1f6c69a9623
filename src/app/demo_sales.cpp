// The demo's sales road, in the order it happened: the clinics' depots stocked by transfer
// slips, implanted units regularised by delivery notes, notes invoiced, a direct invoice, a
// credit note, and two notes still to invoice.

#include "app/demo_sales_desk.h"
#include "sales/tracked_lines.h"

namespace borvex::app::demo {

namespace {

const QString kSaintRoch = QStringLiteral("000001");
const QString kParc = QStringLiteral("000002");
const QString kAlpes = QStringLiteral("000003");

// The unit of that article among the units a document just took.
sales::UnitKey unitOf(SalesDesk& desk, const QString& ref) {
    for (const sales::UnitKey& u : desk.lastUnits()) {
        const std::optional<db::Record> row = sales::unitRow(desk.store().db(), u);
        if (row && row->text("ref_art") == ref) return u;
    }
    require(QStringLiteral("aucune immatriculation ") + ref, QStringLiteral("avoir"));
    return {};
}

}  // namespace

QList<Written> writeSales(Context& c) {
    SalesDesk desk(c);
    desk.slip(135, kSaintRoch, {{"HAN-TIG-C12", 2}, {"HAN-COT-DM52", 2}, {"HAN-TET-C28", 3}}, true);
    desk.slip(130, kParc, {{"GEN-FEM-T3D", 2}, {"GEN-TIB-T3", 2}, {"RAC-VIS-6545", 4}}, true);
    desk.slip(115, kAlpes, {{"GRF-SPONG-30", 2}, {"GRF-TETE-FEM", 1}, {"HAN-TIG-C12", 2}});

    desk.deliveryNote(
        {100, kSaintRoch, "MARTIN JEANNE", "H01", "BC-SR-2211"},
        {{"HAN-TIG-C12", 1}, {"HAN-COT-DM52", 1}, {"HAN-TET-C28", 1}, {"CIM-GENTA-40", 0, 2}});
    desk.deliveryNote(
        {90, kParc, "DUBOIS PIERRE", "H02", "CMD-PARC-0457"},
        {{"GEN-FEM-T3D", 1}, {"GEN-TIB-T3", 1}, {"CIM-GENTA-40", 0, 1}, {"LAV-PULSE", 0, 1}});
    desk.deliveryNote({80, kSaintRoch, "BERNARD LOUISE", "H01", "BC-SR-2260"},
                      {{"HAN-TIG-C12", 1}, {"HAN-COT-DM52", 1}, {"HAN-TET-C28", 1}});
    const sales::UnitKey headReturned = unitOf(desk, QStringLiteral("HAN-TET-C28"));
    // The invoice of the clinic's notes: several patients and surgeons, none on its header.
    const HeaderPlan saintRochInvoice{75, kSaintRoch, "", "", ""};
    desk.invoice(saintRochInvoice, {}, true);
    desk.invoice({70, kParc, "", "", ""}, {}, true);

    desk.slip(55, kSaintRoch, {{"HAN-TIG-C12", 2}, {"HAN-COT-DM52", 2}});
    desk.deliveryNote({45, kAlpes, "ROUX MICHEL", "H03", "ALP-24-318"},
                      {{"GRF-SPONG-30", 1}, {"HAN-TIG-C12", 1}});
    desk.invoice({35, kAlpes, "", "", ""}, {}, true);
    desk.invoice({25, kAlpes, "FAURE SOPHIE", "H03", "ALP-24-355"},
                 {{"GRF-TETE-FEM", 1}, {"DRN-REDON-10", 0, 5}}, false);
    desk.deliveryNote({20, kParc, "PETIT CLAIRE", "H02", "CMD-PARC-0502"}, {{"RAC-VIS-6545", 2}});
    // The credit note of a head of that invoice carries what the invoice carries (its sales
    // are counted against the same patient, surgeon and order).
    HeaderPlan credit = saintRochInvoice;
    credit.daysAgo = 15;
    desk.creditNote(credit, {headReturned}, QStringLiteral("Tête non posée, reprise en stock"));
    desk.deliveryNote({10, kSaintRoch, "GARNIER LUC", "H01", "BC-SR-2301"},
                      {{"HAN-TIG-C12", 1}, {"CIM-GENTA-40", 0, 1}});

    c.done << QStringLiteral(
        "4 bons de transfert, 6 bons de livraison (2 à facturer), "
        "4 factures, 1 avoir");
    return desk.written();
}

}  // namespace borvex::app::demo
