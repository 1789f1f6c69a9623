/*
 * Turns the per-VAT-code sums of a document's lines and its header amounts into totals rounded to
 * the cent. VatBuckets accumulates the lines, totalsInput gathers the header fields and the
 * strparfac rates into a TotalsInput, computeTotals produces the Totals, and storedTotals maps
 * them to the header fields written back. Apart from the rate lookups through DocumentSource, each
 * step depends only on its arguments.
 */
#include "printing/totals.h"

#include "platform/text/codes.h"
#include "platform/text/decimal_text.h"
#include "platform/text/number_text.h"
#include "printing/print_document.h"

namespace borvex::printing {

int VatBuckets::bucketOf(const QString& vatCode) {
    // Codes must match exactly: " 1" or "01" falls into bucket 3.
    if (vatCode == QLatin1String("0")) return 0;
    if (vatCode == QLatin1String("1")) return 1;
    if (vatCode == QLatin1String("2")) return 2;
    return 3;
}

void VatBuckets::add(const db::Record& line) {
    const int b = isNull(line, "fac_tva") ? 3 : bucketOf(text(line, "fac_tva"));
    ht[b] += amount(line, "fac_ht");
    ttc[b] += amount(line, "fac_ttc");
}

double vatAmount(double base, double ratePercent) {
    // Example: 5.5 % of -33.33 gives -1.833..., cut to -1.83.
    return text::roundTo(ratePercent / 100.0 * base, 2, text::Rounding::TowardZero);
}

Totals computeTotals(const TotalsInput& in) {
    using text::roundCents;
    Totals t;
    t.rates = in.rates;
    // Code 0 is forced to carry no VAT, whatever the caller put there.
    t.rates[0] = 0;
    std::array<double, 4> ht;
    for (int c = 0; c < 4; ++c) ht[c] = roundCents(in.sums.ht[c]);
    t.totHt = roundCents(ht[1] + ht[0] + ht[2] + ht[3]);
    // Example: tot_ht 100, rem 10 and esc 2 give a discount of 10.00 and an early discount of (100
    // - 10) x 2 % = 1.80.
    if (in.rem != 0) t.discount = roundCents(t.totHt * in.rem / 100.0);
    if (in.esc != 0) t.earlyDiscount = roundCents((t.totHt - t.discount) * in.esc / 100.0);

    t.reduced = in.rem != 0 || in.esc != 0;
    if (t.reduced) {
        // The rates apply exactly; the VAT comes from the exact reduced base, so a credit note
        // mirrors its invoice, and the base is printed and added up to the cent.
        for (int c = 0; c < 4; ++c) {
            double exact = ht[c];
            if (in.rem != 0) exact -= exact * in.rem / 100.0;
            // The same 100 becomes 90, then 88.2; the VAT is computed on this exact value, not on
            // the rounded base.
            if (in.esc != 0) exact -= exact * in.esc / 100.0;
            t.base[c] = roundCents(exact);
            // Code 0 and empty buckets carry no VAT even when a rate is set.
            t.vat[c] = c == 0 || exact == 0 ? 0.0 : vatAmount(exact, t.rates[c]);
            t.ttc[c] = roundCents(t.base[c] + t.vat[c]);
        }
    } else {
        // Each code's VAT is its lines' VAT: the TTC sum to the cent less the base.
        for (int c = 0; c < 4; ++c) {
            t.base[c] = ht[c];
            t.ttc[c] = roundCents(in.sums.ttc[c]);
            t.vat[c] = roundCents(t.ttc[c] - t.base[c]);
        }
    }
    if (in.port != 0) {
        // Carriage always uses code 2's rate, with or without discounts.
        t.portVat = vatAmount(in.port, t.rates[2]);
        t.portTtc = roundCents(roundCents(in.port) + t.portVat);
    }
    // The net to pay is what the box adds up: its TTC column, exempt carriage, less the advance.
    t.totTtc =
        roundCents(t.ttc[1] + t.ttc[0] + t.ttc[2] + t.ttc[3] + t.portTtc + roundCents(in.exo));
    t.netToPay = roundCents(t.totTtc - roundCents(in.acpt));
    // Example: with fac_eur 200000 the net to pay is divided by 2. A Null or "EUR" currency, or a
    // rate of 1 or less, leaves euro unset.
    if (!in.currencyNull && in.currency != QLatin1String("EUR") && in.euroRate > 1)
        t.euro = t.netToPay / (in.euroRate / 100000.0);
    return t;
}

TotalsInput totalsInput(DocumentSource& source, const db::Record& header, const VatBuckets& sums,
                        bool vat196Before2014) {
    TotalsInput in;
    in.sums = sums;
    // A code without a strparfac rate counts 0 %.
    for (int c = 1; c <= 3; ++c) in.rates[c] = source.vatRate(QString::number(c)).value_or(0);
    if (vat196Before2014 && filled(header, "fac_datf")) {
        const QString date = text(header, "fac_datf");
        // The last four characters are read as the year, so "15/03/2013" takes 19.6 %.
        if (text::val(date.right(4)) < 2014) in.rates[2] = 19.6;
    }
    in.rem = amount(header, "fac_rem");
    in.esc = amount(header, "fac_esc");
    in.port = amount(header, "fac_port");
    in.exo = amount(header, "fac_exo");
    in.acpt = amount(header, "fac_acpt");
    in.currencyNull = isNull(header, "fac_mon");
    in.currency = text(header, "fac_mon");
    in.euroRate = amount(header, "fac_eur");
    return in;
}

db::Record storedTotals(const Totals& t) {
    db::Record r;
    r.set("fac_tv1", t.vat[1]);
    r.set("fac_tv2", t.vat[2]);
    r.set("fac_tv3", t.vat[3]);
    r.set("fac_tvp", t.portVat);
    // Without an early discount fac_mes is written as Null rather than 0.
    r.set("fac_mes", t.earlyDiscount ? QVariant(*t.earlyDiscount) : QVariant());
    r.set("fac_ht", t.totHt);
    r.set("fac_ttc", t.totTtc);
    return r;
}

}  // namespace borvex::printing
