/*
 * Validates a stock-entry screen and writes one delivery of units of an article. validateEntry
 * runs three stages and stops at the first refusal: the boxes of the article's type, then the
 * sterilisation dates (which rewrite the input's month-and-year texts), then the values.
 * previewFirstImmatriculation reads the next number outside any transaction, so it is only an
 * announcement. createUnits validates its own copy again, opens the archive and a transaction,
 * takes the number block, inserts one unit row per number (plus a conformity row for manufactured
 * articles), journals each unit's first movement, then updates the article's stock and prices
 * before committing. The supplier-serial helpers act on already created units, one at a time.
 */
#include "stock/stock_entry.h"

#include "data/unit_movements.h"
#include "partners/pickers.h"
#include "platform/text/codes.h"
#include "platform/text/dates.h"
#include "platform/text/decimal_text.h"
#include "stock/immat_numbering.h"

namespace borvex::stock {

namespace {

// The article type codes: manufactured, graft and trade. Any other type skips the type checks and
// writes Null in the type columns.
const QString kF = QStringLiteral("F");
const QString kG = QStringLiteral("G");
const QString kN = QStringLiteral("N");

// Builds a refusal with no reset text; the UTF-8 conversion keeps the accented French messages
// intact.
Refusal refusal(const char* message, const char* focus) {
    return Refusal{QString::fromUtf8(message), QString::fromUtf8(focus)};
}

// Both the purchase price and the computed average round to this many decimals, so the two stay
// consistent for one installation.
int priceDecimals(const QString& inst) {
    return pricesWithThreeDecimals(inst) ? 3 : 2;
}

// The conformity recorded for a manufactured unit: "O", or the kind chosen in Option1 for any
// other answer (an "N" left without a kind takes the selected option).
QString resolvedConformity(const EntryInput& in) {
    // The answer is compared in upper case, so "o" also counts as conforming.
    if (in.txtfabconstk.toUpper() == QLatin1String("O")) return QStringLiteral("O");
    // Option1 is clamped to 0..2, so index 3 ("O") can never be produced from the option; for
    // example Option1 = 5 is treated as 2 and gives "Z".
    return conformityCode(qBound(0, in.Option1, 2));
}

// Types other than F, G and N pass unchecked. For F, the first piece is mandatory only when the
// article manages pieces ("O").
std::optional<Refusal> checkTypeFields(const EntryInput& in) {
    const QString& type = in.article.type;
    if (type == kF) {
        if (in.Txtinocerstk.isEmpty() || in.Txtpeecerstk.isEmpty() || in.txtregartstk.isEmpty() ||
            (in.article.managesPieces == QLatin1String("O") && in.txtpieartstk.isEmpty()))
            return refusal("Les zones FABRIQUE sont obligatoires en saisie", "Txtinocerstk");
    } else if (type == kG) {
        // A graft's removal date must be neither the empty-date mask nor empty text.
        if (in.txtinocergstk.isEmpty() || in.txtpeecergstk.isEmpty() ||
            in.Mskregartgstk == kEmptyDate || in.Mskregartgstk.isEmpty())
            return refusal("Les zones GREFFON sont obligatoires en saisie", "txtinocergstk");
    } else if (type == kN) {
        if (in.txtlotartstk.isEmpty())
            return refusal("Le N° LOT est obligatoire en saisie", "txtlotartstk");
    }
    return std::nullopt;
}

// Only "N" means not sterilised; any other value, empty included, requires both dates. Each date
// refusal resets the sterilisation box, both in the input and through the Refusal's reset text.
std::optional<Refusal> checkSterilisation(EntryInput& in, const EntryContext& ctx) {
    if (in.article.sterilised == QLatin1String("N")) return std::nullopt;
    const Refusal wrongDate{QStringLiteral("date stérilisation incorrecte"),
                            QStringLiteral("txtdstestk"), kEmptyMonthYear};
    if (in.txtdstestk == kEmptyMonthYear || in.txtdperstk == kEmptyMonthYear) {
        in.txtdstestk = kEmptyMonthYear;
        return wrongDate;
    }
    const MonthYearCheck ste = checkSterilisationDate(in.txtdstestk, ctx.jour_tri, ctx.cod_inst,
                                                      QStringLiteral("txtdstestk"), true);
    if (ste.unchanged || ste.refusal) {  // "00/" + the year has no month
        in.txtdstestk = kEmptyMonthYear;
        return wrongDate;
    }
    // The completed text is written back before the expiry is checked, so the expiry check and the
    // insert both use it.
    in.txtdstestk = ste.text;
    const MonthYearCheck per =
        checkExpiryDate(in.txtdperstk, in.txtdstestk, QStringLiteral("txtdperstk"));
    // Written back even when refused, so the expiry proposed by the check reaches the screen.
    in.txtdperstk = per.text;
    return per.refusal;
}

// What must hold before a row is written, beyond the screen's own checks.
std::optional<Refusal> checkValues(const EntryInput& in, const EntryContext& ctx,
                                   db::Database& db) {
    // Order matters: the first failing box gets the focus.
    if (auto r = checkQuantity(in.Txtnumpro)) return r;
    // Units in a depot that no list names could never be sold nor moved.
    if (!partners::isKnownDepot(db, in.Txtdepstk)) return Refusal{kUnknownDepot, "Txtdepstk"};
    // The delivery date must also give an immatriculation prefix under the data folder's rule;
    // createUnits later dereferences that prefix without checking it again.
    if (!text::isValidDate(in.Mskdlivstk) || !immatPrefix(in.Mskdlivstk, ctx.rep_don))
        return Refusal{QStringLiteral("date livraison invalide"), QStringLiteral("Mskdlivstk"),
                       kEmptyDate};
    // createUnits dereferences purchasePriceValue unchecked, so an unparsable price must be
    // refused here; checkPurchasePrice then adds the empty and zero-price rules.
    if (!purchasePriceValue(in.Txtpacstk)) return refusal("Prix d'achat incorrect", "Txtpacstk");
    if (auto r = checkPurchasePrice(in.Txtpacstk, ctx.cod_inst)) return r;
    if (in.article.type == kF) {
        if (auto r = checkFirstPiece(in.txtpieartstk, in.Txtnumpro, in.article.managesPieces))
            return r;
        const QString answer = in.txtfabconstk.toUpper();
        // The three kind letters are accepted too, in either case; resolvedConformity then takes
        // the kind from Option1.
        if (!QStringList{"O", "N", "X", "Y", "Z"}.contains(answer))
            return refusal("Ce produit est-il conforme ? Répondez O ou N", "txtfabconstk");
        const QString code = resolvedConformity(in);
        // An empty cause is allowed, and a conforming unit's cause is never looked up; only a
        // typed code without a label under its kind is refused.
        if (code != QLatin1String("O") && !in.txtfabcaustk.isEmpty() &&
            !causeLabel(db, code, in.txtfabcaustk))
            return refusal("Cette cause n'existe pas", "txtfabcaustk");
    }
    return std::nullopt;
}

// QVariant() has no string type, so the loop in createUnits that turns null texts into empty text
// leaves it as a database Null.
QVariant textOrNull(bool written, const QString& value) {
    return written ? QVariant(value) : QVariant();
}

}  // namespace

// The row built in createUnits must follow this order one to one: 50 columns, from imm_art to
// pro_ang.
const QStringList& newUnitColumns() {
    static const QStringList columns{
        "imm_art", "ref_art", "num_cde", "dat_cde", "tri_cde", "fou_cde", "num_liv", "dat_liv",
        "tri_liv", "dat_dlv", "tri_dlv", "pro_typ", "ino_cer", "pee_cer", "reg_art", "pie_art",
        "lot_art", "nof_art", "fab_con", "fab_cau", "num_ste", "dat_ste", "dat_per", "num_dep",
        "clt_dep", "nom_dep", "nbl_dep", "tes_vte", "num_vte", "clt_vte", "ref_vte", "pro_pac",
        "pro_vte", "pro_li1", "pro_tip", "pro_lpp", "pro_nho", "pro_tar", "reg_pat", "reg_clt",
        "reg_dat", "fou_imm", "fou_ref", "pro_ann", "pro_mon", "dat_cre", "mot_pas", "ind_ste",
        "pro_ean", "pro_ang"};
    return columns;
}

// The default member values give the cleared screen: quantity "1", first piece "1", and the empty
// date and month-year masks.
EntryInput clearedEntry() {
    return EntryInput{};
}

// The day is fixed when the window loads, as display text and as a "yyyymmdd" sort key; the date
// checks compare against it, while dat_cre uses the day of the write.
EntryContext entryContext(const shell::AppState& s, const QDate& loadDay) {
    EntryContext c;
    c.rep_don = s.rep_don;
    c.cod_inst = s.cod_inst;
    c.mon_soc = s.mon_soc;
    c.archiveFolder = unitArchiveFolder(s);
    c.Mskdatjour = text::toDateText(loadDay);
    c.jour_tri = text::toSortKey(loadDay);
    return c;
}

// Returns the first refusal. Sterilisation may already have rewritten `input` when a later value
// check refuses.
std::optional<Refusal> validateEntry(EntryInput& input, const EntryContext& ctx, db::Database& db) {
    if (auto r = checkTypeFields(input)) return r;
    if (auto r = checkSterilisation(input, ctx)) return r;
    return checkValues(input, ctx, db);
}

// No transaction is held, so another workstation may take this number before createUnits, which
// takes its own block.
Preview previewFirstImmatriculation(db::Database& db, const EntryInput& input,
                                    const EntryContext& ctx) {
    Preview p;
    const auto prefix = immatPrefix(input.Mskdlivstk, ctx.rep_don);
    const auto quantity = quantityValue(input.Txtnumpro);
    // When the prefix is present, the quantity must be the failing part, so checkQuantity always
    // returns a refusal here.
    if (!prefix || !quantity) {
        p.refusal = !prefix ? Refusal{QStringLiteral("date livraison invalide"),
                                      QStringLiteral("Mskdlivstk"), kEmptyDate}
                            : *checkQuantity(input.Txtnumpro);
        return p;
    }
    // Only peeks at the block; nothing is reserved.
    const NumberBlock block = peekNextImmatriculations(db, archivePath(ctx.archiveFolder), *prefix);
    p.refusal = checkRoom(block, *quantity);
    if (!p.refusal) p.first = immatriculationText(block.first);
    return p;
}

// Rebuilds the numbers as consecutive integers from `first`; for example first 120 and count 3
// give 120, 121 and 122, each formatted by immatriculationText. An empty list comes back when
// nothing was created.
QStringList EntryResult::immatriculations() const {
    QStringList all;
    if (count <= 0) return all;
    const qint64 from = first.toLongLong();
    for (int i = 0; i < count; ++i) all << immatriculationText(from + i);
    return all;
}

// `in` is taken by value, so the month-and-year texts that validation completes change this copy
// only, not the caller's input.
EntryResult createUnits(db::Database& db, EntryInput in, const EntryContext& ctx) {
    EntryResult result;
    if (auto r = validateEntry(in, ctx, db)) {
        result.refusal = r;
        return result;
    }
    // These dereferences hold because validateEntry passed: checkQuantity, the purchasePriceValue
    // check and the delivery-date prefix check.
    const int quantity = *quantityValue(in.Txtnumpro);
    const double price =
        text::roundTo(*purchasePriceValue(in.Txtpacstk), priceDecimals(ctx.cod_inst));
    const ImmatPrefix prefix = *immatPrefix(in.Mskdlivstk, ctx.rep_don);
    const EntryArticle& a = in.article;
    const bool manufactured = a.type == kF, graft = a.type == kG, trade = a.type == kN;
    // When `typed` is false, the certificate, grouping, piece and lot columns are written as Null.
    const bool typed = manufactured || graft || trade;
    // Uses the same rule as checkSterilisation: anything but "N" is sterilised.
    const bool sterilised = a.sterilised != QLatin1String("N");
    const QString conformity = manufactured ? resolvedConformity(in) : QString();
    const bool conforming = conformity == QLatin1String("O");
    // A conforming unit stores an empty cause whatever was typed. For other types the cause is
    // kept here, but textOrNull(manufactured, …) still writes Null.
    const QString cause = conforming ? QString("") : in.txtfabcaustk;

    // The archive is attached before the transaction and detached after it ends.
    ArchivedUnits archive(db, archivePath(ctx.archiveFolder));
    db::Transaction transaction(db);
    // Taken inside the transaction, unlike the preview, and checked for room again because other
    // units may have been numbered since the preview.
    const NumberBlock block = nextImmatriculations(db, transaction, archive, prefix);
    if (auto r = checkRoom(block, quantity)) {
        result.refusal = r;
        return result;
    }
    QString causeText("");
    // The cause label is looked up once for the whole delivery; a code without a label leaves an
    // empty text.
    if (manufactured && !conforming && !cause.isEmpty())
        causeText = causeLabel(db, conformity, cause).value_or(QString(""));

    const QStringList& columns = newUnitColumns();
    db::Statement insertUnit = db.prepareInsert(QStringLiteral("strproduit"), columns);
    db::Statement insertConformity = db.prepareInsert(
        QStringLiteral("strconform"), {"conf_imm", "conf_ann", "conf_li1", "conf_typ", "conf_cau",
                                       "conf_lca", "conf_date", "conf_dat", "conf_lib"});

    const QString empty("");
    const QString today = text::todaySortKey();
    // Only manufactured and graft articles carry certificates and a grouping; for a graft, the
    // grouping column receives the removal date.
    const QString certificate1 = manufactured ? in.Txtinocerstk : graft ? in.txtinocergstk : empty;
    const QString certificate2 = manufactured ? in.Txtpeecerstk : graft ? in.txtpeecergstk : empty;
    const QString grouping = manufactured ? in.txtregartstk : graft ? in.Mskregartgstk : empty;
    const bool groupKeepsIndex = keepsSterilisationIndex(ctx.cod_inst);
    const bool kb = keepsEan(ctx.cod_inst);
    // Graft and trade units get piece 0. A manufactured piece text that does not parse (allowed
    // when the article does not manage pieces) writes Null.
    std::optional<int> piece = manufactured ? pieceValue(in.txtpieartstk) : std::optional<int>(0);
    // Pieces advance per unit only when the article manages them; for example first piece 5 and
    // quantity 3 give 5, 6, 7. Otherwise every unit shares the first piece.
    const bool countPieces = manufactured && a.managesPieces == QLatin1String("O");

    // Each unit's first movement: what the entry wrote of its state and whereabouts.
    data::MovementJournal journal(db);
    // The place records the last four characters of the delivery date and the delivery-note
    // number.
    const data::MovementPlace entryPlace{data::kEntryMovement, QStringLiteral("strproduit"),
                                         in.Mskdlivstk.right(4), in.Txtnlivstk, QString("")};
    // Positions, within the insert's columns, of the columns the journal tracks; tracked columns
    // that the insert does not write are skipped.
    QVector<int> movedIndexes;
    for (const QString& c : data::movedUnitColumns())
        if (columns.indexOf(c) >= 0) movedIndexes << columns.indexOf(c);
    // Every unit of an entry starts from the same state.
    std::optional<db::Record> entryState;

    // One row buffer is reused for every unit; it is cleared at the start of each pass.
    QVariantList row;
    row.reserve(columns.size());
    for (int i = 0; i < quantity; ++i) {
        const QString imm = immatriculationText(block.first + i);
        row.clear();
        row << imm << a.ref << in.txtncdestk << in.Mskdcdestk << text::toSortKey(in.Mskdcdestk)
            << in.Txtfoustk << in.Txtnlivstk << in.Mskdlivstk << text::toSortKey(in.Mskdlivstk)
            << in.Mskdlvstk << text::toSortKey(in.Mskdlvstk) << a.type
            << textOrNull(typed, certificate1) << textOrNull(typed, certificate2)
            << textOrNull(typed, grouping)
            << (typed && piece ? QVariant(double(*piece)) : QVariant())
            << textOrNull(typed, trade ? in.txtlotartstk : empty)
            << textOrNull(manufactured, in.txtnofartstk) << textOrNull(manufactured, conformity)
            << textOrNull(manufactured, cause) << (sterilised ? in.Txtnumstestk : empty)
            << (sterilised ? monthYearToStored(in.txtdstestk) : empty)
            << (sterilised ? monthYearToStored(in.txtdperstk) : empty) << in.Txtdepstk << empty
            << empty << empty << QStringLiteral("N") << empty << empty << empty << price
            << a.salePrice << a.label1 << a.tips << a.lpp << a.homologation << a.priceBasis << empty
            << empty << empty << empty << empty << QStringLiteral("20") << ctx.mon_soc << today
            << ctx.cod_ope << textOrNull(groupKeepsIndex, in.txtindste)
            << textOrNull(kb, a.ean.left(13)) << textOrNull(kb, a.englishLabel);
        for (QVariant& v : row)  // an empty box is the empty text, never Null
            if (v.typeId() == QMetaType::QString && v.toString().isNull()) v = empty;
        insertUnit.exec(row);
        // The state is built from the first unit's row only and then reused for every later unit.
        if (!entryState) {
            entryState.emplace();
            for (int c : movedIndexes) entryState->set(columns[c], row[c]);
        }
        // The century "20" matches the pro_ann written in the row.
        journal.recordCreation(QStringLiteral("20"), imm, *entryState, entryPlace);
        // The conformity row repeats the unit's number, century and label; it is dated with the
        // load day, both as display text and as sort key.
        if (manufactured)
            insertConformity.exec({imm, QStringLiteral("20"), a.label1, conformity, cause,
                                   causeText, ctx.Mskdatjour, ctx.jour_tri,
                                   conformityWord(conformity)});
        if (countPieces && piece) piece = *piece + 1;
    }

    // The article: stock, last and average purchase price.
    const auto article =
        db.selectOne(QStringLiteral("SELECT rowid, art_stk, art_pam, art_rfou FROM strarticle "
                                    "WHERE art_ref = ? ORDER BY rowid"),
                     {a.ref});
    if (article) {
        const QVariant stock = article->value("art_stk");
        const QVariant average = article->value("art_pam");
        // Weighted average: the old value (stock × average, or 0 when either is Null) plus
        // quantity × price, divided by the new stock. For example, 10 at 5.00 plus 5 at 8.00 gives
        // 90 / 15 = 6.00.
        double value =
            !stock.isNull() && !average.isNull() ? stock.toDouble() * average.toDouble() : 0.0;
        const double newStock = stock.isNull() ? quantity : stock.toDouble() + quantity;
        value += quantity * price;
        ArticleReceipt receipt{newStock, price, std::nullopt};
        // A new stock of zero (for example a stock of -3 receiving 3) leaves the average unset,
        // which avoids dividing by zero.
        if (newStock != 0)
            receipt.average = text::roundTo(value / newStock, priceDecimals(ctx.cod_inst));
        recordArticleReceipt(db, article->value("rowid").toLongLong(), receipt);
        result.supplierRef = article->value("art_rfou");
        // Without an article row the units are still written, and articleUpdated stays false.
        result.articleUpdated = true;
    }
    transaction.commit();

    result.first = immatriculationText(block.first);
    // Numbers are consecutive, so the last is first + quantity − 1.
    result.last = immatriculationText(block.first + quantity - 1);
    result.count = quantity;
    return result;
}

// Stock and last price are always written; the average only when given, otherwise art_pam keeps
// its stored value.
void recordArticleReceipt(db::Database& db, qint64 rowid, const ArticleReceipt& receipt) {
    db::Record changes;
    changes.set(QStringLiteral("art_stk"), receipt.stock);
    changes.set(QStringLiteral("art_dpa"), receipt.lastPrice);
    if (receipt.average) changes.set(QStringLiteral("art_pam"), *receipt.average);
    db.updateRowid(QStringLiteral("strarticle"), rowid, changes);
}

std::optional<QString> supplierSerial(const QString& typed) {
    const QString serial = text::padCode(typed.trimmed(), 8);
    // Text that is empty after trimming, or that pads to eight zeros, such as "0", gives no
    // serial.
    if (serial.isEmpty() || serial == QLatin1String("00000000")) return std::nullopt;
    return serial;
}

bool recordSupplierSerial(db::Database& db, const QString& century, const QString& immatriculation,
                          const QString& serial, const QVariant& supplierRef) {
    // The affected-row count becomes the result; the unit is matched by century and number.
    return db.exec(QStringLiteral("UPDATE strproduit SET fou_imm = ?, fou_ref = ? "
                                  "WHERE pro_ann = ? AND imm_art = ?"),
                   {serial, supplierRef, century, immatriculation}) > 0;
}

}  // namespace borvex::stock
