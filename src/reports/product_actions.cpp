#include "reports/product_actions.h"

namespace borvex::reports {

namespace {

// The first unit of a key (a Null century matches a Null century).
const QString kUnitOfKey = QStringLiteral(
    "SELECT rowid FROM strproduit WHERE pro_ann IS ? AND imm_art IS ? ORDER BY rowid LIMIT 1");

}  // namespace

int stampWorkUnits(db::Database& tri, db::Database& main, const QString& datRel,
                   const QString& datSel, const QSet<qint64>& skip) {
    const QVector<db::Record> work =
        tri.select(QStringLiteral("SELECT rowid, pro_ann, imm_art FROM tripro ORDER BY rowid"));
    int stamped = 0;
    db::Transaction tx(main);
    db::Statement stamp = main.prepare(QStringLiteral(
        "UPDATE strproduit SET dat_rel = ?, dat_sel = ? WHERE rowid = (") + kUnitOfKey + ")");
    for (const db::Record& row : work) {
        if (skip.contains(row.value(0).toLongLong())) continue;
        stamped += stamp.exec({datRel, datSel, row.value("pro_ann"), row.value("imm_art")});
    }
    tx.commit();
    return stamped;
}

QString removeQuestion(const QString& imm) {
    return QStringLiteral("Etes-vous sûr de vouloir supprimer : ") + imm + QStringLiteral("?");
}

RemoveResult removeUnsoldUnit(db::Database& main, const QString& proAnn, const QString& imm,
                              const QString& ref) {
    db::Transaction tx(main);
    const auto unit = main.selectOne(
        QStringLiteral("SELECT rowid, tes_vte FROM strproduit WHERE rowid = (") + kUnitOfKey + ")",
        {proAnn, imm});
    if (!unit) return RemoveResult::NotFound;
    if (unit->text("tes_vte") != QLatin1String("N")) return RemoveResult::Refused;
    main.exec(
        "UPDATE strarticle SET art_stk = COALESCE(art_stk, 0) - 1 WHERE rowid = "
        "(SELECT rowid FROM strarticle WHERE art_ref = ? ORDER BY rowid LIMIT 1)",
        {ref});
    main.deleteRowid(QStringLiteral("strproduit"), unit->value(0).toLongLong());
    tx.commit();
    return RemoveResult::Removed;
}

int applyCorrection(db::Database& main, Correction correction, const UnitQuery& selection) {
    QString set;
    switch (correction) {
        case Correction::Maj001:
        case Correction::Inv:
            set = QStringLiteral(
                      "tes_vte = 'N', num_vte = '', num_dep = '001', dat_vte = '', tri_vte = '', "
                      "clt_vte = '', ref_vte = '', nbl_dep = '', clt_dep = '%1', nom_dep = ''")
                      .arg(correction == Correction::Maj001 ? "001" : "");
            break;
        case Correction::Kl: set = QStringLiteral("num_dep = '900'"); break;
        case Correction::None: return 0;
    }
    QString sql = QStringLiteral("UPDATE strproduit SET %1 WHERE rowid IN (SELECT rowid FROM strproduit")
                      .arg(set);
    if (!selection.where.isEmpty()) sql += QStringLiteral(" WHERE ") + selection.where;
    sql += QLatin1Char(')');
    db::Transaction tx(main);
    const int n = main.exec(sql, selection.params);
    tx.commit();
    return n;
}

}  // namespace borvex::reports
