/*
 * Serves the stock-entry screen: it loads the article behind a typed reference, builds the list
 * queries its pickers run, and holds the per-box checks and proposals run as the user leaves each
 * box. Checks return a Refusal (message, focus box and optional reset text) and show nothing
 * themselves, so the window decides how to present them. quantityValue, purchasePriceValue,
 * pieceValue, checkFirstPiece and the conformity mappings are also used by validation and unit
 * creation in stock_entry.cpp. EntryMemory keeps the delivery note typed during an entry, so it
 * can carry over to the next one.
 */
#include "stock/stock_entry_screen.h"

#include <cmath>

#include "platform/db/prefix_match.h"
#include "platform/text/codes.h"
#include "platform/text/dates.h"
#include "platform/text/format_patterns.h"
#include "platform/text/number_text.h"

namespace borvex::stock {

namespace {

// The columns every article picker shows; rowid comes first.
const QString kArticleColumns = QStringLiteral("rowid, art_ref, art_li1, art_fam, art_tip");

// The value of a field, or `fallback` when it is Null.
QString textOr(const db::Record& r, const char* field, const QString& fallback) {
    // Null gets the fallback, while empty text stays empty.
    const QVariant v = r.value(field);
    return v.isNull() ? fallback : v.toString();
}

Refusal refusal(const char* message, const char* focus) {
    return Refusal{QString::fromUtf8(message), QString::fromUtf8(focus)};
}
// The reset text is what the window puts back in the refused box.
Refusal refusalReset(const char* message, const char* focus, const QString& reset) {
    return Refusal{QString::fromUtf8(message), QString::fromUtf8(focus), reset};
}

// A whole number typed by the user (French comma or point), as a double.
std::optional<double> wholeNumber(const QString& typed) {
    const std::optional<double> v = text::parseNumber(typed);
    // Fractional values are refused: "2,5" gives nullopt, while "3,0" gives 3.
    if (!v || std::floor(*v) != *v) return std::nullopt;
    return v;
}

}  // namespace

// ---- Article ----

QString EntryArticle::typeCaption() const {
    if (type == QLatin1String("F")) return QStringLiteral("Article Fabriqué");
    if (type == QLatin1String("N")) return QStringLiteral("Article Négoce");
    if (type == QLatin1String("G")) return QStringLiteral("Article Greffon");
    // An unknown type has no caption.
    return QString();
}

QString EntryArticle::sterilisationCaption() const {
    // Only "O" shows as subject to sterilisation here.
    return sterilised == QLatin1String("O") ? QStringLiteral("SOUMIS A STERILISATION")
                                            : QStringLiteral("NON SOUMIS A STERILISATION");
}

QString EntryArticle::homologationCaption() const {
    return homologation == QLatin1String("NON SOUMIS")
               ? QStringLiteral("NON SOUMIS A HOMOLOGATION")
               : QStringLiteral("N° HOMOLOGATION/CE : ") + homologation;
}

// Null columns take defaults: art_ste "N", art_tar "H", art_gpie "O". Price basis "H" reads the
// sale price from art_pv1, any other basis from art_ttc. A Null stock shows "0". EAN data is read
// only for installations that keep it, and a blank EAN leaves the default.
static EntryArticle articleFromRow(const db::Record& r, const QString& inst) {
    EntryArticle a;
    a.ref = r.text("art_ref");
    a.label1 = r.text("art_li1");
    a.label2 = r.text("art_li2");
    a.type = r.text("art_typ");
    a.sterilised = textOr(r, "art_ste", QStringLiteral("N"));
    a.homologation = r.text("art_nho");
    a.tips = r.text("art_tip");
    a.lpp = r.text("art_lpp");
    a.supplierRef = r.text("art_rfou");
    a.priceBasis = textOr(r, "art_tar", QStringLiteral("H"));
    a.stock = r.value("art_stk").isNull() ? QStringLiteral("0")
                                          : text::format(r.value("art_stk"), QString());
    a.salePrice = r.number(a.priceBasis == QLatin1String("H") ? "art_pv1" : "art_ttc");
    a.lastPurchasePrice = r.number("art_dpa");
    a.supplier = r.value("art_fou");
    a.managesPieces = textOr(r, "art_gpie", QStringLiteral("O"));
    a.genre = r.text("art_aig");
    if (keepsEan(inst)) {
        const QString ean = r.text("art_ean");
        if (!ean.trimmed().isEmpty()) a.ean = ean;
        a.englishLabel = r.text("art_ang");
    }
    return a;
}

std::optional<EntryArticle> loadEntryArticle(db::Database& db, const QString& ref,
                                             const QString& inst) {
    // The first row by rowid wins when several share the reference.
    const auto row = db.selectOne(
        QStringLiteral("SELECT * FROM strarticle WHERE art_ref = ? ORDER BY rowid"), {ref});
    if (!row) return std::nullopt;
    return articleFromRow(*row, inst);
}

ReferenceLookup lookupReference(db::Database& db, const QString& typed, const QString& inst) {
    ReferenceLookup r;
    // Prefix match: typing "AB" finds "AB1" and "AB2", which is reported as several articles.
    const ListQuery q = articlesByReferencePrefix(typed);
    // Two rows are enough to tell one article from several.
    const QVector<db::Record> rows =
        db.select(QStringLiteral("SELECT * FROM strarticle WHERE %1 ORDER BY rowid LIMIT 2")
                      .arg(db::beginsWithClause(QStringLiteral("art_ref"))),
                  q.params);
    if (rows.isEmpty()) {
        // The empty reset text clears the reference box.
        r.refusal = refusalReset("Cet article n'existe pas", "Txtrefstk", QString(""));
        return r;
    }
    if (rows.size() > 1) {
        r.kind = ReferenceLookup::Kind::Several;
        // A second query counts every match, since the first stopped at two.
        r.count = db.scalar(QStringLiteral("SELECT COUNT(*) FROM strarticle WHERE %1")
                                .arg(db::beginsWithClause(QStringLiteral("art_ref"))),
                            q.params)
                      .toInt();
        return r;
    }
    r.article = articleFromRow(rows.first(), inst);
    if (r.article->tracked()) {
        r.kind = ReferenceLookup::Kind::Tracked;
    } else {
        r.kind = ReferenceLookup::Kind::NotTracked;
        // The article is kept alongside the refusal, so the window can still show it.
        r.refusal = refusalReset("référence non tenue en stock", "Txtrefstk", QString(""));
    }
    return r;
}

ListQuery trackedArticlesByReference() {
    // Only articles with art_aig 'O' are offered.
    return {QStringLiteral("SELECT %1 FROM strarticle WHERE art_aig = 'O' ORDER BY art_ref")
                .arg(kArticleColumns),
            {}};
}

ListQuery trackedArticlesByLabel(const QString& typedLabel) {
    return {QStringLiteral("SELECT %1 FROM strarticle WHERE %2 AND art_aig = 'O' ORDER BY art_li1")
                .arg(kArticleColumns, db::beginsWithClause(QStringLiteral("art_li1"))),
            db::beginsWithBounds(typedLabel.toUpper().trimmed())};
}

ListQuery articlesByReferencePrefix(const QString& typed) {
    return {QStringLiteral("SELECT %1 FROM strarticle WHERE %2 ORDER BY rowid")
                .arg(kArticleColumns, db::beginsWithClause(QStringLiteral("art_ref"))),
            db::beginsWithBounds(typed.trimmed())};
}

ListQuery depotList() {
    return {
        QStringLiteral(
            "SELECT rowid, num_par, lib_par FROM strparam WHERE cod_par = 'D' ORDER BY lib_par"),
        {}};
}

ListQuery supplierList() {
    return {QStringLiteral(
                "SELECT rowid, fou_cod, fou_nom, FOU_CP, FOU_VIL FROM strfournis ORDER BY fou_cod"),
            {}};
}

ListQuery causeList(const QString& kind) {
    // Cause lists are keyed by the kind code that conformityCode gives ("X", "Y" or "Z").
    return {QStringLiteral("SELECT rowid, num_par, lib_par FROM strparam WHERE cod_par = ? "
                           "ORDER BY num_par"),
            {kind}};
}

std::optional<QString> depotName(db::Database& db, const QString& code) {
    const auto r = db.selectOne(
        QStringLiteral("SELECT lib_par FROM strparam WHERE num_par = ? AND cod_par = 'D' "
                       "ORDER BY rowid"),
        {code});
    if (!r) return std::nullopt;
    return r->text("lib_par");
}

std::optional<QString> supplierName(db::Database& db, const QString& code) {
    const auto r = db.selectOne(
        QStringLiteral("SELECT fou_nom FROM strfournis WHERE fou_cod = ? ORDER BY rowid"), {code});
    if (!r) return std::nullopt;
    return r->text("fou_nom");
}

std::optional<QString> causeLabel(db::Database& db, const QString& kind, const QString& code) {
    const auto r = db.selectOne(
        QStringLiteral("SELECT lib_par FROM strparam WHERE cod_par = ? AND num_par = ? "
                       "ORDER BY rowid"),
        {kind, code});
    if (!r) return std::nullopt;
    return r->text("lib_par");
}

ArticleProposals proposalsFor(const EntryArticle& a, const QString& currentSupplier,
                              const QString& inst) {
    ArticleProposals p;
    // The price uses the installation's pattern. When the article has no supplier, the current box
    // is kept; either way the code is padded to six.
    p.purchasePrice = text::format(a.lastPurchasePrice, purchasePricePattern(inst));
    const QString supplier = a.supplier.isNull() ? currentSupplier : a.supplier.toString();
    p.supplier = text::padCode(supplier, 6);
    return p;
}

QString proposedDepot(const QString& typed) {
    const QString d = typed.toUpper();
    // An empty box proposes depot "001"; typed text is upper-cased.
    return d.isEmpty() ? QStringLiteral("001") : d;
}

QString proposedPlannedDate(const QString& planned, const QString& delivery) {
    // The planned date defaults to the delivery date when it is empty or the mask.
    return planned == kEmptyDate || planned.isEmpty() ? delivery : planned;
}

QString sterilisationOnFocus(const QString& typed, const QString& jourTri) {
    // Text not shaped like "mm/…" becomes "00/" plus the load year; for example jourTri "20240315"
    // gives "00/2024", leaving the user only the month to type.
    if (typed == kEmptyMonthYear || typed.size() < 3 || typed[2] != QLatin1Char('/'))
        return QStringLiteral("00/") + jourTri.left(4);
    return typed;
}

// ---- Checks ----

std::optional<Refusal> checkQuantity(const QString& typed) {
    if (quantityValue(typed)) return std::nullopt;
    return refusalReset("Quantité incorrecte", "Txtnumpro", QStringLiteral("1"));
}

std::optional<int> quantityValue(const QString& typed) {
    // A blank box counts as 1; otherwise 1..999, so "0", "1000" and "2,5" are refused.
    if (typed.trimmed().isEmpty()) return 1;
    const std::optional<double> v = wholeNumber(typed);
    if (!v || *v < 1 || *v > 999) return std::nullopt;
    return int(*v);
}

std::optional<Refusal> checkDeliveryDate(const QString& typed, const QString& jourTri) {
    // "yyyymmdd" keys compare as text in date order; the delivery may not follow the load day.
    if (text::isValidDate(typed) && text::toSortKey(typed) <= jourTri) return std::nullopt;
    return refusalReset("date livraison invalide", "Mskdlivstk", kEmptyDate);
}

std::optional<Refusal> checkPlannedDate(const QString& typed, const QString& delivery,
                                        const QString& jourTri) {
    // Both refusals reset to the delivery date; the invalid case focuses the delivery box, the
    // future case the planned box.
    if (!text::isValidDate(typed))
        return refusalReset("date prevue livraison invalide", "Mskdlivstk", delivery);
    if (text::toSortKey(typed) > jourTri)
        return refusalReset("date prevue livraison invalide", "Mskdlvstk", delivery);
    return std::nullopt;
}

std::optional<Refusal> checkOrderDate(const QString& typed, const QString& delivery) {
    // The order date may not follow the delivery date.
    if (text::isValidDate(typed) && text::toSortKey(typed) <= text::toSortKey(delivery))
        return std::nullopt;
    return refusalReset("date commande invalide", "Mskdcdestk", kEmptyDate);
}

std::optional<double> purchasePriceValue(const QString& typed) {
    return text::parseNumber(typed);
}

std::optional<Refusal> checkPurchasePrice(const QString& typed, const QString& inst) {
    // The empty message only moves the focus back to the price.
    if (typed.trimmed().isEmpty()) return Refusal{QString(), QStringLiteral("Txtpacstk")};
    const std::optional<double> v = purchasePriceValue(typed);
    if (!v) return refusal("Prix d'achat incorrect", "Txtpacstk");
    // Only installations for which requiresPurchasePrice holds refuse a zero price.
    if (requiresPurchasePrice(inst) && *v == 0)
        return refusal("Prix Achat obligatoire", "Txtpacstk");
    return std::nullopt;
}

QString formatPurchasePrice(const QString& typed, const QString& inst) {
    return text::format(typed, purchasePricePattern(inst));
}

std::optional<int> pieceValue(const QString& typed) {
    const std::optional<double> v = text::parseNumber(typed);
    if (!v) return std::nullopt;
    const int piece = text::format(*v, QStringLiteral("0")).toInt();  // "##0" rounds
    // Negative pieces and pieces above 999 are refused.
    if (piece < 0 || piece > 999) return std::nullopt;
    return piece;
}

std::optional<Refusal> checkFirstPiece(const QString& piece, const QString& quantity,
                                       const QString& managesPieces) {
    // An article not managing pieces may leave the box empty.
    if (managesPieces == QLatin1String("N") && piece.trimmed().isEmpty()) return std::nullopt;
    const std::optional<int> p = pieceValue(piece);
    if (!p) return refusal("N° de pièce incorrect", "txtpieartstk");
    // For example quantity 10 with first piece 995 gives 1005, which is refused and resets the
    // quantity to 1; an unparsable quantity counts as 0.
    if (quantityValue(quantity).value_or(0) + *p > 999)
        return refusalReset("incohérence avec la quantité à entrer", "Txtnumpro",
                            QStringLiteral("1"));
    return std::nullopt;
}

bool unitDataReady(const QString& delivery, const QString& planned, const QString& order,
                   const QString& supplier, const QString& price) {
    // True only when every unit-data box is filled; dates must differ from the empty mask.
    return delivery != kEmptyDate && planned != kEmptyDate && order != kEmptyDate &&
           !price.isEmpty() && !supplier.isEmpty();
}

std::optional<Refusal> checkManufacturedData(const QString& certificate1,
                                             const QString& certificate2, const QString& grouping,
                                             const QString& firstPiece,
                                             const QString& managesPieces) {
    if (certificate1.isEmpty() || certificate2.isEmpty() || grouping.isEmpty() ||
        (managesPieces == QLatin1String("O") && firstPiece.isEmpty()))
        return refusal("Ces zones sont obligatoires en saisie", "Txtinocerstk");
    return std::nullopt;
}

std::optional<Refusal> checkRemovalDate(const QString& typed, const QString& jourTri) {
    // The empty mask is accepted here; checkGraftData is what requires the date.
    if (typed == kEmptyDate) return std::nullopt;
    if (text::isValidDate(typed) && text::toSortKey(typed) <= jourTri) return std::nullopt;
    return refusalReset("date prélèvement incorrecte", "Mskregartgstk", kEmptyDate);
}

std::optional<Refusal> checkGraftData(const QString& donor, const QString& tissue,
                                      const QString& removalDate) {
    if (donor.isEmpty() || tissue.isEmpty() || removalDate == kEmptyDate || removalDate.isEmpty())
        return refusal("Ces zones sont obligatoires en saisie", "txtinocergstk");
    return std::nullopt;
}

std::optional<Refusal> checkLot(const QString& lot) {
    if (lot.isEmpty()) return refusal("N° Lot obligatoire", "txtlotartstk");
    return std::nullopt;
}

ConformityAnswer readConformityAnswer(const QString& typed) {
    // Only "O" and "N" are recognised, in either case; "X", "Y" and "Z" read as Invalid here.
    const QString a = typed.toUpper();
    if (a == QLatin1String("O")) return ConformityAnswer::Conforming;
    if (a == QLatin1String("N")) return ConformityAnswer::NotConforming;
    return ConformityAnswer::Invalid;
}

QString conformityCode(int optionIndex) {
    // Indexes 0..2 are the non-conformity kinds and 3 is "O"; any other index gives empty text.
    // conformityOption inverts this, giving −1 for an unknown code.
    static const char* codes[] = {"X", "Y", "Z", "O"};
    return optionIndex >= 0 && optionIndex < 4 ? QString::fromLatin1(codes[optionIndex])
                                               : QString();
}

int conformityOption(const QString& code) {
    for (int i = 0; i < 4; ++i)
        if (conformityCode(i) == code) return i;
    return -1;
}

QString conformityWord(const QString& code) {
    if (code == QLatin1String("Y")) return QStringLiteral("Dérogé");
    if (code == QLatin1String("X")) return QStringLiteral("Retouché");
    if (code == QLatin1String("Z")) return QStringLiteral("Rebuté");
    if (code == QLatin1String("O")) return QStringLiteral("Conforme");
    return QString();
}

// ---- Carry-over ----

bool EntryMemory::startEntry() {
    // Each entry starts with the change flag cleared; returns true when no delivery note is
    // remembered yet.
    bl_chg = QStringLiteral("0");
    return bl_mem.isEmpty();
}

bool EntryMemory::deliveryNoteLeft(const QString& typed) {
    // Stores a differing note at most once per entry: after startEntry, leaving "BL12" stores it
    // and returns true; leaving again with "BL13" returns false, because the flag is now "1".
    if (text::val(bl_chg) != 0 || typed == bl_mem) return false;
    bl_mem = typed;
    bl_chg = QStringLiteral("1");
    return true;
}

}  // namespace borvex::stock
