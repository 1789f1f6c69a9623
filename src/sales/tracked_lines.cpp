/*
 * Writes the lines of tracked units onto a document and offers the checks and unit lists that come
 * before them. factsOf reads the header once; unitMove builds the single strproduit change that
 * every unit of the call takes; unitLine builds each line from the unit and the article's price.
 * checkUnit and unitsInStockRange/rangeUnits pick the units, and writeTrackedLines checks each
 * unit again inside its transaction before moving it. The lines of one call share the transaction,
 * the movement journal and, for a range, the line numbers reserved up front.
 */
#include "sales/tracked_lines.h"

#include <cmath>

#include "data/row_fit.h"
#include "platform/text/codes.h"
#include "platform/text/dates.h"
#include "sales/document_rows.h"
#include "sales/document_store.h"
#include "sales/document_writer.h"
#include "sales/input_checks.h"
#include "sales/numbering.h"
#include "sales/outcome.h"
#include "sales/unit_moves.h"

namespace borvex::sales {

namespace {

// Unit states held in tes_vte: in stock, sold, delivered; kNotSubject is a pro_nho value that
// gives way to the article's own.
const QString kInStock = QStringLiteral("N");
const QString kSold = QStringLiteral("O");
const QString kDelivered = QStringLiteral("L");
const QString kNotSubject = QStringLiteral("NON SOUMIS");

// For n = 3 this gives "?,?,?"; for 0 it gives an empty text, a case unitsInStockRange never
// reaches.
QString placeholders(int n) {
    return QStringList(n, QStringLiteral("?")).join(',');
}

// The document's values that the unit and its lines take.
struct DocumentFacts {
    QString client, clientName, date, dateKey, orderRef, patient, regime;
};

// dateKey is the sort key of fac_datf and goes to tri_vte; regime later chooses the VAT rate and
// whether VAT is charged.
DocumentFacts factsOf(const db::Record& header) {
    const QString date = header.text("fac_datf");
    return {header.text("fac_clt"), header.text("fac_nom"),  date,
            text::toSortKey(date),  header.text("fac_refc"), header.text("fac_pat"),
            header.text("fac_exp")};
}

// Built once per write and applied to every unit of the call, so salePrice and the document values
// are the same for all of them; a credit note also sends the unit back to lines.returnDepot.
db::Record unitMove(DocKind kind, const DocumentKey& key, const DocumentFacts& doc,
                    const TrackedLines& lines, double salePrice) {
    db::Record v;
    v.set("tes_vte", unitStateAfter(kind));
    if (isCredit(kind)) {
        v.set("nbl_dep", kCreditDepotMark);
        v.set("num_dep", lines.returnDepot);
    }
    v.set("num_vte", key.number);
    v.set("dat_vte", doc.date);
    v.set("tri_vte", doc.dateKey);
    v.set("clt_vte", doc.client);
    v.set("ref_vte", doc.orderRef);
    v.set("pro_vte", salePrice);
    // A unit taken back is implanted in no one: the traceability listings select on reg_pat.
    // Empty text, not Null, as the movement journal records it.
    const bool credit = isCredit(kind);
    const QString none = QStringLiteral("");
    v.set("reg_pat", credit ? none : doc.patient);
    v.set("reg_clt", credit ? none : doc.clientName);
    v.set("reg_dat", credit ? none : doc.date);
    return v;
}

// The label is the unit's pro_li1 when it has one, else the article's li1, cut to kMemoRowWidth;
// fac_li3 is set only when thirdLabel is on.
db::Record unitLine(DocKind kind, const DocumentKey& key, int lineNumber, const DocumentFacts& doc,
                    const db::Record& unit, const TrackedLines& lines, double qte,
                    const LineAmounts& amounts) {
    const LinePrice& p = lines.price;
    db::Record r = emptyLineRow(key, lineNumber, doc.client);
    setUnitColumns(r, unit);
    const QString label = unit.text("pro_li1");
    r.set("fac_li1", (label.isEmpty() ? p.li1 : label).left(kMemoRowWidth));
    r.set("fac_li2", p.li2);
    if (lines.thirdLabel) r.set("fac_li3", p.li3);
    r.set("fac_qte", qte);
    r.set("fac_pa", p.pa);
    r.set("fac_px", p.px);
    r.set("fac_remx", p.remx);
    r.set("fac_pv", amounts.pv);
    r.set("fac_ht", amounts.ht);
    r.set("fac_tva", p.tva);
    const QString unitNho = unit.text("pro_nho");
    // A unit's own nho wins unless it is empty or "NON SOUMIS", in which case the article's price
    // value is written.
    r.set("fac_nho", unitNho.isEmpty() || unitNho == kNotSubject ? p.nho : unitNho);
    r.set("fac_tip", p.tip);
    r.set("fac_dep", isCredit(kind) ? lines.returnDepot : unit.text("num_dep"));
    r.set("fac_tar", p.tar);
    r.set("fac_ttc", amounts.ttc);
    return r;
}

}  // namespace

// With an empty century the unit is matched on imm_art alone; when several rows match, the lowest
// rowid is taken.
std::optional<db::Record> unitRow(db::Database& db, const UnitKey& key) {
    if (key.proAnn.isEmpty())
        return db.selectOne(
            "SELECT rowid, * FROM strproduit WHERE imm_art = ? ORDER BY rowid LIMIT 1",
            {key.immArt});
    return db.selectOne(
        "SELECT rowid, * FROM strproduit WHERE pro_ann = ? AND imm_art = ? ORDER BY rowid LIMIT 1",
        {key.proAnn, key.immArt});
}

// Delivery: the typed depot when optBtl is "O", otherwise "001"; other kinds: "001" and the
// client's depot. A client depot "001" leaves ["001"] after removeDuplicates; a delivery with
// option "O" and no typed depot leaves an empty list, so no unit can be taken.
QStringList allowedDepots(DocKind kind, const QString& optBtl, const QString& clientDepot,
                          const QString& typedDepot) {
    QStringList depots;
    if (kind == DocKind::Delivery)
        depots << (optBtl == QLatin1String("O") ? typedDepot : kMainDepot);
    else
        depots << kMainDepot << clientDepot;
    depots.removeAll(QString());
    depots.removeDuplicates();
    return depots;
}

// "95001" gives {"19", "95001"}; "05001" or an empty text gives century "20".
UnitKey unitKeyOf(const QString& immatriculation) {
    return {immatriculation.startsWith('9') ? QStringLiteral("19") : QStringLiteral("20"),
            immatriculation};
}

// A credit note takes only a unit sold to this very client; a sale tests sold, delivered, any
// other non-stock state, then the depot, so the first failing test names the refusal.
UnitCheck checkUnit(db::Database& db, DocKind kind, const UnitKey& key, const QStringList& depots,
                    const QString& client) {
    UnitCheck out;
    const std::optional<db::Record> unit = unitRow(db, key);
    if (!unit) {
        out.refusal = msg::kUnknownUnit;
        return out;
    }
    const QString state = unit->text("tes_vte");
    if (isCredit(kind)) {
        if (state != kSold || unit->text("clt_vte") != client)
            out.refusal = msg::kUnitNotSoldToClient;
    } else if (state == kSold) {
        out.refusal = msg::kUnitSold;
    } else if (state == kDelivered) {
        out.refusal = msg::kUnitDelivered;
    } else if (state != kInStock) {
        out.refusal = msg::kUnitNotAvailable;
    } else if (!depots.contains(unit->text("num_dep"))) {
        // The refusal ends with the depot code the unit stands in.
        out.refusal = msg::kUnitInDepot + unit->text("num_dep");
    }
    // The row is returned only together with an empty refusal, which callers test through
    // out.unit.
    if (out.refusal.isEmpty()) out.unit = unit;
    return out;
}

namespace {

QVector<UnitKey> unitKeys(db::Database& db, const QString& sql, const QVariantList& params) {
    QVector<UnitKey> units;
    for (const db::Record& r : db.select(sql, params))
        units.append({r.text("pro_ann"), r.text("imm_art")});
    return units;
}

// "+" keeps the other columns' indexes out: the immatriculation range is the narrow one (every
// unit in stock shares tes_vte "N").
const QString kRangeSelect = QStringLiteral(
    "SELECT pro_ann, imm_art FROM strproduit WHERE imm_art >= ? AND imm_art <= ? AND "
    "+ref_art = ? AND ");
const QString kRangeOrder = QStringLiteral(" ORDER BY pro_ann, imm_art");

}  // namespace

// With no depot no unit can be taken, so no query runs; the parameters follow the placeholders in
// order: first, last, ref, "N", then each depot.
QVector<UnitKey> unitsInStockRange(db::Database& db, const QString& first, const QString& last,
                                   const QString& ref, const QStringList& depots) {
    if (depots.isEmpty()) return {};
    QVariantList params{first, last, ref, kInStock};
    for (const QString& d : depots) params << d;
    return unitKeys(
        db,
        kRangeSelect +
            QStringLiteral("+tes_vte = ? AND +num_dep IN (%1)").arg(placeholders(depots.size())) +
            kRangeOrder,
        params);
}

// A sale takes units in stock in the allowed depots; a credit note takes units sold to the client
// from any depot.
QVector<UnitKey> rangeUnits(db::Database& db, DocKind kind, const QString& first,
                            const QString& last, const QString& ref, const QStringList& depots,
                            const QString& client) {
    if (!isCredit(kind)) return unitsInStockRange(db, first, last, ref, depots);
    return unitKeys(db,
                    kRangeSelect + QStringLiteral("+tes_vte = ? AND +clt_vte = ?") + kRangeOrder,
                    {first, last, ref, kSold, client});
}

// Absent identifiers are empty texts, not null ones.
UnitIdentifiers unitIdentifiers(const db::Record& unit) {
    const QString type = unit.text("pro_typ");
    if (type == QLatin1String("G"))
        return {unit.text("ino_cer"), unit.text("pee_cer"), unit.text("reg_art")};
    if (type == QLatin1String("N")) {
        const QString lot = unit.text("lot_art");
        // A lot "ABCDEFGHIJKL" splits into "ABCDEFGHIJ" and "KL"; a lot of 10 characters or fewer
        // leaves id2 empty.
        return {lot.left(10), lot.size() > 10 ? lot.mid(10) : QString(""), QString("")};
    }
    if (type == QLatin1String("F")) {
        const QVariant piece = unit.value("pie_art");
        return {unit.text("reg_art"),
                piece.isNull() ? QString("") : QString::number(qRound64(piece.toDouble())),
                QString("")};
    }
    return {QString(""), QString(""), QString("")};
}

void setUnitColumns(db::Record& r, const db::Record& unit) {
    r.set("fac_imm", unit.text("imm_art"));
    r.set("fac_ref", unit.text("ref_art"));
    const UnitIdentifiers ids = unitIdentifiers(unit);
    r.set("fac_id1", ids.id1);
    r.set("fac_id2", ids.id2);
    r.set("fac_pvt", ids.pvt);
    r.set("fac_typ", unit.text("pro_typ"));
    r.set("fac_ste", unit.text("num_ste"));
    r.set("fac_dst", unit.text("dat_ste"));
    r.set("fac_dpr", unit.text("dat_per"));
    r.set("fac_fimm", unit.text("fou_imm"));
    r.set("fac_fref", unit.text("fou_ref"));
}

// Unused captions are null texts; nullopt tells the caller to leave the captions untouched.
std::optional<IdentifierCaptions> identifierCaptions(const QString& unitType) {
    if (unitType == QLatin1String("G"))
        return IdentifierCaptions{QStringLiteral("N° Donneur"), QStringLiteral("N° Tissu"),
                                  QStringLiteral("Prélvt")};
    if (unitType == QLatin1String("N"))
        return IdentifierCaptions{QStringLiteral("N° Lot"), QString(), QString()};
    if (unitType == QLatin1String("F"))
        return IdentifierCaptions{QStringLiteral("Regroupement"), QStringLiteral("N° pièce"),
                                  QString()};
    return std::nullopt;
}

// No units means nothing written and no refusal; checkTrackedLines runs before the transaction
// opens.
TrackedWritten writeTrackedLines(DocumentStore& store, DocKind kind, const DocumentKey& key,
                                 const QVector<UnitKey>& units, const TrackedLines& lines) {
    db::Database& db = store.db();
    const QString table = tablesOf(kind).lines;
    TrackedWritten out;
    if (units.isEmpty()) return out;
    if (QString refusal = checkTrackedLines(db, kind, lines); !refusal.isEmpty())
        return refusedWith<TrackedWritten>(refusal);

    db::Transaction tx(db);
    // The header is read inside the transaction so its facts and state hold for every line
    // written.
    const WritableHeader header = writableHeader(db, kind, key);
    if (!header.row) return refusedWith<TrackedWritten>(header.refusal);
    const DocumentFacts doc = factsOf(*header.row);
    // Every line has quantity 1, or -1 on a credit note, so the amounts are computed once for all
    // units of the article.
    const double qte = isCredit(kind) ? -1.0 : 1.0;
    const double rate =
        lineVatRate(db, lines.price.tva, doc.regime, key.year.toInt(), lines.vatDefault);
    const LineAmounts amounts = lineAmounts(lines.price.px, lines.price.remx, qte, lines.price.tar,
                                            rate, doc.regime == kVatChargedRegime);
    const double salePrice = netPrice(lines.price.px, lines.price.remx);
    const db::Record move =
        data::fittedToLayout(unitMove(kind, key, doc, lines, salePrice), "strproduit");
    data::MovementJournal journal(db);

    // A range takes the numbers one after the other; a single unit is placed like any line.
    RangeSlots room;
    // Only a range reserves its numbers up front; a single unit takes its slot from
    // reserveSingleLine, and room stays unused.
    if (lines.range) room = reserveRange(db, table, key, units.size());
    int next = room.first;
    bool placeholderChecked = false;
    for (const UnitKey& unitKey : units) {
        int lineNumber = 0;
        if (lines.range) {
            // Past the reserved limit the loop stops; units already written stay and are
            // committed, and full tells the caller.
            if (next > room.limit) {
                out.full = true;
                break;
            }
            lineNumber = next;
        } else {
            const LineSlot slot = reserveSingleLine(db, table, key, 1, lines.insertAt);
            if (slot.first == 0) return refusedWith<TrackedWritten>(slot.refusal);
            lineNumber = slot.first;
        }
        // Checked again inside the transaction, and also refused when the unit belongs to another
        // article than the price's.
        UnitCheck check = checkUnit(db, kind, unitKey, lines.depots, doc.client);
        if (check.unit && check.unit->text("ref_art") != lines.price.ref)
            check = {msg::kUnitOtherArticle + check.unit->text("ref_art"), std::nullopt};
        if (!check.unit) {
            // A single unit's refusal ends the write without commit; a range names the unit in
            // skipped and goes on, and next is not advanced, so the following unit takes the same
            // number.
            if (!lines.range) return refusedWith<TrackedWritten>(check.refusal);
            out.skipped << unitKey.immArt + QStringLiteral(" : ") + check.refusal;
            continue;
        }
        // ensurePlaceholder runs once, before the first accepted unit, so a range whose units are
        // all skipped never calls it.
        if (!placeholderChecked) {
            ensurePlaceholder(db, table, key);
            placeholderChecked = true;
        }
        moveUnit(db, journal, *check.unit, move,
                 documentLinePlace(kind, key, lineCode(lineNumber)));
        db.insert(table, data::fittedToLayout(
                             unitLine(kind, key, lineNumber, doc, *check.unit, lines, qte, amounts),
                             table));
        // Subtracting qte lowers the stock by 1 on a sale and raises it by 1 on a credit note; a
        // null stock counts as 0.
        db.exec(
            "UPDATE strarticle SET art_stk = COALESCE(art_stk, 0) - ? WHERE art_ref = ? AND "
            "art_aig IN ('O', 'K')",
            {qte, check.unit->text("ref_art")});
        // first is the number of the first line written; next continues from the last one written.
        if (out.written == 0) out.first = lineNumber;
        out.last = lineNumber;
        next = lineNumber + 1;
        ++out.written;
        out.ht += amounts.ht;
    }
    tx.commit();
    // The HT sum is built from unrounded amounts and rounded to cents only once, after the commit.
    out.ht = text::roundCents(out.ht);
    return out;
}

}  // namespace borvex::sales
