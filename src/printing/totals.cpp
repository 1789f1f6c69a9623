#include "printing/totals.h"

#include "platform/text/decimal_text.h"
#include "platform/text/vb_val.h"
#include "printing/print_document.h"

namespace borvex::printing {

int VatBuckets::bucketOf(const QString& vatCode) {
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
    return text::roundTo(ratePercent / 100.0 * base, 2, text::Rounding::TowardZero);
}

Totals computeTotals(const TotalsInput& in) {
    Totals t;
    t.rates = in.rates;
    t.rates[0] = 0;
    std::array<double, 4> ht;
    for (int c = 0; c < 4; ++c) ht[c] = asPrinted(in.sums.ht[c]);
    t.ttc = in.sums.ttc;
    t.totHt = asPrinted(ht[1] + ht[0] + ht[2] + ht[3]);
    if (in.rem != 0) t.discount = asPrinted(t.totHt * in.rem / 100.0);
    if (in.esc != 0) t.earlyDiscount = asPrinted((t.totHt - t.discount) * in.esc / 100.0);

    t.base = ht;
    if (in.rem != 0) {
        t.reduced = true;
        for (double& b : t.base)
            if (b != 0) b = b - b * in.rem / 100.0;
    }
    if (in.esc != 0) {
        t.reduced = true;
        for (double& b : t.base)
            if (b != 0) b = b - b * in.esc / 100.0;
    }
    if (t.reduced) {
        t.vat[0] = 0;
        t.ttc[0] = t.base[0];
        for (int c = 1; c < 4; ++c) {
            if (t.base[c] == 0) continue;
            t.vat[c] = vatAmount(t.base[c], t.rates[c]);
            t.ttc[c] = t.vat[c] + t.base[c];
        }
    } else {
        for (int c = 0; c < 4; ++c) t.vat[c] = t.ttc[c] - t.base[c];
    }
    if (in.port != 0) {
        t.portVat = vatAmount(in.port, t.rates[2]);
        t.portTtc = in.port + t.portVat;
    }
    t.totTtc = t.ttc[1] + t.ttc[0] + t.ttc[2] + t.ttc[3] + t.portTtc;
    if (in.exo != 0) t.totTtc += in.exo;
    // Stored and paid as printed, to the cent.
    t.totTtc = asPrinted(t.totTtc);
    t.netToPay = t.totTtc;
    if (in.acpt != 0) t.netToPay = t.totTtc - in.acpt;
    if (!in.currencyNull && in.currency != QLatin1String("EUR") && in.euroRate > 1)
        t.euro = asPrinted(t.netToPay) / (in.euroRate / 100000.0);
    return t;
}

TotalsInput totalsInput(DocumentSource& source, const db::Record& header, const VatBuckets& sums,
                        bool vat196Before2014) {
    TotalsInput in;
    in.sums = sums;
    for (int c = 1; c <= 3; ++c) in.rates[c] = source.vatRate(QString::number(c)).value_or(0);
    if (vat196Before2014 && filled(header, "fac_datf")) {
        const QString date = text(header, "fac_datf");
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
    r.set("fac_mes", t.earlyDiscount ? QVariant(*t.earlyDiscount) : QVariant());
    r.set("fac_ht", t.totHt);
    r.set("fac_ttc", t.totTtc);
    return r;
}

}  // namespace borvex::printing
