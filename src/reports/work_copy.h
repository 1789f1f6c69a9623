#pragma once
// The unit work table tripro of tri.mdb: the traceability report and the product listing copy
// their selection into it (emptying it first, or adding to the rows kept), and the product
// listing reads it back, shows it and prints it. A copy is one transaction: the table is never
// left half emptied or half filled.

#include <QString>
#include <QStringList>
#include <vector>

#include "platform/db/database.h"
#include "reports/unit_query.h"

namespace borvex::reports {

// The 45 columns the traceability report copies.
const QStringList& implantedCopyColumns();
// The product listing's columns: the 46 of every installation, then ind_ste, num_conf and
// fam_dep for KB, KJ and KF, and pro_ean and pro_ang for KB. Virtual units get the 46 only.
QStringList productCopyColumns(const QString& inst, bool virtualUnits);

// One source of a copy: the units of a selection in a database file holding strproduit.
struct WorkCopySource {
    QString unitPath;  // borvex.mdb or virtuel.mdb
    UnitQuery query;
    QStringList columns;
    // KB: e_llpp receives the label of the unit's LPP code (strlpp of the same file), "" when
    // the unit has none or the code is unknown.
    bool lppLabel = false;
};

// The rowids the copy of one source gave its rows in tripro (consecutive, first..last).
struct CopiedRows {
    qint64 first = 0;
    qint64 last = -1;
    int count() const { return int(last - first + 1); }
    bool contains(qint64 rowid) const { return rowid >= first && rowid <= last; }
};

// Empties tripro when `emptyFirst`, then adds the units of each source in turn, each in its
// selection's order. The answer "O" of the keep question keeps the rows; "N" empties them.
std::vector<CopiedRows> copyToWorkTable(db::Database& tri, bool emptyFirst,
                                        const std::vector<WorkCopySource>& sources);

// The work table as the product listing shows and prints it: rowid, pro_ann, imm_art, ref_art,
// lot_art, fou_cde, fou_imm, num_dep, tes_vte, num_vte, dat_vte, dat_per, pro_li1, reg_pat and
// clt_vte, in the order of a sort option (workOrder).
QString workTableSql(const QString& orderBy);

// The keep-or-empty answer of Frame16 when its box is left: upper-cased, and emptied unless
// it is then "O" or "N".
QString keepAnswer(const QString& typed);

}  // namespace borvex::reports
