// The demo's stock: deliveries of tracked units entered as the stock-entry screen enters them
// (checks, numbering by delivery month, units and article in one transaction), and the supplies
// received by stock movement.

#include "app/demo_steps.h"
#include "nontracked/movements_posting.h"
#include "platform/text/dates.h"
#include "stock/stock_entry.h"

namespace borvex::app::demo {

namespace {

// One supplier delivery of a tracked article, held as the text a user would type into the
// stock-entry screen; prices use a decimal comma.
struct Delivery {
    int daysAgo;
    const char* ref;
    int quantity;
    const char* supplier;
    const char* note;   // supplier's delivery note
    const char* order;  // our order
    const char* price;  // purchase price
    const char* lot;    // trade units
    const char* donor;  // grafts: donor and tissue numbers
    const char* tissue;
};

// Rows that share a supplier note are separate entries. receiveStock reports these rows as 13
// deliveries, not the 5 distinct notes, and their quantities add up to 54 units.
const Delivery kDeliveries[] = {
    {150, "HAN-TIG-C12", 6, "1", "BL024871", "CF0101", "612,00", "L23K0412", "", ""},
    {150, "HAN-COT-DM52", 6, "1", "BL024871", "CF0101", "705,00", "L23K0977", "", ""},
    {150, "HAN-TET-C28", 6, "1", "BL024871", "CF0101", "214,50", "L23J1530", "", ""},
    {140, "GEN-FEM-T3D", 4, "1", "BL024990", "CF0102", "760,00", "L24A0081", "", ""},
    {140, "GEN-TIB-T3", 4, "1", "BL024990", "CF0102", "575,00", "L24A0114", "", ""},
    {140, "RAC-VIS-6545", 10, "1", "BL024990", "CF0102", "118,00", "L23H2203", "", ""},
    {120, "GRF-TETE-FEM", 1, "2", "BG-5521", "CF0103", "390,00", "", "D240117", "T01"},
    {120, "GRF-TETE-FEM", 1, "2", "BG-5521", "CF0103", "390,00", "", "D240142", "T01"},
    {120, "GRF-TETE-FEM", 1, "2", "BG-5521", "CF0103", "390,00", "", "D240156", "T01"},
    {120, "GRF-SPONG-30", 5, "2", "BG-5521", "CF0103", "265,00", "", "D240098", "T04"},
    {60, "HAN-TIG-C12", 4, "1", "BL025410", "CF0108", "612,00", "L24C0233", "", ""},
    {60, "HAN-COT-DM52", 4, "1", "BL025410", "CF0108", "705,00", "L24C0240", "", ""},
    {30, "GEN-FEM-T3D", 2, "1", "BL025702", "CF0112", "760,00", "L24D0019", "", ""},
};

// Month and year only, the form written into the sterilisation date and period fields below.
QString monthYear(const QDate& d) {
    return d.toString(QStringLiteral("MM/yyyy"));
}

// Loads the article for the installation, fills the entry as the screen would, and creates its
// units. The other dates run back from the delivery date: two days earlier for Mskdlvstk, ten for
// the order, forty for Mskregartgstk. The supplier is left-padded with zeros, so "1" becomes
// "000001".
void receive(Context& c, const stock::EntryContext& ctx, const Delivery& d) {
    const QString what = QStringLiteral("entrée en stock %1").arg(QString::fromUtf8(d.ref));
    const std::optional<stock::EntryArticle> article =
        stock::loadEntryArticle(c.main, QString::fromUtf8(d.ref), c.state.cod_inst);
    require(article.has_value(), QStringLiteral("référence inconnue"), what);
    stock::EntryInput in = stock::clearedEntry();
    in.article = *article;
    in.Txtdepstk = QStringLiteral("001");
    in.Txtnumpro = QString::number(d.quantity);
    in.Txtnlivstk = QString::fromUtf8(d.note);
    in.Mskdlivstk = c.daysAgo(d.daysAgo);
    in.Mskdlvstk = c.daysAgo(d.daysAgo + 2);
    in.txtncdestk = QString::fromUtf8(d.order);
    in.Mskdcdestk = c.daysAgo(d.daysAgo + 10);
    in.Txtfoustk = QString::fromUtf8(d.supplier).rightJustified(6, '0');
    in.Txtpacstk = QString::fromUtf8(d.price);
    in.txtlotartstk = QString::fromUtf8(d.lot);
    in.txtinocergstk = QString::fromUtf8(d.donor);
    in.txtpeecergstk = QString::fromUtf8(d.tissue);
    in.Mskregartgstk = c.daysAgo(d.daysAgo + 40);
    // Any sterilised value other than "N" takes this path. A delivery 150 days back gets a
    // sterilisation day 180 days back, numbered "ST" plus that day's two-digit year and month.
    if (article->sterilised != QLatin1String("N")) {
        // Sterilised the month before delivery, good for five years.
        const QDate sterilised = c.dayAgo(d.daysAgo + 30);
        in.Txtnumstestk = QStringLiteral("ST") + sterilised.toString(QStringLiteral("yyMM"));
        in.txtdstestk = monthYear(sterilised);
        in.txtdperstk = monthYear(sterilised.addYears(5));
    }
    // A refusal message is passed only when there is one. A failed result without a message still
    // stops the demo, through require's "refusé" default.
    const stock::EntryResult r = stock::createUnits(c.main, in, ctx);
    require(r.ok(), r.refusal ? r.refusal->message : QString(), what);
}

struct Movement {
    int daysAgo;
    const char* ref;
    const char* quantity;
    const char* price;
    const char* comment;
};
const Movement kMovements[] = {
    {145, "CIM-GENTA-40", "40", "38,50", "BL024902"},
    {145, "LAV-PULSE", "20", "29,00", "BL024902"},
    {50, "CIM-GENTA-40", "20", "39,20", "BL025488"},
};

// Posts a consumable supply as a stock movement of kind "E". Quantity and price are passed as
// typed text, the date is daysAgo days back, and today's sort key goes to createMovement.
void post(Context& c, const Movement& m) {
    stock::movements::MovementInput in;
    in.txtref = QString::fromUtf8(m.ref);
    in.txteta = QStringLiteral("E");
    in.txtqte = QString::fromUtf8(m.quantity);
    in.txtpri = QString::fromUtf8(m.price);
    in.txtcom = QString::fromUtf8(m.comment);
    in.mskdatstk = c.daysAgo(m.daysAgo);
    const stock::movements::MovementSaved saved =
        stock::movements::createMovement(c.main, in, text::toSortKey(c.today));
    require(saved.refusal ? saved.refusal->message : QString(),
            QStringLiteral("mouvement de stock ") + in.txtref);
}

}  // namespace

// All tracked deliveries are received before the movements are posted, and their quantities are
// summed for the report line.
void receiveStock(Context& c) {
    const stock::EntryContext ctx = stock::entryContext(c.state, c.today);
    int units = 0;
    for (const Delivery& d : kDeliveries) {
        receive(c, ctx, d);
        units += d.quantity;
    }
    for (const Movement& m : kMovements) post(c, m);
    c.done << QStringLiteral("%1 produits suivis reçus en %2 livraisons, consommables reçus")
                  .arg(units)
                  .arg(std::size(kDeliveries));
}

}  // namespace borvex::app::demo
