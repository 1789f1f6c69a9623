/*
 * Writes unit changes to the main database: the follow-up stamp of the work table's units, the
 * removal of an unsold unit, and the batch corrections of a selection. Units are found through
 * kUnitOfKey, the lowest rowid of a century and immatriculation, compared with IS so that Null
 * keys match. Each operation opens one transaction on main and commits it only after its last
 * write.
 */
#include "reports/product_actions.h"

#include "data/unit_movements.h"

namespace borvex::reports {

namespace {

// The first unit of a key (a Null century matches a Null century).
const QString kUnitOfKey = QStringLiteral(
    "SELECT rowid FROM strproduit WHERE pro_ann IS ? AND imm_art IS ? ORDER BY rowid LIMIT 1");

}  // namespace

int stampWorkUnits(db::Database& tri, db::Database& main, const QString& datRel,
                   const QString& datSel, const QSet<qint64>& skip) {
    // The work rows are read from tri in full before the transaction on main opens.
    const QVector<db::Record> work =
        tri.select(QStringLiteral("SELECT rowid, pro_ann, imm_art FROM tripro ORDER BY rowid"));
    int stamped = 0;
    db::Transaction tx(main);
    db::Statement stamp = main.prepare(QStringLiteral(
        "UPDATE strproduit SET dat_rel = ?, dat_sel = ? WHERE rowid = (") + kUnitOfKey + ")");
    for (const db::Record& row : work) {
        // skip holds tripro rowids, which are the work row's column 0, not strproduit rowids.
        if (skip.contains(row.value(0).toLongLong())) continue;
        // When the key is gone, the subquery yields no rowid and no unit is updated.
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
        QStringLiteral("SELECT rowid, tes_vte, pro_ann, imm_art FROM strproduit WHERE rowid = (") +
            kUnitOfKey + ")",
        {proAnn, imm});
    if (!unit) return RemoveResult::NotFound;
    // Any tes_vte other than "N" returns Refused before any write.
    if (unit->text("tes_vte") != QLatin1String("N")) return RemoveResult::Refused;
    // Only the first article with this reference loses one; a Null stock counts as 0 and becomes
    // -1.
    main.exec(
        "UPDATE strarticle SET art_stk = COALESCE(art_stk, 0) - 1 WHERE rowid = "
        "(SELECT rowid FROM strarticle WHERE art_ref = ? ORDER BY rowid LIMIT 1)",
        {ref});
    main.deleteRowid(QStringLiteral("strproduit"), unit->value(0).toLongLong());
    // The unit's own stored key is used to drop its movements.
    data::forgetUnitMovements(main, unit->text("pro_ann"), unit->text("imm_art"));
    tx.commit();
    return RemoveResult::Removed;
}

int applyCorrection(db::Database& main, Correction correction, const UnitQuery& selection) {
    db::Record set;
    switch (correction) {
        case Correction::Maj001:
        case Correction::Inv:
            set.set("tes_vte", QStringLiteral("N"));
            set.set("num_dep", QStringLiteral("001"));
            for (const char* f : {"num_vte", "dat_vte", "tri_vte", "clt_vte", "ref_vte", "nbl_dep",
                                  "nom_dep"})
                set.set(f, QString(""));
            // Maj001 and Inv differ only here: clt_dep becomes 001 or empty.
            set.set("clt_dep", correction == Correction::Maj001 ? QStringLiteral("001") : QString(""));
            break;
        case Correction::Kl: set.set("num_dep", QStringLiteral("900")); break;
        // None touches nothing and writes no journal.
        case Correction::None: return 0;
    }
    QString sql = QStringLiteral("SELECT rowid, * FROM strproduit");
    if (!selection.where.isEmpty()) sql += QStringLiteral(" WHERE ") + selection.where;
    sql += QStringLiteral(" ORDER BY rowid");
    db::Transaction tx(main);
    // Each unit corrected is a movement of its own: a line written before the correction no
    // longer gives the unit back.
    data::MovementJournal journal(main);
    const data::MovementPlace place{data::kCorrectionMovement, QStringLiteral("strproduit"),
                                    QString(""), QString(""), QString("")};
    int n = 0;
    for (const db::Record& unit : main.select(sql, selection.params)) {
        // The journal sees the unit as read, before the update applies set.
        journal.record(unit, set, place);
        n += main.updateRowid(QStringLiteral("strproduit"), unit.value("rowid").toLongLong(), set);
    }
    tx.commit();
    return n;
}

}  // namespace borvex::reports
