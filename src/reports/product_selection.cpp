/*
 * Turns the product listing's criteria boxes into numbered SQL conditions, a readable "Sélection
 * :" text and a sort order, and formats or checks some of the boxes. Each filled box adds a Term
 * through add. The terms' conditions form the query in number order, while their readable
 * fragments follow readableOrder. The criterion numbers kept in the selection let correctionFor
 * recognise a one-immatriculation or one-slip selection per installation.
 */
#include "reports/product_selection.h"

#include "platform/db/prefix_match.h"
#include "platform/text/codes.h"
#include "platform/text/number_text.h"

namespace borvex::reports {

namespace {

// One criterion: its number, its condition and its readable fragment.
struct Term {
    // Kept in ProductSelection::criteria and used to order the readable text.
    int number;
    Condition condition;
    QString readable;
};

// The value goes in as a bound parameter, never into the SQL text.
Term equal(int number, const char* column, const QString& v, const QString& readable) {
    return {number, {QStringLiteral("%1 = ?").arg(column), {v}}, readable};
}

Term fixed(int number, const char* sql, const QString& readable) {
    return {number, {QString::fromLatin1(sql), {}}, readable};
}

// "immat >= " and "A1" give "immat >= 'A1' et "; the trailing "et" of the last fragment is cut at
// the end.
QString quotedItem(const QString& label, const QString& v) {
    return label + "'" + v + "' et ";
}

}  // namespace

ProductSelection buildProductSelection(const ProductCriteria& c) {
    ProductSelection out;
    // Upper-cased before criterion 39 uses it, so the stored text and the compared text agree.
    out.txtnumconf = c.txtnumconf.toUpper();
    QVector<Term> terms;
    // The calls below go from 1 to 45, so terms stay in number order, each number at most once.
    const auto add = [&](bool when, Term t) {
        if (when) terms.append(std::move(t));
    };
    add(!c.txtdebimm.isEmpty(), {1, {"imm_art >= ?", {c.txtdebimm}}, quotedItem("immat >= ", c.txtdebimm)});
    add(!c.txtfinimm.isEmpty(), {2, {"imm_art <= ?", {c.txtfinimm}}, quotedItem("immat <= ", c.txtfinimm)});
    add(!c.txtref.isEmpty(), equal(3, "ref_art", c.txtref, quotedItem("référence = ", c.txtref)));
    // An exact reference makes the reference range boxes ignored.
    add(c.txtref.isEmpty() && !c.txtdebref.isEmpty(),
        {4, {"ref_art >= ?", {c.txtdebref}}, quotedItem("référence >= ", c.txtdebref)});
    add(c.txtref.isEmpty() && !c.txtfinref.isEmpty(),
        {5, {"ref_art <= ?", {c.txtfinref}}, quotedItem("référence <= ", c.txtfinref)});
    add(!c.Txtnumliv.isEmpty(), equal(6, "num_liv", c.Txtnumliv, quotedItem("n° BL = ", c.Txtnumliv)));
    add(c.mskdatliv != text::kEmptyDateMask,
        equal(7, "dat_liv", c.mskdatliv, quotedItem("date liv = ", c.mskdatliv)));
    add(c.mskdatdlv != text::kEmptyDateMask,
        equal(8, "dat_dlv", c.mskdatdlv, quotedItem("date liv prévue = ", c.mskdatdlv)));
    add(!c.Txtfoucde.isEmpty(), equal(9, "fou_cde", c.Txtfoucde, quotedItem("fournisseur = ", c.Txtfoucde)));
    add(!c.txtnumdep.isEmpty(), equal(10, "num_dep", c.txtnumdep, quotedItem("dépôt = ", c.txtnumdep)));
    // Option3 values 0, 1 and 2 pick tes_vte "O", "N" or "L"; any other value adds no sale-state
    // term.
    add(c.Option3 == 0, fixed(11, "tes_vte = 'O'", "vendu = 'O' et "));
    add(c.Option3 == 1, fixed(12, "tes_vte = 'N'", "vendu = 'N' et "));
    add(c.Option3 == 2, fixed(13, "tes_vte = 'L'", "vendu = 'L' et "));
    // Criterion 14 also requires an unsold unit with a non-empty client.
    add(!c.txtnumvteb.isEmpty(), {14, {"tes_vte = 'N' AND clt_vte <> '' AND num_vte = ?", {c.txtnumvteb}},
                                  quotedItem("Bon transfert = ", c.txtnumvteb)});
    add(!c.txtnumvtel.isEmpty(), {15, {"tes_vte = 'L' AND num_vte = ?", {c.txtnumvtel}},
                                  quotedItem("Bon livraison = ", c.txtnumvtel)});
    add(!c.txtnumvtef.isEmpty(), {16, {"tes_vte = 'O' AND num_vte = ?", {c.txtnumvtef}},
                                  quotedItem("Facture = ", c.txtnumvtef)});
    add(c.Option4 == 1, fixed(17, "pro_typ = 'F'", "Fabriqué et "));
    add(c.Option4 == 2, fixed(18, "pro_typ = 'N'", "Négoce et "));
    add(c.Option4 == 3, fixed(19, "pro_typ = 'G'", "Greffon et "));
    add(!c.Txtinocer.isEmpty(), equal(20, "ino_cer", c.Txtinocer, quotedItem("C.Mat.1 = ", c.Txtinocer)));
    add(!c.Txtpeecer.isEmpty(), equal(21, "pee_cer", c.Txtpeecer, quotedItem("C.Mat.2 = ", c.Txtpeecer)));
    add(!c.Txtregart.isEmpty(), equal(22, "reg_art", c.Txtregart, quotedItem("Regroupement = ", c.Txtregart)));
    add(!c.Txtnofart.isEmpty(), equal(23, "nof_art", c.Txtnofart, quotedItem("N° OF = ", c.Txtnofart)));
    add(!c.Txtinocerg.isEmpty(), equal(24, "ino_cer", c.Txtinocerg, quotedItem("N°Donneur = ", c.Txtinocerg)));
    add(!c.txtceecerg.isEmpty(), equal(25, "pee_cer", c.txtceecerg, quotedItem("N°Tissu = ", c.txtceecerg)));
    add(c.Mskregartg != text::kEmptyDateMask,
        equal(26, "reg_art", c.Mskregartg, quotedItem("D.Prelvt = ", c.Mskregartg)));
    add(!c.Txtlotart.isEmpty(), equal(27, "lot_art", c.Txtlotart, quotedItem("N° Lot = ", c.Txtlotart)));
    add(c.Option5 == 1, fixed(28, "fab_con = 'O'", "Conforme et"));
    add(c.Option5 == 2, fixed(29, "fab_con = 'Y'", "Dérogé et"));
    add(c.Option5 == 3, fixed(30, "fab_con = 'X'", "Retouché et"));
    add(c.Option5 == 4, fixed(31, "fab_con = 'Z'", "Rebuté et"));
    add(!c.txtfabcau.isEmpty(), equal(32, "fab_cau", c.txtfabcau, quotedItem("Cause = ", c.txtfabcau)));
    add(!c.txtnumste.isEmpty(), equal(33, "num_ste", c.txtnumste, quotedItem("N° sté : = ", c.txtnumste)));
    // When filled, "06/2005" becomes "2005/06", so the text comparison orders by year then month;
    // units with an empty dat_per are left out.
    const bool expiry = c.mskdatper != kEmptyExpiry;
    // The box reads month first; the units keep year first ("2005/06").
    add(expiry, {34, {"dat_per <= ? AND dat_per <> ''", {c.mskdatper.right(4) + "/" + c.mskdatper.left(2)}},
                 quotedItem("Date Pér. <= ", c.mskdatper)});
    add(c.Option7 == 0, {35, {"pro_tip = ?", {c.txttip}}, " tips = '" + c.txttip + "' et "});
    add(c.Option7 == 2, {36, {"pro_lpp = ?", {c.txtlpp}}, " lpp = '" + c.txtlpp + "' et "});
    add(!c.txtdatcre.isEmpty(), equal(37, "dat_cre", c.txtdatcre, quotedItem("Saisie le ", c.txtdatcre)));
    add(!c.txtindste.isEmpty(), equal(38, "ind_ste", c.txtindste, quotedItem("Indice ", c.txtindste)));
    add(!out.txtnumconf.isEmpty(), equal(39, "num_conf", out.txtnumconf, quotedItem("N° Conf ", out.txtnumconf)));
    add(!c.txtfamd.isEmpty(), equal(40, "fam_dep", c.txtfamd, quotedItem("Fam Depot ", c.txtfamd)));
    add(!c.txtdatrel.isEmpty(), equal(41, "dat_rel", c.txtdatrel, quotedItem("Relance le ", c.txtdatrel)));
    add(!c.txtdatsel.isEmpty(), equal(42, "dat_sel", c.txtdatsel, quotedItem("Séléctionne le ", c.txtdatsel)));
    // Without keepRelaunched, an expiry search keeps only units whose dat_rel is "00000000"; its
    // readable fragment is empty.
    add(expiry && !c.keepRelaunched, fixed(43, "dat_rel = '00000000'", QString()));
    // The patient's name begins with the text typed.
    add(!c.txtregpat.isEmpty(), {44, {db::beginsWithClause("reg_pat"), db::beginsWithBounds(c.txtregpat)},
                                 quotedItem("Patient ", c.txtregpat)});
    // The typed year is compared with the first four characters of tri_vte.
    add(!c.txtdatf.isEmpty(), {45, {"substr(tri_vte, 1, 4) = ?", {c.txtdatf}}, quotedItem("Année ", c.txtdatf)});

    QVector<Condition> where;
    for (const Term& t : terms) {
        where.append(t.condition);
        // criteria lists the numbers in the same order as the conditions.
        out.criteria.append(t.number);
    }
    out.query = UnitQuery::of(where, workOrder(c.Option12));

    // The readable text takes the dates, the conformity and the patient in an order of its own.
    static const QVector<int> readableOrder = [] {
        QVector<int> order;
        for (int n = 1; n <= 36; ++n) order << n;
        // After 36 come 37, 41 and 42, then 38, 40, 39, 44 and 45; 43 is absent since its fragment
        // is empty.
        order << 37 << 41 << 42 << 38 << 40 << 39 << 44 << 45;
        return order;
    }();
    QString sel = QStringLiteral("Sélection : ");
    // Each number matches at most one term, so every fragment appears once.
    for (int n : readableOrder)
        for (const Term& t : terms)
            if (t.number == n) sel += t.readable;
    sel = sel.trimmed();
    // "Sélection : vendu = 'N' et " trims to end in "et" and loses it; with no criteria the text
    // stays "Sélection :".
    if (sel.endsWith(QLatin1String("et"))) sel.chop(2);
    out.txt_sel = sel;
    return out;
}

QString workOrder(int option12) {
    switch (option12) {
        // Option12 value 0 sorts by reference, 1 by key, 2 by client; any other value sorts by
        // fou_imm.
        case 0: return QStringLiteral("ref_art, pro_ann, imm_art");
        case 1: return QStringLiteral("pro_ann, imm_art");
        case 2: return QStringLiteral("clt_vte, lot_art, ref_art");
        default: return QStringLiteral("fou_imm");
    }
}

QString sixDigits(const QString& typed) {
    // An empty box stays empty instead of becoming a six-digit code.
    return typed.isEmpty() ? typed : text::padCode(typed, 6);
}

QString yearBox(const QString& typed) {
    if (typed.isEmpty()) return typed;
    // The box is rewritten as the number text::val reads from it, in "g" format with 15
    // significant digits.
    return QString::number(text::val(typed), 'g', 15);
}

QString expiryOnFocus(const QString& box) {
    // An empty mask, or a text whose third character is not "/", restarts from kExpiryStart.
    if (box == kEmptyExpiry || box.size() < 3 || box[2] != QLatin1Char('/')) return kExpiryStart;
    return box;
}

ExpiryCheck expiryOnLeave(const QString& box) {
    ExpiryCheck out{box};
    if (box == kExpiryStart || box == kEmptyExpiry) return out;
    // A one-digit month is completed: "6/2005" becomes "06/2005" before the month is read.
    if (box.size() > 1 && box[1] == QLatin1Char('/')) out.box.prepend(QLatin1Char('0'));
    const double month = text::val(out.box.left(2));
    // The completed box is returned either way; only a month outside 1 to 12 is refused.
    out.refused = month < 1 || month > 12;
    return out;
}

Correction correctionFor(const QString& inst, const ProductCriteria& c,
                         const ProductSelection& s, const QString& kaImmatriculation,
                         const QString& klSlip) {
    // KD corrects every selection with Inv.
    if (inst == QLatin1String("KD")) return Correction::Inv;
    // KA needs the first two criteria to be the immatriculation range, with both bounds equal to
    // kaImmatriculation.
    if (inst == QLatin1String("KA") && !kaImmatriculation.isEmpty() && s.criteria.size() >= 2 &&
        s.criteria[0] == 1 && s.criteria[1] == 2 && c.txtdebimm == kaImmatriculation &&
        c.txtfinimm == kaImmatriculation)
        return Correction::Maj001;
    // KL needs the transfer slip as the first criterion, so none of 1 to 13 is set, and it must
    // equal klSlip.
    if (inst == QLatin1String("KL") && !klSlip.isEmpty() && !s.criteria.isEmpty() &&
        s.criteria[0] == 14 && c.txtnumvteb == klSlip)
        return Correction::Kl;
    return Correction::None;
}

}  // namespace borvex::reports
