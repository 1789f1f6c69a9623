/*
 * Looks up a typed immatriculation and gathers the document lines naming it, without writing.
 * traceKey rewrites the typed text and picks the century. lookUpUnit tries the unit database, then
 * the archive, with that key. traceImmatriculation fills each of the six lists of traceLists()
 * from the sales or archive database, by the list's flag, with traceSql.
 */
#include "reports/trace.h"

#include <optional>

#include "platform/text/codes.h"

namespace borvex::reports {

QString unitFileName(UnitBase base) {
    return base == UnitBase::Main ? QStringLiteral("borvex.mdb") : QStringLiteral("virtuel.mdb");
}

TraceKey traceKey(const QString& typed, UnitBase base) {
    // Virtual units keep the text as typed and always use century "20".
    if (base == UnitBase::Virtual) return {typed, QStringLiteral("20")};
    // Passed through text::padCode with width 8 before its first two characters decide the
    // century.
    const QString box = text::padCode(typed, 8);
    // Compared as text, code by code: "89..." gives 20, "90..." and letters give 19.
    const bool before90 = box.left(2) < QLatin1String("90");
    return {box, before90 ? QStringLiteral("20") : QStringLiteral("19")};
}

namespace {

// A null database finds nothing; otherwise the lowest-rowid strproduit row of that century and
// box, if any.
std::optional<db::Record> unitOf(db::Database* db, const TraceKey& key) {
    if (!db) return std::nullopt;
    return db->selectOne(
        "SELECT pro_li1 FROM strproduit WHERE pro_ann = ? AND imm_art = ? ORDER BY rowid LIMIT 1",
        {key.century, key.box});
}

}  // namespace

UnitLookUp lookUpUnit(db::Database* units, db::Database* archive, const QString& typed,
                      UnitBase base) {
    const TraceKey key = traceKey(typed, base);
    UnitLookUp out;
    out.box = key.box;
    // The archive is read only when the unit database has no row, so a unit in both reports Units;
    // with neither, where stays Nowhere and label empty.
    if (const auto unit = unitOf(units, key)) {
        out.where = UnitLookUp::Where::Units;
        out.label = unit->text("pro_li1");
    } else if (const auto archived = unitOf(archive, key)) {
        out.where = UnitLookUp::Where::Archive;
        out.label = archived->text("pro_li1");
    }
    return out;
}

QString unitListSql() {
    return QStringLiteral(
        "SELECT rowid, pro_ann, imm_art, ref_art, lot_art, fou_cde, num_dep, tes_vte, num_vte, "
        "dat_vte, dat_per, pro_li1 FROM strproduit ORDER BY pro_ann, imm_art, rowid");
}

const std::array<TraceList, 6>& traceLists() {
    static const std::array<TraceList, 6> lists{{
        {"strbtrl", false, "DBGrid3", "LES BONS DE TRANSFERT"},
        {"strlivl", false, "DBGrid5", "LES BONS DE LIVRAISON"},
        {"strfacl", false, "DBGrid7", "LES FACTURES"},
        {"strbtrl", true, "DBGrid4", "LES BONS DE TRANSFERT ARCHIVES"},
        {"strlivl", true, "DBGrid6", "LES BONS DE LIVRAISON ARCHIVES"},
        {"strfacl", true, "DBGrid8", "LES FACTURES ARCHIVEES"},
    }};
    return lists;
}

QString traceSql(const QString& table, const QString& columns) {
    // The table name is quoted; lines come by document number, rowid breaking ties.
    return QStringLiteral("SELECT %1 FROM %2 WHERE fac_imm = ? ORDER BY fac_no, rowid")
        .arg(columns, db::Database::quoted(table));
}

Trace traceImmatriculation(db::Database& sales, db::Database* archive, const QString& imm) {
    Trace trace;
    const auto& lists = traceLists();
    for (size_t i = 0; i < lists.size(); ++i) {
        // An archive list without an archive database stays an empty vector, so each list keeps
        // its index from traceLists().
        db::Database* from = lists[i].archive ? archive : &sales;
        if (from) trace.lines[i] = from->select(traceSql(lists[i].table), {imm});
    }
    return trace;
}

QString traceCaption(const QString& imm, const QString& label) {
    return QStringLiteral("Suivi immatriculation : ") + imm + QStringLiteral("  ") + label;
}

}  // namespace borvex::reports
