/*
 * Builds, as one SQL string, the INSERT ... SELECT that adds one attached source's invoice and
 * credit-note lines to main.statd. Copied columns come from the kCopied table, and the net, gross
 * and purchase amounts are nested rounded expressions. Article, client, PAN and family rows are
 * joined by the rowid of their first matching row, so a line yields at most one row. Three levels
 * follow: the lines with their amounts, the margin from the rounded net and purchase, then the
 * percentage from the rounded margin. The first and last day stay as ?1 and ?2 for the caller to
 * bind.
 */
#include "reports/statistics_sql.h"

#include <QStringList>
#include <utility>
#include <vector>

#include "platform/db/sql_rounding.h"

namespace borvex::reports {

namespace {

using Column = std::pair<const char*, QString>;

// The line's own fields, copied as they are (Null included).
const char* const kCopied[][2] = {
    {"sta_aa", "l.fac_aa"},
    {"sta_no", "l.fac_no"},
    {"sta_lg", "l.fac_lg"},
    {"sta_imm", "l.fac_imm"},
    {"sta_ref", "l.fac_ref"},
    {"sta_li1", "l.fac_li1"},
    {"sta_li2", "l.fac_li2"},
    {"sta_id1", "l.fac_id1"},
    {"sta_id2", "l.fac_id2"},
    {"sta_pvt", "l.fac_pvt"},
    {"sta_typ", "l.fac_typ"},
    {"sta_ste", "l.fac_ste"},
    {"sta_dst", "l.fac_dst"},
    {"sta_dpr", "l.fac_dpr"},
    {"sta_qte", "l.fac_qte"},
    {"sta_pa", "l.fac_pa"},
    {"sta_px", "l.fac_px"},
    {"sta_remx", "l.fac_remx"},
    {"sta_pv", "l.fac_pv"},
    {"sta_ht", "l.fac_ht"},
    {"sta_tva", "l.fac_tva"},
    {"sta_clt", "l.fac_clt"},
    {"sta_nho", "l.fac_nho"},
    {"sta_tip", "l.fac_tip"},
    {"sta_dep", "l.fac_dep"},
    {"sta_tar", "l.fac_tar"},
    {"sta_ttc", "l.fac_ttc"},
    {"sta_nbl", "l.fac_no"},
    {"sta_cpt", "l.fac_cpt"},
    {"sta_fimm", "l.fac_fimm"},
    {"sta_fref", "l.fac_fref"},
    {"sta_imp", "IFNULL(l.fac_imp, '000000000')"},
    {"sta_datf", "h.tri_datf"},
    {"sta_mon", "h.fac_mon"},
    {"sta_eur", "h.fac_eur"},
    {"sta_rep", "IFNULL(h.fac_rep, '000')"},
    {"sta_mac", "'EUR'"},
    {"sta_rem", "h.fac_rem"},
    {"sta_chr", "h.fac_chr"},
    {"sta_fam", "IFNULL(a.art_fam, '000')"},
    {"sta_fou", "IFNULL(a.art_fou, '000000')"},
    {"sta_crp", "IFNULL(a.art_crp, '000')"},
    {"sta_cdf", "IFNULL(k.clt_fam, '000')"},
    {"sta_nom", "IFNULL(k.clt_nom, '')"},
    // Address line 5: "PPPPP Town". Four characters or fewer are all postcode; the sixth
    // character (the blank) is dropped.
    {"sta_cp",
     "CASE WHEN k.clt_l5 IS NULL THEN '00000' WHEN length(k.clt_l5) <= 4 THEN k.clt_l5 "
     "ELSE substr(k.clt_l5, 1, 5) END"},
    {"sta_vil",
     "CASE WHEN k.clt_l5 IS NULL OR length(k.clt_l5) <= 4 THEN '' "
     "ELSE substr(k.clt_l5, 7) END"},
};

// The first row of `table` whose `key` equals `value`: a repeated key never doubles a line.
QString firstRow(const QString& base, const char* table, const char* alias, const char* key,
                 const char* value) {
    // Joining on the rowid of the first match, rather than on the key, keeps one row per line even
    // when `table` repeats the key. A line without a match still appears, with the alias's columns
    // Null: firstRow(base, "strarticle", "a", "art_ref", "l.fac_ref") joins only the lowest-rowid
    // article of the reference.
    return QStringLiteral(
               " LEFT JOIN %1.%2 %3 ON %3.rowid = (SELECT rowid FROM %1.%2 WHERE %4 = %5 "
               "ORDER BY rowid LIMIT 1)")
        .arg(base, table, alias, key, value);
}

// Wraps the expression in the function named by db::kRoundFunction, with the decimals as a
// literal: rounded("x", 2) gives "<function>(x, 2)".
QString rounded(const QString& expression, int decimals) {
    return QStringLiteral("%1(%2, %3)").arg(db::kRoundFunction, expression).arg(decimals);
}

// The purchase price before rounding, by the options; 0 where a price is Null or missing.
QString purchasePrice(const RebuildOptions& o) {
    QString price;
    switch (o.basis) {
        case PurchaseBasis::LinePrice:
            price = QStringLiteral("IFNULL(l.fac_pa, 0)");
            break;
        case PurchaseBasis::AveragePrice:
            price = QStringLiteral("IFNULL(a.art_pam, 0)");
            break;
        case PurchaseBasis::PanPrice:
            // Returns at once, so panWhenZero never wraps the PAN price itself.
            return QStringLiteral("IFNULL(pn.pan_pan, 0)");
    }
    // With panWhenZero, a line or average price of 0 falls back to pan_pan only when a strpan row
    // was joined; without one the 0 stays.
    if (!o.panWhenZero) return price;
    return QStringLiteral("CASE WHEN %1 = 0 AND pn.pan_pan IS NOT NULL THEN pn.pan_pan ELSE %1 END")
        .arg(price);
}

// The strpan join is added exactly when purchasePrice refers to the pn alias.
bool readsPan(const RebuildOptions& o) {
    return o.basis == PurchaseBasis::PanPrice || o.panWhenZero;
}

}  // namespace

QString statisticsInsertSql(const QString& source, const QString& base,
                            const RebuildOptions& options) {
    const int d = options.purchaseDecimals;
    QStringList lineColumns;
    QStringList lineValues;
    // Each pair gives a target column and an expression aliased with that same name, so the outer
    // levels can select the columns by name.
    for (const auto& c : kCopied) {
        lineColumns << QLatin1String(c[0]);
        lineValues << QStringLiteral("%1 AS %2").arg(QLatin1String(c[1]), QLatin1String(c[0]));
    }
    if (options.familyGrouping) {
        // fam_dep as written in the family's row, Null included; "" when the family has none.
        lineColumns << QStringLiteral("sta_regf");
        lineValues << QStringLiteral(
            "CASE WHEN fg.rowid IS NULL THEN '' ELSE fg.fam_dep END "
            "AS sta_regf");
    }

    // Computed amounts, each later one from the rounded earlier ones; a Null operand counts 0.
    const QString ht = QStringLiteral("IFNULL(l.fac_ht, 0)");
    const QString px = QStringLiteral("IFNULL(l.fac_px, 0)");
    const QString discount = QStringLiteral("IFNULL(h.fac_rem, 0)");
    // The header's discount percentage applies to fac_ht: fac_ht 200 with fac_rem 10 gives
    // round(200 * 90 / 100, 2) = 180. A discount of 0 or Null keeps fac_ht, still rounded to 2.
    const QString net = rounded(
        QStringLiteral("CASE WHEN %1 = 0 THEN %2 ELSE %2 * (100 - %1) / 100 END").arg(discount, ht),
        2);
    // Rate of the first strparfac row with the line's VAT code, a Null par1_tx counting 0; with no
    // such row, kStatisticsDefaultVatRate.
    const QString rate = QStringLiteral(
                             "IFNULL((SELECT IFNULL(par1_tx, 0) FROM %1.strparfac WHERE par1_cde = "
                             "l.fac_tva ORDER BY rowid LIMIT 1), %2)")
                             .arg(base)
                             .arg(kStatisticsDefaultVatRate);
    // A line with fac_tar exactly 'H' gives px * qty. Otherwise px is first brought back before
    // VAT and rounded, then multiplied: px 119.6 at 19.6 gives 100.00, and 3 units give 300. A px
    // of 0 gives 0.
    const QString gross =
        QStringLiteral(
            "CASE WHEN l.fac_tar = 'H' COLLATE BINARY THEN %1 WHEN %2 = 0 THEN 0 "
            "ELSE %3 END")
            .arg(rounded(px + " * l.fac_qte", 2), px,
                 rounded(rounded(QStringLiteral("%1 * 100 / (100 + %2)").arg(px, rate), 2) +
                             " * l.fac_qte",
                         2));
    // The price is rounded to `d` decimals before the product, which is rounded again: with d = 3,
    // price 1.23456 and 2 units give round(2 * 1.235, 3) = 2.47. A rounded price of 0 gives 0.
    const QString price = rounded(purchasePrice(options), d);
    const QString purchase = QStringLiteral("CASE WHEN %1 = 0 THEN 0 ELSE %2 END")
                                 .arg(price, rounded("l.fac_qte * " + price, d));
    lineValues << net + " AS sta_net" << gross + " AS sta_brut" << purchase + " AS sta_achat";
    lineColumns << "sta_net"
                << "sta_brut"
                << "sta_achat";

    // Lines with fac_lg '000' are left out of the join; the WHERE below keeps only headers with
    // fac_lg 'ENT'.
    QString from = QStringLiteral(
                       " FROM %1.strface h JOIN %1.strfacl l ON l.fac_aa = h.fac_aa "
                       "AND l.fac_no = h.fac_no AND l.fac_lg <> '000'")
                       .arg(source);
    from += firstRow(base, "strarticle", "a", "art_ref", "l.fac_ref");
    from += firstRow(base, "strclient", "k", "clt_cod", "h.fac_clt");
    if (readsPan(options)) from += firstRow(base, "strpan", "pn", "pan_ref", "l.fac_ref");
    // Keyed on the article's family with the same '000' default as sta_fam, so a line without an
    // article still looks up the '000' family row.
    if (options.familyGrouping)
        from += QStringLiteral(
                    " LEFT JOIN %1.strparam fg ON fg.rowid = (SELECT rowid FROM "
                    "%1.strparam WHERE cod_par = 'A' AND num_par = IFNULL(a.art_fam, "
                    "'000') ORDER BY rowid LIMIT 1)")
                    .arg(base);

    // Each level below is a subquery with an OFFSET, which SQLite runs as a co-routine instead of
    // copying its expressions into the next level: the margin and its percentage read the
    // rounded amounts instead of rounding them all over again.
    const QString lines = QStringLiteral(
                              "SELECT %1%2 WHERE h.fac_lg = 'ENT' AND h.tri_datf >= ?1 AND "
                              "h.tri_datf <= ?2 AND l.fac_qte <> 0 ORDER BY h.fac_aa, h.fac_no "
                              "LIMIT -1 OFFSET 0")
                              .arg(lineValues.join(", "), from);
    // Net minus purchase, both already rounded one level down, rounded to the purchase decimals.
    const QString withMargin =
        QStringLiteral("SELECT *, %1 AS sta_marge FROM (%2) LIMIT -1 OFFSET 0")
            .arg(rounded("sta_net - sta_achat", d), lines);
    // Margin over net as a percentage, 0 when either is 0 so nothing divides by zero: net 180 and
    // margin 45 give 25.
    const QString percent =
        QStringLiteral("CASE WHEN sta_net = 0 OR sta_marge = 0 THEN 0 ELSE %1 END")
            .arg(rounded("sta_marge / sta_net * 100", 2));
    const QString columns = lineColumns.join(", ");
    // The INSERT's column list and the outer SELECT use the same joined names, so any columns the
    // options add stay aligned with their values.
    return QStringLiteral(
               "INSERT INTO main.statd (%1, sta_marge, sta_pourc) SELECT %1, "
               "sta_marge, %2 FROM (%3)")
        .arg(columns, percent, withMargin);
}

}  // namespace borvex::reports
