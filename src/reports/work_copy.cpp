/*
 * Copies selections of units from attached unit files into the tripro work table of tri.mdb, and
 * reads that table back. Each source is attached as srcN before the transaction opens. Inside one
 * transaction tripro is emptied when asked, then each source's selection is inserted with its own
 * columns, an optional strlpp label, and its UnitQuery's condition and order. The rowid range each
 * source received is returned in source order.
 */
#include "reports/work_copy.h"

#include <memory>

#include "platform/db/attachment.h"

namespace borvex::reports {

namespace {

QStringList commonColumns() {
    return {"imm_art", "ref_art", "num_cde", "dat_cde", "tri_cde", "fou_cde", "num_liv",
            "dat_liv", "tri_liv", "dat_dlv", "tri_dlv", "lot_art", "ino_cer", "pee_cer",
            "reg_art", "pie_art", "num_ste", "dat_ste", "dat_per", "num_dep", "clt_dep",
            "nom_dep", "nbl_dep", "tes_vte", "num_vte", "dat_vte", "tri_vte", "clt_vte",
            "ref_vte", "pro_pac", "pro_vte", "pro_li1", "pro_tip"};
}

QStringList tailColumns() {
    return {"pro_nho", "pro_typ", "pro_tar", "reg_pat", "reg_clt", "reg_dat", "fab_con",
            "fab_cau", "fou_imm", "fou_ref", "pro_ann", "nof_art"};
}

}  // namespace

const QStringList& implantedCopyColumns() {
    static const QStringList columns = commonColumns() + tailColumns();
    return columns;
}

// Product copies put pro_lpp between the common and tail columns; on the main units, KB, KJ and KF
// add three columns, and KB two more.
QStringList productCopyColumns(const QString& inst, bool virtualUnits) {
    QStringList columns = commonColumns() + QStringList{"pro_lpp"} + tailColumns();
    if (virtualUnits) return columns;
    if (inst == QLatin1String("KB") || inst == QLatin1String("KJ") || inst == QLatin1String("KF"))
        columns << "ind_ste" << "num_conf" << "fam_dep";
    if (inst == QLatin1String("KB")) columns << "pro_ean" << "pro_ang";
    return columns;
}

std::vector<CopiedRows> copyToWorkTable(db::Database& tri, bool emptyFirst,
                                        const std::vector<WorkCopySource>& sources) {
    // The unit files are attached for the copy (outside the transaction, as attaching wants),
    // read-only: the copy takes no write lock on borvex.mdb or historic.mdb.
    std::vector<std::unique_ptr<db::Attachment>> attached;
    // The attachments live in `attached` until the function returns, so every srcN alias outlasts
    // the transaction block.
    for (size_t i = 0; i < sources.size(); ++i)
        attached.push_back(std::make_unique<db::Attachment>(
            tri, sources[i].unitPath, QStringLiteral("src%1").arg(i), true, db::Access::ReadOnly));
    std::vector<CopiedRows> out;
    {
        db::Transaction tx(tri);
        if (emptyFirst) tri.exec(QStringLiteral("DELETE FROM tripro"));
        for (size_t i = 0; i < sources.size(); ++i) {
            const WorkCopySource& s = sources[i];
            const QString alias = QStringLiteral("src%1").arg(i);
            QStringList target, values;
            for (const QString& c : s.columns) {
                target << db::Database::quoted(c);
                values << QStringLiteral("u.") + db::Database::quoted(c);
            }
            if (s.lppLabel) {
                // The first strlpp row of the code, when there is one; "" otherwise.
                target << QStringLiteral("e_llpp");
                values << QStringLiteral(
                              "CASE WHEN u.pro_lpp IS NULL OR u.pro_lpp = '' THEN '' "
                              "WHEN EXISTS (SELECT 1 FROM %1.strlpp l WHERE l.lpp_code = u.pro_lpp) "
                              "THEN (SELECT l.lpp_lib FROM %1.strlpp l WHERE l.lpp_code = u.pro_lpp "
                              "ORDER BY l.rowid LIMIT 1) ELSE '' END")
                              .arg(alias);
            }
            // The range assumes the new rows take the rowids after the current largest: with 40
            // there and 25 copied, 41 to 65; after emptying, 1 to 25.
            const qint64 before = tri.scalar(QStringLiteral("SELECT COALESCE(MAX(rowid), 0) FROM tripro"))
                                      .toLongLong();
            QString sql = QStringLiteral("INSERT INTO tripro (%1) SELECT %2 FROM %3.strproduit u")
                              .arg(target.join(QLatin1Char(',')), values.join(QLatin1Char(',')),
                                   alias);
            if (!s.query.where.isEmpty()) sql += QStringLiteral(" WHERE ") + s.query.where;
            // The source's order, then u.rowid, fixes the insertion order and so the rowids the
            // copied rows receive.
            sql += QStringLiteral(" ORDER BY ");
            if (!s.query.orderBy.isEmpty()) sql += s.query.orderBy + QStringLiteral(", ");
            sql += QStringLiteral("u.rowid");
            const int n = tri.exec(sql, s.query.params);
            out.push_back({before + 1, before + n});
        }
        tx.commit();
    }
    return out;
}

// Same ordering rule as the selections: the given terms, then rowid.
QString workTableSql(const QString& orderBy) {
    QString sql = QStringLiteral(
        "SELECT rowid, pro_ann, imm_art, ref_art, lot_art, fou_cde, fou_imm, num_dep, tes_vte, "
        "num_vte, dat_vte, dat_per, pro_li1, reg_pat, clt_vte FROM tripro ORDER BY ");
    if (!orderBy.isEmpty()) sql += orderBy + QStringLiteral(", ");
    return sql + QStringLiteral("rowid");
}

// Accepts "o", "O", "n" or "N", returned upper-case; any other answer, empty included, gives a
// null QString.
QString keepAnswer(const QString& typed) {
    const QString up = typed.toUpper();
    return up == QLatin1String("O") || up == QLatin1String("N") ? up : QString();
}

}  // namespace borvex::reports
