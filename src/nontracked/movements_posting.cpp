/*
 * Checks the movement window's fields, stores movements in strmvtstk and keeps the first article
 * of each reference in step, one transaction per save. Create builds a StoredMovement from the
 * input, while modify and delete read one back from the row. applyToArticle then reads the
 * article's stock and average price, runs posted() and writes back only what changed. Modify takes
 * the stored values out before rewriting the row and posting the new ones, so the article ends as
 * if only the new movement had existed. The list, lookup and display functions only build queries
 * and formatted texts.
 */
#include "nontracked/movements_posting.h"

#include "platform/db/prefix_match.h"
#include "platform/text/dates.h"
#include "platform/text/decimal_text.h"
#include "platform/text/format_patterns.h"
#include "platform/text/number_text.h"

namespace borvex::stock::movements {

namespace {

const QString kMovements = QStringLiteral("strmvtstk");
const QString kPricePattern = QStringLiteral("#####0.000");
const QString kGeneral = QStringLiteral("General Number");
constexpr int kAverageDecimals = 3;

// Exact, case-sensitive match. checkKind upper-cases before calling, but checkMovement passes the
// kind as typed, so a lowercase "e" is refused there.
bool isKind(const QString& kind) {
    return kind == QLatin1String("E") || kind == QLatin1String("S") || kind == QLatin1String("I");
}

// A Null art_stk shows the label alone; otherwise the stock follows it, formatted as "General
// Number".
QString stockLabel(const db::Record& article) {
    return article.value("art_stk").isNull()
               ? msg::kStockLabel
               : msg::kStockLabel + text::format(article.number("art_stk"), kGeneral);
}

// Several articles may share a reference; the one with the lowest rowid is the one shown, looked
// up and posted to.
std::optional<db::Record> firstArticle(db::Database& db, const QString& ref) {
    return db.selectOne(
        "SELECT rowid, art_li1, art_stk, art_pam, art_dpa FROM strarticle WHERE art_ref = ? ORDER "
        "BY rowid LIMIT 1",
        {ref});
}

// An empty price reads 0; nullopt for a text that is no number.
std::optional<double> priceOf(const QString& typed) {
    // A blank box reads 0.0, so an empty price passes checkPrice and checkMovement and is stored
    // as 0.
    if (typed.trimmed().isEmpty()) return 0.0;
    return text::parseNumber(typed);
}

struct StoredMovement {
    QString ref, kind;
    double qte = 0, pri = 0;
};

// Reads what the row holds now, not what the form shows, so modify and delete take out exactly
// what was posted.
std::optional<StoredMovement> storedMovement(db::Database& db, qint64 rowid) {
    const auto row = db.selectOne(
        "SELECT ref_stk, eta_stk, qte_stk, pri_stk FROM strmvtstk WHERE rowid = ?", {rowid});
    if (!row) return std::nullopt;
    return StoredMovement{row->text("ref_stk"), row->text("eta_stk"), row->number("qte_stk"),
                          row->number("pri_stk")};
}

// Posts (or takes out) a movement on the first article of its reference; false without one.
bool applyToArticle(db::Database& db, const StoredMovement& m, bool takeOut) {
    const std::optional<db::Record> a = firstArticle(db, m.ref);
    if (!a) return false;
    ArticleStock before;
    before.stk = a->number("art_stk");
    // A Null art_pam stays nullopt, which posted() treats as no stock value.
    if (!a->value("art_pam").isNull()) before.pam = a->number("art_pam");
    const ArticleStock after = posted(before, m.kind, m.qte, m.pri, takeOut);
    db::Record v;
    v.set("art_stk", after.stk);
    // art_pam is written only when it changed, and nullopt is written as Null.
    if (after.pam != before.pam) v.set("art_pam", after.pam ? QVariant(*after.pam) : QVariant());
    // The last purchase price follows entries only; taking a movement out never restores the
    // earlier art_dpa.
    if (!takeOut && m.kind == QLatin1String("E")) v.set("art_dpa", m.pri);
    db.updateRowid(QStringLiteral("strarticle"), a->value("rowid").toLongLong(), v);
    return true;
}

StoredMovement fromInput(const MovementInput& in) {
    // The reference is upper-cased and cut to 13 characters, an unreadable quantity becomes 0, and
    // the price is rounded to three decimals (2.5004 gives 2.5). The row and the article posting
    // both use these same values.
    return {in.txtref.toUpper().left(kReferenceWidth), in.txteta,
            text::parseNumber(in.txtqte).value_or(0.0),
            text::roundTo(priceOf(in.txtpri).value_or(0.0), kAverageDecimals)};
}

db::Record movementRow(const MovementInput& in) {
    const StoredMovement m = fromInput(in);
    db::Record r;
    r.set("ref_stk", m.ref);
    r.set("eta_stk", m.kind);
    r.set("qte_stk", m.qte);
    r.set("pri_stk", m.pri);
    r.set("com_stk", in.txtcom);
    r.set("memo_stk", in.txtmemo);
    r.set("dat_stk", in.mskdatstk);
    // tri_stk is the "yyyymmdd" key that the lists order by and the report's date range compares
    // against.
    r.set("tri_stk", text::toSortKey(in.mskdatstk));
    return r;
}

}  // namespace

// ---- Posting ----

ArticleStock posted(ArticleStock a, const QString& kind, double q, double p, bool takeOut) {
    double value = a.pam ? a.stk * *a.pam : 0.0;
    // Taking out applies the same arithmetic with the sign flipped, so posting and then taking out
    // the same movement restores stk and V.
    const int sign = takeOut ? -1 : 1;
    if (kind == QLatin1String("E")) {
        a.stk += sign * q;
        value += sign * q * p;
    } else if (kind == QLatin1String("S")) {
        // Any other kind, "I" included, leaves both the stock and V unchanged.
        a.stk -= sign * q;
        value -= sign * q * p;
    }
    // Rounding to six decimals before the tests below lets a stock brought back to zero, such as
    // 0.1 + 0.2 - 0.3, compare equal to 0.
    a.stk = text::roundTo(a.stk, 6);
    value = text::roundTo(value, 6);
    // Example: an exit of 4 at 2.5 from 10 at 3 gives V = 30 - 10 = 20 and stk 6, so pam is 3.333.
    // When posting with V at 0, pam stays as it was; when taking out, pam is always recomputed.
    if (takeOut || value != 0)
        a.pam = a.stk == 0 ? 0.0 : text::roundTo(value / a.stk, kAverageDecimals);
    return a;
}

// ---- Lists ----

db::CursorQuery movementList() {
    // Ordered by date key, then reference, then kind.
    return {kMovements, {}, {}, QStringLiteral("tri_stk, ref_stk, eta_stk")};
}

ListQuery history(const QString& ref) {
    return {QStringLiteral("SELECT rowid, ref_stk, eta_stk, qte_stk, pri_stk, dat_stk, com_stk, "
                           "memo_stk FROM strmvtstk WHERE ref_stk = ? ORDER BY tri_stk, rowid"),
            {ref}};
}

bool hasMovements(db::Database& db, const QString& ref) {
    // LIMIT 1 stops at the first movement of the reference; only the existence of a row matters.
    return db.scalar("SELECT 1 FROM strmvtstk WHERE ref_stk = ? LIMIT 1", {ref}).isValid();
}

ListQuery articlesByReference() {
    return {QStringLiteral("SELECT rowid, art_ref, art_li1, art_tip, art_dpa, art_stk FROM "
                           "strarticle WHERE art_aig = 'K' ORDER BY art_ref, rowid"),
            {}};
}

// The typed text is trimmed before the prefix bounds are built; rowid breaks ties between equal
// designations.
ListQuery articlesByDesignation(const QString& typed) {
    return {QStringLiteral("SELECT rowid, art_ref, art_li1, art_tip, art_dpa, art_stk FROM "
                           "strarticle WHERE ") +
                db::beginsWithClause(QStringLiteral("art_li1")) +
                QStringLiteral(" AND art_aig = 'K' ORDER BY art_li1 COLLATE FRENCH, rowid"),
            db::beginsWithBounds(typed.trimmed())};
}

// ---- Display ----

MovementView clearedMovement() {
    MovementView v;
    v.mskdatstk = text::todayText();
    return v;
}

std::optional<MovementView> showMovement(db::Database& db, qint64 rowid) {
    const auto row = db.selectOne("SELECT * FROM strmvtstk WHERE rowid = ?", {rowid});
    if (!row) return std::nullopt;
    // Starting from the cleared view keeps the default Label6 when the reference names no article.
    MovementView v = clearedMovement();
    v.rowid = rowid;
    v.txtref = row->text("ref_stk");
    if (const auto a = firstArticle(db, v.txtref)) {
        v.txtlib = a->text("art_li1");
        v.Label6 = stockLabel(*a);
    } else {
        v.txtlib = msg::kUnknownArticleLabel;
    }
    v.txteta = row->text("eta_stk");
    // The quantity is formatted from the raw value; the price is formatted through number() with
    // three decimals.
    v.txtqte = text::format(row->value("qte_stk"), kGeneral);
    v.txtpri = text::format(row->number("pri_stk"), kPricePattern);
    v.txtcom = row->text("com_stk");
    v.txtmemo = row->text("memo_stk");
    v.mskdatstk = row->text("dat_stk");
    return v;
}

ArticleLookup lookupArticle(db::Database& db, const QString& typed) {
    ArticleLookup l;
    // Upper-cased before the lookup, matching fromInput, which stores references upper-cased.
    l.txtref = typed.toUpper();
    const auto a = firstArticle(db, l.txtref);
    if (!a) {
        l.txtref = kSearchMark;
        return l;
    }
    l.found = true;
    l.txtlib = a->text("art_li1");
    // The article's last purchase price is proposed as the movement price.
    l.txtpri = text::format(a->number("art_dpa"), kPricePattern);
    l.Label6 = stockLabel(*a);
    return l;
}

// ---- Field checks ----

FieldCheck checkKind(const QString& typed) {
    // The text comes back upper-cased even when the kind is refused.
    FieldCheck c{std::nullopt, typed.toUpper()};
    if (!isKind(c.text)) c.refusal = Refusal(msg::kTypeKind, QStringLiteral("txteta"));
    return c;
}

FieldCheck checkQuantity(const QString& typed) {
    const std::optional<double> q = text::parseNumber(typed);
    // Zero and negative quantities are refused, and the refusal empties the box.
    if (q && *q > 0) return {std::nullopt, typed};
    return {Refusal(msg::kPositive, QStringLiteral("txtqte"), QString()), QString()};
}

FieldCheck checkPrice(const QString& typed) {
    const std::optional<double> p = priceOf(typed);
    if (!p) return {Refusal(msg::kBadPrice, QStringLiteral("txtpri")), typed};
    // An accepted price is rewritten with three decimals; a refused one keeps the text as typed.
    return {std::nullopt, text::format(*p, kPricePattern)};
}

FieldCheck checkDate(const QString& typed, const QString& todayKey) {
    // Sort keys of the same "yyyymmdd" length compare as text in date order, so any date after
    // todayKey is refused.
    if (text::isValidDate(typed) && text::toSortKey(typed) <= todayKey)
        return {std::nullopt, typed};
    return {Refusal(msg::kInvalidDate, QStringLiteral("mskdatstk"), text::kEmptyDateMask),
            text::kEmptyDateMask};
}

// ---- Saving ----

std::optional<Refusal> checkMovement(const MovementInput& in, const QString& todayKey) {
    if (in.txtref.trimmed().isEmpty() || in.txtref == kSearchMark)
        return Refusal(msg::kReferenceRequired, QStringLiteral("txtref"));
    const std::optional<double> q = text::parseNumber(in.txtqte);
    if (!q || *q <= 0) return Refusal(msg::kQuantityRequired, QStringLiteral("txtqte"));
    // The kind is checked as typed, so lowercase letters are refused here.
    if (!isKind(in.txteta)) return Refusal(msg::kBadKind, QStringLiteral("txteta"));
    if (!priceOf(in.txtpri)) return Refusal(msg::kBadPrice, QStringLiteral("txtpri"));
    if (const FieldCheck d = checkDate(in.mskdatstk, todayKey); d.refusal) return d.refusal;
    return std::nullopt;
}

MovementSaved createMovement(db::Database& db, const MovementInput& in, const QString& todayKey) {
    MovementSaved out;
    out.refusal = checkMovement(in, todayKey);
    if (out.refusal) return out;
    db::Transaction tx(db);
    // The row is kept even when no article carries the reference; articleUpdated then reports
    // false.
    out.rowid = db.insert(kMovements, movementRow(in));
    out.articleUpdated = applyToArticle(db, fromInput(in), false);
    tx.commit();
    return out;
}

MovementSaved modifyMovement(db::Database& db, qint64 rowid, const MovementInput& in,
                             const QString& todayKey) {
    MovementSaved out;
    out.refusal = checkMovement(in, todayKey);
    if (out.refusal) return out;
    db::Transaction tx(db);
    // Read inside the transaction, so the values taken out are those the row holds when the change
    // is applied.
    const std::optional<StoredMovement> stored = storedMovement(db, rowid);
    if (!stored) {
        out.refusal = Refusal(msg::kMovementGone);
        // Returns before any write, so nothing is changed.
        return out;
    }
    // The old movement comes out first; with an unchanged reference, the same article is updated
    // twice, ending with only the new values posted.
    applyToArticle(db, *stored, true);
    db.updateRowid(kMovements, rowid, movementRow(in));
    out.rowid = rowid;
    out.articleUpdated = applyToArticle(db, fromInput(in), false);
    tx.commit();
    return out;
}

MovementSaved deleteMovement(db::Database& db, qint64 rowid) {
    MovementSaved out;
    db::Transaction tx(db);
    const std::optional<StoredMovement> stored = storedMovement(db, rowid);
    if (!stored) {
        out.refusal = Refusal(msg::kMovementGone);
        return out;
    }
    // The article is adjusted from the stored row before that row is deleted.
    out.articleUpdated = applyToArticle(db, *stored, true);
    db.deleteRowid(kMovements, rowid);
    tx.commit();
    return out;
}

}  // namespace borvex::stock::movements
