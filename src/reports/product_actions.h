#pragma once
// What the product listing writes to borvex.mdb: the expiry follow-up stamp (KB), the removal
// of an unsold unit (KA with access code KA) and the three batch corrections of a selection.
// A unit of the work table is found by its key, century and immatriculation; each operation is
// one transaction.

#include <QSet>
#include <QString>

#include "platform/db/database.h"
#include "reports/product_selection.h"
#include "reports/unit_query.h"

namespace borvex::reports {

// Every unit of the work table (its rows outside `skip`, the tripro rowids of units that are
// not in borvex.mdb) gets dat_rel and dat_sel as typed. A row whose unit no longer exists is
// passed over. Returns the number of units stamped.
int stampWorkUnits(db::Database& tri, db::Database& main, const QString& datRel,
                   const QString& datSel, const QSet<qint64>& skip = {});

inline const QString kRemoveRefused = QStringLiteral("impossible de supprimer cette immatriculation");
inline const QString kRemoveVirtual =
    QStringLiteral("Ce produit est un produit virtuel : il ne peut pas être supprimé");
QString removeQuestion(const QString& imm);  // "Etes-vous sûr de vouloir supprimer : " i "?"

enum class RemoveResult { Removed, Refused, NotFound };
// The unsold unit (tes_vte "N") of this key is deleted and the stock of the article `ref` is
// lowered by one (when the article exists), together; any other state is refused.
RemoveResult removeUnsoldUnit(db::Database& main, const QString& proAnn, const QString& imm,
                              const QString& ref);

inline const QString kInvQuestion = QStringLiteral("voulez-vous retourner ces produits au dépôt 001 ?");
// The correction of every unit of the selection; returns the number of units written.
int applyCorrection(db::Database& main, Correction correction, const UnitQuery& selection);

}  // namespace borvex::reports
