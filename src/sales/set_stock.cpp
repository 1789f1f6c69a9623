/*
 * Keeps the physical sets in strstock and moves their tracked units into and out of them. Each
 * write (startSet, pickUnit, removeSetUnit, deleteSet, depositSet) opens one db::Transaction,
 * checks the set's header or lines first, and commits only after every row has changed; a refusal
 * returns before the commit. Units change depot and state through moveUnit and a MovementJournal,
 * while the set's own lines are built from the setLine template. componentNeeds compares a bill of
 * materials with the lines already in a set, and SetWalk steps through the result so the window
 * can offer the picker one line at a time. checkSet runs the deposit checks once for checkDeposit
 * and again inside depositSet's transaction.
 */
#include "sales/set_stock.h"

#include <QHash>
#include <cmath>

#include "platform/text/codes.h"
#include "platform/text/dates.h"
#include "platform/text/number_text.h"
#include "sales/document_rows.h"
#include "sales/document_store.h"
#include "sales/document_writer.h"
#include "sales/instrument_sets.h"
#include "sales/numbering.h"
#include "sales/transfer_slips.h"
#include "sales/unit_moves.h"

namespace borvex::sales {

namespace {

// The stock state of a unit on a shelf. It is written as stk_tes_vte on every new set line and is
// required of each unit before a pick.
const QString kInStock = QStringLiteral("N");
// The picker's columns; unitsToPickFields hands out the same list, so the grid and its query
// agree.
const QStringList kPickFields{"pro_ann", "imm_art", "ref_art", "num_dep", "num_vte", "lot_art",
                              "dat_per", "ino_cer", "pee_cer", "reg_art", "pie_art", "nof_art",
                              "fou_cde", "tes_vte", "dat_vte", "pro_li1"};

QString selectSetLines(const QStringList& fields) {
    return gridSelect(fields) + QStringLiteral(" FROM strstock");
}

// A set line as written at the set depot: the movement columns empty.
db::Record setLine(const QString& serial, const QString& code, const QString& label,
                   const QString& line) {
    // The three unit columns start empty and pickUnit fills them after this call. A header line is
    // therefore the one with an empty stk_imm_art, which deleteSet relies on to skip it.
    db::Record r;
    r.set("stk_anc_imm", serial);
    r.set("stk_anc_code", code);
    r.set("stk_anc_lib", label);
    r.set("stk_anc_imm_lg", line);
    for (const char* f : {"stk_ref_art", "stk_lib_art", "stk_imm_art"}) r.set(f, QString(""));
    r.set("stk_num_dep", kSetDepot);
    r.set("stk_nom_dep", QString(""));
    r.set("stk_tes_vte", kInStock);
    r.set("stk_num_vte", QString(""));
    // Marks a line that no slip has moved yet; depositSet overwrites it with the slip's date.
    r.set("stk_dat_vte", kNoSlipDate);
    r.set("stk_tri_vte", QString(""));
    r.set("stk_clt_vte", QString(""));
    return r;
}

// Ordering by rowid takes the oldest header when more than one "000" line carries the serial.
// pickUnit reports nullopt as kUnknownSet, while depositSet falls back on kSetDepot as the source
// depot.
std::optional<db::Record> setHeader(db::Database& db, const QString& serial) {
    return db.selectOne(
        "SELECT rowid, * FROM strstock WHERE stk_anc_imm = ? AND stk_anc_imm_lg = '000' ORDER BY "
        "rowid LIMIT 1",
        {serial});
}

// The unit lines of a set, by line code.
QVector<db::Record> setUnitLines(db::Database& db, const QString& serial) {
    // Ordered by line code, then rowid, so the deposit writes the units onto the slip in the set's
    // own order. The header is left out, so the row count is the set's unit count.
    return db.select(
        "SELECT rowid, * FROM strstock WHERE stk_anc_imm = ? AND stk_anc_imm_lg <> '000' ORDER BY "
        "stk_anc_imm_lg, rowid",
        {serial});
}

// The unit of a set, found by its immatriculation and the set's serial; nullopt unless exactly
// one row answers.
std::optional<db::Record> unitOfSet(db::Database& db, const QString& immatriculation,
                                    const QString& serial) {
    // LIMIT 2 is enough to tell one match from several. Two rows, like none, give nullopt, so a
    // duplicated unit is treated as missing.
    const QVector<db::Record> rows = db.select(
        "SELECT rowid, * FROM strproduit WHERE imm_art = ? AND +stk_anc_imm = ? LIMIT 2",
        {immatriculation, serial});
    if (rows.size() != 1) return std::nullopt;
    return rows.first();
}

// The journal's place for a unit entering or leaving line `line` of set `serial`.
data::MovementPlace setLinePlace(const QString& serial, const QString& line) {
    return {data::kSetMovement, kSetStockTable, QString(""), serial, line};
}

// A unit back in stock at the main depot, out of its set (line `line` of the set).
void unitLeavesSet(db::Database& db, const db::Record& unit, const QString& serial,
                   const QString& line) {
    // Emptying stk_anc_imm and stk_anc_cod means unitOfSet no longer finds the unit under this
    // set's serial.
    db::Record v;
    v.set("tes_vte", kInStock);
    v.set("num_dep", kMainDepot);
    v.set("stk_anc_imm", QString(""));
    v.set("stk_anc_cod", QString(""));
    data::MovementJournal journal(db);
    moveUnit(db, journal, unit, v, setLinePlace(serial, line));
}

// The MAX covers every line, the "000" header included, so a set with only its header gives 0 and
// its first unit gets lineCode(1). A serial with no line gives NULL, which toInt turns into 0. A
// deleted line below the highest is not reused.
int lastSetLine(db::Database& db, const QString& serial) {
    return db
        .scalar("SELECT MAX(CAST(stk_anc_imm_lg AS INTEGER)) FROM strstock WHERE stk_anc_imm = ?",
                {serial})
        .toInt();
}

}  // namespace

QString msg::confirmRemoveUnit(const QString& immatriculation) {
    return QStringLiteral("Etes-vous sûr de vouloir supprimer le produit N° ") + immatriculation +
           QStringLiteral("? ");
}

QString msg::confirmDeleteSet(const QString& serial) {
    return QStringLiteral("Etes-vous sûr de vouloir supprimer l'ancillaire N° ") + serial +
           QStringLiteral("? ");
}

QString msg::pickPrompt(int missing) {
    return QStringLiteral(" Il reste ") + QString::number(missing) +
           QStringLiteral(" immatriculations à sélectionner");
}

// ---- Lists ----

shell::GridQuery setsOfDefinitionQuery(const QString& code, const QStringList& fields) {
    // Only header lines ("000") are listed, one row per set.
    return {selectSetLines(fields) + QStringLiteral(" WHERE stk_anc_code = ? AND stk_anc_imm_lg = '000' "
                                              "ORDER BY stk_anc_imm, rowid"),
            {code}};
}

shell::GridQuery setsByDepotQuery(bool atSetDepot, const QStringList& fields) {
    // The only parameter is always kSetDepot; atSetDepot just switches the comparison between "="
    // and "<>". False therefore lists every set standing at any other depot.
    return {selectSetLines(fields) +
                QStringLiteral(" WHERE stk_num_dep %1 ? AND stk_anc_imm_lg = '000' ORDER BY "
                               "stk_anc_imm, rowid")
                    .arg(atSetDepot ? QStringLiteral("=") : QStringLiteral("<>")),
            {kSetDepot}};
}

shell::GridQuery setUnitsQuery(const QString& code, const QString& serial,
                               const QStringList& fields) {
    return {selectSetLines(fields) + QStringLiteral(" WHERE stk_anc_imm = ? AND stk_anc_code = ? AND "
                                              "stk_anc_imm_lg <> '000' ORDER BY stk_anc_imm_lg, "
                                              "rowid"),
            {serial, code}};
}

QStringList unitsToPickFields() {
    return kPickFields;
}

shell::GridQuery unitsToPickQuery(const QString& article) {
    shell::UnitFilter f;
    f.depots = {kMainDepot};
    f.state = kInStock;
    f.ref = article;
    f.order = shell::UnitFilter::Order::Expiry;
    return shell::unitPickerQuery(f, kPickFields);
}

bool unitsToPick(db::Database& db, const QString& article) {
    const shell::GridQuery q = unitsToPickQuery(article);
    // Wraps the picker's own query so the test sees exactly what the picker would list. A query
    // with no row yields an invalid QVariant, hence false.
    return db.scalar(QStringLiteral("SELECT 1 FROM (") + q.sql + QStringLiteral(") LIMIT 1"),
                     q.params)
        .isValid();
}

shell::GridQuery depositClientsQuery() {
    return {QStringLiteral(
                "SELECT rowid, clt_cod, clt_dep, clt_nom, clt_l5 FROM strclient ORDER BY clt_cod, "
                "rowid"),
            {}};
}

shell::GridQuery carriersQuery() {
    return {QStringLiteral("SELECT rowid, num_par, lib_par FROM strparam WHERE cod_par = 'E' ORDER "
                           "BY rowid"),
            {}};
}

// ---- Sets ----

std::optional<db::Record> setLineOf(db::Database& db, const QString& serial) {
    return db.selectOne(
        "SELECT rowid, * FROM strstock WHERE stk_anc_imm = ? ORDER BY stk_anc_imm_lg, rowid LIMIT 1",
        {serial});
}

QString nextSetSerial(db::Database& db) {
    // The read of the highest serial must share a write transaction with the insert that claims
    // the serial; outside one this throws.
    if (!db.inWriteTransaction())
        throw db::DbError(db::err::kGeneric,
                          QStringLiteral("numéro d'ancillaire lu hors d'une écriture"));
    const QString last =
        db.scalar("SELECT stk_anc_imm FROM strstock ORDER BY stk_anc_imm DESC LIMIT 1").toString();
    // Every serial is padded to eight digits, so the highest by text order is also the highest by
    // number. The text is converted, rounded, increased by one and padded again: "00000012" gives
    // 13, then "00000013".
    return text::padCode(qint64(std::llround(text::val(last))) + 1, 8);
}

SetStarted startSet(db::Database& db, const QString& code) {
    SetStarted out;
    db::Transaction tx(db);
    // The component check comes first, so a definition without component lines is refused before a
    // serial is taken or a header written.
    if (!db.scalar("SELECT 1 FROM strnomenclature WHERE anc_code = ? AND anc_lg <> '000' LIMIT 1",
                   {code})
             .isValid())
        return refusedWith<SetStarted>(msg::kSetWithoutComponent);
    const std::optional<db::Record> def = setDefinition(db, code);
    if (!def) return refusedWith<SetStarted>(msg::kUnknownSet);
    // The serial is taken only after both checks, inside tx, just before the insert that claims
    // it.
    out.serial = nextSetSerial(db);
    db.insert(kSetStockTable,
              setLine(out.serial, def->text("anc_code"), def->text("anc_lib"), kSetHeaderLine));
    tx.commit();
    return out;
}

SetPick pickUnit(db::Database& db, const QString& serial, const UnitKey& key) {
    SetPick out;
    db::Transaction tx(db);
    const std::optional<db::Record> header = setHeader(db, serial);
    if (!header) return refusedWith<SetPick>(msg::kUnknownSet);
    // A set that has left "A01" (for example deposited at a client) can no longer take units.
    if (header->text("stk_num_dep") != kSetDepot) return refusedWith<SetPick>(msg::kSetLeftDepot);
    const std::optional<db::Record> unit = unitRow(db, key);
    // The unit is read again inside the transaction, so a unit whose state or depot changed since
    // the picker listed it is refused before any write.
    if (!unit || unit->text("tes_vte") != kInStock || unit->text("num_dep") != kMainDepot)
        return refusedWith<SetPick>(msg::kUnitNotAvailable);
    const int last = lastSetLine(db, serial);
    // kMaxLine bounds the line code; at the limit the pick is refused before anything is written.
    if (last >= kMaxLine) return refusedWith<SetPick>(msg::kDocumentFull);
    const QString code = header->text("stk_anc_code");
    db::Record v;
    v.set("tes_vte", kUnitInSet);
    v.set("num_dep", kSetDepot);
    v.set("stk_anc_imm", serial);
    v.set("stk_anc_cod", code);
    // The slip and sale columns are emptied, so a unit entering a set carries nothing from an
    // earlier movement.
    for (const char* f :
         {"clt_dep", "nom_dep", "nbl_dep", "num_vte", "dat_vte", "tri_vte", "clt_vte", "ref_vte"})
        v.set(f, QString(""));
    // The same line code names the journal's movement place and the new strstock line, so both
    // refer to one line.
    out.line = lineCode(last + 1);
    data::MovementJournal journal(db);
    moveUnit(db, journal, *unit, v, setLinePlace(serial, out.line));
    db::Record line = setLine(serial, code, header->text("stk_anc_lib"), out.line);
    line.set("stk_ref_art", unit->text("ref_art"));
    line.set("stk_lib_art", unit->text("pro_li1"));
    line.set("stk_imm_art", unit->text("imm_art"));
    db.insert(kSetStockTable, line);
    tx.commit();
    return out;
}

Outcome removeSetUnit(db::Database& db, const QString& serial, const QString& immatriculation) {
    db::Transaction tx(db);
    // Only unit lines are searched, so an immatriculation never matches the header; the oldest
    // matching row is taken.
    const std::optional<db::Record> line = db.selectOne(
        "SELECT rowid, stk_num_dep, stk_anc_imm_lg FROM strstock WHERE stk_anc_imm = ? AND "
        "stk_imm_art = ? AND "
        "stk_anc_imm_lg <> '000' ORDER BY rowid LIMIT 1",
        {serial, immatriculation});
    // An immatriculation not found in the set is a no-op reported as done, not a refusal.
    if (!line) return Outcome::done();
    if (line->text("stk_num_dep") != kSetDepot) return Outcome::refused(msg::kUnitLeftDepot);
    // When the unit row is not found once, the line is still deleted and strproduit is left
    // unchanged.
    if (const auto unit = unitOfSet(db, immatriculation, serial))
        unitLeavesSet(db, *unit, serial, line->text("stk_anc_imm_lg"));
    db.deleteRowid(kSetStockTable, line->value("rowid").toLongLong());
    tx.commit();
    return Outcome::done();
}

Outcome deleteSet(db::Database& db, const QString& serial) {
    db::Transaction tx(db);
    const QVector<db::Record> lines = db.select(
        "SELECT rowid, stk_imm_art, stk_num_dep, stk_anc_imm_lg FROM strstock WHERE "
        "stk_anc_imm = ? ORDER BY "
        "stk_anc_imm_lg, rowid",
        {serial});
    if (lines.isEmpty()) return Outcome::done();
    // Every line is checked before anything changes, so a set partly away from "A01" is refused as
    // a whole.
    for (const db::Record& l : lines)
        if (l.text("stk_num_dep") != kSetDepot) return Outcome::refused(msg::kSetLeftDepot);
    for (const db::Record& l : lines) {
        const QString imm = l.text("stk_imm_art");
        // The header line has an empty stk_imm_art, so only unit lines send a unit back to stock;
        // every line, header included, is deleted.
        if (!imm.isEmpty())
            if (const auto unit = unitOfSet(db, imm, serial))
                unitLeavesSet(db, *unit, serial, l.text("stk_anc_imm_lg"));
        db.deleteRowid(kSetStockTable, l.value("rowid").toLongLong());
    }
    tx.commit();
    return Outcome::done();
}

// ---- Assembly and completion ----

QVector<ComponentNeed> componentNeeds(db::Database& db, const QString& code,
                                      const QString& serial) {
    QHash<QString, int> inSet;  // article (upper-cased: references compare without case)
    // An empty serial stands for a new set, so every need starts with have = 0.
    if (!serial.isEmpty())
        for (const db::Record& r :
             db.select("SELECT stk_ref_art, COUNT(*) AS n FROM strstock WHERE stk_anc_imm = ? AND "
                       "stk_anc_imm_lg <> '000' GROUP BY stk_ref_art",
                       {serial}))
            inSet[r.text("stk_ref_art").toUpper()] += r.value("n").toInt();
    QVector<ComponentNeed> needs;
    for (const db::Record& r : db.select(
             "SELECT anc_lg, anc_article, anc_qte FROM strnomenclature WHERE anc_code = ? AND "
             "anc_lg <> '000' ORDER BY anc_lg, rowid",
             {code})) {
        ComponentNeed n;
        n.line = r.text("anc_lg");
        n.article = r.text("anc_article");
        // anc_qte is stored as a number and rounded to the nearest whole unit.
        n.wanted = int(std::llround(r.number("anc_qte")));
        int& left = inSet[n.article.toUpper()];
        n.have = std::min(std::max(n.wanted, 0), left);
        left -= n.have;
        needs << n;
    }
    return needs;
}

SetWalk::SetWalk(Mode mode, QString serial, QVector<ComponentNeed> needs)
    : mode_(mode), serial_(std::move(serial)), needs_(std::move(needs)) {}

SetWalk::Step SetWalk::start(db::Database& db) {
    // Resets the position and reopens the walk, so a SetWalk can be started again after it
    // stopped.
    index_ = 0;
    running_ = true;
    return fromCurrent(db);
}

SetWalk::Step SetWalk::next(db::Database& db) {
    // Once the walk has stopped, every call returns a default Step, whose kind is Done.
    if (!running_) return {};
    ++index_;
    return fromCurrent(db);
}

SetWalk::Step SetWalk::taken(db::Database& db) {
    if (!running_ || index_ >= needs_.size()) return {};
    // The pick is counted only in the walk's copy of the needs. A filled line moves on through
    // next(), which skips full lines; otherwise the same line is offered again with one fewer
    // missing.
    ++needs_[index_].have;
    if (needs_[index_].missing() == 0) return next(db);
    return again(db);
}

SetWalk::Step SetWalk::again(db::Database& db) {
    if (!running_ || index_ >= needs_.size()) return {};
    const ComponentNeed& n = needs_[index_];
    // Unlike fromCurrent, an empty stock here ends the walk in either mode, because the line was
    // being filled when its units ran out.
    if (unitsToPick(db, n.article)) return {Step::Kind::Offer, n.article, n.missing()};
    running_ = false;
    return {Step::Kind::RanOut, n.article, n.missing()};
}

SetWalk::Step SetWalk::fromCurrent(db::Database& db) {
    // Full lines are skipped. index_ stays on the returned line so that taken() and again() act on
    // it.
    for (; index_ < needs_.size(); ++index_) {
        const ComponentNeed& n = needs_[index_];
        if (n.missing() == 0) continue;
        if (unitsToPick(db, n.article)) return {Step::Kind::Offer, n.article, n.missing()};
        // An assembly passes over the line (next() goes on); a completion stops there.
        if (mode_ == Mode::Completion) running_ = false;
        return {Step::Kind::NoStock, n.article, n.missing()};
    }
    // Past the last line the walk stops and returns the default Step, Done.
    running_ = false;
    return {};
}

// ---- Deposit ----

namespace {

// One unit of a set that passed the deposit checks, with the set line, unit row and article row
// that depositSet updates for it.
struct CheckedUnit {
    db::Record line;     // strstock
    db::Record unit;     // strproduit
    db::Record article;  // strarticle: rowid, art_gpie
};

// The checks' verdict together with the rows they read, so depositSet does not read them again.
struct CheckedSet {
    DepositCheck check;
    std::optional<db::Record> header;
    QVector<CheckedUnit> units;
};

CheckedSet checkSet(db::Database& db, const QString& serial) {
    CheckedSet out;
    DepositCheck& c = out.check;
    const QVector<db::Record> lines = setUnitLines(db, serial);
    if (lines.isEmpty()) {
        c.silent = true;
        return out;
    }
    for (const db::Record& l : lines)
        if (l.text("stk_num_dep") != kSetDepot) {
            c.refusal = msg::kSetLeftDepot;
            return out;
        }
    c.code = lines.first().text("stk_anc_code");
    c.units = lines.size();
    // The unit count must equal the stored bill total, rounded, exactly: a set with more units
    // than its total is refused just like one with fewer.
    if (c.units != std::llround(componentTotal(db, c.code))) {
        c.refusal = msg::kSetIncomplete;
        return out;
    }
    if (c.units > kMostUnitsOnDepositSlip) {
        c.refusal = msg::kSetTooLarge;
        return out;
    }
    for (const db::Record& l : lines) {
        const QString imm = l.text("stk_imm_art");
        const std::optional<db::Record> unit = unitOfSet(db, imm, serial);
        // The unit must still be found under this serial and stand at the set depot. The refusal
        // names the immatriculation taken from the set line.
        if (!unit || unit->text("num_dep") != kSetDepot) {
            c.refusal = msg::kSetUnitMissing + imm;
            return out;
        }
        const std::optional<db::Record> article = db.selectOne(
            "SELECT rowid, art_gpie FROM strarticle WHERE art_ref = ? ORDER BY rowid LIMIT 1",
            {unit->value("ref_art")});
        if (!article) {
            c.refusal = msg::kSetArticleMissing + unit->text("ref_art");
            return out;
        }
        out.units << CheckedUnit{l, *unit, *article};
    }
    // The header is read last and kept optional, so a set whose unit lines pass deposits even
    // without a header line.
    out.header = setHeader(db, serial);
    return out;
}

}  // namespace

DepositCheck checkDeposit(db::Database& db, const QString& serial) {
    return checkSet(db, serial).check;
}

DepositDone depositSet(DocumentStore& store, const DepositRequest& r) {
    db::Database& db = store.db();
    db::Transaction tx(db);
    // The checks run again inside the transaction, so a set changed since checkDeposit was shown
    // is refused here before any write.
    const CheckedSet set = checkSet(db, r.serial);
    // A set with no unit line, silent in checkDeposit, is refused here as incomplete.
    if (set.check.silent) return refusedWith<DepositDone>(msg::kSetIncomplete);
    if (!set.check.ok()) return refusedWith<DepositDone>(set.check.refusal);
    const std::optional<SlipClient> client = slipClient(db, r.client);
    if (!client) return refusedWith<DepositDone>(msg::kUnknownDepositClient);

    SlipHeader h;
    h.date = r.date;
    // The year is the last four characters of the "dd/mm/yyyy" date.
    h.year = r.date.right(4);
    h.address = QStringList(5, QString(""));
    fillSlipFromClient(h, *client, false);
    h.client = client->code;
    h.sourceDepot = set.header ? set.header->text("stk_num_dep") : kSetDepot;
    h.destinationDepot = client->depot.value_or(QString(""));
    h.patient = QString("");
    h.voucher = r.voucher;
    h.carrier = r.carrier;
    h.state = kNotTransferred;
    // The number is taken from the slips' series through the store, and the header row is inserted
    // right after it in the same transaction.
    h.number = takeSeriesNumber(store, kSlipHeaderTable, h.year, NumberScope::AllYears);
    db.insert(kSlipHeaderTable, slipHeaderRow(h));
    const DocumentKey key = h.key();
    ensurePlaceholder(db, kSlipLinesTable, key);

    DepositDone out;
    out.slip = key;
    int n = 0;
    // n counts the slip lines: each text line takes the next number, so the label takes 1 and,
    // when longer than kSetLabelWidth, its remainder takes 2.
    const auto textLine = [&](const QString& text) {
        db::Record line = emptySlipLine(key, ++n);
        line.set("fac_ref", kFreeTextRef);
        line.set("fac_li1", text);
        return line;
    };
    // set.units is never empty here, because a set without unit lines stopped at the silent check.
    const QString label = set.units.first().line.text("stk_anc_lib").trimmed();
    db::Record first = textLine(label.left(kSetLabelWidth));
    first.set("fac_id1", kSetTextId);
    first.set("fac_id2", r.serial);
    db.insert(kSlipLinesTable, first);
    if (label.size() > kSetLabelWidth) db.insert(kSlipLinesTable, textLine(label.mid(kSetLabelWidth)));

    // The set lines and the units both receive the first ten characters of the client's name as
    // depot name.
    const QString name10 = h.name.left(10);
    // The same values go to every set line, header included: the set now stands at the client's
    // depot under the slip's number and date, back in state "N".
    db::Record moved;
    moved.set("stk_num_dep", h.destinationDepot);
    moved.set("stk_nom_dep", name10);
    moved.set("stk_tes_vte", kInStock);
    moved.set("stk_num_vte", h.number);
    moved.set("stk_dat_vte", r.date);
    moved.set("stk_tri_vte", text::toSortKey(r.date));
    moved.set("stk_clt_vte", h.client);
    // The units keep state kUnitInSet at the client's depot and carry the slip number as both sale
    // and delivery number.
    db::Record unitMoved;
    unitMoved.set("num_dep", h.destinationDepot);
    unitMoved.set("nom_dep", name10);
    unitMoved.set("tes_vte", kUnitInSet);
    unitMoved.set("num_vte", h.number);
    unitMoved.set("nbl_dep", h.number);
    unitMoved.set("dat_vte", r.date);
    unitMoved.set("tri_vte", text::toSortKey(r.date));
    unitMoved.set("clt_vte", h.client);
    unitMoved.set("clt_dep", h.client);

    data::MovementJournal journal(db);
    for (const CheckedUnit& u : set.units) {
        db.updateRowid(kSetStockTable, u.line.value("rowid").toLongLong(), moved);
        n += kSingleStep;
        moveUnit(db, journal, u.unit, unitMoved, slipLinePlace(key, lineCode(n)));
        db::Record line = emptySlipLine(key, n);
        setUnitColumns(line, u.unit);
        line.set("fac_li1", u.unit.text("pro_li1"));
        // For a unit of type "F" whose article has art_gpie "N", the second identifier that
        // setUnitColumns filled is blanked.
        if (u.unit.text("pro_typ") == QLatin1String("F") &&
            u.article.text("art_gpie") == QLatin1String("N"))
            line.set("fac_id2", QString(""));
        db.insert(kSlipLinesTable, line);
        // COALESCE makes a NULL stock count as 0, so it becomes -1.
        db.exec("UPDATE strarticle SET art_stk = COALESCE(art_stk, 0) - 1 WHERE rowid = ?",
                {u.article.value("rowid")});
    }
    // The header line moves last, and only when it exists.
    if (set.header) db.updateRowid(kSetStockTable, set.header->value("rowid").toLongLong(), moved);
    tx.commit();
    // The count leaves out the "000" placeholder: one or two label lines plus one line per unit.
    out.lines = (label.size() > kSetLabelWidth ? 2 : 1) + set.units.size();
    return out;
}

}  // namespace borvex::sales
