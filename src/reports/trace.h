#pragma once
// The trace of one immatriculation (T_traimm, and T_traimmv on the virtual units): the look-up
// of the typed immatriculation in the unit database and then in the archive, the unit lists,
// and the six lists of document lines that name it (transfer slips, delivery notes, invoices
// and credit notes, of vente.mdb and of historic.mdb). Nothing here writes.

#include <QString>
#include <QVector>
#include <array>

#include "platform/db/database.h"

namespace borvex::reports {

// Where a window reads its units: borvex.mdb, or virtuel.mdb for the twins.
enum class UnitBase { Main, Virtual };
QString unitFileName(UnitBase base);

inline const QString kUnknownImmatriculation = QStringLiteral("Immatriculation inconnue");

// The typed text as the look-up rewrites it, and the century it is looked up with. Main: a
// number is padded to eight digits ("123456" -> "00123456"), any other text stays; the century
// is "20" when the first two characters sort before "90" as text, else "19". Virtual: the text
// as typed and the century "20".
struct TraceKey {
    QString box;
    QString century;
};
TraceKey traceKey(const QString& typed, UnitBase base);

// What leaving the box finds: in the unit database first, then in the archive's units.
struct UnitLookUp {
    enum class Where { Units, Archive, Nowhere };
    QString box;  // the box's text afterwards
    Where where = Where::Nowhere;
    QString label;  // pro_li1 of the unit found ("" when it has none)
};
// Either database may be missing (null): it then finds nothing.
UnitLookUp lookUpUnit(db::Database* units, db::Database* archive, const QString& typed,
                      UnitBase base);

// The unit lists of "&Immatriculations": rowid, pro_ann, imm_art, ref_art, lot_art, fou_cde,
// num_dep, tes_vte, num_vte, dat_vte, dat_per, pro_li1, in key order.
QString unitListSql();

// The six trace lists, in the order they are filled.
struct TraceList {
    QString table;  // strbtrl, strlivl, strfacl
    bool archive;   // historic.mdb rather than vente.mdb
    QString grid;   // the window's grid
    QString title;
};
const std::array<TraceList, 6>& traceLists();
// The lines of `table` naming the immatriculation, by document number: one bound value.
QString traceSql(const QString& table, const QString& columns = QStringLiteral("rowid, *"));

// Every list's lines (the archive's lists are empty without historic.mdb).
struct Trace {
    std::array<QVector<db::Record>, 6> lines;
};
Trace traceImmatriculation(db::Database& sales, db::Database* archive, const QString& imm);

// "Suivi immatriculation : " + immatriculation + two blanks + the unit's label.
QString traceCaption(const QString& imm, const QString& label);

}  // namespace borvex::reports
