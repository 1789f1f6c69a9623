#include "nontracked/nontracked_recalc.h"

#include <memory>
#include <vector>

#include "platform/db/attachment.h"
#include "platform/text/dates.h"

namespace borvex::stock::recalc {

namespace {

const QString kWorkAlias = QStringLiteral("tristk");

// "KV\" -> "kv": the name a sales folder's vente.mdb is attached under.
QString salesAlias(const QString& folder) {
    return folder.left(2).toLower();
}

// The genre "K" is compared exactly, as the sales are; the NOCASE column would take "k" too.
const QString kResetSql = QStringLiteral("UPDATE strarticle SET art_stk = 0 WHERE art_aig <> 'O'");

const QString kMovementsSql = QStringLiteral(
    "UPDATE strarticle SET art_stk = m.qte FROM ("
    " SELECT ref_stk,"
    "  round(TOTAL(CASE WHEN eta_stk = 'I' COLLATE BINARY THEN qte_stk END)"
    "  + TOTAL(CASE WHEN eta_stk = 'E' COLLATE BINARY THEN qte_stk END)"
    "  - TOTAL(CASE WHEN eta_stk = 'S' COLLATE BINARY THEN qte_stk END), 2) AS qte"
    " FROM strmvtstk WHERE tri_stk >= ? AND tri_stk <= ? GROUP BY ref_stk) AS m"
    " WHERE strarticle.art_ref = m.ref_stk AND strarticle.art_aig = 'K' COLLATE BINARY"
    " AND m.qte <> 0");

// The work table has no key: its lines come in no particular order. Only the invoices' own
// headers: the rows "F01"... recording the delivery notes an invoice took in carry its number
// and would bring its lines a second time.
const QString kInvoiceLinesSql = QStringLiteral(
    "INSERT INTO tristk.strtristk (fac_no, fac_ref, fac_qte, fac_clt, fac_date, fac_tri)"
    " SELECT l.fac_no, l.fac_ref, l.fac_qte, l.fac_clt, h.fac_datf, h.tri_datf"
    " FROM %1.strface h JOIN %1.strfacl l ON l.fac_no = h.fac_no"
    " WHERE h.fac_lg = 'ENT' AND h.tri_datf >= ? AND h.tri_datf <= ? AND l.fac_lg <> '000'");

// A delivery note already invoiced ("T") counts through its invoice.
const QString kDeliveryLinesSql = QStringLiteral(
    "INSERT INTO tristk.strtristk (fac_no, fac_ref, fac_qte, fac_clt, fac_date, fac_tri)"
    " SELECT l.fac_no, l.fac_ref, l.fac_qte, l.fac_clt, h.fac_datf, h.tri_datf"
    " FROM %1.strlive h JOIN %1.strlivl l ON l.fac_no = h.fac_no"
    " WHERE h.tri_datf >= ? AND h.tri_datf <= ? AND h.fac_cpt <> 'T' AND l.fac_lg <> '000'");

// The sales are subtracted as they are, without rounding. Every line is read: one pass over the
// table groups them faster than the walk of the fac_ref index, which reads the rows at random.
const QString kSalesSql = QStringLiteral(
    "UPDATE strarticle SET art_stk = art_stk - s.qte FROM ("
    " SELECT fac_ref, TOTAL(fac_qte) AS qte FROM tristk.strtristk NOT INDEXED"
    " WHERE fac_ref <> 'TX' GROUP BY fac_ref) AS s"
    " WHERE strarticle.art_ref = s.fac_ref AND strarticle.art_aig = 'K' COLLATE BINARY");

}  // namespace

std::optional<QString> periodKey(const QString& boxText) {
    if (boxText == text::kEmptyDateMask) return kNoDateKey;
    if (!text::isValidDate(boxText)) return std::nullopt;
    return text::toSortKey(boxText);
}

RecalcResult recalculateNonTrackedStock(db::Database& borvex, const QString& dataFolder,
                                        const QString& triDeb, const QString& triFin) {
    // Attached before the transaction, as attaching wants; a missing file stops here, named.
    std::vector<std::unique_ptr<db::Attachment>> attached;
    attached.push_back(std::make_unique<db::Attachment>(
        borvex, dataFolder + QStringLiteral("tristk.mdb"), kWorkAlias));
    for (const QString& folder : kSalesFolders)
        attached.push_back(std::make_unique<db::Attachment>(
            borvex, dataFolder + folder + QStringLiteral("vente.mdb"), salesAlias(folder), true,
            db::Access::ReadOnly));

    const QVariantList period{triDeb, triFin};
    RecalcResult r;
    db::Transaction tx(borvex);
    r.reset = borvex.exec(kResetSql);
    r.fromMovements = borvex.exec(kMovementsSql, period);
    borvex.exec(QStringLiteral("DELETE FROM tristk.strtristk"));
    for (const QString& folder : kSalesFolders) {
        const QString alias = db::Database::quoted(salesAlias(folder));
        r.salesLines += borvex.exec(kInvoiceLinesSql.arg(alias), period);
        r.salesLines += borvex.exec(kDeliveryLinesSql.arg(alias), period);
    }
    r.soldArticles = borvex.exec(kSalesSql);
    tx.commit();
    return r;
}

}  // namespace borvex::stock::recalc
