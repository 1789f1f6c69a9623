#include "sales/unit_moves.h"

#include "platform/text/dates.h"
#include "sales/transfer_slips.h"

namespace borvex::sales {

namespace {

struct SeriesTables {
    QString lines;
    QString header;
    QString kind;  // a line's kind when the sign does not tell
};

const QVector<SeriesTables>& trackedSeries() {
    static const QVector<SeriesTables> series{{"strlivl", "strlive", "LIV"},
                                              {"strfacl", "strface", "FAC"},
                                              {"strcsgl", "strcsge", "CSG"},
                                              {kSlipLinesTable, kSlipHeaderTable, kSlipType}};
    return series;
}

}  // namespace

data::MovementPlace documentLinePlace(DocKind kind, const DocumentKey& key, const QString& line) {
    return {typeDocOf(kind), tablesOf(kind).lines, key.year, key.number, line};
}

data::MovementPlace slipLinePlace(const DocumentKey& key, const QString& line) {
    return {kSlipType, kSlipLinesTable, key.year, key.number, line};
}

QString lineDocumentDateKey(db::Database& db, const QString& linesTable, const DocumentKey& key) {
    for (const SeriesTables& s : trackedSeries()) {
        if (s.lines != linesTable) continue;
        const bool slip = s.lines == kSlipLinesTable;
        const QVariant v = db.scalar(
            QStringLiteral("SELECT %1 FROM %2 WHERE fac_aa = ? AND fac_no = ? AND fac_lg = 'ENT' "
                           "ORDER BY rowid LIMIT 1")
                .arg(slip ? QStringLiteral("fac_dat") : QStringLiteral("tri_datf"),
                     db::Database::quoted(s.header)),
            {key.year, key.number});
        return slip ? text::toSortKey(v.toString()) : v.toString();
    }
    return {};
}

QString laterUseOfOlderLine(db::Database& db, const QString& immArt, const QString& table,
                            qint64 lineRowid, const QString& dateKey) {
    const std::optional<db::Record> unit = db.selectOne(
        "SELECT pro_ann FROM strproduit WHERE imm_art = ? ORDER BY rowid LIMIT 1", {immArt});
    if (unit)
        if (const auto m = data::latestMovement(db, unit->text("pro_ann"), immArt))
            return data::msg::kUnitTakenLater.arg(data::movementDocumentText(m->place));
    for (const SeriesTables& s : trackedSeries()) {
        const QVector<db::Record> lines = db.select(
            QStringLiteral("SELECT rowid, fac_aa, fac_no, fac_qte FROM %1 WHERE fac_imm = ? "
                           "ORDER BY rowid")
                .arg(db::Database::quoted(s.lines)),
            {immArt});
        for (const db::Record& l : lines) {
            const qint64 rowid = l.value("rowid").toLongLong();
            bool later = false;
            if (s.lines == table) {
                later = rowid > lineRowid;
            } else {
                const QString other =
                    lineDocumentDateKey(db, s.lines, {l.text("fac_aa"), l.text("fac_no")});
                later = !other.isEmpty() && other >= dateKey;
            }
            if (!later) continue;
            QString kind = s.kind;
            if (l.number("fac_qte") < 0) kind = s.kind == "FAC" ? "AVO" : "AVG";
            return data::msg::kUnitTakenLater.arg(
                data::movementDocumentText({kind, s.lines, l.text("fac_aa"), l.text("fac_no"), {}}));
        }
    }
    return {};
}

void moveUnit(db::Database& db, data::MovementJournal& journal, const db::Record& unit,
              const db::Record& changes, const data::MovementPlace& place) {
    journal.record(unit, changes, place);
    db.updateRowid(QStringLiteral("strproduit"), unit.value("rowid").toLongLong(), changes);
}

}  // namespace borvex::sales
