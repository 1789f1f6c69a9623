/*
 * Checks header entries, deletes a document line or an empty document, reports an article's stock
 * shortage, picks the print window by installation, and reads and writes delivery addresses in
 * blent.mdb. Both deletions run in a transaction, take the header through writableHeader first and
 * pass on its refusal. Deleting a line puts its unit back through the movement journal or, for
 * older lines, through olderUnitBack's checks. It then returns the quantity to the article's stock
 * and removes the row.
 */
#include "sales/document_entry.h"

#include "sales/header_boxes.h"

#include <QFileInfo>

#include "data/layouts.h"
#include "platform/db/schema.h"
#include "platform/text/dates.h"
#include "sales/document_rows.h"
#include "sales/document_store.h"
#include "sales/note_integration.h"
#include "sales/numbering.h"
#include "sales/tracked_lines.h"
#include "sales/unit_moves.h"
#include "shell/app_state.h"

namespace borvex::sales {

namespace {

// tes_vte values written here: kInStock when a unit is put back in stock, kSold when a credit
// note's unit goes back to its sale.
const QString kInStock = QStringLiteral("N");
const QString kSold = QStringLiteral("O");

// The empty mask counts as no order date, so an untouched box is not checked.
bool hasOrderDate(const QString& box) {
    return !box.isEmpty() && box != text::kEmptyDateMask;
}

// A sale's unit back in stock: the fields the sale wrote, emptied.
db::Record backInStock() {
    // Every field the sale wrote is emptied; pro_vte is set to null rather than an empty string.
    db::Record r;
    r.set("tes_vte", kInStock);
    for (const char* f : {"num_vte", "dat_vte", "tri_vte", "clt_vte", "ref_vte", "reg_pat",
                          "reg_clt", "reg_dat"})
        r.set(f, QString(""));
    r.set("pro_vte", QVariant());
    return r;
}

// The refusal when the unit of a line cannot be put back, else the unit's new values (and the
// movement to remove).
struct UnitBack {
    // An empty refusal means the unit can go back.
    QString refusal;
    qint64 rowid = 0;
    // Journal movement to remove; 0 means none.
    qint64 movement = 0;
    db::Record values;
};

// A line written before the movement journal: the unit goes back only while nothing took it
// after this line and it still stands where this document put it.
UnitBack olderUnitBack(db::Database& db, DocKind kind, const DocumentKey& key,
                       const db::Record& header, const db::Record& line, const db::Record& unit) {
    UnitBack out;
    out.rowid = unit.value("rowid").toLongLong();
    // Any later use of the unit refuses at once, leaving values empty.
    out.refusal = laterUseOfOlderLine(db, line.text("fac_imm"), tablesOf(kind).lines,
                                      line.value("rowid").toLongLong(), header.text("tri_datf"));
    if (!out.refusal.isEmpty()) return out;
    // The unit must still carry this document's number, the state this kind leaves, and the
    // header's client.
    const bool ours = unit.text("num_vte") == key.number &&
                      unit.text("tes_vte") == unitStateAfter(kind) &&
                      unit.text("clt_vte") == header.text("fac_clt");
    // For a sale, the unit returns to stock. For a credit note, it has to go back to the sale it
    // came from.
    if (!isCredit(kind)) {
        if (!ours) out.refusal = msg::kUnitElsewhere;
        else out.values = backInStock();
        return out;
    }
    // A credit note's unit must also carry the credit depot mark and this line's depot.
    if (!ours || unit.text("nbl_dep") != kCreditDepotMark ||
        unit.text("num_dep") != line.text("fac_dep")) {
        out.refusal = msg::kUnitElsewhere;
        return out;
    }
    // Back to its sale: the latest line that sold it to this client up to the credit note's
    // date, on the document's own tables when two are of the same day (an invoice's unit may
    // also come back on a consignment credit note).
    std::optional<db::Record> sale;
    // For a Credit the invoice tables are searched first; for a consignment credit the consignment
    // tables are.
    const DocKind saleKinds[] = {kind == DocKind::Credit ? DocKind::Invoice : DocKind::Consignment,
                                 kind == DocKind::Credit ? DocKind::Consignment : DocKind::Invoice};
    for (DocKind k : saleKinds) {
        const DocTables t = tablesOf(k);
        const std::optional<db::Record> found = db.selectOne(
            QStringLiteral("SELECT l.fac_no, l.fac_dep, h.fac_datf, h.tri_datf FROM %1 l JOIN %2 h "
                           "ON h.fac_aa = l.fac_aa AND h.fac_no = l.fac_no AND h.fac_lg = 'ENT' "
                           "WHERE l.fac_imm = ? AND l.fac_qte > 0 AND l.fac_clt = ? AND "
                           "h.tri_datf <= ? ORDER BY h.tri_datf DESC, l.rowid DESC LIMIT 1")
                .arg(db::Database::quoted(t.lines), db::Database::quoted(t.header)),
            {line.text("fac_imm"), header.text("fac_clt"), header.text("tri_datf")});
        // A later kind replaces the first only with a strictly later tri_datf, so on equal dates
        // the document's own tables win.
        if (found && (!sale || found->text("tri_datf") > sale->text("tri_datf"))) sale = found;
    }
    if (!sale) {
        out.refusal = msg::kSaleNotFound;
        return out;
    }
    // The unit is sold again: the credit depot mark is cleared and the depot, number and dates
    // come from the found sale line.
    out.values.set("tes_vte", kSold);
    out.values.set("nbl_dep", QString(""));
    out.values.set("num_dep", sale->text("fac_dep"));
    out.values.set("num_vte", sale->text("fac_no"));
    out.values.set("dat_vte", sale->text("fac_datf"));
    out.values.set("tri_vte", text::toSortKey(sale->text("fac_datf")));
    return out;
}

UnitBack unitBack(db::Database& db, DocKind kind, const DocumentKey& key, const db::Record& header,
                  const db::Record& line) {
    UnitBack out;
    const std::optional<db::Record> unit = unitRow(db, unitKeyOf(line.text("fac_imm")));
    if (!unit) {
        out.refusal = msg::kUnknownUnit;
        return out;
    }
    // The movement is undone by this line's place. legacy marks a line older than the journal.
    const data::MovementUndo undo =
        data::undoMovement(db, *unit, documentLinePlace(kind, key, line.text("fac_lg")));
    if (undo.legacy) return olderUnitBack(db, kind, key, header, line, *unit);
    // Otherwise undoMovement supplies the refusal, the movement to remove and the values to
    // restore.
    out.refusal = undo.refusal;
    out.rowid = unit->value("rowid").toLongLong();
    out.movement = undo.rowid;
    out.values = undo.restore;
    return out;
}

}  // namespace

// The order of the checks decides which box is named. An empty client comes first; an order date
// after the document date names Mskdatc; an unknown currency comes last.
std::optional<HeaderRefusal> checkHeaderEntry(db::Database& db, const HeaderValues& h) {
    const bool orderDate = hasOrderDate(h.orderDate);
    if (h.client.trimmed().isEmpty()) return HeaderRefusal{msg::kClientRequired, "txtclt"};
    if (orderDate && !text::isValidDate(h.orderDate))
        return HeaderRefusal{msg::kInvalidDate, "Mskdatc"};
    if (!text::isValidDate(h.date)) return HeaderRefusal{msg::kInvalidDate, "Mskdatf"};
    if (orderDate && text::toSortKey(h.orderDate) > text::toSortKey(h.date))
        return HeaderRefusal{msg::kOrderAfterDocument, "Mskdatc"};
    if (!euroRate(db, h.currency)) return HeaderRefusal{msg::kUnknownCurrency, "Txtmon"};
    return std::nullopt;
}

LineDeleted deleteDocumentLine(DocumentStore& store, DocKind kind, const DocumentKey& key,
                               const QString& lineCode) {
    db::Database& db = store.db();
    const QString table = tablesOf(kind).lines;
    // An early return leaves without commit(), so nothing written here stays on a refusal.
    db::Transaction tx(db);
    const WritableHeader header = writableHeader(db, kind, key);
    if (!header.row) return refusedWith<LineDeleted>(header.refusal);
    // The placeholder line is never looked up, so deleting it is refused as a line already gone.
    const std::optional<db::Record> line =
        lineCode == kPlaceholderLine
            ? std::nullopt
            : db.selectOne(QStringLiteral("SELECT rowid, * FROM %1 WHERE fac_aa = ? AND fac_no = ? "
                                          "AND fac_lg = ? ORDER BY rowid LIMIT 1")
                               .arg(db::Database::quoted(table)),
                           {key.year, key.number, lineCode});
    if (!line) return refusedWith<LineDeleted>(msg::kLineGone);
    // A line taken in from a delivery note, with fac_nbl set to something other than
    // kNoSourceNumber, is refused here.
    const QString source = line->text("fac_nbl");
    if (!source.isEmpty() && source != kNoSourceNumber)
        return refusedWith<LineDeleted>(msg::kLineOfNote);
    if (!line->text("fac_imm").isEmpty()) {
        const UnitBack back = unitBack(db, kind, key, *header.row, *line);
        if (!back.refusal.isEmpty()) return refusedWith<LineDeleted>(back.refusal);
        // The unit is updated before its movement is removed, both in the same transaction.
        db.updateRowid("strproduit", back.rowid, back.values);
        if (back.movement) data::removeMovement(db, back.movement);
    }
    // Stock is given back only for articles whose art_aig is 'O' or 'K'; a null stock counts as 0.
    // For example, qte 3 on a stock of 10 gives 13, and a negative qte lowers it.
    const double qte = line->number("fac_qte");
    if (qte != 0)
        db.exec(
            "UPDATE strarticle SET art_stk = COALESCE(art_stk, 0) + ? WHERE art_ref = ? AND "
            "art_aig IN ('O', 'K')",
            {qte, line->text("fac_ref")});
    db.deleteRowid(table, line->value("rowid").toLongLong());
    tx.commit();
    LineDeleted out;
    // fac_ht comes from the row read before the delete.
    out.ht = line->number("fac_ht");
    return out;
}

Outcome deleteEmptyDocument(DocumentStore& store, DocKind kind, const DocumentKey& key) {
    db::Database& db = store.db();
    const DocTables t = tablesOf(kind);
    db::Transaction tx(db);
    const WritableHeader header = writableHeader(db, kind, key);
    if (!header.row) return Outcome::refused(header.refusal);
    // Refused when lastLineNumber finds a line above zero.
    if (lastLineNumber(db, t.lines, key) > 0) return Outcome::refused(msg::kDocumentHasLines);
    // Notes taken into the document are released before its placeholder line and header are
    // deleted.
    releaseIntegratedNotes(db, kind, key);
    db.exec(QStringLiteral("DELETE FROM %1 WHERE fac_aa = ? AND fac_no = ? AND fac_lg = ?")
                .arg(db::Database::quoted(t.lines)),
            {key.year, key.number, kPlaceholderLine});
    db.exec(QStringLiteral("DELETE FROM %1 WHERE fac_aa = ? AND fac_no = ?")
                .arg(db::Database::quoted(t.header)),
            {key.year, key.number});
    tx.commit();
    return Outcome::done();
}

// Only articles with art_aig 'K' are checked. For qte 5 on a stock of 3 it returns 3; an equal
// quantity, or no such article, gives nullopt.
std::optional<double> stockShortage(db::Database& db, const QString& ref, double qte) {
    const std::optional<db::Record> a = db.selectOne(
        "SELECT art_stk FROM strarticle WHERE art_ref = ? AND art_aig = 'K' ORDER BY rowid LIMIT 1",
        {ref});
    if (!a || qte <= a->number("art_stk")) return std::nullopt;
    return a->number("art_stk");
}

// Tests run in order: KD never asks for a barcode; for the others a yes to askBarcode wins, even
// for KJ, KB and KF; KE with no barcode gets an empty name.
QString entryPrintWindow(const QString& inst, const std::function<bool()>& askBarcode) {
    if (inst == QLatin1String("KD")) return QStringLiteral("T_docedt3");
    if (askBarcode()) return QStringLiteral("T_docbarre");
    if (shell::oneOf(inst, {"KJ", "KB", "KF"})) return QStringLiteral("T_docedt");
    if (inst == QLatin1String("KE")) return {};
    return QStringLiteral("T_docedt2");
}

QString deliveryAddressPath(const shell::AppState& s) {
    return QString(shell::blentFolder(s) + QStringLiteral("blent.mdb")).replace('\\', '/');
}

// A missing file, strbl table or row gives nullopt; reading never creates the file.
std::optional<QStringList> readDeliveryAddress(const QString& path, const QString& number) {
    if (!QFileInfo(path).isFile()) return std::nullopt;
    db::Database db = db::Database::openPath(path);
    if (!db.tableExists(QStringLiteral("strbl"))) return std::nullopt;
    const std::optional<db::Record> row =
        db.selectOne("SELECT * FROM strbl WHERE bl_cod = ? ORDER BY rowid LIMIT 1", {number});
    if (!row) return std::nullopt;
    QStringList lines;
    // Always five lines, bl_l1 to bl_l5, empty where the row holds nothing.
    for (int i = 1; i <= 5; ++i) lines << row->text(QStringLiteral("bl_l%1").arg(i));
    return lines;
}

void saveDeliveryAddress(const QString& path, const QString& number, const QStringList& lines) {
    // Creates the file and the strbl table when missing. Any row of this number is replaced, and
    // lines beyond those given are stored empty.
    db::Database db = db::Database::openOrCreate(path);
    db::upgrade(db, {data::strblTable()});
    db::Transaction tx(db);
    db.exec("DELETE FROM strbl WHERE bl_cod = ?", {number});
    db::Record row;
    row.set("bl_cod", number);
    for (int i = 0; i < 5; ++i) row.set(QStringLiteral("bl_l%1").arg(i + 1), lines.value(i));
    db.insert("strbl", row);
    tx.commit();
}

}  // namespace borvex::sales
