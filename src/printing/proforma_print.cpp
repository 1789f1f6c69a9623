/*
 * Prints a proforma, or a quote when quote() holds (user folder KR), on the Layout1 engine. The
 * constructor hands Layout1 a spec with this layout's columns, and the engine then calls the
 * overridden hooks for the page header, each kind of line, the footer picture, the payment text
 * and the totals. documentLoaded runs for each document and sets the discount flag that pageHeader
 * reads for its "%" heading. Header and line fields come from the engine's header() and line()
 * records, while client, representative and multi-code lookups query source_'s database directly.
 */
#include "printing/proforma_print.h"

#include "platform/text/dates.h"
#include "platform/text/format_patterns.h"
#include "sales/pricing.h"
#include "shell/app_state.h"

namespace borvex::printing {

using namespace sales;

namespace {

using printing::amount;
using printing::filled;
using printing::isNull;
using printing::text;

// The quote variant drops the rule at 4700, so the label and code areas share one cell.
const printing::RuleColumns kColumns{0, 1100, 4700, 7900, 8600, 9400, 9900, 10900, 11100};
const printing::RuleColumns kQuoteColumns{0, 1100, 7900, 8600, 9400, 9900, 10900, 11100};

}  // namespace

ProformaLayout::ProformaLayout(printing::DocumentSource& source, print::Printer& printer,
                               printing::PrintEnvironment& env)
    : printing::Layout1(source, printer, env, layoutSpec(env.state)) {}

printing::LayoutSpec ProformaLayout::layoutSpec(const shell::AppState& state) {
    printing::LayoutSpec s = printing::Layout1::layoutSpec();
    // Notes use the same rules as the lines, so both tables stay aligned in either variant.
    s.columns = shell::isUserFolderKR(state) ? kQuoteColumns : kColumns;
    s.noteColumns = s.columns;
    s.writesTypeDoc = false;  // a proforma is no sales document
    return s;
}

// The discount column of this proforma's lines alone.
void ProformaLayout::documentLoaded(const printing::PrintDocument& doc) {
    // Replaces Layout1's own rule without calling it; pageHeader reads the flag for the "%"
    // heading.
    discountColumn_ = hasLineDiscount(doc);
}

QString ProformaLayout::documentTitle() const {
    const db::Record& h = header();
    return (quote() ? QStringLiteral("DEVIS N° ") : QStringLiteral("PROFORMA N° ")) +
           text(h, "fac_no") + QStringLiteral(" du ") + text(h, "fac_datf");
}

// ---- page header ----

void ProformaLayout::letterhead() {
    const QImage& picture = env_.pictures.header;
    // KA takes its picture at 200,200 with 1 as the last argument under access code KR, else 2; KB
    // takes it at the origin with 2; other installations print no letterhead.
    if (inst({"KA"}))
        pictureAt(picture, 200, 200, env_.state.cod_acc == QLatin1String("KR") ? 1 : 2);
    else if (inst({"KB"}))
        pictureAt(picture, 0, 0, 2);
}

void ProformaLayout::pageHeader() {
    print::Printer& p = printer();
    startPage();
    letterhead();

    const db::Record& h = header();
    addressLines(2900, headerAddress());

    p.setFontSize(11);
    frame_.y = 4550;
    frame_.text(0, QStringLiteral("CLIENT N° : ") + text(h, "fac_clt"));
    // The intra-community number is printed only when the source finds one for the client.
    if (const auto nic = source_.clientVatNumber(text(h, "fac_clt")))
        frame_.text(6500, QStringLiteral(" N° Intracommunautaire : ") + *nic);
    frame_.y = 5050;
    frame_.text(0, documentTitle());
    orderRow(0, QStringLiteral("Référence : "), true);
    // A quote shows the client's contacts in place of the patient; a proforma without fac_pat
    // shows neither.
    if (quote()) {
        quoteContacts();
    } else if (filled(h, "fac_pat")) {
        frame_.text(6500, QStringLiteral("Patient : "));
        p.setFontBold(true);
        frame_.text(7300, text(h, "fac_pat"));
        p.setFontBold(false);
    }

    // Under the order row at 5300: the headings' rules at 5500 and 6000.
    QVector<printing::Heading> headings{{100, QStringLiteral("Référence")},
                                        {2000, QStringLiteral("Désignation")}};
    // Dates are compared through their sort keys. Before kLppStartKey the code column is headed
    // TIPS; after it, only a proforma gets an LPP heading, and a quote gets none.
    const bool beforeLpp = text::toSortKey(text(h, "fac_datf")) < kLppStartKey;
    if (beforeLpp)
        headings.push_back({5500, QStringLiteral("TIPS / HOMOLOGATION")});
    else if (!quote())
        headings.push_back({5500, QStringLiteral("LPP / HOMOLOGATION")});
    headings += {{8000, QStringLiteral("Quantité")}, {8800, QStringLiteral("P.Unit.")}};
    // The "%" heading appears only when some line has a discount, matching the values printed in
    // articleLine.
    if (discountColumn_) headings.push_back({9600, QStringLiteral("%")});
    headings += {{10100, QStringLiteral("Prix HT")}, {11000, QStringLiteral("T")}};
    columnHeadingRow(headings);
}

// The quote's client contacts and representative, when the client is on file.
void ProformaLayout::quoteContacts() {
    const QString client = text(header(), "fac_clt");
    // Takes the first matching client row by rowid; an unknown client prints no contacts and no
    // representative.
    const std::optional<db::Record> c = source_.db().selectOne(
        "SELECT clt_tel1, clt_fax1, clt_rep FROM strclient WHERE clt_cod = ? ORDER BY rowid "
        "LIMIT 1",
        {client});
    if (!c) return;
    QString contact;
    if (!isNull(*c, "clt_tel1")) contact = QStringLiteral("Tél : ") + text(*c, "clt_tel1");
    // With a Null phone the text starts with " Fax : "; with both Null an empty text is still
    // placed at 6500,4800.
    if (!isNull(*c, "clt_fax1")) contact += QStringLiteral(" Fax : ") + text(*c, "clt_fax1");
    frame_.textAt(6500, 4800, contact);
    const QString rep = text(*c, "clt_rep");
    // A representative code of "00" counts as none. A code missing from strparam still prints the
    // bare "V/Commercial : " prefix.
    if (isNull(*c, "clt_rep") || rep == QLatin1String("00")) return;
    QString line = QStringLiteral("V/Commercial : ");
    if (const auto r = source_.db().selectOne(
            "SELECT lib_par, gsm_par FROM strparam WHERE cod_par = 'R' AND num_par = ? ORDER BY "
            "rowid LIMIT 1",
            {rep})) {
        line += text(*r, "lib_par");
        if (!isNull(*r, "gsm_par")) line += QStringLiteral(" - tel : ") + text(*r, "gsm_par");
    }
    frame_.text(4000, line);
}

void ProformaLayout::footerPicture() {
    const QImage& picture = env_.pictures.footer;
    // Without a footer picture nothing is drawn, not even KA's rule at 15000.
    if (picture.isNull()) return;
    if (inst({"KA"})) {
        printer().line(100, 15000, 11500, 15000, Qt::black);
        pictureAt(picture, env_.state.cod_acc == QLatin1String("KR") ? 500 : 2000, 15100, 2);
    } else if (inst({"KB"})) {
        pictureAt(picture, 1500, 14200, 1.3);
    }
}

// ---- lines ----

void ProformaLayout::freeTextLine() {
    openItem();
    frame_.text(1200, text(line(), "fac_li1"));
    closeItem();
}

// A proforma keeps "MULTI" where a sale writes the article's codes: printed, it names them as
// the sales documents do.
QString ProformaLayout::reimbursementCodes(const db::Record& l) {
    const QString code = text(l, "fac_tip");
    // The comparison ignores surrounding spaces. If multiLppCodes itself answers "MULTI", the
    // stored code is printed unchanged; otherwise lppCodes formats the looked-up codes.
    if (code.trimmed() != QLatin1String("MULTI")) return code;
    const QString codes = sales::multiLppCodes(source_.db(), text(l, "fac_ref"));
    return codes == QLatin1String("MULTI") ? code : lppCodes(codes);
}

void ProformaLayout::articleLine() {
    openItem();
    const db::Record& l = line();
    frame_.text(100, text(l, "fac_ref"));
    frame_.text(1200, text(l, "fac_li1"));
    frame_.text(4800, reimbursementCodes(l));
    frame_.text(8200, text::format(amount(l, "fac_qte"), "##0"));
    frame_.text(8800, text::format(amount(l, "fac_px"), "####0.00"));
    // A zero discount leaves the cell blank, so lines without a discount show nothing under "%".
    if (amount(l, "fac_remx") != 0) frame_.text(9450, text::format(amount(l, "fac_remx"), "#0.00"));
    frame_.text(10300, text::format(amount(l, "fac_ht"), "####0.00"));
    frame_.text(11000, text(l, "fac_tva"));
    // The carried amount behind each page's "Report : " grows by the value as printed, so it
    // matches the visible line amounts.
    frame_.carried += printing::asPrinted(amount(l, "fac_ht"));
    // A second row is added when either the second label or the homologation number is filled.
    if (filled(l, "fac_li2") || filled(l, "fac_nho")) {
        frame_.newRow();
        frame_.text(1200, text(l, "fac_li2"));
        frame_.text(4800, text(l, "fac_nho"));
    }
    if (quote() && filled(l, "fac_li3")) {
        frame_.newRow();
        frame_.text(1200, text(l, "fac_li3"));
    }
    closeItem();
}

// A proforma names no unit: a line that does keeps its row empty.
void ProformaLayout::unitLine() {
    // Opening and closing an empty item still gives the unit line its row and closing rule.
    openItem();
    closeItem();
}

// ---- totals ----

QString ProformaLayout::paymentText(const db::Record& row) {
    QString t = QStringLiteral("Mode de Règlement : ");
    if (!isNull(row, "fac_rglt")) {
        if (const auto label = source_.paymentLabel(text(row, "fac_rglt"))) t += *label;
    }
    // In a quote fac_pat names who follows the quote rather than a patient.
    if (quote() && filled(row, "fac_pat"))
        t += QStringLiteral(" - Devis suivi par : ") + text(row, "fac_pat");
    return t;
}

// The rates of the lines: 19.6 % for a code missing from strparfac, none on a proforma without
// VAT.
printing::Totals ProformaLayout::documentTotals() {
    // Passing false skips the 19.6 % rule for documents before 2014. The loop below then replaces
    // the rates for codes 1 to 3 anyway, with lineVatRate when fac_exp is the charged regime, else
    // 0.
    printing::TotalsInput in = printing::totalsInput(source_, header(), sums_, false);
    const bool vatCharged = text(header(), "fac_exp") == kVatChargedRegime;
    for (int c = 1; c < 4; ++c) {
        const QString code = QString::number(c);
        in.rates[c] = vatCharged ? lineVatRate(source_.db(), code, kVatChargedRegime, 0,
                                               VatDefault::Always196)
                                 : 0.0;
    }
    return printing::computeTotals(in);
}

}  // namespace borvex::printing
