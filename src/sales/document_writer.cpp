/*
 * Builds the header and line rows of a sales document and writes them in one transaction on the
 * store's connection. Each line writer first checks what needs no reading. Inside the transaction
 * it then passes writableHeader, reserves line numbers, adds the "000" placeholder, inserts rows
 * fitted to the layout and commits last, so any refusal returns before the commit. createDocument
 * opens its own transaction around insertDocument, and insertDocument can also run inside a
 * caller's. emptyLineRow and insertMemoRows are the row builders the writers share.
 */
#include "sales/document_writer.h"

#include <cmath>

#include "data/row_fit.h"
#include "platform/text/dates.h"
#include "platform/text/decimal_text.h"
#include "sales/document_rows.h"
#include "sales/document_store.h"
#include "sales/input_checks.h"
#include "sales/numbering.h"
#include "sales/outcome.h"

namespace borvex::sales {

namespace {


QString yearOf(const QString& date) {
    // The last four characters of "dd/mm/yyyy" give "yyyy"; callers run headerRefusal's date check
    // before using it.
    return date.right(4);
}

// Header columns shared by a creation and a rewrite.
db::Record headerColumns(const HeaderValues& h, double rate) {
    // The key columns fac_aa, fac_no and fac_lg are not set here, so a rewrite never moves the
    // row. fac_cpt is forced to "N" on every write, and address.value(i) gives "" past the list's
    // end, so all five address columns are always set.
    db::Record r;
    r.set("fac_clt", h.client);
    r.set("fac_nom", h.name);
    for (int i = 0; i < 5; ++i) r.set(QStringLiteral("fac_l%1").arg(i + 1), h.address.value(i));
    r.set("fac_refc", h.orderRef);
    r.set("fac_datc", h.orderDate);
    r.set("fac_datf", h.date);
    r.set("fac_pat", h.patient);
    r.set("fac_rep", h.rep);
    r.set("fac_cpt", kNewMark);
    r.set("fac_rglt", h.paymentMode);
    r.set("fac_btr", h.voucher);
    r.set("fac_trs", h.carrier);
    r.set("fac_exp", h.vatRegime);
    r.set("fac_mon", h.currency);
    r.set("fac_eur", rate);
    r.set("fac_chr", h.surgeon);
    r.set("tri_datf", text::toSortKey(h.date));
    return r;
}

// The checks of a header before it is written: a known client (when it is new to the row), a
// real date, a known currency.
QString headerRefusal(db::Database& db, const HeaderValues& h, bool newClient,
                      std::optional<double>& rate) {
    // With `newClient` false the client goes unchecked, so updateHeader keeps an unchanged client
    // even when strclient no longer holds it.
    if (newClient)
        if (QString refusal = checkDocumentClient(db, h.client); !refusal.isEmpty()) return refusal;
    if (!text::isValidDate(h.date)) return msg::kBadDate;
    // `rate` is set only once the earlier checks pass; an empty refusal therefore guarantees it
    // holds a value, which is why callers may dereference it.
    rate = euroRate(db, h.currency);
    if (!rate) return msg::kUnknownCurrency;
    return {};
}

// What an article line must hold before anything is read: a quantity and prices the document
// may take (input_checks.h).
QString articleLineRefusal(DocKind kind, const LineRequest& line) {
    // The quantity is checked before the price, and the first refusal is the one returned.
    if (QString refusal = checkLineQuantity(kind, line.qte); !refusal.isEmpty()) return refusal;
    return checkLinePrice(line.price);
}

}  // namespace

std::optional<ClientTerms> findClient(db::Database& db, const QString& code) {
    const std::optional<db::Record> c =
        db.selectOne("SELECT * FROM strclient WHERE clt_cod = ? ORDER BY rowid LIMIT 1", {code});
    // When codes repeat, the oldest row by rowid gives the terms.
    if (!c) return std::nullopt;
    ClientTerms t;
    t.code = c->text("clt_cod");
    t.name = c->text("clt_nom");
    for (int i = 1; i <= 5; ++i) t.address << c->text(QStringLiteral("clt_l%1").arg(i));
    t.rep = c->text("clt_rep");
    t.paymentMode = c->text("clt_rgt");
    t.vatRegime = c->text("clt_exp");
    t.discountClass = c->text("clt_rem");
    t.depot = c->text("clt_dep");
    return t;
}

std::optional<double> euroRate(db::Database& db, const QString& currency) {
    const std::optional<db::Record> m = db.selectOne(
        "SELECT mon_euro FROM strmonnaie WHERE mon_cle = ? ORDER BY rowid LIMIT 1", {currency});
    if (!m) return std::nullopt;
    // 6.55957 gives 655957, not 655956.99999...
    return text::roundTo(m->number("mon_euro") * 100000.0, 6);
}

HeaderValues headerValuesOf(const db::Record& row) {
    HeaderValues h;
    h.date = row.text("fac_datf");
    h.client = row.text("fac_clt");
    h.name = row.text("fac_nom");
    for (int i = 1; i <= 5; ++i) h.address << row.text(QStringLiteral("fac_l%1").arg(i));
    h.rep = row.text("fac_rep");
    h.paymentMode = row.text("fac_rglt");
    h.vatRegime = row.text("fac_exp");
    h.orderRef = row.text("fac_refc");
    h.orderDate = row.text("fac_datc");
    h.patient = row.text("fac_pat");
    h.surgeon = row.text("fac_chr");
    h.carrier = row.text("fac_trs");
    h.voucher = row.text("fac_btr");
    h.currency = row.text("fac_mon");
    return h;
}

void fillFromClient(HeaderValues& header, const ClientTerms& client) {
    header.client = client.code;
    header.name = client.name;
    header.address = client.address;
    header.rep = client.rep;
    header.paymentMode = client.paymentMode;
    header.vatRegime = client.vatRegime;
}

Created createDocument(DocumentStore& store, DocKind kind, const HeaderValues& header) {
    // insertDocument refuses before it takes a number, so a refused header commits nothing and
    // uses up no number.
    db::Transaction tx(store.db());
    Created out = insertDocument(store, kind, header);
    if (out.ok()) tx.commit();
    return out;
}

Created insertDocument(DocumentStore& store, DocKind kind, const HeaderValues& header,
                       const db::Record& extra) {
    db::Database& db = store.db();
    Created out;
    std::optional<double> rate;
    // A new document always has its client checked.
    out.refusal = headerRefusal(db, header, true, rate);
    if (!out.ok()) return out;
    out.key.year = yearOf(header.date);
    // The number is taken only after the checks pass and the year is known, and it goes to the
    // series of that year and kind.
    out.key.number = takeDocumentNumber(store, kind, out.key.year);
    db::Record row;
    row.set("fac_aa", out.key.year);
    row.set("fac_no", out.key.number);
    row.set("fac_lg", kHeaderRow);
    const db::Record columns = headerColumns(header, *rate);
    // The header columns go in first, then fac_blv, then `extra`; a later set replaces an earlier
    // one of the same name, so an extra fac_blv replaces "000000".
    for (int i = 0; i < columns.size(); ++i) row.set(columns.names()[i], columns.value(i));
    row.set("fac_blv", kNoSourceNumber);
    for (int i = 0; i < extra.size(); ++i) row.set(extra.names()[i], extra.value(i));
    data::fitToLayout(row, tablesOf(kind).header);
    db.insert(tablesOf(kind).header, row);
    return out;
}

Outcome updateHeader(DocumentStore& store, DocKind kind, const DocumentKey& key,
                     const HeaderValues& header) {
    db::Database& db = store.db();
    db::Transaction tx(db);
    const WritableHeader current = writableHeader(db, kind, key);
    // Refusals come in this order: unknown or transferred, then client, date and currency, then a
    // change of year, then a change of client.
    if (!current.row) return Outcome::refused(current.refusal);
    std::optional<double> rate;
    const bool newClient = header.client != current.row->text("fac_clt");
    const QString refusal = headerRefusal(db, header, newClient, rate);
    if (!refusal.isEmpty()) return Outcome::refused(refusal);
    // The year is part of the row's key and is never rewritten, so a date in another year is
    // refused even when it is valid.
    if (yearOf(header.date) != key.year) return Outcome::refused(msg::kYearChange);
    // Its lines and units name the client: it stays.
    if (newClient && lastLineNumber(db, tablesOf(kind).lines, key) > 0)
        return Outcome::refused(msg::kClientChange);
    // The rowid was read under this same transaction, so the row rewritten is the one just
    // checked.
    db.updateRowid(tablesOf(kind).header, current.row->value("rowid").toLongLong(),
                   data::fittedToLayout(headerColumns(header, *rate), tablesOf(kind).header));
    tx.commit();
    return Outcome::done();
}

db::Record emptyLineRow(const DocumentKey& key, int lineNumber, const QString& client) {
    // Texts get "" and amounts 0.0 rather than Null. fac_li3 is never set here, so only
    // writeArticleLine adds it, and only when the third label is kept.
    db::Record r;
    r.set("fac_aa", key.year);
    r.set("fac_no", key.number);
    r.set("fac_lg", lineCode(lineNumber));
    for (const char* c : {"fac_imm", "fac_ref", "fac_li1", "fac_li2", "fac_id1", "fac_id2",
                          "fac_pvt", "fac_typ", "fac_ste", "fac_dst", "fac_dpr"})
        r.set(c, QString(""));
    for (const char* c : {"fac_qte", "fac_pa", "fac_px", "fac_remx", "fac_pv", "fac_ht"})
        r.set(c, 0.0);
    r.set("fac_tva", QString(""));
    r.set("fac_clt", client);
    for (const char* c : {"fac_nho", "fac_tip", "fac_dep", "fac_tar"}) r.set(c, QString(""));
    r.set("fac_ttc", 0.0);
    r.set("fac_nbl", kNoSourceNumber);
    for (const char* c : {"fac_cpt", "fac_fimm", "fac_fref"}) r.set(c, QString(""));
    return r;
}

int insertMemoRows(db::Database& db, const QString& linesTable, const DocumentKey& key,
                   const QString& client, const QString& ref, const QStringList& rows, int first) {
    // The rows are numbered from `first` on: three rows with first 5 become "005", "006" and
    // "007". An empty list writes nothing and returns 0.
    for (int i = 0; i < rows.size(); ++i) {
        db::Record r = emptyLineRow(key, first + i, client);
        r.set("fac_ref", ref);
        r.set("fac_li1", rows[i]);
        // Memo rows carry "0" where the line template leaves fac_tva "".
        r.set("fac_tva", QStringLiteral("0"));
        // The first row tells the printers how many rows the block takes.
        r.set("fac_remx", i == 0 ? QVariant(double(rows.size())) : QVariant());
        data::fitToLayout(r, linesTable);
        db.insert(linesTable, r);
    }
    return rows.size();
}

LinesWritten writeArticleLine(DocumentStore& store, DocKind kind, const DocumentKey& key,
                              const LineRequest& line) {
    db::Database& db = store.db();
    const QString table = tablesOf(kind).lines;
    LinesWritten out;
    if (QString refusal = articleLineRefusal(kind, line); !refusal.isEmpty())
        return refusedWith<LinesWritten>(refusal);
    db::Transaction tx(db);
    const WritableHeader header = writableHeader(db, kind, key);
    if (!header.row) return refusedWith<LinesWritten>(header.refusal);
    const std::optional<db::Record> article =
        db.selectOne("SELECT art_aig FROM strarticle WHERE art_ref = ? ORDER BY rowid LIMIT 1",
                     {line.price.ref});
    if (!article) return refusedWith<LinesWritten>(msg::kUnknownArticle);
    const QString genre = article->text("art_aig");
    // A tracked article is refused only when stock moves, so a quotation line may name one.
    if (genre == QLatin1String("O") && line.movesStock)
        return refusedWith<LinesWritten>(msg::kTrackedArticle);

    const QStringList memo = memoRows(line.memo);
    // The line and its memo rows are reserved as one block: two memo rows reserve three numbers. A
    // first number of 0 means the reservation was refused.
    const LineSlot slot = reserveSingleLine(db, table, key, 1 + memo.size(), line.insertAt);
    if (slot.first == 0) return refusedWith<LinesWritten>(slot.refusal);

    // On a credit note the stored quantity is negative whatever sign it is given: 2 and -2 both
    // give -2. Other kinds keep the sign that articleLineRefusal accepted.
    const double qte = isCredit(kind) ? -std::fabs(line.qte) : line.qte;
    const QString regime = header.row->text("fac_exp");
    // The VAT rate depends on the line's VAT code, the header's regime and the document's year.
    const double rate = lineVatRate(db, line.price.tva, regime, key.year.toInt(), line.vatDefault);
    const LineAmounts amounts = lineAmounts(line.price.px, line.price.remx, qte, line.price.tar,
                                            rate, regime == kVatChargedRegime);
    if (QString refusal = checkLineAmounts(amounts); !refusal.isEmpty())
        return refusedWith<LinesWritten>(refusal);
    const QString client = header.row->text("fac_clt");

    // The placeholder goes in before the line, so the document's first line also brings its "000".
    ensurePlaceholder(db, table, key);
    db::Record r = emptyLineRow(key, slot.first, client);
    r.set("fac_ref", line.price.ref);
    r.set("fac_li1", line.price.li1);
    r.set("fac_li2", line.price.li2);
    if (line.thirdLabel) r.set("fac_li3", line.price.li3);
    r.set("fac_qte", qte);
    r.set("fac_pa", line.price.pa);
    r.set("fac_px", line.price.px);
    r.set("fac_remx", line.price.remx);
    r.set("fac_pv", amounts.pv);
    r.set("fac_ht", amounts.ht);
    r.set("fac_tva", line.price.tva);
    r.set("fac_nho", line.price.nho);
    r.set("fac_tip", line.price.tip);
    r.set("fac_dep", line.depot);
    r.set("fac_tar", line.price.tar);
    r.set("fac_ttc", amounts.ttc);
    data::fitToLayout(r, table);
    db.insert(table, r);
    insertMemoRows(db, table, key, client, line.price.ref, memo, slot.first + 1);
    // Only "K" can reach this point with movesStock true, since "O" was refused above. COALESCE
    // counts a Null stock as 0, and a negative credit quantity raises the stock: art_stk 10 with a
    // quantity of -2 becomes 12.
    if (genre == QLatin1String("K") && line.movesStock)
        db.exec("UPDATE strarticle SET art_stk = COALESCE(art_stk, 0) - ? WHERE art_ref = ?",
                {qte, line.price.ref});
    tx.commit();
    out.first = slot.first;
    // With the line at 4 and two memo rows, `last` is 6.
    out.last = slot.first + memo.size();
    out.ht = amounts.ht;
    return out;
}

LinesWritten writeFreeText(DocumentStore& store, DocKind kind, const DocumentKey& key,
                           const QString& text, int insertAt) {
    db::Database& db = store.db();
    const QString table = tablesOf(kind).lines;
    // A free-text line has no check before the transaction; fitToLayout cuts the text to the width
    // of fac_li1.
    db::Transaction tx(db);
    const WritableHeader header = writableHeader(db, kind, key);
    if (!header.row) return refusedWith<LinesWritten>(header.refusal);
    const LineSlot slot = reserveSingleLine(db, table, key, 1, insertAt);
    if (slot.first == 0) return refusedWith<LinesWritten>(slot.refusal);
    ensurePlaceholder(db, table, key);
    db::Record r = emptyLineRow(key, slot.first, header.row->text("fac_clt"));
    r.set("fac_ref", kFreeTextRef);
    r.set("fac_li1", text);
    data::fitToLayout(r, table);
    db.insert(table, r);
    tx.commit();
    // No refusal; the line is both first and last, and it adds no amount.
    return {{}, slot.first, slot.first, 0};
}

LinesWritten writeTextArticle(DocumentStore& store, DocKind kind, const DocumentKey& key,
                              const QString& ref, const QString& memo, int insertAt) {
    db::Database& db = store.db();
    const QString table = tablesOf(kind).lines;
    const QStringList rows = memoRows(memo);
    db::Transaction tx(db);
    const WritableHeader header = writableHeader(db, kind, key);
    if (!header.row) return refusedWith<LinesWritten>(header.refusal);
    // An empty memo returns after the header check with nothing written and nothing committed,
    // with ok() true and first left at 0.
    if (rows.isEmpty()) return {};
    const LineSlot slot = reserveSingleLine(db, table, key, rows.size(), insertAt);
    if (slot.first == 0) return refusedWith<LinesWritten>(slot.refusal);
    ensurePlaceholder(db, table, key);
    insertMemoRows(db, table, key, header.row->text("fac_clt"), ref, rows, slot.first);
    tx.commit();
    // A block of three rows starting at 7 gives last 9.
    return {{}, slot.first, slot.first + static_cast<int>(rows.size()) - 1, 0};
}

}  // namespace borvex::sales
