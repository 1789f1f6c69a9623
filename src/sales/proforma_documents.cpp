/*
 * Handles proformas, or quotes, kept in proforma.mdb and opened as a DocumentStore beside the main
 * database. Variant helpers choose the window title, captions and line-grid columns from the
 * AppState installation codes. Header writes run in one transaction: the header is checked through
 * plain::checkHeader, strface is inserted or updated, and the currency label and rate are reported
 * back. Line writes go by article genre to writeFreeText, writeTextBlock or writeArticleLine, and
 * each needs a writable header. ownRefusal turns the sales texts about transferred and unknown
 * documents into proforma wording.
 */
#include "sales/proforma_documents.h"

#include <cmath>

#include "data/row_fit.h"
#include "partners/pickers.h"
#include "platform/db/prefix_match.h"
#include "platform/text/codes.h"
#include "platform/text/dates.h"
#include "platform/text/format_patterns.h"
#include "platform/text/number_text.h"
#include "sales/document_rows.h"
#include "sales/document_writer.h"
#include "sales/header_boxes.h"
#include "sales/numbering.h"
#include "shell/app_state.h"

namespace borvex::sales::proforma {

namespace {

const QString kHeaders = QStringLiteral("strface");
const QString kLines = QStringLiteral("strfacl");
const QString kRatePattern = QStringLiteral("#0.00");
const QString kAmountPattern = QStringLiteral("#####0.00");
const QString kNewMark = QStringLiteral("N");

// plain::checkHeader receives only the client, both dates and the currency; every other field it
// might look at is left empty.
plain::HeaderInput checkedFields(const HeaderInput& in) {
    plain::HeaderInput c;
    c.txtclt = in.txtclt;
    c.Mskdatc = in.Mskdatc;
    c.Mskdatf = in.Mskdatf;
    c.Txtmon = in.Txtmon;
    return c;
}

// Only the transferred and unknown-document sales texts are reworded; any other refusal passes
// through unchanged.
QString ownRefusal(const QString& salesRefusal) {
    if (salesRefusal == sales::msg::kTransferred) return msg::kTransferredNotModifiable;
    if (salesRefusal == sales::msg::kUnknownDocument) return msg::kUnknownNumber;
    return salesRefusal;
}

// An unknown code leaves both the label and the euro text empty, because checkCurrency returns an
// unfound result.
void setCurrency(HeaderSaved& out, db::Database& db, const QString& code) {
    const plain::CurrencyCheck currency = plain::checkCurrency(db, code);
    out.lblmon = currency.label;
    out.Txteur = currency.euro;
}

}  // namespace

// ---- Files and variants ----

QString proformaFolder(const shell::AppState& s) {
    return shell::salesFolder(s, shell::SalesRule::WithoutAlternate);
}

QString proformaPath(const shell::AppState& s) {
    // Folder and file name are joined first; then every backslash becomes a forward slash.
    return QString(proformaFolder(s) + QLatin1String("proforma.mdb")).replace('\\', '/');
}

DocumentStore openProformas(const shell::AppState& s) {
    return DocumentStore(proformaPath(s), mainDatabasePath(s), {},
                         NumberSeries::AfterLastRowAllYears);
}

bool quoteVariant(const shell::AppState& s) {
    return shell::isUserFolderKR(s);
}

QString windowTitle(const shell::AppState& s) {
    // The title is decided here from cod_uti, cod_inst and cod_acc directly, not through
    // quoteVariant.
    const bool userFolder = !s.cod_uti.isEmpty() &&
                            ((s.cod_inst == QLatin1String("KA") && s.cod_acc == QLatin1String("KR")) ||
                             s.cod_inst == QLatin1String("KF"));
    return userFolder ? QStringLiteral("Gestion des Devis") : QStringLiteral("Gestion des Proformas");
}

QString patientCaption(const shell::AppState& s) {
    return quoteVariant(s) ? QStringLiteral("Suivi par ") : QStringLiteral("Patient :");
}

QString linesGridName(const shell::AppState& s) {
    // The installation codes KF, KJ and KD take precedence over the quote variant.
    if (shell::oneOf(s.cod_inst, {"KF", "KJ", "KD"})) return QStringLiteral("DBGrid2kj");
    if (quoteVariant(s)) return QStringLiteral("DBGrid2kr");
    return QStringLiteral("DBGrid2");
}

QList<ui::GridColumn> linesGridColumns(const shell::AppState& s) {
    const QString name = linesGridName(s);
    // Example: DBGrid2kj shows fac_fref after Référence and a TIPS column; DBGrid2kr shows libellé
    // and Remise in place of TIPS/LPP; every grid ends with HOMOLOGATION and Ref/fourn.
    QList<ui::GridColumn> c{{"fac_no", "N°", 700}, {"fac_lg", "lig", 450},
                            {"fac_ref", "Référence", 1300}};
    if (name == QLatin1String("DBGrid2kj"))
        c << ui::GridColumn{"fac_fref", "référence/fourn", 1200};
    else
        c << ui::GridColumn{"fac_li1", "libellé", 3000};
    c << ui::GridColumn{"fac_qte", "qté", 500, "General Number"}
      << ui::GridColumn{"fac_pv", "PU HT", 900, "Fixed"};
    if (name == QLatin1String("DBGrid2kr"))
        c << ui::GridColumn{"fac_remx", "Remise", 600, "Fixed"};
    else
        c << ui::GridColumn{"fac_tip", name == QLatin1String("DBGrid2kj") ? "TIPS" : "TIPS/LPP",
                            1000};
    c << ui::GridColumn{"fac_nho", "HOMOLOGATION", 1200}
      << ui::GridColumn{"fac_fref", "Ref/fourn", 1000};
    return c;
}

// ---- Browsing ----

db::CursorQuery headersQuery(bool byNumber) {
    // Browsing by number sorts on fac_no; otherwise the sort column is left empty.
    return {kHeaders, {}, {}, byNumber ? QStringLiteral("fac_no") : QString()};
}

shell::GridQuery clientProformas(const QString& client) {
    return {QStringLiteral("SELECT rowid, fac_no, fac_datf, fac_clt, fac_nom, fac_l1, fac_l5, "
                           "fac_pat FROM strface WHERE fac_clt = ? ORDER BY rowid"),
            {client}};
}


ProformaView clearedProforma(const QString& monSoc) {
    ProformaView v;
    // Five empty address lines, so showProforma can write each one by index.
    v.address = QStringList(5, QString());
    v.Txtmon = monSoc;
    return v;
}

ProformaView showProforma(db::Database& db, const db::Record& h, const QString& monSoc) {
    ProformaView v = clearedProforma(monSoc);
    copyText(v.txtno, h, "fac_no");
    copyText(v.txtclt, h, "fac_clt");

    // The client's terms as the file holds them now; the depot of the lines is the main one.
    v.txtremc = QStringLiteral("0");
    v.txtdep = QStringLiteral("001");
    v.txtrglt = QStringLiteral("01");
    // The defaults above (no discount, depot 001, payment mode 01) stay when the client code has
    // no strclient row.
    if (const auto c = db.selectOne(
            "SELECT clt_rgt, clt_rem, clt_memo FROM strclient WHERE clt_cod = ? ORDER BY rowid "
            "LIMIT 1",
            {v.txtclt})) {
        copyText(v.txtrglt, *c, "clt_rgt");
        copyText(v.txtremc, *c, "clt_rem");
        v.memo = c->text("clt_memo");
    }

    copyText(v.Txtnom, h, "fac_nom");
    for (int i = 0; i < 5; ++i)
        copyText(v.address[i], h, QStringLiteral("fac_l%1").arg(i + 1).toLatin1().constData());
    copyText(v.txtpat, h, "fac_pat");
    // Only a value isStoredDate accepts replaces the empty mask; otherwise dateKey stays empty.
    if (isStoredDate(h.text("fac_datf"))) {
        v.Mskdatf = h.text("fac_datf");
        v.dateKey = text::toSortKey(v.Mskdatf);
    }
    copyText(v.txtrefc, h, "fac_refc");
    if (isStoredDate(h.text("fac_datc"))) v.Mskdatc = h.text("fac_datc");
    copyText(v.Txtrep, h, "fac_rep");
    copyText(v.txtexp, h, "fac_exp");
    copyText(v.Txtmon, h, "fac_mon");
    v.lblmon = plain::checkCurrency(db, v.Txtmon).label;
    copyNumber(v.Txteur, h, "fac_eur", QStringLiteral("General Number"));

    copyNumber(v.txtrem, h, "fac_rem", kRatePattern);
    copyNumber(v.txtesc, h, "fac_esc", kRatePattern);
    copyNumber(v.txtacpt, h, "fac_acpt", kAmountPattern);
    copyNumber(v.Txtexo, h, "fac_exo", kAmountPattern);
    copyNumber(v.Txtport, h, "fac_port", kAmountPattern);
    copyText(v.txtfco, h, "fac_fco");
    // An empty fac_rglt falls back to txtrglt as set above from the client or the "01" default.
    v.lblrgt = h.text("fac_rglt").isEmpty() ? v.txtrglt : h.text("fac_rglt");
    // value_or gives an empty label when paymentModeLabel returns nothing.
    v.lbllibrgt = partners::paymentModeLabel(db, v.lblrgt).value_or(QString());
    if (isStoredDate(h.text("fac_ech"))) v.Mskedat = h.text("fac_ech");
    v.mnt_port = h.number("fac_port");
    v.mnt_exo = h.number("fac_exo");
    // Only flags the document; showProforma itself refuses nothing.
    v.transferred = h.text("fac_cpt") == kTransferredMark;
    return v;
}

// ---- Client ----

ClientFill loadClient(db::Database& db, const QString& code, bool checkBilling) {
    ClientFill f;
    const auto c =
        db.selectOne("SELECT * FROM strclient WHERE clt_cod = ? ORDER BY rowid LIMIT 1", {code});
    if (!c) {
        f.refusal = msg::kUnknownCode;
        return f;
    }
    // Billing is checked only on request, and both refusals return before any field is filled.
    if (checkBilling && c->text("clt_fac") == QLatin1String("N")) {
        f.refusal = msg::kNoBilling;
        return f;
    }
    // Every field, an empty one too: nothing of a client chosen before stays.
    f.Txtnom = c->text("clt_nom");
    for (int i = 1; i <= 5; ++i) f.address << c->text(QStringLiteral("clt_l%1").arg(i));
    f.txtdep = c->text("clt_dep");
    f.Txtrep = c->text("clt_rep");
    f.txtexp = c->text("clt_exp");
    f.txtrglt = c->text("clt_rgt");
    f.txtremc = c->text("clt_rem");
    f.memo = c->text("clt_memo");
    return f;
}

shell::GridQuery clientsByTown(const QString& typed) {
    const QString start = typed.trimmed();
    QString sql = QStringLiteral("SELECT rowid, clt_cod, clt_nom, clt_l5 FROM strclient");
    QVariantList params;
    // An empty or blank typed text lists every client, ordered by town clt_l5 then rowid.
    if (!start.isEmpty()) {
        sql += QStringLiteral(" WHERE ") + db::beginsWithClause(QStringLiteral("clt_l5"));
        params = db::beginsWithBounds(start);
    }
    return {sql + QStringLiteral(" ORDER BY clt_l5 COLLATE FRENCH, rowid"), params};
}

// ---- Header save ----

HeaderSaved createProforma(DocumentStore& store, const HeaderInput& in) {
    HeaderSaved out;
    // Commit happens only after a successful insert; every early return leaves tx without a
    // commit.
    db::Transaction tx(store.db());
    out.refusal = plain::checkHeader(store.db(), checkedFields(in));
    if (out.refusal) return out;
    HeaderValues h = plain::sharedHeaderValues(in);
    h.patient = in.txtpat;
    // No voucher, carrier or surgeon; the payment mode is the footer's.
    db::Record extra;
    // The payment mode, voucher, carrier and surgeon are stored as Null, and ht, exo and port
    // start at zero.
    for (const char* column : {"fac_rglt", "fac_btr", "fac_trs", "fac_chr"})
        extra.set(column, QVariant());
    for (const char* column : {"fac_ht", "fac_exo", "fac_port"}) extra.set(column, 0.0);
    const Created c = insertDocument(store, kTables, h, extra);
    if (!c.ok()) {
        // The insert's refusal text is passed back, and nothing is committed.
        out.refusal = stock::Refusal(c.refusal);
        return out;
    }
    tx.commit();
    out.key = c.key;
    // The currency is read after the commit, from the typed code.
    setCurrency(out, store.db(), in.Txtmon);
    return out;
}

HeaderSaved modifyProforma(DocumentStore& store, const DocumentKey& key, const HeaderInput& in) {
    HeaderSaved out;
    db::Database& db = store.db();
    db::Transaction tx(db);
    // The refusal from writableHeader goes through ownRefusal so the window shows proforma
    // wording.
    const WritableHeader header = writableHeader(db, kTables, key);
    if (!header.row) {
        out.refusal = stock::Refusal(ownRefusal(header.refusal));
        return out;
    }
    // The header is checked only once it is found writable, so an unknown or transferred number is
    // reported before any field error.
    out.refusal = plain::checkHeader(db, checkedFields(in));
    if (out.refusal) return out;
    // Only order reference, order date, patient, voucher and carrier are rewritten, and fac_cpt is
    // set to "N"; client, dates and currency keep their stored values even though they were
    // checked.
    db::Record v;
    v.set("fac_refc", in.txtrefc);
    v.set("fac_datc", orderDateToStore(in.Mskdatc));
    v.set("fac_pat", in.txtpat);
    v.set("fac_btr", QVariant());
    v.set("fac_trs", QVariant());
    v.set("fac_cpt", kNewMark);
    data::fitToLayout(v, kHeaders);
    db.updateRowid(kHeaders, header.row->value("rowid").toLongLong(), v);
    tx.commit();
    out.key = key;
    // The label comes from the stored fac_mon, because the update does not change the currency.
    setCurrency(out, db, header.row->text("fac_mon"));
    return out;
}

// Same test as modifyProforma but with no write: nullopt means the document may be changed.
std::optional<QString> modificationRefusal(db::Database& db, const DocumentKey& key) {
    const WritableHeader header = writableHeader(db, kTables, key);
    if (header.row) return std::nullopt;
    return ownRefusal(header.refusal);
}

// ---- Deletion ----

Outcome deleteProforma(DocumentStore& store, const DocumentKey& key) {
    db::Database& db = store.db();
    db::Transaction tx(db);
    // Only a transferred header refuses; when the header is missing, both deletes affect no rows
    // and the call still succeeds.
    if (const auto h = headerRow(db, kTables, key); h && h->text("fac_cpt") == kTransferredMark)
        return Outcome::refused(msg::kTransferred);
    // Lines are deleted first, then the header, and both are committed together.
    db.exec("DELETE FROM strfacl WHERE fac_aa = ? AND fac_no = ?", {key.year, key.number});
    db.exec("DELETE FROM strface WHERE fac_aa = ? AND fac_no = ?", {key.year, key.number});
    tx.commit();
    return Outcome::done();
}

// ---- Lines ----

int lastLine(db::Database& db, const DocumentKey& key) {
    return lastLineNumber(db, kLines, key);
}

int insertionProposal(db::Database& db, const DocumentKey& key) {
    // A last line below 1 counts as 1, so an empty document proposes 1 + kSingleStep.
    return std::max(lastLine(db, key), 1) + kSingleStep;
}

InsertNumber checkInsertNumber(db::Database& db, const DocumentKey& key, const QString& typed) {
    InsertNumber out;
    const std::optional<double> n = text::parseNumber(typed);
    // Example: "3" gives 3; "0", "-2", "2.5" or text that is not a number return no text, number
    // or refusal.
    if (!n || *n < 1 || *n != std::floor(*n)) return out;  // emptied, the focus stays
    const int number = static_cast<int>(*n);
    // The text is set even when the number is taken, so the box shows the lineCode form beside the
    // refusal.
    out.text = lineCode(number);
    if (lineNumberUsed(db, kLines, key, number))
        out.refusal = msg::kLineExists;
    else
        out.number = number;
    return out;
}

ArticleMatch findArticle(db::Database& db, const QString& typed) {
    ArticleMatch m;
    m.ref = typed.toUpper();
    // The free-text reference is matched after uppercasing and needs no article row.
    if (m.ref == kFreeText) {
        m.kind = ArticleMatch::Kind::FreeText;
        m.aig = kTextGenre;
        return m;
    }
    // LIMIT 2 is enough to tell none, one and several prefix matches apart; with none or several,
    // ref stays the uppercased typed text.
    const QVector<db::Record> rows = db.select(
        QStringLiteral("SELECT art_ref, art_aig FROM strarticle WHERE ") +
            db::beginsWithClause(QStringLiteral("art_ref")) +
            QStringLiteral(" ORDER BY art_ref, rowid LIMIT 2"),
        db::beginsWithBounds(m.ref.trimmed()));
    if (rows.isEmpty()) return m;
    if (rows.size() > 1) {
        m.kind = ArticleMatch::Kind::Several;
        return m;
    }
    m.kind = ArticleMatch::Kind::One;
    // A single match replaces the typed prefix with the full article reference.
    m.ref = rows[0].text("art_ref");
    m.aig = rows[0].text("art_aig");
    return m;
}

PricingContext pricingContext(const QString& client, const QString& clientClass,
                              const QString& vatRegime, const QString& dateKey, bool quote) {
    PricingContext c;
    c.client = client;
    c.clientClass = clientClass;
    c.vatRegime = vatRegime;
    c.dateKey = dateKey;
    c.thirdLabel = quote;
    c.expandMulti = false;  // a proforma keeps "MULTI" as it stands
    return c;
}

QString priceCaption(const QString& tar) {
    // Any tariff other than "H" is shown as including VAT.
    return pricesIncludeVat(tar) ? msg::kPricesIncludingVat : msg::kPricesExcludingVat;
}

namespace {

// A text article: its text's rows, then its label, numbered one after the other.
LinesWritten writeTextBlock(DocumentStore& store, const DocumentKey& key, const LineInput& in) {
    db::Database& db = store.db();
    const QStringList rows = memoRows(in.memo);
    db::Transaction tx(db);
    const WritableHeader header = writableHeader(db, kTables, key);
    if (!header.row) return refusedWith<LinesWritten>(header.refusal);
    // Example: a memo of 3 rows reserves 4 lines, slot.first to slot.first + 3, with the memo rows
    // first and the label last.
    const int count = static_cast<int>(rows.size()) + 1;
    const LineSlot slot = reserveSingleLine(db, kLines, key, count, in.insertAt);
    // A slot starting at 0 means no room, and its refusal is returned before anything is written.
    if (slot.first == 0) return refusedWith<LinesWritten>(slot.refusal);
    ensurePlaceholder(db, kLines, key);
    const QString client = header.row->text("fac_clt");
    insertMemoRows(db, kLines, key, client, in.ref, rows, slot.first);
    db::Record label = emptyLineRow(key, slot.first + count - 1, client);
    label.set("fac_ref", in.ref);
    label.set("fac_li1", in.li1);
    label.set("fac_tva", QStringLiteral("0"));
    label.set("fac_dep", in.depot);
    db.insert(kLines, label);
    // The block's first row tells the print how many rows follow under the reference.
    db.exec("UPDATE strfacl SET fac_remx = ? WHERE fac_aa = ? AND fac_no = ? AND fac_lg = ?",
            {double(count), key.year, key.number, lineCode(slot.first)});
    tx.commit();
    // The returned range covers the memo rows and the label.
    return {{}, slot.first, slot.first + count - 1, 0};
}

}  // namespace

LineSaved saveLine(DocumentStore& store, const DocumentKey& key, const LineInput& in) {
    LineSaved out;
    const bool text = in.aig == kTextGenre;
    const auto refuse = [&out](const QString& message, const char* focus) {
        out.refusal = stock::Refusal(message, QString::fromLatin1(focus));
        return out;
    };
    // Checks run in this order: missing number during insertion, missing reference, text article
    // during insertion, then a pending number not yet accepted; each names the box to focus.
    if (in.numberPending && in.numberBox.trimmed().isEmpty())
        return refuse(msg::kLineRequired, "txtlg");
    if (in.ref.trimmed().isEmpty()) return refuse(msg::kReferenceRequired, "txtref");
    if (in.numberPending && text) {
        out.refusal = stock::Refusal(msg::kNoTextInsertion, QStringLiteral("txtref"), QString());
        return out;
    }
    // A number typed for an insertion and not accepted.
    if (in.numberPending) return refuse(msg::kLineRequired, "txtlg");

    LinesWritten written;
    // The free-text reference writes a single label, other text articles write a memo block, and
    // every other article writes a priced line.
    if (text && in.ref == kFreeText) {
        written = writeFreeText(store, kTables, key, in.li1, in.insertAt);
    } else if (text) {
        written = writeTextBlock(store, key, in);
    } else {
        LineRequest r;
        r.price = in.price;
        r.price.ref = in.ref;
        r.price.li1 = in.li1;
        r.qte = in.qte;
        r.depot = in.depot;
        r.insertAt = in.insertAt;
        r.thirdLabel = in.thirdLabel;
        // Proformas fall back to 19.6 percent VAT and never move stock.
        r.vatDefault = VatDefault::Always196;
        r.movesStock = false;
        written = writeArticleLine(store, kTables, key, r);
    }
    if (!written.ok()) {
        out.refusal = stock::Refusal(ownRefusal(written.refusal), QStringLiteral("txtref"));
        // Only the document-full refusal ends line entry; other refusals keep the focus on the
        // reference.
        out.entryEnds = written.refusal == sales::msg::kDocumentFull;
        return out;
    }
    out.first = written.first;
    out.last = written.last;
    return out;
}

Outcome deleteLine(DocumentStore& store, const DocumentKey& key, qint64 rowid) {
    db::Database& db = store.db();
    db::Transaction tx(db);
    const WritableHeader header = writableHeader(db, kTables, key);
    if (!header.row) return Outcome::refused(ownRefusal(header.refusal));
    // The rowid must still belong to this document and must not be the '000' placeholder; if no
    // row is deleted the line is reported gone and tx is not committed.
    const int removed = db.exec(
        "DELETE FROM strfacl WHERE rowid = ? AND fac_aa = ? AND fac_no = ? AND fac_lg <> '000'",
        {rowid, key.year, key.number});
    if (removed == 0) return Outcome::refused(msg::kLineGone);
    tx.commit();
    return Outcome::done();
}

}  // namespace borvex::sales::proforma
