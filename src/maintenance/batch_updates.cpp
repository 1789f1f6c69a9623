/*
 * Runs set-based SQL batches on the articles (strarticle) and units (strproduit) of borvex.mdb.
 * Each public function opens one db::Transaction and commits only after its last statement.
 * passUnits joins each unsold unit to the first article row of its reference, and
 * completeSecondLabels joins each article to the first supplier row of its code. recount sets the
 * tracked stock to zero, then recomputes it and the prices from the unsold units.
 * updateUnitsFromArticles runs these in that order, so the recount works on the purchase prices
 * just carried.
 */
#include "maintenance/batch_updates.h"

#include <QStringList>

namespace borvex::maintenance {

namespace {

// The first article of each reference (table order), as a look-up by reference returns it.
const char* kFirstArticles =
    "(SELECT * FROM strarticle WHERE rowid IN "
    "(SELECT min(rowid) FROM strarticle GROUP BY art_ref))";

qint64 passUnits(db::Database& db, const UnitFieldChoice& c, const QString& codInst) {
    QStringList set;
    QVariantList params;
    // The English label is carried only for installation KB, whatever the choice says.
    if (c.english && codInst == QLatin1String("KB")) set << "pro_ang = a.art_ang";
    if (c.label) set << "pro_li1 = a.art_li1";
    if (c.tips) set << "pro_tip = a.art_tip";
    if (c.lpp) set << "pro_lpp = a.art_lpp";
    if (c.supplier) set << "fou_cde = a.art_fou";
    // pro_vte takes art_pv1 when the tariff is "H", else art_ttc; pro_tar is carried alongside.
    if (c.salePrice)
        set << "pro_tar = a.art_tar"
            << "pro_vte = CASE WHEN a.art_tar = 'H' THEN a.art_pv1 ELSE a.art_ttc END";
    if (c.homologation) set << "pro_nho = a.art_nho";
    // Without a range, the purchase-price flag changes no unit here and only triggers the recount.
    // Example: imm_art "95012345" gives the key "1995012345", which lies in the range
    // ("1994000000", "2002000000"). Units outside the range keep their pro_pac through the ELSE
    // branch.
    if (c.purchasePrice && c.range) {
        // The unit's key as the range compares it, texts compared character by character.
        QString inRange =
            "(CASE WHEN substr(coalesce(imm_art, ''), 1, 1) = '9' THEN '19' ELSE '20' END "
            "|| coalesce(imm_art, '')) BETWEEN ? AND ?";
        // These are the statement's only placeholders, bound in the order of the two "?" signs.
        params << c.range->first << c.range->second;
        if (!c.everyPrice) inRange += " AND pro_pac = 0";
        set << "pro_pac = CASE WHEN " + inRange + " THEN a.art_dpa ELSE pro_pac END";
    }
    // With no field chosen, no statement runs and 0 is returned.
    if (set.isEmpty()) return 0;
    // Units whose state is "O" are excluded, and units whose reference has no article are left as
    // they are.
    return db.exec(QStringLiteral("UPDATE strproduit SET %1 FROM %2 AS a "
                                  "WHERE strproduit.ref_art = a.art_ref "
                                  "AND strproduit.tes_vte <> 'O'")
                       .arg(set.join(QStringLiteral(", ")), QLatin1String(kFirstArticles)),
                   params);
}

// art_li2 trimmed, "/", the supplier's name trimmed, cut at 40 characters.
qint64 completeSecondLabels(db::Database& db) {
    // Articles whose art_fou matches no supplier are untouched. " BLUE " with supplier "NORD "
    // becomes "BLUE/NORD". A second run appends the name again.
    return db.exec(QStringLiteral(
        "UPDATE strarticle SET art_li2 = "
        "substr(trim(coalesce(art_li2, '')) || '/' || trim(coalesce(f.fou_nom, '')), 1, 40) "
        "FROM (SELECT * FROM strfournis WHERE rowid IN "
        "(SELECT min(rowid) FROM strfournis GROUP BY fou_cod)) AS f "
        "WHERE strarticle.art_fou = f.fou_cod"));
}

RecountReport recount(db::Database& db) {
    RecountReport report;
    // This reset leaves at 0 the tracked articles that have no unsold unit, because the next
    // statement only reaches references present in the grouped units.
    report.trackedArticles =
        db.exec(QStringLiteral("UPDATE strarticle SET art_stk = 0 WHERE art_aig = 'O'"));
    // Per reference: the count, how many prices are known, their total, and the price of the
    // last unit by century then immatriculation (SQLite takes the bare column pro_pac from the
    // row that gives the max()).
    report.articlesWithUnits = db.exec(QStringLiteral(
        "UPDATE strarticle SET art_stk = u.n, "
        "art_pam = CASE WHEN u.known = u.n AND u.total <> 0 THEN u.total / u.n ELSE art_pam END, "
        "art_dpa = CASE WHEN u.known = u.n AND u.total <> 0 THEN u.last ELSE art_dpa END "
        "FROM (SELECT ref_art, count(*) AS n, count(pro_pac) AS known, total(pro_pac) AS total, "
        "max(coalesce(pro_ann, '') || coalesce(imm_art, '')) AS lastKey, pro_pac AS last "
        "FROM strproduit WHERE tes_vte <> 'O' GROUP BY ref_art) AS u "
        "WHERE strarticle.art_aig = 'O' AND strarticle.art_ref = u.ref_art"));
    // Example: prices 10 and 15 give n 2, known 2 and total 25.0, so art_pam is 12.5, because
    // total() returns a real. A single NULL price makes known smaller than n, and both prices are
    // kept.
    return report;
}

}  // namespace

// Returns the rows matched; with from equal to to, these still count although nothing changes.
qint64 changeArticleFamily(db::Database& main, const QString& from, const QString& to) {
    db::Transaction tx(main);
    const qint64 n = main.exec(
        QStringLiteral("UPDATE strarticle SET art_fam = ? WHERE art_fam = ?"), {to, from});
    tx.commit();
    return n;
}

// "95012345" gives "1995012345"; any other start, including an empty text, gives "20".
QString unitRangeKey(const QString& immatriculation) {
    return (immatriculation.startsWith('9') ? QStringLiteral("19") : QStringLiteral("20")) +
           immatriculation;
}

// The steps run in a fixed order: the unit pass, then the second labels, then the recount.
UnitRunReport updateUnitsFromArticles(db::Database& main, const UnitFieldChoice& choice,
                                      const QString& codInst) {
    UnitRunReport report;
    db::Transaction tx(main);
    report.units = passUnits(main, choice, codInst);
    if (choice.secondLabel) report.secondLabels = completeSecondLabels(main);
    if (choice.purchasePrice) report.recount = recount(main);
    tx.commit();
    return report;
}

RecountReport recountTrackedStock(db::Database& main) {
    db::Transaction tx(main);
    const RecountReport report = recount(main);
    tx.commit();
    return report;
}

}  // namespace borvex::maintenance
