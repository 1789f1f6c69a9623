/*
 * Builds the rows of etiq from units, one row per label, and writes them to tri in one transaction
 * or returns them for a single unit. Units are read as an array in labelUnitColumns() order,
 * turned into a row in labelColumns() order by buildRow, and expanded by emitLabels when their LPP
 * code is "MULTI". LabelLookups caches each borvex.mdb lookup by key for its own lifetime. Its
 * Texts caches the article texts and price strings made from those lookups, so units sharing an
 * article or a price reuse them. labelRules picks which parts of buildRow apply for each caller.
 */
#include "reports/labels.h"

#include <QPair>
#include <array>

#include "platform/text/codes.h"
#include "platform/text/format_patterns.h"

namespace borvex::reports {

// Generation and ProductListing take KL serials only when inst is exactly "KL" and the units are
// not virtual. Traceability keeps the default of no serials and turns off both LPP handling and
// the MULTI expansion. Every other rule keeps its default.
LabelRules labelRules(LabelCaller caller, const QString& inst, bool virtualUnits) {
    LabelRules r;
    const bool kl = inst == QLatin1String("KL");
    switch (caller) {
        case LabelCaller::Generation:
            r.supplierSerials = kl && !virtualUnits;
            break;
        case LabelCaller::Traceability:
            r.lpp = false;
            r.multi = false;
            break;
        case LabelCaller::ProductListing:
            r.supplierSerials = kl && !virtualUnits;
            r.angInNho = !virtualUnits;
            break;
    }
    return r;
}

// The order must match the UnitCol enum: labelsOfUnit splits this text on ", " to read columns by
// name, and writeLabels reads them by position.
QString labelUnitColumns() {
    return QStringLiteral(
        "pro_typ, imm_art, ref_art, fou_imm, fou_ref, pro_tip, pro_lpp, pro_nho, pro_ang, pro_mon, "
        "pro_vte, num_ste, dat_ste, dat_per, lot_art, ino_cer, pee_cer, reg_art, pie_art");
}

// The order must match the Col enum, whose values index the builder's rows.
const QStringList& labelColumns() {
    static const QStringList columns{
        "e_typ",  "e_imm",  "e_ref",  "e_tip",  "e_ltip", "e_lpp", "e_llpp", "e_nho", "e_ttc",
        "e_euro", "e_nste", "e_dste", "e_dper", "n_lot",  "f_ino", "f_pee",  "f_reg", "f_pie",
        "g_tis",  "g_don",  "g_dpr",  "e_li1",  "e_li2",  "e_ht",  "e_res",  "e_ori"};
    return columns;
}

// ---- Look-ups ----

LabelLookups::LabelLookups(db::Database& main) : main_(main), texts_(std::make_unique<Texts>()) {}

LabelLookups::~LabelLookups() = default;

// A lookup that finds no row is also cached as nullopt, so a missing code is queried only once per
// LabelLookups. When several rows match, ORDER BY rowid LIMIT 1 takes the earliest.
std::optional<db::Record> LabelLookups::first(QHash<QString, std::optional<db::Record>>& cache,
                                              const QString& sql, const QString& key) {
    const auto it = cache.constFind(key);
    if (it != cache.constEnd()) return *it;
    std::optional<db::Record> row = main_.selectOne(sql, {key});
    cache.insert(key, row);
    return row;
}

std::optional<db::Record> LabelLookups::tips(const QString& code) {
    return first(tips_, "SELECT lib_tips FROM strpartips WHERE cod_tips = ? ORDER BY rowid LIMIT 1",
                 code);
}

std::optional<db::Record> LabelLookups::lpp(const QString& code) {
    return first(lpp_, "SELECT lpp_lib FROM strlpp WHERE lpp_code = ? ORDER BY rowid LIMIT 1",
                 code);
}

std::optional<db::Record> LabelLookups::currency(const QString& code) {
    return first(currency_,
                 "SELECT mon_euro FROM strmonnaie WHERE mon_cle = ? ORDER BY rowid LIMIT 1", code);
}

std::optional<db::Record> LabelLookups::article(const QString& ref) {
    return first(article_,
                 "SELECT art_li1, art_li2, art_pv1, art_res, art_ori FROM strarticle "
                 "WHERE art_ref = ? ORDER BY rowid LIMIT 1",
                 ref);
}

std::optional<db::Record> LabelLookups::articleLpp(const QString& ref) {
    return first(articleLpp_,
                 "SELECT lpp_1, lpp_2, lpp_3 FROM strartlpp WHERE lpp_ref = ? ORDER BY rowid LIMIT 1",
                 ref);
}

// ---- The builder ----

namespace {

enum Col {
    e_typ, e_imm, e_ref, e_tip, e_ltip, e_lpp, e_llpp, e_nho, e_ttc, e_euro, e_nste, e_dste,
    e_dper, n_lot, f_ino, f_pee, f_reg, f_pie, g_tis, g_don, g_dpr, e_li1, e_li2, e_ht, e_res,
    e_ori, kColumns
};

// The unit's columns, in the order of labelUnitColumns().
enum UnitCol {
    pro_typ, imm_art, ref_art, fou_imm, fou_ref, pro_tip, pro_lpp, pro_nho, pro_ang, pro_mon,
    pro_vte, num_ste, dat_ste, dat_per, lot_art, ino_cer, pee_cer, reg_art, pie_art, kUnitColumns
};
using Unit = std::array<QVariant, kUnitColumns>;

// Columns the builder clears hold this empty non-Null string, which keeps them apart from the
// columns it leaves Null.
const QString kEmpty = QStringLiteral("");

// Null and the empty string both count as not filled.
bool filled(const QVariant& v) {
    return !v.isNull() && !v.toString().isEmpty();
}

QString price(double value) {
    return text::format(value, QStringLiteral("######0.00"));
}

// What a label takes of its article, made once per article.
struct ArticleTexts {
    QVariant li1, li2;
    QString ht, res, ori;
};

}  // namespace

// The texts already made in a generation (many units share an article and a price).
struct LabelLookups::Texts {
    QHash<QString, std::optional<ArticleTexts>> articles;
    QHash<QPair<QString, double>, QPair<QString, QString>> prices;  // -> e_ttc, e_euro
};

namespace {

// Articles are cached by reference, absent ones included. A Null art_res leaves res empty, a zero
// one gives the fixed wording, and 12.5 in company currency EUR gives "12.50  EUR". Any origin
// other than "A" or "H", Null included, gives the third wording.
std::optional<ArticleTexts> articleTexts(LabelLookups& lookups, LabelLookups::Texts& made,
                                         const QString& ref, const QString& companyCurrency) {
    const auto it = made.articles.constFind(ref);
    if (it != made.articles.constEnd()) return *it;
    std::optional<ArticleTexts> out;
    if (const auto art = lookups.article(ref)) {
        ArticleTexts a;
        a.li1 = art->value("art_li1").isNull() ? QVariant(kEmpty) : art->value("art_li1");
        a.li2 = art->value("art_li2").isNull() ? QVariant(kEmpty) : art->value("art_li2");
        if (!art->value("art_pv1").isNull()) a.ht = price(art->number("art_pv1"));
        if (const QVariant res = art->value("art_res"); !res.isNull()) {
            a.res = res.toDouble() == 0 ? QStringLiteral("EGAL AU PRIX DE VENTE TTC")
                                        : price(res.toDouble()) + QStringLiteral("  ") + companyCurrency;
        }
        const QString origin = art->text("art_ori");
        a.ori = origin == QLatin1String("A")   ? QStringLiteral("ORIGINE ANIMALE")
                : origin == QLatin1String("H") ? QStringLiteral("ORIGINE HUMAINE")
                                               : QStringLiteral("ORIGINE NI ANIMALE NI HUMAINE");
        out = a;
    }
    made.articles.insert(ref, out);
    return out;
}

// e_ttc and e_euro of a sale price in a currency found in strmonnaie.
QPair<QString, QString> prices(LabelLookups::Texts& made, const QString& currency, double rate,
                               double sale) {
    // Example in a non-euro currency with rate 6.56 and sale 656: e_ttc "656.00" and e_euro
    // "100.00".
    const QPair<QString, double> key{currency, sale};
    const auto it = made.prices.constFind(key);
    if (it != made.prices.constEnd()) return *it;
    QPair<QString, QString> out;
    if (currency == QLatin1String("EUR")) {
        // A euro unit shows its franc price beside the euro price.
        out = {price(sale * (655957.0 / 100000.0)), price(sale)};
    } else {
        // A rate of 0 or none gives no euro price rather than a division by zero.
        out = {price(sale), rate != 0 ? price(sale / rate) : kEmpty};
    }
    made.prices.insert(key, out);
    return out;
}

// The row of the builder (every column of etiq; Null where it writes nothing).
QVariantList buildRow(const Unit& u, const LabelRules& rules, LabelLookups& lookups,
                      LabelLookups::Texts& made, const QString& companyCurrency) {
    // Columns not assigned below stay Null: e_lpp and e_llpp without rules.lpp, and e_ttc and
    // e_euro when the unit's currency is not in strmonnaie.
    QVariantList row(kColumns);
    row[e_typ] = u[pro_typ];
    if (rules.supplierSerials) {
        row[e_imm] = filled(u[fou_imm]) ? u[fou_imm] : u[imm_art];
        row[e_ref] = filled(u[fou_ref]) ? u[fou_ref] : u[ref_art];
    } else {
        row[e_imm] = u[imm_art];
        row[e_ref] = u[ref_art];
    }

    row[e_tip] = kEmpty;
    row[e_ltip] = kEmpty;
    if (!u[pro_tip].isNull()) {
        row[e_tip] = u[pro_tip];
        // A TIPS code with no strpartips row keeps an empty label.
        if (const auto t = lookups.tips(u[pro_tip].toString())) row[e_ltip] = t->value(0);
    }
    if (rules.lpp) {
        row[e_lpp] = kEmpty;
        row[e_llpp] = kEmpty;
        if (filled(u[pro_lpp])) {
            // An LPP code replaces the TIPS code on the label.
            row[e_tip] = kEmpty;
            row[e_ltip] = kEmpty;
            row[e_lpp] = u[pro_lpp];
            if (const auto l = lookups.lpp(u[pro_lpp].toString())) row[e_llpp] = l->value(0);
        }
    }

    row[e_nho] = u[pro_nho].isNull() ? QVariant(kEmpty) : u[pro_nho];
    // With angInNho, a non-Null pro_ang replaces the homologation number, even when pro_nho is
    // filled.
    if (rules.angInNho && !u[pro_ang].isNull()) row[e_nho] = u[pro_ang];

    const QString currency = u[pro_mon].toString();
    if (const auto found = lookups.currency(currency)) {
        row[e_ttc] = kEmpty;
        row[e_euro] = kEmpty;
        // A known currency with a Null sale price gives empty price texts, not Null ones.
        if (!u[pro_vte].isNull()) {
            const auto [ttc, euro] = prices(made, currency, found->number("mon_euro"), u[pro_vte].toDouble());
            row[e_ttc] = ttc;
            row[e_euro] = euro;
        }
    }

    row[e_nste] = u[num_ste].isNull() ? QVariant(kEmpty) : u[num_ste];
    row[e_dste] = u[dat_ste].isNull() ? QVariant(kEmpty) : u[dat_ste];
    row[e_dper] = u[dat_per].isNull() ? QVariant(kEmpty) : u[dat_per];

    // All type-specific columns are cleared first, so only the columns of type N, F or G get
    // values; any other type leaves them all empty. The unit's values are copied as they are, Null
    // included.
    for (int c : {n_lot, f_ino, f_pee, f_reg, f_pie, g_tis, g_don, g_dpr}) row[c] = kEmpty;
    const QString type = u[pro_typ].toString();
    if (type == QLatin1String("N")) {
        row[n_lot] = u[lot_art];
    } else if (type == QLatin1String("F")) {
        row[f_ino] = u[ino_cer];
        row[f_pee] = u[pee_cer];
        row[f_reg] = u[reg_art];
        // The piece number gets three digits, as in 7 giving "007".
        row[f_pie] = text::format(u[pie_art], QStringLiteral("000"));
    } else if (type == QLatin1String("G")) {
        // The donor number (ino_cer) goes to g_tis and the tissue number to g_don.
        row[g_tis] = u[ino_cer];
        row[g_don] = u[pee_cer];
        row[g_dpr] = u[reg_art];
    }

    for (int c : {e_li1, e_li2, e_ht, e_res, e_ori}) row[c] = kEmpty;
    if (const auto art = articleTexts(lookups, made, u[ref_art].toString(), companyCurrency)) {
        row[e_li1] = art->li1;
        row[e_li2] = art->li2;
        row[e_ht] = art->ht;
        row[e_res] = art->res;
        row[e_ori] = art->ori;
    }
    return row;
}

// The rows of one unit after the "MULTI" expansion.
template <class Save>
void emitLabels(const Unit& unit, const LabelRules& rules, LabelLookups& lookups,
                LabelLookups::Texts& made, const QString& companyCurrency, Save&& save) {
    QVariantList row = buildRow(unit, rules, lookups, made, companyCurrency);
    // With MULTI off, or with LPP off so that e_lpp is Null, every unit gives exactly one row. A
    // MULTI article with no strartlpp row keeps its single "MULTI" row.
    if (!rules.multi || row[e_lpp].toString() != QLatin1String("MULTI")) {
        save(row);
        return;
    }
    const auto codes = lookups.articleLpp(unit[ref_art].toString());
    if (!codes) {
        save(row);
        return;
    }
    // One label per filled code, in order; the rows differ only in e_lpp and e_llpp.
    for (const char* column : {"lpp_1", "lpp_2", "lpp_3"}) {
        const QVariant code = codes->value(column);
        if (!filled(code)) continue;
        QVariantList one = row;
        one[e_lpp] = code;
        if (const auto l = lookups.lpp(code.toString())) one[e_llpp] = l->value(0);
        save(one);
    }
}

}  // namespace

// Texts made for earlier units are reused through lookups.texts(), so repeated calls with the same
// LabelLookups share its caches.
std::vector<db::Record> labelsOfUnit(const db::Record& unit, const LabelRules& rules,
                                     LabelLookups& lookups, const QString& companyCurrency) {
    Unit u;
    const QStringList names = labelUnitColumns().split(QStringLiteral(", "));
    for (int i = 0; i < kUnitColumns; ++i) u[i] = unit.value(names[i]);
    std::vector<db::Record> out;
    emitLabels(u, rules, lookups, lookups.texts(), companyCurrency,
               [&](const QVariantList& row) { out.emplace_back(labelColumns(), row); });
    return out;
}

int writeLabels(db::Database& tri, db::Database& main, bool emptyFirst,
                const std::vector<LabelSource>& sources, const QString& companyCurrency) {
    LabelLookups lookups(main);
    // Keys first (the selection's order), rows then in blocks: any number of units.
    std::vector<QVector<qint64>> keys;
    // All keys are read before the transaction starts. The rows are then fetched in blocks of
    // kBlock, so only one block of units is held in memory at a time.
    for (const LabelSource& s : sources) keys.push_back(unitKeys(*s.units, s.query));
    int written = 0;
    db::Transaction tx(tri);
    if (emptyFirst) tri.exec(QStringLiteral("DELETE FROM etiq"));
    db::Statement insert = tri.prepareInsert(QStringLiteral("etiq"), labelColumns());
    const auto save = [&](const QVariantList& row) {
        insert.exec(row);
        ++written;
    };
    constexpr int kBlock = 2000;
    Unit u;
    for (size_t i = 0; i < sources.size(); ++i) {
        const QVector<qint64>& all = keys[i];
        // Example with 4500 keys: blocks start at 0, 2000 and 4000, and the last mid() returns the
        // remaining 500.
        for (int start = 0; start < all.size(); start += kBlock) {
            // Each row: the rowid, then the unit's columns in order.
            const QVector<db::Record> units =
                unitsByKeys(*sources[i].units, all.mid(start, kBlock), labelUnitColumns());
            for (const db::Record& r : units) {
                // The c + 1 skips the rowid in column 0.
                for (int c = 0; c < kUnitColumns; ++c) u[c] = r.value(c + 1);
                emitLabels(u, sources[i].rules, lookups, lookups.texts(), companyCurrency, save);
            }
        }
    }
    // The count includes every row from a MULTI expansion, so it can be larger than the number of
    // units.
    tx.commit();
    return written;
}

QVector<db::Record> readLabels(db::Database& tri) {
    // Ordering by rowid returns the labels in insertion order.
    return tri.select(QStringLiteral("SELECT rowid, * FROM etiq ORDER BY rowid"));
}

// ---- T_etiedt ----

RangeCheck checkNumberRange(const QString& deb, const QString& fin) {
    // Only one box left empty is filled in: "000000" for the start and "999999" for the end. The
    // two are compared as text, so "000100" to "000050" is refused and the boxes are flagged for
    // clearing.
    RangeCheck out{deb, fin};
    if (deb.isEmpty() && fin.isEmpty()) {
        out.refusal = kMakeASelection;
        return out;
    }
    if (out.deb.isEmpty()) out.deb = QStringLiteral("000000");
    if (out.fin.isEmpty()) out.fin = QStringLiteral("999999");
    if (out.fin < out.deb) {
        out.refusal = kEndBeforeStartNumber;
        out.clearBoxes = true;
    }
    return out;
}

UnitQuery documentRangeQuery(const QString& deb, const QString& fin, bool invoices) {
    // The range is inclusive at both ends, and the matching units are ordered by imm_art.
    return UnitQuery::of({{QStringLiteral("num_vte >= ? AND num_vte <= ?"), {deb, fin}},
                          {invoices ? QStringLiteral("tes_vte = 'O'") : QStringLiteral("tes_vte = 'N'"), {}}},
                         QStringLiteral("imm_art"));
}

QString labelCountText(int count) {
    // Example: 12 gives "Il y a 12 Produits".
    return QStringLiteral("Il y a ") + QString::number(count) + QStringLiteral(" Produits");
}

}  // namespace borvex::reports
