/*
 * Fills an ArticleScreen from an article row and checks the boxes as the user leaves them.
 * clearArticle puts every box at its default, with KA/KR overrides, and showArticle calls it
 * before copying the row's columns. A null or empty column therefore keeps that default rather
 * than the previous article's value. Each leave handler upper-cases its box and returns "" when it
 * accepts, or else a message. The handlers keep the genre box txtaig, the type options
 * txtop1–txtop3 and the frame flags in step. Name and VAT look-ups come from article_codes.
 */
#include "articles/article_screen.h"

#include "articles/article_codes.h"
#include "articles/messages.h"
#include "platform/text/format_patterns.h"
#include "platform/text/number_text.h"

namespace borvex::articles {

namespace {

const QString kHomologation = QStringLiteral("N° HOMOLOGATION :");
const QString kCodeCe = QStringLiteral("CODE CE :");
const QString kNonSoumis = QStringLiteral("NON SOUMIS");

// A column's text when it holds a value (neither null nor empty).
std::optional<QString> valueOf(const db::Record& row, const QString& column) {
    if (!row.contains(column)) return std::nullopt;
    const QVariant v = row.value(column);
    if (v.isNull()) return std::nullopt;
    const QString t = v.toString();
    if (t.isEmpty()) return std::nullopt;
    return t;
}

void takeText(QString& box, const db::Record& row, const QString& column) {
    if (auto v = valueOf(row, column)) box = *v;
}

void takeNumber(double& value, const db::Record& row, const QString& column) {
    // The number is read only when the column holds a non-empty value; otherwise the current
    // figure, zero after clearArticle, stays.
    if (valueOf(row, column)) value = row.number(column);
}

QString amount(double v) {
    return text::format(v, QStringLiteral("#####0.00"));
}

bool isYesNo(const QString& t) {
    return t == QLatin1String("O") || t == QLatin1String("N");
}

// The three type boxes of a stocked but untracked or unstocked article: "N" and greyed.
void untracked(ArticleScreen& s) {
    // A genre that is not tracked forces the marking and sterilisation boxes to "N", greys the
    // type boxes and captions Label3 "CODE CE".
    s.label3 = kCodeCe;
    s.fields.txthom = QStringLiteral("N");
    s.fields.txtste = QStringLiteral("N");
    s.typeBoxesEnabled = false;
}

void tracked(ArticleScreen& s) {
    s.label3 = kHomologation;
    s.frame7 = true;
    s.typeBoxesEnabled = true;
}

void showStockFigures(ArticleScreen& s) {
    s.label19 = amount(s.qte_art);
    s.label22 = text::format(s.pam_art, QStringLiteral("#####0.000"));
    s.label24 = text::format(s.dpa_art, QStringLiteral("#####0.000"));
    s.label28 = amount(s.cde_clt);
    s.label29 = amount(s.cde_fou);
}

}  // namespace

// Kind "T" overrides the other answers, and stocked "N" gives "N" whatever the tracking answer is.
// For example, ("A", "O", "N") gives "K". An unanswered combination such as ("A", "O", "") gives
// "", which leaveStocked uses to keep the current genre.
QString stockGenre(const QString& kind, const QString& stocked, const QString& tracked) {
    if (kind == QLatin1String("T")) return QStringLiteral("T");
    if (stocked == QLatin1String("N")) return QStringLiteral("N");
    if (stocked == QLatin1String("O") && tracked == QLatin1String("O")) return QStringLiteral("O");
    if (stocked == QLatin1String("O") && tracked == QLatin1String("N")) return QStringLiteral("K");
    return {};
}

QString stockGenreCaption(const QString& genre) {
    if (genre == QLatin1String("O")) return QStringLiteral("Article tenu en stock et suivi");
    if (genre == QLatin1String("K")) return QStringLiteral("Article tenu en stock et non suivi");
    if (genre == QLatin1String("N"))
        return QStringLiteral("Article non tenu en stock et non suivi");
    return {};
}

QString homologationCaption(const QString& genre) {
    // Every genre except "O" (K, N, T or empty) gets the "CODE CE" caption.
    return genre == QLatin1String("O") ? kHomologation : kCodeCe;
}

QString originCaption(const QString& origin) {
    if (origin == QLatin1String("H")) return QStringLiteral("Origine Humaine");
    if (origin == QLatin1String("A")) return QStringLiteral("Origine Animale");
    // An empty origin has a caption of its own, while an unknown letter gets none.
    if (origin.isEmpty()) return QStringLiteral("Origine Ni Humaine, Ni Animale");
    return {};
}

void clearArticle(ArticleScreen& s, const ArticleInstallation& inst, bool creating) {
    ArticleFields& f = s.fields;
    f.txtart_ean.clear();
    f.txtref.clear();
    f.txtrfou.clear();
    // Default accounts are set only when creating. showArticle passes false and then clears the
    // accounts itself.
    if (creating) {
        f.txtcpt = kDefaultSalesAccount;
        f.txtcpte = kDefaultExportAccount;
        f.txtcpta = kDefaultPurchaseAccount;
        f.txtcpts = kDefaultFourthAccount;
    }
    for (QString* box :
         {&f.txtli1, &f.txtli2, &f.txtli3, &f.txttip, &f.txtlpp, &f.txttyp, &f.txthom, &f.txtste,
          &f.txtfam, &f.txtfou, &f.txtnho, &f.txtaig, &f.txtcrp, &f.txtori, &f.txtmemo})
        box->clear();
    f.txtsfam = QStringLiteral("000");
    f.txttva = QStringLiteral("1");
    f.txtpv1 = f.txtttc = f.txtres = QStringLiteral("0");
    f.txttar = QStringLiteral("T");
    f.txtrem = QStringLiteral("0");
    f.txtmin = QStringLiteral("0");
    f.txtgpie = QStringLiteral("O");
    s.qte_art = s.pam_art = s.dpa_art = s.cde_clt = s.cde_fou = 0;
    for (QString* label : {&s.label19, &s.label22, &s.label24, &s.label28, &s.label29, &s.label33,
                           &s.label36, &s.label7, &s.label8, &s.label2})
        label->clear();
    // The default category is LPP. In KA/KR the defaults switch to TIPS, "not subject", genre K
    // and the HT basis.
    f.category = Category::Lpp;
    if (inst.kaKr) {
        f.txtgpie = QStringLiteral("N");
        f.txtaig = QStringLiteral("K");
        f.txttyp = QStringLiteral("N");
        f.txthom = QStringLiteral("N");
        f.txttip = kNonSoumis;
        f.txtcrp = QStringLiteral("001");
        f.category = Category::Tips;
        f.basis = PriceBasis::HT;
        f.txttar = QStringLiteral("H");  // the basis option writes its letter
    }
}

void showArticle(db::Database& main, const db::Record& row, const ArticleInstallation& inst,
                 ArticleScreen& s) {
    ArticleFields& f = s.fields;
    // Everything is reset first so that a column the row lacks shows its default, not the article
    // shown before.
    clearArticle(s, inst, false);
    // Accounts and the LPP name are not left over from the article shown before.
    f.txtcpt.clear();
    f.txtcpte.clear();
    f.txtcpta.clear();
    f.txtcpts.clear();
    s.label41.clear();

    f.txtref = row.text("art_ref");
    // ref_cours keeps the reference of the article now shown.
    s.ref_cours = f.txtref;
    takeText(f.txtrfou, row, "art_rfou");
    takeText(f.txtcpt, row, "art_cpt");
    takeText(f.txtcpte, row, "art_cpte");
    takeText(f.txtcpta, row, "art_cpta");
    takeText(f.txtcpts, row, "art_cpts");
    takeText(f.txtli1, row, "art_li1");
    takeText(f.txtli2, row, "art_li2");
    // When both installation tests hold and art_ang has a value, the English line overwrites the
    // third line.
    if (inst.kaKr) takeText(f.txtli3, row, "art_lib3");
    if (inst.thirdLineIsEnglish()) takeText(f.txtli3, row, "art_ang");
    takeText(f.txttip, row, "art_tip");
    takeText(f.txtlpp, row, "art_lpp");
    takeText(f.txttyp, row, "art_typ");
    takeText(f.txthom, row, "art_hom");
    takeText(f.txtste, row, "art_ste");
    takeText(f.txtfam, row, "art_fam");
    if (inst.subFamily()) takeText(f.txtsfam, row, "art_sfam");
    takeText(f.txtfou, row, "art_fou");
    takeText(f.txtnho, row, "art_nho");
    takeText(f.txttva, row, "art_tva");

    // Prices are always reformatted with two decimals, unlike the boxes above, which keep their
    // default when absent.
    f.txtpv1 = amount(row.number("art_pv1"));
    f.txtttc = amount(row.number("art_ttc"));
    f.txtres = amount(row.number("art_res"));
    takeText(f.txttar, row, "art_tar");
    takeText(f.txtrem, row, "art_rem");
    // pam_art is read unconditionally, while the other stock figures change only when their column
    // holds a value.
    s.pam_art = row.number("art_pam");
    takeNumber(s.dpa_art, row, "art_dpa");
    takeNumber(s.qte_art, row, "art_stk");
    if (valueOf(row, "art_min"))
        f.txtmin = text::format(row.number("art_min"), QStringLiteral("General Number"));
    takeNumber(s.cde_clt, row, "art_cdec");
    takeNumber(s.cde_fou, row, "art_cdef");
    takeText(f.txtaig, row, "art_aig");
    takeText(f.txtcrp, row, "art_crp");
    takeText(f.txtori, row, "art_ori");
    takeText(f.txtgpie, row, "art_gpie");
    takeText(f.txtmemo, row, "art_memo");
    if (inst.ean()) takeText(f.txtart_ean, row, "art_ean");

    s.frame1 = true;
    // A text article shows only frame 3 and returns before any name look-up, VAT read or stock
    // figure, so those labels stay as clearArticle left them.
    if (f.txtaig == QLatin1String("T")) {
        s.frame3 = true;
        s.frame6 = s.frame12 = s.frame7 = s.frame5 = false;
        s.eanShown = false;
        f.txtop1 = QStringLiteral("T");
        f.txtop2 = f.txtop3 = QStringLiteral("N");
        return;
    }
    s.frame3 = false;
    s.frame6 = s.frame12 = s.frame7 = true;

    showLookup(s.label2, lookupTips(main, f.txttip));
    const CodeLookup lpp = lookupLpp(main, f.txtlpp);
    // "MULTI" is normally absent from strlpp, so it is captioned " Plusieurs LPP" instead of not
    // found. A real strlpp row with that code takes priority.
    if (!lpp.found && f.txtlpp == QLatin1String("MULTI"))
        s.label41 = QStringLiteral(" Plusieurs LPP");
    else
        showLookup(s.label41, lpp);

    // Without ancillary articles in the installation, the kind is always "A".
    f.txtop1 = inst.ancillary() ? row.text("art_anc") : QStringLiteral("A");

    const QString genre = f.txtaig;
    // A genre other than N, K or O (for example empty) leaves the options and Label33 as cleared.
    if (genre == QLatin1String("N") || genre == QLatin1String("K")) {
        untracked(s);
        f.txtop2 = genre == QLatin1String("K") ? QStringLiteral("O") : QStringLiteral("N");
        f.txtop3 = QStringLiteral("N");
        s.label33 = stockGenreCaption(genre);
    } else if (genre == QLatin1String("O")) {
        f.txtop2 = f.txtop3 = QStringLiteral("O");
        tracked(s);
        s.label33 = stockGenreCaption(genre);
    }

    showLookup(s.label8, lookupFamily(main, f.txtfam, familyLetter(f.txtop1)));
    if (inst.subFamily()) showLookup(s.label43, lookupFamily(main, f.txtsfam, "S"));
    // A space is set first because showLookup leaves the label untouched when the supplier is
    // found without a name.
    s.label7 = QStringLiteral(" ");
    showLookup(s.label7, lookupSupplier(main, f.txtfou));

    // shownVat keeps an unknown code, and vatCode lets followVatCode skip re-reading the rate
    // until the box changes.
    const VatCheck vat = shownVat(main, f.txttva);
    s.label10 = vat.label;
    s.taux_tva = vat.rate;
    s.vatCode = vat.code;

    // Any other letter in txttar leaves the basis unchanged.
    if (f.txttar == QLatin1String("H")) f.basis = PriceBasis::HT;
    if (f.txttar == QLatin1String("T")) f.basis = PriceBasis::TTC;
    s.label36 = originCaption(f.txtori);
    showStockFigures(s);

    s.frame5 = f.txttyp == QLatin1String("F");
    s.eanShown = s.frame5 && inst.ean();

    // A missing art_cat keeps the default category, and any letter other than T or L means several
    // LPP codes.
    if (auto cat = valueOf(row, "art_cat")) {
        if (*cat == QLatin1String("T"))
            f.category = Category::Tips;
        else if (*cat == QLatin1String("L"))
            f.category = Category::Lpp;
        else
            f.category = Category::Multi;
    }
}

void startFromModel(ArticleScreen& s) {
    // Copying a model keeps its boxes but drops its EAN and starts its stock figures at zero.
    s.fields.txtart_ean.clear();
    s.qte_art = s.pam_art = s.dpa_art = s.cde_clt = s.cde_fou = 0;
    showStockFigures(s);
}

// --- Field handlers ---

QString leaveKind(db::Database& main, ArticleScreen& s, const ArticleInstallation& inst) {
    ArticleFields& f = s.fields;
    // An empty box is accepted and changes nothing.
    if (f.txtop1.isEmpty()) return {};
    f.txtop1 = f.txtop1.toUpper();
    if (!inst.kindAccepted(f.txtop1)) return inst.kindRefusal();
    // A text article hides frames 6 and 12, sets genre T and greys the type boxes.
    if (f.txtop1 == QLatin1String("T")) {
        f.txtaig = QStringLiteral("T");
        f.txtop2 = f.txtop3 = QStringLiteral("N");
        s.frame3 = true;
        s.frame6 = s.frame12 = false;
        s.typeBoxesEnabled = false;
        return {};
    }
    s.frame7 = true;
    s.typeBoxesEnabled = true;
    s.frame3 = false;
    s.frame6 = s.frame12 = true;
    // The family typed must belong to the list of the kind.
    const CodeLookup family = lookupFamily(main, f.txtfam, familyLetter(f.txtop1));
    if (!family.found) {
        f.txtfam.clear();
        s.label8 = msg::kCodeInexistant;
    } else {
        s.label8 = family.name.value_or(QString());
    }
    return {};
}

namespace {

// Kept in stock / tracked of a text article: both "N".
bool textArticle(ArticleScreen& s) {
    // For kind "T" the stocked and tracked boxes become "N" whatever was typed, and the box is
    // then accepted.
    if (s.fields.txtop1 != QLatin1String("T")) return false;
    s.fields.txtop2 = s.fields.txtop3 = QStringLiteral("N");
    s.fields.txtaig = QStringLiteral("T");
    return true;
}

}  // namespace

QString leaveStocked(ArticleScreen& s) {
    ArticleFields& f = s.fields;
    if (f.txtop2.isEmpty()) return {};
    if (textArticle(s)) return {};
    f.txtop2 = f.txtop2.toUpper();
    if (!isYesNo(f.txtop2)) return msg::kTaperON;
    if (f.txtop2 == QLatin1String("O")) {
        tracked(s);
        // The genre follows the tracking box already answered, so that it never says "not
        // stocked" under a box that says stocked.
        const QString genre = stockGenre(f.txtop1, f.txtop2, f.txtop3);
        if (!genre.isEmpty()) f.txtaig = genre;
    } else {
        // An article that is not stocked cannot be tracked, so the tracking box is answered "N" as
        // well.
        f.txtop3 = QStringLiteral("N");
        f.txtaig = QStringLiteral("N");
        untracked(s);
    }
    return {};
}

QString leaveTracked(ArticleScreen& s) {
    ArticleFields& f = s.fields;
    if (f.txtop3.isEmpty()) return {};
    if (textArticle(s)) return {};
    f.txtop3 = f.txtop3.toUpper();
    if (!isYesNo(f.txtop3)) return msg::kTaperON;
    if (f.txtop3 == QLatin1String("O")) {
        f.txtaig = QStringLiteral("O");
        tracked(s);
    } else {
        // For example, stocked "O" and tracked "N" gives genre "K", while stocked "N" gives genre
        // "N".
        f.txtaig = f.txtop2 == QLatin1String("N") ? QStringLiteral("N") : QStringLiteral("K");
        untracked(s);
    }
    return {};
}

QString leaveManufacturingType(ArticleScreen& s, const ArticleInstallation& inst) {
    ArticleFields& f = s.fields;
    if (f.txttyp.isEmpty()) return {};
    f.txttyp = f.txttyp.toUpper();
    const bool known = f.txttyp == QLatin1String("F") || f.txttyp == QLatin1String("N") ||
                       f.txttyp == QLatin1String("G");
    // Frame 5 and the EAN part follow the letter even when the letter is refused, and show only
    // for type "F".
    s.frame5 = f.txttyp == QLatin1String("F");
    s.eanShown = s.frame5 && inst.ean();
    return known ? QString() : msg::kTaperFNG;
}

QString leaveMarking(ArticleScreen& s) {
    ArticleFields& f = s.fields;
    if (f.txthom.isEmpty()) return {};
    f.txthom = f.txthom.toUpper();
    // Answering "N" fills the homologation number with "NON SOUMIS".
    if (f.txthom == QLatin1String("N")) f.txtnho = kNonSoumis;
    return isYesNo(f.txthom) ? QString() : msg::kTaperON;
}

QString leaveSterilisation(ArticleScreen& s) {
    ArticleFields& f = s.fields;
    if (f.txtste.isEmpty()) return {};
    f.txtste = f.txtste.toUpper();
    return isYesNo(f.txtste) ? QString() : msg::kTaperON;
}

QString leaveOrigin(ArticleScreen& s) {
    ArticleFields& f = s.fields;
    if (f.txtori.isEmpty()) return {};
    f.txtori = f.txtori.toUpper();
    const bool known = f.txtori == QLatin1String("H") || f.txtori == QLatin1String("A");
    return known ? QString() : msg::kOrigineIncorrecte;
}

void leavePieces(ArticleScreen& s) {
    QString& t = s.fields.txtgpie;
    t = t.toUpper();
    // Anything other than O or N silently becomes "O", with no message.
    if (!isYesNo(t)) t = QStringLiteral("O");
}

void leaveDiscountClass(ArticleScreen& s) {
    QString& t = s.fields.txtrem;
    const std::optional<double> n = text::parseNumber(t);
    // Text that is not a number, or a number outside 0..9, becomes "0". For example, "12" becomes
    // "0" while "3.5" is kept.
    if (!n || *n > 9 || *n < 0) t = QStringLiteral("0");
}

}  // namespace borvex::articles
