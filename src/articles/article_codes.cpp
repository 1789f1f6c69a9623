/*
 * Resolves the codes an article screen refers to and builds the SQL for its pick lists. Each
 * look-up goes through one private helper that takes the lowest-rowid matching row and pulls a
 * name column from it. The leave handlers (family, sub-family, VAT, TIPS, LPP) write the result
 * into the ArticleScreen's boxes and labels, and a found TIPS or LPP price can drive computePrices
 * through choosePriceBasis. The several-LPP helpers keep one strartlpp row per reference, updating
 * the first row found or inserting one. Ordering columns that come from a grid are checked against
 * a fixed list before they go into SQL text.
 */
#include "articles/article_codes.h"

#include "platform/db/prefix_match.h"

#include "articles/messages.h"
#include "data/pricing.h"
#include "platform/text/codes.h"
#include "platform/text/format_patterns.h"
#include "platform/text/number_text.h"

namespace borvex::articles {

namespace {

// When several rows share a code, the lowest rowid is used. With no row, found stays false and row
// stays empty. A null name column leaves name as nullopt, which showLookup tells apart from an
// empty name.
CodeLookup lookup(db::Database& db, const QString& sql, const QVariantList& params,
                  const QString& nameColumn) {
    CodeLookup l;
    const std::optional<db::Record> row = db.selectOne(sql + " ORDER BY rowid LIMIT 1", params);
    if (!row) return l;
    l.found = true;
    l.row = *row;
    const QVariant name = row->value(nameColumn);
    if (!name.isNull()) l.name = name.toString();
    return l;
}

QString amount(double v) {
    return text::format(v, QStringLiteral("#####0.00"));
}

// A price box read as a number; text that is no number reads 0 (nothing is computed from it).
double priceOf(const QString& box) {
    return text::parseNumber(box).value_or(0.0);
}

// The number of a price box, reformatted; text that is no number stays for Valider to refuse.
QString reformatted(const QString& box) {
    // A blank box is returned as it stands, so an empty price is not turned into a number.
    if (box.trimmed().isEmpty()) return box;
    return text::format(box, QStringLiteral("#####0.00"));
}

// A code table's price put into the price box as it stands ("General Number").
void takeCodePrice(ArticleScreen& s, const db::Record& row, const QString& column, bool creating) {
    // A null price leaves txtttc unchanged, but the reimbursement price still copies it. The basis
    // is forced to TTC with editing set, so computePrices then derives HT from that price.
    const QVariant price = row.value(column);
    if (!price.isNull()) s.fields.txtttc = text::format(price, QStringLiteral("General Number"));
    s.fields.txtres = s.fields.txtttc;
    choosePriceBasis(s, PriceBasis::TTC, true, creating);
}

}  // namespace

ArticleQuery withColumns(const ArticleQuery& query, const QStringList& columns) {
    // Only the select list is replaced; everything from the first " FROM " on is kept. For
    // example, "SELECT rowid, * FROM strlpp ORDER BY lpp_code, rowid" with {"lpp_code", "lpp_lib"}
    // gives "SELECT rowid, lpp_code, lpp_lib FROM strlpp ORDER BY lpp_code, rowid".
    const int from = query.sql.indexOf(QLatin1String(" FROM "));
    return {"SELECT rowid, " + columns.join(", ") + query.sql.mid(from), query.params};
}

ArticleQuery prefixCondition(const QString& column, const QString& prefix) {
    return {db::beginsWithClause(column), db::beginsWithBounds(prefix)};
}

CodeLookup lookupTips(db::Database& main, const QString& code) {
    return lookup(main, "SELECT * FROM strpartips WHERE cod_tips = ?", {code}, "lib_tips");
}

CodeLookup lookupLpp(db::Database& main, const QString& code) {
    return lookup(main, "SELECT * FROM strlpp WHERE lpp_code = ?", {code}, "lpp_lib");
}

CodeLookup lookupSupplier(db::Database& main, const QString& code) {
    return lookup(main, "SELECT * FROM strfournis WHERE fou_cod = ?", {code}, "fou_nom");
}

CodeLookup lookupFamily(db::Database& main, const QString& code, const QString& letter) {
    return lookup(main, "SELECT * FROM strparam WHERE num_par = ? AND cod_par = ?", {code, letter},
                  "lib_par");
}

// The comparison is exact, so only an upper-case "A" selects article families. leaveKind
// upper-cases the kind before calling this.
QString familyLetter(const QString& kind) {
    return kind == QLatin1String("A") ? QStringLiteral("A") : QStringLiteral("W");
}

// A row found with a null name leaves the label's previous text in place. This is why showArticle
// sets Label7 to " " before showing the supplier.
void showLookup(QString& label, const CodeLookup& l) {
    if (!l.found)
        label = msg::kCodeInexistant;
    else if (l.name)
        label = *l.name;
}

QString supplierCode(const QString& typed) {
    return text::padCode(typed, 6);
}

bool leaveFamily(db::Database& main, ArticleScreen& s, const ArticleInstallation& inst,
                 bool creating) {
    // The list searched depends on the kind box, so a code that is valid as an article family is
    // refused for a kind that maps to "W".
    const QString letter = familyLetter(s.fields.txtop1);
    const CodeLookup family = lookupFamily(main, s.fields.txtfam, letter);
    // The box is emptied so that a refused code cannot be saved. The false result lets the caller
    // open the family list.
    if (!family.found) {
        s.fields.txtfam.clear();
        s.label8 = msg::kCodeInexistant;
        return false;
    }
    s.label8 = family.name.value_or(QString());
    // Only in installation KA, only on creation and only for article families does the family's
    // cpt_par replace the sales account. An empty cpt_par keeps the default that clearArticle put
    // there.
    if (letter == QLatin1String("A") && inst.code == QLatin1String("KA") && creating) {
        const QString account = family.row.text("cpt_par");
        if (!account.isEmpty()) s.fields.txtcpt = account;
    }
    return true;
}

bool leaveSubFamily(db::Database& main, ArticleScreen& s) {
    // The sub-family is not checked against the chosen family here: any "S" row with this num_par
    // passes. Only subFamilyListQuery narrows the list by family, through cpt_par.
    const CodeLookup sub = lookupFamily(main, s.fields.txtsfam, "S");
    if (!sub.found) {
        s.fields.txtsfam.clear();
        s.label43 = msg::kCodeInexistant;
        return false;
    }
    s.label43 = sub.name.value_or(QString());
    return true;
}

ArticleQuery familyListQuery(const QString& letter) {
    return {"SELECT rowid, * FROM strparam WHERE cod_par = ? ORDER BY num_par, rowid", {letter}};
}

ArticleQuery subFamilyListQuery(const QString& family) {
    return {
        "SELECT rowid, * FROM strparam WHERE cod_par = 'S' AND cpt_par = ? "
        "ORDER BY num_par, rowid",
        {family}};
}

ArticleQuery supplierListQuery(const QString& orderBy) {
    static const QStringList columns{"fou_cod", "fou_nom", "fou_l5"};
    // orderBy goes into the SQL text, so only these three names are used and anything else falls
    // back to fou_cod. rowid as the last key keeps ties in a fixed order.
    const QString order = columns.contains(orderBy) ? orderBy : QStringLiteral("fou_cod");
    return {QStringLiteral("SELECT rowid, * FROM strfournis ORDER BY %1, rowid").arg(order), {}};
}

// --- VAT and prices ---

VatCheck checkVatCode(db::Database& main, const QString& code) {
    VatCheck c;
    // The refusal result is built first: code "1", its own rate or the fallback, and the not-found
    // label. A known code overwrites all three.
    c.code = QStringLiteral("1");
    c.label = msg::kCodeInexistant;
    // The code put in place of a refused one brings its own rate.
    c.rate = data::findVatRate(main, c.code).value_or(data::kFallbackVatRate);
    // This is a text comparison. "4" and "A" are above "3", and empty is below "0". "10" lies
    // between "0" and "3", so it passes this test and is then accepted only if it has a rate row.
    if (code > QLatin1String("3") || code < QLatin1String("0")) {
        c.refusedAtOnce = true;
        return c;
    }
    if (const std::optional<double> rate = data::findVatRate(main, code)) {
        c.known = true;
        c.code = code;
        c.rate = *rate;
        c.label = text::format(*rate, QStringLiteral("#0.00"));
    }
    return c;
}

// Unlike checkVatCode, an unknown code is kept as it stands, shown as unknown and given the
// fallback rate.
VatCheck shownVat(db::Database& main, const QString& code) {
    VatCheck c;
    c.code = code;
    if (const std::optional<double> rate = data::findVatRate(main, code)) {
        c.known = true;
        c.rate = *rate;
        c.label = text::format(*rate, QStringLiteral("#0.00"));
    } else {
        c.rate = data::kFallbackVatRate;
        c.label = msg::kVatUnknown;
    }
    return c;
}

void applyVatCheck(ArticleScreen& s, const VatCheck& check, bool creating) {
    s.fields.txttva = check.code;
    s.label10 = check.label;
    s.taux_tva = check.rate;
    s.vatCode = check.code;
    // A code refused at once still gets the replacement code, label and rate, but the prices are
    // not recomputed.
    if (!check.refusedAtOnce) computePrices(s, creating);
}

void followVatCode(db::Database& main, ArticleScreen& s) {
    // vatCode records which code taux_tva was read for. When it already matches the box, nothing
    // is read again.
    if (s.fields.txttva == s.vatCode) return;
    const VatCheck shown = shownVat(main, s.fields.txttva);
    s.label10 = shown.label;
    s.taux_tva = shown.rate;
    s.vatCode = shown.code;
}

void computePrices(ArticleScreen& s, bool creating) {
    ArticleFields& f = s.fields;
    // Any basis other than HT drives from the price including tax.
    if (f.basis == PriceBasis::HT) {
        const double ht = priceOf(f.txtpv1);
        // For example, at a rate of 20 an HT of 10 gives (20 + 100) * 10 / 100 = 12, so TTC reads
        // "12.00". A driving price of 0, or text that is not a number, leaves the other box
        // untouched.
        if (ht != 0) f.txtttc = amount((s.taux_tva + 100) * ht / 100);
    } else {
        const double ttc = priceOf(f.txtttc);
        // For example, at a rate of 20 a TTC of 12 gives 12 / 120 * 100 = 10.
        if (ttc != 0) f.txtpv1 = amount(ttc / (100 + s.taux_tva) * 100);
    }
    // Both boxes are reformatted even when nothing was computed. Text that is not a number passes
    // through unchanged.
    f.txtpv1 = reformatted(f.txtpv1);
    f.txtttc = reformatted(f.txtttc);
    // The reimbursement price follows the price including tax only while creating. An existing
    // article keeps its own.
    if (creating) f.txtres = f.txtttc;
    f.txtres = reformatted(f.txtres);
}

void choosePriceBasis(ArticleScreen& s, PriceBasis basis, bool editing, bool creating) {
    s.fields.basis = basis;
    // txttar holds the letter saved with the article, and showArticle turns it back into a basis.
    s.fields.txttar = basis == PriceBasis::HT ? QStringLiteral("H") : QStringLiteral("T");
    if (editing) computePrices(s, creating);
}

// --- Accounts ---

AccountRule accountRule(AccountKind kind) {
    // Fourth, and any value not listed, falls through to the STK rule below.
    switch (kind) {
        case AccountKind::Sales:
            return {"VEN", "Txtcpt", "7", "Cette imputation comptable VENTE n'existe pas"};
        case AccountKind::Export:
            return {"VTE", "Txtcpte", "7", "Cette imputation comptable VENTE EXPORT n'existe pas"};
        case AccountKind::Purchase:
            return {"ACH", "Txtcpta", "6", "Cette imputation comptable ACHAT n'existe pas"};
        case AccountKind::Fourth:
            break;
    }
    return {"STK", "Txtcpts", "3", "Cette imputation comptable STOCK n'existe pas"};
}

ArticleQuery accountListQuery(AccountKind kind, const ArticleInstallation& inst) {
    QString prefix = QStringLiteral("7");
    if (kind == AccountKind::Purchase) prefix = QStringLiteral("607");
    // The fourth account draws on class 3 only where stockAccount() holds; elsewhere it uses class
    // 7, like sales. The purchase list uses "607", which is narrower than the "6" that
    // checkAccount requires.
    if (kind == AccountKind::Fourth && inst.stockAccount()) prefix = QStringLiteral("3");
    const ArticleQuery range = prefixCondition("cpt_aff", prefix);
    return {"SELECT rowid, * FROM strplan WHERE " + range.sql + " ORDER BY cpt_aff, rowid",
            range.params};
}

QString checkAccount(db::Database& compta, AccountKind kind, const QString& account) {
    const AccountRule rule = accountRule(kind);
    // An empty account fails the class test and is refused without a query.
    if (!account.startsWith(rule.firstDigit)) return rule.refusal;
    if (!compta.selectOne("SELECT 1 FROM strplan WHERE cpt_aff = ? LIMIT 1", {account}))
        return rule.refusal;
    return {};
}

// --- TIPS and LPP ---

ArticleQuery tipsListQuery() {
    return {"SELECT rowid, * FROM strpartips ORDER BY cod_tips, rowid", {}};
}

ArticleQuery lppListQuery(const QString& orderBy) {
    static const QStringList columns{"lpp_code", "lpp_tips", "lpp_lib", "lpp_ttc"};
    const QString order = columns.contains(orderBy) ? orderBy : QStringLiteral("lpp_code");
    return {QStringLiteral("SELECT rowid, * FROM strlpp ORDER BY %1, rowid").arg(order), {}};
}

CodeLeave leaveTipsCode(db::Database& main, ArticleScreen& s, const ArticleInstallation& inst,
                        bool creating) {
    // The category gates the TIPS box: in any other category nothing is looked up.
    if (s.fields.category != Category::Tips) {
        s.label2.clear();
        return CodeLeave::OtherCategory;
    }
    const CodeLookup tips = lookupTips(main, s.fields.txttip);
    showLookup(s.label2, tips);
    if (!tips.found) return CodeLeave::NotFound;
    // The TIPS price is taken only where tipsPrice() holds, whereas an LPP code always brings its
    // price.
    if (inst.tipsPrice()) takeCodePrice(s, tips.row, "ttc_tips", creating);
    return CodeLeave::Found;
}

CodeLeave leaveLppCode(db::Database& main, ArticleScreen& s, bool creating) {
    if (s.fields.category != Category::Lpp) {
        s.label41.clear();
        return CodeLeave::OtherCategory;
    }
    const CodeLookup lpp = lookupLpp(main, s.fields.txtlpp);
    showLookup(s.label41, lpp);
    if (!lpp.found) return CodeLeave::NotFound;
    takeCodePrice(s, lpp.row, "lpp_ttc", creating);
    // The LPP row's own TIPS code replaces whatever txttip held. A null lpp_tips leaves the box as
    // it was.
    const QVariant tipsCode = lpp.row.value("lpp_tips");
    if (!tipsCode.isNull()) {
        s.fields.txttip = tipsCode.toString();
        const CodeLookup tips = lookupTips(main, s.fields.txttip);
        // An unknown TIPS code empties Label2 here, where showLookup would show the not-found
        // message instead.
        if (!tips.found)
            s.label2.clear();
        else if (tips.name)
            s.label2 = *tips.name;
    }
    return CodeLeave::Found;
}

void chooseCategory(ArticleScreen& s, Category category) {
    s.fields.category = category;
    // Choosing LPP changes nothing else. "MULTI" is the marker that showArticle recognises for
    // several codes.
    if (category == Category::Tips) s.fields.txtlpp.clear();
    if (category == Category::Multi) {
        s.fields.txtlpp = QStringLiteral("MULTI");
        s.fields.txttip.clear();
        s.label41 = QStringLiteral(" Plusieurs LPP");
    }
}

// --- Several LPP codes ---

namespace {

std::optional<db::Record> multiLppRow(db::Database& main, const QString& reference) {
    // Reading and writing both take the lowest rowid, so every helper here targets the same row of
    // a reference.
    return main.selectOne("SELECT rowid, * FROM strartlpp WHERE lpp_ref = ? ORDER BY rowid LIMIT 1",
                          {reference});
}

}  // namespace

std::optional<MultiLpp> readMultiLpp(db::Database& main, const QString& reference) {
    const std::optional<db::Record> row = multiLppRow(main, reference);
    if (!row) return std::nullopt;
    MultiLpp m;
    const char* columns[] = {"lpp_1", "lpp_2", "lpp_3"};
    // A null column leaves both the code and its label empty. A code missing from strlpp is
    // labelled "Code Inconnu".
    for (int i = 0; i < 3; ++i) {
        const QVariant code = row->value(columns[i]);
        if (code.isNull()) continue;
        m.codes[i] = code.toString();
        const CodeLookup lpp = lookupLpp(main, m.codes[i]);
        m.labels[i] = lpp.found ? lpp.name.value_or(QString()) : msg::kCodeInconnu;
    }
    return m;
}

MultiLpp openMultiLpp(db::Database& main, const QString& reference) {
    if (reference.trimmed().isEmpty()) return {};
    if (std::optional<MultiLpp> m = readMultiLpp(main, reference)) return *m;
    // A reference with no row gets an empty one at once, so a later save updates that row instead
    // of inserting one.
    saveMultiLpp(main, reference, {});
    return {};
}

std::optional<QString> multiLppName(db::Database& main, const QString& code) {
    const CodeLookup lpp = lookupLpp(main, code);
    if (!lpp.found) return std::nullopt;
    return lpp.name.value_or(QString());
}

void writeMultiLppRow(db::Database& main, const QString& reference,
                      const std::array<QString, 3>& codes) {
    db::Record values;
    const char* columns[] = {"lpp_1", "lpp_2", "lpp_3"};
    for (int i = 0; i < 3; ++i)  // an empty box is the empty code, not null
        values.set(columns[i], codes[i].isNull() ? QString("") : codes[i]);
    if (const std::optional<db::Record> row = multiLppRow(main, reference)) {
        // The row is updated in place by rowid, so this function never gives a reference a second
        // row.
        main.updateRowid("strartlpp", row->value("rowid").toLongLong(), values);
    } else {
        values.set("lpp_ref", reference);
        main.insert("strartlpp", values);
    }
}

bool saveMultiLpp(db::Database& main, const QString& reference,
                  const std::array<QString, 3>& codes) {
    if (reference.trimmed().isEmpty()) return false;
    // The look-up of the existing row and the write run inside one transaction, committed at the
    // end.
    db::Transaction tx(main);
    writeMultiLppRow(main, reference, codes);
    tx.commit();
    return true;
}

// --- Stock views, grids ---

ArticleQuery unitsInStockQuery(const QString& reference) {
    // Under SQL rules, a row whose tes_vte is NULL also fails the <> test and is left out. Rows
    // are ordered by pro_ann, then imm_art, then rowid.
    return {
        "SELECT rowid, * FROM strproduit WHERE tes_vte <> 'O' AND ref_art = ? "
        "ORDER BY pro_ann, imm_art, rowid",
        {reference}};
}

ui::RecordSpec codeListSpec(CodeList list) {
    // The three family lists share strparam and are told apart by cod_par, the same letter that
    // lookupFamily and familyListQuery use. Each spec carries that letter in its scope record.
    auto family = [](const char* letter) {
        db::Record scope;
        scope.set("cod_par", QString::fromLatin1(letter));
        return ui::RecordSpec{"strparam", {"num_par"}, scope};
    };
    switch (list) {
        case CodeList::Suppliers:
            return {"strfournis", {"fou_cod"}, {}};
        case CodeList::Families:
            return family("A");
        case CodeList::AncillaryFamilies:
            return family("W");
        case CodeList::SubFamilies:
            return family("S");
        case CodeList::Accounts:
            return {"strplan", {"cpt_aff"}, {}};
        case CodeList::Tips:
            return {"strpartips", {"cod_tips"}, {}};
        case CodeList::Lpp:
            // Lpp, and any value not listed, falls through to strlpp below.
            break;
    }
    return {"strlpp", {"lpp_code"}, {}};
}

}  // namespace borvex::articles
