/*
 * Reads, lists and writes invoice and credit-note documents: header rows in strface and line rows
 * in strfacl of the store opened on veldanor.mdb. Browsing functions return query descriptions for
 * the caller to run. showDocument builds a DocumentView from one header row, the client's current
 * terms and the document's lines. createHeader, modifyHeader and deleteDocument each open a
 * db::Transaction first, run their checks inside it, and commit only after every check and write
 * has passed; an earlier return leaves the transaction uncommitted. Refusals from the sales
 * writers pass through ownRefusal, so the transferred case uses this module's own message.
 */
#include "nontracked/nontracked_documents.h"

#include <cmath>

#include "data/row_fit.h"
#include "partners/pickers.h"
#include "platform/db/prefix_match.h"
#include "platform/text/codes.h"
#include "platform/text/dates.h"
#include "platform/text/format_patterns.h"
#include "platform/text/number_text.h"
#include "sales/document_entry.h"
#include "sales/document_rows.h"
#include "sales/document_writer.h"
#include "sales/header_boxes.h"
#include "sales/numbering.h"
#include "shell/app_state.h"

namespace borvex::stock::nontracked {

namespace {

using sales::copyNumber;
using sales::copyText;
using sales::orderDateToStore;

using sales::DocKind;
using sales::DocumentKey;

// The invoice tables hold both kinds.
constexpr DocKind kTables = DocKind::Invoice;
const QString kHeaders = QStringLiteral("strface");
const QString kLines = QStringLiteral("strfacl");
// Rates (discount, escompte) and amounts (deposit, exemption, carriage) are both shown with two
// decimals; the amount pattern allows more integer digits.
const QString kRatePattern = QStringLiteral("#0.00");
const QString kAmountPattern = QStringLiteral("#####0.00");

// The veldanor refusals of the sales writers' answers.
QString ownRefusal(const QString& salesRefusal) {
    // Only the transferred-document refusal is reworded; every other message passes through
    // unchanged.
    if (salesRefusal == sales::msg::kTransferred) return msg::kTransferred;
    return salesRefusal;
}

}  // namespace

QString documentsPath(const shell::AppState& s) {
    // The file name is appended to rep_don as is, so rep_don must already end with a separator.
    // Backslashes become forward slashes so a Windows-style folder path still opens.
    return QString(s.rep_don + QLatin1String("veldanor.mdb")).replace('\\', '/');
}

sales::DocumentStore openDocuments(const shell::AppState& s) {
    // The continuous number series gives invoices and credit notes one shared numbering; the third
    // argument is passed empty.
    return sales::DocumentStore(documentsPath(s), sales::mainDatabasePath(s), {},
                                sales::NumberSeries::Continuous);
}

DocKind kindOf(const QString& typeDoc) {
    // Only the exact code "AVO" gives a credit note; empty text, lower-case "avo" or any other
    // code gives an invoice.
    return typeDoc == QLatin1String("AVO") ? DocKind::Credit : DocKind::Invoice;
}

// ---- Browsing ----

db::CursorQuery documentsQuery() {
    // Only rows with fac_lg 'ENT' are listed, ordered by fac_no.
    return {kHeaders, QStringLiteral("fac_lg = 'ENT'"), {}, QStringLiteral("fac_no")};
}

// The client code is bound as a parameter, never spliced into the SQL, and only 'ENT' header rows
// are listed.
ListQuery clientDocuments(const QString& client) {
    return {QStringLiteral("SELECT rowid, fac_no, fac_datf, fac_nom, fac_ht FROM strface WHERE "
                           "fac_clt = ? AND fac_lg = 'ENT' ORDER BY fac_no"),
            {client}};
}

DocumentView clearedDocument(const QString& monSoc) {
    DocumentView v;
    // Five empty address lines, so showDocument can write address[0] to address[4] by index.
    v.address = QStringList(5, QString());
    v.Txtmon = monSoc;
    return v;
}

QString documentTypeLabel(const QString& typeDoc) {
    if (typeDoc == QLatin1String("FAC")) return QStringLiteral("Facture");
    if (typeDoc == QLatin1String("AVO")) return QStringLiteral("Avoir");
    return QStringLiteral("Facture/Avoir");
}

DocumentView showDocument(db::Database& db, const db::Record& h, const QString& monSoc) {
    // Starts from the cleared view, so each box already has its default before the row's values
    // are copied in.
    DocumentView v = clearedDocument(monSoc);
    copyText(v.txtno, h, "fac_no");
    copyText(v.txtclt, h, "fac_clt");

    // The client's terms as they stand now.
    if (const auto c = db.selectOne(
            "SELECT clt_dep, clt_rgt, clt_rem FROM strclient WHERE clt_cod = ? ORDER BY rowid "
            "LIMIT 1",
            {v.txtclt})) {
        // These defaults are set only when the client row exists; the copies below then apply the
        // client's columns. With no client row, txtremc, txtdep and txtrglt keep the cleared
        // view's values and Lbldep is not looked up.
        v.txtremc = QStringLiteral("0");
        v.txtdep = kMainDepot;
        v.txtrglt = QStringLiteral("01");
        copyText(v.txtdep, *c, "clt_dep");
        copyText(v.txtrglt, *c, "clt_rgt");
        copyText(v.txtremc, *c, "clt_rem");
        // The depot label comes from strparam list "D"; an unknown code gives an empty label.
        v.Lbldep = partners::paramLabel(db, QStringLiteral("D"), v.txtdep).value_or(QString());
    }

    copyText(v.Txtnom, h, "fac_nom");
    for (int i = 0; i < 5; ++i)
        copyText(v.address[i], h, QStringLiteral("fac_l%1").arg(i + 1).toLatin1().constData());
    copyText(v.txtbtr, h, "fac_btr");
    copyText(v.txttrs, h, "fac_trs");
    v.Lbltrs = partners::paramLabel(db, QStringLiteral("E"), v.txttrs).value_or(QString());
    // A value that is not a stored date is ignored, and Mskdatf keeps the cleared view's value.
    if (sales::isStoredDate(h.text("fac_datf"))) v.Mskdatf = h.text("fac_datf");
    // A document without a valid date falls back to today's sort key.
    v.dateKey = text::isValidDate(v.Mskdatf) ? text::toSortKey(v.Mskdatf) : text::todaySortKey();
    copyText(v.txtrefc, h, "fac_refc");
    if (sales::isStoredDate(h.text("fac_datc"))) v.Mskdatc = h.text("fac_datc");
    copyText(v.Txtrep, h, "fac_rep");
    copyText(v.txtexp, h, "fac_exp");
    copyText(v.Txtmon, h, "fac_mon");
    v.lblmon = checkCurrency(db, v.Txtmon).label;
    copyNumber(v.Txteur, h, "fac_eur", QStringLiteral("General Number"));
    copyText(v.txtchr, h, "fac_chr");
    v.Lblchr = partners::paramLabel(db, QStringLiteral("H"), v.txtchr).value_or(QString());

    copyNumber(v.txtrem, h, "fac_rem", kRatePattern);
    copyNumber(v.txtesc, h, "fac_esc", kRatePattern);
    copyNumber(v.txtacpt, h, "fac_acpt", kAmountPattern);
    copyNumber(v.Txtexo, h, "fac_exo", kAmountPattern);
    copyNumber(v.Txtport, h, "fac_port", kAmountPattern);
    copyText(v.txtfco, h, "fac_fco");
    // The payment mode stored with the document; the client's only for a document that has
    // none yet.
    v.lblrgt = h.text("fac_rglt").isEmpty() ? v.txtrglt : h.text("fac_rglt");
    v.lbllibrgt = partners::paymentModeLabel(db, v.lblrgt).value_or(QString());
    if (sales::isStoredDate(h.text("fac_ech"))) v.Mskedat = h.text("fac_ech");
    v.tot_ht = h.number("fac_ht");
    v.mnt_port = h.number("fac_port");
    v.mnt_exo = h.number("fac_exo");

    const DocumentKey key = keyOf(h);
    if (lineCount(db, key) > 0) {
        v.typeDoc = QStringLiteral("FAC");
        if (const auto negative = db.selectOne(
                "SELECT fac_dep FROM strfacl WHERE fac_aa = ? AND fac_no = ? AND fac_lg <> '000' "
                "AND fac_qte < 0 ORDER BY fac_lg, rowid LIMIT 1",
                {key.year, key.number})) {
            v.typeDoc = QStringLiteral("AVO");
            v.txtavodep = negative->text("fac_dep");
        }
    }
    // The label follows typeDoc, so an empty typeDoc gives "Facture/Avoir".
    v.Lbltypdoc = documentTypeLabel(v.typeDoc);
    return v;
}

// Rows are bound by year and number, the placeholder "000" is left out, and rowid orders lines
// that share an fac_lg.
ListQuery documentLines(const DocumentKey& key) {
    // A text row's fac_remx counts the rows of its block for the printers: no discount to show.
    return {QStringLiteral("SELECT rowid, fac_lg, fac_ref, fac_li1, fac_qte, fac_px, CASE WHEN "
                           "COALESCE(fac_qte, 0) = 0 THEN NULL ELSE fac_remx END AS fac_remx, "
                           "fac_pv, fac_ht, fac_tva, fac_ttc FROM strfacl WHERE fac_aa = ? AND "
                           "fac_no = ? AND fac_lg <> '000' ORDER BY fac_lg, rowid"),
            {key.year, key.number}};
}

// ---- Client ----

QString clientCode(const QString& typed) {
    // Blanks around the typed code are removed before padding, so " 123 " pads the same as "123".
    return text::padCode(typed.trimmed(), 6);
}

ClientFill loadClient(db::Database& db, const QString& code, bool creating) {
    ClientFill f;
    // When a code appears more than once, the first row in rowid order is used.
    const auto c =
        db.selectOne("SELECT * FROM strclient WHERE clt_cod = ? ORDER BY rowid LIMIT 1", {code});
    if (!c) {
        f.refusal = Refusal(msg::kUnknownCode, QStringLiteral("txtclt"), QString());
        return f;
    }
    // The billing refusal applies only while creating, so an existing document can still show a
    // client marked "N".
    if (creating && c->text("clt_fac") == QLatin1String("N")) {
        f.refusal = Refusal(msg::kNoBilling, QStringLiteral("txtclt"), QString());
        return f;
    }
    f.Txtnom = c->text("clt_nom");
    // f.address starts empty, so it always ends with exactly the five clt_l columns.
    for (int i = 1; i <= 5; ++i) f.address << c->text(QStringLiteral("clt_l%1").arg(i));
    f.txtdep = c->text("clt_dep");
    f.Lbldep = partners::paramLabel(db, QStringLiteral("D"), f.txtdep).value_or(QString());
    f.Txtrep = c->text("clt_rep");
    f.txtexp = c->text("clt_exp");
    f.txtrglt = c->text("clt_rgt");
    f.txtremc = c->text("clt_rem");
    // While creating, the five clt_fac columns replace the whole address only if at least one is
    // non-empty. Example: only clt_fac3 filled gives ["", "", value, "", ""].
    if (creating) {
        QStringList billing;
        bool any = false;
        for (int i = 1; i <= 5; ++i) {
            billing << c->text(QStringLiteral("clt_fac%1").arg(i));
            any = any || !billing.last().isEmpty();
        }
        if (any) f.address = billing;
    }
    return f;
}

ListQuery allClients(const QString& orderBy) {
    QString sql = QStringLiteral("SELECT rowid, clt_cod, clt_nom, clt_l5 FROM strclient");
    // The picker's column name goes through Database::quoted. Without it, rows come in table
    // order.
    if (!orderBy.isEmpty()) sql += QStringLiteral(" ORDER BY ") + db::Database::quoted(orderBy);
    return {sql, {}};
}

// ---- Codes ----

CodeCheck checkParamCode(db::Database& db, const QString& letter, const QString& typed) {
    CodeCheck c;
    // The code is upper-cased before lookup. found reflects only whether paramLabel returned a
    // value, even if that value is an empty label.
    c.code = typed.toUpper();
    const std::optional<QString> label = partners::paramLabel(db, letter, c.code);
    c.found = label.has_value();
    c.label = label.value_or(QString());
    return c;
}

ListQuery paramList(const QString& letter, const QString& orderBy) {
    QString sql = QStringLiteral("SELECT rowid, num_par, lib_par FROM strparam WHERE cod_par = ?");
    // An explicit column always wins. Otherwise only list "H" is sorted, by label with a collation
    // named FRENCH that the connection must provide; rowid breaks ties.
    if (!orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + db::Database::quoted(orderBy);
    else if (letter == QLatin1String("H"))
        sql += QStringLiteral(" ORDER BY lib_par COLLATE FRENCH, rowid");
    return {sql, {letter}};
}

// ---- Header save ----

using sales::plain::headerValues;

HeaderSaved createHeader(sales::DocumentStore& store, DocKind kind, const HeaderInput& in) {
    HeaderSaved out;
    // The transaction is opened before checkHeader, so the checks, the numbering and the insert
    // all happen in one transaction.
    db::Transaction tx(store.db());
    out.refusal = checkHeader(store.db(), in);
    if (out.refusal) return out;
    const sales::HeaderValues h = headerValues(in);
    // Written by the footer; the patient is not kept here.
    db::Record extra;
    extra.set("fac_rglt", QVariant());
    extra.set("fac_pat", QVariant());
    extra.set("fac_ht", 0.0);
    extra.set("fac_exo", 0.0);
    extra.set("fac_port", 0.0);
    // insertDocument numbers and writes the header with the extra columns. Its refusal is passed
    // on unchanged, without ownRefusal.
    const sales::Created c = sales::insertDocument(store, kind, h, extra);
    if (!c.ok()) {
        out.refusal = Refusal(c.refusal);
        return out;
    }
    tx.commit();
    out.key = c.key;
    // The currency lookup runs after commit; it only reads.
    const CurrencyCheck currency = checkCurrency(store.db(), in.Txtmon);
    out.lblmon = currency.label;
    out.Txteur = currency.euro;
    return out;
}

HeaderSaved modifyHeader(sales::DocumentStore& store, const DocumentKey& key,
                         const HeaderInput& in) {
    HeaderSaved out;
    db::Database& db = store.db();
    db::Transaction tx(db);
    // A missing or transferred document is refused before the input is checked, so such a document
    // is refused whatever was typed.
    const sales::WritableHeader header = sales::writableHeader(db, kTables, key);
    if (!header.row) {
        out.refusal = Refusal(ownRefusal(header.refusal));
        return out;
    }
    out.refusal = checkHeader(db, in);
    if (out.refusal) return out;
    // Only these columns are written. The client, dates and currency in `in` are checked but not
    // stored, and fac_cpt returns to "N".
    db::Record v;
    v.set("fac_refc", in.txtrefc);
    v.set("fac_datc", sales::orderDateToStore(in.Mskdatc));
    v.set("fac_pat", QVariant());
    v.set("fac_btr", in.txtbtr);
    v.set("fac_chr", in.txtchr);
    v.set("fac_trs", in.txttrs);
    v.set("fac_cpt", QStringLiteral("N"));
    // The values are fitted to the strface column layout before the row is updated by its rowid.
    data::fitToLayout(v, kHeaders);
    db.updateRowid(kHeaders, header.row->value("rowid").toLongLong(), v);
    tx.commit();
    out.key = key;
    const CurrencyCheck currency = checkCurrency(db, in.Txtmon);
    out.lblmon = currency.label;
    out.Txteur = currency.euro;
    return out;
}

QString returnDepotOrMain(const QString& box) {
    // Only an empty box falls back to "001"; a box holding blanks is returned as typed.
    return box.isEmpty() ? kMainDepot : box;
}

// ---- Modification ----

std::optional<QString> modificationRefusal(db::Database& db, const DocumentKey& key) {
    // The same writableHeader check that modifyHeader and deleteDocument apply; nullopt means the
    // document may be modified.
    const sales::WritableHeader header = sales::writableHeader(db, kTables, key);
    if (header.row) return std::nullopt;
    return ownRefusal(header.refusal);
}

bool modificationCodeAccepted(const QString& typed, const QString& code) {
    // An empty typed code is always refused, even if the setting is empty. Upper-casing both sides
    // makes "abc" match "ABC", while " ABC" with a blank does not match.
    return !typed.isEmpty() && typed.toUpper() == code.toUpper();
}

// ---- Closing ----

sales::Outcome deleteDocument(sales::DocumentStore& store, const DocumentKey& key) {
    db::Database& db = store.db();
    db::Transaction tx(db);
    const sales::WritableHeader header = sales::writableHeader(db, kTables, key);
    if (!header.row) return sales::Outcome::refused(ownRefusal(header.refusal));
    // Each article line gave its quantity to the stock: it comes back.
    db.exec(
        "UPDATE strarticle SET art_stk = COALESCE(art_stk, 0) + (SELECT TOTAL(l.fac_qte) FROM "
        "strfacl l WHERE l.fac_aa = ? AND l.fac_no = ? AND l.fac_lg <> '000' AND l.fac_ref = "
        "strarticle.art_ref) WHERE art_aig IN ('O', 'K') AND art_ref IN (SELECT fac_ref FROM "
        "strfacl WHERE fac_aa = ? AND fac_no = ? AND fac_lg <> '000' AND fac_qte <> 0)",
        {key.year, key.number, key.year, key.number});
    // Every line is removed, including the placeholder "000", then the header; both deletes are
    // committed together with the stock update.
    db.exec("DELETE FROM strfacl WHERE fac_aa = ? AND fac_no = ?", {key.year, key.number});
    db.exec("DELETE FROM strface WHERE fac_aa = ? AND fac_no = ?", {key.year, key.number});
    tx.commit();
    return sales::Outcome::done();
}

}  // namespace borvex::stock::nontracked
