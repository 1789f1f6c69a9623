#include "data/unit_movements.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <cmath>

#include "data/tables_main_common.h"
#include "platform/text/dates.h"

namespace borvex::data {

namespace {

const QString kColumns = QStringLiteral(
    "rowid, mvt_seq, pro_ann, imm_art, mvt_typ, mvt_tab, mvt_aa, mvt_no, mvt_lg, mvt_avant, "
    "mvt_apres");

// Columns whose agreement with the latest movement proves the unit was not moved behind the
// journal's back (the other moved columns may be corrected on the unit record).
const QStringList kWhereabouts{"tes_vte", "num_dep", "num_vte", "clt_vte"};

void appendJsonText(QString& out, const QString& text) {
    out += QLatin1Char('"');
    for (const QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\')) {
            out += QLatin1Char('\\');
            out += c;
        } else if (c.unicode() < 0x20) {
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        } else {
            out += c;
        }
    }
    out += QLatin1Char('"');
}

// A JSON object of the columns, written by hand: the stock entry writes one per unit, and the
// general-purpose writer costs more than the row itself.
void appendJsonValue(QString& out, const QVariant& v) {
    if (v.isNull())
        out += QLatin1String("null");
    else if (v.typeId() == QMetaType::QString)
        appendJsonText(out, v.toString());
    else if (std::isfinite(v.toDouble()))
        out += QString::number(v.toDouble(), 'g', 17);
    else
        out += QLatin1String("null");
}

// A JSON object written a member at a time.
class JsonObject {
public:
    JsonObject() {
        text_.reserve(400);
        text_ += QLatin1Char('{');
    }
    void add(const QString& name, const QVariant& value) {
        if (text_.size() > 1) text_ += QLatin1Char(',');
        appendJsonText(text_, name);
        text_ += QLatin1Char(':');
        appendJsonValue(text_, value);
    }
    QString close() { return text_ + QLatin1Char('}'); }

private:
    QString text_;
};

QString encode(const db::Record& r) {
    JsonObject o;
    for (int i = 0; i < r.size(); ++i) o.add(r.names()[i], r.value(i));
    return o.close();
}

// A column of a row read by "SELECT *": its names are the layout's own, compared as they are
// before the slower comparison without case.
int columnIndex(const db::Record& row, const QString& name) {
    const int exact = row.names().indexOf(name);
    if (exact >= 0) return exact;
    for (int i = 0; i < row.size(); ++i)
        if (row.names()[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

db::Record decode(const QString& json) {
    db::Record r;
    const QJsonObject o = QJsonDocument::fromJson(json.toUtf8()).object();
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (it->isNull())
            r.set(it.key(), QVariant());
        else if (it->isString())
            r.set(it.key(), it->toString());
        else
            r.set(it.key(), it->toDouble());
    }
    return r;
}

StoredMovement movementOf(const db::Record& r) {
    StoredMovement m;
    m.rowid = r.value("rowid").toLongLong();
    m.seq = r.value("mvt_seq").toInt();
    m.proAnn = r.text("pro_ann");
    m.immArt = r.text("imm_art");
    m.place = {r.text("mvt_typ"), r.text("mvt_tab"), r.text("mvt_aa"), r.text("mvt_no"),
               r.text("mvt_lg")};
    m.before = decode(r.text("mvt_avant"));
    m.after = decode(r.text("mvt_apres"));
    return m;
}

bool sameValue(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return a.toString() == b.toString();
    return std::abs(a.toDouble() - b.toDouble()) < 1e-9;
}

}  // namespace

db::TableDef strmouvementTable() {
    using db::number;
    using db::text;
    return {kMovementsTable,
            {text("pro_ann", 2), text("imm_art", 8), number("mvt_seq"), text("mvt_typ", 3),
             text("mvt_tab", 10), text("mvt_aa", 4), text("mvt_no", 13), text("mvt_lg", 3),
             text("mvt_avant"), text("mvt_apres"), text("mvt_dat", 8)},
            // One index: every look-up, rename and shift names the unit.
            {detail::plainIndex("strmouvement", {"imm_art", "pro_ann", "mvt_seq"})}};
}

const QStringList& movedUnitColumns() {
    static const QStringList columns{"tes_vte", "num_dep", "fam_dep", "clt_dep", "nom_dep",
                                     "nbl_dep", "num_vte", "dat_vte", "tri_vte", "clt_vte",
                                     "ref_vte", "pro_vte", "reg_pat", "reg_clt", "reg_dat",
                                     "stk_anc_imm", "stk_anc_cod"};
    return columns;
}

MovementJournal::MovementJournal(db::Database& db)
    : db_(db),
      insert_(db.prepareInsert(kMovementsTable,
                               {"pro_ann", "imm_art", "mvt_seq", "mvt_typ", "mvt_tab", "mvt_aa",
                                "mvt_no", "mvt_lg", "mvt_avant", "mvt_apres", "mvt_dat"})),
      latestSeq_(db.prepare(QStringLiteral("SELECT MAX(mvt_seq) FROM strmouvement WHERE "
                                           "imm_art = ? AND pro_ann = ?"))),
      today_(text::todaySortKey()) {}

MovementJournal::~MovementJournal() = default;

void MovementJournal::insertEncoded(const QString& proAnn, const QString& immArt, int seq,
                                    const MovementPlace& p, const QString& before,
                                    const QString& after) {
    insert_.exec({proAnn, immArt, seq, p.kind, p.table, p.year, p.number, p.line, before, after,
                  today_});
}

void MovementJournal::record(const db::Record& unit, const db::Record& changes,
                             const MovementPlace& place) {
    // Written straight as text: a range of units records one movement per unit.
    JsonObject before, after;
    QStringList written;
    for (int i = 0; i < changes.size(); ++i) {
        const QString& column = changes.names()[i];
        if (!movedUnitColumns().contains(column, Qt::CaseInsensitive)) continue;
        const int was = columnIndex(unit, column);
        before.add(column, was >= 0 ? unit.value(was) : QVariant());
        after.add(column, changes.value(i));
        written << column;
    }
    // The whereabouts are always written, changed or not: each movement then tells where the
    // unit stood after it.
    for (const QString& column : kWhereabouts) {
        const int was = columnIndex(unit, column);
        if (was < 0 || written.contains(column, Qt::CaseInsensitive)) continue;
        before.add(column, unit.value(was));
        after.add(column, unit.value(was));
    }
    const QString proAnn = unit.text("pro_ann");
    const QString immArt = unit.text("imm_art");
    const QVector<db::Record> last = latestSeq_.select({immArt, proAnn});
    const int seq = last.isEmpty() ? 1 : last.first().value(0).toInt() + 1;
    insertEncoded(proAnn, immArt, seq, place, before.close(), after.close());
}

void MovementJournal::recordCreation(const QString& proAnn, const QString& immArt,
                                     const db::Record& state, const MovementPlace& place) {
    if (creationJson_.isEmpty() || state.names() != creationState_.names() ||
        state.values() != creationState_.values()) {
        creationState_ = state;
        creationJson_ = encode(state);
    }
    static const QString kNothing = QStringLiteral("{}");
    insertEncoded(proAnn, immArt, 1, place, kNothing, creationJson_);
}

std::optional<StoredMovement> latestMovement(db::Database& db, const QString& proAnn,
                                             const QString& immArt) {
    const std::optional<db::Record> r =
        db.selectOne(QStringLiteral("SELECT %1 FROM strmouvement WHERE imm_art = ? AND "
                                    "pro_ann = ? ORDER BY mvt_seq DESC, rowid DESC LIMIT 1")
                         .arg(kColumns),
                     {immArt, proAnn});
    if (!r) return std::nullopt;
    return movementOf(*r);
}

std::optional<StoredMovement> movementAt(db::Database& db, const QString& proAnn,
                                         const QString& immArt, const MovementPlace& p) {
    const std::optional<db::Record> r = db.selectOne(
        QStringLiteral("SELECT %1 FROM strmouvement WHERE imm_art = ? AND pro_ann = ? AND "
                       "mvt_tab = ? AND mvt_aa = ? AND mvt_no = ? AND mvt_lg = ? ORDER BY "
                       "mvt_seq DESC, rowid DESC LIMIT 1")
            .arg(kColumns),
        {immArt, proAnn, p.table, p.year, p.number, p.line});
    if (!r) return std::nullopt;
    return movementOf(*r);
}

QVector<StoredMovement> unitMovements(db::Database& db, const QString& proAnn,
                                      const QString& immArt) {
    QVector<StoredMovement> all;
    for (const db::Record& r :
         db.select(QStringLiteral("SELECT %1 FROM strmouvement WHERE imm_art = ? AND pro_ann = ? "
                                  "ORDER BY mvt_seq, rowid")
                       .arg(kColumns),
                   {immArt, proAnn}))
        all.append(movementOf(r));
    return all;
}

MovementUndo undoMovement(db::Database& db, const db::Record& unit, const MovementPlace& place,
                          const QString& changedRefusal) {
    MovementUndo out;
    const QString proAnn = unit.text("pro_ann");
    const QString immArt = unit.text("imm_art");
    const std::optional<StoredMovement> own = movementAt(db, proAnn, immArt, place);
    if (!own) {
        out.legacy = true;
        return out;
    }
    const std::optional<StoredMovement> latest = latestMovement(db, proAnn, immArt);
    if (latest && latest->rowid != own->rowid) {
        out.refusal = msg::kUnitTakenLater.arg(movementDocumentText(latest->place));
        return out;
    }
    for (const QString& column : kWhereabouts) {
        if (!own->after.contains(column)) continue;
        if (!sameValue(own->after.value(column), unit.value(column))) {
            out.refusal = changedRefusal;
            return out;
        }
    }
    out.rowid = own->rowid;
    out.restore = own->before;
    return out;
}

void removeMovement(db::Database& db, qint64 rowid) {
    db.deleteRowid(kMovementsTable, rowid);
}

QString movementDocumentText(const MovementPlace& p) {
    static const QList<QPair<QString, QString>> kinds{
        {"ENT", "l'entrée en stock"},         {"BTR", "le bon de transfert"},
        {"LIV", "le bon de livraison"},       {"FAC", "la facture"},
        {"AVO", "l'avoir"},                   {"CSG", "le bon de consignation"},
        {"AVG", "l'avoir de consignation"},   {"ANC", "l'ancillaire"},
        {"COR", "une correction du stock"}};
    QString label = p.kind;
    for (const auto& [code, text] : kinds)
        if (code == p.kind) label = text;
    if (p.number.isEmpty()) return label;
    return label + QStringLiteral(" N° ") + p.number;
}

void renameMovementLine(db::Database& db, const QString& immArt, const MovementPlace& from,
                        const QString& newLine) {
    db.exec(QStringLiteral("UPDATE strmouvement SET mvt_lg = ? WHERE imm_art = ? AND mvt_tab = ? "
                           "AND mvt_aa = ? AND mvt_no = ? AND mvt_lg = ?"),
            {newLine, immArt, from.table, from.year, from.number, from.line});
}

void shiftMovementLines(db::Database& db, const MovementPlace& d, int from, int by) {
    // The units are those of the lines about to move (looked up by their immatriculation).
    db.exec(QStringLiteral("UPDATE strmouvement SET mvt_lg = substr('000' || (CAST(mvt_lg AS "
                           "INTEGER) + ?), -3) WHERE imm_art IN (SELECT fac_imm FROM %1 WHERE "
                           "fac_aa = ? AND fac_no = ? AND fac_imm <> '' AND fac_lg <> '000' AND "
                           "CAST(fac_lg AS INTEGER) >= ?) AND mvt_tab = ? AND mvt_aa = ? AND "
                           "mvt_no = ? AND mvt_lg GLOB '[0-9][0-9][0-9]' AND "
                           "CAST(mvt_lg AS INTEGER) >= ?")
                .arg(db::Database::quoted(d.table)),
            {by, d.year, d.number, from, d.table, d.year, d.number, from});
}

void forgetUnitMovements(db::Database& db, const QString& proAnn, const QString& immArt) {
    db.exec(QStringLiteral("DELETE FROM strmouvement WHERE imm_art = ? AND pro_ann = ?"),
            {immArt, proAnn});
}

}  // namespace borvex::data
