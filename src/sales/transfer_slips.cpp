/*
 * Creates, changes, transfers and deletes transfer slips and their lines, and moves each tracked
 * unit that a line names between depots in the same transaction as the line. Each write opens a
 * transaction on the store's database, re-reads the stored header through slipHeaderRowOf or
 * loadSlip, checks against that row, and commits only when every step succeeded. Unit moves go
 * through unitMove and a MovementJournal, with the slip line's place as key. deleteSlipLine and
 * renumberSlipLines keep those movement records in step with the line codes. The helpers in the
 * unnamed namespace build the rows and the unit values that the public writers share.
 */
#include "sales/transfer_slips.h"

#include <QRegularExpression>

#include "data/row_fit.h"
#include "partners/pickers.h"
#include "platform/text/dates.h"
#include "platform/text/format_patterns.h"
#include "sales/document_rows.h"
#include "sales/document_store.h"
#include "sales/document_writer.h"
#include "sales/input_checks.h"
#include "sales/numbering.h"
#include "sales/unit_moves.h"
#include "shell/app_state.h"
#include "shell/installation_groups.h"

namespace borvex::sales {

namespace {

// Values of a unit's tes_vte, read by unitRefusal and transferSlip; any other state lets a unit
// leave its depot.
const QString kSold = QStringLiteral("O");
const QString kDelivered = QStringLiteral("L");

// The columns a slip line fills after its key, in their order.
const QStringList kLineColumns{"fac_imm", "fac_ref", "fac_ste", "fac_dst", "fac_dpr",  "fac_li1",
                               "fac_id1", "fac_id2", "fac_pvt", "fac_typ", "fac_fimm", "fac_fref"};

// A Null column leaves `out` as nullopt, so fillSlipFromClient keeps the header's own value; an
// empty but non-Null column is a value and overwrites it.
void optionalText(const db::Record& row, const QString& field, std::optional<QString>& out) {
    const QVariant v = row.value(field);
    if (!v.isNull()) out = v.toString();
}

// The label is cut to one memo row's width; the unit's own columns come from setUnitColumns.
db::Record unitLine(const DocumentKey& key, int lineNumber, const db::Record& unit,
                    const QString& label) {
    db::Record r = emptySlipLine(key, lineNumber);
    setUnitColumns(r, unit);
    r.set("fac_li1", label.left(kMemoRowWidth));
    return r;
}

db::Record textLine(const DocumentKey& key, int lineNumber, const QString& ref,
                    const QString& text) {
    db::Record r = emptySlipLine(key, lineNumber);
    r.set("fac_ref", ref);
    r.set("fac_li1", text.left(kMemoRowWidth));
    return r;
}

// The family of a depot (list "D"); "" for a depot without row or without family.
QString depotFamilyOf(db::Database& main, const QString& depot) {
    // A missing row gives a null QVariant, whose toString() is "", so an unknown depot yields an
    // empty family rather than an error.
    return main
        .scalar(
            "SELECT fam_dep FROM strparam WHERE cod_par = 'D' AND num_par = ? ORDER BY rowid "
            "LIMIT 1",
            {depot})
        .toString();
}

// What a unit takes when a slip puts it into its destination depot.
db::Record unitMove(db::Database& main, const SlipHeader& slip, const SlipInstallation& inst) {
    // nom_dep and ref_vte keep only the first 10 characters of the name and patient; nbl_dep and
    // num_vte both take the slip number, which deleteSlipLine's legacy check later compares with
    // the header's number.
    db::Record v;
    v.set("num_dep", slip.destinationDepot);
    if (inst.depotFamily()) v.set("fam_dep", depotFamilyOf(main, slip.destinationDepot));
    v.set("clt_dep", slip.client);
    v.set("nom_dep", slip.name.left(10));
    v.set("nbl_dep", slip.number);
    v.set("num_vte", slip.number);
    v.set("dat_vte", slip.date);
    v.set("clt_vte", slip.client);
    v.set("ref_vte", slip.patient.left(10));
    return v;
}

// The refusal of a unit that cannot leave `depot`, "" when it can (any state but sold and
// delivered: the instrument sets' units "A" too).
QString unitRefusal(const db::Record& unit, const QString& depot) {
    // Sold is tested before delivered and both before the depot, so a sold unit in another depot
    // reports "sold", not its depot.
    const QString state = unit.text("tes_vte");
    if (state == kSold) return msg::kUnitSold;
    if (state == kDelivered) return msg::kUnitDelivered;
    if (unit.text("num_dep") != depot) return msg::kUnitInDepot + unit.text("num_dep");
    return {};
}

// An empty `refusal` means `header` holds the stored slip; otherwise `header` is default-built and
// must not be used.
struct LoadedSlip {
    QString refusal;
    SlipHeader header;
};

// Writers take the depots, date and client from this stored row, not from what the window shows.
LoadedSlip loadSlip(db::Database& db, const DocumentKey& key) {
    const std::optional<db::Record> row = slipHeaderRowOf(db, key);
    if (!row) return {msg::kUnknownDocument, {}};
    return {{}, slipHeaderOf(*row)};
}

}  // namespace

// Every line column is set to "" rather than left Null, so a fresh line row carries no Null texts.
db::Record emptySlipLine(const DocumentKey& key, int lineNumber) {
    db::Record r;
    r.set("fac_aa", key.year);
    r.set("fac_no", key.number);
    r.set("fac_lg", lineCode(lineNumber));
    for (const QString& c : kLineColumns) r.set(c, QString(""));
    return r;
}

QString msg::confirmRangeText(int count) {
    return QStringLiteral("Confirmation des %1 immatriculations sélectionnées ? ").arg(count);
}

// ---- Installation ----

bool SlipInstallation::supplierSerials() const {
    return shell::keepsSupplierSerials(inst);
}
bool SlipInstallation::depotFamily() const {
    return shell::keepsDepotFamily(inst);
}
bool SlipInstallation::clientMemo() const {
    return shell::oneOf(inst, {"KB", "KJ"});
}
bool SlipInstallation::unitsBySupplierSerial() const {
    return inst == QLatin1String("KF");
}
bool SlipInstallation::labelAfterUnit() const {
    return inst == QLatin1String("KD");
}
bool SlipInstallation::recapOption() const {
    return shell::oneOf(inst, {"KE", "KL"});
}
bool SlipInstallation::printsWithoutDialog() const {
    return shell::oneOf(inst, {"KG", "KD"});
}
QString SlipInstallation::captionSuffix() const {
    if (inst != QLatin1String("KA")) return {};
    return acc == QLatin1String("KR") ? QStringLiteral("   ZUL") : QStringLiteral("   PELMORAN");
}
QString SlipInstallation::defaultCarrier() const {
    return inst == QLatin1String("KA") ? QStringLiteral("POS") : QString();
}
QString SlipInstallation::pictureCode() const {
    return acc == QLatin1String("KR") ? acc : inst;
}

SlipInstallation slipInstallation(const shell::AppState& s) {
    return {s.cod_inst, s.cod_acc};
}

// ---- Header ----

SlipHeader slipHeaderOf(const db::Record& row) {
    SlipHeader h;
    h.year = row.text("fac_aa");
    h.number = row.text("fac_no");
    h.date = row.text("fac_dat");
    h.sourceDepot = row.text("fac_depd");
    h.destinationDepot = row.text("fac_depa");
    h.client = row.text("fac_clt");
    h.name = row.text("fac_nom");
    // Always five address entries, fac_l1 to fac_l5, in order; a Null column reads "".
    for (int i = 1; i <= 5; ++i) h.address << row.text(QStringLiteral("fac_l%1").arg(i));
    h.patient = row.text("fac_pat");
    h.voucher = row.text("fac_btr");
    h.carrier = row.text("fac_trs");
    h.state = row.text("fac_eta");
    return h;
}

// The caller fills year and number before this; createSlip and transferSlip set both first.
db::Record slipHeaderRow(const SlipHeader& h) {
    db::Record r;
    r.set("fac_aa", h.year);
    r.set("fac_no", h.number);
    r.set("fac_lg", kHeaderRow);
    r.set("fac_depd", h.sourceDepot);
    r.set("fac_depa", h.destinationDepot);
    r.set("fac_clt", h.client);
    r.set("fac_nom", h.name);
    // QStringList::value(i, "") pads a list shorter than five with empty texts, so a header built
    // without an address still writes all five columns.
    for (int i = 0; i < 5; ++i) r.set(QStringLiteral("fac_l%1").arg(i + 1), h.address.value(i, ""));
    r.set("fac_pat", h.patient);
    r.set("fac_btr", h.voucher);
    r.set("fac_trs", h.carrier);
    r.set("fac_dat", h.date);
    r.set("fac_eta", h.state);
    // Fitting happens after every column is set, so each text, including the address, is cut to
    // its column's width.
    data::fitToLayout(r, kSlipHeaderTable);
    return r;
}

db::CursorQuery slipCursorQuery() {
    // The ordering makes a slip's header row and its lines, if both come from this table, follow
    // each other by year and number.
    return {kSlipHeaderTable, {}, {}, QStringLiteral("fac_aa, fac_no, fac_lg"), {}};
}

std::optional<db::Record> slipHeaderRowOf(db::Database& db, const DocumentKey& key) {
    // With more than one "ENT" row for a key, the oldest one (lowest rowid) is the one read and
    // updated.
    return db.selectOne(
        "SELECT rowid, * FROM strbtre WHERE fac_aa = ? AND fac_no = ? AND fac_lg = 'ENT' ORDER BY "
        "rowid LIMIT 1",
        {key.year, key.number});
}

// The order decides which message and focus the user gets when several fields are wrong; for
// example an empty client wins over an empty source depot.
std::optional<SlipRefusal> checkSlipHeader(const SlipHeader& h) {
    if (h.client.isEmpty()) return SlipRefusal{msg::kClientRequired, "txtclt"};
    if (h.sourceDepot.isEmpty()) return SlipRefusal{msg::kSourceDepotRequired, "txtdepd"};
    if (!text::isValidDate(h.date)) return SlipRefusal{msg::kInvalidDate, "Mskdat"};
    // This runs before the destination check, so a source and destination both empty never reach
    // here (the source check fails first), while "A" and "A" are refused as the same depot.
    if (h.sourceDepot == h.destinationDepot) return SlipRefusal{msg::kSameDepot, "txtdepd"};
    // Units would otherwise go to a depot without code.
    if (h.destinationDepot.trimmed().isEmpty())
        return SlipRefusal{msg::kDestinationRequired, "txtclt"};
    return std::nullopt;
}

std::optional<SlipRefusal> checkSlipHeader(db::Database& main, const SlipHeader& h) {
    // Field checks run first, so no query is made for a header already refused on its own fields.
    if (auto refusal = checkSlipHeader(h)) return refusal;
    if (!isKnownClient(main, h.client)) return SlipRefusal{msg::kUnknownCode, "txtclt"};
    if (!isKnownDepot(main, h.sourceDepot)) return SlipRefusal{msg::kUnknownCode, "txtdepd"};
    // The destination is the client's consignment depot.
    if (!isKnownDepot(main, h.destinationDepot)) return SlipRefusal{msg::kUnknownCode, "txtclt"};
    return std::nullopt;
}

std::optional<SlipClient> slipClient(db::Database& main, const QString& code) {
    // The first row for the code by rowid is the one used.
    const std::optional<db::Record> row =
        main.selectOne("SELECT * FROM strclient WHERE clt_cod = ? ORDER BY rowid LIMIT 1", {code});
    if (!row) return std::nullopt;
    SlipClient c;
    c.code = code;
    optionalText(*row, "clt_nom", c.name);
    optionalText(*row, "clt_dep", c.depot);
    optionalText(*row, "clt_memo", c.memo);
    for (int i = 0; i < 5; ++i) {
        optionalText(*row, QStringLiteral("clt_l%1").arg(i + 1), c.address[i]);
        optionalText(*row, QStringLiteral("clt_liv%1").arg(i + 1), c.delivery[i]);
    }
    return c;
}

void fillSlipFromClient(SlipHeader& h, const SlipClient& c, bool creating) {
    while (h.address.size() < 5) h.address << QString();
    if (c.name) h.name = *c.name;
    for (int i = 0; i < 5; ++i)
        if (c.address[i]) h.address[i] = *c.address[i];
    if (c.depot) h.destinationDepot = *c.depot;
    // In modification only name, address and depot are refreshed; the delivery address is never
    // applied.
    if (!creating) return;
    bool delivery = false;
    // One non-empty delivery line is enough to take the whole delivery address: all five entries
    // replace the address, a missing one giving "", so no line of the ordinary address is kept.
    for (const auto& line : c.delivery) delivery = delivery || (line && !line->isEmpty());
    if (!delivery) return;
    for (int i = 0; i < 5; ++i) h.address[i] = c.delivery[i].value_or(QString());
}

std::optional<QString> slipParamLabel(db::Database& main, const QString& list,
                                      const QString& code) {
    return partners::paramLabel(main, list, code);
}

// ---- Saving ----

SlipSaved createSlip(DocumentStore& store, const SlipHeader& header) {
    // The codes are checked before the transaction opens; the number is taken only inside it.
    if (const auto refusal = checkSlipHeader(store.db(), header))
        return refusedWith<SlipSaved>(refusal->message);
    db::Database& db = store.db();
    db::Transaction tx(db);
    SlipHeader h = header;
    // The slip's year is the last four characters of its "dd/mm/yyyy" date, so "dd/mm/yyyy" gives
    // "yyyy", and a slip dated in one year is numbered and keyed in that year.
    h.year = h.date.right(4);
    h.number = takeSeriesNumber(store, kSlipHeaderTable, h.year, NumberScope::AllYears);
    h.state = kNotTransferred;
    db.insert(kSlipHeaderTable, slipHeaderRow(h));
    tx.commit();
    SlipSaved out;
    out.key = h.key();
    return out;
}

Outcome modifySlip(DocumentStore& store, const DocumentKey& key, const QString& patient,
                   const QString& voucher, const QString& carrier) {
    db::Database& db = store.db();
    db::Transaction tx(db);
    const std::optional<db::Record> row = slipHeaderRowOf(db, key);
    // Returning here skips commit, so nothing is written for an unknown slip.
    if (!row) return Outcome::refused(msg::kUnknownDocument);
    db::Record v;
    v.set("fac_pat", patient);
    v.set("fac_btr", voucher);
    v.set("fac_trs", carrier);
    // Only these three columns are sent, cut to their widths; the rest of the header row keeps its
    // stored values.
    data::fitToLayout(v, kSlipHeaderTable);
    db.updateRowid(kSlipHeaderTable, row->value("rowid").toLongLong(), v);
    tx.commit();
    return Outcome::done();
}

SlipTransfer transferSlip(DocumentStore& store, const DocumentKey& from,
                          const QString& fromDestination, const SlipHeader& to,
                          const SlipInstallation& inst) {
    if (const auto refusal = checkSlipHeader(store.db(), to))
        return refusedWith<SlipTransfer>(refusal->message);
    db::Database& db = store.db();
    db::Transaction tx(db);
    const std::optional<db::Record> old = slipHeaderRowOf(db, from);
    if (!old) return refusedWith<SlipTransfer>(msg::kUnknownDocument);
    const QString state = old->text("fac_eta");
    // A transferred slip's state is "O" followed by the new slip's number (set at the end of this
    // function); the message shows the last six characters of that mark.
    if (state.startsWith(QLatin1Char('O')))
        return refusedWith<SlipTransfer>(msg::kTransferredTo + state.right(6));

    SlipHeader h = to;
    // The new slip is numbered and written before any line moves, so each moved unit and copied
    // line can name its key.
    h.year = h.date.right(4);
    h.number = takeSeriesNumber(store, kSlipHeaderTable, h.year, NumberScope::AllYears);
    h.state = kNotTransferred;
    db.insert(kSlipHeaderTable, slipHeaderRow(h));

    SlipTransfer out;
    out.key = h.key();
    const db::Record move = unitMove(db, h, inst);
    data::MovementJournal journal(db);
    // Only the first placeholder row of the old slip is copied; any further "000" row is skipped,
    // so the new slip gets at most one.
    bool placeholderCopied = false;
    const QVector<db::Record> rows =
        db.select("SELECT * FROM strbtrl WHERE fac_aa = ? AND fac_no = ? ORDER BY rowid",
                  {from.year, from.number});
    for (const db::Record& row : rows) {
        const QString imm = row.text("fac_imm");
        if (!imm.isEmpty()) {
            // A line whose immatriculation has no unit row is still copied, without a move, and is
            // not counted in `moved`.
            if (const std::optional<db::Record> unit = unitRow(db, unitKeyOf(imm))) {
                const QString unitState = unit->text("tes_vte");
                const QString head = msg::kNotTransferable + unit->text("imm_art");
                if (unitState == kDelivered) {
                    out.refused << head + msg::kDeliveredOn + unit->text("num_vte");
                    continue;
                }
                if (unitState == kSold) {
                    out.refused << head + msg::kSoldOn + unit->text("num_vte");
                    continue;
                }
                // The depot is compared with `fromDestination` as the caller passed it, not with
                // the stored fac_depa of the old slip.
                if (unit->text("num_dep") != fromDestination) {
                    out.refused << head + msg::kStandsIn + unit->text("num_dep");
                    continue;
                }
                // The movement is keyed by the new slip and the same line code the copy receives,
                // so line and movement stay paired.
                moveUnit(db, journal, *unit, move, slipLinePlace(h.key(), row.text("fac_lg")));
                ++out.moved;
            }
        }
        // A refused unit's line was skipped by `continue` above, so only accepted or unit-less
        // rows reach the copy.
        const bool placeholder = row.text("fac_lg") == kPlaceholderLine;
        if (placeholder && placeholderCopied) continue;
        placeholderCopied = placeholderCopied || placeholder;
        db::Record copy;
        copy.set("fac_aa", h.year);
        copy.set("fac_no", h.number);
        copy.set("fac_lg", row.value("fac_lg"));
        // The placeholder is copied with its key columns only, as it is stored.
        if (!placeholder)
            for (const QString& c : kLineColumns) copy.set(c, row.value(c));
        db.insert(kSlipLinesTable, copy);
        ++out.copied;
    }
    // The old slip is marked even when every unit was refused and only the placeholder was copied;
    // the mark makes any later transfer of it refused.
    db::Record mark;
    mark.set("fac_eta", QStringLiteral("O") + h.number);
    db.updateRowid(kSlipHeaderTable, old->value("rowid").toLongLong(), mark);
    tx.commit();
    return out;
}

bool deleteEmptySlip(DocumentStore& store, const DocumentKey& key) {
    db::Database& db = store.db();
    db::Transaction tx(db);
    // Any row other than the placeholder "000" counts as a line; an invalid scalar means none was
    // found.
    if (db.scalar("SELECT 1 FROM strbtrl WHERE fac_aa = ? AND fac_no = ? AND fac_lg <> '000' "
                  "LIMIT 1",
                  {key.year, key.number})
            .isValid())
        return false;
    // This removes the placeholder rows together with whatever else shares the key, then the
    // header row.
    db.exec("DELETE FROM strbtrl WHERE fac_aa = ? AND fac_no = ?", {key.year, key.number});
    db.exec("DELETE FROM strbtre WHERE fac_aa = ? AND fac_no = ? AND fac_lg = 'ENT'",
            {key.year, key.number});
    tx.commit();
    return true;
}

// ---- Lines ----

SlipUnitCheck checkSlipUnit(db::Database& main, const QString& immatriculation,
                            const QString& sourceDepot) {
    SlipUnitCheck out;
    const std::optional<db::Record> unit = unitRow(main, unitKeyOf(immatriculation));
    // An unknown unit empties the reference box; a known but refused unit empties only the
    // immatriculation box.
    if (!unit) {
        out.refusal = msg::kUnknownUnit;
        out.emptied = QStringLiteral("txtref");
        return out;
    }
    out.refusal = unitRefusal(*unit, sourceDepot);
    if (!out.refusal.isEmpty()) {
        out.emptied = QStringLiteral("txtimm");
        return out;
    }
    out.unit = unit;
    return out;
}

QStringList slipTextRows(const QString& text) {
    QStringList rows;
    // "\r\n" is listed first so a CR LF pair counts as one break, not two; "ab\r\ncd" gives two
    // pieces and "ab\n" gives "ab" and "".
    for (const QString& piece : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        // An empty piece still gives one row, so blank lines of the text keep their place.
        if (piece.isEmpty())
            rows << QString("");
        else
            rows << memoRows(piece);
    }
    return rows;
}

SlipLinesWritten writeSlipLines(DocumentStore& store, const DocumentKey& slip,
                                const SlipLineEntry& entry, const SlipInstallation& inst) {
    if (entry.ref.isEmpty()) return refusedWith<SlipLinesWritten>(msg::kReferenceRequired);
    db::Database& db = store.db();
    db::Transaction tx(db);
    // The header is read inside the transaction, so the source depot checked below is the stored
    // one.
    const LoadedSlip loaded = loadSlip(db, slip);
    if (!loaded.refusal.isEmpty()) return refusedWith<SlipLinesWritten>(loaded.refusal);
    const SlipHeader& h = loaded.header;
    const QString& table = kSlipLinesTable;
    SlipLinesWritten out;

    // Reserves `rows` consecutive numbers at entry.insertAt; a first number of 0 means no room,
    // and the slot's refusal is kept so the function returns without commit.
    auto placeRows = [&](int rows) {
        const LineSlot slot = reserveSingleLine(db, table, slip, rows, entry.insertAt);
        if (slot.first == 0) out.refusal = slot.refusal;
        return slot.first;
    };
    // Keeps the first and last numbers written and their count, whichever branch writes.
    auto written = [&](int n) {
        if (out.written == 0) out.first = n;
        out.last = n;
        ++out.written;
    };

    if (!entry.rangeFirst.isEmpty()) {
        const QVector<UnitKey> units =
            unitsInStockRange(db, entry.rangeFirst, entry.rangeLast, entry.ref, {h.sourceDepot});
        // An empty range returns with ok() true and written 0, without commit, and with no
        // message.
        if (units.isEmpty()) return out;  // nothing left to take: nothing written, nothing said
        int next = 0;
        int limit = 0;
        if (entry.insertAt > 0) {
            next = placeRows(units.size());
            if (next == 0) return out;
            limit = next + units.size() - 1;
        } else {
            // At the end of the slip the reserved room may be smaller than the range; the loop
            // stops when `next` passes `limit`.
            const RangeSlots room = reserveRange(db, table, slip, units.size());
            next = room.first;
            limit = room.limit;
        }
        const db::Record move = unitMove(db, h, inst);
        data::MovementJournal journal(db);
        for (const UnitKey& key : units) {
            // `full` tells the caller that units remain untaken; those already written are kept
            // and committed.
            if (next > limit) {
                out.full = true;
                break;
            }
            const std::optional<db::Record> unit = unitRow(db, key);
            // A unit whose row vanished is skipped without using a number, so numbers stay
            // consecutive.
            if (!unit) continue;
            // The placeholder is written once, just before the first row this call writes, and
            // never for a range that writes nothing.
            if (out.written == 0) ensurePlaceholder(db, table, slip);
            moveUnit(db, journal, *unit, move, slipLinePlace(slip, lineCode(next)));
            // Range lines take the unit's own pro_li1 as their label; a single unit takes the
            // typed label instead.
            db.insert(table, unitLine(slip, next, *unit, unit->text("pro_li1")));
            written(next++);
        }
    } else if (entry.unit) {
        const std::optional<db::Record> unit = unitRow(db, *entry.unit);
        if (!unit) return refusedWith<SlipLinesWritten>(msg::kUnknownUnit);
        // The unit is checked again inside the transaction, against the stored source depot, since
        // it may have moved since checkSlipUnit accepted it.
        const QString refusal = unitRefusal(*unit, h.sourceDepot);
        if (!refusal.isEmpty()) return refusedWith<SlipLinesWritten>(refusal);
        const int n = placeRows(1);
        if (n == 0) return out;
        ensurePlaceholder(db, table, slip);
        data::MovementJournal journal(db);
        moveUnit(db, journal, *unit, unitMove(db, h, inst), slipLinePlace(slip, lineCode(n)));
        db.insert(table, unitLine(slip, n, *unit, entry.label));
        written(n);
    } else if (entry.ref == kFreeTextRef) {
        const int n = placeRows(1);
        if (n == 0) return out;
        ensurePlaceholder(db, table, slip);
        db.insert(table, textLine(slip, n, kFreeTextRef, entry.label));
        written(n);
    } else {
        // Without a unit, only a text article's text makes rows: a tracked article's line
        // always names the unit it moves.
        const std::optional<db::Record> article = db.selectOne(
            "SELECT art_aig FROM strarticle WHERE art_ref = ? ORDER BY rowid LIMIT 1", {entry.ref});
        if (!article) return refusedWith<SlipLinesWritten>(msg::kUnknownArticle);
        // Only "T" passes: "O" gets the tracked-article refusal and any other value, including
        // empty, the neither-tracked-nor-text refusal.
        const QString genre = article->text("art_aig");
        if (genre == QLatin1String("O")) return refusedWith<SlipLinesWritten>(msg::kTrackedArticle);
        if (genre != QLatin1String("T"))
            return refusedWith<SlipLinesWritten>(msg::kNeitherTrackedNorText);
        const QStringList rows = slipTextRows(entry.memo);
        // All rows of the text are reserved at once, so either every row is placed or none.
        int n = placeRows(rows.size());
        if (n == 0) return out;
        ensurePlaceholder(db, table, slip);
        for (const QString& row : rows) {
            db.insert(table, textLine(slip, n, entry.ref, row));
            written(n++);
        }
    }
    // A refusal from placeRows returns here without commit.
    if (!out.ok()) return out;
    tx.commit();
    return out;
}

Outcome deleteSlipLine(DocumentStore& store, const DocumentKey& slip, const QString& lineCode,
                       const SlipInstallation& inst) {
    db::Database& db = store.db();
    db::Transaction tx(db);
    const LoadedSlip loaded = loadSlip(db, slip);
    if (!loaded.refusal.isEmpty()) return Outcome::refused(loaded.refusal);
    const SlipHeader& h = loaded.header;
    const std::optional<db::Record> line = db.selectOne(
        "SELECT rowid, fac_imm FROM strbtrl WHERE fac_aa = ? AND fac_no = ? AND fac_lg = ? ORDER "
        "BY rowid LIMIT 1",
        {slip.year, slip.number, lineCode});
    if (!line) return Outcome::refused(msg::kUnknownDocument);
    const QString imm = line->text("fac_imm");
    if (!imm.isEmpty()) {
        const std::optional<db::Record> unit = unitRow(db, unitKeyOf(imm));
        if (!unit) return Outcome::refused(msg::kUnknownUnit);
        // The place key is the slip and the line code, the same key the line's move was recorded
        // under.
        const data::MovementUndo undo = data::undoMovement(db, *unit, slipLinePlace(slip, lineCode), msg::kUnitMovedOn);
        db::Record back = undo.restore;
        if (!undo.ok()) return Outcome::refused(undo.refusal);
        // With no movement record to undo, the unit is put back by the older rule: only while
        // nothing later used it and it is still in stock in this slip's destination with this
        // slip's number.
        if (undo.legacy) {
            const QString later =
                laterUseOfOlderLine(db, imm, kSlipLinesTable, line->value("rowid").toLongLong(),
                                    text::toSortKey(h.date));
            if (!later.isEmpty()) return Outcome::refused(later);
            const QString state = unit->text("tes_vte");
            if (state == kSold || state == kDelivered ||
                unit->text("num_dep") != h.destinationDepot || unit->text("num_vte") != h.number)
                return Outcome::refused(msg::kUnitMovedOn);
            back.set("num_dep", h.sourceDepot);
            if (inst.depotFamily()) back.set("fam_dep", depotFamilyOf(db, h.sourceDepot));
            // These are the sale and deposit fields that unitMove filled; emptying them undoes
            // what this slip set.
            for (const char* field :
                 {"clt_dep", "nom_dep", "nbl_dep", "num_vte", "dat_vte", "clt_vte", "ref_vte"})
                back.set(field, QString(""));
        } else {
            // With a movement record, the unit takes the values the undo computed and the record
            // is removed.
            data::removeMovement(db, undo.rowid);
        }
        db.updateRowid("strproduit", unit->value("rowid").toLongLong(), back);
    }
    // Line and unit change together: any refusal above returns before this delete, without commit.
    db.deleteRowid(kSlipLinesTable, line->value("rowid").toLongLong());
    tx.commit();
    return Outcome::done();
}

Outcome renumberSlipLines(DocumentStore& store, const DocumentKey& slip) {
    constexpr int kMostLines = (kMaxLine + 2) / kSingleStep;  // 1, 4, ... 997: 333 lines
    db::Database& db = store.db();
    db::Transaction tx(db);
    // The placeholder is left out and keeps "000"; ties in fac_lg keep their insertion order by
    // rowid.
    const QVector<db::Record> rows = db.select(
        "SELECT rowid, fac_lg, fac_imm FROM strbtrl WHERE fac_aa = ? AND fac_no = ? AND "
        "fac_lg <> '000' "
        "ORDER BY fac_lg, rowid",
        {slip.year, slip.number});
    // Nothing is changed when the lines cannot all fit at the step; with 333 lines the last is 1 +
    // 332 × 3 = 997.
    if (rows.size() > kMostLines) return Outcome::refused(msg::kTooManyLines);
    // Out of the way first, so that a new number never meets an old one; the units' movements
    // follow their lines the same way.
    for (const db::Record& r : rows)
        db.exec("UPDATE strbtrl SET fac_lg = '#' || rowid WHERE rowid = ?", {r.value("rowid")});
    int n = 1;
    QVector<QPair<QString, QString>> renamed;  // unit, new line
    for (const db::Record& r : rows) {
        const QString now = lineCode(n);
        const QString imm = r.text("fac_imm");
        // `rows` still holds the codes read before the "#" update; a line already at its new
        // number, or without a unit, keeps its movement untouched.
        if (r.text("fac_lg") != now && !imm.isEmpty()) {
            // Movements are first moved to a "#" name and only renamed to the final code after all
            // lines, so two units trading numbers never share a name mid-way.
            data::renameMovementLine(db, imm, slipLinePlace(slip, r.text("fac_lg")), '#' + now);
            renamed.append({imm, now});
        }
        db::Record v;
        v.set("fac_lg", now);
        db.updateRowid(kSlipLinesTable, r.value("rowid").toLongLong(), v);
        n += kSingleStep;
    }
    for (const auto& [imm, now] : renamed)
        data::renameMovementLine(db, imm, slipLinePlace(slip, '#' + now), now);
    tx.commit();
    return Outcome::done();
}

int insertProposal(int current) {
    // A current line of 0 or less counts as 1: 0 gives 1 + kSingleStep, and 7 gives 7 +
    // kSingleStep.
    return std::max(current, 1) + kSingleStep;
}

InsertNumber checkInsertNumber(db::Database& db, const DocumentKey& slip, const QString& typed) {
    InsertNumber out;
    // The typed text is formatted as three digits before parsing, so the box shows the same padded
    // text that the check used.
    const QString text = text::format(typed, QStringLiteral("000"));
    bool isNumber = false;
    const int n = text.toInt(&isNumber);
    // Non-numeric input and 0 return an empty text and number 0, with no refusal.
    if (!isNumber || n <= 0) return out;  // emptied, the focus stays in the box
    out.text = text;
    // A number above kMaxLine keeps its text but is refused; only a free number within range is
    // accepted.
    if (n > kMaxLine)
        out.refusal = msg::kDocumentFull;
    else if (lineNumberUsed(db, kSlipLinesTable, slip, n))
        out.refusal = msg::kLineExists;
    else
        out.number = n;
    return out;
}

}  // namespace borvex::sales
