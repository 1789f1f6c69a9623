#include "reports/inventory.h"

namespace borvex::reports {

namespace {

// The readable text: "Sélection : " and the pieces, trimmed, without the last "et".
QString readable(const QString& pieces) {
    QString text = (QStringLiteral("Sélection : ") + pieces).trimmed();
    if (text.endsWith(QLatin1String("et"))) text.chop(2);
    return text;
}

// The conditions and readable pieces, appended in the order of the boxes.
struct Builder {
    QVector<Condition> where;
    QString sel;

    void add(const QString& value, const QString& sql, const QString& word) {
        if (value.isEmpty()) return;
        where.append({sql, {value}});
        if (!word.isEmpty()) sel += word + value + QStringLiteral("' et ");
    }
    void addReferences(const QString& column, const QString& one, const QString& first,
                       const QString& last) {
        if (!one.isEmpty()) {
            add(one, column + QStringLiteral(" = ?"), QStringLiteral("référence = '"));
            return;
        }
        add(first, column + QStringLiteral(" >= ?"), QStringLiteral("référence >= '"));
        add(last, column + QStringLiteral(" <= ?"), QStringLiteral("référence <= '"));
    }
};

// What the article grid shows (its captions go by position) and the edition prints.
const QStringList kArticleColumns{"art_ref", "art_li1", "art_stk",  "art_typ", "art_hom",
                                  "art_ste", "art_fam", "art_fou",  "art_nho", "art_aig",
                                  "art_ori", "art_li2", "art_memo", "art_pam"};

}  // namespace

UnitInventory buildUnitInventory(const UnitInventoryCriteria& c) {
    Builder b;
    b.where.append({QStringLiteral("tes_vte <> 'O'"), {}});
    b.add(c.txtdebimm, QStringLiteral("imm_art >= ?"), QStringLiteral("immat >= '"));
    b.add(c.txtfinimm, QStringLiteral("imm_art <= ?"), QStringLiteral("immat <= '"));
    b.addReferences(QStringLiteral("ref_art"), c.txtref, c.txtdebref, c.txtfinref);
    b.add(c.txtnumdep, QStringLiteral("num_dep = ?"), {});
    b.add(c.txtfamd, QStringLiteral("fam_dep = ?"), {});

    QString order;
    switch (c.Option12) {
        case ByImmatriculation:
            order = QStringLiteral("pro_ann, imm_art");
            break;
        case ByReference:
            order = QStringLiteral("ref_art, pro_ann, imm_art");
            break;
        case ByDepotReference:
            order = QStringLiteral("num_dep, ref_art, pro_ann, imm_art");
            break;
        default:
            order = QStringLiteral("num_dep");
            break;
    }
    return {UnitQuery::of(b.where, order), readable(b.sel)};
}

ArticleInventory buildArticleInventory(const ArticleInventoryCriteria& c) {
    ArticleInventory out;
    if (c.Mskdat != text::kEmptyDateMask) {
        if (!text::isValidDate(c.Mskdat)) {
            out.refusal = kInvalidInventoryDate;
            return out;
        }
        out.dat_inv = text::toSortKey(c.Mskdat);
    }
    Builder b;
    b.addReferences(QStringLiteral("art_ref"), c.txtref, c.txtdebref, c.txtfinref);
    b.add(c.Txtcpt, QStringLiteral("art_cpt = ?"), QStringLiteral("vente = '"));
    b.add(c.Txtcpte, QStringLiteral("art_cpte = ?"), QStringLiteral("export = '"));
    b.add(c.Txtcpta, QStringLiteral("art_cpta = ?"), QStringLiteral("achat = '"));
    b.add(c.Txtcpts, QStringLiteral("art_cpts = ?"), QStringLiteral("stock = '"));
    b.add(c.txtfam, QStringLiteral("art_fam = ?"), QStringLiteral("fam = '"));
    b.add(c.txtfou, QStringLiteral("art_fou = ?"), QStringLiteral("fourn = '"));
    if (c.Option4 == 0) {
        b.where.append({QStringLiteral("art_aig = 'O'"), {}});
        b.sel += QStringLiteral("art.suivi et ");
    } else if (c.Option4 == 1) {
        b.where.append({QStringLiteral("art_aig = 'K'"), {}});
        b.sel += QStringLiteral("art. non suivi et ");
    }
    // Today's stock filters an undated selection; the stock at the date filters a dated one.
    if (!out.dated()) b.where.prepend({QStringLiteral("art_stk <> 0"), {}});
    const UnitQuery joined = UnitQuery::of(b.where, {});
    out.where = joined.where;
    out.params = joined.params;
    out.txt_sel = readable(b.sel);
    return out;
}

QString stockAtDateSql() {
    // Most units have no movement after the date: they stand today where they stood then, and
    // the rule on the unit row counts them in one pass over the table ("+ref_art": sorted once
    // beats a row look-up per unit through the ref_art index). The units moved after the date
    // are then put back as their first such movement found them (its "before"), with the same
    // rule: each adds what it counted then less what the first pass counted for it.
    //
    // A movement is dated by its document (the date the line gave the unit, dat_vte); one that
    // gives no date (a set pick, a correction) by the day it was written. The stock entry
    // ("ENT") is left out: the unit's own entry date says when it came in. Each movement's "after"
    // is read once, its date key worked out from the copy.
    return QStringLiteral(
        "WITH dated AS MATERIALIZED ("
        " SELECT imm_art, pro_ann, mvt_seq, rowid AS id, mvt_dat,"
        " json_extract(mvt_apres, '$.dat_vte') AS d FROM strmouvement"
        " WHERE mvt_typ <> 'ENT'),"
        " later AS ("
        " SELECT imm_art, pro_ann, MIN(mvt_seq) AS seq, id FROM dated"
        " WHERE CASE WHEN d GLOB '[0-9][0-9]/[0-9][0-9]/[0-9][0-9][0-9][0-9]'"
        " THEN substr(d, 7, 4) || substr(d, 4, 2) || substr(d, 1, 2)"
        " ELSE COALESCE(mvt_dat, '') END > ?"
        " GROUP BY imm_art, pro_ann)"
        " SELECT ref_art, SUM(n) AS n FROM ("
        " SELECT ref_art, COUNT(*) AS n FROM strproduit"
        " WHERE COALESCE(tri_liv, '') <= ? AND (tes_vte <> 'O' OR tri_vte > ?)"
        " GROUP BY +ref_art"
        " UNION ALL"
        " SELECT p.ref_art,"
        " (CASE WHEN json_extract(m.mvt_avant, '$.tes_vte') <> 'O'"
        " OR json_extract(m.mvt_avant, '$.tri_vte') > ? THEN 1 ELSE 0 END)"
        " - (CASE WHEN p.tes_vte <> 'O' OR p.tri_vte > ? THEN 1 ELSE 0 END)"
        " FROM later l JOIN strmouvement m ON m.rowid = l.id"
        " JOIN strproduit p ON p.pro_ann = l.pro_ann AND p.imm_art = l.imm_art"
        " WHERE COALESCE(p.tri_liv, '') <= ?)"
        " GROUP BY ref_art HAVING SUM(n) <> 0");
}

QVariantList stockAtDateParams(const QString& dateKey) {
    // Every mark of the count is the date.
    static const qsizetype marks = stockAtDateSql().count(QLatin1Char('?'));
    return QVariantList(marks, dateKey);
}

QString ArticleInventory::sql() const {
    QStringList columns{QStringLiteral("a.rowid AS rowid")};
    for (const QString& c : kArticleColumns)
        columns << (dated() && c == QLatin1String("art_stk") ? QStringLiteral("s.n AS art_stk")
                                                             : QStringLiteral("a.") + c);
    QString text = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
                   QStringLiteral(" FROM strarticle a");
    if (dated())
        text += QStringLiteral(" JOIN (") + stockAtDateSql() +
                QStringLiteral(") s ON s.ref_art = a.art_ref");
    if (!where.isEmpty()) text += QStringLiteral(" WHERE ") + where;
    return text + QStringLiteral(" ORDER BY a.art_ref, a.rowid");
}

QVariantList ArticleInventory::sqlParams() const {
    QVariantList all;
    if (dated()) all << stockAtDateParams(dat_inv);
    return all + params;
}

int countArticles(db::Database& main, const ArticleInventory& inventory) {
    return main
        .scalar(QStringLiteral("SELECT COUNT(*) FROM (") + inventory.sql() + QStringLiteral(")"),
                inventory.sqlParams())
        .toInt();
}

QVector<db::Record> selectArticles(db::Database& main, const ArticleInventory& inventory) {
    return main.select(inventory.sql(), inventory.sqlParams());
}

}  // namespace borvex::reports
