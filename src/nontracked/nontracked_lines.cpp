/*
 * Drives the entry of one document line: choosing its number for an addition or an insertion,
 * finding and pricing its article, checking the typed quantity, price and discount, then writing
 * or deleting the line. Each step returns a small struct with either formatted box texts or a
 * Refusal naming the box to focus. Nothing is written until saveLine, which parses every typed
 * value again and hands the line to the sales writers. deleteLine runs in its own transaction and
 * gives a deleted article line's quantity back to stock.
 */
#include "nontracked/nontracked_lines.h"

#include <cmath>

#include "platform/db/prefix_match.h"
#include "platform/text/codes.h"
#include "platform/text/format_patterns.h"
#include "platform/text/number_text.h"
#include "sales/document_rows.h"
#include "sales/document_writer.h"
#include "sales/numbering.h"
#include "sales/outcome.h"
#include "sales/pricing.h"

namespace borvex::stock::nontracked {

namespace {

using sales::DocKind;
using sales::DocumentKey;

const QString kLines = QStringLiteral("strfacl");
const QString kQuantityPattern = QStringLiteral("####0.00");
const QString kPricePattern = QStringLiteral("#####0.00");
const QString kDiscountPattern = QStringLiteral("#0.00");

// A typed number: "," or "." as decimal separator; empty reads 0; nullopt for anything else.
std::optional<double> typedNumber(const QString& typed) {
    // A blank box reads 0, so an untouched field never refuses; any other unparseable text gives
    // nullopt.
    if (typed.trimmed().isEmpty()) return 0.0;
    return text::parseNumber(typed);
}

// The writers' refusals as this window words them.
QString ownRefusal(const QString& salesRefusal) {
    // Two writer refusals are reworded for this window; every other message passes through
    // unchanged.
    if (salesRefusal == sales::msg::kLineExists) return msg::kLineExists;
    if (salesRefusal == sales::msg::kTransferred)
        return QStringLiteral("Document transféré non modifiable");
    return salesRefusal;
}

// Genres written as priced article lines; 'T' is handled as text separately, and any other genre
// writes nothing in saveLine.
bool isArticleGenre(const QString& aig) {
    return aig == QLatin1String("K") || aig == QLatin1String("O") || aig == QLatin1String("N");
}

}  // namespace

// ---- Starting a line ----

LineStart startAddition(db::Database& db, const DocumentKey& key) {
    const QString last = sales::lineCode(sales::lastLineNumber(db, kLines, key));
    return {last, last};
}

LineStart startInsertion(db::Database& db, const DocumentKey& key) {
    const int last = sales::lastLineNumber(db, kLines, key);
    const int proposal = (last == 0 ? 1 : last) + sales::kSingleStep;
    return {QString::number(proposal), sales::lineCode(proposal)};
}

InsertNumber checkInsertNumber(db::Database& db, const DocumentKey& key, const QString& typed) {
    InsertNumber out;
    const std::optional<double> n = text::parseNumber(typed);
    // Refuses non-numbers, negatives and fractions such as "4.5" or "-2", and keeps the typed text
    // in txtlg.
    if (!n || *n < 0 || *n != std::floor(*n)) {
        out.refusal = Refusal(msg::kBadLineNumber, QStringLiteral("txtlg"));
        out.txtlg = typed;
        return out;
    }
    const int number = static_cast<int>(*n);
    // Zero empties the box: neither accepted nor refused.
    if (number == 0) {
        out.emptied = true;
        return out;
    }
    // txtlg shows the padded code even when one of the refusals below follows.
    out.txtlg = sales::lineCode(number);
    if (number > sales::kMaxLine) {
        out.refusal = Refusal(msg::kDocumentFull, QStringLiteral("txtlg"));
        return out;
    }
    if (sales::lineNumberUsed(db, kLines, key, number)) {
        out.refusal = Refusal(msg::kLineExists, QStringLiteral("txtlg"));
        return out;
    }
    out.accepted = true;
    out.number = number;
    // The box then shows number - kSingleStep. When that text reaches saveLine's insertion path,
    // adding kSingleStep gives back the accepted number.
    out.txtlg = QString::number(number - sales::kSingleStep);
    return out;
}

// ---- The article of a line ----

ListQuery articlePicker(const QString& prefix, const QString& orderBy) {
    // Genre 'O' articles are left out. Since findArticle uses this query too, they cannot be
    // picked by typing either.
    QString sql = QStringLiteral(
        "SELECT rowid, art_ref, art_li1, art_fam, art_tip, art_lpp, art_aig FROM strarticle "
        "WHERE art_aig <> 'O'");
    QVariantList params;
    if (!prefix.isEmpty()) {
        sql += QStringLiteral(" AND ") + db::beginsWithClause(QStringLiteral("art_ref"));
        params = db::beginsWithBounds(prefix);
    }
    sql += QStringLiteral(" ORDER BY ") +
           (orderBy.isEmpty() ? QStringLiteral("art_ref") : db::Database::quoted(orderBy)) +
           QStringLiteral(", rowid");
    return {sql, params};
}

ArticleMatch findArticle(db::Database& db, const QString& typed) {
    ArticleMatch m;
    m.ref = typed.toUpper();
    // The free-text reference is compared after upper-casing but before trimming.
    if (m.ref == kFreeTextRef) {
        m.kind = ArticleMatch::Kind::FreeText;
        m.aig = QStringLiteral("T");
        return m;
    }
    const QString prefix = m.ref.trimmed();
    const ListQuery q = articlePicker(prefix);
    // Two rows are enough to tell none, one and several apart. Matching is by prefix, so typing
    // "AB" with articles AB and AB1 gives Several. An empty prefix matches every listed article.
    const QVector<db::Record> rows =
        db.select(QStringLiteral("SELECT art_ref, art_aig FROM (%1) LIMIT 2").arg(q.sql), q.params);
    // With no match, kind keeps its default and ref keeps the upper-cased typed text.
    if (rows.isEmpty()) return m;
    if (rows.size() > 1) {
        m.kind = ArticleMatch::Kind::Several;
        return m;
    }
    m.kind = ArticleMatch::Kind::One;
    // The stored reference replaces the typed prefix.
    m.ref = rows[0].text("art_ref");
    m.aig = rows[0].text("art_aig");
    return m;
}

std::optional<LineFill> fillLine(db::Database& db, const QString& ref, const PricingHeader& h) {
    sales::PricingContext ctx;
    ctx.client = h.txtclt;
    ctx.clientClass = h.txtremc;
    ctx.vatRegime = h.txtexp;
    ctx.dateKey = h.dateKey;
    ctx.expandMulti = false;
    const std::optional<sales::LinePrice> p = sales::priceArticle(db, ref, ctx);
    // No line is filled when priceArticle cannot price the reference.
    if (!p) return std::nullopt;
    LineFill f;
    f.txtref = p->ref;
    f.txtaig = p->aig;
    f.txtli1 = p->li1;
    // A text article carries only its reference, genre, label and memo; the price boxes stay
    // empty.
    if (p->aig == QLatin1String("T")) {
        f.textArticle = true;
        f.txtmemo = p->memo;
        return f;
    }
    f.txtli2 = p->li2;
    f.Txttva = p->tva;
    f.txttar = p->tar;
    f.txtpa = text::format(p->pa, QStringLiteral("General Number"));
    // The discount box is read directly from the article's first row by rowid.
    f.Txtrema = db.scalar("SELECT art_rem FROM strarticle WHERE art_ref = ? ORDER BY rowid LIMIT 1",
                          {p->ref})
                    .toString();
    f.txttip = p->tip;
    f.txtpx = text::format(p->px, kPricePattern);
    f.txtremx = text::format(p->remx, kDiscountPattern);
    f.txtqte = text::format(0.0, kQuantityPattern);
    f.caption =
        sales::pricesIncludeVat(p->tar) ? msg::kPricesIncludingVat : msg::kPricesExcludingVat;
    return f;
}

// ---- Typed values ----

QuantityEntry enterQuantity(db::Database& db, const QString& typed, bool credit, const QString& ref,
                            const QString& aig) {
    QuantityEntry out;
    std::optional<double> q = typedNumber(typed);
    if (!q) {
        out.refusal = Refusal(msg::kBadQuantity, QStringLiteral("txtqte"));
        return out;
    }
    // A credit forces the quantity negative: typing 3 or -3 both give -3.00.
    if (credit && *q > 0) *q = -*q;
    out.txtqte = text::format(*q, kQuantityPattern);
    // The stock warning applies only to invoices and genre 'K', and only when the article row
    // exists. Example: stock 2, quantity 5 warns with "2". It never refuses the quantity.
    if (!credit && aig == QLatin1String("K")) {
        const std::optional<db::Record> a = db.selectOne(
            "SELECT art_stk FROM strarticle WHERE art_ref = ? ORDER BY rowid LIMIT 1", {ref});
        const double stock = a ? a->number("art_stk") : 0.0;
        if (a && *q > stock)
            out.warning =
                msg::kStockWarning + text::format(stock, QStringLiteral("General Number"));
    }
    return out;
}

PriceEntry enterPrice(const QString& typed) {
    PriceEntry out;
    const std::optional<double> px = typedNumber(typed);
    if (!px) {
        out.refusal = Refusal(msg::kBadPrice, QStringLiteral("txtpx"));
        return out;
    }
    out.txtpx = text::format(*px, kQuantityPattern);
    return out;
}

DiscountEntry enterDiscount(const QString& txtpx, const QString& typed) {
    DiscountEntry out;
    const std::optional<double> remx = typedNumber(typed);
    if (!remx) {
        out.refusal = Refusal(msg::kBadDiscount, QStringLiteral("txtremx"));
        return out;
    }
    // An unparseable price counts as 0 when the net price is computed.
    const double px = typedNumber(txtpx).value_or(0.0);
    out.txtremx = text::format(*remx, kDiscountPattern);
    out.txtpv = text::format(sales::netPrice(px, *remx), kPricePattern);
    return out;
}

// ---- Save and deletion ----

LineSaved saveLine(sales::DocumentStore& store, DocKind kind, const DocumentKey& key,
                   const LineInput& in) {
    LineSaved out;
    // Sets the refusal and returns a copy of out, so each check can return in one statement.
    auto refuse = [&out](const QString& message, const QString& focus) {
        out.refusal = Refusal(message, focus);
        return out;
    };
    if (in.txtlg.trimmed().isEmpty()) return refuse(msg::kLineRequired, QStringLiteral("txtlg"));
    if (in.txtref.trimmed().isEmpty())
        return refuse(msg::kReferenceRequired, QStringLiteral("txtref"));
    const bool text = in.txtaig == QLatin1String("T");
    // A text line cannot be placed at a chosen number.
    if (in.numberPending && text) {
        out.refusal = Refusal(msg::kNoTextInsertion, QStringLiteral("txtref"), QString());
        return out;
    }

    // The number: 3 after the last line, or the free number chosen.
    int insertAt = 0;
    // A chosen number is checked again at save time, since it may have been taken since it was
    // accepted. When the check emptied the box, kLineRequired is used. An insertion adds
    // kSingleStep to the typed base. Otherwise insertAt stays 0 and placement is left to the
    // writer.
    if (in.numberPending) {
        const InsertNumber n = checkInsertNumber(store.db(), key, in.txtlg);
        if (!n.accepted)
            return refuse(n.refusal ? n.refusal->message : msg::kLineRequired, "txtlg");
        insertAt = n.number;
    } else if (in.insertion) {
        const std::optional<double> base = text::parseNumber(in.txtlg);
        if (!base || *base != std::floor(*base))
            return refuse(msg::kBadLineNumber, QStringLiteral("txtlg"));
        insertAt = static_cast<int>(*base) + sales::kSingleStep;
    }

    sales::LinesWritten written;
    if (text && in.txtref == kFreeTextRef) {
        written = sales::writeFreeText(store, kind, key, in.txtli1, insertAt);
    } else if (text) {
        written = sales::writeTextArticle(store, kind, key, in.txtref, in.txtmemo, insertAt);
    } else if (isArticleGenre(in.txtaig)) {
        // Quantity, price and discount are parsed again, with blanks as 0; the first bad one
        // refuses with its own box focused.
        const std::optional<double> qte = typedNumber(in.txtqte);
        if (!qte) return refuse(msg::kBadQuantity, QStringLiteral("txtqte"));
        const std::optional<double> px = typedNumber(in.txtpx);
        if (!px) return refuse(msg::kBadPrice, QStringLiteral("txtpx"));
        const std::optional<double> remx = typedNumber(in.txtremx);
        if (!remx) return refuse(msg::kBadDiscount, QStringLiteral("txtremx"));
        sales::LineRequest r;
        r.price.ref = in.txtref;
        r.price.aig = in.txtaig;
        r.price.li1 = in.txtli1;
        r.price.li2 = in.txtli2;
        r.price.tva = in.Txttva;
        r.price.tar = in.txttar;
        r.price.px = *px;
        // An unparseable purchase price becomes 0 rather than refusing.
        r.price.pa = typedNumber(in.txtpa).value_or(0.0);
        r.price.remx = *remx;
        r.price.tip = in.txttip;
        r.qte = *qte;
        r.depot = in.depot;
        r.insertAt = insertAt;
        written = sales::writeArticleLine(store, kind, key, r);
    } else {
        // No refusal and no line numbers: the caller sees nothing written.
        return out;  // no article chosen: nothing to write
    }
    if (!written.ok()) {
        out.refusal = Refusal(ownRefusal(written.refusal), QStringLiteral("txtref"));
        // Entry ends only when the writer reports the document full.
        out.entryEnds = written.refusal == sales::msg::kDocumentFull;
        return out;
    }
    out.first = written.first;
    out.last = written.last;
    out.ht = written.ht;
    return out;
}

LineDeleted deleteLine(sales::DocumentStore& store, const DocumentKey& key,
                       const QString& lineNumber) {
    db::Database& db = store.db();
    db::Transaction tx(db);
    // DocKind::Invoice selects the tables, which hold both kinds.
    const sales::WritableHeader header = sales::writableHeader(db, DocKind::Invoice, key);
    if (!header.row) return {ownRefusal(header.refusal)};
    const std::optional<db::Record> line = db.selectOne(
        "SELECT rowid, fac_ref, fac_qte, fac_ht FROM strfacl WHERE fac_aa = ? AND "
        "fac_no = ? AND fac_lg = ? ORDER BY rowid LIMIT 1",
        {key.year, key.number, lineNumber});
    // A missing line and the placeholder "000" get the same message, so the placeholder is never
    // deleted.
    if (!line || lineNumber == sales::kPlaceholderLine) return {msg::kLineGone};
    db.deleteRowid(kLines, line->value("rowid").toLongLong());
    const QString ref = line->text("fac_ref");
    const double qte = line->number("fac_qte");
    // Deleting a line adds its quantity back to stock, only for genres 'O' and 'K'. Example: an
    // invoice line of 2 adds 2; a credit line of -1 subtracts 1. Lines with no reference or zero
    // quantity change nothing.
    if (!ref.isEmpty() && qte != 0)
        db.exec(
            "UPDATE strarticle SET art_stk = COALESCE(art_stk, 0) + ? WHERE art_ref = ? AND "
            "art_aig IN ('O', 'K')",
            {qte, ref});
    tx.commit();
    // Returns the deleted line's fac_ht so the caller can lower the shown total.
    return {{}, line->number("fac_ht")};
}

}  // namespace borvex::stock::nontracked
