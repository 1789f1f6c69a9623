/*
 * Prices a document line from the article, discount and client-tariff tables, then turns a price
 * into rounded line amounts. priceArticle reads the first article row and gets its code through
 * reimbursementCode, and through multiLppCodes when MULTI is expanded. It then applies the class
 * discount and, last, a client special price. lineVatRate and lineAmounts take the price, discount
 * and rate as separate inputs.
 */
#include "sales/pricing.h"

#include "platform/text/codes.h"

namespace borvex::sales {

namespace {

const QString kMulti = QStringLiteral("MULTI");
const QString kNotSubject = QStringLiteral("NON SOUMIS");

}  // namespace

QString multiLppCodes(db::Database& db, const QString& ref) {
    const std::optional<db::Record> row = db.selectOne(
        "SELECT lpp_1, lpp_2, lpp_3 FROM strartlpp WHERE lpp_ref = ? ORDER BY rowid LIMIT 1",
        {ref});
    if (!row) return kMulti;
    QString codes;
    // The three codes are trimmed and joined with no separator; when all are empty the result is
    // MULTI, the same as with no strartlpp row.
    for (const char* column : {"lpp_1", "lpp_2", "lpp_3"}) codes += row->text(column).trimmed();
    return codes.isEmpty() ? kMulti : codes;
}

QString reimbursementCode(db::Database& db, const db::Record& article, const QString& dateKey,
                          bool expandMulti) {
    // Date keys compare as text: "20040229" sorts below "20040300" and takes art_tip, and an empty
    // key also sorts below and takes art_tip.
    if (dateKey < kLppStartKey) return article.text("art_tip");
    const QString lpp = article.text("art_lpp");
    if (expandMulti && lpp == kMulti) return multiLppCodes(db, article.text("art_ref"));
    return lpp;
}

std::optional<LinePrice> priceArticle(db::Database& db, const QString& ref,
                                      const PricingContext& ctx) {
    const std::optional<db::Record> a =
        db.selectOne("SELECT * FROM strarticle WHERE art_ref = ? ORDER BY rowid LIMIT 1", {ref});
    if (!a) return std::nullopt;
    LinePrice p;
    p.ref = a->text("art_ref");
    p.aig = a->text("art_aig");
    p.li1 = a->text("art_li1");
    p.li2 = a->text("art_li2");
    if (ctx.thirdLabel) p.li3 = a->text("art_lib3");
    p.memo = a->text("art_memo");
    p.tva = ctx.vatRegime == kExportRegime ? QStringLiteral("0") : a->text("art_tva");
    p.tar = a->text("art_tar");
    p.px = pricesIncludeVat(p.tar) ? a->number("art_ttc") : a->number("art_pv1");
    p.pa = a->number("art_pam");
    p.tip = reimbursementCode(db, *a, ctx.dateKey, ctx.expandMulti);
    p.nho = a->text("art_nho");
    if (p.nho == kNotSubject) p.nho.clear();

    const QString articleClass = a->text("art_rem");
    if (!ctx.clientClass.isEmpty() && !articleClass.isEmpty()) {
        const QVariant rate = db.scalar(
            "SELECT rem_rem FROM strparrem WHERE rem_clt = ? AND rem_art = ? ORDER BY rowid LIMIT "
            "1",
            {ctx.clientClass, articleClass});
        if (rate.isValid()) p.remx = rate.toDouble();
    }
    // Looked up even when a discount was found; a match replaces px and zeroes remx, so a special
    // price is never discounted.
    const std::optional<db::Record> special = db.selectOne(
        "SELECT tar_pvt FROM strtarifclt WHERE tar_clt = ? AND tar_ref = ? ORDER BY rowid LIMIT 1",
        {ctx.client, p.ref});
    if (special) {
        p.px = special->number("tar_pvt");
        p.remx = 0;
        p.specialPrice = true;
    }
    return p;
}

double lineVatRate(db::Database& db, const QString& vatCode, const QString& vatRegime, int year,
                   VatDefault fallback) {
    if (vatRegime != kVatChargedRegime) return 0;
    const std::optional<db::Record> row = db.selectOne(
        "SELECT par1_tx FROM strparfac WHERE par1_cde = ? ORDER BY rowid LIMIT 1", {vatCode});
    if (row) return row->number("par1_tx");
    if (fallback == VatDefault::ByYear && year >= 2014) return 20.0;
    return 19.6;
}

double netPrice(double px, double remx) {
    return text::roundCents(px - px * remx / 100.0);
}

LineAmounts lineAmounts(double px, double remx, double qte, const QString& tar, double rate,
                        bool vatCharged) {
    using text::roundCents;
    if (!vatCharged) rate = 0;  // no VAT: the price is the same in both bases
    LineAmounts a;
    a.pv = netPrice(px, remx);
    if (pricesIncludeVat(tar)) {
        // Example: pv 120.00, rate 20, qte 3 gives unitExcl 120 / 120 * 100 = 100.00, ht 300.00,
        // ttc 360.00, and the returned pv becomes 100.00. Without VAT the rate is 0, so unitExcl
        // equals pv.
        const double unitExcl = roundCents(a.pv / (100.0 + rate) * 100.0);
        a.ht = roundCents(qte * unitExcl);
        if (vatCharged) {
            a.ttc = roundCents(qte * a.pv);
            a.pv = unitExcl;
        } else {
            a.ttc = a.ht;
        }
    } else {
        // Example: px 50 and remx 10 give pv 45.00; with qte 2 and rate 20, ht is 90.00 and ttc
        // 108.00.
        a.ht = roundCents(a.pv * qte);
        a.ttc = vatCharged ? roundCents(a.ht + a.ht * rate / 100.0) : a.ht;
    }
    return a;
}

}  // namespace borvex::sales
